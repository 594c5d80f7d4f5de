/*
 * Runs patterns through the public RegularExpression interface, from option parsing and
 * compilation to matching, tokenizing and replacing. Option X selects the schema syntax, where a
 * pattern must cover the whole value; without it, matches() looks for a match anywhere in the
 * text. Most tests are tables of cases passed through matchX(), search() or parseError(), each of
 * which compiles a new expression per case, so no case depends on another. Positions are offsets
 * into the text in UTF-16 units, with the end exclusive.
 */
#include <tavrin/util/regx/Match.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tavrinc_3_3;

namespace {

// Holds no expression of its own. The platform has to be up before the first pattern is compiled
// and stay up until the last test has finished.
class RegularExpressionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::string narrow(const char16_t* s) {
    std::string r;
    for (; s && *s; ++s) r += (*s < 0x80) ? char(*s) : '?';
    return r;
}

// Compiles under X, so the answer tells whether the whole value matches, not whether a part of it
// does.
bool matchX(const char16_t* pattern, const char16_t* value) {
    RegularExpression re(pattern, u"X");
    return re.matches(value);
}

// The code of the ParseException a pattern raises, NoError when it compiles.
XMLExcepts::Codes parseError(const char16_t* pattern, const char16_t* options) {
    // Only ParseException is turned into a code. Other exceptions leave the function and make the
    // calling test fail.
    try {
        RegularExpression re(pattern, options);
    } catch (const ParseException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

// One search result. Both positions are -1 when nothing was found.
struct Found {
    bool found;
    int start;
    int end;
};

Found search(const char16_t* pattern, const char16_t* text, const char16_t* options = u"") {
    RegularExpression re(pattern, options);
    Match m;
    // Returns before m is read, because the position getters of a Match that was never filled
    // throw.
    if (!re.matches(text, &m)) return {false, -1, -1};
    return {true, m.getStartPos(0), m.getEndPos(0)};
}

// Null and empty text compare equal after this, so tests that need to tell them apart compare the
// pointer with nullptr.
std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

TEST_F(RegularExpressionTest, SchemaModeMatchesWholeValue) {
    // Whole-value matching may not settle for the first alternative that fits. For (a|ab)(c|bcd)
    // on "abcd", taking "ab" leaves "cd", which neither second choice covers; "a" followed by
    // "bcd" succeeds. In the same way [a-c]* must give back the 'b' of "ab" so that [^x] has
    // something to take. In (.{0}){2,}a{0}\w the repeated group consumes nothing, and the matcher
    // must still end and let \w take the 'a'. The characters ^ and $ are ordinary here, so ^a$
    // matches the text "^a$" and not "a".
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
        {u"a*(ab)?", u"abab", false},
        {u"[a-c]*[^x]", u"ab", true},
        {u"(a|ab)(c|bcd)", u"abcd", true},
        {u"x{0}", u"", true},
        {u"x{0}", u"x", false},
        {u"x{2,}", u"x", false},
        {u"x{2,}", u"xx", true},
        {u"x{2,3}", u"xxxx", false},
        {u"(ab){1,2}c", u"ababc", true},
        {u"a|b|", u"", true},
        {u"a.c", u"a\nc", false},
        {u"a.c", u"a\u2028c", false},
        {u"\\n\\t\\r", u"\n\t\r", true},
        {u"\\{\\}\\[\\]\\(\\)\\*\\+\\?\\.\\\\\\|\\^\\-", u"{}[]()*+?.\\|^-", true},
        {u"\U0001D400+", u"\U0001D400\U0001D400", true},
        {u".", u"\U0001D400", true},
        {u".", u"\xd835", false},  // unpaired surrogate
        {u"(a|b)+", u"abba", true},
        {u"((a))", u"a", true},
        // Cases where whole-value matching must consider every way to match.
        {u"(\\w{0,}b)?a", u"baaaaa", false},
        {u"(.{0}){2,}a{0}\\w", u"a", true},
        {u"a*|.{2,}\\w[^a]|a?a{0,}", u"ccc11ca", false},
        {u"(a|ab)*c", u"ababac", true},
        {u"(ab|a)(bc|c)?", u"abc", true},
    };
    for (const auto& c : cases) {
        // matchX() builds the expression anew for each row, so patterns that occur several times
        // are compiled several times.
        EXPECT_EQ(matchX(c.pattern, c.value), c.expected) << narrow(c.pattern) << " / " << narrow(c.value);
    }
}

TEST_F(RegularExpressionTest, SchemaModeMatchesRangeAndReportsIt) {
    RegularExpression re(u"b+", u"X");
    Match m;
    // The whole-value rule applies to the range 1 to 4, "bbb", and not to the full text. Reported
    // positions still count from the start of the text.
    EXPECT_TRUE(re.matches(u"abbbc", 1, 4, &m));
    EXPECT_EQ(m.getNoGroups(), 1);
    EXPECT_EQ(m.getStartPos(0), 1);
    EXPECT_EQ(m.getEndPos(0), 4);
    // Starting at 0 brings the 'a' into the range, and b+ cannot cover it.
    EXPECT_FALSE(re.matches(u"abbbc", 0, 4));
    // A range whose start lies behind its end is no match, not an error.
    EXPECT_FALSE(re.matches(u"abbbc", 4, 2));
}

TEST_F(RegularExpressionTest, SearchSemantics) {
    // The leftmost start wins first, then the operators decide the length. a|ab on "ab" gives 0 to
    // 2, the longer alternative and not the first. b+? on "abbbc" stops at 1 to 2, yet b*?c gives
    // 1 to 5, because the search does not skip ahead to a shorter match. In (a)|b\1 the group took
    // no part when 'b' matches, and the reference then matches nothing, giving 0 to 1. With option
    // x, blanks and # comments drop out of the pattern unless escaped.
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        const char16_t* options;
        // Positions count UTF-16 units: U+1D400 takes two, so a match of it and 'b' after "xy"
        // runs from 2 to 5.
        Found expected;
    } cases[] = {
        {u"a|ab", u"ab", u"", {true, 0, 2}},
        {u"a??", u"a", u"", {true, 0, 1}},  // longest of union(empty, a)
        {u"a?", u"a", u"", {true, 0, 1}},
        {u"a\\.b", u"xxa.b", u"", {true, 2, 5}},
        {u"\U0001D400b", u"xy\U0001D400b", u"", {true, 2, 5}},
        {u"b+", u"abbbc", u"", {true, 1, 4}},
        {u"b+?", u"abbbc", u"", {true, 1, 2}},
        {u"b*?c", u"abbbc", u"", {true, 1, 5}},
        {u"(a|.)b", u"xb", u"", {true, 0, 2}},
        {u"(.)*x", u"abx", u"", {true, 0, 3}},
        {u"^b", u"ab", u"", {false, -1, -1}},
        {u"^b", u"a\nb", u"m", {true, 2, 3}},
        {u"a$", u"a\n", u"", {true, 0, 1}},
        {u"a$", u"a\r\n", u"", {true, 0, 1}},
        {u"a$", u"ab", u"", {false, -1, -1}},
        {u"a$", u"a\nb", u"m", {true, 0, 1}},
        {u".*b", u"aa\nxb", u"", {true, 3, 5}},
        {u".*b", u"aa\nxb", u"s", {true, 0, 5}},
        {u"A", u"xa", u"i", {true, 1, 2}},
        {u"[A-Z]+", u"1abc", u"i", {true, 1, 4}},
        {u"[k]", u"\u212a", u"i", {true, 0, 1}},
        {u"abc", u"xABC", u"i", {true, 1, 4}},
        {u"a b # comment\n c", u"xabc", u"x", {true, 1, 4}},
        {u"a\\ b", u"a b", u"x", {true, 0, 3}},
        {u"(a)\\1", u"xaa", u"", {true, 1, 3}},
        {u"(a)\\1", u"xaA", u"i", {true, 1, 3}},
        {u"(a)|b\\1", u"b", u"", {true, 0, 1}},
        {u"x{2,}", u"axxxb", u"", {true, 1, 4}},
        {u"x{2,3}?", u"xxxx", u"", {true, 0, 2}},
        {u"[^a-z-[0-9]]", u"ab5-", u"", {true, 3, 4}},
        {u"ab", u"xaab", u"F", {true, 2, 4}},
        {u"[ab]c", u"xxbc", u"H", {true, 2, 4}},
    };
    for (const auto& c : cases) {
        // The rows with F and H give ordinary results: these options switch off search
        // preparations and must not change what is found.
        const Found f = search(c.pattern, c.text, c.options);
        EXPECT_EQ(f.found, c.expected.found) << narrow(c.pattern) << " / " << narrow(c.text);
        // Positions are compared only if a match was both found and expected; a mismatch there has
        // already been reported.
        if (f.found && c.expected.found) {
            EXPECT_EQ(f.start, c.expected.start) << narrow(c.pattern) << " / " << narrow(c.text);
            EXPECT_EQ(f.end, c.expected.end) << narrow(c.pattern) << " / " << narrow(c.text);
        }
    }
}

TEST_F(RegularExpressionTest, CapturingGroups) {
    RegularExpression re(u"(a+)(b*)(c)?");
    // The count includes group 0, the whole match, so three pairs of parentheses give 4.
    EXPECT_EQ(re.getNoGroups(), 4);
    Match m;
    ASSERT_TRUE(re.matches(u"xaabz", &m));
    EXPECT_EQ(m.getNoGroups(), 4);
    // In "xaabz", a+ takes offsets 1 to 3 and b* takes 3 to 4.
    EXPECT_EQ(m.getStartPos(1), 1);
    EXPECT_EQ(m.getEndPos(1), 3);
    EXPECT_EQ(m.getStartPos(2), 3);
    EXPECT_EQ(m.getEndPos(2), 4);
    // Group 3 exists but took no part in the match, which is reported as -1. Index 4 lies beyond
    // the last group and throws.
    EXPECT_EQ(m.getStartPos(3), -1);
    EXPECT_THROW(m.getStartPos(4), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(m.getEndPos(-1), ArrayIndexOutOfBoundsException);

    Match empty;
    // A Match that no matches() call has filled has no groups to report, not even group 0, and
    // raises a different exception than a bad index.
    EXPECT_THROW(empty.getStartPos(0), RuntimeException);

    // Under X groups do not capture.
    RegularExpression x(u"(a)(b)", u"X");
    // Only group 0 remains.
    EXPECT_EQ(x.getNoGroups(), 1);
}

TEST_F(RegularExpressionTest, QuantifierErrors) {
    // 2147483648 is one more than a 32-bit signed integer can hold. The later rows have counts
    // that fit but describe too large an expansion: nested counts multiply, so (a{1000}){1001}
    // stands for 1,001,000 copies although each number alone is small. For a{0,2000000} the upper
    // count matters, even though the minimum is 0.
    struct Case {
        const char16_t* pattern;
        XMLExcepts::Codes code;
    } cases[] = {
        {u"x{3,1}", XMLExcepts::InvalidQuantifierMinQuantityLessThan},
        {u"x{2147483648}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"x{99999999999}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"x{1,99999999999}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"x{a}", XMLExcepts::InvalidQuantifierDigitExpected},
        {u"x{1,", XMLExcepts::InvalidQuantifierDigitExpected2},
        {u"x{1", XMLExcepts::InvalidQuantifierInvalidQuantityMissing},
        {u"x{1,2x", XMLExcepts::InvalidQuantifierInvalidQuantityMissing},
        {u"x{", XMLExcepts::UnexpectedMetaCharacter},
        // Expansion beyond the compiled-size bound.
        {u"a{1000000000}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"(a{1000}){1001}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"a{0,2000000}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
        {u"((a{100}){100}){101}", XMLExcepts::InvalidQuantifierQuantityValueOverflow},
    };
    for (const auto& c : cases) {
        // Both syntaxes must report the same code for the same quantifier.
        EXPECT_EQ(parseError(c.pattern, u"X"), c.code) << narrow(c.pattern);
        EXPECT_EQ(parseError(c.pattern, u""), c.code) << narrow(c.pattern);
    }
    // Counts that stand side by side add up, here to 2000, and stay within the bound.
    EXPECT_EQ(parseError(u"a{1000}b{1000}", u"X"), XMLExcepts::NoError);
    EXPECT_TRUE(matchX(u"x{0,3}y{2}", u"xxyy"));
}

TEST_F(RegularExpressionTest, ParseErrors) {
    // Several rows differ by little. A hyphen just before the closing bracket is a literal, so
    // [a-] compiles, while [-] is refused. In [\--a] the escaped hyphen is the start of a range up
    // to 'a'. A subtraction must be the last thing in a class, so the x in [a-z-[b]x] is reported
    // as a missing bracket. \$ is an unknown escape under X, where $ is an ordinary character, but
    // valid without X.
    struct Case {
        const char16_t* pattern;
        const char16_t* options;
        XMLExcepts::Codes code;
    } cases[] = {
        {u"a", u"q", XMLExcepts::OptionUnknown},
        {u"a\\", u"X", XMLExcepts::CharacterExpectedAfterBackslash},
        {u"(a", u"X", XMLExcepts::CloseParenExpected},
        {u"(a", u"", XMLExcepts::CloseParenExpected},
        {u"a)", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"*a", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"a**", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"a*?", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"]", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"}", u"X", XMLExcepts::UnexpectedMetaCharacter},
        {u"\\p", u"X", XMLExcepts::OpenBraceExpectedBeforeCategory},
        {u"\\pL", u"X", XMLExcepts::OpenBraceExpectedBeforeCategory},
        {u"\\p{Lu", u"X", XMLExcepts::PropertyNameClosed},
        {u"\\p{IsFoo}", u"X", XMLExcepts::UnknownProperty},
        {u"[\\p{IsFoo}]", u"X", XMLExcepts::UnknownProperty},
        {u"[abc", u"X", XMLExcepts::UnexpectedEndPatternCharacterClass},
        {u"[a-", u"X", XMLExcepts::UnexpectedEndPatternCharacterClass},
        {u"[a-z-[b]x]", u"X", XMLExcepts::CloseBracketExpected},
        {u"[-]", u"X", XMLExcepts::InvalidCharacterRangeUseInstead},
        {u"[a--]", u"X", XMLExcepts::InvalidCharacterRangeUseInstead},
        {u"[[]", u"X", XMLExcepts::InvalidCharacterRangeUseInstead},
        {u"[]a]", u"X", XMLExcepts::InvalidCharacterRangeUseInstead},
        {u"[a-[]", u"X", XMLExcepts::InvalidCharacterRangeUseInstead},
        {u"[z-a]", u"X", XMLExcepts::RangeEndCodePointLessThan},
        {u"\\q", u"X", XMLExcepts::InvalidCharacterEscapeSequence},
        {u"\\$", u"X", XMLExcepts::InvalidCharacterEscapeSequence},
        {u"\\$", u"", XMLExcepts::NoError},
        {u"(a)\\2", u"", XMLExcepts::InvalidReferenceNumber},
        {u"[a-]", u"X", XMLExcepts::NoError},
        {u"[\\--a]", u"X", XMLExcepts::NoError},
        {u"", u"X", XMLExcepts::NoError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseError(c.pattern, c.options), c.code) << narrow(c.pattern) << " options " << narrow(c.options);
    }
    // Back references are not part of the schema syntax.
    EXPECT_THROW(RegularExpression(u"(a)\\1", u"X"), RuntimeException);
}

TEST_F(RegularExpressionTest, ParseErrorMessagesCarryThePattern) {
    try {
        RegularExpression re(u"x{3,1}", u"X");
        // Reached only if the pattern compiles; FAIL() then ends the test.
        FAIL();
    } catch (const ParseException& e) {
        EXPECT_EQ(str(e.getMessage()), u"invalid quantifier in 'x{3,1}'; min quantity must be less than or equal max quantity");
    }
    try {
        RegularExpression re(u"[z-a]", u"X");
        FAIL();
    } catch (const ParseException& e) {
        // The message names the end of the range before its start, the reverse of their order in
        // the pattern.
        EXPECT_EQ(str(e.getMessage()), u"range end code point 'a' is less than start code point 'z'");
    }
    try {
        RegularExpression re(u"a", u"Xq");
        FAIL();
    } catch (const ParseException& e) {
        // The whole option string is quoted, not just the letter that was not recognized.
        EXPECT_EQ(str(e.getMessage()), u"option 'Xq' unknown");
    }
}

TEST_F(RegularExpressionTest, LoneLeadingSurrogateInPatternThrowsXmlErrorCode) {
    // Without this flag the test would pass when nothing is thrown, because the check inside the
    // handler would simply not run.
    bool thrown = false;
    try {
        // The literal is split because a hex escape takes as many hex digits as follow, and 'b' is
        // one: in one piece it would read as \xd800b.
        RegularExpression re(u"a\xd800" u"b", u"X");
    } catch (const XMLErrs::Codes code) {
        thrown = true;
        EXPECT_EQ(code, XMLErrs::LeadingSurrogateNotFollowedByTrailing);
    }
    EXPECT_TRUE(thrown);
}

TEST_F(RegularExpressionTest, ClassSubtractionAndRanges) {
    // The overlapping ranges a-e and c-h act as a-h, and 'i' is the first letter outside.
    EXPECT_TRUE(matchX(u"[a-ec-h]+", u"abcdefgh"));
    EXPECT_FALSE(matchX(u"[a-ec-h]", u"i"));
    EXPECT_TRUE(matchX(u"[a-z-[aeiou]]+", u"bcdfghjklmnpqrstvwxyz"));
    for (const char16_t* v : {u"a", u"e", u"i", u"o", u"u"}) EXPECT_FALSE(matchX(u"[a-z-[aeiou]]", v));
    // The negation applies to a-z first and the digits are then taken from that result. 'A'
    // remains, 'q' was excluded by the negation and '7' by the subtraction.
    EXPECT_TRUE(matchX(u"[^a-z-[0-9]]", u"A"));
    EXPECT_FALSE(matchX(u"[^a-z-[0-9]]", u"q"));
    EXPECT_FALSE(matchX(u"[^a-z-[0-9]]", u"7"));
    EXPECT_TRUE(matchX(u"[a-]", u"-"));
    EXPECT_TRUE(matchX(u"[a-]", u"a"));
    EXPECT_TRUE(matchX(u"[\\p{L}-[\\p{Lu}]]", u"a"));
    EXPECT_FALSE(matchX(u"[\\p{L}-[\\p{Lu}]]", u"A"));
    // Subtracting everything that is not a vowel leaves just the vowels, so 'e' stays and 'b'
    // goes.
    EXPECT_TRUE(matchX(u"[a-z-[^aeiou]]", u"e"));
    EXPECT_FALSE(matchX(u"[a-z-[^aeiou]]", u"b"));
    EXPECT_TRUE(matchX(u"[\\d-[5]]", u"4"));
    EXPECT_FALSE(matchX(u"[\\d-[5]]", u"5"));
    // Each surrogate pair in the class counts as one code point. Read as separate units, the ends
    // would not form this range.
    EXPECT_TRUE(matchX(u"[\U00010000-\U00010010]", u"\U00010008"));
    EXPECT_TRUE(matchX(u"[^\U00010000]", u"\U00010001"));
}

TEST_F(RegularExpressionTest, IgnoreCaseClasses) {
    RegularExpression re(u"[A-Z]+", u"Xi");
    EXPECT_TRUE(re.matches(u"abcXYZ"));
    RegularExpression k(u"[k]", u"Xi");
    // U+212A is a case partner of 'k' outside ASCII, so swapping ASCII letters alone would miss
    // it.
    EXPECT_TRUE(k.matches(u"\u212a"));
    EXPECT_TRUE(k.matches(u"K"));
    RegularExpression c(u"ab", u"Xi");
    EXPECT_TRUE(c.matches(u"AB"));
    RegularExpression neg(u"[^a]", u"Xi");
    // Case partners are added before the negation: the class refuses both 'a' and 'A'. The other
    // order would let 'A' through.
    EXPECT_FALSE(neg.matches(u"A"));
    // Shared named classes have real case-insensitive forms.
    RegularExpression lu(u"\\p{Lu}+", u"Xi");
    EXPECT_TRUE(lu.matches(u"ABC"));
    EXPECT_TRUE(lu.matches(u"abc"));
}

TEST_F(RegularExpressionTest, OptionValues) {
    EXPECT_EQ(RegularExpression::getOptionValue(u'i'), 2);
    EXPECT_EQ(RegularExpression::getOptionValue(u's'), 4);
    EXPECT_EQ(RegularExpression::getOptionValue(u'm'), 8);
    EXPECT_EQ(RegularExpression::getOptionValue(u'x'), 16);
    EXPECT_EQ(RegularExpression::getOptionValue(u'H'), 128);
    EXPECT_EQ(RegularExpression::getOptionValue(u'F'), 256);
    EXPECT_EQ(RegularExpression::getOptionValue(u'X'), 512);
    // An unknown letter gives 0, which no valid option uses.
    EXPECT_EQ(RegularExpression::getOptionValue(u'q'), 0);
    RegularExpression re(u"a", u"XXii");
    // Options are bits, so a repeated letter sets the same bit again: "XXii" gives 512 | 2, which
    // is 514.
    EXPECT_EQ(re.getOptions(), 512 | 2);
}

TEST_F(RegularExpressionTest, Preparation) {
    RegularExpression fixed(u"a\\.b");
    EXPECT_TRUE(fixed.isFixedStringOnly());
    // The escape is resolved, so the fixed string holds a plain dot. The whole pattern is literal,
    // and finding this string is the entire match.
    EXPECT_EQ(str(fixed.getFixedString()), u"a.b");

    RegularExpression inner(u"x+hello[0-9]");
    EXPECT_FALSE(inner.isFixedStringOnly());
    // "hello" must occur in any match, but x+ and [0-9] stand around it, so finding it alone is
    // not enough.
    EXPECT_EQ(str(inner.getFixedString()), u"hello");
    // One 'x', five letters and one digit make 7.
    EXPECT_EQ(inner.getMinLength(), 7);
    ASSERT_NE(inner.getFirstChar(), nullptr);

    RegularExpression schema(u"x+hello", u"X");
    // Neither search aid is built under X, where the match has to start at the beginning of the
    // range anyway.
    EXPECT_EQ(schema.getFirstChar(), nullptr);
    EXPECT_EQ(schema.getFixedString(), nullptr);

    RegularExpression noHead(u"abc", u"H");
    // H leaves out the set of first characters and F the fixed string, each independently of the
    // other options.
    EXPECT_EQ(noHead.getFirstChar(), nullptr);
    RegularExpression noFixed(u"x+hello", u"F");
    EXPECT_EQ(noFixed.getFixedString(), nullptr);
}

TEST_F(RegularExpressionTest, NarrowPatternAndText) {
    // Uses the char overloads for pattern, options and text; the X rule of covering the whole
    // value applies here as well.
    RegularExpression re("[0-9]+", "X");
    EXPECT_TRUE(re.matches("12345"));
    EXPECT_FALSE(re.matches("12a45"));
    RegularExpression plain("b");
    EXPECT_TRUE(plain.matches("abc"));
}

TEST_F(RegularExpressionTest, AllMatches) {
    RegularExpression re(u"(a)|b");
    RefVectorOf<Match> found(4, true);
    // Each search goes on from the end of the previous match: 'a' at 1 to 2, then 'b' at 2 to 3.
    re.allMatches(u"xaby", 0, 4, &found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.elementAt(0)->getStartPos(0), 1);
    EXPECT_EQ(found.elementAt(0)->getEndPos(0), 2);
    EXPECT_EQ(found.elementAt(0)->getStartPos(1), 1);
    EXPECT_EQ(found.elementAt(1)->getStartPos(0), 2);
    EXPECT_EQ(found.elementAt(1)->getEndPos(0), 3);
    // The second match did not take part in group 1.
    EXPECT_EQ(found.elementAt(1)->getStartPos(1), -1);

    // x* also matches the empty string. After an empty match the search has to move on by itself,
    // or it would stay at the same place forever. The check is a lower bound and leaves the exact
    // number open.
    RegularExpression empty(u"x*");
    RefVectorOf<Match> all(4, true);
    empty.allMatches(u"axxb", 0, 4, &all);
    EXPECT_GE(all.size(), 2u);
}

TEST_F(RegularExpressionTest, Tokenize) {
    RegularExpression comma(u",");
    // The caller owns the returned vector, so it goes straight into a unique_ptr.
    std::unique_ptr<RefArrayVectorOf<XMLCh>> toks(comma.tokenize(u"a,,b"));
    // Two commas in a row enclose an empty token, which is kept. Separators at either end of the
    // text likewise give an empty first or last token.
    ASSERT_EQ(toks->size(), 3u);
    EXPECT_EQ(str(toks->elementAt(0)), u"a");
    EXPECT_EQ(str(toks->elementAt(1)), u"");
    EXPECT_EQ(str(toks->elementAt(2)), u"b");

    std::unique_ptr<RefArrayVectorOf<XMLCh>> edge(comma.tokenize(u",a,"));
    ASSERT_EQ(edge->size(), 3u);
    EXPECT_EQ(str(edge->elementAt(0)), u"");
    EXPECT_EQ(str(edge->elementAt(2)), u"");

    RegularExpression ws(u"\\s+");
    // The range ends at offset 10, just after the 't' of "three", so the last token is cut to "t".
    // The tab and the blank together form one separator.
    std::unique_ptr<RefArrayVectorOf<XMLCh>> words(ws.tokenize(u"one two\t three", 0, 10));
    ASSERT_EQ(words->size(), 3u);
    EXPECT_EQ(str(words->elementAt(2)), u"t");

    RegularExpression zero(u"x*");
    // A pattern that can match nothing gives no usable separator and is refused with an exception.
    EXPECT_THROW(zero.tokenize(u"abc"), RuntimeException);
    // This local variable hides the helper function narrow() for the rest of the test.
    std::unique_ptr<RefArrayVectorOf<XMLCh>> narrow(comma.tokenize("p,q"));
    EXPECT_EQ(narrow->size(), 2u);
}

TEST_F(RegularExpressionTest, Replace) {
    RegularExpression swap(u"(a)(b)");
    // replace() returns a buffer the caller must free with XMLString::release() before out is
    // assigned again.
    XMLCh* out = swap.replace(u"ab", u"$2$1");
    EXPECT_EQ(str(out), u"ba");
    XMLString::release(&out);

    // $0 stands for the whole match, and each occurrence in the text is replaced, not just the
    // first.
    out = swap.replace(u"xabyab", u"[$0]");
    EXPECT_EQ(str(out), u"x[ab]y[ab]");
    XMLString::release(&out);

    // Without the C++ escaping, the replacement is \$1\\. A backslash makes the following $ or
    // backslash literal, so no group is inserted.
    out = swap.replace(u"ab", u"\\$1\\\\");
    EXPECT_EQ(str(out), u"$1\\");
    XMLString::release(&out);

    // Digits are taken while the number names a group; "$10" is group 1 then '0'.
    out = swap.replace(u"ab", u"$10");
    EXPECT_EQ(str(out), u"a0");
    XMLString::release(&out);

    // A group beyond the highest inserts nothing.
    out = swap.replace(u"ab", u"<$9>");
    EXPECT_EQ(str(out), u"<>");
    XMLString::release(&out);

    // Only the range is copied.
    RegularExpression b(u"b");
    out = b.replace(u"abcabc", u"B", 1, 5);
    // The range 1 to 5 covers "bcab". The 'a' before it and the 'c' after it do not reach the
    // result.
    EXPECT_EQ(str(out), u"BcaB");
    XMLString::release(&out);

    // A $ needs a digit after it, and a backslash is accepted only before certain characters, 'x'
    // not among them.
    EXPECT_THROW(swap.replace(u"ab", u"$"), RuntimeException);
    EXPECT_THROW(swap.replace(u"ab", u"\\x"), RuntimeException);
    RegularExpression zero(u"a?");
    // a? can match the empty string, which replace() refuses just as tokenize() does.
    EXPECT_THROW(zero.replace(u"ab", u"x"), RuntimeException);
}

TEST_F(RegularExpressionTest, BackReferenceOutsideGroupsIsRefused) {
    // "\0" is no back reference in this syntax.
    EXPECT_EQ(parseError(u"(a)\\0", u""), XMLExcepts::InvalidCharacterEscapeSequence);
}
