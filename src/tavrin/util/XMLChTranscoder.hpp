/*
 * Declares the pass-through transcoder for text that needs no conversion, keeping no state of its
 * own beyond the base class.
 */
#ifndef TAVRIN_UTIL_XMLCHTRANSCODER_HPP
#define TAVRIN_UTIL_XMLCHTRANSCODER_HPP

#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Input that is already XMLCh text in host order: units are copied unchanged.
class XMLChTranscoder : public XMLTranscoder {
public:
    XMLChTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLChTranscoder() override;

    // bytesEaten is a multiple of sizeof(XMLCh), so it can be less than srcCount even when toFill
    // has room left.
    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    // maxBytes counts bytes, not units; a space smaller than one XMLCh gives 0 for both the result
    // and charsEaten.
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

};

}  // namespace tavrinc_3_3

#endif
