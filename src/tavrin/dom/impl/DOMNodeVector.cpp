#include <tavrin/dom/impl/DOMNodeVector.hpp>

#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

namespace tavrinc_3_3 {

DOMNodeVector::DOMNodeVector(DOMDocumentImpl* doc, XMLSize_t size)
    : fData(nullptr), fAllocatedSize(size ? size : 1), fCount(0), fDoc(doc) {
    fData = static_cast<DOMNode**>(fDoc->allocate(fAllocatedSize * sizeof(DOMNode*)));
}

void DOMNodeVector::grow(XMLSize_t minimum) {
    XMLSize_t newSize = fAllocatedSize;
    while (newSize < minimum) newSize = (newSize <= 19) ? newSize + 10 : newSize + newSize / 2;
    DOMNode** grown = static_cast<DOMNode**>(fDoc->allocate(newSize * sizeof(DOMNode*)));
    for (XMLSize_t i = 0; i < fCount; ++i) grown[i] = fData[i];
    // Outgrown storage stays in the heap unless it was a large object.
    fDoc->release(static_cast<void*>(fData));
    fData = grown;
    fAllocatedSize = newSize;
}

void DOMNodeVector::reserve(XMLSize_t count) {
    if (count > fAllocatedSize) grow(count);
}

void DOMNodeVector::addElement(DOMNode* node) {
    if (fCount == fAllocatedSize) grow(fCount + 1);
    fData[fCount++] = node;
}

void DOMNodeVector::insertElementAt(DOMNode* node, XMLSize_t index) {
    if (index > fCount) index = fCount;
    if (fCount == fAllocatedSize) grow(fCount + 1);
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
