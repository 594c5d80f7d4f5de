#ifndef TAVRIN_DOM_IMPL_DOMATTRMAPIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMATTRMAPIMPL_HPP

#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/impl/DOMNodeVector.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// The attributes of an element, sorted by name, with the re-insertion of
/// declared defaults when an attribute is removed.
class DOMAttrMapImpl : public DOMNamedNodeMap {
public:
    explicit DOMAttrMapImpl(DOMNode* ownerNode);
    /// A map holding deep clones of the given map's attributes; when owning,
    /// the clones become the owner's attributes (else they stay free).
    DOMAttrMapImpl(DOMNode* ownerNode, const DOMAttrMapImpl* defaults, bool owning = true);
    ~DOMAttrMapImpl() override {}

    DOMNode* setNamedItem(DOMNode* arg) override;
    DOMNode* item(XMLSize_t index) const override;
    DOMNode* getNamedItem(const XMLCh* name) const override;
    XMLSize_t getLength() const override;
    DOMNode* removeNamedItem(const XMLCh* name) override;
    DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMNode* setNamedItemNS(DOMNode* arg) override;
    DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) override;

    DOMAttrMapImpl* cloneAttrMap(DOMNode* ownerNode) const;
    void setReadOnly(bool readOnly, bool deep);
    /// Index of the attribute with that name, or -(insertion point) - 1.
    int findNamePoint(const XMLCh* name) const;
    int findNamePoint(const XMLCh* namespaceURI, const XMLCh* localName) const;
    DOMNode* removeNamedItemAt(XMLSize_t index);
    /// Parser paths without checks.
    void setNamedItemFast(DOMNode* arg);
    void setNamedItemNSFast(DOMNode* arg);
    void reserve(XMLSize_t n);
    /// Links a new attribute of the owner's document, not owned by any
    /// element and not named like any attribute of the map, at a position
    /// found with findNamePoint.
    void insertNewAt(DOMNode* attr, XMLSize_t index);
    bool hasDefaults() const { return fHasDefaults; }
    void hasDefaults(bool value) { fHasDefaults = value; }
    void reconcileDefaultAttributes(const DOMAttrMapImpl* defaults);
    void moveSpecifiedAttributes(DOMAttrMapImpl* srcmap);
    /// Moves an attribute of the map to the sorted place of its (new) name.
    void reposition(DOMNode* attr);
    DOMNode* getOwnerNode() const { return fOwnerNode; }
    /// Releases every attribute of the map.
    void releaseAll();
    void setOwnerNode(DOMNode* node) { fOwnerNode = node; }
    bool readOnly() const;

private:
    void cloneContent(const DOMAttrMapImpl* srcmap, bool owning);
    void attach(DOMNode* attr);
    void detach(DOMNode* attr);
    void checkSet(DOMNode* arg, bool anyOwnerInUse) const;
    void insertSorted(DOMNode* arg);
    /// After a removal, puts a clone of the declared default in place.
    void restoreDefault(DOMNode* removed, XMLSize_t index);
    DOMNodeVector* nodes();

    // Its storage is made with the first attribute.
    DOMNodeVector fNodes;
    DOMNode* fOwnerNode;
    bool fHasDefaults;
};

}  // namespace tavrinc_3_3

#endif
