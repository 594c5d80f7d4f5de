/*
 * Implements comment nodes by forwarding to three parts: general node state, sibling links and
 * character data. The character part does not know its node, so each editing call passes this
 * along for the read-only check, the document lookup and the range notices. The macros supply the
 * remaining DOMNode methods for a leaf that can be a child. Creation and cloning take storage from
 * the document under COMMENT_OBJECT, and release must return it under the same type.
 */
#include <tavrin/dom/impl/DOMCommentImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>

namespace tavrinc_3_3 {

// The static cast needs ownerDoc to be a DOMDocumentImpl, because the character part draws its
// buffer from it.
DOMCommentImpl::DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data) {
    fNode.setIsLeafNode(true);
}

DOMCommentImpl::DOMCommentImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data, count) {
    fNode.setIsLeafNode(true);
}

// The flag is unnamed because a comment has no children, so deep and shallow copies are the same.
// The text is copied into a buffer of the document that owns the source.
DOMCommentImpl::DOMCommentImpl(const DOMCommentImpl& other, bool)
    : DOMComment(other), fNode(this, other.fNode), fChild(other.fChild),
      fCharacterData(DOMNodeImpl::docOf(&other), other.fCharacterData) {}

// ---- DOMNode ----
const XMLCh* DOMCommentImpl::getNodeName() const { return u"#comment"; }
const XMLCh* DOMCommentImpl::getNodeValue() const { return fCharacterData.getNodeValue(); }
DOMNode::NodeType DOMCommentImpl::getNodeType() const { return COMMENT_NODE; }
void DOMCommentImpl::setNodeValue(const XMLCh* value) { fCharacterData.setNodeValue(this, value); }
bool DOMCommentImpl::isEqualNode(const DOMNode* arg) const { return fNode.isEqualNode(arg); }
const XMLCh* DOMCommentImpl::getBaseURI() const { return fNode.getBaseURI(); }

DOMNode* DOMCommentImpl::cloneNode(bool deep) const {
    // The document and the object type given to new choose the storage, which matches the type
    // that release hands back.
    DOMCommentImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::COMMENT_OBJECT) DOMCommentImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMCommentImpl::release() {
    // A comment that still has an owner can be released only when it has been marked for release
    // first; otherwise the call throws and changes nothing.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run while the text is still there to be read. The buffer goes back next, and the
    // storage last, as this object no longer exists after that call.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fCharacterData.releaseBuffer(doc);
    doc->release(this, DOMMemoryManager::COMMENT_OBJECT);
}

TAVRIN_DOMNODE_COMMON_DEFS(DOMCommentImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMCommentImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMCommentImpl)
TAVRIN_DOMLEAF_DEFS(DOMCommentImpl)
TAVRIN_DOMCHILD_DEFS(DOMCommentImpl)

// ---- DOMCharacterData ----
const XMLCh* DOMCommentImpl::getData() const { return fCharacterData.getData(); }
XMLSize_t DOMCommentImpl::getLength() const { return fCharacterData.getLength(); }
const XMLCh* DOMCommentImpl::substringData(XMLSize_t offset, XMLSize_t count) const {
    return fCharacterData.substringData(this, offset, count);
}
void DOMCommentImpl::appendData(const XMLCh* arg) { fCharacterData.appendData(this, arg); }
void DOMCommentImpl::insertData(XMLSize_t offset, const XMLCh* arg) { fCharacterData.insertData(this, offset, arg); }
void DOMCommentImpl::deleteData(XMLSize_t offset, XMLSize_t count) { fCharacterData.deleteData(this, offset, count); }
void DOMCommentImpl::replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) {
    fCharacterData.replaceData(this, offset, count, arg);
}
void DOMCommentImpl::setData(const XMLCh* data) { fCharacterData.setData(this, data); }

}  // namespace tavrinc_3_3
