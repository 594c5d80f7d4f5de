#ifndef TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVTRANSSERVICE_HPP
#define TAVRIN_UTIL_TRANSCODERS_ICONV_ICONVTRANSSERVICE_HPP

#include <tavrin/util/XMLTransService.hpp>

namespace tavrinc_3_3 {

/// Platform transcoding service over the C library's iconv. Names outside
/// the built-in table are opened with iconv after a syntax check (letters,
/// digits and . _ - : ( ) + only). The local code page is UTF-8.
class IConvTransService : public XMLTransService {
public:
    explicit IConvTransService(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~IConvTransService() override;

    int compareIString(const XMLCh* const comp1, const XMLCh* const comp2) override;
    int compareNIString(const XMLCh* const comp1, const XMLCh* const comp2,
                        const XMLSize_t maxChars) override;
    const XMLCh* getId() const override;
    XMLLCPTranscoder* makeNewLCPTranscoder(MemoryManager* manager) override;
    bool supportsSrcOfs() const override;
    void upperCase(XMLCh* const toUpperCase) override;
    void lowerCase(XMLCh* const toLowerCase) override;

    /// Whether a name may be handed to iconv: 1 to 64 characters from
    /// letters, digits and . _ - : ( ) +.
    static bool isAcceptableName(const XMLCh* const encodingName);

protected:
    XMLTranscoder* makeNewXMLTranscoder(const XMLCh* const encodingName, Codes& resValue,
                                        const XMLSize_t blockSize,
                                        MemoryManager* const manager) override;

private:
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
