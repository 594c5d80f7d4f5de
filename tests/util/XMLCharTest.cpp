// Checks both character-class tables against independent range lists for
// every code unit. The NEL switch is process-wide and one way, so it is
// tested in XMLCharNELTest.
#include <tavrin/util/XMLChar.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace tavrinc_3_3;

namespace {

// Holds inclusive pairs of first and last code unit. An initializer_list only refers to its
// backing array, so passing one by value copies no ranges, and the namespace-scope lists below
// keep their arrays for the whole run.
typedef std::initializer_list<std::pair<unsigned, unsigned>> Ranges;

// Scans linearly with both bounds inclusive, so the ranges need no sorting. An empty list gives
// false.
bool inRanges(unsigned ch, Ranges ranges) {
    for (const auto& r : ranges)
        if (ch >= r.first && ch <= r.second) return true;
    return false;
}

// The colon is included here and taken out by the NCName checks. The gaps matter: 0xD7, 0xF7 and
// 0x37E are left out, and so is the whole surrogate block, so a surrogate on its own cannot start
// a name.
const Ranges kNameStart = {{0x3A, 0x3A},     {0x41, 0x5A},     {0x5F, 0x5F},     {0x61, 0x7A},
                           {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
                           {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
                           {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}};
// Lists only what is allowed after the first character, in addition to kNameStart: hyphen and full
// stop, digits, the middle dot and two further ranges.
const Ranges kNameExtra = {{0x2D, 0x2E}, {0x30, 0x39}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

bool nameStart(unsigned c) { return inRanges(c, kNameStart); }
bool nameChar(unsigned c) { return nameStart(c) || inRanges(c, kNameExtra); }
bool ncNameChar(unsigned c) { return nameChar(c) && c != 0x3A; }
// Space, CR and LF are accepted but tab is not, so this differs from the whitespace set. The
// double quote, ampersand and less-than sign are out as well.
bool pubid(unsigned c) {
    return c == 0x20 || c == 0x0D || c == 0x0A || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || (c != 0 && std::u16string(u"-'()+,./:=?;!*#@$_%").find(char16_t(c)) != std::u16string::npos);
}

// Carries just the answers that depend on the XML version. Name and public id characters are the
// same in both tables and are compared with the functions above.
struct Expected {
    bool xmlChar, ws, plain, special, control;
};

Expected expected1_0(unsigned c) {
    Expected e;
    e.xmlChar = inRanges(c, {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0xD7FF}, {0xE000, 0xFFFD}});
    e.ws = c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20;
    // Tab stays plain although it is whitespace. The right bracket is excluded because it may
    // begin the sequence "]]>", which content must not contain.
    e.plain = e.xmlChar && c != 0x0A && c != 0x0D && c != '&' && c != '<' && c != ']';
    // Unit 0 counts as special although it is not an XML character.
    e.special = inRanges(c, {{0, 0}, {9, 10}, {13, 13}, {0x20, 0x20}}) || c == '"' || c == '\'' ||
                c == '/' || c == '<' || c == '>';
    e.control = false;
    return e;
}

Expected expected1_1(unsigned c) {
    Expected e;
    // XML 1.1 narrows the low range: 0x7F to 0x9F drop out except 0x85. For example, 0x80 is a
    // character under expected1_0 but not here.
    e.xmlChar = inRanges(c, {{0x09, 0x0A}, {0x0D, 0x0D}, {0x20, 0x7E}, {0x85, 0x85}, {0xA0, 0xD7FF},
                             {0xE000, 0xFFFD}});
    e.ws = c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0x85 || c == 0x2028;
    e.plain = e.xmlChar && c != 0x0A && c != 0x0D && c != '&' && c != '<' && c != ']' && c != 0x85 &&
              c != 0x2028;
    e.special = expected1_0(c).special || c == 0x85 || c == 0x2028;
    // Overlaps the other classes on purpose of the rule: 0x09 and 0x85 are control characters, XML
    // characters and whitespace at once.
    e.control = inRanges(c, {{0x01, 0x1F}, {0x7F, 0x9F}});
    return e;
}

// Compares table class C with the range functions, taking the version-dependent answers from exp.
// ASSERT stops at the first unit that differs, so one wrong range does not print thousands of
// failures.
template <typename C>
void checkAllUnits(Expected (*exp)(unsigned)) {
    // The counter must be wider than 16 bits. A 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const XMLCh ch = static_cast<XMLCh>(c);
        const Expected e = exp(c);
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c);
        ASSERT_EQ(C::isFirstNameChar(ch), nameStart(c));
        ASSERT_EQ(C::isFirstNCNameChar(ch), nameStart(c) && c != ':');
        ASSERT_EQ(C::isXMLLetter(ch), nameStart(c) && c != ':' && c != '_');
        ASSERT_EQ(C::isNameChar(ch), nameChar(c));
        ASSERT_EQ(C::isNCNameChar(ch), ncNameChar(c));
        ASSERT_EQ(C::isXMLChar(ch), e.xmlChar);
        ASSERT_EQ(C::isWhitespace(ch), e.ws);
        ASSERT_EQ(C::isPlainContentChar(ch), e.plain);
        ASSERT_EQ(C::isSpecialStartTagChar(ch), e.special);
        ASSERT_EQ(C::isControlChar(ch), e.control);
        ASSERT_EQ(C::isPublicIdChar(ch), pubid(c));
        // A zero second unit means a single character.
        ASSERT_EQ(C::isNameChar(ch, 0), nameChar(c));
        ASSERT_EQ(C::isWhitespace(ch, 0), e.ws);
    }
}

}  // namespace

