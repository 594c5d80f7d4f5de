#ifndef TAVRIN_UTIL_XMLSTRING_HPP
#define TAVRIN_UTIL_XMLSTRING_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
class XMLLCPTranscoder;
class XMLBuffer;
template <class TElem> class RefArrayVectorOf;

/// Static string utilities for null-terminated XMLCh strings, most also for
/// char strings. Strings returned for the caller to own come from the given
/// manager and are freed with release().
///
/// Unless stated otherwise a null XMLCh string is treated as the empty
/// string. Case-insensitive forms fold with a built-in, locale-independent
/// Unicode simple case table (BMP); the *ASCII forms fold only A-Z.
class XMLString {
public:
    // ---- Hashing ----
    /// h = first unit, then h = h * 38 + (h >> 24) + c for each further unit
    /// (64-bit, wrapping); result h % hashModulus. Null or empty gives 0.
    static XMLSize_t hash(const XMLCh* const toHash, const XMLSize_t hashModulus);
    /// The same over exactly the first numChars units.
    static XMLSize_t hashN(const XMLCh* const toHash, const XMLSize_t numChars,
                           const XMLSize_t hashModulus);
    /// Byte form: h starts at 0 and every byte, the first included, is mixed in.
    static XMLSize_t hash(const char* const toHash, const XMLSize_t hashModulus);

    // ---- Length ----
    static XMLSize_t stringLen(const XMLCh* const src);
    static XMLSize_t stringLen(const char* const src);

