/*
 * Checks which values an expression compiled with option X accepts, mostly through tables of
 * pattern, value and expected answer. Each table test compiles the pattern of a row, matches the
 * value once and, on a mismatch, prints both in narrowed form. The tables go from general syntax
 * through patterns for schema datatypes to single character classes, categories and blocks. The
 * last test works differently: it reuses three compiled expressions over a list of values and
 * computes the expected answers from the values themselves.
 */
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class SchemaRegexTest : public ::testing::Test {
protected:
    // The library is started once for the whole suite, not for each test, so the tests must not
    // call Terminate themselves.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::string narrow(const char16_t* s) {
    std::string r;
    for (; *s; ++s) r += (*s < 0x80) ? char(*s) : '?';
    return r;
}

// One row of a table. The pointers refer to string literals, which live as long as the program, so
// nothing is owned or freed. A value ends at its first zero unit, which means a row cannot test
// text that contains U+0000.
struct Case {
    const char16_t* pattern;
    const char16_t* value;
    // True only if the pattern covers the value from its first to its last character; a match of a
    // part counts as false, as for a* against aab.
    bool expected;
};

// Answers of libxml2 2.9.14's schema regular expressions (xmlRegexpCompile /
// xmlRegexpExec) for the same patterns and values, computed once and kept
// here so this test needs nothing but the library.
const Case fgReferenceTable[] = {
    {u"a*", u"", true},
    {u"a*", u"a", true},
    {u"a*", u"aaa", true},
    {u"a*", u"aab", false},
    {u"a*", u"b", false},
    {u"a*(ab)?", u"aab", true},
    {u"a*(ab)?", u"ab", true},
    {u"a*(ab)?", u"a", true},
    {u"a*(ab)?", u"abab", false},
    {u"a*(ab)?", u"", true},
    {u"(a|ab)(c|bcd)(d*)", u"abcd", true},
    {u"(a|ab)(c|bcd)(d*)", u"acd", true},
    {u"(a|ab)(c|bcd)(d*)", u"abcdd", true},
    {u"(a|ab)(c|bcd)(d*)", u"abc", true},
    {u"(a|ab)(c|bcd)(d*)", u"ac", true},
    {u"[a-c]*[^x]", u"ab", true},
    {u"[a-c]*[^x]", u"x", false},
    {u"[a-c]*[^x]", u"abx", false},
    {u"[a-c]*[^x]", u"abc", true},
    {u"[a-c]*[^x]", u"", false},
    {u"\\c+", u"abc", true},
    {u"\\c+", u"a:b", true},
    {u"\\c+", u"-._", true},
    {u"\\c+", u"a b", false},
    {u"\\c+", u"", false},
    {u"\\c+", u"1", true},
    {u"\\i\\c*", u"abc", true},
    {u"\\i\\c*", u"_x", true},
    {u"\\i\\c*", u":y", true},
    {u"\\i\\c*", u"1a", false},
    {u"\\i\\c*", u"-a", false},
    {u"\\i\\c*", u"", false},
    {u"[\\i-[:]][\\c-[:]]*", u"abc", true},
    {u"[\\i-[:]][\\c-[:]]*", u"a:b", false},
    {u"[\\i-[:]][\\c-[:]]*", u":a", false},
    {u"[\\i-[:]][\\c-[:]]*", u"_a.b-c", true},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en", true},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en-US", true},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"i-klingon", true},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"abcdefghi", false},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en-", false},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"-en", false},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"x-123456789", false},
    {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"zh-Hant-TW", true},
    {u"[+\\-]?[0-9]+", u"+5", true},
    {u"[+\\-]?[0-9]+", u"-12", true},
    {u"[+\\-]?[0-9]+", u"5.0", false},
    {u"[+\\-]?[0-9]+", u"", false},
    {u"[+\\-]?[0-9]+", u"+", false},
    {u"[+\\-]?[0-9]+", u"007", true},
    {u"\\d{3}-\\d{2}-\\d{4}", u"123-45-6789", true},
    {u"\\d{3}-\\d{2}-\\d{4}", u"123-456-789", false},
    {u"\\d{3}-\\d{2}-\\d{4}", u"12-345-6789", false},
    {u"[a-z-[aeiou]]+", u"bcd", true},
    {u"[a-z-[aeiou]]+", u"bad", false},
    {u"[a-z-[aeiou]]+", u"xyz", true},
    {u"[^a-z-[0-9]]", u"A", true},
    {u"[^a-z-[0-9]]", u"a", false},
    {u"[^a-z-[0-9]]", u"5", false},
    {u"[^a-z-[0-9]]", u"-", true},
    {u"(ab|cd){2,3}", u"abcd", true},
    {u"(ab|cd){2,3}", u"ab", false},
    {u"(ab|cd){2,3}", u"abcdab", true},
    {u"(ab|cd){2,3}", u"abcdabcd", false},
    {u"(ab|cd){2,3}", u"cdcd", true},
    {u"x{0}", u"", true},
    {u"x{0}", u"x", false},
    {u"x{2,}", u"x", false},
    {u"x{2,}", u"xx", true},
    {u"x{2,}", u"xxxxxxxx", true},
    {u"x{1,3}y?", u"x", true},
    {u"x{1,3}y?", u"xxxy", true},
    {u"x{1,3}y?", u"xxxxy", false},
    {u"x{1,3}y?", u"y", false},
    {u"\\s*\\S+\\s*", u" a ", true},
    {u"\\s*\\S+\\s*", u"  ", false},
    {u"\\s*\\S+\\s*", u"a b", false},
    {u"\\s*\\S+\\s*", u"abc", true},
    {u"\\w+", u"abc", true},
    {u"\\w+", u"a_b", false},
    {u"\\w+", u"a-b", false},
    {u"\\w+", u"a b", false},
    {u"\\w+", u"\u00e9t\u00e9", true},
    {u"\\W", u" ", true},
    {u"\\W", u"-", true},
    {u"\\W", u"a", false},
    {u"\\W", u".", true},
    {u"\\D+", u"abc", true},
    {u"\\D+", u"a1", false},
    {u"[\\d]+", u"123", true},
    {u"[\\d]+", u"12a", false},
    {u"a.c", u"abc", true},
    {u"a.c", u"a c", true},
    {u"a.c", u"ac", false},
    {u"(a|b)*c", u"ababc", true},
    {u"(a|b)*c", u"c", true},
    {u"(a|b)*c", u"abab", false},
    {u"(a|b)*c", u"abcc", false},
    {u"((a|b)c)+", u"acbc", true},
    {u"((a|b)c)+", u"ac", true},
    {u"((a|b)c)+", u"abc", false},
    {u"((a|b)c)+", u"", false},
    {u"\\p{Lu}+", u"ABC", true},
    {u"\\p{Lu}+", u"AbC", false},
    {u"\\p{L}+\\p{Nd}", u"abc1", true},
    {u"\\p{L}+\\p{Nd}", u"abc", false},
    {u"\\p{L}+\\p{Nd}", u"1", false},
    {u"\\P{Nd}+", u"abc", true},
    {u"\\P{Nd}+", u"a1", false},
    {u"\\p{IsBasicLatin}+", u"abc", true},
    {u"\\p{IsBasicLatin}+", u"ab\u00e9", false},
    {u"[\\p{Ll}\\p{Nd}]+", u"ab12", true},
    {u"[\\p{Ll}\\p{Nd}]+", u"aB", false},
    {u"^a$", u"^a$", true},
    {u"^a$", u"a", false},
    {u"a\\|b", u"a|b", true},
    {u"a\\|b", u"a", false},
    {u"[a-]", u"a", true},
    {u"[a-]", u"-", true},
    {u"[a-]", u"b", false},
    {u"[-a]", u"-", true},
    {u"[-a]", u"a", true},
    {u"(a*)*b", u"aaab", true},
    {u"(a*)*b", u"b", true},
    {u"(a*)*b", u"aaa", false},
    {u"(a|a)*b", u"aaab", true},
    {u"(a|a)*b", u"aa", false},
    {u"(\\d{1,3}\\.){3}\\d{1,3}", u"192.168.0.1", true},
    {u"(\\d{1,3}\\.){3}\\d{1,3}", u"1.2.3", false},
    {u"(\\d{1,3}\\.){3}\\d{1,3}", u"1.2.3.4.5", false},
    {u"(\\d{1,3}\\.){3}\\d{1,3}", u"999.999.999.999", true},
    {u"[A-Z]{2}\\d{2}[A-Z0-9]{1,30}", u"DE89370400440532013000", true},
    {u"[A-Z]{2}\\d{2}[A-Z0-9]{1,30}", u"D89370400440532013000", false},
    {u"(\\+|-)?\\d+(\\.\\d*)?", u"1.5", true},
    {u"(\\+|-)?\\d+(\\.\\d*)?", u"-1.", true},
    {u"(\\+|-)?\\d+(\\.\\d*)?", u"+.5", false},
    {u"(\\+|-)?\\d+(\\.\\d*)?", u"12", true},
    {u"[ab]{0,2}c", u"c", true},
    {u"[ab]{0,2}c", u"abc", true},
    {u"[ab]{0,2}c", u"aabc", false},
    {u"a?b+c*", u"b", true},
    {u"a?b+c*", u"abbc", true},
    {u"a?b+c*", u"ac", false},
    {u"a?b+c*", u"abbbccc", true},
};

}  // namespace