TEST(XMLCharTest, Table1_0MatchesRangesForEveryUnit) {
    // The 1.0 expectations treat 0x85 and 0x2028 as non-whitespace, which holds only while NEL
    // recognition is off in this process.
    EXPECT_FALSE(XMLChar1_0::isNELRecognized());
    checkAllUnits<XMLChar1_0>(expected1_0);
}

TEST(XMLCharTest, Table1_1MatchesRangesForEveryUnit) { checkAllUnits<XMLChar1_1>(expected1_1); }

template <typename C>
void checkPairs() {
    // Name predicates: high D800-DB7F with a low surrogate.
    EXPECT_TRUE(C::isFirstNameChar(0xD800, 0xDC00));
    // Last pair allowed in names: 0x10000 + 0x37F * 0x400 + 0x3FF = 0xEFFFF. The next high
    // surrogate, 0xDB80, starts at 0xF0000.
    EXPECT_TRUE(C::isFirstNCNameChar(0xDB7F, 0xDFFF));
    EXPECT_TRUE(C::isNameChar(0xDB00, 0xDE00));
    EXPECT_TRUE(C::isNCNameChar(0xD800, 0xDFFF));
    EXPECT_FALSE(C::isNameChar(0xDB80, 0xDC00));  // beyond U+EFFFF
    EXPECT_FALSE(C::isFirstNameChar(0xD800, 0x0041));
    EXPECT_FALSE(C::isNCNameChar(0x0041, 0xDC00));
    // Characters and content: any high surrogate with a low one.
    EXPECT_TRUE(C::isXMLChar(0xDBFF, 0xDFFF));
    // The same pair is refused as a name character above, but content accepts it.
    EXPECT_TRUE(C::isPlainContentChar(0xDB80, 0xDC00));
    EXPECT_FALSE(C::isXMLChar(0xDC00, 0xDC00));
    EXPECT_FALSE(C::isPlainContentChar(0xD800, 0xD800));
    // Never true for a pair.
    EXPECT_FALSE(C::isWhitespace(0xD800, 0xDC00));
    EXPECT_FALSE(C::isControlChar(0xD800, 0xDC00));
    EXPECT_FALSE(C::isSpecialStartTagChar(0xD800, 0xDC00));
    // False even though isFirstNameChar accepts this very pair.
    EXPECT_FALSE(C::isXMLLetter(0xD800, 0xDC00));
    EXPECT_FALSE(C::isPublicIdChar(0xD800, 0xDC00));
}

// The pair predicates answer alike for both versions. The versions differ in the string checks,
// where only 1.1 accepts pairs in names.
TEST(XMLCharTest, SurrogatePairPredicates) {
    checkPairs<XMLChar1_0>();
    checkPairs<XMLChar1_1>();
}

// One input with the expected result of the four string checks, first for XML 1.0 and then for
// 1.1.
struct NameCase {
    std::u16string text;
    bool name1_0, ncName1_0, qName1_0, nmtoken1_0;
    bool name1_1, ncName1_1, qName1_1, nmtoken1_1;
};

