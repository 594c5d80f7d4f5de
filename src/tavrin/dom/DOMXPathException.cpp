/*
 * Forwards construction to DOMException; the constructor taking a code adds this class's
 * fgCatalogOffset, so the base receives an offset specific to XPath errors.
 */
#include <tavrin/dom/DOMXPathException.hpp>

namespace tavrinc_3_3 {

DOMXPathException::DOMXPathException() : DOMException() {}
DOMXPathException::DOMXPathException(short exCode, short messageCode, MemoryManager* const memoryManager)
    : DOMException(exCode, messageCode, memoryManager, fgCatalogOffset) {}
DOMXPathException::DOMXPathException(const DOMXPathException& other) : DOMException(other) {}
DOMXPathException::~DOMXPathException() {}

}  // namespace tavrinc_3_3
