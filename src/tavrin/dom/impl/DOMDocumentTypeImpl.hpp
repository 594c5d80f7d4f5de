#ifndef TAVRIN_DOM_IMPL_DOMDOCUMENTTYPEIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMDOCUMENTTYPEIMPL_HPP

#include <tavrin/dom/DOMDocumentType.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>

namespace tavrinc_3_3 {

class DOMNamedNodeMapImpl;
class DOMDocumentImpl;

/// The document type with its maps of entities, notations and element
/// definitions (the carriers of declared default attributes).
class DOMDocumentTypeImpl : public DOMDocumentType {
public:
    /// heap: made by the implementation, owned by no document yet.
    DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* dtName, bool heap);
    DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* qualifiedName, const XMLCh* publicId,
                        const XMLCh* systemId, bool heap);
    DOMDocumentTypeImpl(const DOMDocumentTypeImpl& other, bool heap, bool deep = false);
    ~DOMDocumentTypeImpl() override;

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getName() const override;
    DOMNamedNodeMap* getEntities() const override;
    DOMNamedNodeMap* getNotations() const override;
    const XMLCh* getPublicId() const override;
    const XMLCh* getSystemId() const override;
    const XMLCh* getInternalSubset() const override;

    DOMNamedNodeMap* getElements() const;
    void setPublicId(const XMLCh* value);
    void setSystemId(const XMLCh* value);
    void setInternalSubset(const XMLCh* value);
    bool isIntSubsetReading() const { return fIntSubsetReading; }
    void setIntSubsetReading(bool value) { fIntSubsetReading = value; }
    bool isCreatedFromHeap() const { return fIsCreatedFromHeap; }
    /// Moves a standalone type into a document.
    void setOwnerDocument(DOMDocument* doc);
    void setReadOnly(bool readOnly, bool deep);
    /// Storage for a standalone document type, from the shared heap.
    static void* allocateStandalone(XMLSize_t size);

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;

private:
    const XMLCh* copyString(const XMLCh* s);
    DOMDocumentImpl* heapDoc() const;
    void makeMaps();

    const XMLCh* fName;
    DOMNamedNodeMapImpl* fEntities;
    DOMNamedNodeMapImpl* fNotations;
    DOMNamedNodeMapImpl* fElements;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fInternalSubset;
    bool fIntSubsetReading;
    bool fIsCreatedFromHeap;
};

}  // namespace tavrinc_3_3

#endif
