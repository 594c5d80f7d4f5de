/*
 * Converts 7-bit ASCII in both directions, copying values below 0x80 unchanged. The two directions
 * treat other values differently: a high input byte is an error that may be put off to the next
 * call, while a high output character is either reported or replaced, as the caller's option says.
 */
#include <tavrin/util/XMLASCIITranscoder.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>

namespace tavrinc_3_3 {

XMLASCIITranscoder::XMLASCIITranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                       MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager) {}

XMLASCIITranscoder::~XMLASCIITranscoder() {}

XMLSize_t XMLASCIITranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                            XMLCh* const toFill, const XMLSize_t maxChars,
                                            XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    const XMLSize_t countToDo = std::min(srcCount, maxChars);
    XMLSize_t index = 0;
    for (; index < countToDo; ++index) {
        const XMLByte b = srcData[index];
        // A high byte at index 32 or lower throws at once. At index 40 the loop stops, 40
        // characters are returned, and the next call meets the same byte at index 0 and throws.
        if (b >= 0x80) {
            // Hand back what was decoded so far when there is a fair amount
            // of it; the next call starts at this byte and reports it.
            if (index > 32) break;
            XMLCh tmpBuf[17];
            XMLString::binToText(static_cast<unsigned int>(b), tmpBuf, 16, 16, getMemoryManager());
            ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::Char0xRepresentableEncoding, tmpBuf,
                                getEncodingName(), getMemoryManager());
        }
        toFill[index] = b;
        // Filled one by one because the loop may stop before countToDo.
        charSizes[index] = 1;
    }
    // Skipped when the loop throws, so the caller gets no count for characters already written to
    // toFill.
    bytesEaten = index;
    return index;
}

XMLSize_t XMLASCIITranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                          XMLByte* const toFill, const XMLSize_t maxBytes,
                                          XMLSize_t& charsEaten, const UnRepOpts options) {
    const XMLSize_t countToDo = std::min(srcCount, maxBytes);
    XMLSize_t index = 0;
    for (; index < countToDo; ++index) {
        const XMLCh ch = srcData[index];
        // Each half of a surrogate pair is tested by itself, so replacing such a character writes
        // two 0x1A bytes.
        if (ch >= 0x80) {
            if (options == ThrowOnUnrepresentable) throwUnrepresentable(ch);
            toFill[index] = 0x1A;
        } else {
            toFill[index] = static_cast<XMLByte>(ch);
        }
    }
    charsEaten = index;
    return index;
}

bool XMLASCIITranscoder::canTranscodeTo(const unsigned int toCheck) { return toCheck < 0x80; }

}  // namespace tavrinc_3_3
