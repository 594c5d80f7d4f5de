/*
 * Declares one class that is never instantiated: callers reach start-up, shutdown and the platform
 * services through static functions that share static pointers. File calls go to the object behind
 * fgFileMgr and mutex calls to the one behind fgMutexMgr, so those pointers must be set before
 * such calls are made. The path helpers need neither manager. Two Initialize overloads exist, and
 * a call with no arguments picks the first, because the second has three size parameters without
 * defaults.
 */
#ifndef TAVRIN_UTIL_XMLPLATFORMUTILS_HPP
#define TAVRIN_UTIL_XMLPLATFORMUTILS_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/PanicHandler.hpp>

namespace tavrinc_3_3 {

// Forward declarations are enough here because these types appear only as pointers. PanicHandler
// needs its full header, since panic takes the enum nested inside that class.
class MemoryManager;
class XMLMutexMgr;
class XMLFileMgr;
class XMLTransService;
class XMLNetAccessor;
class XMLMutex;
class XMLMsgLoader;

/// Start and stop of the library and the process-wide services: memory,
/// panic handling, mutexes, files and transcoding. All members are static.
class XMLPlatformUtils {
public:
    // Most functions below use this pointer as the default for their manager parameter. C++
    // evaluates a default argument at each call, so a new value here takes effect for later calls
    // at once. Memory obtained under one manager has to go back to that same manager.
    static MemoryManager* fgMemoryManager;
    static PanicHandler* fgUserPanicHandler;
    static PanicHandler* fgDefaultPanicHandler;
    static XMLMutexMgr* fgMutexMgr;
    static XMLFileMgr* fgFileMgr;
    static XMLTransService* fgTransService;
    static XMLNetAccessor* fgNetAccessor;
    static XMLMutex* fgAtomicMutex;
    static bool fgXMLChBigEndian;
    static bool fgSSE2ok;

    // ---- Start and stop ----
    static void Initialize(const char* const locale = nullptr, const char* const nlsHome = nullptr,
                           PanicHandler* const panicHandler = nullptr,
                           MemoryManager* const memoryManager = nullptr);
    /// As above, then (outermost call only) the DOM heap sizes: first block
    /// size, the block size where doubling stops, the largest shared request.
    static void Initialize(XMLSize_t initialDOMHeapAllocSize, XMLSize_t maxDOMHeapAllocSize,
                           XMLSize_t maxDOMSubAllocationSize, const char* const locale = nullptr,
                           const char* const nlsHome = nullptr,
                           PanicHandler* const panicHandler = nullptr,
                           MemoryManager* const memoryManager = nullptr);
    static void Terminate();
    static void panic(const PanicHandler::PanicReasons reason);

    // ---- Files (forwarded to fgFileMgr) ----
    static FileHandle openFile(const char* const fileName, MemoryManager* const manager = fgMemoryManager);
    // The char and XMLCh overloads differ only in the type of the name, so a bare nullptr as the
    // name is ambiguous and does not compile.
    static FileHandle openFile(const XMLCh* const fileName, MemoryManager* const manager = fgMemoryManager);
    static FileHandle openFileToWrite(const char* const fileName, MemoryManager* const manager = fgMemoryManager);
    static FileHandle openFileToWrite(const XMLCh* const fileName, MemoryManager* const manager = fgMemoryManager);
    static FileHandle openStdInHandle(MemoryManager* const manager = fgMemoryManager);
    static void closeFile(const FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static void resetFile(FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static XMLFilePos curFilePos(const FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static XMLFilePos fileSize(const FileHandle theFile, MemoryManager* const manager = fgMemoryManager);
    static XMLSize_t readFileBuffer(const FileHandle theFile, const XMLSize_t toRead, XMLByte* const toFill,
                                    MemoryManager* const manager = fgMemoryManager);
    // Returns nothing, so a caller gets no count of bytes written.
    static void writeBufferToFile(const FileHandle theFile, XMLSize_t toWrite, const XMLByte* const toFlush,
                                  MemoryManager* const manager = fgMemoryManager);
    static XMLCh* getFullPath(const XMLCh* const srcPath, MemoryManager* const manager = fgMemoryManager);
    static XMLCh* getCurrentDirectory(MemoryManager* const manager = fgMemoryManager);
    static bool isRelative(const XMLCh* const toCheck, MemoryManager* const manager = fgMemoryManager);

    // ---- Paths (no file manager needed) ----
    static bool isAnySlash(XMLCh c);
    // Both dot removers take a writable buffer and return nothing: the result replaces the
    // caller's text.
    static void removeDotSlash(XMLCh* const srcPath, MemoryManager* const manager = fgMemoryManager);
    static void removeDotDotSlash(XMLCh* const srcPath, MemoryManager* const manager = fgMemoryManager);
    static XMLCh* weavePaths(const XMLCh* const basePath, const XMLCh* const relativePath,
                             MemoryManager* const manager = fgMemoryManager);

    // ---- Mutexes (forwarded to fgMutexMgr) ----
    static void* makeMutex(MemoryManager* manager = fgMemoryManager);
    // The handle is the opaque pointer that makeMutex returned. Lock and unlock it in pairs, and
    // close it last, when no thread can still use it.
    static void closeMutex(void* const mtxHandle, MemoryManager* manager = fgMemoryManager);
    static void lockMutex(void* const mtxHandle);
    static void unlockMutex(void* const mtxHandle);

    // ---- Factories and miscellany ----
    static XMLMutexMgr* makeMutexMgr(MemoryManager* const memmgr);
    static XMLFileMgr* makeFileMgr(MemoryManager* const memmgr);
    static XMLMsgLoader* loadMsgSet(const XMLCh* const msgDomain);
    /// Current time in milliseconds, wrapping modulo 2^32.
    static XMLUInt32 getCurrentMillis();
    static void recognizeNEL(bool state, MemoryManager* const manager = fgMemoryManager);
    static bool isNELRecognized();
    static void strictIANAEncoding(const bool state);
    static bool isStrictIANAEncoding();
    // Rounds a size up to the next multiple of 8 by adding 7 and clearing the low three bits: 13
    // becomes 20 and then 16, while 16 becomes 23 and then 16 again. Zero stays zero.
    static XMLSize_t alignPointerForNewBlockAllocation(XMLSize_t ptrSize) { return (ptrSize + 7) & ~XMLSize_t(7); }

private:
    // Deleted so that no object can be made; the class serves only as a scope for static members.
    XMLPlatformUtils() = delete;
    static XMLTransService* makeTransService();
    static XMLNetAccessor* makeNetAccessor();
    static bool fgMemMgrAdopted;
    static XMLInt32 gInitFlag;
};

}  // namespace tavrinc_3_3

#endif
