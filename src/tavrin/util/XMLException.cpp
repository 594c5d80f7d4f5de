/*
 * Keeps an exception's code, source position and message, with both strings held as copies owned
 * by the object. A memory manager is chosen at construction, and loadExceptText then fetches the
 * message from the loader that XMLInitializer sets up, or falls back to a default text. Copying
 * and assignment duplicate the strings and take the source's manager. Replacing a string makes the
 * new copy before freeing the old one, so a failed allocation leaves the old string in place.
 */
#include <tavrin/util/XMLException.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/MemoryManagerImpl.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

// Loader of the exception domain, made by XMLInitializer at start-up.
XMLMsgLoader* gExceptMsgLoader = nullptr;

// Room for a message without and with replacement parameters.
const XMLSize_t kMsgMaxChars = 2047;
// Both limits leave out the terminator; the buffers below add one unit for it.
const XMLSize_t kMsgWithParamsMaxChars = 4095;

// Used only when an exception is made while no process memory manager
// exists (before Initialize or after Terminate), so that raising an error
// then still yields a usable exception instead of a null dereference.
MemoryManager* fallbackManager() {
    // Built on the first call, so it can be used even while other static objects are still being
    // initialized.
    static MemoryManagerImpl gFallback;
    return &gFallback;
}

// Prefers the given manager, then the process-wide one, then the fallback. The first two may name
// a separate manager for exceptions, which then takes their place; if they name none, they serve
// themselves. The result is never null.
MemoryManager* exceptionManagerFor(MemoryManager* const manager) {
    MemoryManager* base = manager ? manager : XMLPlatformUtils::fgMemoryManager;
    if (!base) return fallbackManager();
    MemoryManager* excMgr = base->getExceptionMemoryManager();
    return excMgr ? excMgr : base;
}

// Null in gives null out. The terminator is copied too, so "a.cpp" takes 5 + 1 = 6 bytes. The
// caller must free the copy through the same manager.
char* copyNarrow(const char* const src, MemoryManager* const manager) {
    if (!src) return nullptr;
    const XMLSize_t len = std::strlen(src);
    char* copy = static_cast<char*>(manager->allocate(len + 1));
    std::memcpy(copy, src, len + 1);
    return copy;
}

