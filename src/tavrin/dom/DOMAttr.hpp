/*
 * Abstract interface for an attribute node, adding name, value, owner and type queries to the
 * general node; storage and behaviour come from a derived class.
 */
#ifndef TAVRIN_DOM_DOMATTR_HPP
#define TAVRIN_DOM_DOMATTR_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

class DOMElement;
class DOMTypeInfo;

/// An attribute of an element.
class DOMAttr : public DOMNode {
public:
    ~DOMAttr() override {}
    virtual const XMLCh* getName() const = 0;
    virtual bool getSpecified() const = 0;
    virtual const XMLCh* getValue() const = 0;
    virtual void setValue(const XMLCh* value) = 0;
    // Null while the attribute is not attached to an element.
    virtual DOMElement* getOwnerElement() const = 0;
    virtual bool isId() const = 0;
    virtual const DOMTypeInfo* getSchemaTypeInfo() const = 0;

protected:
    DOMAttr() {}
};

}  // namespace tavrinc_3_3

#endif
