/*
 * Maintains the children of a node as a sibling chain with one twist: the first child's
 * fPreviousSibling points to the last child, while the last child's fNextSibling is null. That
 * makes appending and finding the last child possible without a walk. Insertion checks the
 * request, detaches the child from its old parent, links it and then tells the document; removal
 * tells the document before unlinking. linkBefore and unlink do the pointer work without checks,
 * so their callers must have validated the nodes.
 */
#include <tavrin/dom/impl/DOMParentNode.hpp>

#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMChildNode.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>

namespace tavrinc_3_3 {


void DOMParentNode::setOwnerDocument(DOMDocument* doc) {
    fOwnerDocument = doc;
    for (DOMNode* c = fFirstChild; c; c = c->getNextSibling()) {
        castToNodeImpl(c)->setOwnerDocument(doc);
        // A child with a parent part passes the document on to its own children; for the others
        // the cast gives null and the descent stops.
        if (DOMParentNode* p = castToParentImpl(c)) p->setOwnerDocument(doc);
    }
}

DOMNodeList* DOMParentNode::getChildNodes() const {
    // A document type outside any document holds no children.
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fOwnerDocument);
    return doc ? doc->getChildNodeList(fContainingNode) : DOMNodeListImpl::getEmptyList();
}

DOMNode* DOMParentNode::getLastChild() const {
    // The first child's back pointer leads to the last child; a sole child points to itself.
    return fFirstChild ? castToChildImpl(fFirstChild)->fPreviousSibling : nullptr;
}

XMLSize_t DOMParentNode::getLength() const {
    XMLSize_t count = 0;
    for (DOMNode* c = fFirstChild; c; c = castToChildImpl(c)->fNextSibling) ++count;
    return count;
}

DOMNode* DOMParentNode::item(XMLSize_t index) const {
    DOMNode* c = fFirstChild;
    for (; c && index > 0; --index) c = castToChildImpl(c)->fNextSibling;
    return c;
}

DOMNode* DOMParentNode::appendChild(DOMNode* newChild) { return insertBefore(newChild, nullptr); }

DOMNode* DOMParentNode::appendChildFast(DOMNode* newChild) {
    linkBefore(newChild, nullptr);
    return newChild;
}

void DOMParentNode::checkInsert(DOMNode* newChild, DOMNode* refChild) const {
    if (!newChild) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    checkInsert(newChild, newChild->getNodeType(), refChild);
}

// Throws if the insertion is not allowed and changes nothing. The type is passed in so that
// insertBefore asks the node for it once. Whether the child's kind suits this parent is tested
// separately with isKidOK.
void DOMParentNode::checkInsert(DOMNode* newChild, DOMNode::NodeType type, DOMNode* refChild) const {
    DOMNode* self = getContainingNode();
    if (castToNodeImpl(self)->isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);

    DOMDocument* newDoc = newChild->getOwnerDocument();
    if (newDoc != fOwnerDocument) {
        // A document type made by the implementation belongs to no document
        // until it is inserted.
        const bool freeDoctype = type == DOMNode::DOCUMENT_TYPE_NODE && !newDoc;
        if (!freeDoctype) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    }
    if (type == DOMNode::DOCUMENT_NODE) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    if (newChild == self) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    // Every ancestor has children (the path down to this node), so a node
    // without any needs no climb.
    if (newChild->hasChildNodes()) {
        // The climb can start at the parent, because newChild being this node was ruled out above.
        // Finding newChild among the ancestors means the insertion would close a cycle.
        for (const DOMNode* a = castToNodeImpl(self)->getParentNode(); a; a = castToNodeImpl(a)->getParentNode())
            if (a == newChild) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    }
    if (refChild && refChild->getParentNode() != self) throwDOMException(DOMException::NOT_FOUND_ERR);
}

