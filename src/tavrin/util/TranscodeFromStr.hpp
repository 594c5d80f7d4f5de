#ifndef TAVRIN_UTIL_TRANSCODEFROMSTR_HPP
#define TAVRIN_UTIL_TRANSCODEFROMSTR_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
class XMLTranscoder;

/// Decodes a byte string at construction into null-terminated XMLCh text.
/// Malformed or truncated input throws.
class TranscodeFromStr : public XMemory {
public:
    TranscodeFromStr(const XMLByte* data, XMLSize_t length, const char* encoding,
                     MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    TranscodeFromStr(const XMLByte* data, XMLSize_t length, XMLTranscoder* trans,
                     MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~TranscodeFromStr();

    const XMLCh* str() const { return fString; }
    const XMLCh* operator*() const { return fString; }
    XMLSize_t length() const { return fCharsWritten; }
    /// Hands the text (allocated from the manager) to the caller.
    XMLCh* adopt();

private:
    TranscodeFromStr(const TranscodeFromStr&) = delete;
    TranscodeFromStr& operator=(const TranscodeFromStr&) = delete;
    void transcode(const XMLByte* in, XMLSize_t length, XMLTranscoder* trans);
    void doTranscode(const XMLByte* in, XMLSize_t length, XMLTranscoder* trans);

    XMLCh* fString;
    XMLSize_t fCharsWritten;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
