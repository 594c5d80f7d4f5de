/*
 * Checks Base64 encoding, decoding, data length and canonical form against fixed strings. Small
 * helpers call the codec, copy the returned buffer into a string, release the buffer and turn a
 * null result into "<null>", so one comparison covers both success and rejection. The fixture
 * initializes the platform before the first test, because the helpers pass the global memory
 * manager to the codec. Text is decoded under RFC2045Rules unless a test asks for SchemaRules,
 * which accept less whitespace.
 */
#include <tavrin/util/Base64.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class Base64Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

const XMLByte* bytes(const char* s) { return reinterpret_cast<const XMLByte*>(s); }

// Encodes and returns the text; checks the reported length and terminator.
std::string encode(const std::string& data) {
    // No test here produces this length, so a call that leaves it unwritten is noticed.
    XMLSize_t len = 12345;
    XMLByte* out = Base64::encode(bytes(data.data()), data.size(), &len);
    if (!out) return "<null>";
    std::string result(reinterpret_cast<char*>(out), len);
    // The terminator sits one past the reported length and has to be read before the buffer is
    // released.
    EXPECT_EQ(0, out[len]);
    XMLString::release(&out);
    return result;
}

// Decodes bytes; "<null>" when invalid.
std::string decode(const char* text, Base64::Conformance conform = Base64::RFC2045Rules) {
    XMLSize_t len = 12345;
    XMLByte* out = Base64::decode(bytes(text), &len, XMLPlatformUtils::fgMemoryManager, conform);
    if (!out) {
        // Rejected input must also overwrite the 12345 with zero, not just return null.
        EXPECT_EQ(0u, len);
        return "<null>";
    }
    std::string result(reinterpret_cast<char*>(out), len);
    EXPECT_EQ(0, out[len]);
    XMLString::release(&out);
    return result;
}

std::string decodeXMLCh(const std::u16string& text, Base64::Conformance conform = Base64::RFC2045Rules) {
    XMLSize_t len = 12345;
    XMLByte* out = Base64::decodeToXMLByte(text.c_str(), &len, XMLPlatformUtils::fgMemoryManager, conform);
    if (!out) return "<null>";
    std::string result(reinterpret_cast<char*>(out), len);
    XMLString::release(&out);
    return result;
}

std::u16string canonical(const XMLCh* text, Base64::Conformance conform = Base64::RFC2045Rules) {
    XMLCh* out = Base64::getCanonicalRepresentation(text, XMLPlatformUtils::fgMemoryManager, conform);
    if (!out) return u"<null>";
    // This call reports no length, so the copy relies on the null terminator.
    std::u16string result(out);
    XMLString::release(&out);
    return result;
}

}  // namespace

TEST_F(Base64Test, EncodeGroupsAndLines) {
    EXPECT_EQ("YWJj\n", encode("abc"));
    EXPECT_EQ("YQ==\n", encode("a"));
    EXPECT_EQ("YWI=\n", encode("ab"));
    // The size is passed explicitly because the data starts with a null byte. The six bytes form
    // two groups: 00 01 02 gives AAEC and fd fe ff gives /f7/.
    EXPECT_EQ("AAEC/f7/\n", encode(std::string("\x00\x01\x02\xfd\xfe\xff", 6)));

    // 45 bytes are 15 groups of three, hence 60 characters plus the newline, 61 in all.
    const std::string line45(45, 'x');
    const std::string enc45 = encode(line45);
    ASSERT_EQ(61u, enc45.size());
    EXPECT_EQ('\n', enc45[60]);
    EXPECT_EQ(60u, enc45.find('\n'));  // one line only

    // The 46th byte opens a second line with one padded group: 61 + 4 + 1 = 66.
    const std::string enc46 = encode(line45 + "y");
    ASSERT_EQ(66u, enc46.size());
    EXPECT_EQ(enc45, enc46.substr(0, 61));
    EXPECT_EQ("eQ==\n", enc46.substr(61));

    // 90 bytes: exactly two full lines, no empty line after them.
    const std::string enc90 = encode(std::string(90, 'z'));
    // Two lines of 61 characters, with the newlines at 60 and 61 + 60 = 121.
    ASSERT_EQ(122u, enc90.size());
    EXPECT_EQ('\n', enc90[60]);
    EXPECT_EQ('\n', enc90[121]);
}

TEST_F(Base64Test, EncodeRejects) {
    // Null data, a zero length and a missing length pointer each give null, so an empty input has
    // no encoded form.
    XMLSize_t len = 0;
    EXPECT_EQ(nullptr, Base64::encode(nullptr, 3, &len));
    EXPECT_EQ(nullptr, Base64::encode(bytes("abc"), 0, &len));
    EXPECT_EQ(nullptr, Base64::encode(bytes("abc"), 3, nullptr));
    // A length whose output size cannot be computed.
    EXPECT_EQ(nullptr, Base64::encode(bytes("abc"), static_cast<XMLSize_t>(-1), &len));
}

