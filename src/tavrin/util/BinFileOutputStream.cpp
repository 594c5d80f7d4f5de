/*
 * Passes an output stream's bytes straight to the platform's file functions, keeping no buffer or
 * count, so position and size are asked of the file each time. The constructors open the handle,
 * the other methods use it and the destructor closes it.
 */
#include <tavrin/util/BinFileOutputStream.hpp>
#include <tavrin/util/XMLException.hpp>

namespace tavrinc_3_3 {

BinFileOutputStream::BinFileOutputStream(const XMLCh* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
}

BinFileOutputStream::BinFileOutputStream(const char* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFileToWrite(fileName, manager);
}

BinFileOutputStream::~BinFileOutputStream() {
    if (!fSource) return;
    // A destructor is noexcept by default, so an exception leaving it would end the process.
    try {
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
    } catch (const XMLException&) {
        // nothing useful can be done about a failed close here
    }
}

XMLFilePos BinFileOutputStream::getSize() const {
    return XMLPlatformUtils::fileSize(fSource, fMemoryManager);
}

void BinFileOutputStream::reset() { XMLPlatformUtils::resetFile(fSource, fMemoryManager); }

XMLFilePos BinFileOutputStream::curPos() const {
    return XMLPlatformUtils::curFilePos(fSource, fMemoryManager);
}

void BinFileOutputStream::writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) {
    // An empty write stops here, before the handle or pointer is used.
    if (maxToWrite == 0) return;
    XMLPlatformUtils::writeBufferToFile(fSource, maxToWrite, toGo, fMemoryManager);
}

}  // namespace tavrinc_3_3
