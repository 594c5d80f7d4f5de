/*
 * Declares the UTF-8 transcoder, which converts blocks of bytes to XMLCh units and back and adds
 * no data members to its base. The two decoding methods differ only in whether they record how
 * many bytes each unit came from. Each call reports the input it consumed, and the caller resumes
 * from there.
 */
#ifndef TAVRIN_UTIL_XMLUTF8TRANSCODER_HPP
#define TAVRIN_UTIL_XMLUTF8TRANSCODER_HPP

#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// UTF-8, with the full set of malformed-sequence checks. Runs of ASCII are copied in a tight loop.
class XMLUTF8Transcoder : public XMLTranscoder {
public:
    XMLUTF8Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLUTF8Transcoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

    /// As transcodeFrom, for a caller that needs no character sizes.
    XMLSize_t transcodeFromUnsized(const XMLByte* const srcData, const XMLSize_t srcCount, XMLCh* const toFill,
                                   const XMLSize_t maxChars, XMLSize_t& bytesEaten);

private:
    // Its body is in the .cpp file, so it can be instantiated only there. kSizes is fixed at
    // compile time, which removes the size bookkeeping from the unsized form; charSizes may then
    // be null.
    template <bool kSizes>
    XMLSize_t decode(const XMLByte* const srcData, const XMLSize_t srcCount, XMLCh* const toFill,
                     const XMLSize_t maxChars, XMLSize_t& bytesEaten, unsigned char* const charSizes);
};

}  // namespace tavrinc_3_3

#endif
