/*
 * Checks that XMLStringTokenizer splits UTF-16 text at runs of delimiters and yields no empty
 * tokens. The fixture starts the platform once for the suite and shuts it down after the last
 * test. One test drains a table of inputs with the default delimiters; the other passes its own
 * set and mixes counting with reading.
 */
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLStringTokenizer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class XMLStringTokenizerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::vector<std::u16string> drain(XMLStringTokenizer& tok) {
    std::vector<std::u16string> out;
    while (tok.hasMoreTokens()) {
        XMLCh* t = tok.nextToken();
        EXPECT_NE(nullptr, t);
        // EXPECT_NE lets the test go on, so the loop must stop before a string is built from null.
        if (!t) break;
        out.emplace_back(t);
    }
    EXPECT_EQ(nullptr, tok.nextToken());
    return out;
}

typedef std::vector<std::u16string> Tokens;

}  // namespace

TEST_F(XMLStringTokenizerTest, DefaultDelimiters) {
    struct Case {
        const XMLCh* text;
        Tokens tokens;
    };
    const Case cases[] = {
        {u"  a b  ", {u"a", u"b"}},
        {u"one", {u"one"}},
        {u"\tx\r\ny z\n", {u"x", u"y", u"z"}},
        {u"", {}},
        {u" \t\r\n ", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        XMLStringTokenizer tok(c.text);
        EXPECT_EQ(c.tokens.size(), tok.countTokens());
        EXPECT_EQ(c.tokens, drain(tok));
        // The count covers what is still unread, so it drops to zero once drained.
        EXPECT_EQ(0u, tok.countTokens());
    }
}

TEST_F(XMLStringTokenizerTest, OwnDelimitersAndCounting) {
    // A space is no delimiter here, so "c d" stays whole.
    XMLStringTokenizer tok(u"a,,b;c d,", u",;");
    EXPECT_EQ(3u, tok.countTokens());
    XMLCh* first = tok.nextToken();
    EXPECT_EQ(u"a", std::u16string(first));
    EXPECT_EQ(2u, tok.countTokens());  // counting does not move
    EXPECT_EQ(2u, tok.countTokens());
    EXPECT_EQ(u"b", std::u16string(tok.nextToken()));
    EXPECT_EQ(u"c d", std::u16string(tok.nextToken()));
    EXPECT_FALSE(tok.hasMoreTokens());
    // Tokens stay valid while the tokenizer lives.
    EXPECT_EQ(u"a", std::u16string(first));
}
