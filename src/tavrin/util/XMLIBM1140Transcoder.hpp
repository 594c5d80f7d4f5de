#ifndef TAVRIN_UTIL_XMLIBM1140TRANSCODER_HPP
#define TAVRIN_UTIL_XMLIBM1140TRANSCODER_HPP

#include <tavrin/util/XML256TableTranscoder.hpp>

namespace tavrinc_3_3 {

/// IBM code page 1140 (code page 037 with the euro sign).
class XMLIBM1140Transcoder : public XML256TableTranscoder {
public:
    XMLIBM1140Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLIBM1140Transcoder() override;

    /// Decodes one byte without a transcoder object.
    static XMLCh xlatThisOne(const XMLByte toXlat);
};

}  // namespace tavrinc_3_3

#endif
