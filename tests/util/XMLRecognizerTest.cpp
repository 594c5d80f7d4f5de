/*
 * Checks three static helpers of XMLRecognizer: the guess of an encoding from a document's first
 * bytes, the lookup from name to enumerator, and the way back from enumerator to name. The probe
 * test builds byte vectors, partly from the recognizer's own prefix constants, and sends them
 * through probe(), which supplies pointer and length. The name tests walk tables of expected
 * pairs, and an enumerator out of range must raise a coded exception.
 */
#include "TranscodeTestSupport.hpp"

#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLRecognizer.hpp>

using namespace transcode_test;

namespace {

Bytes prefix(const XMLByte* bytes, XMLSize_t len) { return Bytes(bytes, bytes + len); }

Bytes plus(Bytes b, std::initializer_list<XMLByte> more) {
    b.insert(b.end(), more);
    return b;
}

// An empty vector goes in as a null pointer with length 0, so the "empty" row also requires the
// probe to accept null when there is nothing to read.
XMLRecognizer::Encodings probe(const Bytes& b) {
    return XMLRecognizer::basicEncodingProbe(b.empty() ? nullptr : b.data(), b.size());
}

}  // namespace

TEST(XMLRecognizerTest, ProbeTable) {
    const Bytes ascii = prefix(XMLRecognizer::fgASCIIPre, XMLRecognizer::fgASCIIPreLen);
    const Bytes ebcdic = prefix(XMLRecognizer::fgEBCDICPre, XMLRecognizer::fgEBCDICPreLen);
    const Bytes utf16b = prefix(XMLRecognizer::fgUTF16BPre, XMLRecognizer::fgUTF16PreLen);
    const Bytes utf16l = prefix(XMLRecognizer::fgUTF16LPre, XMLRecognizer::fgUTF16PreLen);
    const Bytes ucs4b = prefix(XMLRecognizer::fgUCS4BPre, XMLRecognizer::fgUCS4PreLen);
    const Bytes ucs4l = prefix(XMLRecognizer::fgUCS4LPre, XMLRecognizer::fgUCS4PreLen);

    struct Case {
        const char* what;
        Bytes bytes;
        XMLRecognizer::Encodings expected;
    };
    // Length decides as much as content. FF FE 00 00 must give UCS-4 LE although it begins with
    // the UTF-16 LE mark, while FF FE 3C 00 stays UTF-16 LE. UTF-16 and UCS-4 prefixes match at
    // their exact length and give Utf8 when one byte is missing, but the EBCDIC prefix needs a
    // byte after it: 6 bytes give Utf8, 7 give Ebcdic.
    const Case cases[] = {
        {"empty", {}, XMLRecognizer::Utf8},
        {"one byte", {0x3C}, XMLRecognizer::Utf8},
        {"two-byte BE mark", {0xFE, 0xFF}, XMLRecognizer::Utf16BE},
        {"two-byte LE mark", {0xFF, 0xFE}, XMLRecognizer::Utf16LE},
        {"three bytes, other", {0xEF, 0xBB, 0xBF}, XMLRecognizer::Utf8},
        {"three bytes LE mark", {0xFF, 0xFE, 0x3C}, XMLRecognizer::Utf16LE},
        {"<?xm", {0x3C, 0x3F, 0x78, 0x6D}, XMLRecognizer::Utf8},
        {"<?xml ", ascii, XMLRecognizer::Utf8},
        {"UCS-4 BE mark", {0x00, 0x00, 0xFE, 0xFF}, XMLRecognizer::Ucs4BE},
        {"FF FE 00 00 is UCS-4 LE", {0xFF, 0xFE, 0x00, 0x00}, XMLRecognizer::Ucs4LE},
        {"FF FE 3C 00 is UTF-16 LE", {0xFF, 0xFE, 0x3C, 0x00}, XMLRecognizer::Utf16LE},
        {"FE FF 00 3C", {0xFE, 0xFF, 0x00, 0x3C}, XMLRecognizer::Utf16BE},
        {"UTF-16 BE prefix", utf16b, XMLRecognizer::Utf16BE},
        {"UTF-16 LE prefix", utf16l, XMLRecognizer::Utf16LE},
        {"UTF-16 BE prefix less one", Bytes(utf16b.begin(), utf16b.end() - 1), XMLRecognizer::Utf8},
        {"UCS-4 BE prefix", ucs4b, XMLRecognizer::Ucs4BE},
        {"UCS-4 LE prefix", ucs4l, XMLRecognizer::Ucs4LE},
        {"UCS-4 BE prefix less one", Bytes(ucs4b.begin(), ucs4b.end() - 1), XMLRecognizer::Utf8},
        {"UCS-4 LE prefix less one", Bytes(ucs4l.begin(), ucs4l.end() - 1), XMLRecognizer::Utf8},
        {"EBCDIC prefix, 6 bytes", ebcdic, XMLRecognizer::Utf8},
        {"EBCDIC prefix, 7 bytes", plus(ebcdic, {0x89}), XMLRecognizer::Ebcdic},
        {"plain text", {'h', 'e', 'l', 'l', 'o', '!', '!'}, XMLRecognizer::Utf8},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, probe(c.bytes)) << c.what;
}

