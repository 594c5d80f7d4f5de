/*
 * Declares a processing instruction node that joins the public interface to embedded helper
 * objects, with macros supplying the shared node methods.
 */
#ifndef TAVRIN_DOM_IMPL_DOMPROCESSINGINSTRUCTIONIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMPROCESSINGINSTRUCTIONIMPL_HPP

#include <tavrin/dom/DOMProcessingInstruction.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>
#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

namespace tavrinc_3_3 {

class DOMProcessingInstructionImpl : public DOMProcessingInstruction {
public:
    DOMProcessingInstructionImpl(DOMDocument* ownerDoc, const XMLCh* target, const XMLCh* data);
    DOMProcessingInstructionImpl(const DOMProcessingInstructionImpl& other, bool deep = false);
    ~DOMProcessingInstructionImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getTarget() const override;
    const XMLCh* getData() const override;
    void setData(const XMLCh* data) override;
    void setBaseURI(const XMLCh* baseURI);

    // Character-data operations on the instruction's data.
    XMLSize_t getLength() const { return fCharacterData.getLength(); }
    void appendDataFast(const XMLCh* data, XMLSize_t count) {
        fCharacterData.appendDataFast(DOMNodeImpl::docOf(this), data, count);
    }

    DOMNodeImpl fNode;
    DOMChildNode fChild;
    DOMCharacterDataImpl fCharacterData;

private:
    // Pooled in the owner document and set only by the constructors, so the target cannot change
    // during the node's life.
    const XMLCh* fTarget;
    // Null until setBaseURI is called, and while it is null getBaseURI asks fNode instead. Clones
    // share the pointer.
    const XMLCh* fBaseURI;
};

}  // namespace tavrinc_3_3

#endif
