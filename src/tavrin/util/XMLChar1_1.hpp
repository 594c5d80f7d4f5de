// Character classes of XML 1.1.
#ifndef TAVRIN_UTIL_XMLCHAR1_1_HPP
#define TAVRIN_UTIL_XMLCHAR1_1_HPP

#include <tavrin/util/XMLChar1_0.hpp>

namespace tavrinc_3_3 {

/// Static classification of UTF-16 code units under XML 1.1. The name sets
/// are those of XML 1.0 (fifth edition); characters, whitespace, content and
/// control characters follow XML 1.1. Name validation accepts supplementary
/// characters given as surrogate pairs.
class XMLChar1_1 {
public:
    // One flag byte for each of the 65536 values of a UTF-16 unit, so indexing with an XMLCh needs
    // no bounds check.
    typedef std::array<XMLByte, 0x10000> CharTable;

    // Per character ------------------------------------------------------
    /// The XML 1.0 operation.
    static bool isXMLLetter(const XMLCh ch) { return XMLChar1_0::isXMLLetter(ch); }
    static bool isXMLLetter(const XMLCh ch, const XMLCh ch2) { return XMLChar1_0::isXMLLetter(ch, ch2); }

    static bool isFirstNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gFirstNameCharMask) != 0;
    }
    // A ch2 of zero means that ch stands alone; otherwise the two units are judged together as a
    // pair. The overloads below that test ch2 follow the same convention.
    static bool isFirstNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? XMLChar1_0::isSupplementaryNamePair(ch, ch2) : isFirstNameChar(ch);
    }

    static bool isFirstNCNameChar(const XMLCh ch) {
        // The table has no separate flag for this set. The colon carries the first-name flag, so
        // it has to be excluded here.
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gFirstNameCharMask) != 0 && ch != u':';
    }
    static bool isFirstNCNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? XMLChar1_0::isSupplementaryNamePair(ch, ch2) : isFirstNCNameChar(ch);
    }

    static bool isNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gNameCharMask) != 0;
    }
    static bool isNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? XMLChar1_0::isSupplementaryNamePair(ch, ch2) : isNameChar(ch);
    }

    static bool isNCNameChar(const XMLCh ch) {
        // No colon test is needed: the table builder has already cleared this flag for the colon.
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gNCNameCharMask) != 0;
    }
    static bool isNCNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? XMLChar1_0::isSupplementaryNamePair(ch, ch2) : isNCNameChar(ch);
    }

    // False for LF, CR, 0x85, 0x2028, &, < and ], although isXMLChar accepts all of these.
    static bool isPlainContentChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gPlainContentCharMask) != 0;
    }
    static bool isPlainContentChar(const XMLCh ch, const XMLCh ch2) {
        // Content is not limited to name characters, so this asks the general pair test and not
        // the name-pair one.
        return ch2 ? XMLChar1_0::isSurrogatePair(ch, ch2) : isPlainContentChar(ch);
    }

    static bool isSpecialStartTagChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gSpecialStartTagCharMask) != 0;
    }
    static bool isSpecialStartTagChar(const XMLCh ch, const XMLCh ch2) {
        // The flagged units are all single BMP characters, so a pair cannot match.
        return ch2 ? false : isSpecialStartTagChar(ch);
    }

    // A surrogate on its own has no flags and fails; it has to be passed together with its partner
    // to the overload below.
    static bool isXMLChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gXMLCharMask) != 0;
    }
    static bool isXMLChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? XMLChar1_0::isSurrogatePair(ch, ch2) : isXMLChar(ch);
    }

    // Besides space, tab, LF and CR this is true for 0x85 and 0x2028.
    static bool isWhitespace(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gWhitespaceCharMask) != 0;
    }
    static bool isWhitespace(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isWhitespace(ch); }

    // Covers 0x01-0x1F and 0x7F-0x9F, which overlaps isXMLChar: LF passes both tests, while 0x01
    // passes only this one.
    static bool isControlChar(const XMLCh ch) {
        return (fgCharCharsTable1_1[ch] & XMLCharFlags::gControlCharMask) != 0;
    }
    static bool isControlChar(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isControlChar(ch); }

    // Answered by the XML 1.0 class; the 1.1 table plays no part.
    static bool isPublicIdChar(const XMLCh ch) { return XMLChar1_0::isPublicIdChar(ch); }
    static bool isPublicIdChar(const XMLCh ch, const XMLCh ch2) { return XMLChar1_0::isPublicIdChar(ch, ch2); }

    // Per string; all false for a length of 0 ------------------------------
    static bool isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count);
    // One whitespace unit is enough for true; null gives false.
    static bool containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count);
    static bool isValidNmtoken(const XMLCh* const toCheck, const XMLSize_t count);
    static bool isValidName(const XMLCh* const toCheck, const XMLSize_t count);
    /// Up to the terminator; false for null or empty.
    static bool isValidName(const XMLCh* const toCheck);
    static bool isValidNCName(const XMLCh* const toCheck, const XMLSize_t count);
    // Allows at most one colon, with a valid NCName on each side of it. Without a colon the whole
    // string must be an NCName.
    static bool isValidQName(const XMLCh* const toCheck, const XMLSize_t count);

private:
    XMLChar1_1() = delete;

    // Indexed directly by the unit and never changed after its compile-time initialization, so
    // lookups need no set-up call.
    static const CharTable fgCharCharsTable1_1;
};

}  // namespace tavrinc_3_3

#endif
