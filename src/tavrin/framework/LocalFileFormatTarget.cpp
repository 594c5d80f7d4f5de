/*
 * Collects output in a growing memory buffer and passes it to a file in larger pieces. Bytes reach
 * the file in the order written, because the buffer is emptied before anything bypasses it. Data
 * still in the buffer is written by flush() or, at the latest, by the destructor.
 */
#include <tavrin/framework/LocalFileFormatTarget.hpp>

#include <tavrin/util/IOException.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
const XMLSize_t kInitialCapacity = 1024;
// Blocks larger than this are written straight to the file; the buffer
// stops doubling once it has reached this size plus one.
const XMLSize_t kMaxBuffered = 65535;
}  // namespace

LocalFileFormatTarget::LocalFileFormatTarget(const XMLCh* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fDataBuf(nullptr), fIndex(0), fCapacity(kInitialCapacity), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
    if (!fSource) ThrowXMLwithMemMgr1(IOException, XMLExcepts::UnableOpenFile, fileName, manager);
    init();
}

LocalFileFormatTarget::LocalFileFormatTarget(const char* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fDataBuf(nullptr), fIndex(0), fCapacity(kInitialCapacity), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
    if (!fSource) ThrowXMLwithMemMgr1(IOException, XMLExcepts::UnableOpenFile, fileName, manager);
    init();
}

void LocalFileFormatTarget::init() {
    try {
        fDataBuf = static_cast<XMLByte*>(fMemoryManager->allocate(fCapacity));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the file is closed here. A
        // close error is dropped so that the allocation error is the one reported.
        try {
            XMLPlatformUtils::closeFile(fSource, fMemoryManager);
        } catch (const XMLException&) {
        }
        throw;
    }
}

LocalFileFormatTarget::~LocalFileFormatTarget() {
    try {
        flush();
    } catch (const XMLException&) {
        // the destructor cannot report a failed write
    }
    // A separate try block, so the file is closed even if the flush failed.
    try {
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
    } catch (const XMLException&) {
    }
    fMemoryManager->deallocate(fDataBuf);
}

void LocalFileFormatTarget::flush() {
    if (fIndex == 0) return;
    // Empty the buffer first, so a failed write is not repeated by the destructor.
    const XMLSize_t n = fIndex;
    fIndex = 0;
    XMLPlatformUtils::writeBufferToFile(fSource, n, fDataBuf, fMemoryManager);
}

void LocalFileFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) {
    if (count == 0) return;

    if (count > kMaxBuffered) {
        // Earlier bytes must reach the file before this block.
        flush();
        XMLPlatformUtils::writeBufferToFile(fSource, count, toWrite, fMemoryManager);
        return;
    }

    if (fIndex + count > fCapacity) {
        if (fCapacity <= kMaxBuffered) {
            // With 1000 bytes held and 3000 more to come, 4000 does not fit in 1024, so the
            // capacity doubles to 4096.
            XMLSize_t newCap = fCapacity;
            while (fIndex + count > newCap) newCap *= 2;
            // Allocating first means a failure leaves the old buffer and its contents in place.
            XMLByte* newBuf = static_cast<XMLByte*>(fMemoryManager->allocate(newCap));
            std::memcpy(newBuf, fDataBuf, fIndex);
            fMemoryManager->deallocate(fDataBuf);
            fDataBuf = newBuf;
            fCapacity = newCap;
        }
        // True only if the buffer was already too large to grow. After the flush, count fits, as
        // it is at most 65535 and the capacity is at least 65536.
        if (fIndex + count > fCapacity) flush();
    }
    std::memcpy(fDataBuf + fIndex, toWrite, count);
    fIndex += count;
}

}  // namespace tavrinc_3_3
