#ifndef TAVRIN_SAX_SAXEXCEPTION_HPP
#define TAVRIN_SAX_SAXEXCEPTION_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// The base of the SAX exceptions: an owned copy of a message. It is not
/// an XMLException, so a parse lets it pass to the caller unchanged.
class SAXException : public XMemory {
public:
    explicit SAXException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// The message is transcoded with the local code page.
    explicit SAXException(const char* const msg, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    explicit SAXException(const XMLCh* const msg, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    SAXException(const SAXException& toCopy);
    SAXException& operator=(const SAXException& toAssign);
    virtual ~SAXException();

    virtual const XMLCh* getMessage() const;

protected:
    XMLCh* fMsg;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
