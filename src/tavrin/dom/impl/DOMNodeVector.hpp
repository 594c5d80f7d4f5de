#ifndef TAVRIN_DOM_IMPL_DOMNODEVECTOR_HPP
#define TAVRIN_DOM_IMPL_DOMNODEVECTOR_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;
class DOMDocumentImpl;

/// A growable array of node pointers on a document heap. It grows by 10
/// entries while its capacity is at most 19, then by half its capacity;
/// outgrown storage stays in the heap. Sizes are held in 32 bits: a vector
/// that would pass 4,294,967,295 entries (32 GB of pointers) runs out of
/// memory instead.
class DOMNodeVector {
public:
    DOMNodeVector(DOMDocumentImpl* doc, XMLSize_t size = 10);
    /// A vector without storage yet, for holders that make it on first use.
    DOMNodeVector() : fData(nullptr), fAllocatedSize(0), fCount(0), fDoc(nullptr) {}
    /// Gives a vector made without storage its document and first storage.
    void initStorage(DOMDocumentImpl* doc, XMLSize_t size = 10);
    bool hasStorage() const { return fData != nullptr; }

    DOMNode* elementAt(XMLSize_t index) const { return index < fCount ? fData[index] : nullptr; }
    DOMNode* lastElement() const { return fCount ? fData[fCount - 1] : nullptr; }
    void addElement(DOMNode* node);
    void insertElementAt(DOMNode* node, XMLSize_t index);
    void setElementAt(DOMNode* node, XMLSize_t index) { fData[index] = node; }
    void removeElementAt(XMLSize_t index);
    void reset() { fCount = 0; }
    XMLSize_t size() const { return fCount; }
    XMLSize_t capacity() const { return fAllocatedSize; }
    /// Makes room for at least the given count.
    void reserve(XMLSize_t count);

private:
    void grow(XMLSize_t minimum);

    DOMNode** fData;
    unsigned int fAllocatedSize;
    unsigned int fCount;
    DOMDocumentImpl* fDoc;
};

}  // namespace tavrinc_3_3

#endif
