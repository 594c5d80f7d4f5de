/*
 * Moves text between UTF-16 bytes and XMLCh units by plain copying, exchanging the two bytes of
 * each unit when fSwapped is set. Both directions convert as many whole units as input and room
 * allow, then report how much input was used so that the caller can resume there. No unit is
 * examined, so a surrogate pair may be split between two calls.
 */
#include <tavrin/util/XMLUTF16Transcoder.hpp>

#include <algorithm>
#include <cstring>

namespace tavrinc_3_3 {

namespace {

// Copies count 16-bit units from src to dst, exchanging the two bytes of
// each. Written so that the compiler turns it into a vector loop.
void swapCopy(XMLCh* const dst, const XMLByte* const src, const XMLSize_t count) {
    for (XMLSize_t i = 0; i < count; ++i) {
        XMLUInt16 v;
        // memcpy because src may lie at an odd address, where a direct 16-bit read is not allowed.
        std::memcpy(&v, src + i * 2, 2);
        // 4100 hex becomes 0041.
        dst[i] = static_cast<XMLCh>(static_cast<XMLUInt16>((v << 8) | (v >> 8)));
    }
}

void swapCopyOut(XMLByte* const dst, const XMLCh* const src, const XMLSize_t count) {
    for (XMLSize_t i = 0; i < count; ++i) {
        const XMLUInt16 v = src[i];
        const XMLUInt16 s = static_cast<XMLUInt16>((v << 8) | (v >> 8));
        std::memcpy(dst + i * 2, &s, 2);
    }
}

}  // namespace

XMLUTF16Transcoder::XMLUTF16Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       const bool swapped, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager), fSwapped(swapped) {}

XMLUTF16Transcoder::~XMLUTF16Transcoder() {}

XMLSize_t XMLUTF16Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    // An odd last byte is not counted: 7 bytes give 3 units and bytesEaten 6.
    const XMLSize_t count = std::min(srcCount / 2, maxChars);
    if (count) {
        if (fSwapped) swapCopy(toFill, srcData, count);
        else std::memcpy(toFill, srcData, count * 2);
        // Each half of a surrogate pair counts as 2 bytes of its own.
        std::memset(charSizes, 2, count);
    }
    bytesEaten = count * 2;
    return count;
}

XMLSize_t XMLUTF16Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts) {
    // An odd byte of room stays unused.
    const XMLSize_t count = std::min(srcCount, maxBytes / 2);
    if (count) {
        if (fSwapped) swapCopyOut(toFill, srcData, count);
        else std::memcpy(toFill, srcData, count * 2);
    }
    charsEaten = count;
    return count * 2;
}

bool XMLUTF16Transcoder::canTranscodeTo(const unsigned int) { return true; }

}  // namespace tavrinc_3_3
