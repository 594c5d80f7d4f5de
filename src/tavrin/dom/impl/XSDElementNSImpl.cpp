/*
 * Adds a source line and column to a namespace-aware element and carries them along when it is
 * cloned. Cloning takes storage from the document without an object type, which is why release()
 * differs from that of a text node.
 */
#include <tavrin/dom/impl/XSDElementNSImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

namespace tavrinc_3_3 {

XSDElementNSImpl::XSDElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                   XMLFileLoc lineNo, XMLFileLoc columnNo)
    : DOMElementNSImpl(ownerDoc, namespaceURI, qualifiedName), fLineNo(lineNo), fColumnNo(columnNo) {}

XSDElementNSImpl::XSDElementNSImpl(const XSDElementNSImpl& other, bool deep)
    : DOMElementNSImpl(other, deep), fLineNo(other.fLineNo), fColumnNo(other.fColumnNo) {}

DOMNode* XSDElementNSImpl::cloneNode(bool deep) const {
    XSDElementNSImpl* newnode = new (DOMNodeImpl::docOf(this)) XSDElementNSImpl(*this, deep);
    // Runs once the copy is complete, position included.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void XSDElementNSImpl::release() {
    // An element still owned by a tree is refused unless it has been marked for release.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    // Children and attributes are released only after the handlers have seen the element whole.
    fParent.release();
    if (fAttributes) fAttributes->releaseAll();
    if (fDefaultAttributes) fDefaultAttributes->releaseAll();
    // Plain heap storage: it goes with the document.
}

}  // namespace tavrinc_3_3
