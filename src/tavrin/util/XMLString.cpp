/*
 * Implements operations on zero-terminated strings in two forms, for XMLCh and for char. Most
 * public functions are thin: comparisons go through compareWith with a per-character folding
 * function, number output goes through formatUnsigned, and number input goes through trimmedRange
 * and parseDecimal. A null source string is mostly treated as an empty one. Buffers filled for the
 * caller must already be large enough, while functions that allocate take the memory from a
 * manager. The only shared state is the transcoder and manager set by initString, and the local
 * code page functions need that transcoder.
 */
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLCaseMap.hpp>
#include <tavrin/util/XMLLCPTranscoder.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NumberFormatException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/XMLUri.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/Janitor.hpp>

#include <climits>
#include <cstring>
#include <type_traits>

namespace tavrinc_3_3 {

MemoryManager* XMLString::fgMemoryManager = nullptr;
// Owned by this class: initString takes it over and termString deletes it. While it is null, the
// transcode functions report failure.
XMLLCPTranscoder* XMLString::gTranscoder = nullptr;

namespace {

// XML whitespace: tab, LF, CR, space (and NEL, LS once the XML 1.0 table
// has been switched to recognize them).
inline bool isWS(const XMLCh c) { return XMLChar1_0::isWhitespace(c); }

// The C library's isspace in the "C" locale.
inline bool isCSpace(const char c) {
    // Written out by hand so that the result does not depend on the current locale, and so that a
    // negative char is never passed to the C library.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Upper and lower case ASCII letters differ by 0x20, so A (0x41) becomes a (0x61). Other
// characters pass through unchanged.
inline XMLCh foldASCII(const XMLCh c) { return (c >= u'A' && c <= u'Z') ? XMLCh(c + 0x20) : c; }
// Returns the byte as an unsigned value, so bytes from 0x80 up compare above all ASCII characters
// whether or not char is signed.
inline int foldASCII(const char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + 0x20 : u;
}
// ASCII is folded without a table lookup; only characters from 0x80 up go to XMLCaseMap.
inline XMLCh foldUni(const XMLCh c) { return c < 0x80 ? foldASCII(c) : XMLCaseMap::fold(c); }

inline int ucDiff(const char a, const char b) {
    return int(static_cast<unsigned char>(a)) - int(static_cast<unsigned char>(b));
}

template <class C>
inline XMLSize_t lenOf(const C* s) {
    // Null counts as length 0. Many functions below rely on this instead of testing for null
    // themselves.
    if (s == nullptr) return 0;
    const C* p = s;
    while (*p) ++p;
    return static_cast<XMLSize_t>(p - s);
}

// Result of comparing a null string with the string on the other side.
template <class C>
inline int nullSide(const C* str1, const C* str2, XMLSize_t cap) {
    // Exactly one side is null here, and the length of the other, limited to cap, becomes the size
    // of the result. Null against \"abc\" gives -3, \"abc\" against null gives 3, and null against
    // an empty string gives 0, so those two compare as equal.
    XMLSize_t len = lenOf(str1 ? str1 : str2);
    if (len > cap) len = cap;
    // Clamped because a length may not fit in an int; without this the cast could change the sign
    // of the result.
    const int r = len > XMLSize_t(INT_MAX) ? INT_MAX : int(len);
    return str1 ? r : -r;
}

// Compares at most count characters after passing each through f, and returns the difference of
// the first pair that differs. Only the sign of the result carries the order. Callers that want no
// limit pass XMLSize_t(-1), the largest value of the type.
template <class C, class Fold>
int compareWith(const C* str1, const C* str2, XMLSize_t count, Fold f) {
    // Also covers two null pointers, so nullSide can count on one string being present.
    if (str1 == str2) return 0;
    if (str1 == nullptr || str2 == nullptr) return nullSide(str1, str2, count);
    for (; count != 0; --count, ++str1, ++str2) {
        const int a = f(*str1);
        const int b = f(*str2);
        if (a != b) return a - b;
        // The two characters matched, so a terminator in str1 means that str2 ends here too. This
        // needs a fold that maps nothing but zero to zero; otherwise the loop could stop too
        // early.
        if (*str1 == 0) return 0;
    }
    return 0;
}

// Widens through the unsigned type so that the byte 0xE9 counts as 233 and sorts after z, even
// where char is signed.
template <class C>
int compareCh(const C c) {
    return int(static_cast<typename std::make_unsigned<C>::type>(c));
}

// ---- Number formatting shared by every binToText form ----
template <class C>
void formatUnsigned(unsigned long long value, C* const toFill, const XMLSize_t maxChars,
                    const unsigned int radix, MemoryManager* const manager) {
    // maxChars counts digits and leaves out the terminator, so toFill must have room for maxChars
    // + 1 characters.
    if (maxChars == 0)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMaxSize, manager);
    // Zero is handled on its own because the digit loop below would produce nothing for it. This
    // happens before the radix check, so zero is written as 0 for any radix.
    if (value == 0) {
        toFill[0] = C('0');
        toFill[1] = 0;
        return;
    }
    if (radix != 2 && radix != 8 && radix != 10 && radix != 16)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnsupportedRadixExpected2810, manager);
    static const char digits[] = "0123456789ABCDEF";
    // Radix 2 is the longest case, with 64 digits for a 64-bit value, so 72 places are enough.
    char tmp[72];
    XMLSize_t n = 0;
    // Digits come out lowest first. For 26 in radix 16 the loop stores A and then 1, and the copy
    // below reverses them to 1A.
    while (value) {
        tmp[n++] = digits[value % radix];
        value /= radix;
    }
    // Checked before anything is copied, so a number that does not fit is never written in part.
    if (n > maxChars)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferTooSmall, manager);
    for (XMLSize_t i = 0; i < n; ++i) toFill[i] = C(tmp[n - 1 - i]);
    toFill[n] = 0;
}

