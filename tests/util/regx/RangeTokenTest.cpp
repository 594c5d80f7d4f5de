/*
 * Checks the token classes directly, without parsing a pattern: range tokens are built through a
 * factory, changed by set operations and read back as pairs or through match(). Set operations
 * such as subtractRanges() alter the token they are called on, so the order of calls within a test
 * matters. Later tests cover the lookup map, the cached case-insensitive form and the merging of
 * literals in a concatenation. The last one reads named classes from the shared registry, which
 * must be complete once the platform is initialized.
 */
#include <tavrin/util/regx/CharToken.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/StringToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/UnionToken.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// The platform stays up for the whole suite because tests use its memory manager and the class
// registry. The factory is a member, so each test gets a fresh one and no token is shared between
// tests.
class RangeTokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
    TokenFactory fFactory;
};

// Reads the stored low and high ends as they are, without sorting or merging them, so a test sees
// the exact state addRange() left. Negation is not applied.
std::vector<std::pair<int, int>> pairs(const RangeToken* tok) {
    std::vector<std::pair<int, int>> r;
    for (XMLSize_t i = 0; i + 1 < tok->getRangeCount(); i += 2) r.emplace_back(tok->getRanges()[i], tok->getRanges()[i + 1]);
    return r;
}

typedef std::vector<std::pair<int, int>> Pairs;

}  // namespace

TEST_F(RangeTokenTest, AddSortCompact) {
    RangeToken* tok = fFactory.createRange();
    tok->addRange('a', 'e');
    tok->addRange('f', 'h');  // touches: extends the last pair
    EXPECT_EQ(pairs(tok), (Pairs{{'a', 'h'}}));
    tok->addRange('0', '9');  // before: inserted in place
    tok->addRange('c', 'd');  // inside: not added
    tok->addRange('z', 'x');  // reversed ends are ordered
    EXPECT_EQ(pairs(tok), (Pairs{{'0', '9'}, {'a', 'h'}, {'x', 'z'}}));
    tok->addRange('5', 'b');  // overlaps two pairs: kept until compaction
    tok->compactRanges();
    // '0'-'9', '5'-'b' and 'a'-'h' overlap in a chain and become '0'-'h'. 'x'-'z' stays apart
    // because 'i' to 'w' belong to no range.
    EXPECT_EQ(pairs(tok), (Pairs{{'0', 'h'}, {'x', 'z'}}));
}

TEST_F(RangeTokenTest, MergeSubtractIntersectComplement) {
    RangeToken* a = fFactory.createRange();
    a->addRange('a', 'z');
    RangeToken* vowels = fFactory.createRange();
    for (char c : {'a', 'e', 'i', 'o', 'u'}) vowels->addRange(c, c);

    RangeToken* merged = fFactory.createRange();
    merged->addRange('0', '9');
    // Must come before a is changed below: merged takes the full 'a'-'z' here, while a later loses
    // its vowels.
    merged->mergeRanges(a);
    merged->compactRanges();
    EXPECT_EQ(pairs(merged), (Pairs{{'0', '9'}, {'a', 'z'}}));

    // Works in place and splits 'a'-'z' at each vowel. 'a' sits on the edge, so removing it just
    // moves the start to 'b'; 'e' lies inside and leaves a gap between 'd' and 'f'.
    a->subtractRanges(vowels);
    EXPECT_EQ(pairs(a), (Pairs{{'b', 'd'}, {'f', 'h'}, {'j', 'n'}, {'p', 't'}, {'v', 'z'}}));

    RangeToken* b = fFactory.createRange();
    b->addRange('c', 'k');
    b->addRange('x', 'x');
    // a now holds the consonants. 'c'-'k' spans three of its ranges and is cut to 'c'-'d', 'f'-'h'
    // and 'j'-'k', while the single 'x' lies within 'v'-'z'.
    b->intersectRanges(a);
    EXPECT_EQ(pairs(b), (Pairs{{'c', 'd'}, {'f', 'h'}, {'j', 'k'}, {'x', 'x'}}));

    // The complement is spelled out as ordinary ranges in a T_RANGE token, not as a negated one.
    // It runs from 0 up to just before 'a', through the gaps between vowels, and from 'v' to
    // UTF16_MAX.
    RangeToken* c = RangeToken::complementRanges(vowels, &fFactory, XMLPlatformUtils::fgMemoryManager);
    EXPECT_EQ(c->getTokenType(), Token::T_RANGE);
    EXPECT_EQ(pairs(c).front(), (std::pair<int, int>{0, 'a' - 1}));
    EXPECT_EQ(pairs(c).back(), (std::pair<int, int>{'u' + 1, Token::UTF16_MAX}));

    // Subtracting a negated class keeps what lies in its ranges.
    RangeToken* all = fFactory.createRange();
    all->addRange('a', 'z');
    RangeToken* notVowels = fFactory.createRange(true);
    for (char ch : {'a', 'e'}) notVowels->addRange(ch, ch);
    // notVowels stands for everything but 'a' and 'e', so taking it away from 'a'-'z' leaves
    // exactly those two letters.
    all->subtractRanges(notVowels);
    EXPECT_EQ(pairs(all), (Pairs{{'a', 'a'}, {'e', 'e'}}));

    RangeToken* neg = fFactory.createRange(true);
    // The pairs of a negated token name what it leaves out, so adding them to a plain list would
    // give the wrong set. The call is refused instead.
    EXPECT_THROW(merged->mergeRanges(neg), IllegalArgumentException);
    RangeToken* retyped = fFactory.createRange();
    // The object is still a RangeToken, but complementRanges() goes by the token type and rejects
    // it.
    retyped->setTokenType(Token::T_CHAR);
    EXPECT_THROW(RangeToken::complementRanges(retyped, &fFactory, XMLPlatformUtils::fgMemoryManager),
                 IllegalArgumentException);
    Token* notRange = fFactory.createChar('a');
    // addRange() can be called through a Token pointer, so the compiler does not stop this for a
    // character token; the error appears at run time.
    EXPECT_THROW(notRange->addRange(1, 2), RuntimeException);
}