    // ---- Copy, concatenate, cut ----
    static void copyString(XMLCh* const target, const XMLCh* const src);
    static void copyString(char* const target, const char* const src);
    /// Copies src when its length is at most maxChars and returns true;
    /// otherwise copies maxChars units, terminates and returns false.
    static bool copyNString(XMLCh* const target, const XMLCh* const src, const XMLSize_t maxChars);
    static bool copyNString(char* const target, const char* const src, const XMLSize_t maxChars);
    static void catString(XMLCh* const target, const XMLCh* const src);
    static void catString(char* const target, const char* const src);
    /// Copies count units; the ranges may overlap.
    static void moveChars(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t count);
    /// New copy owned by the caller; null for a null source.
    static XMLCh* replicate(const XMLCh* const toRep,
                            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static char* replicate(const char* const toRep,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Copies units [startIndex, endIndex) of src into target and terminates.
    static void subString(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void subString(XMLCh* const targetStr, const XMLCh* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex, const XMLSize_t srcStrLength,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void subString(char* const targetStr, const char* const srcStr, const XMLSize_t startIndex,
                          const XMLSize_t endIndex,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Removes the first count units in place.
    static void cut(XMLCh* const toCutFrom, const XMLSize_t count);

    // ---- Equality (null equals empty) ----
    static bool equals(const XMLCh* str1, const XMLCh* str2);
    static bool equals(const char* str1, const char* str2);
    /// Compares at most n units; true for n = 0.
    static bool equalsN(const XMLCh* str1, const XMLCh* str2, XMLSize_t n);
    static bool equalsN(const char* str1, const char* str2, XMLSize_t n);

    // ---- Ordering: difference of the first differing units ----
    static int compareString(const XMLCh* const str1, const XMLCh* const str2);
    static int compareString(const char* const str1, const char* const str2);
    static int compareNString(const XMLCh* const str1, const XMLCh* const str2, const XMLSize_t count);
    static int compareNString(const char* const str1, const char* const str2, const XMLSize_t count);
    static int compareIString(const XMLCh* const str1, const XMLCh* const str2);
    /// ASCII case folding only.
    static int compareIString(const char* const str1, const char* const str2);
    static int compareNIString(const XMLCh* const str1, const XMLCh* const str2, const XMLSize_t count);
    static int compareNIString(const char* const str1, const char* const str2, const XMLSize_t count);
    static int compareIStringASCII(const XMLCh* const str1, const XMLCh* const str2);
    static int compareIStringASCII(const char* const str1, const char* const str2);

    // ---- Prefix, suffix, regions ----
    static bool startsWith(const XMLCh* const toTest, const XMLCh* const prefix);
    static bool startsWith(const char* const toTest, const char* const prefix);
    static bool startsWithI(const XMLCh* const toTest, const XMLCh* const prefix);
    static bool startsWithI(const char* const toTest, const char* const prefix);
    static bool endsWith(const XMLCh* const toTest, const XMLCh* const suffix);
    static bool endsWith(const char* const toTest, const char* const suffix);
    /// False when an offset is negative or a region runs past its string.
    static bool regionMatches(const XMLCh* const str1, const int offset1, const XMLCh* const str2,
                              const int offset2, const XMLSize_t charCount);
    static bool regionIMatches(const XMLCh* const str1, const int offset1, const XMLCh* const str2,
                               const int offset2, const XMLSize_t charCount);

    // ---- Search (indexes are -1 when not found) ----
    static int indexOf(const XMLCh* const toSearch, const XMLCh ch);
    static int indexOf(const char* const toSearch, const char ch);
    /// Throws ArrayIndexOutOfBoundsException when fromIndex is not below the length.
    static int indexOf(const XMLCh* const toSearch, const XMLCh chToFind, const XMLSize_t fromIndex,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static int indexOf(const char* const toSearch, const char chToFind, const XMLSize_t fromIndex,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static int lastIndexOf(const XMLCh* const toSearch, const XMLCh ch);
    static int lastIndexOf(const char* const toSearch, const char ch);
    /// Searches downward from fromIndex; throws like indexOf.
    static int lastIndexOf(const XMLCh* const toSearch, const XMLCh chToFind, const XMLSize_t fromIndex,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static int lastIndexOf(const char* const toSearch, const char chToFind, const XMLSize_t fromIndex,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Searches downward from position toSearchLen (the unit there is not examined).
    static int lastIndexOf(const XMLCh ch, const XMLCh* const toSearch, const XMLSize_t toSearchLen);
    /// First unit of toSearch that occurs in searchList, or null.
    static const XMLCh* findAny(const XMLCh* const toSearch, const XMLCh* const searchList);
    static XMLCh* findAny(XMLCh* const toSearch, const XMLCh* const searchList);
    /// Index of the first occurrence of pattern; -1 for empty input or pattern.
    static int patternMatch(const XMLCh* const toSearch, const XMLCh* const pattern);
    /// True when toFind equals one of the space-separated tokens of enumList.
    static bool isInList(const XMLCh* const toFind, const XMLCh* const enumList);

    // ---- Case (in place) ----
    static void upperCase(XMLCh* const toUpperCase);
    static void lowerCase(XMLCh* const toLowerCase);
    static void upperCaseASCII(XMLCh* const toUpperCase);
    static void lowerCaseASCII(XMLCh* const toLowerCase);
    /// ASCII only.
    static void upperCase(char* const toUpperCase);
    static void lowerCase(char* const toLowerCase);

    // ---- Number to text ----
    // maxChars counts digits (the sign is extra); the target needs room for
    // maxChars + 1 units (+1 more for a sign). Radix 2, 8, 10 or 16.
    static void binToText(const unsigned int toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const unsigned long toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const int toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const long toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const unsigned int toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const unsigned long toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const int toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void binToText(const long toFormat, char* const toFill, const XMLSize_t maxChars,
                          const unsigned int radix,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void sizeToText(const XMLSize_t toFormat, XMLCh* const toFill, const XMLSize_t maxChars,
                           const unsigned int radix,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void sizeToText(const XMLSize_t toFormat, char* const toFill, const XMLSize_t maxChars,
                           const unsigned int radix,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // ---- Text to number ----
    /// Decimal, trimmed, optional '+', no '-'; false (and 0) when invalid.
    static bool textToBin(const XMLCh* const toConvert, unsigned int& toFill,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Decimal, trimmed, optional sign; throws NumberFormatException.
    static int parseInt(const XMLCh* const toConvert,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // ---- Whitespace ----
    static void trim(char* const toTrim);
    static void trim(XMLCh* const toTrim);
    static bool isWSReplaced(const XMLCh* const toCheck);
    static bool isWSCollapsed(const XMLCh* const toCheck);
    static void replaceWS(XMLCh* toConvert, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void collapseWS(XMLCh* toConvert, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void removeWS(XMLCh* toConvert, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Resets dst and appends every unit of srcString other than toRemove.
    static void removeChar(const XMLCh* const srcString, const XMLCh& toRemove, XMLBuffer& dst);
    /// True for null, empty or only whitespace.
    static bool isAllWhiteSpace(const XMLCh* const toCheck);

    // ---- Tokens and names ----
    /// New vector (adopting) of the whitespace-separated tokens.
    static RefArrayVectorOf<XMLCh>* tokenizeString(const XMLCh* const tokenizeSrc,
                                                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// The same, split at runs of one delimiter.
    static RefArrayVectorOf<XMLCh>* tokenizeString(const XMLCh* const tokenizeSrc, XMLCh delimiter,
                                                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Replaces "{0}".."{3}" in errText by text1..text4 ("{null}" for a null
    /// text), writing at most maxChars units; returns the new length.
    static XMLSize_t replaceTokens(XMLCh* const errText, const XMLSize_t maxChars, const XMLCh* const text1,
                                   const XMLCh* const text2, const XMLCh* const text3,
                                   const XMLCh* const text4,
                                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// "{" uri "}" name, or a copy of name for an empty uri; caller owns it
    /// (allocated from fgMemoryManager, free with release).
    static XMLCh* makeUName(const XMLCh* const pszURI, const XMLCh* const pszName);
    static bool isValidEncName(const XMLCh* const name);
    static bool isValidNOTATION(const XMLCh* const name,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static bool isAlpha(XMLCh const theChar);
    static bool isDigit(XMLCh const theChar);
    static bool isAlphaNum(XMLCh const theChar);
    static bool isHex(XMLCh const theChar);

    // ---- URIs ----
    /// Local path to file URI; target needs room for the source + 8 + 1.
    static void fixURI(const XMLCh* const str, XMLCh* const target);

    // ---- Local code page ----
    static char* transcode(const XMLCh* const toTranscode,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static XMLCh* transcode(const char* const toTranscode,
                            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// maxBytes of output, plus the terminator.
    static bool transcode(const XMLCh* const toTranscode, char* const toFill, const XMLSize_t maxBytes,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// maxChars of output, plus the terminator.
    static bool transcode(const char* const toTranscode, XMLCh* const toFill, const XMLSize_t maxChars,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // ---- Release (deallocates through the manager, nulls the pointer) ----
    static void release(char** buf, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void release(XMLCh** buf, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static void release(XMLByte** buf, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // ---- Process-wide state, set by XMLPlatformUtils::Initialize ----
    /// Adopts the local code page transcoder used by transcode().
    static void initString(XMLLCPTranscoder* const defToUse, MemoryManager* const manager);
    /// Deletes the transcoder and clears the settings.
    static void termString();
    static MemoryManager* fgMemoryManager;

private:
    XMLString() = delete;
    static XMLLCPTranscoder* gTranscoder;
};

// ---------------------------------------------------------------------------
//  Inline hot paths
// ---------------------------------------------------------------------------
inline XMLSize_t XMLString::hash(const XMLCh* const toHash, const XMLSize_t hashModulus) {
    if (toHash == nullptr || *toHash == 0) return 0;
    const XMLCh* cur = toHash;
    XMLUInt64 h = *cur++;
    while (*cur) h = (h * 38) + (h >> 24) + static_cast<XMLUInt64>(*cur++);
    return static_cast<XMLSize_t>(h % hashModulus);
}

inline XMLSize_t XMLString::hashN(const XMLCh* const toHash, const XMLSize_t numChars,
                                  const XMLSize_t hashModulus) {
    if (toHash == nullptr || numChars == 0) return 0;
    const XMLCh* cur = toHash;
    const XMLCh* const end = toHash + numChars;
    XMLUInt64 h = *cur++;
    while (cur < end) h = (h * 38) + (h >> 24) + static_cast<XMLUInt64>(*cur++);
    return static_cast<XMLSize_t>(h % hashModulus);
}

inline XMLSize_t XMLString::stringLen(const XMLCh* const src) {
    if (src == nullptr) return 0;
    const XMLCh* p = src;
    while (*p) ++p;
    return static_cast<XMLSize_t>(p - src);
}

inline bool XMLString::equals(const XMLCh* str1, const XMLCh* str2) {
    if (str1 == str2) return true;
    if (str1 == nullptr || str2 == nullptr) {
        return (str1 == nullptr || *str1 == 0) && (str2 == nullptr || *str2 == 0);
    }
    while (*str1) {
        if (*str1++ != *str2++) return false;
    }
    return *str2 == 0;
}

inline bool XMLString::equals(const char* str1, const char* str2) {
    if (str1 == str2) return true;
    if (str1 == nullptr || str2 == nullptr) {
        return (str1 == nullptr || *str1 == 0) && (str2 == nullptr || *str2 == 0);
    }
    while (*str1) {
        if (*str1++ != *str2++) return false;
    }
    return *str2 == 0;
}

inline bool XMLString::equalsN(const XMLCh* str1, const XMLCh* str2, XMLSize_t n) {
    if (str1 == str2 || n == 0) return true;
    if (str1 == nullptr || str2 == nullptr) {
        return (str1 == nullptr || *str1 == 0) && (str2 == nullptr || *str2 == 0);
    }
    for (; n != 0; --n, ++str1, ++str2) {
        if (*str1 != *str2) return false;
        if (*str1 == 0) return true;
    }
    return true;
}

inline bool XMLString::isAlpha(XMLCh const theChar) {
    return (theChar >= u'A' && theChar <= u'Z') || (theChar >= u'a' && theChar <= u'z');
}
inline bool XMLString::isDigit(XMLCh const theChar) { return theChar >= u'0' && theChar <= u'9'; }
inline bool XMLString::isAlphaNum(XMLCh const theChar) { return isAlpha(theChar) || isDigit(theChar); }
inline bool XMLString::isHex(XMLCh const theChar) {
    return isDigit(theChar) || (theChar >= u'a' && theChar <= u'f') || (theChar >= u'A' && theChar <= u'F');
}

}  // namespace tavrinc_3_3

#endif