// Writes a minus sign followed by the magnitude in any radix, not the two's complement pattern:
// -255 in radix 16 gives -FF.
template <class C>
void formatSigned(long long value, C* const toFill, const XMLSize_t maxChars, const unsigned int radix,
                  MemoryManager* const manager) {
    if (value < 0) {
        // Tested here as well as in formatUnsigned, because the sign is stored before that
        // function gets to check.
        if (maxChars == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMaxSize, manager);
        toFill[0] = C('-');
        // Subtracting in unsigned arithmetic is defined for every value. Negating the most
        // negative long long directly would overflow.
        const unsigned long long mag = 0ULL - static_cast<unsigned long long>(value);
        // The sign is not counted in maxChars, so a negative number may take maxChars + 2
        // characters of the buffer, terminator included.
        formatUnsigned<C>(mag, toFill + 1, maxChars, radix, manager);
        return;
    }
    formatUnsigned<C>(static_cast<unsigned long long>(value), toFill, maxChars, radix, manager);
}

// Parses an optionally signed decimal number filling [s, end). Returns false
// when it is not entirely such a number; sets overflow when the magnitude
// exceeds limit.
bool parseDecimal(const XMLCh* s, const XMLCh* end, bool allowMinus, bool& negative,
                  unsigned long long limit, unsigned long long& value, bool& overflow) {
    negative = false;
    overflow = false;
    value = 0;
    // Takes one optional sign. A minus sign that is not allowed stays in place and fails the digit
    // test below.
    if (s < end && (*s == u'+' || (allowMinus && *s == u'-'))) {
        negative = (*s == u'-');
        ++s;
    }
    // An empty range or a lone sign is not a number.
    if (s == end) return false;
    for (; s < end; ++s) {
        if (*s < u'0' || *s > u'9') return false;
        // Once the limit is passed the value is no longer updated, which keeps the arithmetic from
        // wrapping. The loop still goes on to check the remaining characters, so 99999999999x is
        // reported as malformed and not as too large.
        if (!overflow) {
            value = value * 10 + unsigned(*s - u'0');
            if (value > limit) overflow = true;
        }
    }
    return true;
}

// Bounds of s after trimming whitespace on both sides.
inline void trimmedRange(const XMLCh* s, const XMLCh*& b, const XMLCh*& e) {
    // s must not be null. For text that is entirely whitespace both bounds end up on the
    // terminator, so callers detect an empty result with b == e.
    b = s;
    while (*b && isWS(*b)) ++b;
    e = b;
    while (*e) ++e;
    while (e > b && isWS(e[-1])) --e;
}

}  // namespace

// ---------------------------------------------------------------------------
//  Process-wide state
// ---------------------------------------------------------------------------
void XMLString::initString(XMLLCPTranscoder* const defToUse, MemoryManager* const manager) {
    fgMemoryManager = manager;
    // Takes ownership of defToUse and deletes the transcoder it replaces. The comparison matters
    // when the same object is passed again: without it the pointer kept below would refer to a
    // deleted object.
    if (gTranscoder != defToUse) delete gTranscoder;
    gTranscoder = defToUse;
}

void XMLString::termString() {
    delete gTranscoder;
    // Cleared after the delete, so a second call does no harm and the transcode functions see that
    // there is no transcoder.
    gTranscoder = nullptr;
    fgMemoryManager = nullptr;
}

// ---------------------------------------------------------------------------
//  Hashing, length
// ---------------------------------------------------------------------------
XMLSize_t XMLString::hash(const char* const toHash, const XMLSize_t hashModulus) {
    // Null hashes to 0. hashModulus must not be zero, since it is the divisor at the end.
    if (toHash == nullptr) return 0;
    XMLUInt64 h = 0;
    // Bytes are read as unsigned so that the hash is the same whatever the signedness of char. For
    // \"ab\" the value goes from 97 to 97 * 38 + 98 = 3784, and with modulus 109 the result is 78.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(toHash); *p; ++p)
        h = (h * 38) + (h >> 24) + static_cast<XMLUInt64>(*p);
    return static_cast<XMLSize_t>(h % hashModulus);
}

XMLSize_t XMLString::stringLen(const char* const src) { return lenOf(src); }

// ---------------------------------------------------------------------------
//  Copy
// ---------------------------------------------------------------------------
void XMLString::copyString(XMLCh* const target, const XMLCh* const src) {
    // A null source leaves an empty string in target. In the normal case target needs room for the
    // source and its terminator, as no limit is checked.
    if (src == nullptr) {
        *target = 0;
        return;
    }
    XMLCh* t = target;
    const XMLCh* s = src;
    while ((*t++ = *s++) != 0) {
    }
}

void XMLString::copyString(char* const target, const char* const src) {
    if (src == nullptr) {
        *target = 0;
        return;
    }
    std::strcpy(target, src);
}

// Copies at most maxChars characters, always terminates, and returns false when the text was cut
// short. Target needs maxChars + 1 places. With maxChars 3, \"abcd\" becomes \"abc\" and the
// result is false, while \"abc\" fits and gives true.
bool XMLString::copyNString(XMLCh* const target, const XMLCh* const src, const XMLSize_t maxChars) {
    const XMLSize_t len = stringLen(src);
    if (len <= maxChars) {
        // A null source has length 0, and skipping the call keeps a null pointer away from memcpy.
        if (len) std::memcpy(target, src, len * sizeof(XMLCh));
        target[len] = 0;
        return true;
    }
    std::memcpy(target, src, maxChars * sizeof(XMLCh));
    target[maxChars] = 0;
    return false;
}

bool XMLString::copyNString(char* const target, const char* const src, const XMLSize_t maxChars) {
    const XMLSize_t len = stringLen(src);
    if (len <= maxChars) {
        if (len) std::memcpy(target, src, len);
        target[len] = 0;
        return true;
    }
    std::memcpy(target, src, maxChars);
    target[maxChars] = 0;
    return false;
}

// Target must already be terminated and have room for both texts plus one terminator. A null
// source leaves it unchanged.
void XMLString::catString(XMLCh* const target, const XMLCh* const src) {
    copyString(target + stringLen(target), src);
}

void XMLString::catString(char* const target, const char* const src) {
    copyString(target + stringLen(target), src);
}

void XMLString::moveChars(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t count) {
    // memmove allows the two ranges to overlap. No terminator is added, and the test on count
    // permits null pointers when there is nothing to move.
    if (count) std::memmove(targetStr, srcStr, count * sizeof(XMLCh));
}

