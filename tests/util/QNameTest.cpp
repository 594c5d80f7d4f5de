/*
 * Tests a name made of a prefix, a local part and a URI id that can also be read as one raw name.
 * The tests set names from raw strings, separate parts, runs of a given length or other names,
 * then read them back through the getters. Several of them reuse one object, because text left
 * from an earlier or longer name must not show in the next one. The fixture initializes the
 * library before the first test of the suite and terminates it after the last, so the tests share
 * that state.
 */
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class QNameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Null becomes the text <null>, so a getter that returns null fails the comparison with an empty
// string instead of crashing the test.
std::u16string s(const XMLCh* p) { return p ? std::u16string(p) : std::u16string(u"<null>"); }

// For messages: the ASCII test names as a narrow string.
std::string narrow(const XMLCh* p) {
    std::string out;
    for (; p && *p; ++p) out += static_cast<char>(*p);
    return out;
}

}  // namespace

TEST_F(QNameTest, RawNameParsing) {
    struct Case {
        const XMLCh* raw;
        const XMLCh* prefix;
        const XMLCh* local;
    };
    const Case cases[] = {
        {u"p:local", u"p", u"local"},
        {u"local", u"", u"local"},
        {u"a:b:c", u"a", u"b:c"},  // split at the first colon
        {u":x", u"", u"x"},
        {u"y:", u"y", u""},
        {u"", u"", u""},
    };
    QName reused;
    // Each row goes through a new object and through one that still holds the row before, so
    // "local" after "p:local" shows that the old prefix is dropped.
    for (const Case& c : cases) {
        QName q(c.raw, 7);
        EXPECT_EQ(s(c.prefix), s(q.getPrefix())) << narrow(c.raw);
        EXPECT_EQ(s(c.local), s(q.getLocalPart())) << narrow(c.raw);
        EXPECT_EQ(7u, q.getURI());
        reused.setName(c.raw, 3);
        EXPECT_EQ(s(c.prefix), s(reused.getPrefix())) << narrow(c.raw);
        EXPECT_EQ(s(c.local), s(reused.getLocalPart())) << narrow(c.raw);
        EXPECT_EQ(3u, reused.getURI());
    }
    QName q(u"pre:loc", 1);
    EXPECT_EQ(u"pre:loc", s(q.getRawName()));
    // Without a prefix the raw name has no colon in front.
    QName n(u"loc", 1);
    EXPECT_EQ(u"loc", s(n.getRawName()));
}

TEST_F(QNameTest, RawNameFollowsChanges) {
    // The raw name is read between the changes, so a joined string kept from an earlier read would
    // show up as stale.
    QName q(u"p", u"l", 2);
    EXPECT_EQ(u"p:l", s(q.getRawName()));
    q.setLocalPart(u"a-much-longer-local-part-than-before");
    EXPECT_EQ(u"p:a-much-longer-local-part-than-before", s(q.getRawName()));
    q.setPrefix(u"");
    EXPECT_EQ(u"a-much-longer-local-part-than-before", s(q.getRawName()));
    // The lengths cut the input: 2 units of xyz give xy, and 3 of abcdef give abc.
    q.setNPrefix(u"xyz", 2);
    q.setNLocalPart(u"abcdef", 3);
    EXPECT_EQ(u"xy", s(q.getPrefix()));
    EXPECT_EQ(u"abc", s(q.getLocalPart()));
    EXPECT_EQ(u"xy:abc", s(q.getRawName()));
    q.setName(u"np", u"nl", 9);
    EXPECT_EQ(u"np:nl", s(q.getRawName()));
    EXPECT_EQ(9u, q.getURI());
    q.setURI(4);
    EXPECT_EQ(4u, q.getURI());
    // Setting from the object's own strings.
    q.setName(q.getRawName(), 4);
    EXPECT_EQ(u"np", s(q.getPrefix()));
    EXPECT_EQ(u"nl", s(q.getLocalPart()));
    // The local part is not split at a colon: np:nl is taken whole and the prefix np stays, which
    // gives np:np:nl.
    q.setLocalPart(q.getRawName());
    EXPECT_EQ(u"np:nl", s(q.getLocalPart()));
    EXPECT_EQ(u"np:np:nl", s(q.getRawName()));
}

TEST_F(QNameTest, UnsetPartsAreEmptyStrings) {
    QName q;
    EXPECT_EQ(u"", s(q.getPrefix()));
    EXPECT_EQ(u"", s(q.getLocalPart()));
    EXPECT_EQ(u"", s(q.getRawName()));
    EXPECT_EQ(0u, q.getURI());
    // Null parts count as empty ones.
    q.setName(nullptr, nullptr, 0);
    EXPECT_EQ(u"", s(q.getRawName()));
    q.cleanUp();
    EXPECT_EQ(u"", s(q.getLocalPart()));
}

TEST_F(QNameTest, CopyAndSetValues) {
    QName a(u"p:l", 5);
    QName b(a);
    EXPECT_EQ(u"p", s(b.getPrefix()));
    EXPECT_EQ(u"l", s(b.getLocalPart()));
    EXPECT_EQ(u"p:l", s(b.getRawName()));
    EXPECT_EQ(5u, b.getURI());
    // Different pointers show that the copy has its own buffer and does not depend on the life of
    // a.
    EXPECT_NE(a.getLocalPart(), b.getLocalPart());
    QName c;
    c.setValues(a);
    EXPECT_TRUE(c == a);
    QName& self = c;
    c = self;
    EXPECT_EQ(u"p:l", s(c.getRawName()));
    QName d;
    d = a;
    EXPECT_EQ(u"p:l", s(d.getRawName()));
}

