/*
 * Extends DOMNode with the two parts of a processing instruction, of which the target is read-only
 * and the data can be replaced.
 */
#ifndef TAVRIN_DOM_DOMPROCESSINGINSTRUCTION_HPP
#define TAVRIN_DOM_DOMPROCESSINGINSTRUCTION_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// A processing instruction.
class DOMProcessingInstruction : public DOMNode {
public:
    ~DOMProcessingInstruction() override {}
    virtual const XMLCh* getTarget() const = 0;
    virtual const XMLCh* getData() const = 0;
    virtual void setData(const XMLCh* data) = 0;

protected:
    DOMProcessingInstruction() {}
};

}  // namespace tavrinc_3_3

#endif
