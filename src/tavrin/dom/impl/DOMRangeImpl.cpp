/*
 * Keeps a pair of boundary points in a document tree and uses them to select, compare, copy, cut,
 * wrap and read content. A boundary is a container plus an offset, which counts characters in
 * text-like nodes and children in other nodes. Extracting, deleting and cloning share
 * traverseContents, which calls itself on temporary ranges for the partly covered ends. The update
 * methods shift the boundaries when the tree changes and depend on timing: they need an inserted
 * node already in place and a deleted node still attached.
 */
#include <tavrin/dom/impl/DOMRangeImpl.hpp>

#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMDocumentFragment.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMRangeException.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

// A new range is collapsed at offset 0 of the document. Construction does not register it there,
// so temporary ranges can live on the stack.
DOMRangeImpl::DOMRangeImpl(DOMDocument* doc, MemoryManager* const manager)
    : fStartContainer(doc), fStartOffset(0), fEndContainer(doc), fEndOffset(0), fDetached(false), fDocument(doc),
      fMemoryManager(manager) {}

DOMRangeImpl::DOMRangeImpl(const DOMRangeImpl& other)
    : DOMRange(other), fStartContainer(other.fStartContainer), fStartOffset(other.fStartOffset),
      fEndContainer(other.fEndContainer), fEndOffset(other.fEndOffset), fDetached(other.fDetached),
      fDocument(other.fDocument), fMemoryManager(other.fMemoryManager) {}

DOMRangeImpl::~DOMRangeImpl() {}

namespace {
enum TraversalHow { EXTRACT = 1, CLONE = 2 };

bool isAncestorOrSelf(const DOMNode* a, const DOMNode* n) {
    for (; n; n = n->getParentNode())
        if (n == a) return true;
    return false;
}

// Returns null when index is at or past the child count. Callers read that as the position after
// the last child: with three children, index 3 gives null.
DOMNode* childAt(const DOMNode* parent, XMLSize_t index) {
    DOMNode* c = parent->getFirstChild();
    for (; c && index > 0; --index) c = c->getNextSibling();
    return c;
}

// The node after n's subtree in document order.
DOMNode* nextAfterSubtree(const DOMNode* n) {
    // Climbs until an ancestor has a next sibling; null means the subtree was the last thing in
    // the tree.
    for (; n; n = n->getParentNode())
        if (DOMNode* s = n->getNextSibling()) return s;
    return nullptr;
}

DOMNode* nextInOrder(const DOMNode* n) {
    if (DOMNode* c = n->getFirstChild()) return c;
    return nextAfterSubtree(n);
}

[[noreturn]] void throwRange(short code) { throw DOMRangeException(code, 0, XMLPlatformUtils::fgMemoryManager); }
}  // namespace

// Counts the siblings ahead of child. The node must be a child of parent, since an absent one
// yields the full child count instead of an error.
XMLSize_t DOMRangeImpl::indexOf(const DOMNode* child, const DOMNode* parent) {
    XMLSize_t i = 0;
    for (DOMNode* c = parent->getFirstChild(); c && c != child; c = c->getNextSibling()) ++i;
    return i;
}

XMLSize_t DOMRangeImpl::childCount(const DOMNode* node) {
    XMLSize_t i = 0;
    for (DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) ++i;
    return i;
}

// Decides how offsets are read. Processing instructions count here although they are not
// DOMCharacterData, so code that edits text must treat them separately.
bool DOMRangeImpl::isCharacterData(const DOMNode* node) {
    const DOMNode::NodeType t = node->getNodeType();
    return t == DOMNode::TEXT_NODE || t == DOMNode::CDATA_SECTION_NODE || t == DOMNode::COMMENT_NODE ||
           t == DOMNode::PROCESSING_INSTRUCTION_NODE;
}

// Gives the largest legal offset, one past the last character or child. A node with 3 children has
// positions 0 to 3, and a null value counts as length 0.
XMLSize_t DOMRangeImpl::maxOffset(const DOMNode* node) {
    if (isCharacterData(node)) {
        const XMLCh* v = node->getNodeValue();
        return v ? XMLString::stringLen(v) : 0;
    }
    return childCount(node);
}

void DOMRangeImpl::checkUsable() const {
    if (fDetached) throwDOMException(DOMException::INVALID_STATE_ERR);
}

