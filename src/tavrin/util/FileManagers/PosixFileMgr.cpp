/*
 * Carries out file access and path handling with POSIX calls. Opening yields a handle that encodes
 * a descriptor, and the other file operations decode it again for their system call. A path that
 * cannot be opened gives a null handle, whereas failures on a handle, and of standard input, throw
 * XMLPlatformUtilsException. Path resolution works on XMLCh text and asks the system only for the
 * current directory; strings it returns come from the caller's manager.
 */
#include <tavrin/util/FileManagers/PosixFileMgr.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tavrinc_3_3 {

namespace {

// A handle is the descriptor plus one, so that descriptor 0 is not a null
// handle.
inline FileHandle toHandle(int fd) {
    // Descriptor 0 becomes handle 1 and descriptor 3 becomes handle 4; toFd takes the one off
    // again.
    return reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(fd) + 1);
}

inline int toFd(FileHandle f) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(f) - 1);
}

XMLSize_t length(const XMLCh* s) {
    XMLSize_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

FileHandle PosixFileMgr::open(const char* path, bool toWrite, MemoryManager* const) {
    if (!path) return nullptr;
    // O_CLOEXEC keeps the descriptor from leaking into programs started with exec.
    const int flags = toWrite ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
    int fd;
    // A signal can interrupt open before it finishes, so EINTR means try again. The mode 0666
    // matters only for a new file and is narrowed by the process umask.
    do {
        fd = ::open(path, flags, 0666);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1) return nullptr;
    // A directory opens for reading here but is not a file we can read.
    struct stat st;
    if (::fstat(fd, &st) == -1 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return toHandle(fd);
}

FileHandle PosixFileMgr::open(const XMLCh* path, bool toWrite, MemoryManager* const manager) {
    if (!path) return nullptr;
    char* narrow = nullptr;
    try {
        narrow = XMLString::transcode(path, manager);
    } catch (const TranscodingException&) {
        // A name the local code page cannot express names no file.
        return nullptr;
    }
    if (!narrow) return nullptr;
    // Frees the converted name on every way out of the open call below.
    ArrayJanitor<char> janNarrow(narrow, manager);
    return open(narrow, toWrite, manager);
}

FileHandle PosixFileMgr::openStdIn(MemoryManager* const manager) {
    // F_GETFD only probes whether standard input is open, so a closed one is reported as an open
    // failure and not as a failed duplication.
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1)
        ThrowXMLwithMemMgr1(XMLPlatformUtilsException, XMLExcepts::UnableOpenFile, u"stdin", manager);
    // The handle gets a duplicate, so closing it leaves the process's own standard input open.
    // Both share one file offset.
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd == -1)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableDuplicateHandle, manager);
    return toHandle(fd);
}

void PosixFileMgr::close(FileHandle f, MemoryManager* const manager) {
    if (!f) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(toFd(f)) == -1 && errno != EINTR)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableCloseFile, manager);
}

void PosixFileMgr::reset(FileHandle f, MemoryManager* const manager) {
    if (!f) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // Needs a seekable file: on a pipe lseek fails and this throws.
    if (::lseek(toFd(f), 0, SEEK_SET) == static_cast<off_t>(-1))
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableResetFilePositionBeginning, manager);
}

XMLFilePos PosixFileMgr::position(FileHandle f, MemoryManager* const manager) {
    if (!f) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // Moving by 0 from the current place reports the offset without changing it.
    const off_t pos = ::lseek(toFd(f), 0, SEEK_CUR);
    if (pos == static_cast<off_t>(-1))
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableQueryFilePosition, manager);
    return static_cast<XMLFilePos>(pos);
}

XMLFilePos PosixFileMgr::size(FileHandle f, MemoryManager* const manager) {
    if (!f) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    struct stat st;
    if (::fstat(toFd(f), &st) == -1)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableQueryFilePosition, manager);
    return static_cast<XMLFilePos>(st.st_size);
}

XMLSize_t PosixFileMgr::read(FileHandle f, XMLSize_t byteCount, XMLByte* buffer,
                             MemoryManager* const manager) {
    if (!f || !buffer) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // POSIX leaves the result of larger requests to the implementation, and the count must fit
    // ssize_t.
    if (byteCount > static_cast<XMLSize_t>(SSIZE_MAX)) byteCount = static_cast<XMLSize_t>(SSIZE_MAX);
    ssize_t got;
    do {
        got = ::read(toFd(f), buffer, byteCount);
    } while (got == -1 && errno == EINTR);
    if (got == -1)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableReadDataFile, manager);
    // May be less than was asked for, as on a pipe; 0 means the end of the data.
    return static_cast<XMLSize_t>(got);
}

