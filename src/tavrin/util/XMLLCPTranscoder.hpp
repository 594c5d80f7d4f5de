#ifndef TAVRIN_UTIL_XMLLCPTRANSCODER_HPP
#define TAVRIN_UTIL_XMLLCPTRANSCODER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Converts between XMLCh and the process's narrow strings (the local code
/// page; UTF-8 on this host). Used by XMLString::transcode.
class XMLLCPTranscoder : public XMemory {
public:
    virtual ~XMLLCPTranscoder() {}
    /// Output limit in bytes; false when the source does not convert.
    virtual bool transcode(const XMLCh* const toTranscode, char* const toFill,
                           const XMLSize_t maxBytes, MemoryManager* const manager) = 0;
    /// Output limit in characters.
    virtual bool transcode(const char* const toTranscode, XMLCh* const toFill,
                           const XMLSize_t maxChars, MemoryManager* const manager) = 0;
    /// New string owned by the caller (free with XMLString::release and the manager).
    virtual XMLCh* transcode(const char* const toTranscode, MemoryManager* const manager) = 0;
    virtual char* transcode(const XMLCh* const toTranscode, MemoryManager* const manager) = 0;
    virtual XMLSize_t calcRequiredSize(const XMLCh* const srcText, MemoryManager* const manager) = 0;
    virtual XMLSize_t calcRequiredSize(const char* const srcText, MemoryManager* const manager) = 0;

protected:
    XMLLCPTranscoder() {}

private:
    XMLLCPTranscoder(const XMLLCPTranscoder&) = delete;
    XMLLCPTranscoder& operator=(const XMLLCPTranscoder&) = delete;
};

}  // namespace tavrinc_3_3

#endif