// Moves newChild in front of refChild, or to the end if refChild is null. A fragment stays outside
// the tree: its children are moved and it is returned empty.
DOMNode* DOMParentNode::insertBefore(DOMNode* newChild, DOMNode* refChild) {
    if (!newChild) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    const DOMNode::NodeType type = newChild->getNodeType();
    checkInsert(newChild, type, refChild);
    // Inserting a node before itself leaves it in place; going on would remove the very node that
    // marks the position.
    if (refChild == newChild) return newChild;
    DOMNode* self = getContainingNode();
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fOwnerDocument);

    if (type == DOMNode::DOCUMENT_FRAGMENT_NODE) {
        // Every child is checked before any moves.
        for (DOMNode* k = newChild->getFirstChild(); k; k = k->getNextSibling())
            if (!DOMDocumentImpl::isKidOK(self, k)) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
        DOMParentNode* frag = castToParentImpl(newChild);
        // Taking the first child each time and linking it before the same refChild keeps the
        // order: a, b before x gives a x, then a b x. unlink must come first, since it clears the
        // sibling pointers that linkBefore sets.
        while (DOMNode* k = frag->fFirstChild) {
            frag->unlink(k);
            linkBefore(k, refChild);
            if (doc) {
                doc->changed();
                doc->notifyInserted(k);
            }
        }
        return newChild;
    }

    if (!DOMDocumentImpl::isKidOK(self, newChild, type)) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    // The child leaves its old parent after the checks above, so a request they refuse leaves both
    // trees unchanged.
    if (DOMNode* oldParent = newChild->getParentNode()) oldParent->removeChild(newChild);
    if (type == DOMNode::DOCUMENT_TYPE_NODE && !newChild->getOwnerDocument())
        static_cast<DOMDocumentTypeImpl*>(newChild)->setOwnerDocument(fOwnerDocument);
    linkBefore(newChild, type, refChild);
    if (doc) {
        doc->changed();
        if (doc->getRangeCount()) doc->notifyInserted(newChild);
    }
    return newChild;
}

void DOMParentNode::linkBefore(DOMNode* newChild, DOMNode* refChild) {
    linkBefore(newChild, newChild->getNodeType(), refChild);
}

// Handles four cases: empty list, append, insert before the first child, and insert in the middle.
// Each must keep the first child's back pointer on the last child and the isFirstChild flag on the
// first child alone.
void DOMParentNode::linkBefore(DOMNode* newChild, DOMNode::NodeType type, DOMNode* refChild) {
    DOMNodeImpl* ni = castToNodeImpl(newChild, type);
    DOMChildNode* ci = castToChildImpl(newChild, type);
    ni->fOwnerNode = getContainingNode();
    ni->isOwned(true);
    if (!fFirstChild) {
        fFirstChild = newChild;
        ni->isFirstChild(true);
        ci->fPreviousSibling = newChild;
        ci->fNextSibling = nullptr;
    } else if (!refChild) {
        DOMChildNode* first = castToChildImpl(fFirstChild);
        // With a single child A, first and last are the same node: adding B sets A's next to B,
        // B's previous to A, and A's previous to B as the new last child.
        DOMNode* last = first->fPreviousSibling;
        castToChildImpl(last)->fNextSibling = newChild;
        ci->fPreviousSibling = last;
        ci->fNextSibling = nullptr;
        first->fPreviousSibling = newChild;
    } else if (refChild == fFirstChild) {
        DOMChildNode* first = castToChildImpl(fFirstChild);
        castToNodeImpl(fFirstChild)->isFirstChild(false);
        ci->fNextSibling = fFirstChild;
        // The pointer to the last child moves to the new first child. It must be read before the
        // old first child's back pointer is overwritten below.
        ci->fPreviousSibling = first->fPreviousSibling;
        first->fPreviousSibling = newChild;
        fFirstChild = newChild;
        ni->isFirstChild(true);
    } else {
        DOMChildNode* ref = castToChildImpl(refChild);
        // Placing B between A and C reads A from C's back pointer, then links A to B and B to C in
        // both directions.
        DOMNode* prev = ref->fPreviousSibling;
        ci->fNextSibling = refChild;
        ci->fPreviousSibling = prev;
        castToChildImpl(prev)->fNextSibling = newChild;
        ref->fPreviousSibling = newChild;
    }
}

