/*
 * Implements a parse error that keeps its own copies of the public and system ids beside the line
 * and column. The constructors and the assignment all go through copyIds, and the destructor
 * through releaseIds, both using the manager held by the base. copyIds overwrites the pointers
 * without freeing them, so they must hold nothing when it is called.
 */
#include <tavrin/sax/SAXParseException.hpp>

#include <tavrin/sax/Locator.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

SAXParseException::SAXParseException(const XMLCh* const message, const Locator& locator,
                                     MemoryManager* const manager)
    : SAXException(message, manager),
      fColumnNumber(locator.getColumnNumber()),
      fLineNumber(locator.getLineNumber()),
      fPublicId(nullptr),
      fSystemId(nullptr) {
    // Both ids must already be null here. If a copy fails, copyIds calls releaseIds, which would
    // otherwise free an uninitialized pointer; the destructor does not run for a half-built
    // object.
    copyIds(locator.getPublicId(), locator.getSystemId());
}

SAXParseException::SAXParseException(const XMLCh* const message, const XMLCh* const publicId,
                                     const XMLCh* const systemId, const XMLFileLoc lineNumber,
                                     const XMLFileLoc columnNumber, MemoryManager* const manager)
    : SAXException(message, manager),
      fColumnNumber(columnNumber),
      fLineNumber(lineNumber),
      fPublicId(nullptr),
      fSystemId(nullptr) {
    copyIds(publicId, systemId);
}

SAXParseException::SAXParseException(const SAXParseException& toCopy)
    : SAXException(toCopy),
      fColumnNumber(toCopy.fColumnNumber),
      fLineNumber(toCopy.fLineNumber),
      fPublicId(nullptr),
      fSystemId(nullptr) {
    copyIds(toCopy.fPublicId, toCopy.fSystemId);
}

SAXParseException& SAXParseException::operator=(const SAXParseException& toAssign) {
    // Without this test, self-assignment would free the ids and null them before copying, and so
    // lose them.
    if (this == &toAssign) return *this;
    SAXException::operator=(toAssign);
    releaseIds();
    copyIds(toAssign.fPublicId, toAssign.fSystemId);
    fColumnNumber = toAssign.fColumnNumber;
    fLineNumber = toAssign.fLineNumber;
    return *this;
}

SAXParseException::~SAXParseException() { releaseIds(); }

void SAXParseException::copyIds(const XMLCh* const publicId, const XMLCh* const systemId) {
    // The base has copied the message; should a copy here fail, the ids
    // made so far are released before the exception leaves.
    fPublicId = XMLString::replicate(publicId, fMemoryManager);
    try {
        fSystemId = XMLString::replicate(systemId, fMemoryManager);
    } catch (...) {
        releaseIds();
        throw;
    }
}

void SAXParseException::releaseIds() {
    if (fPublicId) fMemoryManager->deallocate(fPublicId);
    if (fSystemId) fMemoryManager->deallocate(fSystemId);
    // Nulling makes a second call harmless, such as the destructor's after copyIds has failed
    // during an assignment.
    fPublicId = nullptr;
    fSystemId = nullptr;
}

}  // namespace tavrinc_3_3