// Returns a copy taken from manager, which the caller must give back to the same manager, for
// instance through release. Null in gives null out, and no memory is allocated.
XMLCh* XMLString::replicate(const XMLCh* const toRep, MemoryManager* const manager) {
    if (toRep == nullptr) return nullptr;
    // The added 1 covers the terminator, so the copy below brings it along.
    const XMLSize_t n = stringLen(toRep) + 1;
    XMLCh* r = static_cast<XMLCh*>(manager->allocate(n * sizeof(XMLCh)));
    std::memcpy(r, toRep, n * sizeof(XMLCh));
    return r;
}

char* XMLString::replicate(const char* const toRep, MemoryManager* const manager) {
    if (toRep == nullptr) return nullptr;
    const XMLSize_t n = stringLen(toRep) + 1;
    char* r = static_cast<char*>(manager->allocate(n));
    std::memcpy(r, toRep, n);
    return r;
}

void XMLString::subString(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex, MemoryManager* const manager) {
    // Measures the source first. A caller that already knows the length can use the next overload
    // and avoid the scan.
    subString(targetStr, srcStr, startIndex, endIndex, stringLen(srcStr), manager);
}

void XMLString::subString(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex, const XMLSize_t srcStrLength,
                          MemoryManager* const manager) {
    if (targetStr == nullptr)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMaxSize, manager);
    // The range runs from startIndex up to but not including endIndex, so 1 and 3 on \"abcdef\"
    // give \"bc\". Equal indexes give an empty string. A null source has length 0 in the measuring
    // overload, so only the range 0 to 0 passes there.
    if (endIndex < startIndex || endIndex > srcStrLength)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    const XMLSize_t n = endIndex - startIndex;
    // memmove lets targetStr lie inside the source, so a string can be shortened in place.
    if (n) std::memmove(targetStr, srcStr + startIndex, n * sizeof(XMLCh));
    targetStr[n] = 0;
}

void XMLString::subString(char* const targetStr, const char* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex, MemoryManager* const manager) {
    if (targetStr == nullptr)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::TargetBufferCannotHaveZeroMaxSize, manager);
    const XMLSize_t srcLen = stringLen(srcStr);
    if (endIndex < startIndex || endIndex > srcLen)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    const XMLSize_t n = endIndex - startIndex;
    if (n) std::memmove(targetStr, srcStr + startIndex, n);
    targetStr[n] = 0;
}

// Removes the first count characters in place. Cutting as many as there are, or more, leaves an
// empty string.
void XMLString::cut(XMLCh* const toCutFrom, const XMLSize_t count) {
    if (count == 0 || toCutFrom == nullptr) return;
    const XMLSize_t len = stringLen(toCutFrom);
    if (count >= len) {
        *toCutFrom = 0;
        return;
    }
    // Moves the tail together with its terminator, hence the added 1. Cutting 2 from \"abcdef\"
    // moves 5 characters. The ranges overlap, so memcpy would not do.
    std::memmove(toCutFrom, toCutFrom + count, (len - count + 1) * sizeof(XMLCh));
}

// ---------------------------------------------------------------------------
//  Equality and ordering
// ---------------------------------------------------------------------------
bool XMLString::equalsN(const char* str1, const char* str2, XMLSize_t n) {
    if (str1 == str2 || n == 0) return true;
    // Null and an empty string count as equal, in line with the compare functions. Handling this
    // here keeps null away from strncmp.
    if (str1 == nullptr || str2 == nullptr)
        return (str1 == nullptr || *str1 == 0) && (str2 == nullptr || *str2 == 0);
    return std::strncmp(str1, str2, n) == 0;
}

// Orders by 16-bit code unit and not by code point, so characters stored as surrogate pairs sort
// before those from U+E000 up.
int XMLString::compareString(const XMLCh* const str1, const XMLCh* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](XMLCh c) { return int(c); });
}
int XMLString::compareString(const char* const str1, const char* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](char c) { return compareCh(c); });
}
int XMLString::compareNString(const XMLCh* const str1, const XMLCh* const str2, const XMLSize_t count) {
    return compareWith(str1, str2, count, [](XMLCh c) { return int(c); });
}
int XMLString::compareNString(const char* const str1, const char* const str2, const XMLSize_t count) {
    return compareWith(str1, str2, count, [](char c) { return compareCh(c); });
}
// Folds characters beyond ASCII as well, unlike the char overload and compareIStringASCII, which
// fold only the letters A to Z.
int XMLString::compareIString(const XMLCh* const str1, const XMLCh* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](XMLCh c) { return int(foldUni(c)); });
}
int XMLString::compareIString(const char* const str1, const char* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](char c) { return foldASCII(c); });
}
int XMLString::compareNIString(const XMLCh* const str1, const XMLCh* const str2, const XMLSize_t count) {
    return compareWith(str1, str2, count, [](XMLCh c) { return int(foldUni(c)); });
}
int XMLString::compareNIString(const char* const str1, const char* const str2, const XMLSize_t count) {
    return compareWith(str1, str2, count, [](char c) { return foldASCII(c); });
}
int XMLString::compareIStringASCII(const XMLCh* const str1, const XMLCh* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](XMLCh c) { return int(foldASCII(c)); });
}
int XMLString::compareIStringASCII(const char* const str1, const char* const str2) {
    return compareWith(str1, str2, XMLSize_t(-1), [](char c) { return foldASCII(c); });
}

// ---------------------------------------------------------------------------
//  Prefix, suffix, regions
// ---------------------------------------------------------------------------
bool XMLString::startsWith(const XMLCh* const toTest, const XMLCh* const prefix) {
    // An empty or null prefix matches anything, even a null toTest. A toTest shorter than the
    // prefix fails because its terminator differs from the next prefix character.
    const XMLSize_t n = stringLen(prefix);
    return n == 0 || compareNString(toTest, prefix, n) == 0;
}
bool XMLString::startsWith(const char* const toTest, const char* const prefix) {
    const XMLSize_t n = stringLen(prefix);
    return n == 0 || compareNString(toTest, prefix, n) == 0;
}
bool XMLString::startsWithI(const XMLCh* const toTest, const XMLCh* const prefix) {
    const XMLSize_t n = stringLen(prefix);
    return n == 0 || compareNIString(toTest, prefix, n) == 0;
}
bool XMLString::startsWithI(const char* const toTest, const char* const prefix) {
    const XMLSize_t n = stringLen(prefix);
    return n == 0 || compareNIString(toTest, prefix, n) == 0;
}