// Several rows depend on the matcher finding the right split and not just the first one. For
// a*(ab)? and aab, a* has to stop after one a so that ab can follow; for [a-c]*[^x] and abc, the
// loop has to leave the c for the last class. Under X the characters ^ and $ are ordinary, so ^a$
// accepts the text ^a$ and refuses a.
TEST_F(SchemaRegexTest, AgreesWithReferenceEngine) {
    for (const Case& c : fgReferenceTable) {
        // Compiled anew for each row, even when the pattern repeats, so a row cannot be affected
        // by an earlier match.
        RegularExpression re(c.pattern, u"X");
        EXPECT_EQ(re.matches(c.value), c.expected)
            << "pattern '" << narrow(c.pattern) << "' value '" << narrow(c.value) << "'";
    }
}

TEST_F(SchemaRegexTest, BuiltInDatatypePatterns) {
    const Case cases[] = {
        // NMTOKEN
        {u"\\c+", u"token", true},
        {u"\\c+", u"12:ab-c.d_e", true},
        {u"\\c+", u"\u00b7\u0e01", true},
        {u"\\c+", u"", false},
        {u"\\c+", u"a b", false},
        {u"\\c+", u"a,b", false},
        {u"\\c+", u"a\u00d7", false},
        // language
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en", true},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"de-CH-1901", true},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"x-a1b2c3d4", true},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"", false},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"toolonglang", false},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en_US", false},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"en--US", false},
        {u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"1en", false},
        // integer
        {u"[+\\-]?[0-9]+", u"+5", true},
        {u"[+\\-]?[0-9]+", u"-0", true},
        {u"[+\\-]?[0-9]+", u"123456789012345678901234567890", true},
        {u"[+\\-]?[0-9]+", u"5.0", false},
        {u"[+\\-]?[0-9]+", u"+-5", false},
        {u"[+\\-]?[0-9]+", u" 5", false},
        {u"[+\\-]?[0-9]+", u"\u0661", false},
        // Name and NCName shapes used by schemas
        {u"\\i\\c*", u"xsl:template", true},
        {u"\\i\\c*", u"9lives", false},
        {u"[\\i-[:]][\\c-[:]]*", u"local", true},
        {u"[\\i-[:]][\\c-[:]]*", u"p:local", false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all failing rows.
    for (const Case& c : cases) {
        RegularExpression re(c.pattern, u"X");
        EXPECT_EQ(re.matches(c.value), c.expected)
            << "pattern '" << narrow(c.pattern) << "' value '" << narrow(c.value) << "'";
    }
}

