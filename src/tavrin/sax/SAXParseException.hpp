#ifndef TAVRIN_SAX_SAXPARSEEXCEPTION_HPP
#define TAVRIN_SAX_SAXPARSEEXCEPTION_HPP

#include <tavrin/sax/SAXException.hpp>

namespace tavrinc_3_3 {

class Locator;

/// An error in a document, with the ids and the position of the entity in
/// which it was found.
class SAXParseException : public SAXException {
public:
    /// Takes the ids and the position from the locator (none when it is null).
    SAXParseException(const XMLCh* const message, const Locator& locator,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    SAXParseException(const XMLCh* const message, const XMLCh* const publicId, const XMLCh* const systemId,
                      const XMLFileLoc lineNumber, const XMLFileLoc columnNumber,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    SAXParseException(const SAXParseException& toCopy);
    SAXParseException& operator=(const SAXParseException& toAssign);
    ~SAXParseException() override;

    XMLFileLoc getColumnNumber() const { return fColumnNumber; }
    XMLFileLoc getLineNumber() const { return fLineNumber; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }

private:
    void copyIds(const XMLCh* const publicId, const XMLCh* const systemId);
    void releaseIds();

    XMLFileLoc fColumnNumber;
    XMLFileLoc fLineNumber;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
};

}  // namespace tavrinc_3_3

#endif
