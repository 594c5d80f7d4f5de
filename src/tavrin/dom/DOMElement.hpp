/*
 * Abstract interface of an element, giving access to attributes by value or by node, to
 * descendants by name and to neighbouring elements. The NS variants identify a name by namespace
 * URI and local name, the others by the full name as written.
 */
#ifndef TAVRIN_DOM_DOMELEMENT_HPP
#define TAVRIN_DOM_DOMELEMENT_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

class DOMAttr;
class DOMNodeList;
class DOMTypeInfo;

/// An element.
class DOMElement : public DOMNode {
public:
    ~DOMElement() override {}
    virtual const XMLCh* getTagName() const = 0;
    // A missing attribute reads as an empty string, so hasAttribute is needed to tell it from an
    // empty value.
    virtual const XMLCh* getAttribute(const XMLCh* name) const = 0;
    virtual DOMAttr* getAttributeNode(const XMLCh* name) const = 0;
    virtual DOMNodeList* getElementsByTagName(const XMLCh* name) const = 0;
    virtual void setAttribute(const XMLCh* name, const XMLCh* value) = 0;
    // Returns the attribute that was replaced, or null if there was none of that name.
    virtual DOMAttr* setAttributeNode(DOMAttr* newAttr) = 0;
    virtual DOMAttr* removeAttributeNode(DOMAttr* oldAttr) = 0;
    virtual void removeAttribute(const XMLCh* name) = 0;
    virtual const XMLCh* getAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    // Takes the qualified name, prefix included, whereas lookup and removal take the local name.
    virtual void setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName, const XMLCh* value) = 0;
    virtual void removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) = 0;
    virtual DOMAttr* getAttributeNodeNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    virtual DOMAttr* setAttributeNodeNS(DOMAttr* newAttr) = 0;
    virtual DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    virtual bool hasAttribute(const XMLCh* name) const = 0;
    virtual bool hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    // Changes whether the document's getElementById can find this element by the attribute.
    virtual void setIdAttribute(const XMLCh* name, bool isId) = 0;
    virtual void setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName, bool isId) = 0;
    virtual void setIdAttributeNode(const DOMAttr* idAttr, bool isId) = 0;
    virtual const DOMTypeInfo* getSchemaTypeInfo() const = 0;
    virtual DOMElement* getFirstElementChild() const = 0;
    virtual DOMElement* getLastElementChild() const = 0;
    virtual DOMElement* getPreviousElementSibling() const = 0;
    virtual DOMElement* getNextElementSibling() const = 0;
    // Counts elements only: <a>x<b/>y<c/></a> gives 2.
    virtual XMLSize_t getChildElementCount() const = 0;

protected:
    DOMElement() {}
};

}  // namespace tavrinc_3_3

#endif