bool XMLString::endsWith(const XMLCh* const toTest, const XMLCh* const suffix) {
    const XMLSize_t len = stringLen(toTest);
    const XMLSize_t slen = stringLen(suffix);
    // Needed before len - slen is computed, because the unsigned subtraction would wrap. A null or
    // empty suffix has length 0 and matches.
    if (slen > len) return false;
    // regionMatches takes int offsets, so for very long strings the tail is compared directly.
    if (len > XMLSize_t(INT_MAX)) return compareNString(toTest + (len - slen), suffix, slen) == 0;
    return regionMatches(toTest, int(len - slen), suffix, 0, slen);
}

bool XMLString::endsWith(const char* const toTest, const char* const suffix) {
    const XMLSize_t len = stringLen(toTest);
    const XMLSize_t slen = stringLen(suffix);
    if (slen > len) return false;
    // The slen test keeps null pointers away from memcmp when both strings are null.
    return slen == 0 || std::memcmp(toTest + (len - slen), suffix, slen) == 0;
}

bool XMLString::regionMatches(const XMLCh* const str1, const int offset1, const XMLCh* const str2,
                              const int offset2, const XMLSize_t charCount) {
    // Offsets are signed, so negative ones are refused before the casts to an unsigned type below.
    if (offset1 < 0 || offset2 < 0) return false;
    const XMLSize_t len1 = stringLen(str1);
    const XMLSize_t len2 = stringLen(str2);
    // The offset is checked first so that the subtraction cannot wrap. Comparing charCount with
    // what remains also avoids adding two large numbers: offset 4 and count 3 fail on a string of
    // length 6, as only 2 characters are left.
    if (XMLSize_t(offset1) > len1 || charCount > len1 - XMLSize_t(offset1)) return false;
    if (XMLSize_t(offset2) > len2 || charCount > len2 - XMLSize_t(offset2)) return false;
    // An empty region within range matches. Returning here also avoids arithmetic on pointers that
    // may be null.
    if (charCount == 0) return true;
    return compareNString(str1 + offset1, str2 + offset2, charCount) == 0;
}

bool XMLString::regionIMatches(const XMLCh* const str1, const int offset1, const XMLCh* const str2,
                               const int offset2, const XMLSize_t charCount) {
    if (offset1 < 0 || offset2 < 0) return false;
    const XMLSize_t len1 = stringLen(str1);
    const XMLSize_t len2 = stringLen(str2);
    if (XMLSize_t(offset1) > len1 || charCount > len1 - XMLSize_t(offset1)) return false;
    if (XMLSize_t(offset2) > len2 || charCount > len2 - XMLSize_t(offset2)) return false;
    if (charCount == 0) return true;
    // Same bounds rules as regionMatches; only the comparison differs, as it ignores case.
    return compareNIString(str1 + offset1, str2 + offset2, charCount) == 0;
}

// ---------------------------------------------------------------------------
//  Search
// ---------------------------------------------------------------------------
int XMLString::indexOf(const XMLCh* const toSearch, const XMLCh ch) {
    if (toSearch == nullptr) return -1;
    for (const XMLCh* p = toSearch; *p; ++p)
        if (*p == ch) return int(p - toSearch);
    return -1;
}

int XMLString::indexOf(const char* const toSearch, const char ch) {
    if (toSearch == nullptr) return -1;
    for (const char* p = toSearch; *p; ++p)
        if (*p == ch) return int(p - toSearch);
    return -1;
}

int XMLString::indexOf(const XMLCh* const toSearch, const XMLCh chToFind, const XMLSize_t fromIndex,
                       MemoryManager* const manager) {
    const XMLSize_t len = stringLen(toSearch);
    // A start at or beyond the end throws instead of returning -1. This includes any search in an
    // empty or null string, even from index 0.
    if (fromIndex >= len)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    for (XMLSize_t i = fromIndex; i < len; ++i)
        if (toSearch[i] == chToFind) return int(i);
    return -1;
}

int XMLString::indexOf(const char* const toSearch, const char chToFind, const XMLSize_t fromIndex,
                       MemoryManager* const manager) {
    const XMLSize_t len = stringLen(toSearch);
    if (fromIndex >= len)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    for (XMLSize_t i = fromIndex; i < len; ++i)
        if (toSearch[i] == chToFind) return int(i);
    return -1;
}

int XMLString::lastIndexOf(const XMLCh* const toSearch, const XMLCh ch) {
    const XMLSize_t len = stringLen(toSearch);
    // i is one more than the position being tested. An unsigned counter running down to zero
    // itself could never become negative to end the loop.
    for (XMLSize_t i = len; i > 0; --i)
        if (toSearch[i - 1] == ch) return int(i - 1);
    return -1;
}

int XMLString::lastIndexOf(const char* const toSearch, const char ch) {
    const XMLSize_t len = stringLen(toSearch);
    for (XMLSize_t i = len; i > 0; --i)
        if (toSearch[i - 1] == ch) return int(i - 1);
    return -1;
}

int XMLString::lastIndexOf(const XMLCh* const toSearch, const XMLCh chToFind, const XMLSize_t fromIndex,
                           MemoryManager* const manager) {
    const XMLSize_t len = stringLen(toSearch);
    if (fromIndex >= len)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    // Searches backwards from fromIndex, which is itself included: looking for a in \"abca\" from
    // index 2 finds position 0. The check above keeps fromIndex + 1 within the length.
    for (XMLSize_t i = fromIndex + 1; i > 0; --i)
        if (toSearch[i - 1] == chToFind) return int(i - 1);
    return -1;
}