void PosixFileMgr::write(FileHandle f, XMLSize_t byteCount, const XMLByte* buffer,
                         MemoryManager* const manager) {
    if (!f || !buffer) ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    // One write may accept only part of the bytes, so the loop moves on by what was taken: if 60
    // of 100 go out, the next round offers the remaining 40.
    while (byteCount > 0) {
        const XMLSize_t chunk =
            byteCount > static_cast<XMLSize_t>(SSIZE_MAX) ? static_cast<XMLSize_t>(SSIZE_MAX) : byteCount;
        const ssize_t put = ::write(toFd(f), buffer, chunk);
        if (put == -1) {
            if (errno == EINTR) continue;
            ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableWriteDataFile, manager);
        }
        // With no progress and no error the loop could otherwise spin for ever.
        if (put == 0)
            ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::UnableWriteDataFile, manager);
        buffer += put;
        byteCount -= static_cast<XMLSize_t>(put);
    }
}

XMLCh* PosixFileMgr::fullPath(const XMLCh* const toConvert, MemoryManager* const manager) {
    if (!toConvert) return nullptr;

    XMLCh* base = nullptr;
    // An absolute path needs no base, so it can be resolved even when the current directory cannot
    // be read.
    if (toConvert[0] != u'/') {
        base = currentDirectory(manager);
        if (!base) return nullptr;
    }
    ArrayJanitor<XMLCh> janBase(base, manager);

    const XMLSize_t baseLen = base ? length(base) : 0;
    const XMLSize_t pathLen = length(toConvert);
    // Normalizing never makes the text longer than base + "/" + path,
    // except for the lone "/" of an empty result.
    XMLCh* const result =
        static_cast<XMLCh*>(manager->allocate((baseLen + pathLen + 3) * sizeof(XMLCh)));
    // Between segments, result is either empty or starts with a slash and has none at its end; the
    // handling of ".." relies on this.
    XMLSize_t out = 0;

    // Appends the segments of src to result: empty and "." segments are
    // dropped, ".." removes the last kept segment (and stays at the root).
    auto addSegments = [&](const XMLCh* src) {
        XMLSize_t i = 0;
        while (src[i]) {
            while (src[i] == u'/') ++i;
            if (!src[i]) break;
            XMLSize_t end = i;
            while (src[end] && src[end] != u'/') ++end;
            const XMLSize_t segLen = end - i;
            if (segLen == 1 && src[i] == u'.') {
                // current directory: nothing to add
            } else if (segLen == 2 && src[i] == u'.' && src[i + 1] == u'.') {
                while (out > 0 && result[out - 1] != u'/') --out;
                // The loop stops just after a slash and this drops the slash: "/a/b" goes from
                // length 4 to 3, then to 2, leaving "/a".
                if (out > 0) --out;
            } else {
                result[out++] = u'/';
                for (XMLSize_t k = i; k < end; ++k) result[out++] = src[k];
            }
            i = end;
        }
    };
    // The base goes first so that ".." in the path can remove its segments: "/a/b" with "../c"
    // gives "/a/c".
    if (base) addSegments(base);
    addSegments(toConvert);
    // Paths such as "/" or "/.." keep no segment and become the root.
    if (out == 0) result[out++] = u'/';
    result[out] = chNull;
    return result;
}

XMLCh* PosixFileMgr::currentDirectory(MemoryManager* const manager) {
    XMLSize_t room = 1024;
    for (;;) {
        char* buf = static_cast<char*>(manager->allocate(room));
        ArrayJanitor<char> janBuf(buf, manager);
        if (::getcwd(buf, room)) {
            try {
                return XMLString::transcode(buf, manager);
            } catch (const TranscodingException&) {
                return nullptr;  // a name that is not text in the local code page
            }
        }
        // Only ERANGE means the buffer was too small. Room doubles from 1024 up to 1048576 units
        // of one byte, and a failure at that size gives up.
        if (errno != ERANGE || room >= (XMLSize_t(1) << 20)) return nullptr;
        room *= 2;
    }
}

bool PosixFileMgr::isRelative(const XMLCh* const toCheck, MemoryManager* const) {
    // An empty path is not called relative here, although fullPath resolves it to the current
    // directory.
    if (!toCheck || !toCheck[0]) return false;
    return toCheck[0] != u'/';
}

}  // namespace tavrinc_3_3