TEST_F(QNameTest, Equality) {
    // Both have id 0 and an empty raw name, so they are equal by the raw-name rule.
    EXPECT_TRUE(QName() == QName());
    // With a URI id: ids and local parts decide, prefixes do not.
    EXPECT_TRUE(QName(u"a:x", 3) == QName(u"b:x", 3));
    EXPECT_FALSE(QName(u"a:x", 3) == QName(u"a:x", 4));
    EXPECT_FALSE(QName(u"a:x", 3) == QName(u"a:y", 3));
    // Without one, the raw names.
    EXPECT_TRUE(QName(u"a:x", 0) == QName(u"a", u"x", 0));
    EXPECT_FALSE(QName(u"a:x", 0) == QName(u"b:x", 0));
    EXPECT_FALSE(QName(u"x", 0) == QName());
}

// The owner's key stays while the prefix does and goes with any change of it.
TEST_F(QNameTest, PrefixKeyGoesWithThePrefix) {
    QName name(u"p:a", 3);
    EXPECT_EQ(0u, name.getPrefixKey());
    // In the calls that take a length, the numbers are the length, the colon position and the URI
    // id: "q:ab" with 3 and 1 gives q:a, and -1 means there is no colon.
    const struct {
        const char* label;
        void (*change)(QName&);
        bool keeps;
    } cases[] = {
        {"uri", [](QName& n) { n.setURI(9); }, true},
        {"local part", [](QName& n) { n.setLocalPart(u"b"); }, true},
        {"local part by length", [](QName& n) { n.setNLocalPart(u"bc", 1); }, true},
        {"prefix", [](QName& n) { n.setPrefix(u"q"); }, false},
        {"prefix by length", [](QName& n) { n.setNPrefix(u"qr", 1); }, false},
        {"raw name", [](QName& n) { n.setName(u"q:a", 3); }, false},
        {"raw name by length", [](QName& n) { n.setName(u"q:ab", 3, 1, 3); }, false},
        {"unprefixed raw name", [](QName& n) { n.setName(u"ab", 2, -1, 3); }, false},
        {"parts", [](QName& n) { n.setName(u"q", u"a", 3); }, false},
        {"values", [](QName& n) { n.setValues(QName(u"q:a", 3)); }, false},
        {"clean-up", [](QName& n) { n.cleanUp(); }, false},
    };
    for (const auto& c : cases) {
        // The name is restored before the key is set, because a change of prefix clears the key.
        // In the other order, a row that follows q:a would start with 0.
        name.setName(u"p:a", 3);
        name.setPrefixKey(42);
        c.change(name);
        EXPECT_EQ(c.keeps ? 42u : 0u, name.getPrefixKey()) << c.label;
    }
    name.setPrefixKey(7);
    // The copy has the same prefix but not the key.
    const QName copy(name);
    EXPECT_EQ(0u, copy.getPrefixKey());
}

// The raw name compares with a run of units of any length, also after the
// buffers were reused for a longer name (their old units lie beyond the
// terminator) and for names with and without a prefix.
TEST_F(QNameTest, RawNameEqualsRunsOfAnyLength) {
    const std::u16string longest = u"dc:abcdefghijklmnopq";
    QName name;
    for (std::size_t len = 1; len <= longest.size(); ++len) {
        for (const bool prefixed : {true, false}) {
            // Prefixed names have at least 4 units, so that one local unit follows dc:. substr
            // stops at the end of the text, so unprefixed names stay at 17 units for len 18 to 20.
            const std::u16string raw = prefixed ? longest.substr(0, len < 4 ? 4 : len)
                                                : longest.substr(3, len);
            SCOPED_TRACE(std::string(raw.begin(), raw.end()));
            // A longer name first, so the buffers keep units past the end.
            name.setName(longest.c_str(), longest.size(), 2, 0);
            name.setName(raw.c_str(), raw.size(), prefixed ? 2 : -1, 0);
            EXPECT_TRUE(name.rawNameEquals(raw.c_str(), raw.size()));
            // One unit longer or shorter, or one unit changed anywhere.
            const std::u16string longer = raw + u"x";
            EXPECT_FALSE(name.rawNameEquals(longer.c_str(), longer.size()));
            // For a name of one unit this is a run of length 0, which must not match.
            EXPECT_FALSE(name.rawNameEquals(raw.c_str(), raw.size() - 1));
            // The raw name plus the next unit of the longer name, which may still lie in the
            // buffer: for dc:ab this is dc:abc. At full length there is no next unit, and the
            // check is skipped.
            const std::u16string fromOld = longest.substr(prefixed ? 0 : 3, raw.size() + 1);
            if (fromOld.size() == raw.size() + 1) {
                EXPECT_FALSE(name.rawNameEquals(fromOld.c_str(), fromOld.size()));
            }
            for (std::size_t i = 0; i < raw.size(); ++i) {
                std::u16string changed = raw;
                // The names contain no #, so this makes a difference at each position in turn, the
                // colon included.
                changed[i] = u'#';
                EXPECT_FALSE(name.rawNameEquals(changed.c_str(), changed.size())) << i;
            }
        }
    }
}