void DOMRangeImpl::checkIndex(const DOMNode* node, XMLSize_t offset) const {
    if (offset > maxOffset(node)) throwDOMException(DOMException::INDEX_SIZE_ERR);
}

void DOMRangeImpl::checkBoundaryContainer(const DOMNode* node) const {
    if (!node) throwDOMException(DOMException::NOT_FOUND_ERR);
    const DOMDocument* doc = node->getNodeType() == DOMNode::DOCUMENT_NODE
                                 ? static_cast<const DOMDocument*>(node)
                                 : node->getOwnerDocument();
    if (doc != fDocument) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    // The whole parent chain is tested, so a node nested anywhere inside an entity, notation or
    // document type is refused too.
    for (const DOMNode* n = node; n; n = castToNodeImpl(n)->getParentNode()) {
        const DOMNode::NodeType t = n->getNodeType();
        if (t == DOMNode::ENTITY_NODE || t == DOMNode::NOTATION_NODE || t == DOMNode::DOCUMENT_TYPE_NODE)
            throwRange(DOMRangeException::INVALID_NODE_TYPE_ERR);
    }
}

void DOMRangeImpl::checkNodeForSelect(const DOMNode* node) const {
    checkBoundaryContainer(node);
    const DOMNode::NodeType t = node->getNodeType();
    // The boundaries will be placed in the parent, so a node without one cannot be used.
    if (t == DOMNode::ATTRIBUTE_NODE || t == DOMNode::DOCUMENT_NODE || t == DOMNode::DOCUMENT_FRAGMENT_NODE ||
        !node->getParentNode())
        throwRange(DOMRangeException::INVALID_NODE_TYPE_ERR);
}

DOMNode* DOMRangeImpl::getStartContainer() const { checkUsable(); return fStartContainer; }
XMLSize_t DOMRangeImpl::getStartOffset() const { checkUsable(); return fStartOffset; }
DOMNode* DOMRangeImpl::getEndContainer() const { checkUsable(); return fEndContainer; }
XMLSize_t DOMRangeImpl::getEndOffset() const { checkUsable(); return fEndOffset; }

bool DOMRangeImpl::getCollapsed() const {
    checkUsable();
    return fStartContainer == fEndContainer && fStartOffset == fEndOffset;
}

const DOMNode* DOMRangeImpl::getCommonAncestorContainer() const {
    checkUsable();
    // Climbs from the start container to the first node that also holds the end, which is the
    // deepest shared one.
    for (const DOMNode* a = fStartContainer; a; a = a->getParentNode())
        if (isAncestorOrSelf(a, fEndContainer)) return a;
    return nullptr;
}

// Returns -1, 0 or 1 as point a is before, equal to or after point b. Nested containers need an
// offset compared with a child index: if b is inside child 2 of a, offset 2 is before it and
// offset 3 after. Unrelated containers go by document order alone.
short DOMRangeImpl::compareRaw(const DOMNode* a, XMLSize_t ao, const DOMNode* b, XMLSize_t bo) const {
    if (a == b) return ao == bo ? 0 : (ao < bo ? -1 : 1);
    // b below a: compare ao with the index of the child of a holding b.
    for (const DOMNode* c = b; c->getParentNode(); c = c->getParentNode())
        if (c->getParentNode() == a) return ao <= indexOf(c, a) ? -1 : 1;
    // With a inside child i of b, a comes first only if i is below bo. For child 2, that holds for
    // offset 3 but not for offset 2.
    for (const DOMNode* c = a; c->getParentNode(); c = c->getParentNode())
        if (c->getParentNode() == b) return indexOf(c, b) < bo ? -1 : 1;
    const short pos = a->compareDocumentPosition(b);
    // The flag describes b relative to a, so b following means that a comes first.
    return (pos & DOMNode::DOCUMENT_POSITION_FOLLOWING) ? -1 : 1;
}

// The new start is stored before the order test. If it falls after the current end, the end is
// pulled along: moving the start of (p,1)-(p,3) to (p,5) gives (p,5)-(p,5).
void DOMRangeImpl::setStart(const DOMNode* refNode, XMLSize_t offset) {
    checkUsable();
    checkBoundaryContainer(refNode);
    checkIndex(refNode, offset);
    fStartContainer = const_cast<DOMNode*>(refNode);
    fStartOffset = offset;
    if (compareRaw(fStartContainer, fStartOffset, fEndContainer, fEndOffset) > 0) collapse(true);
}

