#ifndef TAVRIN_UTIL_BASE64_HPP
#define TAVRIN_UTIL_BASE64_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Base64 encoding and decoding (standard alphabet, '=' padding). Results
/// are new arrays owned by the caller, allocated from the given manager.
class Base64 {
public:
    enum Conformance {
        /// Whitespace anywhere is dropped.
        RFC2045Rules = 0,
        /// Only single spaces between characters are allowed (and dropped).
        SchemaRules = 1
    };

    /// Lines of at most 60 characters, each ending in a line feed; the
    /// result is terminated with 0 and outputLength excludes the terminator.
    /// Null for null or empty input, a null outputLength or an oversized
    /// input.
    static XMLByte* encode(const XMLByte* const inputData, const XMLSize_t inputLength,
                           XMLSize_t* outputLength,
                           MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);

    /// The decoded bytes, terminated with 0 (outputLength excludes it), or
    /// null when the input is not valid Base64 under the conformance.
    static XMLByte* decode(const XMLByte* const inputData, XMLSize_t* outputLength,
                           MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager,
                           Conformance conform = RFC2045Rules);

    /// As decode; a unit above U+007F makes the input invalid.
    static XMLByte* decodeToXMLByte(const XMLCh* const inputData, XMLSize_t* outputLength,
                                    MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager,
                                    Conformance conform = RFC2045Rules);

    /// The decoded length, or -1 when invalid.
    static int getDataLength(const XMLCh* const inputData,
                             MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager,
                             Conformance conform = RFC2045Rules);

    /// The input without its whitespace, once checked to decode; null when
    /// invalid.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const inputData,
                                             MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager,
                                             Conformance conform = RFC2045Rules);

private:
    Base64() = delete;
};

}  // namespace tavrinc_3_3

#endif
