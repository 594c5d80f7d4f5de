/*
 * Builds a DOM text node out of parts: fNode and fChild hold its place in the tree, fCharacterData
 * holds its string, and simple calls pass straight through to them. The logic of its own lies in
 * splitting, releasing and the whole-text calls. Those treat neighbouring text and CDATA nodes as
 * one run, found by walking siblings and passing through entity references. Storage comes from the
 * owner document, so cloning and release both go through it.
 */
#include <tavrin/dom/impl/DOMTextImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>

namespace tavrinc_3_3 {

// The static_cast makes no check at run time, so ownerDoc has to be a DOMDocumentImpl.
DOMTextImpl::DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data) {
    fNode.setIsLeafNode(true);
}

DOMTextImpl::DOMTextImpl(DOMDocument* ownerDoc, const XMLCh* data, XMLSize_t count)
    : fNode(this, ownerDoc), fChild(), fCharacterData(static_cast<DOMDocumentImpl*>(ownerDoc), data, count) {
    fNode.setIsLeafNode(true);
}

// The deep flag is ignored because a text node has no children to copy. The character data is
// built with the document of the source node, so the copy belongs to that document too.
DOMTextImpl::DOMTextImpl(const DOMTextImpl& other, bool)
    : DOMText(other), fNode(this, other.fNode), fChild(other.fChild),
      fCharacterData(DOMNodeImpl::docOf(&other), other.fCharacterData) {}

// ---- DOMNode ----
const XMLCh* DOMTextImpl::getNodeName() const { return u"#text"; }
const XMLCh* DOMTextImpl::getNodeValue() const { return fCharacterData.getNodeValue(); }
DOMNode::NodeType DOMTextImpl::getNodeType() const { return TEXT_NODE; }
void DOMTextImpl::setNodeValue(const XMLCh* value) { fCharacterData.setNodeValue(this, value); }
bool DOMTextImpl::isEqualNode(const DOMNode* arg) const { return fNode.isEqualNode(arg); }
const XMLCh* DOMTextImpl::getBaseURI() const { return fNode.getBaseURI(); }

DOMNode* DOMTextImpl::cloneNode(bool deep) const {
    // TEXT_OBJECT must match the type given to doc->release() in release().
    DOMTextImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::TEXT_OBJECT) DOMTextImpl(*this, deep);
    // The handlers run after construction, so they receive a finished clone.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMTextImpl::release() {
    // A node that still has an owner may go only if it was first marked as to be released;
    // otherwise the tree would keep a pointer to a dead node.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers are told first, while the node and its text can still be read.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fCharacterData.releaseBuffer(doc);
    // This has to come last, since it gives up the storage of the node itself.
    doc->release(this, DOMMemoryManager::TEXT_OBJECT);
}

TAVRIN_DOMNODE_COMMON_DEFS(DOMTextImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMTextImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMTextImpl)
TAVRIN_DOMLEAF_DEFS(DOMTextImpl)
TAVRIN_DOMCHILD_DEFS(DOMTextImpl)

// ---- DOMCharacterData ----
const XMLCh* DOMTextImpl::getData() const { return fCharacterData.getData(); }
XMLSize_t DOMTextImpl::getLength() const { return fCharacterData.getLength(); }
const XMLCh* DOMTextImpl::substringData(XMLSize_t offset, XMLSize_t count) const {
    return fCharacterData.substringData(this, offset, count);
}
void DOMTextImpl::appendData(const XMLCh* arg) { fCharacterData.appendData(this, arg); }
void DOMTextImpl::insertData(XMLSize_t offset, const XMLCh* arg) { fCharacterData.insertData(this, offset, arg); }
void DOMTextImpl::deleteData(XMLSize_t offset, XMLSize_t count) { fCharacterData.deleteData(this, offset, count); }
void DOMTextImpl::replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) {
    fCharacterData.replaceData(this, offset, count, arg);
}
void DOMTextImpl::setData(const XMLCh* data) { fCharacterData.setData(this, data); }

// ---- DOMText ----
DOMText* DOMTextImpl::splitText(XMLSize_t offset) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const XMLSize_t len = fCharacterData.getLength();
    // An offset equal to the length is allowed and gives an empty new node.
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    // The tail must be taken before chop() below cuts it off. With "abcdef" and offset 2, the new
    // node gets "cdef" and this one keeps "ab".
    DOMText* newText = doc->createTextNode(fCharacterData.getData() + offset);
    // The new node goes directly after this one; a node without a parent leaves it detached.
    if (DOMNode* parent = getParentNode()) parent->insertBefore(newText, getNextSibling());
    fCharacterData.fDataBuf->chop(offset);
    // The document is notified once both nodes have their final text and position.
    doc->notifySplit(this, newText, offset);
    return newText;
}

