#ifndef TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVTRANSCODER_HPP
#define TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVTRANSCODER_HPP

#include <tavrin/util/XMLTranscoder.hpp>

namespace tavrinc_3_3 {

/// Transcoder over a pair of iconv descriptors (encoding <-> UTF-32 in host
/// order). Decodes one character at a time so that every XMLCh carries its
/// own byte count and no partial sequence is consumed.
class IConvTranscoder : public XMLTranscoder {
public:
    /// Takes ownership of both descriptors (iconv_t values).
    IConvTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize, void* toUnicode,
                    void* fromUnicode, MemoryManager* const manager);
    ~IConvTranscoder() override;

    XMLSize_t transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                            XMLCh* const toFill, const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                            unsigned char* const charSizes) override;
    XMLSize_t transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                          XMLByte* const toFill, const XMLSize_t maxBytes, XMLSize_t& charsEaten,
                          const UnRepOpts options) override;
    bool canTranscodeTo(const unsigned int toCheck) override;

private:
    /// Encodes one code point into out (room bytes). Returns the byte count,
    /// 0 when it is unrepresentable, or (XMLSize_t)-1 when room is too small.
    XMLSize_t encodeOne(unsigned int ch, XMLByte* out, XMLSize_t room);

    void* fToUnicode;
    void* fFromUnicode;
};

}  // namespace tavrinc_3_3

#endif
