#ifndef TAVRIN_UTIL_REGX_REGXUTIL_HPP
#define TAVRIN_UTIL_REGX_REGXUTIL_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Character helpers of the regular-expression engine.
class RegxUtil {
public:
    static XMLInt32 composeFromSurrogate(const XMLCh high, const XMLCh low) {
        return (XMLInt32(high) << 10) + XMLInt32(low) - 0x35FDC00;
    }
    static bool isHighSurrogate(const XMLInt32 ch) { return (ch & 0xFC00) == 0xD800 && ch <= 0xFFFF; }
    static bool isLowSurrogate(const XMLInt32 ch) { return (ch & 0xFC00) == 0xDC00 && ch <= 0xFFFF; }
    static bool isEOLChar(const XMLCh ch) {
        return ch == 0x0A || ch == 0x0D || ch == 0x2028 || ch == 0x2029;
    }
    /// A supplementary code point as a new two-unit string (caller frees it).
    static XMLCh* decomposeToSurrogates(XMLInt32 ch, MemoryManager* const manager);
    static void decomposeToSurrogates(XMLInt32 ch, XMLCh& high, XMLCh& low);
    /// A new copy of the pattern with white space and '#' comments removed.
    static XMLCh* stripExtendedComment(const XMLCh* const expression,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    RegxUtil() = delete;
};

}  // namespace tavrinc_3_3

#endif
