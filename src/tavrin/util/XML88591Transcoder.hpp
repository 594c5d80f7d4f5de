/*
 * Declares a stateless transcoder between ISO-8859-1 bytes and XMLCh text, which passes its name,
 * block size and memory manager on to the base class.
 */
#ifndef TAVRIN_UTIL_XML88591TRANSCODER_HPP
#define TAVRIN_UTIL_XML88591TRANSCODER_HPP

#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// ISO-8859-1: each byte is the code point of the same value.
class XML88591Transcoder : public XMLTranscoder {
public:
    XML88591Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XML88591Transcoder() override;

    // Both toFill and charSizes need room for the smaller of srcCount and maxChars.
    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    // Returns the bytes written, which here equals charsEaten because each unit becomes one byte.
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

};

}  // namespace tavrinc_3_3

#endif
