#ifndef TAVRIN_UTIL_FILEMANAGERS_POSIXFILEMGR_HPP
#define TAVRIN_UTIL_FILEMANAGERS_POSIXFILEMGR_HPP

#include <tavrin/util/XMLFileMgr.hpp>

namespace tavrinc_3_3 {

/// File manager over POSIX descriptors. XMLCh paths are converted with the
/// local code page transcoder. A path is absolute exactly when it starts
/// with "/"; fullPath resolves a path against the current directory and
/// removes ".", ".." and repeated slashes lexically, without touching the
/// file system or following links.
class PosixFileMgr : public XMLFileMgr {
public:
    PosixFileMgr() {}
    ~PosixFileMgr() override {}

    FileHandle open(const char* path, bool toWrite, MemoryManager* const manager) override;
    FileHandle open(const XMLCh* path, bool toWrite, MemoryManager* const manager) override;
    FileHandle openStdIn(MemoryManager* const manager) override;
    void close(FileHandle f, MemoryManager* const manager) override;
    void reset(FileHandle f, MemoryManager* const manager) override;
    XMLFilePos position(FileHandle f, MemoryManager* const manager) override;
    XMLFilePos size(FileHandle f, MemoryManager* const manager) override;
    XMLSize_t read(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                   MemoryManager* const manager) override;
    void write(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
               MemoryManager* const manager) override;
    XMLCh* fullPath(const XMLCh* const toConvert, MemoryManager* const manager) override;
    XMLCh* currentDirectory(MemoryManager* const manager) override;
    bool isRelative(const XMLCh* const toCheck, MemoryManager* const manager) override;
};

}  // namespace tavrinc_3_3

#endif
