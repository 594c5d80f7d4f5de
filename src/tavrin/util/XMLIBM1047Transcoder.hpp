#ifndef TAVRIN_UTIL_XMLIBM1047TRANSCODER_HPP
#define TAVRIN_UTIL_XMLIBM1047TRANSCODER_HPP

#include <tavrin/util/XML256TableTranscoder.hpp>

namespace tavrinc_3_3 {

/// IBM code page 1047 (EBCDIC Latin 1 / Open Systems).
class XMLIBM1047Transcoder : public XML256TableTranscoder {
public:
    XMLIBM1047Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLIBM1047Transcoder() override;

    /// Decodes one byte without a transcoder object.
    static XMLCh xlatThisOne(const XMLByte toXlat);
};

}  // namespace tavrinc_3_3

#endif