TEST_F(RangeTokenTest, MapAndMatch) {
    RangeToken* tok = fFactory.createRange();
    // The ranges are added out of order, one of them crosses 256 and one lies above 16 bits. The
    // checks below probe their ends and the values next to them.
    tok->addRange(200, 300);
    tok->addRange('A', 'A');
    tok->addRange(0x10000, 0x10005);
    // Before the map exists the pairs are read directly.
    EXPECT_TRUE(tok->match('A'));
    tok->createMap();
    ASSERT_TRUE(tok->hasMap());
    // The element type is spelled out because a braced list mixing char and int has no single type
    // to deduce.
    for (int c : std::initializer_list<int>{'A', 200, 255, 256, 300, 0x10000, 0x10005}) EXPECT_TRUE(tok->match(c)) << c;
    for (int c : std::initializer_list<int>{'B', 199, 301, 0xFFFF, 0x10006}) EXPECT_FALSE(tok->match(c)) << c;

    RangeToken* neg = fFactory.createRange(true);
    neg->addRange('a', 'c');
    neg->createMap();
    EXPECT_FALSE(neg->match('b'));
    EXPECT_TRUE(neg->match('d'));
    // A code point far above the stored pairs is still accepted by a negated class.
    EXPECT_TRUE(neg->match(0x20000));
}

TEST_F(RangeTokenTest, CaseInsensitiveForm) {
    RangeToken* tok = fFactory.createRange();
    tok->addRange('A', 'C');
    tok->addRange('k', 'k');
    tok->addRange(0x3a3, 0x3a3);  // capital sigma
    RangeToken* ci = tok->getCaseInsensitiveToken(&fFactory);
    // The members have partners outside the class, so the form must be a separate token. A class
    // without such partners may be returned as its own form.
    ASSERT_NE(ci, tok);
    EXPECT_EQ(tok->getCaseInsensitiveToken(&fFactory), ci);  // cached
    EXPECT_EQ(tok->getCaseInsensitiveToken(nullptr), ci);
    // 0x212a comes in through 'k' and 0x3c2 through the capital sigma; neither is a plain upper or
    // lower case counterpart.
    for (int c : std::initializer_list<int>{'A', 'a', 'c', 'K', 'k', 0x212a, 0x3a3, 0x3c2}) EXPECT_TRUE(ci->match(c)) << c;
    EXPECT_FALSE(ci->match('d'));
    // Adding ranges drops the cached form.
    tok->addRange('x', 'x');
    // The old form would lack 'X', so it may not be returned. With no factory to build a new one,
    // the call falls back to the token itself.
    EXPECT_EQ(tok->getCaseInsensitiveToken(nullptr), tok);
}

