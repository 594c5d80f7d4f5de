/*
 * Gives range failures their own DOMException type, so callers can catch them apart from other DOM
 * errors.
 */
#ifndef TAVRIN_DOM_DOMRANGEEXCEPTION_HPP
#define TAVRIN_DOM_DOMRANGEEXCEPTION_HPP

#include <tavrin/dom/DOMException.hpp>

namespace tavrinc_3_3 {

/// Raised by a range operation.
class DOMRangeException : public DOMException {
public:
    enum RangeExceptionCode { BAD_BOUNDARYPOINTS_ERR = 111, INVALID_NODE_TYPE_ERR = 112 };

    DOMRangeException();
    // The default message code of 0 is passed on to the base unchanged.
    DOMRangeException(short code, short messageCode = 0,
         MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager);
    DOMRangeException(const DOMRangeException& other);
    ~DOMRangeException() override;

    static const int fgCatalogOffset = -90;
};

}  // namespace tavrinc_3_3

#endif
