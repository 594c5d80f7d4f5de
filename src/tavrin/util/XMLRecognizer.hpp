#ifndef TAVRIN_UTIL_XMLRECOGNIZER_HPP
#define TAVRIN_UTIL_XMLRECOGNIZER_HPP

#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Senses the encoding family of an entity from its first bytes, before its
/// encoding declaration has been read. All members are static.
class XMLRecognizer {
public:
    enum Encodings {
        Ebcdic = 0,
        Ucs4BE = 1,
        Ucs4LE = 2,
        UsAscii = 3,
        Utf8 = 4,
        Utf16BE = 5,
        Utf16LE = 6,
        XMLChNative = 7,

        Encodings_Count = 8,
        Encodings_Min = Ebcdic,
        Encodings_Max = XMLChNative,
        OtherEncoding = 999,
        UnlistedEncoding = 999
    };

    /// The family of the count bytes at rawBuffer.
    static Encodings basicEncodingProbe(const XMLByte* const rawBuffer, const XMLSize_t rawByteCount);
    /// Exact, case-sensitive match of a few well-known names; 999 otherwise.
    static Encodings encodingForName(const XMLCh* const theEncName);
    /// The name of a family (a static string); RuntimeException for 8 or more.
    static const XMLCh* nameForEncoding(const Encodings theEncoding,
                                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    static const char fgXMLDeclString[];
    static const XMLByte fgASCIIPre[];
    static const XMLSize_t fgASCIIPreLen;
    static const XMLByte fgEBCDICPre[];
    static const XMLSize_t fgEBCDICPreLen;
    static const XMLByte fgUTF16BPre[];
    static const XMLByte fgUTF16LPre[];
    static const XMLSize_t fgUTF16PreLen;
    static const XMLByte fgUCS4BPre[];
    static const XMLByte fgUCS4LPre[];
    static const XMLSize_t fgUCS4PreLen;
    static const XMLByte fgUTF8BOM[];
    static const XMLSize_t fgUTF8BOMLen;

private:
    XMLRecognizer() = delete;
};

}  // namespace tavrinc_3_3

#endif
