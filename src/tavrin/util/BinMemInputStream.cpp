/*
 * Serves reads from one block of memory by moving an index from 0 up to the capacity. The buffer
 * option decides at construction whether the block is a copy, adopted or only borrowed, and the
 * destructor goes by that same option when freeing it.
 */
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

BinMemInputStream::BinMemInputStream(const XMLByte* const initData, const XMLSize_t capacity,
                                     const BufOpts bufOpt, MemoryManager* const manager)
    : fBuffer(nullptr), fBufOpt(bufOpt), fCapacity(capacity), fCurIndex(0), fMemoryManager(manager) {
    if (bufOpt == CopyBuffer) {
        // Always own a block, even for no bytes, so the destructor has one rule.
        XMLByte* copy = static_cast<XMLByte*>(fMemoryManager->allocate(capacity ? capacity : 1));
        if (capacity) std::memcpy(copy, initData, capacity);
        fBuffer = copy;
    } else {
        fBuffer = initData;
    }
}

BinMemInputStream::~BinMemInputStream() {
    if (fBufOpt != ReferenceBuffer && fBuffer)
        fMemoryManager->deallocate(const_cast<XMLByte*>(fBuffer));
}

XMLSize_t BinMemInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) {
    // The index never passes the capacity, so this cannot wrap. With capacity 10, index 8 and a
    // request for 5, two bytes are copied and the next call returns 0.
    const XMLSize_t left = fCapacity - fCurIndex;
    const XMLSize_t n = maxToRead < left ? maxToRead : left;
    if (n) {
        std::memcpy(toFill, fBuffer + fCurIndex, n);
        fCurIndex += n;
    }
    return n;
}

}  // namespace tavrinc_3_3
