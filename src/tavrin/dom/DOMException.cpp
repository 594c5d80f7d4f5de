/*
 * Builds DOM exceptions that carry their own message text. The constructors choose a memory
 * manager first, then loadMessage looks up the catalog and copies the text into that manager's
 * memory. The ownership flag tells the copy constructor and destructor whether the text is such a
 * copy or shared default text.
 */
#include <tavrin/dom/DOMException.hpp>

#include <tavrin/dom/impl/DOMImplementationImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
// Maps a DOM code to its catalog entry: HIERARCHY_REQUEST_ERR, 3, becomes entry 5.
const int kDOMCatalogOffset = 2;
const XMLSize_t kMsgSize = 2047;
}  // namespace

DOMException::DOMException() : code(0), msg(nullptr), fMemoryManager(nullptr), fMsgOwned(false) {}

DOMException::DOMException(short exCode, short messageCode, MemoryManager* const memoryManager)
    : code(exCode), msg(nullptr), fMemoryManager(nullptr), fMsgOwned(false) {
    // Must precede loadMessage, which allocates from this manager.
    fMemoryManager = memoryManager ? memoryManager->getExceptionMemoryManager() : nullptr;
    loadMessage(messageCode, kDOMCatalogOffset);
}

DOMException::DOMException(short exCode, short messageCode, MemoryManager* const memoryManager, int catalogOffset)
    : code(exCode), msg(nullptr), fMemoryManager(nullptr), fMsgOwned(false) {
    fMemoryManager = memoryManager ? memoryManager->getExceptionMemoryManager() : nullptr;
    loadMessage(messageCode, catalogOffset);
}

DOMException::DOMException(const DOMException& other)
    : XMemory(other), code(other.code), msg(other.msg), fMemoryManager(other.fMemoryManager), fMsgOwned(false) {
    // Owned text is duplicated so that each exception frees its own; shared text is just pointed
    // at.
    if (other.fMsgOwned && other.msg && fMemoryManager) {
        const XMLSize_t len = XMLString::stringLen(other.msg);
        XMLCh* copy = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
        std::memcpy(copy, other.msg, (len + 1) * sizeof(XMLCh));
        msg = copy;
        fMsgOwned = true;
    }
}

DOMException::~DOMException() {
    if (fMsgOwned && msg) fMemoryManager->deallocate(const_cast<XMLCh*>(msg));
}

void DOMException::loadMessage(short messageCode, int catalogOffset) {
    // A nonzero message code is used as it is, without the offset.
    const int entry = messageCode ? messageCode : code + catalogOffset;
    XMLCh buf[kMsgSize + 1];
    XMLMsgLoader* loader = DOMImplementationImpl::getMsgLoader4DOM();
    const XMLCh* text = XMLUni::fgDefErrMsg;
    // Entries below 1 are refused before the unsigned cast, which would turn a negative one into a
    // huge number.
    if (entry > 0 && loader && loader->loadMsg(static_cast<unsigned int>(entry), buf, kMsgSize)) text = buf;
    // The buffer dies with this call, so with no manager to copy it the message falls back to the
    // static default.
    if (!fMemoryManager) {
        msg = XMLUni::fgDefErrMsg;
        return;
    }
    // The extra unit carries the terminating zero.
    const XMLSize_t len = XMLString::stringLen(text);
    XMLCh* copy = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    std::memcpy(copy, text, (len + 1) * sizeof(XMLCh));
    msg = copy;
    fMsgOwned = true;
}


}  // namespace tavrinc_3_3
