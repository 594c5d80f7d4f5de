/*
 * Starts and stops the library's process-wide services and forwards file, mutex and encoding calls
 * to them. The first Initialize builds the services in dependency order: memory manager, panic
 * handler, mutex and file managers, transcoding, strings, messages, module data. The last matching
 * Terminate starts with the module data and ends with the memory manager. File and mutex functions
 * are thin wrappers over the installed managers: a missing file manager throws, while a missing
 * mutex manager panics.
 */
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/DefaultPanicHandler.hpp>
#include <tavrin/util/FileManagers/PosixFileMgr.hpp>
#include <tavrin/util/MemoryManagerImpl.hpp>
#include <tavrin/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tavrin/util/MutexManagers/StdMutexMgr.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/Transcoders/IConv/IConvTransService.hpp>
#include <tavrin/util/XMLChar.hpp>
#include <tavrin/util/XMLFileMgr.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexMgr.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

// The accessor interface belongs to the URL code; without it this build
// never has an accessor to delete.
#if __has_include(<tavrin/util/XMLNetAccessor.hpp>)
#include <tavrin/util/XMLNetAccessor.hpp>
#define TAVRIN_HAVE_NET_ACCESSOR 1
#else
#define TAVRIN_HAVE_NET_ACCESSOR 0
#endif