void DOMRangeImpl::setEnd(const DOMNode* refNode, XMLSize_t offset) {
    checkUsable();
    checkBoundaryContainer(refNode);
    checkIndex(refNode, offset);
    fEndContainer = const_cast<DOMNode*>(refNode);
    fEndOffset = offset;
    // Mirror of setStart: an end placed ahead of the start drags the start back to it.
    if (compareRaw(fStartContainer, fStartOffset, fEndContainer, fEndOffset) > 0) collapse(false);
}

void DOMRangeImpl::setStartBefore(const DOMNode* refNode) {
    checkUsable();
    checkNodeForSelect(refNode);
    setStart(refNode->getParentNode(), indexOf(refNode, refNode->getParentNode()));
}

void DOMRangeImpl::setStartAfter(const DOMNode* refNode) {
    checkUsable();
    checkNodeForSelect(refNode);
    // One past the child's index is the gap behind it: after child 2 means offset 3.
    setStart(refNode->getParentNode(), indexOf(refNode, refNode->getParentNode()) + 1);
}

void DOMRangeImpl::setEndBefore(const DOMNode* refNode) {
    checkUsable();
    checkNodeForSelect(refNode);
    setEnd(refNode->getParentNode(), indexOf(refNode, refNode->getParentNode()));
}

void DOMRangeImpl::setEndAfter(const DOMNode* refNode) {
    checkUsable();
    checkNodeForSelect(refNode);
    setEnd(refNode->getParentNode(), indexOf(refNode, refNode->getParentNode()) + 1);
}

void DOMRangeImpl::collapse(bool toStart) {
    checkUsable();
    if (toStart) {
        fEndContainer = fStartContainer;
        fEndOffset = fStartOffset;
    } else {
        fStartContainer = fEndContainer;
        fStartOffset = fEndOffset;
    }
}

// Covers the node itself by using the gaps on either side of it in its parent, so child 2 gives
// offsets 2 and 3. The ends are in order by construction and need no comparison.
void DOMRangeImpl::selectNode(const DOMNode* refNode) {
    checkUsable();
    checkNodeForSelect(refNode);
    DOMNode* parent = refNode->getParentNode();
    const XMLSize_t i = indexOf(refNode, parent);
    fStartContainer = parent;
    fStartOffset = i;
    fEndContainer = parent;
    fEndOffset = i + 1;
}

void DOMRangeImpl::selectNodeContents(const DOMNode* refNode) {
    checkUsable();
    checkBoundaryContainer(refNode);
    fStartContainer = const_cast<DOMNode*>(refNode);
    fStartOffset = 0;
    fEndContainer = const_cast<DOMNode*>(refNode);
    fEndOffset = maxOffset(refNode);
}

short DOMRangeImpl::compareBoundaryPoints(CompareHow how, const DOMRange* sourceRange) const {
    checkUsable();
    const DOMRangeImpl* src = static_cast<const DOMRangeImpl*>(sourceRange);
    if (src->fDocument != fDocument) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    switch (how) {
    case START_TO_START: return compareRaw(fStartContainer, fStartOffset, src->fStartContainer, src->fStartOffset);
    // The first word of a mixed name picks the source's point and the last one this range's. With
    // this range at (p,1)-(p,3) and the source at (p,2)-(p,5), START_TO_END compares 3 with 2 and
    // returns 1.
    case START_TO_END: return compareRaw(fEndContainer, fEndOffset, src->fStartContainer, src->fStartOffset);
    case END_TO_END: return compareRaw(fEndContainer, fEndOffset, src->fEndContainer, src->fEndOffset);
    case END_TO_START: return compareRaw(fStartContainer, fStartOffset, src->fEndContainer, src->fEndOffset);
    }
    return 0;
}

