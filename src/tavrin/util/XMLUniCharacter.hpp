// Unicode general categories of the Basic Multilingual Plane.
#ifndef TAVRIN_UTIL_XMLUNICHARACTER_HPP
#define TAVRIN_UTIL_XMLUNICHARACTER_HPP

#include <tavrin/util/TavrinDefs.hpp>

#include <array>

namespace tavrinc_3_3 {

/// Static lookup of the Unicode 4.0 general category of a BMP code point.
class XMLUniCharacter {
public:
    enum {
        UNASSIGNED = 0,             // Cn
        UPPERCASE_LETTER = 1,       // Lu
        LOWERCASE_LETTER = 2,       // Ll
        TITLECASE_LETTER = 3,       // Lt
        MODIFIER_LETTER = 4,        // Lm
        OTHER_LETTER = 5,           // Lo
        NON_SPACING_MARK = 6,       // Mn
        ENCLOSING_MARK = 7,         // Me
        COMBINING_SPACING_MARK = 8, // Mc
        DECIMAL_DIGIT_NUMBER = 9,   // Nd
        LETTER_NUMBER = 10,         // Nl
        OTHER_NUMBER = 11,          // No
        SPACE_SEPARATOR = 12,       // Zs
        LINE_SEPARATOR = 13,        // Zl
        PARAGRAPH_SEPARATOR = 14,   // Zp
        CONTROL = 15,               // Cc
        FORMAT = 16,                // Cf
        PRIVATE_USE = 17,           // Co
        SURROGATE = 18,             // Cs
        DASH_PUNCTUATION = 19,      // Pd
        START_PUNCTUATION = 20,     // Ps
        END_PUNCTUATION = 21,       // Pe
        CONNECTOR_PUNCTUATION = 22, // Pc
        OTHER_PUNCTUATION = 23,     // Po
        MATH_SYMBOL = 24,           // Sm
        CURRENCY_SYMBOL = 25,       // Sc
        MODIFIER_SYMBOL = 26,       // Sk
        OTHER_SYMBOL = 27,          // So
        INITIAL_PUNCTUATION = 28,   // Pi
        FINAL_PUNCTUATION = 29      // Pf
    };

    typedef std::array<XMLByte, 0x10000> TypeTable;

    /// The category number of ch, one of the values above.
    static unsigned short getType(const XMLCh ch) { return fgUniCharsTable[ch]; }

private:
    XMLUniCharacter() = delete;

    static const TypeTable fgUniCharsTable;
};

}  // namespace tavrinc_3_3

#endif
