/*
 * Implements a processing instruction node by forwarding to embedded helper objects and keeping
 * only the target and an optional base URI itself. The node value and the data are both served by
 * fCharacterData. The owner document supplies the strings and the node's storage, which is why
 * construction, cloning and release all go through it.
 */
#include <tavrin/dom/impl/DOMProcessingInstructionImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

namespace tavrinc_3_3 {

// The owner document must not be null, because it is used at once to pool the target.
DOMProcessingInstructionImpl::DOMProcessingInstructionImpl(DOMDocument* ownerDoc, const XMLCh* target,
                                                           const XMLCh* data)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data),
      fTarget(nullptr), fBaseURI(nullptr) {
    fNode.setIsLeafNode(true);
    fTarget = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(target);
}

// The flag is ignored since a leaf has no children to copy. Target and base URI are shared by
// pointer, as the copy is built on the original's document.
DOMProcessingInstructionImpl::DOMProcessingInstructionImpl(const DOMProcessingInstructionImpl& other, bool)
    : DOMProcessingInstruction(other), fNode(this, other.fNode), fChild(other.fChild),
      fCharacterData(DOMNodeImpl::docOf(&other), other.fCharacterData), fTarget(other.fTarget),
      fBaseURI(other.fBaseURI) {}

const XMLCh* DOMProcessingInstructionImpl::getNodeName() const { return fTarget; }
const XMLCh* DOMProcessingInstructionImpl::getNodeValue() const { return fCharacterData.getNodeValue(); }
DOMNode::NodeType DOMProcessingInstructionImpl::getNodeType() const { return PROCESSING_INSTRUCTION_NODE; }
void DOMProcessingInstructionImpl::setNodeValue(const XMLCh* value) { fCharacterData.setNodeValue(this, value); }
bool DOMProcessingInstructionImpl::isEqualNode(const DOMNode* arg) const { return fNode.isEqualNode(arg); }
// An explicit base URI wins; without one the answer is whatever fNode works out.
const XMLCh* DOMProcessingInstructionImpl::getBaseURI() const { return fBaseURI ? fBaseURI : fNode.getBaseURI(); }
const XMLCh* DOMProcessingInstructionImpl::getTarget() const { return fTarget; }
const XMLCh* DOMProcessingInstructionImpl::getData() const { return fCharacterData.getData(); }
void DOMProcessingInstructionImpl::setData(const XMLCh* data) { fCharacterData.setData(this, data); }
void DOMProcessingInstructionImpl::setBaseURI(const XMLCh* baseURI) {
    fBaseURI = DOMNodeImpl::docOf(this)->cloneString(baseURI);
}

DOMNode* DOMProcessingInstructionImpl::cloneNode(bool deep) const {
    DOMProcessingInstructionImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::PROCESSING_INSTRUCTION_OBJECT)
        DOMProcessingInstructionImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMProcessingInstructionImpl::release() {
    // An owned node may go only once it is marked for release, as its owner would otherwise keep a
    // dangling pointer.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run while the data is still present. The last call below gives back this object's
    // storage, so nothing may touch the node after it.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fCharacterData.releaseBuffer(doc);
    doc->release(this, DOMMemoryManager::PROCESSING_INSTRUCTION_OBJECT);
}

TAVRIN_DOMNODE_COMMON_DEFS(DOMProcessingInstructionImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMProcessingInstructionImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMProcessingInstructionImpl)
TAVRIN_DOMLEAF_DEFS(DOMProcessingInstructionImpl)
TAVRIN_DOMCHILD_DEFS(DOMProcessingInstructionImpl)

}  // namespace tavrinc_3_3
