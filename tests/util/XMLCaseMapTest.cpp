/*
 * Checks the one-unit case mappings in two ways. A short table pins chosen characters to exact
 * results, and a sweep over all 16-bit values then tests relations that must hold between upper
 * case, lower case and folding. The sweep needs no second copy of the mapping data, but it could
 * not notice a consistent wrong answer, which is what the table is for.
 */
#include <gtest/gtest.h>
#include <tavrin/util/XMLCaseMap.hpp>

#include <cstring>

using namespace tavrinc_3_3;

TEST(XMLCaseMap, KnownMappings) {
    struct Case { XMLCh c, upper, lower, fold; };
    // Each row gives the input, then its upper, lower and folded form. The mappings need not
    // reverse: U+1E9E lowers to U+00DF, but U+00DF stays itself when raised.
    const Case cases[] = {
        {u'a', u'A', u'a', u'a'},           {u'Z', u'Z', u'z', u'z'},
        {u'0', u'0', u'0', u'0'},           {0x00E9, 0x00C9, 0x00E9, 0x00E9},
        {0x00DF, 0x00DF, 0x00DF, 0x00DF},   // sharp s: no one-unit upper case
        {0x00FF, 0x0178, 0x00FF, 0x00FF},   {0x01C5, 0x01C4, 0x01C6, 0x01C6},
        {0x03C2, 0x03A3, 0x03C2, 0x03C3},   // final sigma folds to sigma
        {0x0130, 0x0130, 0x0069, 0x0130},   {0x0131, 0x0049, 0x0131, 0x0131},
        {0x1E9E, 0x1E9E, 0x00DF, 0x00DF},   {0x212A, 0x212A, 0x006B, 0x006B},
        {0x1F80, 0x1F88, 0x1F80, 0x1F80},   {0xFF41, 0xFF21, 0xFF41, 0xFF41},
        {0x0410, 0x0410, 0x0430, 0x0430},   {0x4E2D, 0x4E2D, 0x4E2D, 0x4E2D},
        {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.upper, XMLCaseMap::toUpper(c.c)) << std::hex << unsigned(c.c);
        EXPECT_EQ(c.lower, XMLCaseMap::toLower(c.c)) << std::hex << unsigned(c.c);
        EXPECT_EQ(c.fold, XMLCaseMap::fold(c.c)) << std::hex << unsigned(c.c);
    }
    EXPECT_GT(std::strlen(XMLCaseMap::fgUnicodeVersion), 0u);
}

TEST(XMLCaseMap, WholeBMPIsConsistent) {
    // The counter is wider than XMLCh on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const XMLCh c = XMLCh(u);
        // Surrogates are halves of a pair, not characters, so they must pass through unchanged.
        if (u >= 0xD800 && u <= 0xDFFF) {
            EXPECT_EQ(c, XMLCaseMap::toUpper(c));
            EXPECT_EQ(c, XMLCaseMap::toLower(c));
            EXPECT_EQ(c, XMLCaseMap::fold(c));
            continue;
        }
        if (u < 0x80) {
            const XMLCh lower = (u >= 'A' && u <= 'Z') ? XMLCh(u + 32) : c;
            const XMLCh upper = (u >= 'a' && u <= 'z') ? XMLCh(u - 32) : c;
            ASSERT_EQ(upper, XMLCaseMap::toUpper(c));
            ASSERT_EQ(lower, XMLCaseMap::toLower(c));
            ASSERT_EQ(lower, XMLCaseMap::fold(c));
        }
        // A character, its upper case and its lower case fold alike, except
        // the Turkish dotted and dotless i, which simple folding keeps apart.
        if (u == 0x0130 || u == 0x0131) continue;
        // For final sigma, U+03C2 folds to U+03C3; its upper case U+03A3 must fold there too, and
        // folding U+03C3 again must change nothing.
        const XMLCh f = XMLCaseMap::fold(c);
        ASSERT_EQ(f, XMLCaseMap::fold(XMLCaseMap::toUpper(c))) << std::hex << u;
        ASSERT_EQ(f, XMLCaseMap::fold(XMLCaseMap::toLower(c))) << std::hex << u;
        ASSERT_EQ(f, XMLCaseMap::fold(f)) << std::hex << u;
    }
}