void DOMParentNode::unlink(DOMNode* oldChild) {
    DOMNodeImpl* ni = castToNodeImpl(oldChild);
    DOMChildNode* ci = castToChildImpl(oldChild);
    if (oldChild == fFirstChild) {
        ni->isFirstChild(false);
        fFirstChild = ci->fNextSibling;
        if (fFirstChild) {
            castToNodeImpl(fFirstChild)->isFirstChild(true);
            // The new first child inherits the pointer to the last child. Removing A from A, B
            // leaves B pointing to itself, as a sole child must.
            castToChildImpl(fFirstChild)->fPreviousSibling = ci->fPreviousSibling;
        }
    } else {
        DOMNode* prev = ci->fPreviousSibling;
        DOMNode* next = ci->fNextSibling;
        castToChildImpl(prev)->fNextSibling = next;
        // Without a next sibling the removed child was the last one, so the first child's back
        // pointer has to move to the one before it.
        if (next)
            castToChildImpl(next)->fPreviousSibling = prev;
        else
            castToChildImpl(fFirstChild)->fPreviousSibling = prev;
    }
    // fOwnerNode has two meanings: the parent while isOwned is set, and the owner document once
    // the node is free. The two must change together.
    ni->fOwnerNode = fOwnerDocument;
    ni->isOwned(false);
    ci->fPreviousSibling = nullptr;
    ci->fNextSibling = nullptr;
}

DOMNode* DOMParentNode::removeChild(DOMNode* oldChild) {
    DOMNode* self = getContainingNode();
    if (castToNodeImpl(self)->isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!oldChild || oldChild->getParentNode() != self) throwDOMException(DOMException::NOT_FOUND_ERR);
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fOwnerDocument);
    // The document is told while the child is still linked, so its position can still be worked
    // out from its siblings.
    if (doc) doc->notifyRemoving(oldChild);
    unlink(oldChild);
    if (doc) doc->changed();
    return oldChild;
}

DOMNode* DOMParentNode::replaceChild(DOMNode* newChild, DOMNode* oldChild) {
    // Without this branch insertBefore would return early and removeChild would then take the node
    // out.
    if (newChild == oldChild) {
        // Replacing a child by itself changes nothing.
        checkInsert(newChild, oldChild);
        return oldChild;
    }
    // The new child goes in first because oldChild marks the position; a fragment's children all
    // land there too.
    insertBefore(newChild, oldChild);
    return removeChild(oldChild);
}

void DOMParentNode::normalize() {
    DOMNode* kid = fFirstChild;
    while (kid) {
        DOMNode* next = kid->getNextSibling();
        if (next && kid->getNodeType() == DOMNode::TEXT_NODE && next->getNodeType() == DOMNode::TEXT_NODE) {
            // The text is taken over before next is removed and released, as its value could not
            // be read afterwards. kid stays the same, so "a", "b", "c" collapse into it one by
            // one.
            static_cast<DOMText*>(kid)->appendData(next->getNodeValue());
            removeChild(next);
            next->release();
            continue;  // the merged node may be followed by more text
        }
        if (kid->getNodeType() == DOMNode::ELEMENT_NODE) kid->normalize();
        kid = next;
    }
}

bool DOMParentNode::isEqualNode(const DOMNode* arg) const {
    DOMNode* self = getContainingNode();
    if (!castToNodeImpl(self)->isEqualNode(arg)) return false;
    if (arg == self) return true;
    DOMNode* a = fFirstChild;
    DOMNode* b = arg->getFirstChild();
    while (a && b) {
        if (!a->isEqualNode(b)) return false;
        a = a->getNextSibling();
        b = b->getNextSibling();
    }
    // Both chains must end together; if one list is longer, its pointer is still set here and the
    // nodes differ.
    return !a && !b;
}

void DOMParentNode::cloneChildren(const DOMNode* other) {
    // Fresh clones have no parent and come from children that were already accepted, so they are
    // linked directly, without checks or change notices.
    for (DOMNode* c = other->getFirstChild(); c; c = c->getNextSibling()) linkBefore(c->cloneNode(true), nullptr);
}

void DOMParentNode::release() {
    DOMNode* kid = fFirstChild;
    while (kid) {
        // The sibling is read first because kid must not be touched after its release.
        DOMNode* next = castToChildImpl(kid)->fNextSibling;
        // Children are still marked as owned, and a release such as the notation's throws for an
        // owned node without this flag.
        castToNodeImpl(kid)->isToBeReleased(true);
        kid->release();
        kid = next;
    }
    fFirstChild = nullptr;
}

}  // namespace tavrinc_3_3
