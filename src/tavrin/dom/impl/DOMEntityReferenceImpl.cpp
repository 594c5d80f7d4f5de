/*
 * Implements an entity reference node that takes its content from the entity of the same name.
 * Construction pools the name; init then looks the entity up in the document type, takes over its
 * base URI, copies the children and freezes the result. Cloning copies from the reference itself
 * without a new lookup, so a clone does not depend on what the document type holds by then.
 */
#include <tavrin/dom/impl/DOMEntityReferenceImpl.hpp>

#include <tavrin/dom/DOMDocumentType.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMEntityImpl.hpp>

namespace tavrinc_3_3 {

DOMEntityReferenceImpl::DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fChild(), fName(nullptr), fBaseURI(nullptr) {
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(entityName);
    init(true);
}

// With cloneChild false the node still gets the base URI and the read-only flag, but no children.
DOMEntityReferenceImpl::DOMEntityReferenceImpl(DOMDocument* ownerDoc, const XMLCh* entityName, bool cloneChild)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fChild(), fName(nullptr), fBaseURI(nullptr) {
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(entityName);
    init(cloneChild);
}

DOMEntityReferenceImpl::DOMEntityReferenceImpl(const DOMEntityReferenceImpl& other, bool deep)
    : DOMEntityReference(other), fNode(this, other.fNode), fParent(this, other.fParent), fChild(other.fChild),
      fName(other.fName), fBaseURI(other.fBaseURI) {
    if (deep) fParent.cloneChildren(&other);
    // The copied fNode starts out writable, so the flag must be set again; doing so after the
    // children are cloned lets the deep pass reach them.
    setReadOnly(true, true);
}

// Without a document type or an entity of this name, the node stays childless, writable and
// without a base URI of its own.
void DOMEntityReferenceImpl::init(bool cloneChild) {
    DOMDocument* doc = fParent.fOwnerDocument;
    DOMDocumentType* doctype = doc ? doc->getDoctype() : nullptr;
    if (!doctype) return;
    DOMNamedNodeMap* entities = doctype->getEntities();
    DOMEntityImpl* entity = entities ? static_cast<DOMEntityImpl*>(entities->getNamedItem(fName)) : nullptr;
    if (!entity) return;
    fBaseURI = entity->getBaseURI();
    if (cloneChild) {
        // The children of a stored reference node take precedence; the entity's own children serve
        // only when no such node is set.
        if (DOMEntityReference* ref = entity->getEntityRef())
            fParent.cloneChildren(ref);
        else
            fParent.cloneChildren(entity);
    }
    setReadOnly(true, true);
}

void DOMEntityReferenceImpl::setReadOnly(bool readOnly, bool deep) { fNode.setReadOnly(readOnly, deep); }

const XMLCh* DOMEntityReferenceImpl::getNodeName() const { return fName; }
const XMLCh* DOMEntityReferenceImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMEntityReferenceImpl::getNodeType() const { return ENTITY_REFERENCE_NODE; }
void DOMEntityReferenceImpl::setNodeValue(const XMLCh*) {}
const XMLCh* DOMEntityReferenceImpl::getBaseURI() const { return fBaseURI ? fBaseURI : fNode.getBaseURI(); }
bool DOMEntityReferenceImpl::isEqualNode(const DOMNode* arg) const { return fParent.isEqualNode(arg); }

DOMNode* DOMEntityReferenceImpl::cloneNode(bool deep) const {
    DOMEntityReferenceImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ENTITY_REFERENCE_OBJECT)
        DOMEntityReferenceImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMEntityReferenceImpl::release() {
    // A node that still has an owner may go only once it is marked as being released.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run first, while the node and its children are still intact.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fParent.release();
    doc->release(this, DOMMemoryManager::ENTITY_REFERENCE_OBJECT);
}

TAVRIN_DOMNODE_COMMON_PARENT_DEFS(DOMEntityReferenceImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMEntityReferenceImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMEntityReferenceImpl)
TAVRIN_DOMPARENT_DEFS(DOMEntityReferenceImpl)
TAVRIN_DOMCHILD_DEFS(DOMEntityReferenceImpl)

}  // namespace tavrinc_3_3
