/*
 * Guesses an encoding family from the leading bytes of an entity and maps between families and
 * their names. The probe compares the buffer with byte order marks and with encoded forms of the
 * opening of an XML declaration, and it answers Utf8 when nothing matches. The name functions work
 * on fixed tables and literals, so nothing here keeps state between calls. The numeric values of
 * the Encodings enum tie the parts together, because they index the name table.
 */
#include <tavrin/util/XMLRecognizer.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

const char XMLRecognizer::fgXMLDeclString[] = "<?xml ";

const XMLByte XMLRecognizer::fgASCIIPre[] = {0x3C, 0x3F, 0x78, 0x6D, 0x6C, 0x20};
// Each length must equal the size of its array, since startsWith compares that many bytes. The six
// characters take 6 bytes here, 12 in the two-byte forms and 24 in the four-byte forms.
const XMLSize_t XMLRecognizer::fgASCIIPreLen = 6;
const XMLByte XMLRecognizer::fgEBCDICPre[] = {0x4C, 0x6F, 0xA7, 0x94, 0x93, 0x40};
const XMLSize_t XMLRecognizer::fgEBCDICPreLen = 6;
const XMLByte XMLRecognizer::fgUTF16BPre[] = {0x00, 0x3C, 0x00, 0x3F, 0x00, 0x78,
                                              0x00, 0x6D, 0x00, 0x6C, 0x00, 0x20};
const XMLByte XMLRecognizer::fgUTF16LPre[] = {0x3C, 0x00, 0x3F, 0x00, 0x78, 0x00,
                                              0x6D, 0x00, 0x6C, 0x00, 0x20, 0x00};
const XMLSize_t XMLRecognizer::fgUTF16PreLen = 12;
const XMLByte XMLRecognizer::fgUCS4BPre[] = {0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x3F,
                                             0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00, 0x6D,
                                             0x00, 0x00, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x20};
const XMLByte XMLRecognizer::fgUCS4LPre[] = {0x3C, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00,
                                             0x78, 0x00, 0x00, 0x00, 0x6D, 0x00, 0x00, 0x00,
                                             0x6C, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00};
const XMLSize_t XMLRecognizer::fgUCS4PreLen = 24;
const XMLByte XMLRecognizer::fgUTF8BOM[] = {0xEF, 0xBB, 0xBF};
const XMLSize_t XMLRecognizer::fgUTF8BOMLen = 3;

