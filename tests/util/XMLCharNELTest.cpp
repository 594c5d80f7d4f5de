// The one-way NEL switch of the XML 1.0 table. It changes process-wide data,
// so it has a test program of its own.
#include <tavrin/util/XMLChar.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace tavrinc_3_3;

namespace {

// Snapshot of the answers the XML 1.0 table gives for one character, comparable as a whole so that
// a change in any single class shows.
struct Flags {
    bool name, nameStart, ncName, plain, special, control, xmlChar, ws;
    bool operator==(const Flags& o) const {
        return name == o.name && nameStart == o.nameStart && ncName == o.ncName && plain == o.plain &&
               special == o.special && control == o.control && xmlChar == o.xmlChar && ws == o.ws;
    }
};

// The values fill Flags by position, so their order must follow the order of the fields.
Flags flagsOf(XMLCh ch) {
    return {XMLChar1_0::isNameChar(ch),         XMLChar1_0::isFirstNameChar(ch),
            XMLChar1_0::isNCNameChar(ch),       XMLChar1_0::isPlainContentChar(ch),
            XMLChar1_0::isSpecialStartTagChar(ch), XMLChar1_0::isControlChar(ch),
            XMLChar1_0::isXMLChar(ch),          XMLChar1_0::isWhitespace(ch)};
}

}  // namespace

// The switch cannot be undone, so the flags of all 65536 units are recorded first. Afterwards
// U+0085 and U+2028 must match line feed, and every other unit must match its own record.
TEST(XMLCharNELTest, SwitchMakesNELAndLineSeparatorLikeLineFeed) {
    std::vector<Flags> before(0x10000);
    for (unsigned c = 0; c <= 0xFFFF; ++c) before[c] = flagsOf(static_cast<XMLCh>(c));

    // If recognition were already on, the recorded flags would be useless for comparison, so the
    // test stops here.
    ASSERT_FALSE(XMLChar1_0::isNELRecognized());
    EXPECT_FALSE(XMLChar1_0::isWhitespace(0x85));
    EXPECT_TRUE(XMLChar1_0::isPlainContentChar(0x85));
    EXPECT_FALSE(XMLChar1_0::isWhitespace(0x2028));

    XMLChar1_0::enableNELWS();
    EXPECT_TRUE(XMLChar1_0::isNELRecognized());
    EXPECT_TRUE(XMLChar1_0::isWhitespace(0x85));
    EXPECT_FALSE(XMLChar1_0::isPlainContentChar(0x85));
    EXPECT_TRUE(XMLChar1_0::isWhitespace(0x2028));
    EXPECT_FALSE(XMLChar1_0::isPlainContentChar(0x2028));
    EXPECT_TRUE(XMLChar1_0::isAllSpaces(u"\u0085\u2028", 2));

    // A second call changes nothing.
    XMLChar1_0::enableNELWS();
    EXPECT_TRUE(XMLChar1_0::isNELRecognized());

    // Line feed is read after the switch, but the loop also compares U+000A with its earlier
    // record, so the reference itself is known to be unchanged.
    const Flags lf = flagsOf(0x0A);
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c);
        if (c == 0x85 || c == 0x2028)
            ASSERT_TRUE(flagsOf(static_cast<XMLCh>(c)) == lf);
        else
            ASSERT_TRUE(flagsOf(static_cast<XMLCh>(c)) == before[c]);
    }
    // The XML 1.1 table is not affected.
    EXPECT_TRUE(XMLChar1_1::isWhitespace(0x85));
    EXPECT_TRUE(XMLChar1_1::isXMLChar(0x85));
    // The neighbouring U+0084 is refused by the 1.1 table, which shows that U+0085 is accepted
    // individually and not as part of a range around it.
    EXPECT_FALSE(XMLChar1_1::isXMLChar(0x84));
}