bool DOMTextImpl::getIsElementContentWhitespace() const { return fNode.ignorableWhitespace(); }
bool DOMTextImpl::isIgnorableWhitespace() const { return fNode.ignorableWhitespace(); }
const XMLCh* DOMTextImpl::getWholeText() const { return DOMTextImpl::wholeText(this); }
DOMText* DOMTextImpl::replaceWholeText(const XMLCh* content) { return DOMTextImpl::replaceWhole(this, content); }
// ---- Logically adjacent text ----
namespace {
// A run goes on as long as this holds; a comment or an element ends it.
bool isTextish(const DOMNode* n) {
    return n->getNodeType() == DOMNode::TEXT_NODE || n->getNodeType() == DOMNode::CDATA_SECTION_NODE;
}

// The node before n in document order among siblings, looking into entity
// references and climbing out of them.
const DOMNode* prevLogical(const DOMNode* n) {
    for (;;) {
        const DOMNode* s = n->getPreviousSibling();
        if (!s) {
            const DOMNode* parent = n->getParentNode();
            if (parent && parent->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
                // There is nothing earlier inside this reference, so the search goes on from the
                // reference itself. Under any other kind of parent the first sibling is the end.
                n = parent;
                continue;
            }
            return nullptr;
        }
        while (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE && s->getLastChild()) s = s->getLastChild();
        if (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            n = s;  // an empty reference is skipped
            continue;
        }
        return s;
    }
}

// Mirror image of prevLogical(): it goes forward and enters a reference at its first child rather
// than its last.
const DOMNode* nextLogical(const DOMNode* n) {
    for (;;) {
        const DOMNode* s = n->getNextSibling();
        if (!s) {
            const DOMNode* parent = n->getParentNode();
            if (parent && parent->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
                n = parent;
                continue;
            }
            return nullptr;
        }
        while (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE && s->getFirstChild()) s = s->getFirstChild();
        if (s->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            n = s;
            continue;
        }
        return s;
    }
}

// Steps back until the neighbour is missing or is not text. If n itself starts the run, n is
// returned.
const DOMNode* firstOfRun(const DOMNode* n) {
    for (const DOMNode* p = prevLogical(n); p && isTextish(p); p = prevLogical(p)) n = p;
    return n;
}
}  // namespace

// Makes two passes over the run, one to measure and one to copy, so the run must not change in
// between. For "ab" followed by a CDATA node "cd", len is 4 and five units are allocated, the last
// for the terminator.
const XMLCh* DOMTextImpl::wholeText(const DOMText* node) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    const DOMNode* first = firstOfRun(node);
    XMLSize_t len = 0;
    for (const DOMNode* n = first; n && isTextish(n); n = nextLogical(n))
        len += static_cast<const DOMText*>(n)->getLength();
    XMLCh* out = static_cast<XMLCh*>(doc->allocate((len + 1) * sizeof(XMLCh)));
    XMLCh* p = out;
    for (const DOMNode* n = first; n && isTextish(n); n = nextLogical(n))
        for (const XMLCh* d = n->getNodeValue(); d && *d;) *p++ = *d++;
    *p = 0;
    return out;
}

// Picks or creates the node to keep, removes the rest of the run, and sets the text last. With
// empty content keeper stays null, so node itself is removed as well if its parent can be changed.
DOMText* DOMTextImpl::replaceWhole(DOMText* node, const XMLCh* content) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    const bool empty = !content || !*content;
    DOMText* keeper = nullptr;
    if (!empty) {
        if (!castToNodeImpl(node)->isReadOnly()) {
            keeper = node;
        } else {
            // Inside a read-only reference: the new text goes before the
            // outermost read-only ancestor.
            DOMNode* anchor = node;
            // Climbs until the parent is writable or missing. For a text in a read-only reference
            // nested in another one under a writable element, anchor ends as the outer reference.
            while (anchor->getParentNode() && castToNodeImpl(anchor->getParentNode())->isReadOnly())
                anchor = anchor->getParentNode();
            // The replacement has the same node type as the node it stands in for.
            keeper = node->getNodeType() == DOMNode::CDATA_SECTION_NODE
                         ? static_cast<DOMText*>(doc->createCDATASection(content))
                         : doc->createTextNode(content);
            // The keeper now sits directly before the anchor, so the walk below may meet it as
            // part of the run and has to skip it.
            if (DOMNode* parent = anchor->getParentNode()) parent->insertBefore(keeper, anchor);
        }
    }
    // Remove every other member of the run that can be removed.
    DOMNode* n = const_cast<DOMNode*>(firstOfRun(node));
    while (n && isTextish(n)) {
        // The successor is fetched before the removal, because a removed node no longer has
        // siblings to follow.
        DOMNode* next = const_cast<DOMNode*>(nextLogical(n));
        if (n != keeper) {
            DOMNode* parent = n->getParentNode();
            // Members under a read-only parent stay where they are.
            if (parent && !castToNodeImpl(parent)->isReadOnly()) parent->removeChild(n);
        }
        n = next;
    }
    // Only a reused node needs its text set; a new keeper was created with the content.
    if (keeper && keeper == node) keeper->setData(content);
    return keeper;
}


}  // namespace tavrinc_3_3