TEST_F(SchemaRegexTest, ShorthandClassesAndComplements) {
    const Case cases[] = {
        {u"\\d", u"7", true},
        {u"\\d", u"\u0663", true},  // Arabic-Indic digit three: Nd
        {u"\\d", u"x", false},
        {u"\\D", u"x", true},
        {u"\\D", u"7", false},
        {u"\\i", u"A", true},
        {u"\\i", u"_", true},
        {u"\\i", u":", true},
        {u"\\i", u"\u4e00", true},
        {u"\\i", u"-", false},
        {u"\\i", u"5", false},
        {u"\\I", u"5", true},
        {u"\\I", u"A", false},
        {u"\\c", u"-", true},
        {u"\\c", u".", true},
        {u"\\c", u"\u0300", true},  // combining grave accent
        {u"\\c", u"\u00b7", true},  // middle dot: Extender
        {u"\\c", u" ", false},
        {u"\\C", u" ", true},
        {u"\\C", u"a", false},
        {u"\\s", u" ", true},
        {u"\\s", u"\t", true},
        {u"\\s", u"\u00a0", false},
        {u"\\S", u"\u00a0", true},
        {u"\\w", u"a", true},
        {u"\\w", u"\u00e9", true},
        {u"\\w", u"\U0001D400", true},  // supplementary: always a word character
        {u"\\w", u"-", false},
        {u"\\w", u" ", false},
        {u"\\w", u"\u0001", false},
        {u"\\W", u"!", true},
        {u"\\W", u"a", false},
    };
    for (const Case& c : cases) {
        RegularExpression re(c.pattern, u"X");
        EXPECT_EQ(re.matches(c.value), c.expected)
            << "pattern '" << narrow(c.pattern) << "' value '" << narrow(c.value) << "'";
    }
}

