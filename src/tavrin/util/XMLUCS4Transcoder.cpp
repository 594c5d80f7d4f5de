#include <tavrin/util/XMLUCS4Transcoder.hpp>
#include <tavrin/util/TranscodingException.hpp>

#include <cstring>

namespace tavrinc_3_3 {

XMLUCS4Transcoder::XMLUCS4Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                     const bool swapped, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager), fSwapped(swapped) {}

XMLUCS4Transcoder::~XMLUCS4Transcoder() {}

XMLSize_t XMLUCS4Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                           XMLCh* const toFill, const XMLSize_t maxChars,
                                           XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    const XMLByte* srcPtr = srcData;
    const XMLByte* const srcEnd = srcData + (srcCount & ~XMLSize_t(3));
    XMLCh* outPtr = toFill;
    XMLCh* const outEnd = toFill + maxChars;
    unsigned char* sizePtr = charSizes;

    while (srcPtr < srcEnd && outPtr < outEnd) {
        UCS4Ch value;
        std::memcpy(&value, srcPtr, 4);
        if (fSwapped)
            value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);

        if (value > 0x10FFFF) {
            // Not a Unicode scalar value. Hand back a fair amount of output
            // first; the next call starts at this unit and reports it.
            if (outPtr - toFill > 32) break;
            ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                               getMemoryManager());
        }

        if (value >= 0x10000) {
            if (outPtr + 1 >= outEnd) break;
            value -= 0x10000;
            *outPtr++ = static_cast<XMLCh>((value >> 10) + 0xD800);
            *outPtr++ = static_cast<XMLCh>((value & 0x3FF) | 0xDC00);
            *sizePtr++ = 4;
            *sizePtr++ = 0;
        } else {
            *outPtr++ = static_cast<XMLCh>(value);
            *sizePtr++ = 4;
        }
        srcPtr += 4;
    }

    bytesEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

XMLSize_t XMLUCS4Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                         XMLByte* const toFill, const XMLSize_t maxBytes,
                                         XMLSize_t& charsEaten, const UnRepOpts) {
    const XMLCh* srcPtr = srcData;
    const XMLCh* const srcEnd = srcData + srcCount;
    XMLByte* outPtr = toFill;
    XMLByte* const outEnd = toFill + (maxBytes & ~XMLSize_t(3));

    while (srcPtr < srcEnd && outPtr < outEnd) {
        UCS4Ch value = *srcPtr;
        XMLSize_t used = 1;
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (srcPtr + 1 == srcEnd) break;
            const XMLCh low = srcPtr[1];
            if (low < 0xDC00 || low > 0xDFFF)
                ThrowXMLwithMemMgr(TranscodingException,
                                   XMLExcepts::LeadingSurrogateFollowedInvalidTrailingSurrogate,
                                   getMemoryManager());
            value = ((value - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
            used = 2;
        }
        if (fSwapped)
            value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
        std::memcpy(outPtr, &value, 4);
        outPtr += 4;
        srcPtr += used;
    }

    charsEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

bool XMLUCS4Transcoder::canTranscodeTo(const unsigned int) { return true; }

}  // namespace tavrinc_3_3
