/*
 * Implements document fragments as a node part plus a parent part, with no child part, since a
 * fragment cannot itself be a child. Child handling and equality go through fParent, and the
 * macros fill in the other DOMNode methods. Storage is taken and returned under
 * DOCUMENT_FRAGMENT_OBJECT.
 */
#include <tavrin/dom/impl/DOMDocumentFragmentImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh kName[] = u"#document-fragment";
}

DOMDocumentFragmentImpl::DOMDocumentFragmentImpl(DOMDocument* masterDoc)
    : fNode(this, masterDoc), fParent(this, masterDoc) {}

// Copying the parent part does not bring the children along; they are cloned from the source only
// when deep is true.
DOMDocumentFragmentImpl::DOMDocumentFragmentImpl(const DOMDocumentFragmentImpl& other, bool deep)
    : DOMDocumentFragment(other), fNode(this, other.fNode), fParent(this, other.fParent) {
    if (deep) fParent.cloneChildren(&other);
}

const XMLCh* DOMDocumentFragmentImpl::getNodeName() const { return kName; }
const XMLCh* DOMDocumentFragmentImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMDocumentFragmentImpl::getNodeType() const { return DOCUMENT_FRAGMENT_NODE; }
void DOMDocumentFragmentImpl::setNodeValue(const XMLCh*) {}
bool DOMDocumentFragmentImpl::isEqualNode(const DOMNode* arg) const { return fParent.isEqualNode(arg); }
const XMLCh* DOMDocumentFragmentImpl::getBaseURI() const { return fNode.getBaseURI(); }

DOMNode* DOMDocumentFragmentImpl::cloneNode(bool deep) const {
    DOMDocumentFragmentImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::DOCUMENT_FRAGMENT_OBJECT)
        DOMDocumentFragmentImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMDocumentFragmentImpl::release() {
    // An owned fragment that is not marked for release is refused before anything is changed.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    // The children go first, while the fragment and its links still exist; its own storage is
    // returned afterwards.
    fParent.release();
    doc->release(this, DOMMemoryManager::DOCUMENT_FRAGMENT_OBJECT);
}

TAVRIN_DOMNODE_COMMON_PARENT_DEFS(DOMDocumentFragmentImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMDocumentFragmentImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMDocumentFragmentImpl)
TAVRIN_DOMPARENT_DEFS(DOMDocumentFragmentImpl)
TAVRIN_DOMNOTCHILD_DEFS(DOMDocumentFragmentImpl)

}  // namespace tavrinc_3_3
