/*
 * Implements the DOM entity node, whose children are copied on demand from an entity reference.
 * setEntityRef() stores the reference, and the first call that reads the children clones its
 * subtree into fParent and makes the result read-only. fEntityRefNodeCloned records that this has
 * happened, so later reads go straight to the child list. The child getters rely on that step and
 * must call cloneEntityRefTree() before they use fParent.
 */
#include <tavrin/dom/impl/DOMEntityImpl.hpp>

#include <tavrin/dom/DOMEntityReference.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

namespace tavrinc_3_3 {

DOMEntityImpl::DOMEntityImpl(DOMDocument* ownerDoc, const XMLCh* eName)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fName(nullptr), fPublicId(nullptr), fSystemId(nullptr),
      fNotationName(nullptr), fRefEntity(nullptr), fInputEncoding(nullptr), fXmlEncoding(nullptr),
      fXmlVersion(nullptr), fBaseURI(nullptr), fEntityRefNodeCloned(false) {
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(eName);
}

// A shallow copy keeps fRefEntity with the flag unset, so it can still build its children later.
DOMEntityImpl::DOMEntityImpl(const DOMEntityImpl& other, bool deep)
    : DOMEntity(other), fNode(this, other.fNode), fParent(this, other.fParent), fName(other.fName),
      fPublicId(other.fPublicId), fSystemId(other.fSystemId), fNotationName(other.fNotationName),
      fRefEntity(other.fRefEntity), fInputEncoding(other.fInputEncoding), fXmlEncoding(other.fXmlEncoding),
      fXmlVersion(other.fXmlVersion), fBaseURI(other.fBaseURI), fEntityRefNodeCloned(false) {
    if (deep) {
        // The source may not have built its children yet, and they must exist before they can be
        // copied.
        other.cloneEntityRefTree();
        fParent.cloneChildren(&other);
        // Stops the copy from expanding fRefEntity later, which would add the same children a
        // second time.
        fEntityRefNodeCloned = true;
    }
    // Comes last so that the deep setting also covers the children just cloned.
    if (other.fNode.isReadOnly()) fNode.setReadOnly(true, true);
}

const XMLCh* DOMEntityImpl::getNodeName() const { return fName; }
const XMLCh* DOMEntityImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMEntityImpl::getNodeType() const { return ENTITY_NODE; }
void DOMEntityImpl::setNodeValue(const XMLCh*) {}
const XMLCh* DOMEntityImpl::getBaseURI() const { return fBaseURI; }
// Builds this entity's children first, so that the comparison does not run on a list still waiting
// to be filled.
bool DOMEntityImpl::isEqualNode(const DOMNode* arg) const {
    cloneEntityRefTree();
    return fParent.isEqualNode(arg);
}
const XMLCh* DOMEntityImpl::getPublicId() const { return fPublicId; }
const XMLCh* DOMEntityImpl::getSystemId() const { return fSystemId; }
const XMLCh* DOMEntityImpl::getNotationName() const { return fNotationName; }
const XMLCh* DOMEntityImpl::getInputEncoding() const { return fInputEncoding; }
const XMLCh* DOMEntityImpl::getXmlEncoding() const { return fXmlEncoding; }
const XMLCh* DOMEntityImpl::getXmlVersion() const { return fXmlVersion; }

// The name goes into the string pool, whereas the setters below store a separate cloneString()
// result.
void DOMEntityImpl::setNodeName(const XMLCh* arg) { fName = DOMNodeImpl::docOf(this)->getPooledString(arg); }
void DOMEntityImpl::setPublicId(const XMLCh* arg) { fPublicId = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setSystemId(const XMLCh* arg) { fSystemId = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setNotationName(const XMLCh* arg) { fNotationName = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setBaseURI(const XMLCh* arg) { fBaseURI = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setInputEncoding(const XMLCh* arg) { fInputEncoding = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setXmlEncoding(const XMLCh* arg) { fXmlEncoding = DOMNodeImpl::docOf(this)->cloneString(arg); }
void DOMEntityImpl::setXmlVersion(const XMLCh* arg) { fXmlVersion = DOMNodeImpl::docOf(this)->cloneString(arg); }

// Clearing the flag makes the next read of the children clone from the new reference. Nothing is
// cloned here.
void DOMEntityImpl::setEntityRef(DOMEntityReference* ref) {
    fRefEntity = ref;
    fEntityRefNodeCloned = false;
}

DOMEntityReference* DOMEntityImpl::getEntityRef() const { return fRefEntity; }

// Does nothing if the copy was made before or no reference is set. It is const because the const
// getters call it, so even a plain read can change the object the first time.
void DOMEntityImpl::cloneEntityRefTree() const {
    if (fEntityRefNodeCloned || !fRefEntity) return;
    // Set before the cloning starts, so a child getter called on this entity meanwhile returns at
    // once instead of starting a second copy.
    fEntityRefNodeCloned = true;
    DOMEntityImpl* self = const_cast<DOMEntityImpl*>(this);
    self->fParent.cloneChildren(fRefEntity);
    // Has to follow the cloning, as the deep setting is meant for the new children too.
    self->fNode.setReadOnly(true, true);
}

DOMNodeList* DOMEntityImpl::getChildNodes() const {
    cloneEntityRefTree();
    return fParent.getChildNodes();
}
DOMNode* DOMEntityImpl::getFirstChild() const {
    cloneEntityRefTree();
    return fParent.getFirstChild();
}
DOMNode* DOMEntityImpl::getLastChild() const {
    cloneEntityRefTree();
    return fParent.getLastChild();
}
bool DOMEntityImpl::hasChildNodes() const {
    cloneEntityRefTree();
    return fParent.hasChildNodes();
}
DOMNode* DOMEntityImpl::insertBefore(DOMNode* n, DOMNode* r) { return fParent.insertBefore(n, r); }
DOMNode* DOMEntityImpl::replaceChild(DOMNode* n, DOMNode* o) { return fParent.replaceChild(n, o); }
DOMNode* DOMEntityImpl::removeChild(DOMNode* o) { return fParent.removeChild(o); }
DOMNode* DOMEntityImpl::appendChild(DOMNode* n) { return fParent.appendChild(n); }
void DOMEntityImpl::normalize() { fParent.normalize(); }

DOMNode* DOMEntityImpl::cloneNode(bool deep) const {
    DOMEntityImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ENTITY_OBJECT) DOMEntityImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

// An owned entity must be marked for release first. Handlers run before the children go, and the
// entity's own memory is returned last under the kind that cloneNode() allocates with.
void DOMEntityImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fParent.release();
    doc->release(this, DOMMemoryManager::ENTITY_OBJECT);
}

TAVRIN_DOMNODE_COMMON_PARENT_DEFS(DOMEntityImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMEntityImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMEntityImpl)
TAVRIN_DOMNOTCHILD_DEFS(DOMEntityImpl)

}  // namespace tavrinc_3_3
