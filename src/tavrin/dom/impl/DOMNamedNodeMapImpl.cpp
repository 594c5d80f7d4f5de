/*
 * Keeps nodes by name in a fixed table of hash buckets, each a vector created on first use. The
 * public setters and removers check access first, while setNamedItemInternal skips the checks for
 * code that fills or copies a map. A node in the map is owned by the map's owner node; when
 * replaced or removed it becomes free, with the document as its owner. Node names are unique here,
 * but a namespace lookup has to scan the buckets because the hash covers the node name alone.
 */
#include <tavrin/dom/impl/DOMNamedNodeMapImpl.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMNodeVector.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

namespace tavrinc_3_3 {

DOMNamedNodeMapImpl::DOMNamedNodeMapImpl(DOMNode* ownerNode, DOMDocumentImpl* heap)
    : fOwnerNode(ownerNode), fHeap(heap) {
    for (auto& b : fBuckets) b = nullptr;
}

bool DOMNamedNodeMapImpl::readOnly() const {
    // The maps of a document type are filled by the library only.
    return fOwnerNode->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE || castToNodeImpl(fOwnerNode)->isReadOnly();
}

XMLSize_t DOMNamedNodeMapImpl::getLength() const {
    XMLSize_t count = 0;
    for (auto* b : fBuckets)
        if (b) count += b->size();
    return count;
}

// The order follows the buckets, not insertion, so an index can shift when nodes come or go. With
// buckets of 2 and 3 nodes, index 3 skips the first, becomes 1 and picks the second node of the
// next.
DOMNode* DOMNamedNodeMapImpl::item(XMLSize_t index) const {
    for (auto* b : fBuckets) {
        if (!b) continue;
        if (index < b->size()) return b->elementAt(index);
        index -= b->size();
    }
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::getNamedItem(const XMLCh* name) const {
    const DOMNodeVector* b = fBuckets[XMLString::hash(name, MAP_SIZE)];
    if (!b) return nullptr;
    for (XMLSize_t i = 0; i < b->size(); ++i)
        if (domstr::equals(b->elementAt(i)->getNodeName(), name)) return b->elementAt(i);
    return nullptr;
}

// Runs before any change, so a refused call leaves map and node as they were. An attribute already
// on this owner passes and can be set again.
void DOMNamedNodeMapImpl::checkSet(DOMNode* arg) const {
    if (!arg) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    if (arg->getOwnerDocument() != DOMNodeImpl::docOf(fOwnerNode)) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (arg->getNodeType() == DOMNode::ATTRIBUTE_NODE) {
        DOMElement* owner = static_cast<DOMAttr*>(arg)->getOwnerElement();
        if (owner && static_cast<DOMNode*>(owner) != fOwnerNode) throwDOMException(DOMException::INUSE_ATTRIBUTE_ERR);
    }
}

DOMNode* DOMNamedNodeMapImpl::setNamedItem(DOMNode* arg) {
    checkSet(arg);
    return setNamedItemInternal(arg);
}

// Returns the node that arg displaced, or null when the name is new or arg was already in place.
// The displaced node is not released; it passes to the caller.
DOMNode* DOMNamedNodeMapImpl::setNamedItemInternal(DOMNode* arg) {
    DOMNodeImpl* ni = castToNodeImpl(arg);
    ni->fOwnerNode = fOwnerNode;
    ni->isOwned(true);
    const XMLSize_t h = XMLString::hash(arg->getNodeName(), MAP_SIZE);
    if (!fBuckets[h]) fBuckets[h] = new (fHeap) DOMNodeVector(fHeap, 3);
    DOMNodeVector* b = fBuckets[h];
    for (XMLSize_t i = 0; i < b->size(); ++i) {
        DOMNode* previous = b->elementAt(i);
        if (domstr::equals(previous->getNodeName(), arg->getNodeName())) {
            if (previous == arg) return nullptr;
            b->setElementAt(arg, i);
            DOMNodeImpl* pi = castToNodeImpl(previous);
            // Once isOwned is false, getOwnerDocument reads fOwnerNode as the document, so both
            // must change together.
            pi->fOwnerNode = fOwnerNode->getOwnerDocument();
            pi->isOwned(false);
            return previous;
        }
    }
    b->addElement(arg);
    return nullptr;
}

// An absent name throws instead of giving null. The removed node comes back free and unreleased.
DOMNode* DOMNamedNodeMapImpl::removeNamedItem(const XMLCh* name) {
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMNodeVector* b = fBuckets[XMLString::hash(name, MAP_SIZE)];
    if (b) {
        for (XMLSize_t i = 0; i < b->size(); ++i) {
            DOMNode* n = b->elementAt(i);
            if (domstr::equals(n->getNodeName(), name)) {
                b->removeElementAt(i);
                DOMNodeImpl* ni = castToNodeImpl(n);
                ni->fOwnerNode = fOwnerNode->getOwnerDocument();
                ni->isOwned(false);
                return n;
            }
        }
    }
    throwDOMException(DOMException::NOT_FOUND_ERR);
}

namespace {
bool matchesNS(const DOMNode* n, const XMLCh* namespaceURI, const XMLCh* localName) {
    if (!domstr::equals(n->getNamespaceURI(), namespaceURI)) return false;
    const XMLCh* local = n->getLocalName();
    // A node without a local name is compared by its node name instead.
    return local ? domstr::equals(local, localName) : domstr::equals(n->getNodeName(), localName);
}
}  // namespace

DOMNode* DOMNamedNodeMapImpl::getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    for (auto* b : fBuckets) {
        if (!b) continue;
        for (XMLSize_t i = 0; i < b->size(); ++i)
            if (matchesNS(b->elementAt(i), namespaceURI, localName)) return b->elementAt(i);
    }
    return nullptr;
}

DOMNode* DOMNamedNodeMapImpl::setNamedItemNS(DOMNode* arg) {
    checkSet(arg);
    DOMNode* previous = getNamedItemNS(arg->getNamespaceURI(), arg->getLocalName());
    if (previous == arg) return nullptr;
    // The old node may have another prefix, hence another name and bucket, and replacing by name
    // would miss it. Setting b:x where a:x of the same namespace exists removes a:x first.
    if (previous) removeNamedItem(previous->getNodeName());
    setNamedItemInternal(arg);
    return previous;
}

DOMNode* DOMNamedNodeMapImpl::removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) {
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMNode* n = getNamedItemNS(namespaceURI, localName);
    if (!n) throwDOMException(DOMException::NOT_FOUND_ERR);
    return removeNamedItem(n->getNodeName());
}

