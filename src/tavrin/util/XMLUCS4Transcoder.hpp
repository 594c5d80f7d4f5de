#ifndef TAVRIN_UTIL_XMLUCS4TRANSCODER_HPP
#define TAVRIN_UTIL_XMLUCS4TRANSCODER_HPP

#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// UCS-4 (UTF-32) in one byte order; swapped when the order differs from the host's.
class XMLUCS4Transcoder : public XMLTranscoder {
public:
    XMLUCS4Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize, const bool swapped,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLUCS4Transcoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

    bool isSwapped() const { return fSwapped; }

private:
    bool fSwapped;
};

}  // namespace tavrinc_3_3

#endif