// Builds the fragment in document order: left edge, whole nodes, right edge. With EXTRACT the
// content is taken out of the tree and the range is left collapsed; with CLONE the tree and the
// boundaries stay as they were.
DOMDocumentFragment* DOMRangeImpl::traverseContents(int how) {
    DOMDocumentFragment* frag = fDocument->createDocumentFragment();
    DOMNode* startNode = fStartContainer;
    DOMNode* endNode = fEndContainer;
    // Copies are taken because edits to the tree may move the live boundaries while the work goes
    // on.
    const XMLSize_t startOffset = fStartOffset, endOffset = fEndOffset;
    if (startNode == endNode && startOffset == endOffset) return frag;

    if (startNode == endNode && isCharacterData(startNode)) {
        DOMNode* clone = startNode->cloneNode(false);
        const XMLCh* data = startNode->getNodeValue();
        DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fDocument);
        XMLCh* part = static_cast<XMLCh*>(doc->allocate((endOffset - startOffset + 1) * sizeof(XMLCh)));
        for (XMLSize_t i = startOffset; i < endOffset; ++i) part[i - startOffset] = data[i];
        part[endOffset - startOffset] = 0;
        clone->setNodeValue(part);
        frag->appendChild(clone);
        if (how == EXTRACT) {
            // A processing instruction has no deleteData, so its remaining text is rebuilt. For
            // length 10 and offsets 3 to 7, characters 0-2 and 7-9 are kept, which takes 6 units
            // plus the terminator.
            if (startNode->getNodeType() == DOMNode::PROCESSING_INSTRUCTION_NODE) {
                const XMLSize_t len = XMLString::stringLen(data);
                XMLCh* rest = static_cast<XMLCh*>(doc->allocate((len - (endOffset - startOffset) + 1) * sizeof(XMLCh)));
                XMLSize_t k = 0;
                for (XMLSize_t i = 0; i < len; ++i)
                    if (i < startOffset || i >= endOffset) rest[k++] = data[i];
                rest[k] = 0;
                startNode->setNodeValue(rest);
            } else {
                static_cast<DOMCharacterData*>(startNode)->deleteData(startOffset, endOffset - startOffset);
            }
            fEndContainer = fStartContainer = startNode;
            fEndOffset = fStartOffset = startOffset;
        }
        return frag;
    }

    DOMNode* common = const_cast<DOMNode*>(getCommonAncestorContainer());
    // The child of the common ancestor that holds the start without the end. It stays null if the
    // start container encloses the end container, since then no node is cut on the left.
    DOMNode* firstPartial = nullptr;
    if (!isAncestorOrSelf(startNode, endNode)) {
        firstPartial = startNode;
        while (firstPartial->getParentNode() != common) firstPartial = firstPartial->getParentNode();
    }
    DOMNode* lastPartial = nullptr;
    if (!isAncestorOrSelf(endNode, startNode)) {
        lastPartial = endNode;
        while (lastPartial->getParentNode() != common) lastPartial = lastPartial->getParentNode();
    }

    // Where the range ends up after an extraction.
    DOMNode* newNode = startNode;
    // Worked out before anything moves, since indexes change during extraction. If the start is
    // inside child 1 of the common ancestor and the end is outside that child, the range finishes
    // at offset 2 of the ancestor, right behind the cut child.
    XMLSize_t newOffset = startOffset;
    if (!isAncestorOrSelf(startNode, endNode)) {
        DOMNode* ref = startNode;
        while (!isAncestorOrSelf(ref->getParentNode(), endNode)) ref = ref->getParentNode();
        newNode = ref->getParentNode();
        newOffset = indexOf(ref, newNode) + 1;
    }

    // The children of the common ancestor that lie wholly inside.
    DOMNode* firstContained = firstPartial ? firstPartial->getNextSibling() : childAt(common, startOffset);
    // The whole nodes stop ahead of this one; null lets the loop run to the last child.
    DOMNode* stopContained = lastPartial ? lastPartial : (common == endNode ? childAt(common, endOffset) : nullptr);

    if (firstPartial) {
        if (isCharacterData(firstPartial)) {
            // The temporary range stays within this one node, so the call goes no deeper. If the
            // start is at the end of the text, the range is empty and adds nothing.
            DOMRangeImpl sub(fDocument, fMemoryManager);
            sub.fStartContainer = firstPartial;
            sub.fStartOffset = startOffset;
            sub.fEndContainer = firstPartial;
            sub.fEndOffset = maxOffset(firstPartial);
            DOMDocumentFragment* part = sub.traverseContents(how);
            frag->appendChild(part);
            part->release();
        } else {
            // A cut node stays in the tree, and a childless clone stands for it in the fragment.
            // The recursive call fills the clone with what lies between the start and this node's
            // end, going one level down each time.
            DOMNode* clone = firstPartial->cloneNode(false);
            frag->appendChild(clone);
            DOMRangeImpl sub(fDocument, fMemoryManager);
            sub.fStartContainer = startNode;
            sub.fStartOffset = startOffset;
            sub.fEndContainer = firstPartial;
            sub.fEndOffset = childCount(firstPartial);
            DOMDocumentFragment* part = sub.traverseContents(how);
            clone->appendChild(part);
            part->release();
        }
    }

    for (DOMNode* c = firstContained; c && c != stopContained;) {
        // Fetched first because appendChild moves c out of its sibling chain.
        DOMNode* next = c->getNextSibling();
        if (how == EXTRACT)
            frag->appendChild(c);
        else
            frag->appendChild(c->cloneNode(true));
        c = next;
    }

    if (lastPartial) {
        if (isCharacterData(lastPartial)) {
            DOMRangeImpl sub(fDocument, fMemoryManager);
            sub.fStartContainer = lastPartial;
            sub.fStartOffset = 0;
            sub.fEndContainer = lastPartial;
            sub.fEndOffset = endOffset;
            DOMDocumentFragment* part = sub.traverseContents(how);
            frag->appendChild(part);
            part->release();
        } else {
            // Mirror of the left edge: the clone takes the content from this node's beginning up
            // to the range's end.
            DOMNode* clone = lastPartial->cloneNode(false);
            frag->appendChild(clone);
            DOMRangeImpl sub(fDocument, fMemoryManager);
            sub.fStartContainer = lastPartial;
            sub.fStartOffset = 0;
            sub.fEndContainer = endNode;
            sub.fEndOffset = endOffset;
            DOMDocumentFragment* part = sub.traverseContents(how);
            clone->appendChild(part);
            part->release();
        }
    }

    if (how == EXTRACT) {
        // Overrides any shifts made while nodes were moved, so the range ends collapsed at the
        // point chosen beforehand.
        fStartContainer = fEndContainer = newNode;
        fStartOffset = fEndOffset = newOffset;
    }
    return frag;
}