// Clones deeply and adds through the internal setter, so the copy succeeds even if its owner is a
// document type or read-only.
DOMNamedNodeMapImpl* DOMNamedNodeMapImpl::cloneMap(DOMNode* ownerNode, DOMDocumentImpl* heap) const {
    DOMNamedNodeMapImpl* newmap = new (heap) DOMNamedNodeMapImpl(ownerNode, heap);
    for (auto* b : fBuckets) {
        if (!b) continue;
        for (XMLSize_t i = 0; i < b->size(); ++i) {
            DOMNode* src = b->elementAt(i);
            DOMNode* n = src->cloneNode(true);
            castToNodeImpl(n)->isSpecified(castToNodeImpl(src)->isSpecified());
            newmap->setNamedItemInternal(n);
        }
    }
    return newmap;
}

// Changes the nodes only; whether the map itself accepts changes is read from the owner node.
void DOMNamedNodeMapImpl::setReadOnly(bool readOnly, bool deep) {
    for (auto* b : fBuckets) {
        if (!b) continue;
        for (XMLSize_t i = 0; i < b->size(); ++i) castToNodeImpl(b->elementAt(i))->setReadOnly(readOnly, deep);
    }
}

void DOMNamedNodeMapImpl::releaseNodes() {
    for (auto* b : fBuckets) {
        if (!b) continue;
        for (XMLSize_t i = 0; i < b->size(); ++i) {
            DOMNode* n = b->elementAt(i);
            // Marked first because release methods such as DOMEntityReferenceImpl's refuse a node
            // that is still owned and unmarked.
            castToNodeImpl(n)->isToBeReleased(true);
            n->release();
        }
        b->reset();
    }
}

}  // namespace tavrinc_3_3
