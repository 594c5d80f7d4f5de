/*
 * Checks the Unicode general category that the lookup gives for 16-bit code units, in two passes.
 * The first compares a hand-picked sample against fixed categories. The second walks the whole
 * range to prove that each result is a usable index below 30 and that no category goes unseen.
 * Neither test keeps state or needs set-up, since the lookup is a static call.
 */
#include <tavrin/util/XMLUniCharacter.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;

TEST(XMLUniCharacterTest, CategoriesOfKnownCharacters) {
    struct Case {
        XMLCh ch;
        unsigned short type;
    };
    // Ranges are probed at both ends, such as 0xE000 and 0xF8FF for private use. The UNASSIGNED
    // rows marked 4.1 pin the table to Unicode 4.0: data from a later version would turn them into
    // letters or symbols and fail here.
    const Case cases[] = {
        {0x0000, XMLUniCharacter::CONTROL},
        {0x001F, XMLUniCharacter::CONTROL},
        {u' ', XMLUniCharacter::SPACE_SEPARATOR},
        {u'!', XMLUniCharacter::OTHER_PUNCTUATION},
        {u'$', XMLUniCharacter::CURRENCY_SYMBOL},
        {u'(', XMLUniCharacter::START_PUNCTUATION},
        {u')', XMLUniCharacter::END_PUNCTUATION},
        {u'+', XMLUniCharacter::MATH_SYMBOL},
        {u'-', XMLUniCharacter::DASH_PUNCTUATION},
        {u'0', XMLUniCharacter::DECIMAL_DIGIT_NUMBER},
        {u'A', XMLUniCharacter::UPPERCASE_LETTER},
        {u'^', XMLUniCharacter::MODIFIER_SYMBOL},
        {u'_', XMLUniCharacter::CONNECTOR_PUNCTUATION},
        {u'a', XMLUniCharacter::LOWERCASE_LETTER},
        {0x00A6, XMLUniCharacter::OTHER_SYMBOL},
        {0x00AB, XMLUniCharacter::INITIAL_PUNCTUATION},
        {0x00BB, XMLUniCharacter::FINAL_PUNCTUATION},
        {0x00B2, XMLUniCharacter::OTHER_NUMBER},
        {0x01C5, XMLUniCharacter::TITLECASE_LETTER},
        {0x02B0, XMLUniCharacter::MODIFIER_LETTER},
        {0x05D0, XMLUniCharacter::OTHER_LETTER},
        {0x0300, XMLUniCharacter::NON_SPACING_MARK},
        {0x0488, XMLUniCharacter::ENCLOSING_MARK},
        {0x0903, XMLUniCharacter::COMBINING_SPACING_MARK},
        {0x2160, XMLUniCharacter::LETTER_NUMBER},
        {0x2028, XMLUniCharacter::LINE_SEPARATOR},
        {0x2029, XMLUniCharacter::PARAGRAPH_SEPARATOR},
        {0x200E, XMLUniCharacter::FORMAT},
        {0xE000, XMLUniCharacter::PRIVATE_USE},
        {0xF8FF, XMLUniCharacter::PRIVATE_USE},
        {0xD800, XMLUniCharacter::SURROGATE},
        {0xDFFF, XMLUniCharacter::SURROGATE},
        {0x4E00, XMLUniCharacter::OTHER_LETTER},
        {0x9FA5, XMLUniCharacter::OTHER_LETTER},
        {0xAC00, XMLUniCharacter::OTHER_LETTER},
        {0xFFFE, XMLUniCharacter::UNASSIGNED},
        {0xFFFF, XMLUniCharacter::UNASSIGNED},
        {0xFDD0, XMLUniCharacter::UNASSIGNED},
        {0x0378, XMLUniCharacter::UNASSIGNED},
        // Added in Unicode 4.0.
        {0x1900, XMLUniCharacter::OTHER_LETTER},      // Limbu
        {0x4DC0, XMLUniCharacter::OTHER_SYMBOL},      // Yijing hexagram
        {0x0221, XMLUniCharacter::LOWERCASE_LETTER},  // d with curl
        {0x1D00, XMLUniCharacter::LOWERCASE_LETTER},  // phonetic extensions
        {0x19E0, XMLUniCharacter::OTHER_SYMBOL},      // Khmer symbols
        {0x0237, XMLUniCharacter::UNASSIGNED},        // added in 4.1
        {0x2C00, XMLUniCharacter::UNASSIGNED},        // Glagolitic, 4.1
        {0x1980, XMLUniCharacter::UNASSIGNED},        // New Tai Lue, 4.1
        {0x9FA6, XMLUniCharacter::UNASSIGNED},        // CJK extension of 4.1
    };
    // The cast to unsigned makes a failure print the code in hex instead of as a character.
    for (const Case& c : cases)
        EXPECT_EQ(c.type, XMLUniCharacter::getType(c.ch)) << "U+" << std::hex << unsigned(c.ch);
}

TEST(XMLUniCharacterTest, EveryTypeIsInRangeAndUsed) {
    bool seen[30] = {};
    // The counter must be wider than 16 bits: a 16-bit one would wrap from 0xFFFF to 0 and never
    // end the loop.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const unsigned short t = XMLUniCharacter::getType(static_cast<XMLCh>(c));
        // ASSERT stops the test before a value of 30 or more could write past the end of seen.
        ASSERT_LT(t, 30u);
        seen[t] = true;
    }
    for (int t = 0; t < 30; ++t) EXPECT_TRUE(seen[t]) << "type " << t;
    // ASSERT ends the test at the first wrong unit, where EXPECT could report up to 2048 failures.
    for (unsigned c = 0xD800; c <= 0xDFFF; ++c) ASSERT_EQ(XMLUniCharacter::SURROGATE, XMLUniCharacter::getType(c));
    for (unsigned c = 0xE000; c <= 0xF8FF; ++c)
        ASSERT_EQ(XMLUniCharacter::PRIVATE_USE, XMLUniCharacter::getType(c));
}