void DOMRangeImpl::deleteContents() {
    checkUsable();
    // Deleting is an extraction whose fragment is thrown away, so the boundaries collapse in the
    // same way.
    DOMDocumentFragment* frag = traverseContents(EXTRACT);
    frag->release();
}

DOMDocumentFragment* DOMRangeImpl::extractContents() {
    checkUsable();
    return traverseContents(EXTRACT);
}

DOMDocumentFragment* DOMRangeImpl::cloneContents() const {
    checkUsable();
    // The cast only serves to share the code: with CLONE no field of this range is written.
    return const_cast<DOMRangeImpl*>(this)->traverseContents(CLONE);
}

void DOMRangeImpl::insertNode(DOMNode* newNode) {
    checkUsable();
    if (!newNode) throwDOMException(DOMException::NOT_FOUND_ERR);
    const DOMNode::NodeType t = newNode->getNodeType();
    if (t == DOMNode::ATTRIBUTE_NODE || t == DOMNode::ENTITY_NODE || t == DOMNode::NOTATION_NODE ||
        t == DOMNode::DOCUMENT_NODE)
        throwRange(DOMRangeException::INVALID_NODE_TYPE_ERR);
    if (newNode->getOwnerDocument() != fDocument) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    // Read before the split and the insertion, which can move the boundaries.
    const bool collapsed = getCollapsed();
    DOMNode* parent;
    DOMNode* ref;
    if (fStartContainer->getNodeType() == DOMNode::TEXT_NODE ||
        fStartContainer->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
        parent = fStartContainer->getParentNode();
        if (!parent) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
        // The text is cut at the start offset and the new node goes in front of the second half.
        // Splitting "hello" at 2 leaves "he" before it and "llo" after.
        ref = static_cast<DOMText*>(fStartContainer)->splitText(fStartOffset);
    } else if (isCharacterData(fStartContainer)) {
        throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    } else {
        parent = fStartContainer;
        ref = childAt(parent, fStartOffset);
    }
    DOMNode* containerBefore = fStartContainer;
    const XMLSize_t offsetBefore = fStartOffset;
    parent->insertBefore(newNode, ref);
    // The range starts just before what was inserted.
    fStartContainer = containerBefore;
    fStartOffset = offsetBefore;
    if (collapsed) {
        // A collapsed range grows to take in the insertion. Counting up to ref also covers a
        // fragment: two nodes inserted at offset 1 put the end at 3.
        fEndContainer = parent;
        fEndOffset = (ref ? indexOf(ref, parent) : childCount(parent));
    }
}

