/*
 * Forwards construction to DOMException; the constructor taking a code also passes
 * fgCatalogOffset, whose value differs from the range and XPath exceptions' offsets.
 */
#include <tavrin/dom/DOMLSException.hpp>

namespace tavrinc_3_3 {

DOMLSException::DOMLSException() : DOMException() {}
DOMLSException::DOMLSException(short exCode, short messageCode, MemoryManager* const memoryManager)
    : DOMException(exCode, messageCode, memoryManager, fgCatalogOffset) {}
DOMLSException::DOMLSException(const DOMLSException& other) : DOMException(other) {}
DOMLSException::~DOMLSException() {}

}  // namespace tavrinc_3_3
