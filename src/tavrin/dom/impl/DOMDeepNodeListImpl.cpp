/*
 * Walks the tree below a root in document order and serves matching elements by index. The last
 * position found is kept, so a loop with rising indexes goes through the tree once instead of
 * starting again for each call. A changed document counter or a step backwards sends the walk back
 * to the root.
 */
#include <tavrin/dom/impl/DOMDeepNodeListImpl.hpp>

#include <tavrin/dom/DOMNode.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh kAll[] = u"*";
}

// The name pointers are stored and not copied, so they must outlive the list.
DOMDeepNodeListImpl::DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* tagName)
    : fRootNode(rootNode), fTagName(tagName), fNamespaceURI(nullptr), fMatchAll(domstr::equals(tagName, kAll)),
      fMatchAllURI(false), fMatchURIandTagname(false), fChanges(0), fCurrentNode(nullptr), fCurrentIndexPlus1(0) {
    fChanges = rootChanges() - 1;  // the first request walks from the root
}

DOMDeepNodeListImpl::DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* namespaceURI, const XMLCh* localName)
    : fRootNode(rootNode), fTagName(localName), fNamespaceURI(namespaceURI),
      fMatchAll(domstr::equals(localName, kAll)), fMatchAllURI(domstr::equals(namespaceURI, kAll)),
      fMatchURIandTagname(true), fChanges(0), fCurrentNode(nullptr), fCurrentIndexPlus1(0) {
    fChanges = rootChanges() - 1;
}

int DOMDeepNodeListImpl::rootChanges() const {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(fRootNode);
    return doc ? doc->changes() : 0;
}

// In the namespace form the URI and local name are compared, each with its own "*" wildcard;
// otherwise the full node name counts.
bool DOMDeepNodeListImpl::matches(const DOMNode* n) const {
    if (n->getNodeType() != DOMNode::ELEMENT_NODE) return false;
    if (!fMatchURIandTagname) return fMatchAll || domstr::equals(fTagName, n->getNodeName());
    if (!fMatchAllURI && !domstr::equals(fNamespaceURI, n->getNamespaceURI())) return false;
    return fMatchAll || domstr::equals(fTagName, n->getLocalName());
}

// Returns the next match after current in preorder: first child, else next sibling, else the next
// sibling of the nearest ancestor that has one. The root itself is not tested, since the search
// starts behind it.
DOMNode* DOMDeepNodeListImpl::nextMatchingElementAfter(DOMNode* current) const {
    while (current) {
        DOMNode* next = current->getFirstChild();
        if (!next) {
            // Climb until a following sibling exists, never above the root.
            while (current != fRootNode) {
                next = current->getNextSibling();
                if (next) break;
                current = current->getParentNode();
            }
            if (!next) return nullptr;
        }
        current = next;
        if (matches(current)) return current;
    }
    return nullptr;
}

DOMNode* DOMDeepNodeListImpl::item(XMLSize_t index) const {
    const int changes = rootChanges();
    // After item(5) the position is 6. Then item(6) moves one match on, while item(2) has 3 < 6
    // and restarts.
    if (changes != fChanges || index + 1 < fCurrentIndexPlus1 || !fCurrentNode) {
        fCurrentNode = const_cast<DOMNode*>(fRootNode);
        fCurrentIndexPlus1 = 0;
        fChanges = changes;
    }
    while (fCurrentIndexPlus1 < index + 1) {
        DOMNode* n = nextMatchingElementAfter(fCurrentNode);
        // The position stays on the last match, so fCurrentIndexPlus1 still holds the number of
        // matches found.
        if (!n) return nullptr;
        fCurrentNode = n;
        ++fCurrentIndexPlus1;
    }
    // A zero position means that the current node is the root, which is not an item.
    return fCurrentIndexPlus1 ? fCurrentNode : nullptr;
}

XMLSize_t DOMDeepNodeListImpl::getLength() const {
    item(0);
    // An index beyond the end drives the walk to the last match and leaves the count behind.
    item(2147483647);
    return fCurrentIndexPlus1;
}

}  // namespace tavrinc_3_3
