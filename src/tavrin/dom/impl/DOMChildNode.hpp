#ifndef TAVRIN_DOM_IMPL_DOMCHILDNODE_HPP
#define TAVRIN_DOM_IMPL_DOMCHILDNODE_HPP

#include <tavrin/dom/impl/DOMNodeImpl.hpp>

namespace tavrinc_3_3 {

/// The part of nodes that can be children: the sibling links. A first
/// child's previous-sibling link holds its parent's last child.
class DOMChildNode {
public:
    DOMChildNode() : fPreviousSibling(nullptr), fNextSibling(nullptr) {}
    DOMChildNode(const DOMChildNode&) : fPreviousSibling(nullptr), fNextSibling(nullptr) {}

    DOMNode* getPreviousSibling(const DOMNodeImpl& node) const {
        return node.isFirstChild() ? nullptr : fPreviousSibling;
    }
    DOMNode* getNextSibling() const { return fNextSibling; }

    DOMNode* fPreviousSibling;
    DOMNode* fNextSibling;

private:
    DOMChildNode& operator=(const DOMChildNode&) = delete;
};

}  // namespace tavrinc_3_3

#endif