void DOMRangeImpl::surroundContents(DOMNode* newParent) {
    checkUsable();
    if (!newParent) throwDOMException(DOMException::NOT_FOUND_ERR);
    const DOMNode::NodeType t = newParent->getNodeType();
    if (t == DOMNode::ATTRIBUTE_NODE || t == DOMNode::ENTITY_NODE || t == DOMNode::NOTATION_NODE ||
        t == DOMNode::DOCUMENT_TYPE_NODE || t == DOMNode::DOCUMENT_NODE || t == DOMNode::DOCUMENT_FRAGMENT_NODE)
        throwRange(DOMRangeException::INVALID_NODE_TYPE_ERR);
    // A range that cuts through a non-text node cannot be wrapped.
    const DOMNode* common = getCommonAncestorContainer();
    // Every node holding one boundary but not the other is partially selected.
    for (const DOMNode* n = fStartContainer; n != common; n = n->getParentNode())
        if (!isCharacterData(n)) throwRange(DOMRangeException::BAD_BOUNDARYPOINTS_ERR);
    // Text-like nodes are let through because their content can be divided. Both ends are tested
    // before the tree is changed.
    for (const DOMNode* n = fEndContainer; n != common; n = n->getParentNode())
        if (!isCharacterData(n)) throwRange(DOMRangeException::BAD_BOUNDARYPOINTS_ERR);
    // Extraction leaves the range collapsed where the content was, which is where insertNode then
    // puts the emptied wrapper. Appending the fragment moves its children into the wrapper, so the
    // fragment itself can be released.
    DOMDocumentFragment* frag = extractContents();
    while (DOMNode* c = newParent->getFirstChild()) newParent->removeChild(c)->release();
    insertNode(newParent);
    newParent->appendChild(frag);
    frag->release();
    selectNode(newParent);
}

DOMRange* DOMRangeImpl::cloneRange() const {
    checkUsable();
    DOMRangeImpl* range = static_cast<DOMRangeImpl*>(fDocument->createRange());
    range->fStartContainer = fStartContainer;
    range->fStartOffset = fStartOffset;
    range->fEndContainer = fEndContainer;
    range->fEndOffset = fEndOffset;
    return range;
}

const XMLCh* DOMRangeImpl::toString() const {
    checkUsable();
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fDocument);
    auto isText = [](const DOMNode* n) {
        return n->getNodeType() == DOMNode::TEXT_NODE || n->getNodeType() == DOMNode::CDATA_SECTION_NODE;
    };
    if (fStartContainer == fEndContainer && isCharacterData(fStartContainer)) {
        return static_cast<DOMDocumentImpl*>(fDocument)->getPooledNString(
            fStartContainer->getNodeValue() + fStartOffset, fEndOffset - fStartOffset);
    }
    // Two passes: count, then copy.
    const DOMNode* first = isCharacterData(fStartContainer) ? nextAfterSubtree(fStartContainer)
                                                             : childAt(fStartContainer, fStartOffset);
    // A start after the last child has no child to begin with, so the walk begins behind the whole
    // container.
    if (!isCharacterData(fStartContainer) && !first) first = nextAfterSubtree(fStartContainer);
    // The walk halts ahead of this node. A text end is added separately, because just its first
    // fEndOffset characters belong.
    const DOMNode* stop = isCharacterData(fEndContainer) ? fEndContainer : childAt(fEndContainer, fEndOffset);
    if (!isCharacterData(fEndContainer) && !stop) stop = nextAfterSubtree(fEndContainer);
    XMLSize_t len = 0;
    if (isText(fStartContainer)) len += maxOffset(fStartContainer) - fStartOffset;
    for (const DOMNode* n = first; n && n != stop; n = nextInOrder(n))
        if (isText(n)) len += maxOffset(n);
    if (isText(fEndContainer)) len += fEndOffset;
    // Both passes must visit the same nodes, or the buffer would have the wrong size. With "lo"
    // from the start, a whole "abc" and "wo" from the end, len is 7 and 8 units are allocated.
    XMLCh* out = static_cast<XMLCh*>(doc->allocate((len + 1) * sizeof(XMLCh)));
    XMLCh* p = out;
    if (isText(fStartContainer))
        for (const XMLCh* d = fStartContainer->getNodeValue() + fStartOffset; *d;) *p++ = *d++;
    for (const DOMNode* n = first; n && n != stop; n = nextInOrder(n))
        if (isText(n))
            for (const XMLCh* d = n->getNodeValue(); *d;) *p++ = *d++;
    if (isText(fEndContainer)) {
        const XMLCh* d = fEndContainer->getNodeValue();
        for (XMLSize_t i = 0; i < fEndOffset; ++i) *p++ = d[i];
    }
    *p = 0;
    return out;
}

