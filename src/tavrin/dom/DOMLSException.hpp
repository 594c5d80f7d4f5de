/*
 * Gives load and save failures their own DOMException type, with its own codes and message catalog
 * offset.
 */
#ifndef TAVRIN_DOM_DOMLSEXCEPTION_HPP
#define TAVRIN_DOM_DOMLSEXCEPTION_HPP

#include <tavrin/dom/DOMException.hpp>

namespace tavrinc_3_3 {

/// Raised by loading or saving.
class DOMLSException : public DOMException {
public:
    enum LSExceptionCode { PARSE_ERR = 81, SERIALIZE_ERR = 82 };

    DOMLSException();
    // With only a code given, the base receives message code 0.
    DOMLSException(short code, short messageCode = 0,
         MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager);
    DOMLSException(const DOMLSException& other);
    ~DOMLSException() override;

    static const int fgCatalogOffset = -57;
};

}  // namespace tavrinc_3_3

#endif