TEST_F(RangeTokenTest, LiteralRunsMergeIntoStrings) {
    // The argument true makes this a concatenation, not an alternation; adjacent literals may be
    // joined only because their order is fixed.
    UnionToken* cat = fFactory.createUnion(true);
    cat->addChild(fFactory.createChar('a'), &fFactory);
    cat->addChild(fFactory.createChar('b'), &fFactory);
    cat->addChild(fFactory.createChar(0x10400), &fFactory);
    cat->addChild(fFactory.getDot(), &fFactory);
    cat->addChild(fFactory.createString(u"cd"), &fFactory);
    cat->addChild(fFactory.createChar('e'), &fFactory);
    // Six children were added. The dot is no literal and ends the first run, so what remains is
    // the string of three characters, the dot and "cde".
    ASSERT_EQ(cat->size(), 3u);
    EXPECT_EQ(std::u16string(cat->getChild(0)->getString()), u"ab\U00010400");
    EXPECT_EQ(cat->getChild(1)->getTokenType(), Token::T_DOT);
    EXPECT_EQ(std::u16string(cat->getChild(2)->getString()), u"cde");
    // Lengths count UTF-16 units: "ab" plus a surrogate pair is 4, the dot counts 1 and "cde" 3,
    // together 8.
    EXPECT_EQ(cat->getMinLength(), 8);
}

TEST_F(RangeTokenTest, RegistryIsCompleteAfterInitialization) {
    RangeTokenMap* map = RangeTokenMap::instance();
    ASSERT_NE(map, nullptr);
    // 5 XML + 5 ASCII + 43 UNICODE + 93 BLOCK names.
    EXPECT_EQ(map->getKeywordCount(), 146u);
    // An unknown name yields null and no exception, so callers have to check the result.
    EXPECT_EQ(map->getRange(u"IsFoo"), nullptr);
    const char16_t* names[] = {u"xml:isSpace", u"xml:isNameChar", u"ascii:isWord", u"Lu", u"Cn", u"S", u"ALL",
                               u"IsAlpha", u"IsWord", u"IsGreek", u"IsPrivateUse", u"IsTags", u"ASSIGNED"};
    for (const char16_t* name : names) {
        for (bool complement : {false, true}) {
            RangeToken* tok = map->getRange(name, complement);
            ASSERT_NE(tok, nullptr);
            // Everything a matcher reads is built: no lazy writes later.
            EXPECT_TRUE(tok->hasMap());
            const RangeToken* ci = tok->getCaseInsensitiveForm();
            ASSERT_NE(ci, nullptr);
            EXPECT_TRUE(ci->hasMap());
            // The form holds the class (it is the class itself when no
            // member has a partner outside it).
            EXPECT_EQ(ci->getTokenType(), tok->getTokenType());
            // The step is 1, not 2, so both the low and the high end of each range are tested.
            for (XMLSize_t i = 0; i < tok->getRangeCount(); ++i) {
                const XMLInt32 c = tok->getRanges()[i];
                EXPECT_EQ(ci->match(c), tok->match(c)) << c;
            }
        }
    }
    RangeToken* greek = map->getRange(u"IsGreek");
    EXPECT_EQ(pairs(greek), (Pairs{{0x370, 0x3ff}}));
    RangeToken* pua = map->getRange(u"IsPrivateUse");
    // Three separate ranges are registered under this one name and must be collected into a single
    // class.
    EXPECT_EQ(pairs(pua), (Pairs{{0xE000, 0xF8FF}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD}}));
    RangeToken* digits = map->getRange(u"xml:isDigit");
    EXPECT_TRUE(digits->match(0x0660));
    EXPECT_FALSE(digits->match(0xFF10));  // fullwidth digit: not in the XML 1.0 Digit class
    RangeToken* notWord = map->getRange(u"IsWord", true);
    // IsWord counts the underscore as a word character but not the hyphen, and its complement
    // reverses both.
    EXPECT_TRUE(notWord->match('-'));
    EXPECT_FALSE(notWord->match('_'));
}
