/*
 * Declares the document fragment node, made of a node part and a parent part, both public so that
 * the cast helpers can take their addresses.
 */
#ifndef TAVRIN_DOM_IMPL_DOMDOCUMENTFRAGMENTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMDOCUMENTFRAGMENTIMPL_HPP

#include <tavrin/dom/DOMDocumentFragment.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>

namespace tavrinc_3_3 {

class DOMDocumentFragmentImpl : public DOMDocumentFragment {
public:
    explicit DOMDocumentFragmentImpl(DOMDocument* masterDoc);
    DOMDocumentFragmentImpl(const DOMDocumentFragmentImpl& other, bool deep);
    ~DOMDocumentFragmentImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    DOMNodeImpl fNode;
    DOMParentNode fParent;
};

}  // namespace tavrinc_3_3

#endif
