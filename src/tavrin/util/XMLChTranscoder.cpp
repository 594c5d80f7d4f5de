/*
 * Passes text through as raw memory, since the bytes already are XMLCh units. The work lies in
 * converting between byte counts and unit counts, so that only whole units are moved.
 */
#include <tavrin/util/XMLChTranscoder.hpp>

#include <algorithm>
#include <cstring>

namespace tavrinc_3_3 {

XMLChTranscoder::XMLChTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                 MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager) {}

XMLChTranscoder::~XMLChTranscoder() {}

XMLSize_t XMLChTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                         XMLCh* const toFill, const XMLSize_t maxChars,
                                         XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    // Division drops an incomplete last unit: 7 bytes with 2-byte units give 3 characters and
    // bytesEaten 6, leaving one byte for the caller.
    const XMLSize_t count = std::min(srcCount / sizeof(XMLCh), maxChars);
    if (count) {
        // memcpy puts no alignment demand on srcData, unlike reading it through an XMLCh pointer.
        std::memcpy(toFill, srcData, count * sizeof(XMLCh));
        std::memset(charSizes, sizeof(XMLCh), count);
    }
    bytesEaten = count * sizeof(XMLCh);
    return count;
}

XMLSize_t XMLChTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                       XMLByte* const toFill, const XMLSize_t maxBytes,
                                       XMLSize_t& charsEaten, const UnRepOpts) {
    const XMLSize_t count = std::min(srcCount, maxBytes / sizeof(XMLCh));
    if (count) std::memcpy(toFill, srcData, count * sizeof(XMLCh));
    charsEaten = count;
    // The result is in bytes while charsEaten is in units.
    return count * sizeof(XMLCh);
}

bool XMLChTranscoder::canTranscodeTo(const unsigned int) { return true; }

}  // namespace tavrinc_3_3
