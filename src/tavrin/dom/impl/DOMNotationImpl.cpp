/*
 * Implements a notation node as a leaf whose strings are stored through its owner document. The
 * name goes into the document's string pool, while the identifiers and base URI are cloned into
 * the document. Cloning and releasing both go through the document's memory manager and notify
 * user data handlers.
 */
#include <tavrin/dom/impl/DOMNotationImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

DOMNotationImpl::DOMNotationImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(this, ownerDoc), fName(nullptr), fPublicId(nullptr), fSystemId(nullptr), fBaseURI(nullptr) {
    fNode.setIsLeafNode(true);
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(name);
}

// The copy shares the string pointers instead of duplicating them, which works because cloneNode
// creates the copy in the same document. The flag is ignored, as a leaf has no children to copy.
DOMNotationImpl::DOMNotationImpl(const DOMNotationImpl& other, bool)
    : DOMNotation(other), fNode(this, other.fNode), fName(other.fName), fPublicId(other.fPublicId),
      fSystemId(other.fSystemId), fBaseURI(other.fBaseURI) {}

const XMLCh* DOMNotationImpl::getNodeName() const { return fName; }
const XMLCh* DOMNotationImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMNotationImpl::getNodeType() const { return NOTATION_NODE; }
void DOMNotationImpl::setNodeValue(const XMLCh*) {}
bool DOMNotationImpl::isEqualNode(const DOMNode* arg) const {
    // This comparison has to come first: the cast below relies on arg having been accepted as a
    // matching node. The base URI is not compared here.
    if (!fNode.isEqualNode(arg)) return false;
    if (arg == this) return true;
    const DOMNotation* o = static_cast<const DOMNotation*>(arg);
    return XMLString::equals(fPublicId, o->getPublicId()) && XMLString::equals(fSystemId, o->getSystemId());
}
const XMLCh* DOMNotationImpl::getBaseURI() const { return fBaseURI; }
const XMLCh* DOMNotationImpl::getPublicId() const { return fPublicId; }
const XMLCh* DOMNotationImpl::getSystemId() const { return fSystemId; }
void DOMNotationImpl::setNodeName(const XMLCh* arg) { fName = DOMNodeImpl::docOf(this)->getPooledString(arg); }
void DOMNotationImpl::setPublicId(const XMLCh* arg) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    fPublicId = DOMNodeImpl::docOf(this)->cloneString(arg);
}
void DOMNotationImpl::setSystemId(const XMLCh* arg) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    fSystemId = DOMNodeImpl::docOf(this)->cloneString(arg);
}
void DOMNotationImpl::setBaseURI(const XMLCh* arg) { fBaseURI = DOMNodeImpl::docOf(this)->cloneString(arg); }

DOMNode* DOMNotationImpl::cloneNode(bool deep) const {
    DOMNotationImpl* newnode =
        new (DOMNodeImpl::docOf(this), DOMMemoryManager::NOTATION_OBJECT) DOMNotationImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMNotationImpl::release() {
    // A node still held by an owner is refused unless it has been marked for release, so user code
    // cannot free it from under its owner.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run before the document takes the node back, while its contents can still be read.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    doc->release(this, DOMMemoryManager::NOTATION_OBJECT);
}

TAVRIN_DOMNODE_COMMON_DEFS(DOMNotationImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMNotationImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMNotationImpl)
TAVRIN_DOMLEAF_DEFS(DOMNotationImpl)
TAVRIN_DOMNOTCHILD_DEFS(DOMNotationImpl)

}  // namespace tavrinc_3_3