XMLCh* copyWide(const XMLCh* const src, MemoryManager* const manager) {
    if (!src) return nullptr;
    XMLSize_t len = 0;
    while (src[len]) ++len;
    // The manager counts bytes, not units: a three-character text needs 4 * sizeof(XMLCh).
    XMLCh* copy = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    std::memcpy(copy, src, (len + 1) * sizeof(XMLCh));
    return copy;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, copy and destruction
// ---------------------------------------------------------------------------
XMLException::XMLException()
    : fCode(XMLExcepts::NoError),
      fSrcFile(nullptr),
      fSrcLine(0),
      fMsg(nullptr),
      fMemoryManager(exceptionManagerFor(nullptr)) {}

// The message stays null until loadExceptText is called, which the declared exception classes do
// in their constructors.
XMLException::XMLException(const char* const srcFile, const XMLSize_t srcLine,
                           MemoryManager* const memoryManager)
    : fCode(XMLExcepts::NoError),
      fSrcFile(nullptr),
      fSrcLine(srcLine),
      fMsg(nullptr),
      fMemoryManager(exceptionManagerFor(memoryManager)) {
    // If this allocation throws, the destructor does not run, but the object owns nothing yet that
    // could leak.
    fSrcFile = copyNarrow(srcFile, fMemoryManager);
}

// Only the manager pointer is shared with the source, so the manager must outlive the copies as
// well as the original.
XMLException::XMLException(const XMLException& toCopy)
    : XMemory(toCopy),
      fCode(toCopy.fCode),
      fSrcFile(nullptr),
      fSrcLine(toCopy.fSrcLine),
      fMsg(nullptr),
      fMemoryManager(toCopy.fMemoryManager) {
    fMsg = copyWide(toCopy.fMsg, fMemoryManager);
    try {
        fSrcFile = copyNarrow(toCopy.fSrcFile, fMemoryManager);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the message copied just before has
        // to be freed by hand.
        fMemoryManager->deallocate(fMsg);
        throw;
    }
}

XMLException& XMLException::operator=(const XMLException& toAssign) {
    if (this == &toAssign) return *this;
    // Copy first so that a failing allocation leaves this object intact.
    MemoryManager* const newMgr = toAssign.fMemoryManager;
    XMLCh* newMsg = copyWide(toAssign.fMsg, newMgr);
    char* newFile = nullptr;
    try {
        newFile = copyNarrow(toAssign.fSrcFile, newMgr);
    } catch (...) {
        newMgr->deallocate(newMsg);
        throw;
    }
    // The old strings must go back to the manager they came from, so both are freed before
    // fMemoryManager is switched.
    fMemoryManager->deallocate(fMsg);
    fMemoryManager->deallocate(fSrcFile);
    fMemoryManager = newMgr;
    fMsg = newMsg;
    fSrcFile = newFile;
    fCode = toAssign.fCode;
    fSrcLine = toAssign.fSrcLine;
    return *this;
}

XMLException::~XMLException() {
    fMemoryManager->deallocate(fMsg);
    fMemoryManager->deallocate(fSrcFile);
}

// ---------------------------------------------------------------------------
// Getters and setters
// ---------------------------------------------------------------------------
const char* XMLException::getSrcFile() const { return fSrcFile ? fSrcFile : ""; }

// Worked out from the code on each call. NoError lies in no severity range and gives the unknown
// type.
XMLErrorReporter::ErrTypes XMLException::getErrorType() const { return XMLExcepts::errorType(fCode); }

void XMLException::setPosition(const char* const file, const XMLSize_t line) {
    // The copy comes first because file may be the pointer this object's own getSrcFile()
    // returned. A null file clears the name, and getSrcFile() then returns an empty string.
    char* newFile = copyNarrow(file, fMemoryManager);
    fMemoryManager->deallocate(fSrcFile);
    fSrcFile = newFile;
    fSrcLine = line;
}

// ---------------------------------------------------------------------------
// Message text
// ---------------------------------------------------------------------------
void XMLException::loadExceptText(const XMLExcepts::Codes toLoad) {
    fCode = toLoad;
    XMLCh errText[kMsgMaxChars + 1];
    const XMLCh* text = XMLUni::fgDefErrMsg;
    // The default text stands when there is no loader, as before start-up or after termination, or
    // when the lookup fails. The message is therefore set in either case.
    if (gExceptMsgLoader && gExceptMsgLoader->loadMsg(toLoad, errText, kMsgMaxChars)) text = errText;
    XMLCh* newMsg = copyWide(text, fMemoryManager);
    fMemoryManager->deallocate(fMsg);
    fMsg = newMsg;
}

// Follows the steps of the plain form, with a larger buffer because the parameters lengthen the
// text.
void XMLException::loadExceptText(const XMLExcepts::Codes toLoad, const XMLCh* const text1,
                                  const XMLCh* const text2, const XMLCh* const text3,
                                  const XMLCh* const text4) {
    fCode = toLoad;
    XMLCh errText[kMsgWithParamsMaxChars + 1];
    const XMLCh* text = XMLUni::fgDefErrMsg;
    if (gExceptMsgLoader && gExceptMsgLoader->loadMsg(toLoad, errText, kMsgWithParamsMaxChars, text1,
                                                      text2, text3, text4, fMemoryManager))
        text = errText;
    // text may point to the stack buffer, so it has to be copied before the function returns.
    XMLCh* newMsg = copyWide(text, fMemoryManager);
    fMemoryManager->deallocate(fMsg);
    fMsg = newMsg;
}

// For narrow parameters, which are handed to loadMsg as they are; only the resulting message is
// wide.
void XMLException::loadExceptText(const XMLExcepts::Codes toLoad, const char* const text1,
                                  const char* const text2, const char* const text3,
                                  const char* const text4) {
    fCode = toLoad;
    XMLCh errText[kMsgWithParamsMaxChars + 1];
    const XMLCh* text = XMLUni::fgDefErrMsg;
    if (gExceptMsgLoader && gExceptMsgLoader->loadMsg(toLoad, errText, kMsgWithParamsMaxChars, text1,
                                                      text2, text3, text4, fMemoryManager))
        text = errText;
    XMLCh* newMsg = copyWide(text, fMemoryManager);
    fMemoryManager->deallocate(fMsg);
    fMsg = newMsg;
}

// ---------------------------------------------------------------------------
// Static data: the exception-domain message loader
// ---------------------------------------------------------------------------
void XMLInitializer::initializeXMLException() {
    gExceptMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgExceptDomain);
    // A missing exception domain is reported as a panic at start-up, not hidden behind default
    // texts.
    if (!gExceptMsgLoader) XMLPlatformUtils::panic(PanicHandler::MessageDomainNotLoaded);
}

void XMLInitializer::terminateXMLException() {
    delete gExceptMsgLoader;
    // Sends exceptions made from now on to the default text instead of to the deleted loader.
    gExceptMsgLoader = nullptr;
}

}  // namespace tavrinc_3_3