TEST_F(SchemaRegexTest, CategoriesAndBlocks) {
    const Case cases[] = {
        {u"\\p{IsGreek}", u"\u0370", true},
        {u"\\p{IsGreek}", u"\u03a9", true},
        {u"\\p{IsGreek}", u"\u03ff", true},
        {u"\\p{IsGreek}", u"\u0400", false},
        {u"\\P{IsGreek}", u"a", true},
        {u"\\p{IsBasicLatin}", u"\u007f", true},
        {u"\\p{IsLatin-1Supplement}", u"\u00e9", true},
        {u"\\p{IsCJKUnifiedIdeographsExtensionA}", u"\u4db5", true},
        {u"\\p{IsCJKUnifiedIdeographsExtensionA}", u"\u4db6", false},
        {u"\\p{IsHangulSyllables}", u"\ud7a3", true},
        {u"\\p{IsHangulSyllables}", u"\ud7a4", false},
        {u"\\p{IsArabicPresentationForms-B}", u"\ufefe", true},
        {u"\\p{IsSpecials}", u"\ufeff", true},
        {u"\\p{IsSpecials}", u"\ufff0", true},
        {u"\\p{IsSpecials}", u"\ufefe", false},
        {u"\\p{IsPrivateUse}", u"\ue000", true},
        {u"\\p{IsPrivateUse}", u"\U000F0000", true},
        {u"\\p{IsPrivateUse}", u"\U0010FFFD", true},
        {u"\\p{IsCJKUnifiedIdeographsExtensionB}", u"\U0002A6D6", true},
        {u"\\p{IsCJKUnifiedIdeographsExtensionB}", u"\U0002A6D7", false},
        {u"\\p{IsTags}", u"\U000E0041", true},
        {u"\\p{IsOldItalic}", u"\U00010300", true},
        {u"\\p{Lu}", u"A", true},
        {u"\\p{Lu}", u"a", false},
        {u"\\p{Ll}", u"a", true},
        {u"\\p{L}", u"\u4e00", true},
        {u"\\p{Nd}", u"5", true},
        {u"\\P{Nd}", u"a", true},
        {u"\\p{N}", u"\u00bd", true},  // vulgar fraction one half: No
        {u"\\p{P}", u"!", true},
        {u"\\p{Pd}", u"-", true},
        {u"\\p{Ps}", u"(", true},
        {u"\\p{Pe}", u")", true},
        {u"\\p{Zs}", u" ", true},
        {u"\\p{Z}", u"\u2028", true},
        {u"\\p{Cc}", u"\u0007", true},
        {u"\\p{C}", u"\u0007", true},
        {u"\\p{Cn}", u"\U00010000", true},
        {u"\\p{Sm}", u"+", true},
        {u"\\p{Sc}", u"$", true},
        {u"\\p{S}", u"\u00a9", true},
        {u"\\p{M}", u"\u0301", true},
        {u"\\p{IsAlpha}", u"q", true},
        {u"\\p{IsWord}", u"_", true},
        {u"\\p{ASSIGNED}", u"a", true},
        {u"\\p{ALL}", u"\U0010FFFF", true},
        {u"\\p{xml:isDigit}", u"\u0966", true},
        {u"\\p{ascii:isSpace}", u"\u000c", true},
        {u"\\p{ascii:isXDigit}+", u"09afAF", true},
        {u"\\p{ascii:isXDigit}", u"g", false},
    };
    for (const Case& c : cases) {
        RegularExpression re(c.pattern, u"X");
        EXPECT_EQ(re.matches(c.value), c.expected)
            << "pattern '" << narrow(c.pattern) << "' value '" << narrow(c.value) << "'";
    }
}