int XMLString::lastIndexOf(const char* const toSearch, const char chToFind, const XMLSize_t fromIndex,
                           MemoryManager* const manager) {
    const XMLSize_t len = stringLen(toSearch);
    if (fromIndex >= len)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::StartIndexPastEndString, manager);
    for (XMLSize_t i = fromIndex + 1; i > 0; --i)
        if (toSearch[i - 1] == chToFind) return int(i - 1);
    return -1;
}

// Works on a counted range, so the text needs no terminator and embedded zeros are searched like
// other characters.
int XMLString::lastIndexOf(const XMLCh ch, const XMLCh* const toSearch, const XMLSize_t toSearchLen) {
    if (toSearch == nullptr) return -1;
    for (XMLSize_t i = toSearchLen; i > 0; --i)
        if (toSearch[i - 1] == ch) return int(i - 1);
    return -1;
}

// Returns a pointer to the first character of toSearch that occurs in searchList, or null if there
// is none. The position in toSearch decides, not the order of the list.
const XMLCh* XMLString::findAny(const XMLCh* const toSearch, const XMLCh* const searchList) {
    if (toSearch == nullptr || searchList == nullptr) return nullptr;
    for (const XMLCh* p = toSearch; *p; ++p) {
        for (const XMLCh* q = searchList; *q; ++q)
            if (*p == *q) return p;
    }
    return nullptr;
}

XMLCh* XMLString::findAny(XMLCh* const toSearch, const XMLCh* const searchList) {
    // The cast is sound because the pointer found lies in the caller's own writable buffer. The
    // static_cast selects the const overload; without it the function would call itself forever.
    return const_cast<XMLCh*>(findAny(static_cast<const XMLCh*>(toSearch), searchList));
}

// Finds the first place where pattern occurs literally, without wildcards. An empty pattern, or an
// empty toSearch, gives -1.
int XMLString::patternMatch(const XMLCh* const toSearch, const XMLCh* const pattern) {
    if (toSearch == nullptr || *toSearch == 0) return -1;
    const XMLSize_t plen = stringLen(pattern);
    if (plen == 0) return -1;
    const XMLSize_t slen = stringLen(toSearch);
    // The search stops at the last place where the whole pattern still fits, so memcmp stays
    // inside toSearch.
    if (plen > slen) return -1;
    for (XMLSize_t i = 0; i + plen <= slen; ++i) {
        // Comparing the first character here avoids a memcmp call at most positions.
        if (toSearch[i] == pattern[0] && std::memcmp(toSearch + i, pattern, plen * sizeof(XMLCh)) == 0)
            return int(i);
    }
    return -1;
}

