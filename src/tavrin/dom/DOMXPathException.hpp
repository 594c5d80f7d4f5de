/*
 * Gives XPath failures their own DOMException type, so callers can catch them apart from other DOM
 * errors.
 */
#ifndef TAVRIN_DOM_DOMXPATHEXCEPTION_HPP
#define TAVRIN_DOM_DOMXPATHEXCEPTION_HPP

#include <tavrin/dom/DOMException.hpp>

namespace tavrinc_3_3 {

/// Raised by XPath evaluation.
class DOMXPathException : public DOMException {
public:
    enum XPathExceptionCode { INVALID_EXPRESSION_ERR = 51, TYPE_ERR = 52, NO_RESULT_ERROR = 53 };

    DOMXPathException();
    // The default message code of 0 is passed on to the base unchanged.
    DOMXPathException(short code, short messageCode = 0,
         MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager);
    DOMXPathException(const DOMXPathException& other);
    ~DOMXPathException() override;

    static const int fgCatalogOffset = -24;
};

}  // namespace tavrinc_3_3

#endif
