/*
 * Lends buffers from a fixed array of slots, filling a slot only when the search reaches it empty.
 * The in-use flag inside each buffer is the sole record of a loan, so callers must pair
 * bidOnBuffer with releaseBuffer.
 */
#include <tavrin/framework/XMLBufferMgr.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>

namespace tavrinc_3_3 {

XMLBufferMgr::XMLBufferMgr(MemoryManager* const manager)
    : fBufCount(32), fMemoryManager(manager), fBufList(nullptr) {
    fBufList = static_cast<XMLBuffer**>(fMemoryManager->allocate(fBufCount * sizeof(XMLBuffer*)));
    // Null marks a slot without a buffer, which both bidOnBuffer and the destructor's delete rely
    // on.
    for (XMLSize_t index = 0; index < fBufCount; ++index) fBufList[index] = nullptr;
}

XMLBufferMgr::~XMLBufferMgr() {
    for (XMLSize_t index = 0; index < fBufCount; ++index) delete fBufList[index];
    fMemoryManager->deallocate(fBufList);
}

XMLBuffer& XMLBufferMgr::bidOnBuffer() {
    for (XMLSize_t index = 0; index < fBufCount; ++index) {
        XMLBuffer* buf = fBufList[index];
        if (!buf) {
            buf = new (fMemoryManager) XMLBuffer(1023, fMemoryManager);
            fBufList[index] = buf;
        } else if (buf->getInUse()) {
            continue;
        } else {
            // Old content is dropped here, not on release.
            buf->reset();
        }
        buf->setInUse(true);
        return *buf;
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NoMoreBuffersAvailable, fMemoryManager);
}

// Matches by address, so the buffer's content and flag play no part in the search.
void XMLBufferMgr::releaseBuffer(XMLBuffer& toRelease) {
    for (XMLSize_t index = 0; index < fBufCount; ++index) {
        if (fBufList[index] == &toRelease) {
            toRelease.setInUse(false);
            return;
        }
    }
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BufferNotFoundManagerPool, fMemoryManager);
}

XMLSize_t XMLBufferMgr::getAvailableBufferCount() const {
    // Starts from the full count because empty slots can still be filled on demand.
    XMLSize_t available = fBufCount;
    for (XMLSize_t index = 0; index < fBufCount; ++index) {
        if (fBufList[index] && fBufList[index]->getInUse()) --available;
    }
    return available;
}

}  // namespace tavrinc_3_3