namespace {

// Names of the families, indexed by Encodings.
const XMLCh gEncodingNameEBCDIC[] = u"EBCDIC";
const XMLCh gEncodingNameUCS4B[] = u"UCS-4 (BE)";
const XMLCh gEncodingNameUCS4L[] = u"UCS-4 (LE)";
const XMLCh gEncodingNameUSASCII[] = u"US-ASCII";
const XMLCh gEncodingNameUTF8[] = u"UTF-8";
const XMLCh gEncodingNameUTF16B[] = u"UTF-16 (BE)";
const XMLCh gEncodingNameUTF16L[] = u"UTF-16 (LE)";
const XMLCh gEncodingNameXMLCh[] = u"TAVRIN-XMLCH";

// The order must follow the enum values 0 to 7. A new family needs its entry at the same position,
// or nameForEncoding returns the wrong name.
const XMLCh* const gEncodingNameMap[XMLRecognizer::Encodings_Count] = {
    gEncodingNameEBCDIC, gEncodingNameUCS4B,  gEncodingNameUCS4L,  gEncodingNameUSASCII,
    gEncodingNameUTF8,   gEncodingNameUTF16B, gEncodingNameUTF16L, gEncodingNameXMLCh};

// The length test comes first, so memcmp never reads past the count bytes that the caller
// supplied.
bool startsWith(const XMLByte* const buf, const XMLSize_t count, const XMLByte* const pre,
                const XMLSize_t preLen) {
    return count >= preLen && std::memcmp(buf, pre, preLen) == 0;
}

// Looks at the byte of a 16-bit 1 that is stored first: it is 0 on a big-endian host and 1 on a
// little-endian one. Copying with memcpy avoids any aliasing problem.
bool hostIsBigEndian() {
    const XMLUInt16 probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

}  // namespace

// Tests run from the most common case to the rarest, and the first match wins. Null, empty and
// unrecognised input all give Utf8, so the caller gets a usable family in every case and no error.
XMLRecognizer::Encodings XMLRecognizer::basicEncodingProbe(const XMLByte* const rawBuffer,
                                                           const XMLSize_t rawByteCount) {
    if (rawBuffer == nullptr) return Utf8;

    // "<?xml " in an ASCII-compatible encoding.
    if (startsWith(rawBuffer, rawByteCount, fgASCIIPre, fgASCIIPreLen)) return Utf8;

    // A single byte cannot hold a byte order mark, and the tests below read rawBuffer[1].
    if (rawByteCount < 2) return Utf8;

    // With two or three bytes only the two-byte marks can be checked, because the four-byte tests
    // further down would read beyond the input.
    if (rawByteCount < 4) {
        if (rawBuffer[0] == 0xFE && rawBuffer[1] == 0xFF) return Utf16BE;
        if (rawBuffer[0] == 0xFF && rawBuffer[1] == 0xFE) return Utf16LE;
        return Utf8;
    }

    // Byte order marks; the UCS-4 forms first, since FF FE 00 00 also
    // starts like the UTF-16 little-endian mark.
    if (rawBuffer[0] == 0x00 && rawBuffer[1] == 0x00 && rawBuffer[2] == 0xFE && rawBuffer[3] == 0xFF)
        return Ucs4BE;
    if (rawBuffer[0] == 0xFF && rawBuffer[1] == 0xFE && rawBuffer[2] == 0x00 && rawBuffer[3] == 0x00)
        return Ucs4LE;
    if (rawBuffer[0] == 0xFE && rawBuffer[1] == 0xFF) return Utf16BE;
    if (rawBuffer[0] == 0xFF && rawBuffer[1] == 0xFE) return Utf16LE;

    // "<?xml " in the wide encodings, without a byte order mark.
    if (rawBuffer[0] == 0x00 || rawBuffer[0] == 0x3C) {
        // These tests need the whole prefix. A two-byte encoded declaration cut off at 11 bytes
        // matches none of them and ends as Utf8.
        if (startsWith(rawBuffer, rawByteCount, fgUCS4BPre, fgUCS4PreLen)) return Ucs4BE;
        if (startsWith(rawBuffer, rawByteCount, fgUCS4LPre, fgUCS4PreLen)) return Ucs4LE;
        if (startsWith(rawBuffer, rawByteCount, fgUTF16BPre, fgUTF16PreLen)) return Utf16BE;
        if (startsWith(rawBuffer, rawByteCount, fgUTF16LPre, fgUTF16PreLen)) return Utf16LE;
    }

    // EBCDIC needs at least one byte beyond the prefix.
    if (rawByteCount > fgEBCDICPreLen && std::memcmp(rawBuffer, fgEBCDICPre, fgEBCDICPreLen) == 0)
        return Ebcdic;

    // Input that starts with the UTF-8 byte order mark also ends here, as it matches no earlier
    // test.
    return Utf8;
}

XMLRecognizer::Encodings XMLRecognizer::encodingForName(const XMLCh* const encName) {
    if (encName == nullptr) return UnlistedEncoding;
    // The pointer comparison is a shortcut for callers that pass the library's own constant; other
    // strings are compared by content.
    if (encName == XMLUni::fgXMLChEncodingString || XMLString::equals(encName, gEncodingNameXMLCh))
        return XMLChNative;
    if (XMLString::equals(encName, u"UTF-8") || XMLString::equals(encName, u"UTF8")) return Utf8;
    if (XMLString::equals(encName, u"US-ASCII") || XMLString::equals(encName, u"USASCII") ||
        XMLString::equals(encName, u"ASCII") || XMLString::equals(encName, u"US_ASCII"))
        return UsAscii;
    if (XMLString::equals(encName, u"UTF-16 (LE)") || XMLString::equals(encName, u"UTF-16LE"))
        return Utf16LE;
    if (XMLString::equals(encName, u"UTF-16 (BE)") || XMLString::equals(encName, u"UTF-16BE"))
        return Utf16BE;
    // The name gives no byte order, so the host's own order is assumed: Utf16LE on a little-endian
    // machine. UCS4 below is handled in the same way.
    if (XMLString::equals(encName, u"UTF-16")) return hostIsBigEndian() ? Utf16BE : Utf16LE;
    if (XMLString::equals(encName, u"UCS-4 (LE)") || XMLString::equals(encName, u"UCS-4LE"))
        return Ucs4LE;
    if (XMLString::equals(encName, u"UCS-4 (BE)") || XMLString::equals(encName, u"UCS-4BE"))
        return Ucs4BE;
    if (XMLString::equals(encName, u"UCS4")) return hostIsBigEndian() ? Ucs4BE : Ucs4LE;
    return UnlistedEncoding;
}

const XMLCh* XMLRecognizer::nameForEncoding(const Encodings theEncoding, MemoryManager* const manager) {
    // The unsigned cast makes one test cover both ends: a negative value turns into a very large
    // one and is refused, as is 999.
    if (static_cast<unsigned int>(theEncoding) >= static_cast<unsigned int>(Encodings_Count))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownRecognizerEncoding, manager);
    return gEncodingNameMap[theEncoding];
}

}  // namespace tavrinc_3_3
