/*
 * Holds the growth and limit logic behind a character buffer whose fast append path is inline.
 * Runs that do not fit reach appendSlow, which calls ensureCapacity before copying; that either
 * allocates larger storage or has the full handler drain the content. The handler may change
 * fIndex during the call, so the write position is taken only afterwards.
 */
#include <tavrin/framework/XMLBuffer.hpp>

#include <tavrin/framework/XMLBufferFullHandler.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/RuntimeException.hpp>

#include <cstring>
#include <limits>

namespace tavrinc_3_3 {

namespace {
// Reserves the terminator's unit, so (kMaxUnits + 1) * sizeof(XMLCh) still fits in XMLSize_t.
const XMLSize_t kMaxUnits = std::numeric_limits<XMLSize_t>::max() / sizeof(XMLCh) - 1;
}

XMLBuffer::XMLBuffer(const XMLSize_t capacity, MemoryManager* const manager)
    : fIndex(0), fCapacity(capacity), fFullSize(0), fUsed(false), fMemoryManager(manager),
      fFullHandler(nullptr), fBuffer(nullptr) {
    if (fCapacity > kMaxUnits) throw OutOfMemoryException();
    fBuffer = static_cast<XMLCh*>(fMemoryManager->allocate((fCapacity + 1) * sizeof(XMLCh)));
    fBuffer[0] = 0;
}

XMLBuffer::~XMLBuffer() { fMemoryManager->deallocate(fBuffer); }

void XMLBuffer::setFullHandler(XMLBufferFullHandler* handler, const XMLSize_t fullSize) {
    if (handler && fullSize) {
        fFullHandler = handler;
        fFullSize = fullSize;
        // The storage stays as large as it is; only the usable part shrinks.
        if (fFullSize < fCapacity) {
            fCapacity = fFullSize;
            // Content beyond the new limit goes to the handler at once; content exactly at the
            // limit stays.
            if (fIndex >= fCapacity) ensureCapacity(0);
        }
    } else {
        fFullHandler = nullptr;
        fFullSize = 0;
    }
}

void XMLBuffer::appendSlow(const XMLCh* const chars, const XMLSize_t count) {
    if (!chars) return;
    XMLSize_t actual = count;
    if (actual == 0) {
        while (chars[actual]) ++actual;
        if (actual == 0) return;
    }
    // Subtracting avoids the wraparound that fIndex + actual could suffer.
    if (actual > kMaxUnits - fIndex) throw OutOfMemoryException();
    if (fIndex + actual >= fCapacity) ensureCapacity(actual);
    std::memcpy(fBuffer + fIndex, chars, actual * sizeof(XMLCh));
    fIndex += actual;
}

void XMLBuffer::append(const XMLCh* const chars) { append(chars, 0); }

void XMLBuffer::set(const XMLCh* const chars, const XMLSize_t count) {
    fIndex = 0;
    append(chars, count);
}

void XMLBuffer::set(const XMLCh* const chars) {
    fIndex = 0;
    append(chars, 0);
}

// Doubles the need: fIndex 1000 plus extraNeeded 100 asks for 2200. A full size of 1500 cuts that
// to 1500 without calling the handler, since 1100 fits. At 1050 the handler runs first and the
// need is measured again from the fIndex it leaves.
void XMLBuffer::ensureCapacity(const XMLSize_t extraNeeded) {
    XMLSize_t newCap = (fIndex + extraNeeded) * 2;
    if (fIndex + extraNeeded > kMaxUnits / 2) newCap = kMaxUnits;

    if (fFullHandler && newCap > fFullSize) {
        if (fIndex + extraNeeded <= fFullSize) {
            newCap = fFullSize;
        } else if (fFullHandler->bufferFull(*this) && fIndex + extraNeeded <= fFullSize) {
            newCap = fFullSize;
        } else {
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NewArraySizeLessThanOld, fMemoryManager);
        }
    }

    if (newCap <= fCapacity) return;

    // Allocating before releasing the old storage leaves the buffer intact if the allocation
    // throws.
    XMLCh* const newBuf = static_cast<XMLCh*>(fMemoryManager->allocate((newCap + 1) * sizeof(XMLCh)));
    std::memcpy(newBuf, fBuffer, fIndex * sizeof(XMLCh));
    fMemoryManager->deallocate(fBuffer);
    fBuffer = newBuf;
    fCapacity = newCap;
}

}  // namespace tavrinc_3_3