TEST(XMLRecognizerTest, EncodingForNameIsExact) {
    const bool big = XMLPlatformUtils::fgXMLChBigEndian;
    struct Case {
        const XMLCh* name;
        XMLRecognizer::Encodings expected;
    };
    // Matching is case-sensitive, so "utf-8" is unlisted. "UTF-16" and "UCS4" name no byte order
    // and resolve to the host's. "EBCDIC" is unlisted here although nameForEncoding returns it, so
    // the two lookups are not full inverses.
    const Case cases[] = {
        {u"TAVRIN-XMLCH", XMLRecognizer::XMLChNative},
        {u"UTF-8", XMLRecognizer::Utf8},
        {u"UTF8", XMLRecognizer::Utf8},
        {u"utf-8", XMLRecognizer::UnlistedEncoding},
        {u"US-ASCII", XMLRecognizer::UsAscii},
        {u"USASCII", XMLRecognizer::UsAscii},
        {u"ASCII", XMLRecognizer::UsAscii},
        {u"US_ASCII", XMLRecognizer::UsAscii},
        {u"UTF-16 (LE)", XMLRecognizer::Utf16LE},
        {u"UTF-16LE", XMLRecognizer::Utf16LE},
        {u"UTF-16 (BE)", XMLRecognizer::Utf16BE},
        {u"UTF-16BE", XMLRecognizer::Utf16BE},
        {u"UTF-16", big ? XMLRecognizer::Utf16BE : XMLRecognizer::Utf16LE},
        {u"UCS-4 (LE)", XMLRecognizer::Ucs4LE},
        {u"UCS-4LE", XMLRecognizer::Ucs4LE},
        {u"UCS-4 (BE)", XMLRecognizer::Ucs4BE},
        {u"UCS-4BE", XMLRecognizer::Ucs4BE},
        {u"UCS4", big ? XMLRecognizer::Ucs4BE : XMLRecognizer::Ucs4LE},
        {u"EBCDIC", XMLRecognizer::UnlistedEncoding},
        {u"ISO-8859-1", XMLRecognizer::UnlistedEncoding},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, XMLRecognizer::encodingForName(c.name))
            << std::string(c.name, c.name + std::char_traits<XMLCh>::length(c.name));
    }
}

TEST(XMLRecognizerTest, NameForEncoding) {
    // The index in this array is the enumerator's numeric value, 0 to 7, so reordering Encodings
    // breaks the loop below.
    const XMLCh* const expected[] = {u"EBCDIC", u"UCS-4 (BE)", u"UCS-4 (LE)", u"US-ASCII",
                                     u"UTF-8", u"UTF-16 (BE)", u"UTF-16 (LE)", u"TAVRIN-XMLCH"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Units(expected[i]), Units(XMLRecognizer::nameForEncoding(XMLRecognizer::Encodings(i))));
    // 8 is the first value past the named encodings; it must throw instead of returning a null or
    // stale name.
    EXPECT_EQ(XMLExcepts::UnknownRecognizerEncoding, codeOf<RuntimeException>([] {
                  XMLRecognizer::nameForEncoding(XMLRecognizer::Encodings(8));
              }));
}
