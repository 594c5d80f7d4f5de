/*
 * Reads a file as a binary stream through the XMLPlatformUtils file calls. The object owns one
 * handle, opened from a name or adopted, and closes it when destroyed. fPos follows the reads and
 * returns to 0 on reset.
 */
#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/XMLException.hpp>

namespace tavrinc_3_3 {

BinFileInputStream::BinFileInputStream(const XMLCh* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fPos(0), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFile(fileName, manager);
}

BinFileInputStream::BinFileInputStream(const char* const fileName, MemoryManager* const manager)
    : fSource(nullptr), fPos(0), fMemoryManager(manager) {
    fSource = XMLPlatformUtils::openFile(fileName, manager);
}

// From here on the handle belongs to the stream, so the caller must not close it.
BinFileInputStream::BinFileInputStream(const FileHandle toAdopt, MemoryManager* const manager)
    : fSource(toAdopt), fPos(0), fMemoryManager(manager) {}

BinFileInputStream::~BinFileInputStream() {
    if (!fSource) return;
    // An exception leaving a destructor would end the program, so an XMLException from closing is
    // swallowed.
    try {
        XMLPlatformUtils::closeFile(fSource, fMemoryManager);
    } catch (const XMLException&) {
        // nothing useful can be done about a failed close here
    }
}

XMLFilePos BinFileInputStream::getSize() const {
    return XMLPlatformUtils::fileSize(fSource, fMemoryManager);
}

void BinFileInputStream::reset() {
    XMLPlatformUtils::resetFile(fSource, fMemoryManager);
    fPos = 0;
}

XMLSize_t BinFileInputStream::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) {
    const XMLSize_t got = XMLPlatformUtils::readFileBuffer(fSource, maxToRead, toFill, fMemoryManager);
    // Advances by the count reported, not by maxToRead.
    fPos += got;
    return got;
}

}  // namespace tavrinc_3_3
