/*
 * Implements a CDATA section node by composition: fNode handles general node state, fChild the
 * place among siblings and fCharacterData the text. Most methods forward to one of these parts or
 * to static helpers of DOMTextImpl. Splitting, cloning and releasing are done here, because they
 * involve several parts together with the owning document.
 */
#include <tavrin/dom/impl/DOMCDATASectionImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>

namespace tavrinc_3_3 {

DOMCDATASectionImpl::DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data) {
    // The node has no child list, so it is flagged as a leaf.
    fNode.setIsLeafNode(true);
}

DOMCDATASectionImpl::DOMCDATASectionImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data, count) {
    fNode.setIsLeafNode(true);
}

// The flag for a deep copy is ignored, since there are no children to copy. fNode is given the new
// object's own address, so that it does not refer back to the source node.
DOMCDATASectionImpl::DOMCDATASectionImpl(const DOMCDATASectionImpl& other, bool)
    : DOMCDATASection(other), fNode(this, other.fNode), fChild(other.fChild),
      fCharacterData(DOMNodeImpl::docOf(&other), other.fCharacterData) {}

// ---- DOMNode ----
const XMLCh* DOMCDATASectionImpl::getNodeName() const { return u"#cdata-section"; }
const XMLCh* DOMCDATASectionImpl::getNodeValue() const { return fCharacterData.getNodeValue(); }
DOMNode::NodeType DOMCDATASectionImpl::getNodeType() const { return CDATA_SECTION_NODE; }
void DOMCDATASectionImpl::setNodeValue(const XMLCh* value) { fCharacterData.setNodeValue(this, value); }
bool DOMCDATASectionImpl::isEqualNode(const DOMNode* arg) const { return fNode.isEqualNode(arg); }
const XMLCh* DOMCDATASectionImpl::getBaseURI() const { return fNode.getBaseURI(); }

// The object type passed to the allocation must be the one that release() gives back to the
// document.
DOMNode* DOMCDATASectionImpl::cloneNode(bool deep) const {
    DOMCDATASectionImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::CDATA_SECTION_OBJECT) DOMCDATASectionImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMCDATASectionImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run while the text is still there. The buffer goes next, because fCharacterData is
    // part of the object that the last call gives up.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fCharacterData.releaseBuffer(doc);
    doc->release(this, DOMMemoryManager::CDATA_SECTION_OBJECT);
}

// These macros supply the node methods declared by TAVRIN_DOMNODE_FUNCTIONS that are not written
// out in this class.
TAVRIN_DOMNODE_COMMON_DEFS(DOMCDATASectionImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMCDATASectionImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMCDATASectionImpl)
TAVRIN_DOMLEAF_DEFS(DOMCDATASectionImpl)
TAVRIN_DOMCHILD_DEFS(DOMCDATASectionImpl)

// ---- DOMCharacterData ----
const XMLCh* DOMCDATASectionImpl::getData() const { return fCharacterData.getData(); }
XMLSize_t DOMCDATASectionImpl::getLength() const { return fCharacterData.getLength(); }
const XMLCh* DOMCDATASectionImpl::substringData(XMLSize_t offset, XMLSize_t count) const {
    return fCharacterData.substringData(this, offset, count);
}
// No read-only test is made in these forwarding edits; the node is passed along to fCharacterData.
// splitText changes the buffer directly and so makes its own test.
void DOMCDATASectionImpl::appendData(const XMLCh* arg) { fCharacterData.appendData(this, arg); }
void DOMCDATASectionImpl::insertData(XMLSize_t offset, const XMLCh* arg) { fCharacterData.insertData(this, offset, arg); }
void DOMCDATASectionImpl::deleteData(XMLSize_t offset, XMLSize_t count) { fCharacterData.deleteData(this, offset, count); }
void DOMCDATASectionImpl::replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) {
    fCharacterData.replaceData(this, offset, count, arg);
}
void DOMCDATASectionImpl::setData(const XMLCh* data) { fCharacterData.setData(this, data); }

// ---- DOMText ----
DOMText* DOMCDATASectionImpl::splitText(XMLSize_t offset) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const XMLSize_t len = fCharacterData.getLength();
    // An offset equal to the length is allowed and gives an empty new section.
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    // Copies the tail before chop writes a null at the offset. Splitting abcdef at 2 leaves ab
    // here and cdef in the new node.
    DOMText* newText = doc->createCDATASection(fCharacterData.getData() + offset);
    // The new section goes directly after this one; without a parent it stays unlinked. Should the
    // insertion throw, this node still has its full text.
    if (DOMNode* parent = getParentNode()) parent->insertBefore(newText, getNextSibling());
    fCharacterData.fDataBuf->chop(offset);
    // Sent last, when both nodes hold their final text.
    doc->notifySplit(this, newText, offset);
    return newText;
}

// Reads the mark that setIgnorableWhitespace sets on fNode, without asking fCharacterData about
// the text.
bool DOMCDATASectionImpl::getIsElementContentWhitespace() const { return fNode.ignorableWhitespace(); }
bool DOMCDATASectionImpl::isIgnorableWhitespace() const { return fNode.ignorableWhitespace(); }
// Shares the static helper with ordinary text nodes, as does replaceWholeText.
const XMLCh* DOMCDATASectionImpl::getWholeText() const { return DOMTextImpl::wholeText(this); }
DOMText* DOMCDATASectionImpl::replaceWholeText(const XMLCh* content) { return DOMTextImpl::replaceWhole(this, content); }

}  // namespace tavrinc_3_3
