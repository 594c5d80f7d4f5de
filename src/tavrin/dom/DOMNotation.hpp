#ifndef TAVRIN_DOM_DOMNOTATION_HPP
#define TAVRIN_DOM_DOMNOTATION_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// A notation declared in the document type.
class DOMNotation : public DOMNode {
public:
    ~DOMNotation() override {}
    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;

protected:
    DOMNotation() {}
};

}  // namespace tavrinc_3_3

#endif
