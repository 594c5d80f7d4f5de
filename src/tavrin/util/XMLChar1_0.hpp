// Character classes of XML 1.0 (fifth edition names).
#ifndef TAVRIN_UTIL_XMLCHAR1_0_HPP
#define TAVRIN_UTIL_XMLCHAR1_0_HPP

#include <tavrin/util/TavrinDefs.hpp>

#include <array>

namespace tavrinc_3_3 {

/// Flag bits of the character-class tables, one byte per code unit.
namespace XMLCharFlags {
const XMLByte gNCNameCharMask = 0x01;
const XMLByte gFirstNameCharMask = 0x02;
const XMLByte gNameCharMask = 0x04;
const XMLByte gPlainContentCharMask = 0x08;
const XMLByte gSpecialStartTagCharMask = 0x10;
const XMLByte gControlCharMask = 0x20;
const XMLByte gXMLCharMask = 0x40;
const XMLByte gWhitespaceCharMask = 0x80;
}  // namespace XMLCharFlags

/// Static classification of UTF-16 code units under XML 1.0. Every
/// single-unit test is one table lookup and a bit test. The two-unit forms
/// take a surrogate pair (ch, ch2).
class XMLChar1_0 {
public:
    typedef std::array<XMLByte, 0x10000> CharTable;

    // Per character ------------------------------------------------------
    static bool isXMLLetter(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gFirstNameCharMask) != 0 && ch != u':' &&
               ch != u'_';
    }
    static bool isXMLLetter(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isXMLLetter(ch); }

    static bool isFirstNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gFirstNameCharMask) != 0;
    }
    static bool isFirstNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSupplementaryNamePair(ch, ch2) : isFirstNameChar(ch);
    }

    static bool isFirstNCNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gFirstNameCharMask) != 0 && ch != u':';
    }
    static bool isFirstNCNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSupplementaryNamePair(ch, ch2) : isFirstNCNameChar(ch);
    }

    static bool isNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gNameCharMask) != 0;
    }
    static bool isNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSupplementaryNamePair(ch, ch2) : isNameChar(ch);
    }

    static bool isNCNameChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gNCNameCharMask) != 0;
    }
    static bool isNCNameChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSupplementaryNamePair(ch, ch2) : isNCNameChar(ch);
    }

    static bool isPlainContentChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gPlainContentCharMask) != 0;
    }
    static bool isPlainContentChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSurrogatePair(ch, ch2) : isPlainContentChar(ch);
    }

    static bool isSpecialStartTagChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gSpecialStartTagCharMask) != 0;
    }
    static bool isSpecialStartTagChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? false : isSpecialStartTagChar(ch);
    }

    static bool isXMLChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gXMLCharMask) != 0;
    }
    static bool isXMLChar(const XMLCh ch, const XMLCh ch2) {
        return ch2 ? isSurrogatePair(ch, ch2) : isXMLChar(ch);
    }

    /// The table lookup alone.
    static bool isWhitespace(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gWhitespaceCharMask) != 0;
    }
    static bool isWhitespace(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isWhitespace(ch); }

    static bool isControlChar(const XMLCh ch) {
        return (fgCharCharsTable1_0[ch] & XMLCharFlags::gControlCharMask) != 0;
    }
    static bool isControlChar(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isControlChar(ch); }

    /// The PubidChar production; independent of the table.
    static bool isPublicIdChar(const XMLCh ch) {
        if (ch >= u'a' && ch <= u'z') return true;
        if (ch >= u'?' && ch <= u'Z') return true;
        if (ch >= u'\'' && ch <= u';') return true;
        if (ch >= u'#' && ch <= u'%') return true;
        return ch == u' ' || ch == 0x0D || ch == 0x0A || ch == u'!' || ch == u'=' || ch == u'_';
    }
    static bool isPublicIdChar(const XMLCh ch, const XMLCh ch2) { return ch2 ? false : isPublicIdChar(ch); }

    // Per string; all false for a length of 0 ------------------------------
    static bool isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count);
    static bool containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count);
    static bool isValidNmtoken(const XMLCh* const toCheck, const XMLSize_t count);
    static bool isValidName(const XMLCh* const toCheck, const XMLSize_t count);
    /// Up to the terminator; false for null or empty.
    static bool isValidName(const XMLCh* const toCheck);
    static bool isValidNCName(const XMLCh* const toCheck, const XMLSize_t count);
    static bool isValidQName(const XMLCh* const toCheck, const XMLSize_t count);

    // Process-wide NEL switch ---------------------------------------------
    /// Makes NEL (U+0085) and LINE SEPARATOR (U+2028) classify exactly like
    /// a line feed. One way; a second call does nothing. Meant to run once
    /// before any parsing starts.
    static void enableNELWS();
    static bool isNELRecognized() { return enableNEL; }

private:
    XMLChar1_0() = delete;

    static bool isSurrogatePair(const XMLCh ch, const XMLCh ch2) {
        return ch >= 0xD800 && ch <= 0xDBFF && ch2 >= 0xDC00 && ch2 <= 0xDFFF;
    }
    // Supplementary characters up to U+EFFFF.
    static bool isSupplementaryNamePair(const XMLCh ch, const XMLCh ch2) {
        return ch >= 0xD800 && ch <= 0xDB7F && ch2 >= 0xDC00 && ch2 <= 0xDFFF;
    }

    static bool enableNEL;
    // Writable: enableNELWS patches two entries.
    static CharTable fgCharCharsTable1_0;

    friend class XMLChar1_1;
};

}  // namespace tavrinc_3_3

#endif
