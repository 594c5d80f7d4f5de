#ifndef TAVRIN_DOM_IMPL_DOMATTRIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMATTRIMPL_HPP

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>

namespace tavrinc_3_3 {

class DOMElementImpl;
class DOMTypeInfoImpl;

/// An attribute; its value is held as text and entity-reference children.
class DOMAttrImpl : public DOMAttr {
public:
    DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMAttrImpl(const DOMAttrImpl& other, bool deep = false);
    ~DOMAttrImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getName() const override;
    bool getSpecified() const override;
    const XMLCh* getValue() const override;
    void setValue(const XMLCh* value) override;
    DOMElement* getOwnerElement() const override;
    bool isId() const override;
    const DOMTypeInfo* getSchemaTypeInfo() const override;

    void setSpecified(bool arg) { fNode.isSpecified(arg); }
    /// Appends the value as a text child without other bookkeeping (parser path).
    void setValueFast(const XMLCh* value);
    void addAttrToIDNodeMap();
    void removeAttrFromIDNodeMap();
    void setOwnerElement(DOMElement* ownerElem);
    void setSchemaTypeInfo(const DOMTypeInfoImpl* typeInfo) { fSchemaType = typeInfo; }
    virtual DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name);

    /// An attribute given a plain value keeps it as a string until its
    /// children are first looked at; then the value becomes the one text
    /// child it stands for. Every path to the children goes through here.
    void materializeValue() const {
        if (fPendingValue) makeValueChild();
    }
    bool hasPendingValue() const { return fPendingValue != nullptr; }
    /// The part holding the children, with the value made a child first.
    DOMParentNode* getParentPart() const {
        materializeValue();
        return const_cast<DOMParentNode*>(&fParent);
    }

    DOMNodeImpl fNode;
    DOMParentNode fParent;

protected:
    void makeValueChild() const;
    /// Whether the value is a pending string or a single text child.
    bool holdsOneText() const;

    const XMLCh* fName;
    const DOMTypeInfoImpl* fSchemaType;
    // The value not yet held as a text child (see materializeValue); while
    // it is set the attribute has no linked children.
    mutable const XMLCh* fPendingValue;
};

}  // namespace tavrinc_3_3

#endif
