/*
 * Collects written bytes in one block, which is swapped for a larger one when a write needs more
 * room. The capacity counts usable bytes only; each allocation adds kSpare, which leaves room for
 * the terminator.
 */
#include <tavrin/util/BinMemOutputStream.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
const XMLSize_t kSpare = 4;
}

BinMemOutputStream::BinMemOutputStream(XMLSize_t initCapacity, MemoryManager* const manager)
    : fMemoryManager(manager), fDataBuf(nullptr), fIndex(0), fCapacity(initCapacity) {
    fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity + kSpare));
    std::memset(fDataBuf, 0, fCapacity + kSpare);
}

BinMemOutputStream::~BinMemOutputStream() { fMemoryManager->deallocate(fDataBuf); }

const XMLByte* BinMemOutputStream::getRawBuffer() const {
    // Cleared on each call because bytes past the index may be old data after a reset. A later
    // write can free this block, so fetch the pointer again after writing.
    std::memset(fDataBuf + fIndex, 0, kSpare);
    return fDataBuf;
}

void BinMemOutputStream::writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) {
    if (maxToWrite == 0) return;
    ensureCapacity(maxToWrite);
    std::memcpy(fDataBuf + fIndex, toGo, maxToWrite);
    fIndex += maxToWrite;
}

void BinMemOutputStream::ensureCapacity(const XMLSize_t extraNeeded) {
    // An exact fit also grows: with capacity 1023 and index 1000, 22 more bytes fit, but 23 raise
    // the capacity to 2046.
    if (fIndex + extraNeeded < fCapacity) return;
    const XMLSize_t newCap = (fIndex + extraNeeded) * 2;
    XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap + kSpare));
    std::memset(newBuf, 0, newCap + kSpare);
    std::memcpy(newBuf, fDataBuf, fIndex);
    fMemoryManager->deallocate(fDataBuf);
    fDataBuf = newBuf;
    fCapacity = newCap;
}

}  // namespace tavrinc_3_3
