/*
 * Manages the message string that a SAX exception owns. The constructors store a fresh copy in
 * fMsg, using the empty string for a null msg, and record the manager that allocated it.
 * Assignment and destruction free the string through that manager, so the two fields must change
 * together.
 */
#include <tavrin/sax/SAXException.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

SAXException::SAXException(MemoryManager* const manager)
    : fMsg(XMLString::replicate(XMLUni::fgZeroLenString, manager)), fMemoryManager(manager) {}

SAXException::SAXException(const char* const msg, MemoryManager* const manager)
    : fMsg(msg ? XMLString::transcode(msg, manager) : XMLString::replicate(XMLUni::fgZeroLenString, manager)),
      fMemoryManager(manager) {}

SAXException::SAXException(const XMLCh* const msg, MemoryManager* const manager)
    : fMsg(XMLString::replicate(msg ? msg : XMLUni::fgZeroLenString, manager)), fMemoryManager(manager) {}

// Allocates through toCopy.fMemoryManager because fMsg is declared, and so initialised, before
// this object's own fMemoryManager.
SAXException::SAXException(const SAXException& toCopy)
    : XMemory(toCopy),
      fMsg(XMLString::replicate(toCopy.fMsg, toCopy.fMemoryManager)),
      fMemoryManager(toCopy.fMemoryManager) {}

SAXException& SAXException::operator=(const SAXException& toAssign) {
    if (this == &toAssign) return *this;
    // Copying before freeing keeps the old message intact if the allocation throws. The old string
    // goes back to the old manager, so fMemoryManager is replaced last.
    XMLCh* const copy = XMLString::replicate(toAssign.fMsg, toAssign.fMemoryManager);
    fMemoryManager->deallocate(fMsg);
    fMsg = copy;
    fMemoryManager = toAssign.fMemoryManager;
    return *this;
}

SAXException::~SAXException() { fMemoryManager->deallocate(fMsg); }

const XMLCh* SAXException::getMessage() const { return fMsg; }

}  // namespace tavrinc_3_3
