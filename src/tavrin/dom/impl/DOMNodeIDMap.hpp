#ifndef TAVRIN_DOM_IMPL_DOMNODEIDMAP_HPP
#define TAVRIN_DOM_IMPL_DOMNODEIDMAP_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class DOMAttr;
class DOMDocumentImpl;

/// Open-addressing table of ID attributes keyed by their values. Sizes come
/// from a short list of primes and the table is kept at most 80 % full.
class DOMNodeIDMap : public XMemory {
public:
    DOMNodeIDMap(XMLSize_t initialSize, DOMDocumentImpl* doc);
    ~DOMNodeIDMap();

    void add(DOMAttr* attr);
    void remove(DOMAttr* attr);
    DOMAttr* find(const XMLCh* id) const;
    XMLSize_t getSize() const { return fSize; }
    XMLSize_t getCount() const { return fNumEntries; }

private:
    void growTable();
    XMLSize_t pickSize(XMLSize_t minimum);

    DOMAttr** fTable;
    XMLSize_t fSizeIndex;
    XMLSize_t fSize;
    XMLSize_t fNumEntries;
    XMLSize_t fMaxEntries;
    DOMDocumentImpl* fDoc;

    DOMNodeIDMap(const DOMNodeIDMap&) = delete;
    DOMNodeIDMap& operator=(const DOMNodeIDMap&) = delete;
};

}  // namespace tavrinc_3_3

#endif
