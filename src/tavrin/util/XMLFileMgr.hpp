#ifndef TAVRIN_UTIL_XMLFILEMGR_HPP
#define TAVRIN_UTIL_XMLFILEMGR_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// The one place where the library asks the host for files. Handles are
/// opaque; a file that cannot be opened gives a null handle. Failing
/// operations on an open handle throw XMLPlatformUtilsException.
class XMLFileMgr : public XMemory {
public:
    virtual ~XMLFileMgr() {}
    virtual FileHandle open(const char* path, bool toWrite, MemoryManager* const manager) = 0;
    virtual FileHandle open(const XMLCh* path, bool toWrite, MemoryManager* const manager) = 0;
    /// A new handle on the process's standard input.
    virtual FileHandle openStdIn(MemoryManager* const manager) = 0;
    virtual void close(FileHandle f, MemoryManager* const manager) = 0;
    /// Moves back to the start of the file.
    virtual void reset(FileHandle f, MemoryManager* const manager) = 0;
    virtual XMLFilePos position(FileHandle f, MemoryManager* const manager) = 0;
    virtual XMLFilePos size(FileHandle f, MemoryManager* const manager) = 0;
    /// Reads at most byteCount bytes; 0 means end of input.
    virtual XMLSize_t read(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                           MemoryManager* const manager) = 0;
    /// Writes all byteCount bytes.
    virtual void write(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
                       MemoryManager* const manager) = 0;
    /// The absolute form of a path as a new string owned by the caller
    /// (allocated with manager); null on failure.
    virtual XMLCh* fullPath(const XMLCh* const toConvert, MemoryManager* const manager) = 0;
    /// The current directory as a new string owned by the caller; null on failure.
    virtual XMLCh* currentDirectory(MemoryManager* const manager) = 0;
    virtual bool isRelative(const XMLCh* const toCheck, MemoryManager* const manager) = 0;

protected:
    XMLFileMgr() {}

private:
    XMLFileMgr(const XMLFileMgr&) = delete;
    XMLFileMgr& operator=(const XMLFileMgr&) = delete;
};

}  // namespace tavrinc_3_3

#endif
