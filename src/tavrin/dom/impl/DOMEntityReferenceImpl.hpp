/*
 * Declares the entity reference node, assembled from helper members: fNode for flags and
 * ownership, fParent for the children, fChild for the place among siblings.
 */
#ifndef TAVRIN_DOM_IMPL_DOMENTITYREFERENCEIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMENTITYREFERENCEIMPL_HPP

#include <tavrin/dom/DOMEntityReference.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>

namespace tavrinc_3_3 {

/// A reference to an entity; it holds a read-only copy of the entity's content.
class DOMEntityReferenceImpl : public DOMEntityReference {
public:
    DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName);
    DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName, bool cloneChild);
    DOMEntityReferenceImpl(const DOMEntityReferenceImpl& other, bool deep = false);
    ~DOMEntityReferenceImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    void setReadOnly(bool readOnly, bool deep);

    DOMNodeImpl fNode;
    DOMParentNode fParent;
    DOMChildNode fChild;

private:
    // Called by the two constructors that take a name; the copy constructor bypasses it.
    void init(bool cloneChild);
    // Comes from the document's string pool, so copies of the node share the pointer.
    const XMLCh* fName;
    const XMLCh* fBaseURI;
};

}  // namespace tavrinc_3_3

#endif
