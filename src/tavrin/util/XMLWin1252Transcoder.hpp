#ifndef TAVRIN_UTIL_XMLWIN1252TRANSCODER_HPP
#define TAVRIN_UTIL_XMLWIN1252TRANSCODER_HPP

#include <tavrin/util/XML256TableTranscoder.hpp>

namespace tavrinc_3_3 {

/// Windows code page 1252.
class XMLWin1252Transcoder : public XML256TableTranscoder {
public:
    XMLWin1252Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLWin1252Transcoder() override;

    /// Decodes one byte without a transcoder object.
    static XMLCh xlatThisOne(const XMLByte toXlat);
};

}  // namespace tavrinc_3_3

#endif
