/*
 * Checks hex decoding of UTF-16 text: the decoded length, the bytes themselves and the upper-case
 * canonical form. The tests share one platform Initialize and Terminate pair, and the buffers that
 * come back belong to the caller, so they are handed to XMLString::release.
 */
#include <tavrin/util/HexBin.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class HexBinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

}  // namespace

TEST_F(HexBinTest, ValidityAndLength) {
    struct Case {
        const XMLCh* text;
        int length;  // -1 when invalid
    };
    // Two digits make one byte, so 22 digits give 11. Empty and null text count as valid with
    // length 0, while an odd count, a space or a fullwidth digit gives -1.
    const Case cases[] = {
        {u"0aFF", 2}, {u"00", 1}, {u"0123456789abcdefABCDEF", 11}, {u"", 0}, {nullptr, 0},
        {u"0aF", -1}, {u"0g", -1}, {u"0 a", -1}, {u"zz", -1}, {u"\uFF10\uFF10", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.length, HexBin::getDataLength(c.text));
        EXPECT_EQ(c.length >= 0, HexBin::isArrayByteHex(c.text));
    }
}

TEST_F(HexBinTest, Decode) {
    XMLByte* out = HexBin::decodeToXMLByte(u"0aFF");
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(0x0A, out[0]);
    EXPECT_EQ(0xFF, out[1]);
    // A zero follows the decoded bytes, so out[2] is readable after two bytes of data.
    EXPECT_EQ(0x00, out[2]);
    XMLString::release(&out);

    out = HexBin::decodeToXMLByte(u"00017f80C3");
    ASSERT_NE(nullptr, out);
    const XMLByte expected[] = {0x00, 0x01, 0x7F, 0x80, 0xC3, 0x00};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], out[i]);
    XMLString::release(&out);

    EXPECT_EQ(nullptr, HexBin::decodeToXMLByte(u"0aF"));
    EXPECT_EQ(nullptr, HexBin::decodeToXMLByte(u"0x"));
    // Empty and null text give no buffer although getDataLength reports 0 for them, so a null
    // result alone does not prove the text invalid.
    EXPECT_EQ(nullptr, HexBin::decodeToXMLByte(u""));
    EXPECT_EQ(nullptr, HexBin::decodeToXMLByte(nullptr));
}

TEST_F(HexBinTest, CanonicalRepresentation) {
    XMLCh* out = HexBin::getCanonicalRepresentation(u"0aff");
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(std::u16string(u"0AFF"), std::u16string(out));
    XMLString::release(&out);
    out = HexBin::getCanonicalRepresentation(u"09AbcD");
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(std::u16string(u"09ABCD"), std::u16string(out));
    XMLString::release(&out);
    EXPECT_EQ(nullptr, HexBin::getCanonicalRepresentation(u"abc"));
    EXPECT_EQ(nullptr, HexBin::getCanonicalRepresentation(u"ag"));
    EXPECT_EQ(nullptr, HexBin::getCanonicalRepresentation(nullptr));
}