TEST(XMLCharTest, StringChecks) {
    // Surrogates are written as hex escapes because a universal character name may not denote one.
    // The colon rows separate the checks: "a:b:c" is a Name, but a QName allows a single colon
    // with a part on both sides.
    const NameCase cases[] = {
        {u"abc", true, true, true, true, true, true, true, true},
        {u"_x", true, true, true, true, true, true, true, true},
        {u"a:b", true, false, true, true, true, false, true, true},
        {u"a:b:c", true, false, false, true, true, false, false, true},
        {u":a", true, false, false, true, true, false, false, true},
        {u"a:", true, false, false, true, true, false, false, true},
        {u"1a", false, false, false, true, false, false, false, true},
        {u"-", false, false, false, true, false, false, false, true},
        {u"a b", false, false, false, false, false, false, false, false},
        {u"\u00B7a", false, false, false, true, false, false, false, true},
        {u"a\u00B7", true, true, true, true, true, true, true, true},
        // Supplementary characters: accepted by XML 1.1 only.
        {u"\xD800\xDC00", false, false, false, false, true, true, true, true},
        {u"a\xDB7F\xDFFF", false, false, false, false, true, true, true, true},
        {u"p:\xD800\xDC00", false, false, false, false, true, false, true, true},
        // Malformed surrogate sequences fail in both.
        {u"a\xDB80\xDC00", false, false, false, false, false, false, false, false},
        {u"a\xDC00", false, false, false, false, false, false, false, false},
        {u"a\xD800", false, false, false, false, false, false, false, false},
        {u"a\xD800x", false, false, false, false, false, false, false, false},
        {u"\xDC00\xD800", false, false, false, false, false, false, false, false},
    };
    for (const NameCase& c : cases) {
        const XMLCh* s = c.text.c_str();
        const XMLSize_t n = c.text.size();
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        EXPECT_EQ(XMLChar1_0::isValidName(s, n), c.name1_0);
        // The form without a length relies on the terminator that c_str() supplies and must agree
        // with the counted form.
        EXPECT_EQ(XMLChar1_0::isValidName(s), c.name1_0);
        EXPECT_EQ(XMLChar1_0::isValidNCName(s, n), c.ncName1_0);
        EXPECT_EQ(XMLChar1_0::isValidQName(s, n), c.qName1_0);
        EXPECT_EQ(XMLChar1_0::isValidNmtoken(s, n), c.nmtoken1_0);
        EXPECT_EQ(XMLChar1_1::isValidName(s, n), c.name1_1);
        EXPECT_EQ(XMLChar1_1::isValidName(s), c.name1_1);
        EXPECT_EQ(XMLChar1_1::isValidNCName(s, n), c.ncName1_1);
        EXPECT_EQ(XMLChar1_1::isValidQName(s, n), c.qName1_1);
        EXPECT_EQ(XMLChar1_1::isValidNmtoken(s, n), c.nmtoken1_1);
    }
    // A length of 0 and a null string are never valid.
    EXPECT_FALSE(XMLChar1_0::isValidName(u"abc", 0));
    EXPECT_FALSE(XMLChar1_1::isValidNCName(u"abc", 0));
    EXPECT_FALSE(XMLChar1_0::isValidQName(u"abc", 0));
    EXPECT_FALSE(XMLChar1_1::isValidNmtoken(u"abc", 0));
    EXPECT_FALSE(XMLChar1_0::isValidName(nullptr));
    EXPECT_FALSE(XMLChar1_1::isValidName(u""));
    // The length limits the check.
    EXPECT_TRUE(XMLChar1_0::isValidName(u"ab cd", 2));
    // Only "a:b" is looked at, so the second colon, which makes the full string fail in the table
    // above, does not count.
    EXPECT_TRUE(XMLChar1_1::isValidQName(u"a:b:c", 3));
}

TEST(XMLCharTest, Spaces) {
    EXPECT_TRUE(XMLChar1_0::isAllSpaces(u" \t\r\n", 4));
    EXPECT_FALSE(XMLChar1_0::isAllSpaces(u" a", 2));
    // An empty range is not "all spaces", so callers cannot take true for granted on zero length.
    EXPECT_FALSE(XMLChar1_0::isAllSpaces(u" ", 0));
    // 0x85 and 0x2028 are whitespace in XML 1.1 only, so the same text gives opposite answers in
    // the next check.
    EXPECT_FALSE(XMLChar1_0::isAllSpaces(u"\u0085\u2028", 2));
    EXPECT_TRUE(XMLChar1_1::isAllSpaces(u"\u0085\u2028 ", 3));
    EXPECT_TRUE(XMLChar1_0::containsWhiteSpace(u"ab c", 4));
    // The space is at index 2, just past the given length.
    EXPECT_FALSE(XMLChar1_0::containsWhiteSpace(u"ab c", 2));
    EXPECT_FALSE(XMLChar1_0::containsWhiteSpace(u"a\u2028", 2));
    EXPECT_TRUE(XMLChar1_1::containsWhiteSpace(u"a\u2028", 2));
    EXPECT_FALSE(XMLChar1_1::containsWhiteSpace(u" ", 0));
}
