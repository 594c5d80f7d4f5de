/*
 * Gathers output in one memory block that grows as needed and can be read back or reused.
 * fCapacity leaves out the spare bytes, so there is room for a zero terminator after the data.
 */
#include <tavrin/framework/MemBufFormatTarget.hpp>

#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
const XMLSize_t kSpare = 4;
}

MemBufFormatTarget::MemBufFormatTarget(const XMLSize_t initCapacity, MemoryManager* const manager)
    : fMemoryManager(manager), fDataBuf(nullptr), fIndex(0), fCapacity(initCapacity) {
    fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity + kSpare));
    std::memset(fDataBuf, 0, kSpare);
}

MemBufFormatTarget::~MemBufFormatTarget() { fMemoryManager->deallocate(fDataBuf); }

void MemBufFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) {
    if (count == 0) return;
    ensureCapacity(count);
    std::memcpy(fDataBuf + fIndex, toWrite, count);
    fIndex += count;
}

// The terminator is written here and not on each write. The target keeps ownership, and a later
// write may free this block when it grows.
const XMLByte* MemBufFormatTarget::getRawBuffer() const {
    std::memset(fDataBuf + fIndex, 0, kSpare);
    return fDataBuf;
}

// Keeps the block and its capacity for reuse.
void MemBufFormatTarget::reset() {
    fIndex = 0;
    std::memset(fDataBuf, 0, kSpare);
}

void MemBufFormatTarget::ensureCapacity(const XMLSize_t extraNeeded) {
    // An exact fit also grows: capacity 100 with 90 held and 10 more gives a new capacity of 200.
    if (fIndex + extraNeeded < fCapacity) return;
    const XMLSize_t newCap = (fIndex + extraNeeded) * 2;
    XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap + kSpare));
    std::memcpy(newBuf, fDataBuf, fIndex);
    fMemoryManager->deallocate(fDataBuf);
    fDataBuf = newBuf;
    fCapacity = newCap;
}

}  // namespace tavrinc_3_3
