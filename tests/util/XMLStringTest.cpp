/*
 * Tests the static helpers of XMLString on XMLCh and, where an overload exists, on char: hashing,
 * comparison, case mapping, copying, searching, number conversion, white space, tokens, names,
 * URIs and transcoding. Most tests feed literals or a table of rows and compare the result with a
 * fixed value; failures are reduced to a code by codeOf(). A global environment brings the
 * platform up before the first test and down after the last. The final test changes process-wide
 * white space rules and does not restore them, so its position at the end matters.
 */
#include <gtest/gtest.h>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NumberFormatException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/framework/XMLBuffer.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tavrinc_3_3;

namespace {

// GoogleTest runs SetUp once before all tests and TearDown once after them, so the plain TEST
// cases below need no fixture.
class PlatformEnv : public ::testing::Environment {
public:
    void SetUp() override { XMLPlatformUtils::Initialize(); }
    void TearDown() override { XMLPlatformUtils::Terminate(); }
};
// The initialiser registers the environment during static initialisation, before the tests are
// run. GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment* const gEnv = ::testing::AddGlobalTestEnvironment(new PlatformEnv);

// Counts traffic so that a test can prove a string was obtained from, and returned to, the manager
// it passed. Freeing null is not counted, which keeps fFrees comparable with fAllocs.
class CountingManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override { ++fAllocs; return std::malloc(size); }
    void deallocate(void* p) override { if (p) { ++fFrees; std::free(p); } }
    int fAllocs = 0;
    int fFrees = 0;
};

// Building a std::u16string from a null pointer is undefined behaviour, and several tables hold
// null rows, so null is replaced by a marker text.
std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : std::u16string(u"<null>"); }

