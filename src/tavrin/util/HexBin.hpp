#ifndef TAVRIN_UTIL_HEXBIN_HPP
#define TAVRIN_UTIL_HEXBIN_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Hexadecimal encoding of binary data: an even number of the characters
/// 0-9, a-f, A-F, two per byte, high nibble first.
class HexBin {
public:
    /// Length / 2, or -1 when not valid hex (0 for null or empty).
    static int getDataLength(const XMLCh* const hexData);
    /// True for valid hex; null and empty strings count as valid.
    static bool isArrayByteHex(const XMLCh* const hexData);
    /// The bytes with a 0 terminator, or null when the input is null,
    /// empty or not valid hex.
    static XMLByte* decodeToXMLByte(const XMLCh* const hexData,
                                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A copy with 'a'-'f' upper-cased, or null when not valid hex (or null).
    static XMLCh* getCanonicalRepresentation(const XMLCh* const hexData,
                                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    HexBin() = delete;
};

}  // namespace tavrinc_3_3

#endif