// Tells whether toFind is one whole entry of a list separated by spaces. Only the space character
// separates entries, so callers must normalise tabs and line breaks beforehand.
bool XMLString::isInList(const XMLCh* const toFind, const XMLCh* const enumList) {
    const XMLSize_t findLen = stringLen(toFind);
    if (findLen == 0 || enumList == nullptr) return false;
    const XMLCh* p = enumList;
    while (*p) {
        while (*p == u' ') ++p;
        const XMLCh* start = p;
        while (*p && *p != u' ') ++p;
        const XMLSize_t tokLen = XMLSize_t(p - start);
        // Equal lengths are required, so \"ab\" is not found in \"abc d\". Trailing spaces yield
        // an empty token, which cannot match because findLen is not zero.
        if (tokLen == findLen && std::memcmp(start, toFind, findLen * sizeof(XMLCh)) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
//  Case
// ---------------------------------------------------------------------------
void XMLString::upperCase(XMLCh* const toUpperCase) {
    if (toUpperCase == nullptr) return;
    // Each character is replaced by exactly one character, so the length stays the same and the
    // change can be made in place.
    for (XMLCh* p = toUpperCase; *p; ++p) *p = XMLCaseMap::toUpper(*p);
}

void XMLString::lowerCase(XMLCh* const toLowerCase) {
    if (toLowerCase == nullptr) return;
    for (XMLCh* p = toLowerCase; *p; ++p) *p = XMLCaseMap::toLower(*p);
}

void XMLString::upperCaseASCII(XMLCh* const toUpperCase) {
    if (toUpperCase == nullptr) return;
    // Changes only the letters a to z, so the result does not depend on any case table.
    for (XMLCh* p = toUpperCase; *p; ++p)
        if (*p >= u'a' && *p <= u'z') *p = XMLCh(*p - 0x20);
}

void XMLString::lowerCaseASCII(XMLCh* const toLowerCase) {
    if (toLowerCase == nullptr) return;
    for (XMLCh* p = toLowerCase; *p; ++p)
        if (*p >= u'A' && *p <= u'Z') *p = XMLCh(*p + 0x20);
}

void XMLString::upperCase(char* const toUpperCase) {
    if (toUpperCase == nullptr) return;
    // Bytes from 0x80 up fall outside the range whether char is signed or not, so multi-byte text
    // keeps its non-ASCII bytes.
    for (char* p = toUpperCase; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 0x20);
}

void XMLString::lowerCase(char* const toLowerCase) {
    if (toLowerCase == nullptr) return;
    for (char* p = toLowerCase; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = char(*p + 0x20);
}

// ---------------------------------------------------------------------------
//  Number to text
// ---------------------------------------------------------------------------
void XMLString::binToText(const unsigned int toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    // The overloads differ only in argument and character type; the limits and exceptions are
    // those of formatUnsigned and, for signed types, formatSigned.
    formatUnsigned<XMLCh>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const unsigned long toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatUnsigned<XMLCh>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const int toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatSigned<XMLCh>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const long toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatSigned<XMLCh>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const unsigned int toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatUnsigned<char>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const unsigned long toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatUnsigned<char>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const int toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatSigned<char>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::binToText(const long toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix, MemoryManager* const manager) {
    formatSigned<char>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::sizeToText(const XMLSize_t toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                           const unsigned int radix, MemoryManager* const manager) {
    // Has its own name because XMLSize_t may be the same type as one of the unsigned types above,
    // where a further binToText overload would clash.
    formatUnsigned<XMLCh>(toFormat, toFill, maxChars, radix, manager);
}
void XMLString::sizeToText(const XMLSize_t toFormat, char* const toFill, const XMLSize_t maxChars,
                           const unsigned int radix, MemoryManager* const manager) {
    formatUnsigned<char>(toFormat, toFill, maxChars, radix, manager);
}

// ---------------------------------------------------------------------------
//  Text to number
// ---------------------------------------------------------------------------
bool XMLString::textToBin(const XMLCh* const toConvert, unsigned int& toFill, MemoryManager* const) {
    // Set before any check, so a failed conversion leaves 0 and no stale value. Failure is
    // reported only through the return value; nothing is thrown here.
    toFill = 0;
    if (toConvert == nullptr || *toConvert == 0) return false;
    const XMLCh* b;
    const XMLCh* e;
    trimmedRange(toConvert, b, e);
    if (b == e) return false;
    for (const XMLCh* p = b; p < e; ++p)
        if (*p == u'-') return false;
    bool negative, overflow;
    unsigned long long value;
    // Accepts surrounding whitespace and a leading plus sign. \" +42 \" gives 42, while 4294967296
    // exceeds a 32-bit unsigned int and fails.
    if (!parseDecimal(b, e, false, negative, UINT_MAX, value, overflow) || overflow) return false;
    toFill = static_cast<unsigned int>(value);
    return true;
}

// Reports problems by exception, unlike textToBin. Null, empty and blank text share one error
// code, malformed text has a second and values out of range a third.
int XMLString::parseInt(const XMLCh* const toConvert, MemoryManager* const manager) {
    if (toConvert == nullptr || *toConvert == 0)
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    const XMLCh* b;
    const XMLCh* e;
    trimmedRange(toConvert, b, e);
    if (b == e) ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::NULLPointerEncountered, manager);
    bool negative, overflow;
    unsigned long long value;
    // The limit is one above INT_MAX because the negative range reaches one further: with a 32-bit
    // int the magnitude 2147483648 is valid after a minus sign.
    if (!parseDecimal(b, e, true, negative, 1ULL + unsigned(INT_MAX), value, overflow))
        ThrowXMLwithMemMgr(NumberFormatException, XMLExcepts::InvalidCharacterEncountered, manager);
    // Refuses that extra magnitude when the number is positive.
    if (overflow || (!negative && value > unsigned(INT_MAX)))
        ThrowXMLwithMemMgr(NumberFormatException,
                           XMLExcepts::StringRepresentationOverflowsOutputBinaryResult, manager);
    // Negated as a long long, because the magnitude of the smallest int does not fit in an int.
    return negative ? int(-static_cast<long long>(value)) : int(value);
}

// ---------------------------------------------------------------------------
//  Whitespace
// ---------------------------------------------------------------------------
void XMLString::trim(char* const toTrim) {
    if (toTrim == nullptr) return;
    const XMLSize_t len = std::strlen(toTrim);
    XMLSize_t b = 0;
    while (b < len && isCSpace(toTrim[b])) ++b;
    XMLSize_t e = len;
    while (e > b && isCSpace(toTrim[e - 1])) --e;
    // Overlapping move to the front, skipped when there is no leading space. The terminator is
    // written separately at the new length, which is 0 for blank text.
    if (b) std::memmove(toTrim, toTrim + b, e - b);
    toTrim[e - b] = 0;
}

void XMLString::trim(XMLCh* const toTrim) {
    if (toTrim == nullptr) return;
    const XMLCh* b;
    const XMLCh* e;
    // Trims by the library's own whitespace test and not by the C set used for char.
    trimmedRange(toTrim, b, e);
    const XMLSize_t n = XMLSize_t(e - b);
    if (b != toTrim && n) std::memmove(toTrim, b, n * sizeof(XMLCh));
    toTrim[n] = 0;
}

// True when the text has no tab, line feed or carriage return. The characters are listed directly,
// so the switchable table behind isWS has no influence here.
bool XMLString::isWSReplaced(const XMLCh* const toCheck) {
    if (toCheck == nullptr) return true;
    for (const XMLCh* p = toCheck; *p; ++p)
        if (*p == 0x09 || *p == 0x0A || *p == 0x0D) return false;
    return true;
}

bool XMLString::isWSCollapsed(const XMLCh* const toCheck) {
    // Collapsed means that only plain spaces occur, none at either end and no two in a row. Null
    // and empty text qualify.
    if (toCheck == nullptr || *toCheck == 0) return true;
    if (!isWSReplaced(toCheck)) return false;
    if (*toCheck == u' ') return false;
    const XMLCh* p = toCheck;
    // Looks at neighbouring pairs and stops with p on the last character, which the return then
    // tests for a trailing space.
    for (; p[1]; ++p)
        if (p[0] == u' ' && p[1] == u' ') return false;
    return *p != u' ';
}

void XMLString::replaceWS(XMLCh* toConvert, MemoryManager* const) {
    if (toConvert == nullptr) return;
    // One character for one, so the length does not change and no memory is needed.
    for (XMLCh* p = toConvert; *p; ++p)
        if (*p == 0x09 || *p == 0x0A || *p == 0x0D) *p = u' ';
}

void XMLString::collapseWS(XMLCh* toConvert, MemoryManager* const manager) {
    if (toConvert == nullptr || *toConvert == 0) return;
    // Text that is already collapsed is left untouched, which saves rewriting it.
    if (isWSCollapsed(toConvert)) return;
    // After this step the space is the only separator left, so the loop below needs to test for
    // nothing else.
    if (!isWSReplaced(toConvert)) replaceWS(toConvert, manager);
    const XMLCh* src = toConvert;
    while (*src == u' ') ++src;
    // Reading and writing share one buffer. dst never gets ahead of src, because a space is
    // written only after at least one was skipped.
    XMLCh* dst = toConvert;
    // A run of spaces is only remembered, and one space is written when another character follows.
    // Trailing spaces are therefore dropped: \" a  b \" becomes \"a b\".
    bool pendingSpace = false;
    for (; *src; ++src) {
        if (*src == u' ') {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace) {
            *dst++ = u' ';
            pendingSpace = false;
        }
        *dst++ = *src;
    }
    *dst = 0;
}

// Drops these four characters everywhere, including between words, and closes the gaps in place.
void XMLString::removeWS(XMLCh* toConvert, MemoryManager* const) {
    if (toConvert == nullptr) return;
    XMLCh* dst = toConvert;
    for (const XMLCh* src = toConvert; *src; ++src)
        if (!(*src == 0x09 || *src == 0x0A || *src == 0x0D || *src == 0x20)) *dst++ = *src;
    *dst = 0;
}

void XMLString::removeChar(const XMLCh* const srcString, const XMLCh& toRemove, XMLBuffer& dst) {
    // Cleared first, so dst is empty when the source is null.
    dst.reset();
    if (srcString == nullptr) return;
    // Start of the stretch not yet copied. Whole stretches are appended at once: removing - from
    // \"a-b--c\" appends a, b and c, and the empty stretch between the two dashes is skipped.
    const XMLCh* run = srcString;
    const XMLCh* p = srcString;
    for (; *p; ++p) {
        if (*p == toRemove) {
            if (p != run) dst.append(run, XMLSize_t(p - run));
            run = p + 1;
        }
    }
    // Appends what follows the last removed character, or the whole text if nothing was removed.
    if (p != run) dst.append(run, XMLSize_t(p - run));
}

bool XMLString::isAllWhiteSpace(const XMLCh* const toCheck) {
    // Null and empty text count as all whitespace.
    if (toCheck == nullptr) return true;
    for (const XMLCh* p = toCheck; *p; ++p)
        if (!isWS(*p)) return false;
    return true;
}

// ---------------------------------------------------------------------------
//  Tokens and names
// ---------------------------------------------------------------------------
XMLSize_t XMLString::replaceTokens(XMLCh* const errText, const XMLSize_t maxChars, const XMLCh* const text1,
                                   const XMLCh* const text2, const XMLCh* const text3,
                                   const XMLCh* const text4, MemoryManager* const manager) {
    static const XMLCh nullText[] = u"{null}";
    // errText is both input and output: placeholders {0} to {3} are replaced by text1 to text4.
    // The buffer must hold maxChars + 1 characters, and the result is the new length without the
    // terminator.
    if (errText == nullptr) return 0;
    const XMLSize_t srcLen = stringLen(errText);
    // The input is copied aside because a replacement longer than its placeholder would overwrite
    // text not yet read. Up to 255 characters fit here; longer text takes memory from manager.
    XMLCh local[256];
    XMLCh* copy = local;
    if (srcLen + 1 > sizeof(local) / sizeof(local[0]))
        copy = static_cast<XMLCh*>(manager->allocate((srcLen + 1) * sizeof(XMLCh)));
    std::memcpy(copy, errText, (srcLen + 1) * sizeof(XMLCh));

    const XMLCh* texts[4] = {text1, text2, text3, text4};
    XMLSize_t out = 0;
    const XMLCh* p = copy;
    while (*p && out < maxChars) {
        // Evaluation stops at the first failing test, so a brace at the very end does not lead to
        // a read past the terminator. Anything else in braces, such as {4}, is copied as it
        // stands.
        if (p[0] == u'{' && p[1] >= u'0' && p[1] <= u'3' && p[2] == u'}') {
            // Replacement text is not scanned again, so a placeholder inside it stays literal.
            // Output stops at the limit even inside a replacement: \"Bad {0}\" with text1 \"abc\"
            // and maxChars 6 gives \"Bad ab\".
            const XMLCh* repl = texts[p[1] - u'0'];
            if (repl == nullptr) repl = nullText;
            while (*repl && out < maxChars) errText[out++] = *repl++;
            p += 3;
            continue;
        }
        errText[out++] = *p++;
    }
    errText[out] = 0;
    // Only a copy taken from manager is given back; the local array needs no release.
    if (copy != local) manager->deallocate(copy);
    return out;
}

RefArrayVectorOf<XMLCh>* XMLString::tokenizeString(const XMLCh* const tokenizeSrc,
                                                    MemoryManager* const manager) {
    // The function keeps no pointer to the vector, so the caller must dispose of it. A null source
    // gives an empty vector and not a null pointer.
    RefArrayVectorOf<XMLCh>* tokens = new (manager) RefArrayVectorOf<XMLCh>(16, true, manager);
    if (tokenizeSrc == nullptr) return tokens;
    const XMLCh* p = tokenizeSrc;
    while (*p) {
        while (*p && isWS(*p)) ++p;
        // Trailing whitespace leads here, so no empty token is added at the end.
        if (*p == 0) break;
        const XMLCh* start = p;
        while (*p && !isWS(*p)) ++p;
        const XMLSize_t n = XMLSize_t(p - start);
        // Each token is a separate terminated copy, so the source may be changed or freed
        // afterwards.
        XMLCh* tok = static_cast<XMLCh*>(manager->allocate((n + 1) * sizeof(XMLCh)));
        std::memcpy(tok, start, n * sizeof(XMLCh));
        tok[n] = 0;
        tokens->addElement(tok);
    }
    return tokens;
}

RefArrayVectorOf<XMLCh>* XMLString::tokenizeString(const XMLCh* const tokenizeSrc, XMLCh delimiter,
                                                    MemoryManager* const manager) {
    RefArrayVectorOf<XMLCh>* tokens = new (manager) RefArrayVectorOf<XMLCh>(16, true, manager);
    if (tokenizeSrc == nullptr) return tokens;
    const XMLCh* p = tokenizeSrc;
    // Runs of the delimiter count as one separator, and those at either end are skipped:
    // \",a,,b,\" split at the comma gives a and b, without empty tokens.
    while (*p) {
        while (*p && *p == delimiter) ++p;
        if (*p == 0) break;
        const XMLCh* start = p;
        while (*p && *p != delimiter) ++p;
        const XMLSize_t n = XMLSize_t(p - start);
        XMLCh* tok = static_cast<XMLCh*>(manager->allocate((n + 1) * sizeof(XMLCh)));
        std::memcpy(tok, start, n * sizeof(XMLCh));
        tok[n] = 0;
        tokens->addElement(tok);
    }
    return tokens;
}

XMLCh* XMLString::makeUName(const XMLCh* const pszURI, const XMLCh* const pszName) {
    // There is no manager parameter, so the result comes from the process-wide manager and must be
    // released through that one.
    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager;
    const XMLSize_t nameLen = stringLen(pszName);
    const XMLSize_t uriLen = stringLen(pszURI);
    // Without a namespace the result is the bare name, with no braces. A null name becomes an
    // empty one.
    if (uriLen == 0) {
        XMLCh* r = static_cast<XMLCh*>(manager->allocate((nameLen + 1) * sizeof(XMLCh)));
        copyString(r, pszName);
        return r;
    }
    // The 3 extra characters are the two braces and the terminator. \"urn:x\" and \"item\" give
    // \"{urn:x}item\", which is 11 characters and needs 12 places.
    XMLCh* r = static_cast<XMLCh*>(manager->allocate((uriLen + nameLen + 3) * sizeof(XMLCh)));
    r[0] = u'{';
    std::memcpy(r + 1, pszURI, uriLen * sizeof(XMLCh));
    r[uriLen + 1] = u'}';
    copyString(r + uriLen + 2, pszName);
    return r;
}

bool XMLString::isValidEncName(const XMLCh* const name) {
    if (name == nullptr || *name == 0) return false;
    // The first character must be a letter; later ones may also be digits, dots, underscores or
    // hyphens. ISO-8859-1 passes and 8859-1 does not.
    if (!isAlpha(*name)) return false;
    for (const XMLCh* p = name + 1; *p; ++p) {
        if (!isAlphaNum(*p) && *p != u'.' && *p != u'_' && *p != u'-') return false;
    }
    return true;
}

bool XMLString::isValidNOTATION(const XMLCh* const name, MemoryManager* const manager) {
    const XMLSize_t len = stringLen(name);
    if (len == 0) return false;
    const int colPos = lastIndexOf(name, u':');
    // A colon at the start leaves no URI and one at the end leaves no local name, so both are
    // refused.
    if (colPos == 0 || (colPos > 0 && XMLSize_t(colPos) == len - 1)) return false;
    const XMLCh* const local = (colPos == -1) ? name : name + colPos + 1;
    // The cheaper check runs first, and a plain name without a colon needs no memory at all.
    if (!XMLChar1_0::isValidNCName(local, stringLen(local))) return false;
    if (colPos == -1) return true;

    // The part before the colon names the notation's namespace and must be a URI.
    XMLCh* const uriPart = static_cast<XMLCh*>(manager->allocate((XMLSize_t(colPos) + 1) * sizeof(XMLCh)));
    // Gives the buffer back on every way out, including the return from the catch block and
    // exceptions of other kinds.
    ArrayJanitor<XMLCh> janUri(uriPart, manager);
    copyNString(uriPart, name, XMLSize_t(colPos));
    try {
        // The object is built only for its checks: a MalformedURLException from the constructor
        // means that the text is not a URI.
        XMLUri uri(uriPart, manager);
    } catch (const MalformedURLException&) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
//  URIs
// ---------------------------------------------------------------------------
void XMLString::fixURI(const XMLCh* const str, XMLCh* const target) {
    // Target is left as it was, so a caller that may pass null or empty text has to initialise it.
    if (str == nullptr || *str == 0) return;
    const int colon = indexOf(str, u':');
    if (colon == -1 && str[0] == u'/') {
        static const XMLCh prefix[] = u"file://";
        copyString(target, prefix);
        catString(target, str);
        return;
    }
    if (colon == 1 && isAlpha(str[0])) {
        static const XMLCh prefix[] = u"file:///";
        copyString(target, prefix);
        // The prefix has 8 characters, so writing continues over its terminator.
        XMLCh* t = target + 8;
        // The yen and won signs are treated as backslashes, because Japanese and Korean code pages
        // show them in the place of the backslash.
        for (const XMLCh* s = str; *s; ++s, ++t)
            *t = (*s == u'\\' || *s == 0x00A5 || *s == 0x20A9) ? XMLCh(u'/') : *s;
        *t = 0;
        return;
    }
    // Everything else, such as text that already has a scheme or a relative path, is copied
    // unchanged.
    copyString(target, str);
}

// ---------------------------------------------------------------------------
//  Local code page
// ---------------------------------------------------------------------------
char* XMLString::transcode(const XMLCh* const toTranscode, MemoryManager* const manager) {
    // No transcoder is set before initString or after termString. Null then means that nothing was
    // converted, so callers have to check the result.
    if (gTranscoder == nullptr) return nullptr;
    return gTranscoder->transcode(toTranscode, manager);
}

XMLCh* XMLString::transcode(const char* const toTranscode, MemoryManager* const manager) {
    if (gTranscoder == nullptr) return nullptr;
    return gTranscoder->transcode(toTranscode, manager);
}

bool XMLString::transcode(const XMLCh* const toTranscode, char* const toFill, const XMLSize_t maxBytes,
                          MemoryManager* const manager) {
    // On this early return toFill is not touched, so its content must not be used after false.
    if (gTranscoder == nullptr) return false;
    return gTranscoder->transcode(toTranscode, toFill, maxBytes, manager);
}

bool XMLString::transcode(const char* const toTranscode, XMLCh* const toFill, const XMLSize_t maxChars,
                          MemoryManager* const manager) {
    if (gTranscoder == nullptr) return false;
    return gTranscoder->transcode(toTranscode, toFill, maxChars, manager);
}

// ---------------------------------------------------------------------------
//  Release
// ---------------------------------------------------------------------------
void XMLString::release(char** buf, MemoryManager* const manager) {
    // Takes the address of the pointer so that it can be set to null, which makes a second call
    // harmless. The manager must be the one that supplied the memory.
    if (buf == nullptr) return;
    if (*buf) manager->deallocate(*buf);
    *buf = nullptr;
}

void XMLString::release(XMLCh** buf, MemoryManager* const manager) {
    if (buf == nullptr) return;
    if (*buf) manager->deallocate(*buf);
    *buf = nullptr;
}

// Same contract as the overloads above, for byte buffers.
void XMLString::release(XMLByte** buf, MemoryManager* const manager) {
    if (buf == nullptr) return;
    if (*buf) manager->deallocate(*buf);
    *buf = nullptr;
}

}  // namespace tavrinc_3_3