void DOMRangeImpl::detach() {
    // Detaching twice throws, whereas release quietly accepts a range that is already detached.
    checkUsable();
    fDetached = true;
    static_cast<DOMDocumentImpl*>(fDocument)->removeRange(this);
}

void DOMRangeImpl::release() {
    if (!fDetached) {
        fDetached = true;
        static_cast<DOMDocumentImpl*>(fDocument)->removeRange(this);
    }
    // The storage belongs to the document heap.
}

// Must run once the node is in the tree, as its parent and index are read from there. A boundary
// equal to the index stays in front of the new node: inserting at 1 turns offset 2 into 3 and
// leaves 1 alone.
void DOMRangeImpl::updateRangeForInsertedNode(DOMNode* node) {
    if (fDetached) return;
    DOMNode* parent = node->getParentNode();
    if (!parent) return;
    const XMLSize_t index = indexOf(node, parent);
    if (fStartContainer == parent && fStartOffset > index) ++fStartOffset;
    if (fEndContainer == parent && fEndOffset > index) ++fEndOffset;
}

// Must run while the node is still attached, as its index would otherwise be lost. A boundary
// inside the removed subtree moves to the gap it leaves; one further right drops by one, so
// removing child 2 turns offset 5 into 4.
void DOMRangeImpl::updateRangeForDeletedNode(DOMNode* node) {
    if (fDetached) return;
    DOMNode* parent = node->getParentNode();
    if (!parent) return;
    const XMLSize_t index = indexOf(node, parent);
    if (isAncestorOrSelf(node, fStartContainer)) {
        fStartContainer = parent;
        fStartOffset = index;
    } else if (fStartContainer == parent && fStartOffset > index) {
        --fStartOffset;
    }
    if (isAncestorOrSelf(node, fEndContainer)) {
        fEndContainer = parent;
        fEndOffset = index;
    } else if (fEndContainer == parent && fEndOffset > index) {
        --fEndOffset;
    }
}

void DOMRangeImpl::updateRangeForTextChange(DOMNode* node, XMLSize_t offset, XMLSize_t removed, XMLSize_t inserted) {
    if (fDetached) return;
    // Boundaries behind the removed stretch shift by the change in length, and those within it
    // fall back to its start. With offset 2, 3 removed and 1 inserted, 7 becomes 5, 4 becomes 2
    // and 2 stays.
    auto fix = [&](DOMNode* container, XMLSize_t& boundary) {
        if (container != node) return;
        if (boundary > offset + removed)
            boundary = boundary + inserted - removed;
        else if (boundary > offset)
            boundary = offset;
    };
    fix(fStartContainer, fStartOffset);
    fix(fEndContainer, fEndOffset);
}

void DOMRangeImpl::updateSplitInfo(DOMNode* oldNode, DOMNode* startNode, XMLSize_t offset) {
    if (fDetached) return;
    // startNode takes the text behind the split, so a boundary there is rebased: 5 with a split at
    // 3 becomes 2 in startNode. A boundary exactly at the split stays in oldNode, which keeps the
    // start of insertNode ahead of the inserted node.
    if (fStartContainer == oldNode && fStartOffset > offset) {
        fStartContainer = startNode;
        fStartOffset -= offset;
    }
    if (fEndContainer == oldNode && fEndOffset > offset) {
        fEndContainer = startNode;
        fEndOffset -= offset;
    }
}


}  // namespace tavrinc_3_3
