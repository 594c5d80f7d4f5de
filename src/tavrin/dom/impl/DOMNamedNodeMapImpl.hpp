#ifndef TAVRIN_DOM_IMPL_DOMNAMEDNODEMAPIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMNAMEDNODEMAPIMPL_HPP

#include <tavrin/dom/DOMNamedNodeMap.hpp>

namespace tavrinc_3_3 {

class DOMNode;
class DOMNodeVector;
class DOMDocumentImpl;

/// Nodes hashed by name into 193 buckets (entities, notations, element
/// definitions of a document type).
class DOMNamedNodeMapImpl : public DOMNamedNodeMap {
public:
    static const XMLSize_t MAP_SIZE = 193;

    DOMNamedNodeMapImpl(DOMNode* ownerNode, DOMDocumentImpl* heap);
    ~DOMNamedNodeMapImpl() override {}

    DOMNode* setNamedItem(DOMNode* arg) override;
    DOMNode* item(XMLSize_t index) const override;
    DOMNode* getNamedItem(const XMLCh* name) const override;
    XMLSize_t getLength() const override;
    DOMNode* removeNamedItem(const XMLCh* name) override;
    DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMNode* setNamedItemNS(DOMNode* arg) override;
    DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) override;

    DOMNamedNodeMapImpl* cloneMap(DOMNode* ownerNode, DOMDocumentImpl* heap) const;
    void setReadOnly(bool readOnly, bool deep);
    DOMNode* getOwnerNode() const { return fOwnerNode; }
    void setOwnerNode(DOMNode* node) { fOwnerNode = node; }
    /// Adds without the read-only check (the document type filling its own maps).
    DOMNode* setNamedItemInternal(DOMNode* arg);
    /// Releases every node of the map.
    void releaseNodes();

private:
    void checkSet(DOMNode* arg) const;
    bool readOnly() const;

    DOMNodeVector* fBuckets[MAP_SIZE];
    DOMNode* fOwnerNode;
    DOMDocumentImpl* fHeap;
};

}  // namespace tavrinc_3_3

#endif
