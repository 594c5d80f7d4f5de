/*
 * Forwards construction to DOMException; the constructor taking a code adds this class's
 * fgCatalogOffset, so the base receives an offset specific to range errors.
 */
#include <tavrin/dom/DOMRangeException.hpp>

namespace tavrinc_3_3 {

DOMRangeException::DOMRangeException() : DOMException() {}
DOMRangeException::DOMRangeException(short exCode, short messageCode, MemoryManager* const memoryManager)
    : DOMException(exCode, messageCode, memoryManager, fgCatalogOffset) {}
DOMRangeException::DOMRangeException(const DOMRangeException& other) : DOMException(other) {}
DOMRangeException::~DOMRangeException() {}

}  // namespace tavrinc_3_3
