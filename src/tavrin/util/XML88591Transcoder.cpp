/*
 * Converts ISO-8859-1 by widening bytes to characters and narrowing them back, with no table,
 * because the values are the same on both sides. Each call handles as many units as both buffers
 * allow and reports that number both as its result and through its reference argument.
 */
#include <tavrin/util/XML88591Transcoder.hpp>

#include <algorithm>
#include <cstring>

namespace tavrinc_3_3 {

XML88591Transcoder::XML88591Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager) {}

XML88591Transcoder::~XML88591Transcoder() {}

XMLSize_t XML88591Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    const XMLSize_t countToDo = std::min(srcCount, maxChars);
    for (XMLSize_t index = 0; index < countToDo; ++index) toFill[index] = srcData[index];
    // Every character came from one byte, so the sizes can be filled in a single call.
    if (countToDo) std::memset(charSizes, 1, countToDo);
    bytesEaten = countToDo;
    return countToDo;
}

XMLSize_t XML88591Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts options) {
    const XMLSize_t countToDo = std::min(srcCount, maxBytes);
    for (XMLSize_t index = 0; index < countToDo; ++index) {
        const XMLCh ch = srcData[index];
        // Tests single UTF-16 units, so a character stored as a surrogate pair fails twice and,
        // when replacing, yields two 0x1A bytes.
        if (ch >= 0x100) {
            if (options == ThrowOnUnrepresentable) throwUnrepresentable(ch);
            toFill[index] = 0x1A;
        } else {
            toFill[index] = static_cast<XMLByte>(ch);
        }
    }
    charsEaten = countToDo;
    return countToDo;
}

// Takes the value unnarrowed, so 0xFF passes and 0x100 does not.
bool XML88591Transcoder::canTranscodeTo(const unsigned int toCheck) { return toCheck < 0x100; }

}  // namespace tavrinc_3_3