// Runs f and returns the code of the XMLException it throws (NoError when none).
template <class F>
XMLExcepts::Codes codeOf(F f) {
    // Catching the base class makes this work for every XMLException subclass, but it also hides
    // which one was thrown. Tests that care about the class catch it themselves or use
    // EXPECT_THROW.
    try {
        f();
    } catch (const XMLException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

// Independent statement of the hash: h = first unit, then h*38 + (h>>24) + c.
XMLSize_t refHash(const std::u16string& s, XMLSize_t m) {
    // The empty case must return before s[0] is used as the seed. For u"ab" the state is 97 * 38 +
    // 0 + 98 = 3784, so modulus 109 gives 78. The shifted term stays 0 until the state reaches
    // 2^24, and unsigned overflow wraps, which the long inputs rely on.
    if (s.empty()) return 0;
    std::uint64_t h = s[0];
    for (std::size_t i = 1; i < s.size(); ++i) h = h * 38 + (h >> 24) + s[i];
    return static_cast<XMLSize_t>(h % m);
}

}  // namespace

// ---------------------------------------------------------------------------
TEST(XMLStringHash, FormulaAndEdgeCases) {
    // Modulus 1 forces every result to 0, while XMLSize_t(-1), the largest value, leaves
    // practically the whole hash visible. With modulus 7, "a" gives 97 % 7 = 6 and "ab" gives 3784
    // % 7 = 4.
    for (XMLSize_t m : {XMLSize_t(1), XMLSize_t(7), XMLSize_t(109), XMLSize_t(997), XMLSize_t(-1)}) {
        EXPECT_EQ(0u, XMLString::hash(static_cast<const XMLCh*>(nullptr), m));
        EXPECT_EQ(0u, XMLString::hash(u"", m));
        EXPECT_EQ(97u % m, XMLString::hash(u"a", m));
        EXPECT_EQ((97u * 38u + 98u) % m, XMLString::hash(u"ab", m));
        // The counted form must stop after three units and ignore "def".
        EXPECT_EQ(XMLString::hash(u"abc", m), XMLString::hashN(u"abcdef", 3, m));
        EXPECT_EQ(0u, XMLString::hashN(u"abc", 0, m));
        EXPECT_EQ(0u, XMLString::hashN(nullptr, 3, m));
        EXPECT_EQ(97u % m, XMLString::hash("a", m));
        EXPECT_EQ(0u, XMLString::hash(static_cast<const char*>(nullptr), m));
    }
    // Long strings wrap the 64-bit state; compare with the reference.
    const std::u16string longer(200, u'z');
    // The units above 0xFF show that whole 16-bit units enter the hash; dropping the high byte
    // would give another result.
    const std::u16string mixed = u"http://www.w3.org/2001/XMLSchema\u00e9\u4e2d\uffff";
    for (const auto& s : {longer, mixed}) {
        EXPECT_EQ(refHash(s, 109), XMLString::hash(s.c_str(), 109));
        EXPECT_EQ(refHash(s, XMLSize_t(-1)), XMLString::hash(s.c_str(), XMLSize_t(-1)));
        EXPECT_EQ(refHash(s.substr(0, 17), 31), XMLString::hashN(s.c_str(), 17, 31));
    }
    // The char form mixes in every byte, starting from 0.
    EXPECT_EQ((97u * 38u + 98u) % 1000u, XMLString::hash("ab", 1000));
}

// ---------------------------------------------------------------------------
TEST(XMLStringCompare, EqualityAndOrdering) {
    // A typed null selects the XMLCh overload; where both arguments are null, a bare nullptr would
    // fit the char overload equally well.
    const XMLCh* const nul = nullptr;
    EXPECT_TRUE(XMLString::equals(nul, u""));
    EXPECT_TRUE(XMLString::equals(u"", nul));
    EXPECT_TRUE(XMLString::equals(nul, nul));
    EXPECT_TRUE(XMLString::equals(u"abc", u"abc"));
    EXPECT_FALSE(XMLString::equals(u"abc", u"ab"));
    EXPECT_FALSE(XMLString::equals(u"ab", u"abc"));
    EXPECT_FALSE(XMLString::equals(nul, u"a"));
    EXPECT_TRUE(XMLString::equals(static_cast<const char*>(nullptr), ""));
    EXPECT_FALSE(XMLString::equals("a", "b"));
    EXPECT_TRUE(XMLString::equalsN(u"abc", u"abd", 2));
    EXPECT_FALSE(XMLString::equalsN(u"abc", u"abd", 3));
    EXPECT_TRUE(XMLString::equalsN(u"x", u"y", 0));
    // The count is an upper limit. Both strings end after two units, so they are equal; in the
    // next check one goes on, so the terminator differs from 'c'.
    EXPECT_TRUE(XMLString::equalsN(u"ab", u"ab", 10));
    EXPECT_FALSE(XMLString::equalsN(u"ab", u"abc", 10));
    EXPECT_TRUE(XMLString::equalsN("abc", "abd", 2));

    // Against null the result is the other string's length, negative when null comes first.
    // Otherwise it is the difference of the first unlike units: "abc" with "abd" gives 99 - 100 =
    // -1, and "abc" with "ab" gives 99 - 0 = 99.
    EXPECT_EQ(-3, XMLString::compareString(nul, u"abc"));
    EXPECT_EQ(3, XMLString::compareString(u"abc", nul));
    EXPECT_EQ(0, XMLString::compareString(nul, nul));
    EXPECT_EQ(int(u'c') - int(u'd'), XMLString::compareString(u"abc", u"abd"));
    EXPECT_EQ(int(u'c'), XMLString::compareString(u"abc", u"ab"));
    EXPECT_GT(XMLString::compareString(u"\uffff", u"a"), 0);  // units compare unsigned
    EXPECT_EQ(0, XMLString::compareNString(u"abcx", u"abcy", 3));
    EXPECT_LT(XMLString::compareNString(u"abcx", u"abcy", 4), 0);
    EXPECT_LT(XMLString::compareString("abc", "abd"), 0);
    EXPECT_GT(XMLString::compareString("\xC3\xA9", "a"), 0);  // bytes compare unsigned
    EXPECT_EQ(-2, XMLString::compareIStringASCII(nul, u"ab"));
    EXPECT_EQ(0, XMLString::compareIStringASCII(u"HeLLo", u"hello"));
    // The ASCII variant folds only A to Z, so the two forms of a-umlaut stay different.
    EXPECT_NE(0, XMLString::compareIStringASCII(u"\u00c4", u"\u00e4"));
}

TEST(XMLStringCompare, CaseInsensitiveBeyondASCII) {
    struct Case { const XMLCh* a; const XMLCh* b; };
    // Neither mapping direction alone covers these rows. Final sigma and long s are already lower
    // case and meet their partners in upper case, whereas the Kelvin sign has no other upper case
    // and meets k in lower case.
    const Case same[] = {
        {u"HELLO", u"hello"},
        {u"\u00c4\u00d6\u00dc", u"\u00e4\u00f6\u00fc"},                  // German umlauts
        {u"\u03a3\u0391\u03a3", u"\u03c3\u03b1\u03c2"},                  // Greek with final sigma
        {u"\u041f\u0420\u0418\u0412\u0415\u0422", u"\u043f\u0440\u0438\u0432\u0435\u0442"},  // Cyrillic
        {u"\u212a", u"k"},                                               // Kelvin sign
        {u"\u017f", u"S"},                                               // long s
        {u"\uff21", u"\uff41"},                                          // fullwidth A / a
        {u"\U0001D11E", u"\U0001D11E"},                                  // surrogates are left alone
    };
    for (const Case& c : same) {
        // The message shows the length because XMLCh text does not print on a narrow stream. Both
        // argument orders are tried, since folding one side only could pass in one direction.
        EXPECT_EQ(0, XMLString::compareIString(c.a, c.b)) << str(c.a).size();
        EXPECT_EQ(0, XMLString::compareIString(c.b, c.a));
    }
    EXPECT_NE(0, XMLString::compareIString(u"\u00e4", u"a"));
    EXPECT_LT(XMLString::compareIString(u"APPLE", u"banana"), 0);
    // Six units cover "école-" on both sides; the seventh compares x with y.
    EXPECT_EQ(0, XMLString::compareNIString(u"\u00c9COLE-x", u"\u00e9cole-y", 6));
    EXPECT_NE(0, XMLString::compareNIString(u"\u00c9COLE-x", u"\u00e9cole-y", 7));
    EXPECT_EQ(0, XMLString::compareIString("UTF-8", "utf-8"));
    EXPECT_TRUE(XMLString::startsWithI(u"\u00c9t\u00e9 2024", u"\u00e9T\u00c9"));
    EXPECT_TRUE(XMLString::regionIMatches(u"xx\u0414\u0430", 2, u"\u0434\u0410", 0, 2));
}

TEST(XMLStringCase, InPlaceMapping) {
    // Mapping happens in place, so each unit must map to exactly one unit. That is why sharp s
    // stays as it is and the digraph U+01C6 becomes the single unit U+01C4.
    XMLCh a[] = u"stra\u00dfe \u01c6 \u00e0\u00e9 abc";
    XMLString::upperCase(a);
    EXPECT_EQ(std::u16string(u"STRA\u00dfE \u01c4 \u00c0\u00c9 ABC"), a);  // sharp s has no simple upper case
    XMLString::lowerCase(a);
    EXPECT_EQ(std::u16string(u"stra\u00dfe \u01c6 \u00e0\u00e9 abc"), a);
    XMLCh dotted[] = u"\u0130I";
    XMLString::lowerCase(dotted);
    EXPECT_EQ(std::u16string(u"ii"), dotted);
    XMLCh greek[] = u"\u1f80";
    // The full upper case of U+1F80 takes two characters; the one-to-one mapping gives U+1F88.
    XMLString::upperCase(greek);
    EXPECT_EQ(std::u16string(u"\u1f88"), greek);

    XMLCh b[] = u"aZ\u00e9\u00c9";
    XMLString::upperCaseASCII(b);
    EXPECT_EQ(std::u16string(u"AZ\u00e9\u00c9"), b);
    XMLString::lowerCaseASCII(b);
    EXPECT_EQ(std::u16string(u"az\u00e9\u00c9"), b);
    char c[] = "MiXed-1";
    XMLString::upperCase(c);
    EXPECT_STREQ("MIXED-1", c);
    XMLString::lowerCase(c);
    EXPECT_STREQ("mixed-1", c);
    // Passing null must simply return; there is no result to compare.
    XMLString::upperCase(static_cast<XMLCh*>(nullptr));
}

// ---------------------------------------------------------------------------
TEST(XMLStringCopy, CopyCatMoveCutReplicate) {
    XMLCh buf[32];
    // A null source still writes a terminator, so the uninitialised buffer becomes a valid empty
    // string.
    XMLString::copyString(buf, static_cast<const XMLCh*>(nullptr));
    EXPECT_EQ(0u, XMLString::stringLen(buf));
    // The return value tells whether the whole source fitted. When it is cut to 4 units the
    // terminator goes after them, so the target needs room for one unit more than the limit.
    EXPECT_TRUE(XMLString::copyNString(buf, u"abc", 3));
    EXPECT_EQ(std::u16string(u"abc"), buf);
    EXPECT_FALSE(XMLString::copyNString(buf, u"abcdef", 4));
    EXPECT_EQ(std::u16string(u"abcd"), buf);
    XMLString::catString(buf, u"XY");
    EXPECT_EQ(std::u16string(u"abcdXY"), buf);
    EXPECT_EQ(6u, XMLString::stringLen(buf));
    EXPECT_EQ(0u, XMLString::stringLen(static_cast<const XMLCh*>(nullptr)));
    EXPECT_EQ(0u, XMLString::stringLen(static_cast<const char*>(nullptr)));

    // The six moved units overwrite the old terminator at index 6, and moveChars adds none, hence
    // the explicit zero at index 7.
    XMLString::moveChars(buf + 1, buf, 6);  // overlapping, forward
    buf[7] = 0;
    EXPECT_EQ(std::u16string(u"aabcdXY"), buf);
    XMLString::moveChars(buf, buf + 1, 7);  // overlapping, backward, with terminator
    EXPECT_EQ(std::u16string(u"abcdXY"), buf);

    // cut() drops leading units: 0 changes nothing, 2 removes "ab", and a count beyond the length
    // leaves an empty string instead of reading past the end.
    XMLString::cut(buf, 0);
    EXPECT_EQ(std::u16string(u"abcdXY"), buf);
    XMLString::cut(buf, 2);
    EXPECT_EQ(std::u16string(u"cdXY"), buf);
    XMLString::cut(buf, 99);
    EXPECT_EQ(std::u16string(u""), buf);

    char cbuf[8];
    EXPECT_FALSE(XMLString::copyNString(cbuf, "abcdefgh", 3));
    EXPECT_STREQ("abc", cbuf);
    XMLString::catString(cbuf, "de");
    EXPECT_STREQ("abcde", cbuf);

    CountingManager mm;
    XMLCh* r = XMLString::replicate(u"dup", &mm);
    EXPECT_EQ(std::u16string(u"dup"), r);
    // The string must go back to the manager that supplied it. release() also clears the caller's
    // pointer, which guards against using it again.
    XMLString::release(&r, &mm);
    EXPECT_EQ(nullptr, r);
    EXPECT_EQ(1, mm.fAllocs);
    EXPECT_EQ(1, mm.fFrees);
    EXPECT_EQ(nullptr, XMLString::replicate(static_cast<const XMLCh*>(nullptr), &mm));
    char* cr = XMLString::replicate("narrow", &mm);
    EXPECT_STREQ("narrow", cr);
    XMLString::release(&cr, &mm);
    EXPECT_EQ(nullptr, cr);
}

// The range is half-open: 1 to 4 of "abcdef" gives "bcd". Start and end may both equal the length,
// which gives an empty string; the form with a fifth argument is told the source length.
TEST(XMLStringCopy, SubString) {
    XMLCh buf[16];
    XMLString::subString(buf, u"abcdef", 1, 4);
    EXPECT_EQ(std::u16string(u"bcd"), buf);
    XMLString::subString(buf, u"abcdef", 6, 6);
    EXPECT_EQ(std::u16string(u""), buf);
    XMLString::subString(buf, u"abcdef", 0, 2, 6);
    EXPECT_EQ(std::u16string(u"ab"), buf);
    // A null target is reported with the same code as a target without room.
    EXPECT_EQ(XMLExcepts::TargetBufferCannotHaveZeroMaxSize,
              codeOf([] { XMLString::subString(static_cast<XMLCh*>(nullptr), u"abc", 0, 1); }));
    // A start after the end and an end past the string share one code. Here 2 > 1 breaks the first
    // rule, and 4 exceeds the length 3 in the next check.
    EXPECT_EQ(XMLExcepts::StartIndexPastEndString, codeOf([&] { XMLString::subString(buf, u"abc", 2, 1); }));
    EXPECT_EQ(XMLExcepts::StartIndexPastEndString, codeOf([&] { XMLString::subString(buf, u"abc", 1, 4); }));
    char cbuf[8];
    XMLString::subString(cbuf, "abcdef", 2, 5);
    EXPECT_STREQ("cde", cbuf);
    EXPECT_EQ(XMLExcepts::StartIndexPastEndString, codeOf([&] { XMLString::subString(cbuf, "ab", 0, 3); }));
}

// ---------------------------------------------------------------------------
TEST(XMLStringSearch, IndexesAndPatterns) {
    // Without a start index, null and empty input just give -1. With an explicit start, even index
    // 0 of an empty string is out of range and throws, as checked further down.
    EXPECT_EQ(-1, XMLString::indexOf(static_cast<const XMLCh*>(nullptr), u'a'));
    EXPECT_EQ(-1, XMLString::indexOf(u"", u'a'));
    EXPECT_EQ(1, XMLString::indexOf(u"abcb", u'b'));
    EXPECT_EQ(3, XMLString::indexOf(u"abcb", u'b', 2));
    EXPECT_EQ(-1, XMLString::indexOf(u"abcb", u'a', 1));
    EXPECT_EQ(3, XMLString::lastIndexOf(u"abcb", u'b'));
    // The third argument is where the backward search begins: from index 2 of "abcb" it passes c
    // and finds b at 1.
    EXPECT_EQ(1, XMLString::lastIndexOf(u"abcb", u'b', 2));
    EXPECT_EQ(0, XMLString::lastIndexOf(u"abcb", u'a', 3));
    // With the character first, the number is a length, not a start index. Length 3 covers "abc"
    // and finds 1; length 1 covers just "a" and finds nothing.
    EXPECT_EQ(1, XMLString::lastIndexOf(u'b', u"abcb", 3));
    EXPECT_EQ(-1, XMLString::lastIndexOf(u'b', u"abcb", 1));
    EXPECT_EQ(3, XMLString::indexOf("a.b.c", '.', 2));
    EXPECT_EQ(3, XMLString::lastIndexOf("a.b.c", '.'));
    EXPECT_EQ(1, XMLString::lastIndexOf("a.b.c", '.', 2));

    const XMLExcepts::Codes past = XMLExcepts::StartIndexPastEndString;
    EXPECT_EQ(past, codeOf([] { XMLString::indexOf(u"abc", u'a', 3); }));
    EXPECT_EQ(past, codeOf([] { XMLString::indexOf(u"", u'a', 0); }));
    EXPECT_EQ(past, codeOf([] { XMLString::lastIndexOf(u"abc", u'a', 3); }));
    EXPECT_EQ(past, codeOf([] { XMLString::indexOf("abc", 'a', 5); }));
    EXPECT_EQ(past, codeOf([] { XMLString::lastIndexOf("abc", 'a', 5); }));
    // codeOf() checks neither the class nor the text, so both are checked here once; FAIL()
    // catches the case of no exception at all.
    try {
        XMLString::indexOf(u"abc", u'a', 3);
        FAIL();
    } catch (const ArrayIndexOutOfBoundsException& e) {
        EXPECT_EQ(std::u16string(u"start index is past the end of string"), e.getMessage());
    }

    const XMLCh* s = u"key=value;x";
    // The position in the searched string decides, not the order of the set: '=' at 3 comes before
    // ';' at 9.
    EXPECT_EQ(s + 3, XMLString::findAny(s, u";="));
    EXPECT_EQ(nullptr, XMLString::findAny(s, u"#"));
    EXPECT_EQ(nullptr, XMLString::findAny(static_cast<const XMLCh*>(nullptr), u"#"));

    EXPECT_EQ(2, XMLString::patternMatch(u"abcabd", u"cab"));
    // The search must resume after a partial match: "ab" fits at 0 but "abd" only at 3. An empty
    // pattern counts as not found.
    EXPECT_EQ(3, XMLString::patternMatch(u"abcabd", u"abd"));
    EXPECT_EQ(-1, XMLString::patternMatch(u"abcabd", u"abx"));
    EXPECT_EQ(-1, XMLString::patternMatch(u"abc", u""));
    EXPECT_EQ(-1, XMLString::patternMatch(u"", u"a"));
    EXPECT_EQ(-1, XMLString::patternMatch(u"ab", u"abc"));

    // Entries are compared whole, so "a" is not found in "ab b". Repeated spaces do not create an
    // empty entry, and the empty string is not a member.
    EXPECT_TRUE(XMLString::isInList(u"b", u"a b c"));
    EXPECT_TRUE(XMLString::isInList(u"c", u"a  b c"));
    EXPECT_FALSE(XMLString::isInList(u"ab", u"a b c"));
    EXPECT_FALSE(XMLString::isInList(u"a", u"ab b"));
    EXPECT_FALSE(XMLString::isInList(u"", u"a b"));
}

// An empty prefix or suffix matches here, and a candidate longer than the string does not.
TEST(XMLStringSearch, PrefixSuffixRegions) {
    EXPECT_TRUE(XMLString::startsWith(u"xmlns:a", u"xmlns"));
    EXPECT_FALSE(XMLString::startsWith(u"xml", u"xmlns"));
    EXPECT_TRUE(XMLString::startsWith(u"abc", u""));
    EXPECT_TRUE(XMLString::startsWith("file:///x", "file:"));
    EXPECT_TRUE(XMLString::endsWith(u"a.xsd", u".xsd"));
    EXPECT_FALSE(XMLString::endsWith(u"xsd", u".xsd"));
    EXPECT_TRUE(XMLString::endsWith(u"xsd", u""));
    EXPECT_TRUE(XMLString::endsWith("a.dtd", ".dtd"));
    EXPECT_FALSE(XMLString::endsWith("d", ".dtd"));
    EXPECT_TRUE(XMLString::regionMatches(u"hello world", 6, u"world", 0, 5));
    // Bad offsets give false instead of an exception. 7 + 5 = 12 exceeds the 11 units of "hello
    // world", and 1 + 3 exceeds the 3 of "hel"; a zero-length region at the very end still fits.
    EXPECT_FALSE(XMLString::regionMatches(u"hello world", -1, u"world", 0, 5));
    EXPECT_FALSE(XMLString::regionMatches(u"hello world", 7, u"world", 0, 5));
    EXPECT_FALSE(XMLString::regionMatches(u"hello", 0, u"hel", 1, 3));
    EXPECT_FALSE(XMLString::regionMatches(u"hello", 0, u"HELLO", 0, 5));
    EXPECT_TRUE(XMLString::regionIMatches(u"hello", 0, u"HELLO", 0, 5));
    EXPECT_TRUE(XMLString::regionMatches(u"abc", 3, u"", 0, 0));
}

// ---------------------------------------------------------------------------
TEST(XMLStringNumbers, BinToText) {
    XMLCh buf[80];
    // Zero is written before the radix is examined, so radix 7 passes here while 12 with radix 7
    // throws below.
    XMLString::binToText(0u, buf, 5, 7);
    EXPECT_EQ(std::u16string(u"0"), buf);
    XMLString::binToText(255u, buf, 2, 16);
    EXPECT_EQ(std::u16string(u"FF"), buf);
    // The limit counts digits without the sign: -5 fits a limit of 1 but fills two units plus the
    // terminator, which the buffer must allow for.
    XMLString::binToText(-5, buf, 1, 10);
    EXPECT_EQ(std::u16string(u"-5"), buf);
    XMLString::binToText(5u, buf, 8, 2);
    EXPECT_EQ(std::u16string(u"101"), buf);
    XMLString::binToText(8u, buf, 8, 8);
    EXPECT_EQ(std::u16string(u"10"), buf);
    // The magnitude 2147483648 does not fit an int, so negating the value as an int would
    // overflow. It takes 10 digits, exactly the limit given.
    XMLString::binToText(INT_MIN, buf, 10, 10);
    EXPECT_EQ(std::u16string(u"-2147483648"), buf);
    // This and the ULONG_MAX checks expect a 64-bit long; 64 binary digits and a terminator fit
    // the 80-unit buffer.
    XMLString::binToText(LONG_MIN, buf, 20, 10);
    EXPECT_EQ(std::u16string(u"-9223372036854775808"), buf);
    XMLString::binToText(ULONG_MAX, buf, 16, 16);
    EXPECT_EQ(std::u16string(u"FFFFFFFFFFFFFFFF"), buf);
    XMLString::binToText(ULONG_MAX, buf, 64, 2);
    EXPECT_EQ(std::u16string(64, u'1'), buf);
    XMLString::sizeToText(XMLSize_t(4096), buf, 4, 10);
    EXPECT_EQ(std::u16string(u"4096"), buf);
    char cbuf[32];
    XMLString::binToText(-42L, cbuf, 2, 10);
    EXPECT_STREQ("-42", cbuf);
    XMLString::binToText(0xBEEFu, cbuf, 4, 16);
    EXPECT_STREQ("BEEF", cbuf);
    XMLString::sizeToText(XMLSize_t(0), cbuf, 1, 3);
    EXPECT_STREQ("0", cbuf);

    struct Bad { unsigned int value; XMLSize_t maxChars; unsigned int radix; XMLExcepts::Codes code; };
    // 255 needs two hexadecimal digits and 1000 needs four decimal ones, each one more than
    // allowed. A zero limit is refused even for the value 0, which would otherwise skip the radix
    // check.
    const Bad bad[] = {
        {255u, 1, 16, XMLExcepts::TargetBufferTooSmall},
        {1000u, 3, 10, XMLExcepts::TargetBufferTooSmall},
        {1u, 0, 10, XMLExcepts::TargetBufferCannotHaveZeroMaxSize},
        {0u, 0, 10, XMLExcepts::TargetBufferCannotHaveZeroMaxSize},
        {12u, 5, 7, XMLExcepts::UnsupportedRadixExpected2810},
        {12u, 5, 0, XMLExcepts::UnsupportedRadixExpected2810},
    };
    // Both character widths must fail with the same code.
    for (const Bad& b : bad) {
        EXPECT_EQ(b.code, codeOf([&] { XMLString::binToText(b.value, buf, b.maxChars, b.radix); }))
            << b.value << " " << b.maxChars << " " << b.radix;
        EXPECT_EQ(b.code, codeOf([&] { XMLString::binToText(b.value, cbuf, b.maxChars, b.radix); }));
    }
    // -100 has three digits, so a limit of 2 is too small whatever the sign.
    EXPECT_EQ(XMLExcepts::TargetBufferTooSmall, codeOf([&] { XMLString::binToText(-100, buf, 2, 10); }));
    EXPECT_EQ(XMLExcepts::TargetBufferCannotHaveZeroMaxSize,
              codeOf([&] { XMLString::binToText(-1, buf, 0, 10); }));
    // The failures differ in class as well as code: a bad radix is a RuntimeException, a short
    // buffer an IllegalArgumentException.
    EXPECT_THROW(XMLString::binToText(12u, buf, 5, 7), RuntimeException);
    EXPECT_THROW(XMLString::binToText(255u, buf, 1, 16), IllegalArgumentException);
}

// Outer white space and one leading plus are accepted, but a minus is refused even for "-0".
// 4294967295 is the largest 32-bit unsigned value; one more must fail instead of wrapping to 0.
TEST(XMLStringNumbers, TextToBin) {
    struct Case { const XMLCh* text; bool ok; unsigned int value; };
    const Case cases[] = {
        {u" 17 ", true, 17},       {u"0", true, 0},          {u"+5", true, 5},
        {u"4294967295", true, 4294967295u},                  {u"\t\n42\r", true, 42},
        {u"007", true, 7},         {u"-0", false, 0},        {u"-5", false, 0},
        {u"4294967296", false, 0}, {u"99999999999999999999", false, 0},
        {u"", false, 0},           {u"   ", false, 0},       {nullptr, false, 0},
        {u"12a", false, 0},        {u"1 2", false, 0},       {u"+", false, 0},
        {u"0x10", false, 0},       {u"5-", false, 0},        {u"+-5", false, 0},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that a failed conversion sets the output to 0 and does not
        // leave it untouched.
        unsigned int v = 1234;
        EXPECT_EQ(c.ok, XMLString::textToBin(c.text, v)) << str(c.text).size();
        EXPECT_EQ(c.value, v);
    }
}

// The signed counterpart accepts "-0" and throws instead of returning a flag. Its limits are not
// symmetric: -2147483648 is valid while 2147483648 overflows.
TEST(XMLStringNumbers, ParseInt) {
    struct Good { const XMLCh* text; int value; };
    const Good good[] = {
        {u"  42 ", 42}, {u"-17", -17}, {u"+8", 8}, {u"0", 0},
        {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN}, {u"\t-0\n", 0},
    };
    for (const Good& g : good) EXPECT_EQ(g.value, XMLString::parseInt(g.text));

    struct Bad { const XMLCh* text; XMLExcepts::Codes code; };
    // Null, empty and blank text share one code because nothing is left to parse after trimming.
    // Wrong characters and values out of range have codes of their own.
    const Bad bad[] = {
        {nullptr, XMLExcepts::NULLPointerEncountered},
        {u"", XMLExcepts::NULLPointerEncountered},
        {u"   ", XMLExcepts::NULLPointerEncountered},
        {u"4x", XMLExcepts::InvalidCharacterEncountered},
        {u"4 2", XMLExcepts::InvalidCharacterEncountered},
        {u"-", XMLExcepts::InvalidCharacterEncountered},
        {u"x4", XMLExcepts::InvalidCharacterEncountered},
        {u"2147483648", XMLExcepts::StringRepresentationOverflowsOutputBinaryResult},
        {u"-2147483649", XMLExcepts::StringRepresentationOverflowsOutputBinaryResult},
        {u"123456789012345678901234567890", XMLExcepts::StringRepresentationOverflowsOutputBinaryResult},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(b.code, codeOf([&] { XMLString::parseInt(b.text); })) << str(b.text).size();
    }
    try {
        XMLString::parseInt(u"4x");
        FAIL();
    } catch (const NumberFormatException& e) {
        EXPECT_EQ(std::u16string(u"invalid character encountered"), e.getMessage());
    }
}

// ---------------------------------------------------------------------------
TEST(XMLStringWhitespace, TrimReplaceCollapseRemove) {
    // One input is followed through four operations: trimming cuts the ends, replacing turns each
    // white space unit into one space and keeps the length, collapsing also trims and merges runs,
    // and removing drops them all. For "x\r\ny" the replaced form therefore has two spaces and the
    // collapsed form one.
    struct Case { const XMLCh* in; const XMLCh* trimmed; const XMLCh* replaced; const XMLCh* collapsed;
                  const XMLCh* removed; };
    const Case cases[] = {
        {u"\t a  b \n", u"a  b", u"  a  b  ", u"a b", u"ab"},
        {u"   ", u"", u"   ", u"", u""},
        {u"", u"", u"", u"", u""},
        {u"a b", u"a b", u"a b", u"a b", u"ab"},
        {u"x\r\ny", u"x\r\ny", u"x  y", u"x y", u"xy"},
        {u" lead", u"lead", u" lead", u"lead", u"lead"},
        {u"trail\t", u"trail", u"trail ", u"trail", u"trail"},
    };
    for (const Case& c : cases) {
        // The functions edit in place, so each gets its own copy.
        std::u16string t(c.in), r(c.in), col(c.in), rem(c.in);
        XMLString::trim(&t[0]);
        XMLString::replaceWS(&r[0]);
        XMLString::collapseWS(&col[0]);
        XMLString::removeWS(&rem[0]);
        // Comparing through c_str() stops at the new terminator; the std::u16string itself still
        // has its old size after the text was shortened.
        EXPECT_EQ(std::u16string(c.trimmed), t.c_str());
        EXPECT_EQ(std::u16string(c.replaced), r.c_str());
        EXPECT_EQ(std::u16string(c.collapsed), col.c_str());
        EXPECT_EQ(std::u16string(c.removed), rem.c_str());
    }
    EXPECT_FALSE(XMLString::isWSCollapsed(u"a  b"));
    EXPECT_FALSE(XMLString::isWSCollapsed(u" a"));
    EXPECT_FALSE(XMLString::isWSCollapsed(u"a "));
    EXPECT_FALSE(XMLString::isWSCollapsed(u"a\tb"));
    EXPECT_TRUE(XMLString::isWSCollapsed(u"a b c"));
    EXPECT_TRUE(XMLString::isWSCollapsed(nullptr));
    EXPECT_TRUE(XMLString::isWSCollapsed(u""));
    // Runs of spaces are fine for "replaced" but not for "collapsed"; a tab or newline fails both.
    EXPECT_TRUE(XMLString::isWSReplaced(u"a  b"));
    EXPECT_FALSE(XMLString::isWSReplaced(u"a\nb"));
    EXPECT_TRUE(XMLString::isWSReplaced(nullptr));
    EXPECT_TRUE(XMLString::isAllWhiteSpace(u" \t\r\n"));
    EXPECT_TRUE(XMLString::isAllWhiteSpace(u""));
    EXPECT_FALSE(XMLString::isAllWhiteSpace(u" x "));

    XMLBuffer buf;
    // The old content must vanish: removeChar() overwrites the buffer and does not append, which
    // the three calls in a row depend on.
    buf.append(u"stale");
    XMLString::removeChar(u"-a--b-c-", u'-', buf);
    EXPECT_EQ(std::u16string(u"abc"), buf.getRawBuffer());
    XMLString::removeChar(u"---", u'-', buf);
    EXPECT_EQ(std::u16string(u""), buf.getRawBuffer());
    XMLString::removeChar(u"xyz", u'-', buf);
    EXPECT_EQ(std::u16string(u"xyz"), buf.getRawBuffer());

    // The char version also strips vertical tab and form feed.
    char c[] = " \t\v\f narrow \r\n";
    XMLString::trim(c);
    EXPECT_STREQ("narrow", c);
    char empty[] = "   ";
    XMLString::trim(empty);
    EXPECT_STREQ("", empty);
    XMLString::trim(static_cast<XMLCh*>(nullptr));
}

TEST(XMLStringTokens, TokenizeString) {
    struct Case { const XMLCh* in; std::vector<std::u16string> tokens; };
    const Case cases[] = {
        {u"  a b  ", {u"a", u"b"}},
        {u"", {}},
        {u" \t\n ", {}},
        {u"one", {u"one"}},
        {u"x\r\ny\tz", {u"x", u"y", u"z"}},
    };
    for (const Case& c : cases) {
        // The caller receives the vector and must delete it. Input without tokens gives an empty
        // vector, not null.
        RefArrayVectorOf<XMLCh>* v = XMLString::tokenizeString(c.in);
        ASSERT_NE(nullptr, v);
        // ASSERT stops the test on a size mismatch, so the loop below cannot index past the
        // expected tokens.
        ASSERT_EQ(c.tokens.size(), v->size());
        for (XMLSize_t i = 0; i < v->size(); ++i) EXPECT_EQ(c.tokens[i], v->elementAt(i));
        delete v;
    }
    // A given delimiter replaces the white space set: the space in "b c" survives, and leading,
    // doubled and trailing commas yield no empty tokens.
    RefArrayVectorOf<XMLCh>* v = XMLString::tokenizeString(u",,a,b c,,d,", u',');
    ASSERT_EQ(3u, v->size());
    EXPECT_EQ(std::u16string(u"a"), v->elementAt(0));
    EXPECT_EQ(std::u16string(u"b c"), v->elementAt(1));
    EXPECT_EQ(std::u16string(u"d"), v->elementAt(2));
    delete v;
}

TEST(XMLStringTokens, ReplaceTokens) {
    XMLCh buf[64];
    XMLString::copyString(buf, u"x{0}y{4}{1}");
    // Tokens run from {0} to {3}, so {4} is copied as text, and a null replacement shows as
    // {null}: 3 + 3 + 6 = 12 units. The limit of 63 leaves one place for the terminator.
    EXPECT_EQ(12u, XMLString::replaceTokens(buf, 63, u"A", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(u"xAy{4}{null}"), buf);

    XMLString::copyString(buf, u"{3}{2}{1}{0}");
    // "dddd" is longer than the "{3}" it replaces, so output overtakes the unread source in the
    // same buffer. The result is right only if the original text is kept aside while writing.
    XMLString::replaceTokens(buf, 63, u"a", u"bb", u"ccc", u"dddd");
    EXPECT_EQ(std::u16string(u"ddddcccbba"), buf);

    // Unclosed or non-numeric braces are ordinary text and pass through unchanged.
    XMLString::copyString(buf, u"{0} {0 {x} {");
    XMLString::replaceTokens(buf, 63, u"[{1}]", u"no", nullptr, nullptr);
    EXPECT_EQ(std::u16string(u"[{1}] {0 {x} {"), buf);  // replacements are not rescanned

    // Output stops at maxChars, inside a replacement or not.
    XMLString::copyString(buf, u"ab{0}cd");
    EXPECT_EQ(4u, XMLString::replaceTokens(buf, 4, u"XYZ", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(u"abXY"), buf);
    XMLString::copyString(buf, u"abcdef");
    EXPECT_EQ(3u, XMLString::replaceTokens(buf, 3, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(u"abc"), buf);

    // A message longer than the internal scratch space.
    std::u16string longMsg(400, u'm');
    longMsg += u"{0}";
    std::u16string big(longMsg);
    // Growing the string provides writable space for 1000 units and a terminator. The padding is
    // zeros, so the message still ends after "{0}", and the result has 400 + 2 = 402 units.
    big.resize(1024);
    EXPECT_EQ(402u, XMLString::replaceTokens(&big[0], 1000, u"!!", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(400, u'm') + u"!!", big.c_str());
}

TEST(XMLStringNames, EncNamesCharClassesUNames) {
    struct Case { const XMLCh* name; bool valid; };
    // A name must begin with an ASCII letter; digits, dots, hyphens and underscores may follow.
    // Empty and null are invalid, not errors.
    const Case cases[] = {
        {u"UTF-8", true}, {u"ISO_8859-1", true}, {u"x.y", true}, {u"a", true},
        {u"8bit", false}, {u"-x", false}, {u"UTF 8", false}, {u"", false}, {nullptr, false},
        {u"caf\u00e9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.valid, XMLString::isValidEncName(c.name)) << str(c.name).size();

    // These class tests cover ASCII only, so an accented letter is not alphabetic, and the
    // underscore is not alphanumeric.
    EXPECT_TRUE(XMLString::isHex(u'f'));
    EXPECT_TRUE(XMLString::isHex(u'A'));
    EXPECT_FALSE(XMLString::isHex(u'g'));
    EXPECT_FALSE(XMLString::isHex(u'\uff10'));  // fullwidth digit
    EXPECT_TRUE(XMLString::isAlpha(u'z'));
    EXPECT_FALSE(XMLString::isAlpha(u'\u00e9'));
    EXPECT_TRUE(XMLString::isDigit(u'9'));
    EXPECT_FALSE(XMLString::isDigit(u'a'));
    EXPECT_TRUE(XMLString::isAlphaNum(u'0'));
    EXPECT_FALSE(XMLString::isAlphaNum(u'_'));

    // The result is newly allocated and the caller releases it. An empty URI leaves out the braces
    // altogether, giving the bare local name.
    XMLCh* u = XMLString::makeUName(u"urn:x", u"local");
    EXPECT_EQ(std::u16string(u"{urn:x}local"), u);
    XMLString::release(&u);
    u = XMLString::makeUName(u"", u"local");
    EXPECT_EQ(std::u16string(u"local"), u);
    XMLString::release(&u);
}

TEST(XMLStringNames, IsValidNOTATION) {
    struct Case { const XMLCh* name; bool valid; };
    // The last colon divides URI from local name: "urn:x:jpeg" splits into "urn:x" and "jpeg". A
    // name without a colon only has to be valid as a local name.
    const Case cases[] = {
        {u"gif", true},
        {u"http://www.example.com/notations:gif", true},
        {u"urn:x:jpeg", true},
        {u":gif", false},                            // colon first
        {u"http://x.org:", false},                   // colon last
        {u"http://x.org:1gif", false},               // local part is not an NCName
        {u"1gif", false},
        {u"xs:gif", false},                          // "xs" alone is no URI
        {u"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.valid, XMLString::isValidNOTATION(c.name)) << str(c.name).size();
}

TEST(XMLStringURI, FixURI) {
    struct Case { const XMLCh* in; const XMLCh* out; };
    const Case cases[] = {
        {u"/tmp/a.xml", u"file:///tmp/a.xml"},
        {u"C:\\dir\\a.xml", u"file:///C:/dir/a.xml"},
        {u"d:\u00a5x\u20a9y", u"file:///d:/x/y"},
        {u"abc:x", u"abc:x"},
        {u"rel/a.xml", u"rel/a.xml"},
        {u"1:x", u"1:x"},
        {u"/a:b", u"/a:b"},
    };
    for (const Case& c : cases) {
        XMLCh target[64];
        XMLString::fixURI(c.in, target);
        EXPECT_EQ(std::u16string(c.out), target);
    }
    XMLCh untouched[] = u"keep";
    // Empty and null input write nothing, not even a terminator.
    XMLString::fixURI(u"", untouched);
    XMLString::fixURI(nullptr, untouched);
    EXPECT_EQ(std::u16string(u"keep"), untouched);
}

// ---------------------------------------------------------------------------
TEST(XMLStringTranscode, LocalCodePageRoundTrip) {
    const XMLCh* const text = u"h\u00e9llo \u20ac \U0001D11E <&>";
    char* narrow = XMLString::transcode(text);
    ASSERT_NE(nullptr, narrow);
    // The expected bytes are UTF-8, so this holds where the local code page is UTF-8. The
    // surrogate pair for U+1D11E becomes one four-byte sequence, F0 9D 84 9E, and must come back
    // as two units.
    EXPECT_STREQ("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9D\x84\x9E <&>", narrow);
    XMLCh* back = XMLString::transcode(narrow);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(std::u16string(text), back);
    XMLString::release(&narrow);
    XMLString::release(&back);
    EXPECT_EQ(nullptr, narrow);
    EXPECT_EQ(nullptr, back);

    char cbuf[64];
    // The fixed-buffer form is told 63 for a buffer of 64, which leaves a place for the
    // terminator.
    EXPECT_TRUE(XMLString::transcode(u"plain", cbuf, 63));
    EXPECT_STREQ("plain", cbuf);
    XMLCh wbuf[64];
    EXPECT_TRUE(XMLString::transcode("\xC3\xA9t\xC3\xA9", wbuf, 63));
    EXPECT_EQ(std::u16string(u"\u00e9t\u00e9"), wbuf);
}

// Switches the process-wide XML 1.0 table; other tests here use no NEL or LS.
TEST(XMLStringWhitespace, TrimFollowsTheNELSwitch) {
    // Must come before the checks below: trim(), isAllWhiteSpace() and tokenizeString() all have
    // to honour NEL and LS once the switch is on.
    XMLChar1_0::enableNELWS();
    XMLCh s[] = u"\u0085\u2028 x \u0085";
    XMLString::trim(s);
    EXPECT_EQ(std::u16string(u"x"), s);
    EXPECT_TRUE(XMLString::isAllWhiteSpace(u"\u0085\u2028"));
    RefArrayVectorOf<XMLCh>* v = XMLString::tokenizeString(u"a\u0085b");
    // NEL now separates tokens, so "a" and "b" are counted apart.
    EXPECT_EQ(2u, v->size());
    delete v;
}
