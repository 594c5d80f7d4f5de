#ifndef TAVRIN_UTIL_XMLEBCDICTRANSCODER_HPP
#define TAVRIN_UTIL_XMLEBCDICTRANSCODER_HPP

#include <tavrin/util/XML256TableTranscoder.hpp>

namespace tavrinc_3_3 {

/// IBM code page 037 (EBCDIC US).
class XMLEBCDICTranscoder : public XML256TableTranscoder {
public:
    XMLEBCDICTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLEBCDICTranscoder() override;

    /// Decodes one byte without a transcoder object.
    static XMLCh xlatThisOne(const XMLByte toXlat);
};

}  // namespace tavrinc_3_3

#endif
