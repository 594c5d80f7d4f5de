#ifndef TAVRIN_FRAMEWORK_XMLBUFFERMGR_HPP
#define TAVRIN_FRAMEWORK_XMLBUFFERMGR_HPP

#include <tavrin/framework/XMLBuffer.hpp>

namespace tavrinc_3_3 {

/// A pool of 32 scratch buffers. A slot gets its buffer (capacity 1023) on
/// first demand and keeps it, with its storage, until the manager is
/// destroyed. Not thread-safe: each manager belongs to one scanner.
class XMLBufferMgr : public XMemory {
public:
    explicit XMLBufferMgr(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLBufferMgr();

    /// A reset buffer marked in use. Throws RuntimeException when all 32
    /// are in use.
    XMLBuffer& bidOnBuffer();
    /// Marks the buffer free. Throws RuntimeException for a buffer that is
    /// not one of this manager's.
    void releaseBuffer(XMLBuffer& toRelease);

    XMLSize_t getBufferCount() const { return fBufCount; }
    XMLSize_t getAvailableBufferCount() const;

private:
    XMLBufferMgr(const XMLBufferMgr&) = delete;
    XMLBufferMgr& operator=(const XMLBufferMgr&) = delete;

    XMLSize_t fBufCount;
    MemoryManager* fMemoryManager;
    XMLBuffer** fBufList;
};

}  // namespace tavrinc_3_3

#endif
