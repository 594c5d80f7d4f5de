/*
 * Validates, measures, decodes and upper-cases hexadecimal text. The public methods share one
 * scan, checkHex, which gives both the verdict and the length, so the decoding and copying loops
 * need no checks of their own. Buffers they return come from the given manager.
 */
#include <tavrin/util/HexBin.hpp>

#include <tavrin/util/MemoryManager.hpp>

#include <limits>

namespace tavrinc_3_3 {

namespace {

// The value of a hex digit, or -1.
inline int hexValue(const XMLCh ch) {
    if (ch >= u'0' && ch <= u'9') return ch - u'0';
    if (ch >= u'a' && ch <= u'f') return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F') return ch - u'A' + 10;
    return -1;
}

// The length of valid hex text, or false.
bool checkHex(const XMLCh* const hexData, XMLSize_t& len) {
    len = 0;
    // Null passes with length 0, so methods that must read the text test for null themselves.
    if (!hexData) return true;
    while (hexData[len]) {
        if (hexValue(hexData[len]) < 0) return false;
        ++len;
    }
    return len % 2 == 0;
}

}  // namespace

int HexBin::getDataLength(const XMLCh* const hexData) {
    XMLSize_t len;
    if (!checkHex(hexData, len)) return -1;
    // A byte count too large for the int result is reported like invalid text.
    if (len / 2 > static_cast<XMLSize_t>(std::numeric_limits<int>::max())) return -1;
    return static_cast<int>(len / 2);
}

bool HexBin::isArrayByteHex(const XMLCh* const hexData) {
    XMLSize_t len;
    return checkHex(hexData, len);
}

XMLByte* HexBin::decodeToXMLByte(const XMLCh* const hexData, MemoryManager* const manager) {
    XMLSize_t len;
    if (!hexData || !checkHex(hexData, len) || len == 0) return nullptr;
    const XMLSize_t outLen = len / 2;
    // Decoded bytes may themselves be 0, so the terminator does not mark the length; getDataLength
    // gives it.
    XMLByte* const out = static_cast<XMLByte*>(manager->allocate(outLen + 1));
    // For "2F" the digits are 2 and 15, giving (2 << 4) | 15 = 47.
    for (XMLSize_t i = 0; i < outLen; ++i)
        out[i] = static_cast<XMLByte>((hexValue(hexData[2 * i]) << 4) | hexValue(hexData[2 * i + 1]));
    out[outLen] = 0;
    return out;
}

XMLCh* HexBin::getCanonicalRepresentation(const XMLCh* const hexData, MemoryManager* const manager) {
    XMLSize_t len;
    if (!hexData || !checkHex(hexData, len)) return nullptr;
    XMLCh* const out = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    for (XMLSize_t i = 0; i < len; ++i) {
        const XMLCh ch = hexData[i];
        out[i] = (ch >= u'a' && ch <= u'f') ? static_cast<XMLCh>(ch - u'a' + u'A') : ch;
    }
    out[len] = 0;
    return out;
}

}  // namespace tavrinc_3_3
