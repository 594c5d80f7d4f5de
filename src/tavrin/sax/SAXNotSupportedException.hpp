/*
 * An exception type that adds no data or behaviour of its own to SAXException. The constructors
 * and the assignment hand their arguments straight to the base, so the message and the memory
 * manager are kept there. Its use is to let a catch clause tell this failure from other SAX
 * errors.
 */
#ifndef TAVRIN_SAX_SAXNOTSUPPORTEDEXCEPTION_HPP
#define TAVRIN_SAX_SAXNOTSUPPORTEDEXCEPTION_HPP

#include <tavrin/sax/SAXException.hpp>

namespace tavrinc_3_3 {

/// An operation the reader recognizes but cannot perform now (such as
/// changing a feature during a parse).
class SAXNotSupportedException : public SAXException {
public:
    explicit SAXNotSupportedException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(manager) {}
    explicit SAXNotSupportedException(const char* const msg,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager) {}
    explicit SAXNotSupportedException(const XMLCh* const msg,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager) {}
    // Builds this type from any SAXException; only the base part is taken over. Being explicit, it
    // does not turn other SAX errors into this one silently.
    explicit SAXNotSupportedException(const SAXException& toCopy) : SAXException(toCopy) {}
    SAXNotSupportedException(const SAXNotSupportedException& toCopy) : SAXException(toCopy) {}
    SAXNotSupportedException& operator=(const SAXNotSupportedException& toAssign) {
        SAXException::operator=(toAssign);
        return *this;
    }
    ~SAXNotSupportedException() override {}
};

}  // namespace tavrinc_3_3

#endif
