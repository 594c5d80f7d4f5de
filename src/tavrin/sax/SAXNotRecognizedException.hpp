/*
 * Gives unknown feature and property names an exception type that callers can catch apart from
 * other SAX exceptions. It adds no state: message handling stays in SAXException, to which the
 * constructors and assignment forward.
 */
#ifndef TAVRIN_SAX_SAXNOTRECOGNIZEDEXCEPTION_HPP
#define TAVRIN_SAX_SAXNOTRECOGNIZEDEXCEPTION_HPP

#include <tavrin/sax/SAXException.hpp>

namespace tavrinc_3_3 {

/// A feature or property name the reader does not know.
class SAXNotRecognizedException : public SAXException {
public:
    explicit SAXNotRecognizedException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(manager) {}
    explicit SAXNotRecognizedException(const char* const msg,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager) {}
    explicit SAXNotRecognizedException(const XMLCh* const msg,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager) {}
    // Retypes an existing SAXException, copying its message and manager. Being explicit, it does
    // not turn a base exception into this type implicitly.
    explicit SAXNotRecognizedException(const SAXException& toCopy) : SAXException(toCopy) {}
    SAXNotRecognizedException(const SAXNotRecognizedException& toCopy) : SAXException(toCopy) {}
    SAXNotRecognizedException& operator=(const SAXNotRecognizedException& toAssign) {
        // The base handles self-assignment and the change of manager, and there are no further
        // fields to copy.
        SAXException::operator=(toAssign);
        return *this;
    }
    ~SAXNotRecognizedException() override {}
};

}  // namespace tavrinc_3_3

#endif
