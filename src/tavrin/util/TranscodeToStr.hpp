#ifndef TAVRIN_UTIL_TRANSCODETOSTR_HPP
#define TAVRIN_UTIL_TRANSCODETOSTR_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
class XMLTranscoder;

/// Encodes an XMLCh string at construction. str() is followed by four zero
/// bytes; length() excludes them. Unrepresentable text throws.
class TranscodeToStr : public XMemory {
public:
    TranscodeToStr(const XMLCh* in, const char* encoding,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLSize_t length, const char* encoding,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLTranscoder* trans,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeToStr(const XMLCh* in, XMLSize_t length, XMLTranscoder* trans,
                   MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~TranscodeToStr();

    const XMLByte* str() const { return fString; }
    const XMLByte* operator*() const { return fString; }
    XMLSize_t length() const { return fBytesWritten; }
    /// Hands the buffer (allocated from the manager) to the caller.
    XMLByte* adopt();

private:
    TranscodeToStr(const TranscodeToStr&) = delete;
    TranscodeToStr& operator=(const TranscodeToStr&) = delete;
    void transcode(const XMLCh* in, XMLSize_t len, XMLTranscoder* trans);
    void doTranscode(const XMLCh* in, XMLSize_t len, XMLTranscoder* trans);

    XMLByte* fString;
    XMLSize_t fBytesWritten;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
