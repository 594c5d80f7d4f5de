/*
 * Serves an entity from a byte array: the source keeps only the pointer and the count, and each
 * makeStream call builds a new stream over the whole array. The bytes must therefore stay valid
 * until the last makeStream call, and with copying off for as long as one of those streams is
 * read.
 */
#include <tavrin/framework/MemBufInputSource.hpp>

#include <tavrin/util/BinMemInputStream.hpp>

namespace tavrinc_3_3 {

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const XMLCh* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager),
      fAdopted(adoptBuffer),
      fByteArray(srcDocBytes),
      fByteCount(byteCount),
      fCopy(true) {}

MemBufInputSource::MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount,
                                     const char* const bufId, const bool adoptBuffer,
                                     MemoryManager* const manager)
    : InputSource(bufId, manager),
      fAdopted(adoptBuffer),
      fByteArray(srcDocBytes),
      fByteCount(byteCount),
      fCopy(true) {}

MemBufInputSource::~MemBufInputSource() {
    // The flag applies to the array held now, so after a reset it is the newer array that goes to
    // delete[].
    if (fAdopted) delete[] const_cast<XMLByte*>(fByteArray);
}

BinInputStream* MemBufInputSource::makeStream() const {
    return new (getMemoryManager()) BinMemInputStream(
        fByteArray, fByteCount, fCopy ? BinMemInputStream::CopyBuffer : BinMemInputStream::ReferenceBuffer,
        getMemoryManager());
}

void MemBufInputSource::resetMemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount) {
    fByteArray = srcDocBytes;
    fByteCount = byteCount;
}

}  // namespace tavrinc_3_3