TEST_F(Base64Test, RoundTripsAllByteValues) {
    std::string data;
    // 7 and 256 share no factor, so 256 consecutive steps visit each byte value once.
    for (int i = 0; i < 256 * 3; ++i) data += static_cast<char>(i * 7 % 256);
    // The short lengths cover the padding forms, 44 to 46 straddle the line break at 45, and 767 =
    // 255 * 3 + 2 ends in a padded group. The encoder's newlines decode because the default rules
    // accept them.
    for (std::size_t n : {1, 2, 3, 4, 44, 45, 46, 256, 767}) {
        const std::string part = data.substr(0, n);
        EXPECT_EQ(part, decode(encode(part).c_str())) << n;
    }
}

TEST_F(Base64Test, DecodeCases) {
    struct Case {
        const char* text;
        const char* rfc;     // result under RFC2045Rules
        const char* schema;  // result under SchemaRules
    };
    // Unused bits, traced: in "YR==" R is 17 = 010001, and its low four bits belong to no byte,
    // yet are not zero. In "YWJ=" J is 9 = 001001, with low two bits 01. SchemaRules take a single
    // space between characters, but no leading, trailing or doubled space and no newline.
    const Case cases[] = {
        {"YQ==", "a", "a"},
        {"YWI=", "ab", "ab"},
        {"YWJj", "abc", "abc"},
        {"YR==", "<null>", "<null>"},   // unused bits set
        {"YWJ=", "<null>", "<null>"},   // unused bits set
        {"YWJj\nYWJj", "abcabc", "<null>"},
        {"YW Jj", "abc", "abc"},
        {"YW  Jj", "abc", "<null>"},    // two spaces
        {" YWJj", "abc", "<null>"},
        {"YWJj ", "abc", "<null>"},
        {"\tY W\r\nJ j ", "abc", "<null>"},
        {"YWJ", "<null>", "<null>"},     // not a multiple of 4
        {"Y===", "<null>", "<null>"},
        {"=YWJ", "<null>", "<null>"},
        {"YQ==YWJj", "<null>", "<null>"}, // pad before the last quad
        {"YQ=a", "<null>", "<null>"},
        {"YW*j", "<null>", "<null>"},
        {" ", "<null>", "<null>"},
        {"\n\n", "<null>", "<null>"},
        {"", "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        // The quotes in the message make leading and trailing whitespace visible.
        EXPECT_EQ(c.rfc, decode(c.text, Base64::RFC2045Rules)) << '"' << c.text << '"';
        EXPECT_EQ(c.schema, decode(c.text, Base64::SchemaRules)) << '"' << c.text << '"';
    }
    // Null input clears the length as rejected text does.
    XMLSize_t len = 7;
    EXPECT_EQ(nullptr, Base64::decode(nullptr, &len));
    EXPECT_EQ(0u, len);
}

TEST_F(Base64Test, XMLChInputRejectsUnitsAboveAscii) {
    EXPECT_EQ("abc", decodeXMLCh(u"YWJj"));
    EXPECT_EQ("abc", decodeXMLCh(u"YW Jj", Base64::SchemaRules));
    // U+0159 and U+4159 have the low byte 'Y'; U+00D9 is not ASCII either.
    EXPECT_EQ("<null>", decodeXMLCh(u"\u0159WJj"));
    // Narrowing the units to bytes before checking them would decode this as "abc".
    EXPECT_EQ("<null>", decodeXMLCh(u"\u4159WJj"));
    EXPECT_EQ("<null>", decodeXMLCh(u"YWJ\u00D9"));
    // The bad unit follows a complete group, so the check has to reach the end of the text.
    EXPECT_EQ("<null>", decodeXMLCh(u"YWJj\u0080"));
    EXPECT_EQ("<null>", decodeXMLCh(u""));
    XMLSize_t len = 9;
    EXPECT_EQ(nullptr, Base64::decodeToXMLByte(nullptr, &len));
}

TEST_F(Base64Test, DataLengthAndCanonicalForm) {
    EXPECT_EQ(3, Base64::getDataLength(u"YWJj"));
    EXPECT_EQ(1, Base64::getDataLength(u"YQ=="));
    // "YWJj" holds three bytes and "ZGU=" two, and the space counts for nothing.
    EXPECT_EQ(5, Base64::getDataLength(u"YWJj ZGU=", XMLPlatformUtils::fgMemoryManager, Base64::SchemaRules));
    // Failure is -1, not 0, and that includes empty and null text.
    EXPECT_EQ(-1, Base64::getDataLength(u"YR=="));
    EXPECT_EQ(-1, Base64::getDataLength(u"YW  Jj", XMLPlatformUtils::fgMemoryManager, Base64::SchemaRules));
    EXPECT_EQ(-1, Base64::getDataLength(u"\u0159WJj"));
    EXPECT_EQ(-1, Base64::getDataLength(u""));
    EXPECT_EQ(-1, Base64::getDataLength(nullptr));

    // The canonical form drops whitespace and, unlike the encoder, adds no newline.
    EXPECT_EQ(u"YWJjZGU=", canonical(u" YW\nJj\tZGU= "));
    EXPECT_EQ(u"YWJjZGU=", canonical(u"YWJj ZGU=", Base64::SchemaRules));
    // The newline breaks SchemaRules, so the text is rejected instead of being cleaned up.
    EXPECT_EQ(u"<null>", canonical(u"YWJj\nZGU=", Base64::SchemaRules));
    EXPECT_EQ(u"<null>", canonical(u"YWJ"));
    EXPECT_EQ(u"<null>", canonical(nullptr));
}
