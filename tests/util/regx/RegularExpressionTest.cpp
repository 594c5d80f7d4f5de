#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/Match.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tavrinc_3_3;

namespace {

class RegularExpressionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::u16string U(const char* s) {
    std::u16string r;
    while (*s) r.push_back(char16_t(static_cast<unsigned char>(*s++)));
    return r;
}

bool matchX(const char16_t* pattern, const char16_t* value) {
    RegularExpression re(pattern, u"X");
    return re.matches(value);
}

// Parse errors: the exception's code.
template <class E>
XMLExcepts::Codes errorOf(const char16_t* pattern, const char16_t* options) {
    try {
        RegularExpression re(pattern, options);
    } catch (const E& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

}  // namespace

TEST_F(RegularExpressionTest, SchemaModeMatchesWholeValue) {
    struct Case {
        const char16_t* pattern;
        const char16_t* value;
        bool expected;
    } cases[] = {
        {u"a*", u"", true},
        {u"a*", u"aaa", true},
        {u"a*", u"aab", false},
        {u"^a$", u"^a$", true},
        {u"^a$", u"a", false},
        {u"a*(ab)?", u"aab", true},
        {u"a*(ab)?", u"aa", true},
        {u"a*(ab)?", u"ab", true},
        {u"a*(ab)?", u"abab", false},
        {u"[a-c]*[^x]", u"ab", true},
        {u"(a|ab)(c|bcd)", u"abcd", true},
        {u"x{0}", u"", true},
        {u"x{0}", u"x", false},
        {u"x{2,}", u"x", false},
        {u"x{2,}", u"xx", true},
        {u"x{2,}", u"xxxxx", true},
        {u"x{2,3}", u"xxxx", false},
        {u"(ab){1,2}c", u"ababc", true},
        {u"(ab){1,2}c", u"abababc", false},
        {u"a|b|", u"", true},
        {u"\\d{3}-\\d{4}", u"555-1234", true},
        {u"\\d{3}-\\d{4}", u"555-12345", false},
        {u"a.c", u"a\nc", false},
        {u"a.c", u"abc", true},
        {u"\\.", u".", true},
        {u"[\\-a]+", u"-a-", true},
        {u"\\n\\t\\r", u"\n\t\r", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchX(c.pattern, c.value), c.expected)
            << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
    }
}

TEST_F(RegularExpressionTest, SearchFindsLongestAlternative) {
    RegularExpression re(u"a|ab");
    Match m;
    ASSERT_TRUE(re.matches(u"ab", &m));
    EXPECT_EQ(m.getStartPos(0), 0);
    EXPECT_EQ(m.getEndPos(0), 2);

    RegularExpression lazy(u"a??");
    Match m2;
    ASSERT_TRUE(lazy.matches(u"a", &m2));
    RegularExpression greedy(u"a?");
    Match m3;
    ASSERT_TRUE(greedy.matches(u"a", &m3));
    EXPECT_EQ(m3.getEndPos(0), 1);
}
