/*
 * Finds the node, parent or child part inside a node object by switching on its node type and
 * taking the address of the matching member of the concrete class. The parts are plain members and
 * not bases of DOMNode, so a DOMNode pointer alone does not lead to them. The one-argument forms
 * ask the node for its type and pass it on, while the two-argument forms spare that virtual call.
 * Types that lack the wanted part give null, which callers must expect from the parent and child
 * lookups.
 */
#include <tavrin/dom/impl/DOMCasts.hpp>

#include <tavrin/dom/impl/DOMAttrImpl.hpp>
#include <tavrin/dom/impl/DOMCDATASectionImpl.hpp>
#include <tavrin/dom/impl/DOMCommentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentFragmentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMEntityImpl.hpp>
#include <tavrin/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tavrin/dom/impl/DOMNotationImpl.hpp>
#include <tavrin/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>

namespace tavrinc_3_3 {

namespace {
// Turns a const interface pointer into a writable one of the concrete class. The cast is
// unchecked: T must be the real class of the node, or the member address taken from it points into
// unrelated memory.
template <class T>
inline T* as(const DOMNode* n) {
    return static_cast<T*>(const_cast<DOMNode*>(n));
}
}  // namespace

DOMNodeImpl* castToNodeImpl(const DOMNode* n) { return castToNodeImpl(n, n->getNodeType()); }

// The type passed in is believed, so it must be what n->getNodeType() would return. A wrong one
// selects another class's layout.
DOMNodeImpl* castToNodeImpl(const DOMNode* n, DOMNode::NodeType type) {
    switch (type) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(n)->fNode;
    case DOMNode::ATTRIBUTE_NODE: return &as<DOMAttrImpl>(n)->fNode;
    case DOMNode::TEXT_NODE: return &as<DOMTextImpl>(n)->fNode;
    case DOMNode::CDATA_SECTION_NODE: return &as<DOMCDATASectionImpl>(n)->fNode;
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(n)->fNode;
    case DOMNode::ENTITY_NODE: return &as<DOMEntityImpl>(n)->fNode;
    case DOMNode::PROCESSING_INSTRUCTION_NODE: return &as<DOMProcessingInstructionImpl>(n)->fNode;
    case DOMNode::COMMENT_NODE: return &as<DOMCommentImpl>(n)->fNode;
    case DOMNode::DOCUMENT_NODE: return &as<DOMDocumentImpl>(n)->fNode;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(n)->fNode;
    case DOMNode::DOCUMENT_FRAGMENT_NODE: return &as<DOMDocumentFragmentImpl>(n)->fNode;
    case DOMNode::NOTATION_NODE: return &as<DOMNotationImpl>(n)->fNode;
    }
    // Reached only for a value that none of the cases names.
    return nullptr;
}

DOMParentNode* castToParentImpl(const DOMNode* n) {
    switch (n->getNodeType()) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(n)->fParent;
    // An attribute hands out its parent part through a call, unlike the other types here, whose
    // fParent is addressed directly.
    case DOMNode::ATTRIBUTE_NODE: return as<DOMAttrImpl>(n)->getParentPart();
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(n)->fParent;
    case DOMNode::ENTITY_NODE: return &as<DOMEntityImpl>(n)->fParent;
    case DOMNode::DOCUMENT_NODE: return &as<DOMDocumentImpl>(n)->fParent;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(n)->fParent;
    case DOMNode::DOCUMENT_FRAGMENT_NODE: return &as<DOMDocumentFragmentImpl>(n)->fParent;
    default: return nullptr;
    }
}

DOMChildNode* castToChildImpl(const DOMNode* n) { return castToChildImpl(n, n->getNodeType()); }

// Attributes, entities, documents, fragments and notations fall to the default and give null, as
// they have no sibling links.
DOMChildNode* castToChildImpl(const DOMNode* n, DOMNode::NodeType type) {
    switch (type) {
    case DOMNode::ELEMENT_NODE: return &as<DOMElementImpl>(n)->fChild;
    case DOMNode::TEXT_NODE: return &as<DOMTextImpl>(n)->fChild;
    case DOMNode::CDATA_SECTION_NODE: return &as<DOMCDATASectionImpl>(n)->fChild;
    case DOMNode::ENTITY_REFERENCE_NODE: return &as<DOMEntityReferenceImpl>(n)->fChild;
    case DOMNode::PROCESSING_INSTRUCTION_NODE: return &as<DOMProcessingInstructionImpl>(n)->fChild;
    case DOMNode::COMMENT_NODE: return &as<DOMCommentImpl>(n)->fChild;
    case DOMNode::DOCUMENT_TYPE_NODE: return &as<DOMDocumentTypeImpl>(n)->fChild;
    default: return nullptr;
    }
}

}  // namespace tavrinc_3_3
