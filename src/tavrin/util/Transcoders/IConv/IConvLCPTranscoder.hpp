#ifndef TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVLCPTRANSCODER_HPP
#define TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVLCPTRANSCODER_HPP

#include <tavrin/util/XMLLCPTranscoder.hpp>

namespace tavrinc_3_3 {

/// The local code page transcoder of this host: XMLCh <-> UTF-8. Malformed
/// UTF-8 and unpaired surrogates become U+FFFD (EF BF BD in UTF-8).
class IConvLCPTranscoder : public XMLLCPTranscoder {
public:
    IConvLCPTranscoder() {}
    ~IConvLCPTranscoder() override {}

    bool transcode(const XMLCh* const toTranscode, char* const toFill, const XMLSize_t maxBytes,
                   MemoryManager* const manager) override;
    bool transcode(const char* const toTranscode, XMLCh* const toFill, const XMLSize_t maxChars,
                   MemoryManager* const manager) override;
    XMLCh* transcode(const char* const toTranscode, MemoryManager* const manager) override;
    char* transcode(const XMLCh* const toTranscode, MemoryManager* const manager) override;
    XMLSize_t calcRequiredSize(const XMLCh* const srcText, MemoryManager* const manager) override;
    XMLSize_t calcRequiredSize(const char* const srcText, MemoryManager* const manager) override;
};

}  // namespace tavrinc_3_3

#endif
