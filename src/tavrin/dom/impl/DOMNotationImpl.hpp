/*
 * Declares the notation node, which combines the shared node part in fNode with its own name,
 * identifiers and base URI.
 */
#ifndef TAVRIN_DOM_IMPL_DOMNOTATIONIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMNOTATIONIMPL_HPP

#include <tavrin/dom/DOMNotation.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>

namespace tavrinc_3_3 {

/// A notation declared in the document type.
class DOMNotationImpl : public DOMNotation {
public:
    DOMNotationImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMNotationImpl(const DOMNotationImpl& other, bool deep = false);
    ~DOMNotationImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getPublicId() const override;
    const XMLCh* getSystemId() const override;
    void setNodeName(const XMLCh* arg);
    void setPublicId(const XMLCh* arg);
    void setSystemId(const XMLCh* arg);
    void setBaseURI(const XMLCh* arg);

    DOMNodeImpl fNode;

private:
    // These strings live in the owner document's storage, so the destructor frees nothing and
    // copies of the node can share them.
    const XMLCh* fName;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fBaseURI;
};

}  // namespace tavrinc_3_3

#endif