// Patterns whose deterministic form would be too large are matched by
// simulating the automaton; both ways give the same answers.
TEST_F(SchemaRegexTest, LargeDeterministicFormFallsBackToSimulation) {
    // To decide this pattern a deterministic automaton must remember which of the last 13
    // characters were a, which takes 2^13 = 8192 states. With {3} the last four are enough, so 16
    // states do.
    RegularExpression big(u"(a|b)*a(a|b){12}", u"X");
    RegularExpression small(u"(a|b)*a(a|b){3}", u"X");
    RegularExpression folded(u"(a|b)*a(a|b){3}", u"Xi");  // case folding: always simulated
    const char16_t* values[] = {u"", u"a", u"abbb", u"babbb", u"bbbb", u"aaaaaaaaaaaaa", u"baaaaaaaaaaaab",
                                u"bbbbbbbbbbbbbbbbab", u"abababababababab", u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbba"};
    for (const char16_t* v : values) {
        const std::u16string s(v);
        // The expected answer comes from the value alone: an a followed by exactly 12 characters
        // is the 13th from the end. For abbb, the small pattern looks at s[0], which is a, and
        // matches, while the big one fails on length. The size check must come first, or the
        // unsigned subtraction would wrap and index outside the string. The rule holds only while
        // the values consist of a and b.
        const bool expectBig = s.size() >= 13 && s[s.size() - 13] == u'a';
        const bool expectSmall = s.size() >= 4 && s[s.size() - 4] == u'a';
        // The same three objects serve all ten values, so this also checks that one match leaves
        // nothing behind that changes the next.
        EXPECT_EQ(big.matches(v), expectBig) << narrow(v);
        EXPECT_EQ(small.matches(v), expectSmall) << narrow(v);
        EXPECT_EQ(folded.matches(v), expectSmall) << narrow(v);
    }
    // Upper-case text separates the two small expressions, which agree on all the lower-case
    // values above: only the one with option i may accept it.
    std::u16string upper = u"ABBB";
    EXPECT_TRUE(folded.matches(upper.c_str()));
    EXPECT_FALSE(small.matches(upper.c_str()));
}
