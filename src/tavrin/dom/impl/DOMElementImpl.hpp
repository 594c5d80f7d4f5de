/*
 * Declares the DOM element class from which the namespace-aware element derives. Node, parent and
 * child behaviour is delegated to the parts fNode, fParent and fChild, to which the class adds a
 * name, type information and two attribute maps. The map pointers may be null: getAttributes()
 * makes a missing live map, while getAttributeMap() just reports what is there.
 */
#ifndef TAVRIN_DOM_IMPL_DOMELEMENTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMELEMENTIMPL_HPP

#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>

namespace tavrinc_3_3 {

class DOMAttrMapImpl;
class DOMTypeInfoImpl;

/// An element with its attribute map and the map of its declared defaults.
class DOMElementImpl : public DOMElement {
public:
    // ownerDoc must not be null and must be a DOMDocumentImpl, as it is cast without a check and
    // used at once.
    DOMElementImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMElementImpl(const DOMElementImpl& other, bool deep = false);
    // Frees nothing: children and attribute maps are given up in release().
    ~DOMElementImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getTagName() const override;
    // Gives an empty string for an absent attribute, so only hasAttribute() can tell it from an
    // empty value.
    const XMLCh* getAttribute(const XMLCh* name) const override;
    DOMAttr* getAttributeNode(const XMLCh* name) const override;
    DOMNodeList* getElementsByTagName(const XMLCh* name) const override;
    void setAttribute(const XMLCh* name, const XMLCh* value) override;
    DOMAttr* setAttributeNode(DOMAttr* newAttr) override;
    DOMAttr* removeAttributeNode(DOMAttr* oldAttr) override;
    void removeAttribute(const XMLCh* name) override;
    const XMLCh* getAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    void setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName, const XMLCh* value) override;
    void removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) override;
    DOMAttr* getAttributeNodeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    DOMAttr* setAttributeNodeNS(DOMAttr* newAttr) override;
    DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    bool hasAttribute(const XMLCh* name) const override;
    bool hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const override;
    void setIdAttribute(const XMLCh* name, bool isId) override;
    void setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName, bool isId) override;
    void setIdAttributeNode(const DOMAttr* idAttr, bool isId) override;
    const DOMTypeInfo* getSchemaTypeInfo() const override;
    DOMElement* getFirstElementChild() const override;
    DOMElement* getLastElementChild() const override;
    DOMElement* getPreviousElementSibling() const override;
    DOMElement* getNextElementSibling() const override;
    XMLSize_t getChildElementCount() const override;

    // ---- Library extensions ----
    DOMAttr* setDefaultAttributeNode(DOMAttr* newAttr);
    DOMAttr* setDefaultAttributeNodeNS(DOMAttr* newAttr);
    // Null if no defaults were found or set.
    DOMAttrMapImpl* getDefaultAttributes() const { return fDefaultAttributes; }
    /// Copies the declared defaults of the element type from the document type.
    void setupDefaultAttributes();
    // May return a different node than this one, so callers must continue with the result.
    virtual DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name);
    void setReadOnly(bool readOnly, bool deep);
    // Keeps the pointer, which clones then share, so the object must outlive them all.
    void setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo) { fSchemaType = typeInfo; }
    DOMAttrMapImpl* getAttributeMap() const { return fAttributes; }
    /// Adds an attribute the parser made, without checks.
    void setAttributeNodeFast(DOMAttr* attr);

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;

protected:
    /// Makes the attribute maps when the element is first given attributes.
    DOMAttrMapImpl* ensureAttributes();
    DOMElement* getFirstElementChild(const DOMNode* n) const;
    DOMElement* getLastElementChild(const DOMNode* n) const;

    DOMAttrMapImpl* fAttributes;
    // Kept apart from the live map so that rename() can swap the defaults and then reconcile the
    // attributes.
    DOMAttrMapImpl* fDefaultAttributes;
    // Points into the document's string pool and is not freed here.
    const XMLCh* fName;
    const DOMTypeInfoImpl* fSchemaType;

    friend class DOMDocumentImpl;
};

}  // namespace tavrinc_3_3

#endif
