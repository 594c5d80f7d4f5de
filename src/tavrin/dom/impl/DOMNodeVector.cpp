/*
 * Keeps an array of node pointers in memory taken from a document, replacing it with a larger one
 * when it fills up. Adding and inserting check for a full array and go through the same growth
 * step, which copies the entries before handing the old array back. The nodes themselves are
 * neither copied nor released here.
 */
#include <tavrin/dom/impl/DOMNodeVector.hpp>

#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLSize_t kMaxEntries = 0xFFFFFFFFu;
}

DOMNodeVector::DOMNodeVector(DOMDocumentImpl* doc, XMLSize_t size)
    : fData(nullptr), fAllocatedSize(0), fCount(0), fDoc(nullptr) {
    initStorage(doc, size);
}

void DOMNodeVector::initStorage(DOMDocumentImpl* doc, XMLSize_t size) {
    if (size > kMaxEntries) throw OutOfMemoryException();
    // Size 0 still gets one slot, so fData is set and hasStorage() holds from here on.
    const unsigned int capacity = static_cast<unsigned int>(size ? size : 1);
    fData = static_cast<DOMNode**>(doc->allocate(capacity * sizeof(DOMNode*)));
    fAllocatedSize = capacity;
    fCount = 0;
    fDoc = doc;
}

void DOMNodeVector::grow(XMLSize_t minimum) {
    if (minimum > kMaxEntries) throw OutOfMemoryException();
    // Starting at 10, the capacities run 20, 30, 45, 67; the steps repeat until the minimum fits.
    XMLSize_t newSize = fAllocatedSize;
    while (newSize < minimum) newSize = (newSize <= 19) ? newSize + 10 : newSize + newSize / 2;
    if (newSize > kMaxEntries) newSize = kMaxEntries;
    DOMNode** grown = static_cast<DOMNode**>(fDoc->allocate(newSize * sizeof(DOMNode*)));
    for (XMLSize_t i = 0; i < fCount; ++i) grown[i] = fData[i];
    // Outgrown storage stays in the heap unless it was a large object.
    fDoc->release(static_cast<void*>(fData));
    fData = grown;
    fAllocatedSize = static_cast<unsigned int>(newSize);
}

void DOMNodeVector::reserve(XMLSize_t count) {
    if (count > fAllocatedSize) grow(count);
}

void DOMNodeVector::addElement(DOMNode* node) {
    // Widening before the addition keeps a 64-bit sum from wrapping to 0 at the 32-bit limit, so
    // grow sees the excess and throws.
    if (fCount == fAllocatedSize) grow(static_cast<XMLSize_t>(fCount) + 1);
    fData[fCount++] = node;
}

void DOMNodeVector::insertElementAt(DOMNode* node, XMLSize_t index) {
    if (index > fCount) index = fCount;
    if (fCount == fAllocatedSize) grow(static_cast<XMLSize_t>(fCount) + 1);
    // Entries move from the back, so none is overwritten before it has been copied.
    for (XMLSize_t i = fCount; i > index; --i) fData[i] = fData[i - 1];
    fData[index] = node;
    ++fCount;
}

void DOMNodeVector::removeElementAt(XMLSize_t index) {
    if (index >= fCount) return;
    for (XMLSize_t i = index; i + 1 < fCount; ++i) fData[i] = fData[i + 1];
    --fCount;
}

}  // namespace tavrinc_3_3