namespace tavrinc_3_3 {

MemoryManager* XMLPlatformUtils::fgMemoryManager = nullptr;
PanicHandler* XMLPlatformUtils::fgUserPanicHandler = nullptr;
PanicHandler* XMLPlatformUtils::fgDefaultPanicHandler = nullptr;
XMLMutexMgr* XMLPlatformUtils::fgMutexMgr = nullptr;
XMLFileMgr* XMLPlatformUtils::fgFileMgr = nullptr;
XMLTransService* XMLPlatformUtils::fgTransService = nullptr;
XMLNetAccessor* XMLPlatformUtils::fgNetAccessor = nullptr;
XMLMutex* XMLPlatformUtils::fgAtomicMutex = nullptr;
bool XMLPlatformUtils::fgXMLChBigEndian = false;
bool XMLPlatformUtils::fgSSE2ok = false;
// True means Terminate deletes fgMemoryManager. Initialize turns it off for a manager supplied by
// the application, and Terminate sets it back for the next cycle.
bool XMLPlatformUtils::fgMemMgrAdopted = true;
// Number of Initialize calls not yet matched by Terminate; 0 means the services are down. It
// changes without a lock, so callers must not run Initialize and Terminate at the same time in
// several threads.
XMLInt32 XMLPlatformUtils::gInitFlag = 0;

namespace {

bool hostIsBigEndian() {
    const XMLUInt16 probe = 0x0102;
    return *reinterpret_cast<const unsigned char*>(&probe) == 0x01;
}

// Processor identification leaf 1, EDX bit 26.
bool hostHasSSE2() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    return (edx & (1u << 26)) != 0;
#else
    return false;
#endif
}

XMLSize_t pathLen(const XMLCh* s) {
    XMLSize_t n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Start and stop
// ---------------------------------------------------------------------------

void XMLPlatformUtils::Initialize(const char* const locale, const char* const nlsHome,
                                  PanicHandler* const panicHandler,
                                  MemoryManager* const memoryManager) {
    // The count stops at its maximum rather than overflowing.
    if (gInitFlag == INT32_MAX) return;
    ++gInitFlag;
    // Nested calls only raise the count: their locale, handler and manager arguments are ignored.
    if (gInitFlag > 1) return;

    if (!fgMemoryManager) {
        if (memoryManager) {
            fgMemoryManager = memoryManager;
            fgMemMgrAdopted = false;
        } else {
            fgMemoryManager = new MemoryManagerImpl();
        }
    } else {
        // Installed by the application before the first Initialize: it is
        // the application's, not ours to delete.
        fgMemMgrAdopted = false;
    }

    // The handler is in place before the services are made, so that a failure in makeMutex or
    // further down can reach it.
    if (panicHandler)
        fgUserPanicHandler = panicHandler;
    else
        fgDefaultPanicHandler = new (fgMemoryManager) DefaultPanicHandler();

    fgXMLChBigEndian = hostIsBigEndian();
    fgSSE2ok = hostHasSSE2();

    fgMutexMgr = makeMutexMgr(fgMemoryManager);
    fgFileMgr = makeFileMgr(fgMemoryManager);

    // Needs fgMutexMgr in place: the XMLMutex constructor calls makeMutex, which panics without
    // it.
    fgAtomicMutex = new (fgMemoryManager) XMLMutex(fgMemoryManager);

    XMLInitializer::initializeTransService();

    fgTransService = makeTransService();
    if (!fgTransService) {
        panic(PanicHandler::TransServiceMissing);
        return;  // only reached when an application handler returns
    }
    fgTransService->initTransService();
    XMLLCPTranscoder* const defXCode = fgTransService->makeNewLCPTranscoder(fgMemoryManager);
    if (!defXCode) {
        panic(PanicHandler::LocalTranscoderMissing);
        return;
    }
    XMLString::initString(defXCode, fgMemoryManager);

    fgNetAccessor = makeNetAccessor();

    XMLMsgLoader::setLocale(locale);
    XMLMsgLoader::setNLSHome(nlsHome);

    XMLInitializer::initializeStaticData();
}

void XMLPlatformUtils::Initialize(XMLSize_t initialDOMHeapAllocSize, XMLSize_t maxDOMHeapAllocSize,
                                  XMLSize_t maxDOMSubAllocationSize, const char* const locale,
                                  const char* const nlsHome, PanicHandler* const panicHandler,
                                  MemoryManager* const memoryManager) {
    const XMLInt32 before = gInitFlag;
    Initialize(locale, nlsHome, panicHandler, memoryManager);
    // Only the call that really started the library sets the DOM heap sizes. A second call sees
    // before == 1 and gInitFlag == 2, and its sizes are dropped.
    if (before == 0 && gInitFlag == 1)
        XMLInitializer::initializeDOMHeap(initialDOMHeapAllocSize, maxDOMHeapAllocSize,
                                          maxDOMSubAllocationSize);
}

void XMLPlatformUtils::Terminate() {
    // A call without a matching Initialize does nothing. After two Initialize calls the first
    // Terminate lowers the count from 2 to 1 and the second tears everything down.
    if (gInitFlag == 0) return;
    --gInitFlag;
    if (gInitFlag > 0) return;

    XMLInitializer::terminateStaticData();

#if TAVRIN_HAVE_NET_ACCESSOR
    delete fgNetAccessor;
#endif
    fgNetAccessor = nullptr;

    XMLString::termString();

    delete fgTransService;
    fgTransService = nullptr;
    XMLInitializer::terminateTransService();

    // Must precede the deletion of fgMutexMgr, since the XMLMutex destructor gives its handle back
    // through closeMutex.
    delete fgAtomicMutex;
    fgAtomicMutex = nullptr;

    delete fgFileMgr;
    fgFileMgr = nullptr;
    delete fgMutexMgr;
    fgMutexMgr = nullptr;

    // Frees the stored copies while fgMemoryManager is still set; without a manager the setters
    // would only null their pointers and the copies would stay allocated.
    XMLMsgLoader::setLocale(nullptr);
    XMLMsgLoader::setNLSHome(nullptr);

    delete static_cast<DefaultPanicHandler*>(fgDefaultPanicHandler);
    fgDefaultPanicHandler = nullptr;
    fgUserPanicHandler = nullptr;

    // Comes last because objects deleted above were allocated from this manager. An application's
    // manager is only forgotten, and the flag returns to its default.
    if (fgMemMgrAdopted)
        delete fgMemoryManager;
    else
        fgMemMgrAdopted = true;
    fgMemoryManager = nullptr;
    gInitFlag = 0;
}

// An application handler may return, and then so does panic, which is why callers in this code go
// on to a return of their own. Without any handler the process exits.
void XMLPlatformUtils::panic(const PanicHandler::PanicReasons reason) {
    if (fgUserPanicHandler) {
        fgUserPanicHandler->panic(reason);
    } else if (fgDefaultPanicHandler) {
        fgDefaultPanicHandler->panic(reason);
    } else {
        // No handler yet (called before Initialize): behave as the default one.
        std::fprintf(stderr, "%s\n", PanicHandler::getPanicReasonString(reason));
        std::fflush(stderr);
        std::exit(-1);
    }
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

namespace {
// Gate for the file wrappers below: before Initialize or after Terminate there is no file manager,
// and the call throws instead of dereferencing null.
inline XMLFileMgr* fileMgr(MemoryManager* const manager) {
    if (!XMLPlatformUtils::fgFileMgr)
        ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::NULLPointer, manager);
    return XMLPlatformUtils::fgFileMgr;
}
}  // namespace

FileHandle XMLPlatformUtils::openFile(const char* const fileName, MemoryManager* const manager) {
    return fileMgr(manager)->open(fileName, false, manager);
}

FileHandle XMLPlatformUtils::openFile(const XMLCh* const fileName, MemoryManager* const manager) {
    return fileMgr(manager)->open(fileName, false, manager);
}

FileHandle XMLPlatformUtils::openFileToWrite(const char* const fileName, MemoryManager* const manager) {
    return fileMgr(manager)->open(fileName, true, manager);
}

FileHandle XMLPlatformUtils::openFileToWrite(const XMLCh* const fileName, MemoryManager* const manager) {
    return fileMgr(manager)->open(fileName, true, manager);
}

FileHandle XMLPlatformUtils::openStdInHandle(MemoryManager* const manager) {
    return fileMgr(manager)->openStdIn(manager);
}

void XMLPlatformUtils::closeFile(const FileHandle theFile, MemoryManager* const manager) {
    fileMgr(manager)->close(theFile, manager);
}

void XMLPlatformUtils::resetFile(FileHandle theFile, MemoryManager* const manager) {
    fileMgr(manager)->reset(theFile, manager);
}

XMLFilePos XMLPlatformUtils::curFilePos(const FileHandle theFile, MemoryManager* const manager) {
    return fileMgr(manager)->position(theFile, manager);
}

XMLFilePos XMLPlatformUtils::fileSize(const FileHandle theFile, MemoryManager* const manager) {
    return fileMgr(manager)->size(theFile, manager);
}

XMLSize_t XMLPlatformUtils::readFileBuffer(const FileHandle theFile, const XMLSize_t toRead,
                                           XMLByte* const toFill, MemoryManager* const manager) {
    return fileMgr(manager)->read(theFile, toRead, toFill, manager);
}

void XMLPlatformUtils::writeBufferToFile(const FileHandle theFile, XMLSize_t toWrite,
                                         const XMLByte* const toFlush, MemoryManager* const manager) {
    fileMgr(manager)->write(theFile, toWrite, toFlush, manager);
}

XMLCh* XMLPlatformUtils::getFullPath(const XMLCh* const srcPath, MemoryManager* const manager) {
    return fileMgr(manager)->fullPath(srcPath, manager);
}

XMLCh* XMLPlatformUtils::getCurrentDirectory(MemoryManager* const manager) {
    return fileMgr(manager)->currentDirectory(manager);
}

bool XMLPlatformUtils::isRelative(const XMLCh* const toCheck, MemoryManager* const manager) {
    return fileMgr(manager)->isRelative(toCheck, manager);
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

bool XMLPlatformUtils::isAnySlash(XMLCh c) { return c == u'/' || c == u'\\'; }

// Works in place, since w never passes r. For "/a/././b" the scan skips from index 2 to 4 to 6 and
// leaves "/a/b". A leading "./" and a trailing "/." stay, because a separator is required on both
// sides of the dot.
void XMLPlatformUtils::removeDotSlash(XMLCh* const path, MemoryManager* const) {
    if (!path || !*path) return;
    XMLSize_t r = 0, w = 0;
    while (path[r]) {
        // separator "." separator: drop the first separator and the dot and
        // look again from the second separator
        if (isAnySlash(path[r]) && path[r + 1] == u'.' && isAnySlash(path[r + 2])) {
            r += 2;
            continue;
        }
        path[w++] = path[r++];
    }
    path[w] = chNull;
}

// Removes, in place, a segment and the ".." after it when a separator stands before the segment.
// In "/a/b/../c" the match is at c = 4 and the separator before b at i = 2, so path[0, 2) and the
// text from index 7 join to "/a/c".
void XMLPlatformUtils::removeDotDotSlash(XMLCh* const path, MemoryManager* const) {
    if (!path || !*path) return;
    XMLSize_t len = pathLen(path);
    // A separator at index 0 has no segment in front of it to remove, so the search starts at 1.
    XMLSize_t searchPos = 1;
    for (;;) {
        // first separator ".." separator at or after searchPos
        XMLSize_t c = searchPos;
        bool found = false;
        for (; c + 3 < len; ++c) {
            if (isAnySlash(path[c]) && path[c + 1] == u'.' && path[c + 2] == u'.' &&
                isAnySlash(path[c + 3])) {
                found = true;
                break;
            }
        }
        if (!found) return;

        // nearest separator at or before c-2
        bool haveSep = false;
        XMLSize_t i = 0;
        if (c >= 2) {
            for (XMLSize_t k = c - 1; k-- > 0;) {
                if (isAnySlash(path[k])) {
                    i = k;
                    haveSep = true;
                    break;
                }
            }
        }
        // A distance of 3 leaves exactly two characters between the separators. In "/../../x", c =
        // 3 and i = 0 enclose "..", which must not be cancelled by the ".." after it.
        const bool segIsDotDot = haveSep && c - i == 3 && path[i + 1] == u'.' && path[i + 2] == u'.';
        if (!haveSep || segIsDotDot) {
            // a leading segment or a ".." segment stays; nothing between here
            // and c matched, so continue past this occurrence
            searchPos = c + 4;
            continue;
        }

        // keep path[0, i) and everything from c+3 (the separator after "..")
        XMLSize_t w = i;
        for (XMLSize_t r = c + 3; r <= len; ++r) path[w++] = path[r];
        len = w - 1;
        // The join can form a new match at i: "/a/b/../../c" first becomes "/a/../c", which
        // matches again at 2 and ends as "/c".
        searchPos = (i == 0) ? 1 : i;
    }
}

// Replaces the part of basePath after its last separator by relativePath and cleans the result:
// "/a/b/doc.xml" with "../x.dtd" gives "/a/b/../x.dtd", then "/a/x.dtd". Null counts as an empty
// path. The caller must free the result with manager.
XMLCh* XMLPlatformUtils::weavePaths(const XMLCh* const basePath, const XMLCh* const relativePath,
                                    MemoryManager* const manager) {
    const XMLSize_t baseLen = basePath ? pathLen(basePath) : 0;
    const XMLSize_t relLen = relativePath ? pathLen(relativePath) : 0;
    XMLCh* const result = static_cast<XMLCh*>(manager->allocate((baseLen + relLen + 2) * sizeof(XMLCh)));

    // position after the last separator of the base path, if it has one
    XMLSize_t keep = 0;
    for (XMLSize_t k = baseLen; k > 0; --k) {
        if (isAnySlash(basePath[k - 1])) {
            keep = k;
            break;
        }
    }

    // A base without a separator, such as "doc.xml", contributes nothing, and the relative path is
    // copied with its dot segments untouched.
    if (keep == 0) {
        for (XMLSize_t k = 0; k < relLen; ++k) result[k] = relativePath[k];
        result[relLen] = chNull;
        return result;
    }

    XMLSize_t out = 0;
    for (XMLSize_t k = 0; k < keep; ++k) result[out++] = basePath[k];
    for (XMLSize_t k = 0; k < relLen; ++k) result[out++] = relativePath[k];
    result[out] = chNull;
    // The order matters: "/a/./../b" must first lose its "/.", or the ".." would cancel the dot
    // instead of a.
    removeDotSlash(result, manager);
    removeDotDotSlash(result, manager);
    return result;
}

// ---------------------------------------------------------------------------
// Mutexes
// ---------------------------------------------------------------------------

void* XMLPlatformUtils::makeMutex(MemoryManager* manager) {
    if (!fgMutexMgr) {
        panic(PanicHandler::MutexError);
        return nullptr;
    }
    return fgMutexMgr->create(manager);
}

void XMLPlatformUtils::closeMutex(void* const mtxHandle, MemoryManager* manager) {
    if (!fgMutexMgr) {
        panic(PanicHandler::MutexError);
        return;
    }
    fgMutexMgr->release(mtxHandle, manager);
}

void XMLPlatformUtils::lockMutex(void* const mtxHandle) {
    if (!fgMutexMgr) {
        panic(PanicHandler::MutexError);
        return;
    }
    fgMutexMgr->lock(mtxHandle);
}

void XMLPlatformUtils::unlockMutex(void* const mtxHandle) {
    if (!fgMutexMgr) {
        panic(PanicHandler::MutexError);
        return;
    }
    fgMutexMgr->unlock(mtxHandle);
}

// ---------------------------------------------------------------------------
// Factories and miscellany
// ---------------------------------------------------------------------------

XMLMutexMgr* XMLPlatformUtils::makeMutexMgr(MemoryManager* const memmgr) {
    return new (memmgr) StdMutexMgr();
}

XMLFileMgr* XMLPlatformUtils::makeFileMgr(MemoryManager* const memmgr) {
    return new (memmgr) PosixFileMgr();
}

XMLTransService* XMLPlatformUtils::makeTransService() {
    return new IConvTransService(fgMemoryManager);
}

// The first Initialize stores this null in fgNetAccessor, so an application must install its
// accessor after that call.
XMLNetAccessor* XMLPlatformUtils::makeNetAccessor() { return nullptr; }

XMLMsgLoader* XMLPlatformUtils::loadMsgSet(const XMLCh* const msgDomain) {
    XMLMsgLoader* loader = nullptr;
    try {
        loader = new InMemMsgLoader(msgDomain);
    } catch (const OutOfMemoryException&) {
        // Running out of memory is passed on to the caller; other failures panic, and null is
        // returned if the handler comes back.
        throw;
    } catch (...) {
        panic(PanicHandler::MessageDomainNotLoaded);
    }
    return loader;
}

XMLUInt32 XMLPlatformUtils::getCurrentMillis() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The sum is formed in 64 bits and then cut to the low 32, so the value wraps about every 49.7
    // days. A clock of 12 s and 345678901 ns gives 12345.
    const XMLUInt64 millis =
        static_cast<XMLUInt64>(now.tv_sec) * 1000u + static_cast<XMLUInt64>(now.tv_nsec / 1000000);
    return static_cast<XMLUInt32>(millis);
}

// Recognition can be switched on but not off again: true may be repeated, false throws once it is
// on and does nothing otherwise. Before Initialize the call has no effect.
void XMLPlatformUtils::recognizeNEL(bool state, MemoryManager* const manager) {
    if (gInitFlag == 0) return;
    if (state) {
        if (!XMLChar1_0::isNELRecognized()) XMLChar1_0::enableNELWS();
    } else if (XMLChar1_0::isNELRecognized()) {
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::EnablingNELOptionDoneOncePer, manager);
    }
}

bool XMLPlatformUtils::isNELRecognized() { return XMLChar1_0::isNELRecognized(); }

// The setting is ignored while no transcoding service exists, and the getter then reports false.
void XMLPlatformUtils::strictIANAEncoding(const bool state) {
    if (fgTransService) XMLTransService::strictIANAEncoding(state);
}

bool XMLPlatformUtils::isStrictIANAEncoding() {
    return fgTransService ? XMLTransService::isStrictIANAEncoding() : false;
}

}  // namespace tavrinc_3_3
