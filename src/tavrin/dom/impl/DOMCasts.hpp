#ifndef TAVRIN_DOM_IMPL_DOMCASTS_HPP
#define TAVRIN_DOM_IMPL_DOMCASTS_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

class DOMNodeImpl;
class DOMParentNode;
class DOMChildNode;

// Parts of a library node, found by node type. The node must be one the
// library made.
DOMNodeImpl* castToNodeImpl(const DOMNode* node);
/// Null for a node that cannot have children.
DOMParentNode* castToParentImpl(const DOMNode* node);
/// Null for a node that cannot be a child.
DOMChildNode* castToChildImpl(const DOMNode* node);
// The same for a node whose type the caller already has.
DOMNodeImpl* castToNodeImpl(const DOMNode* node, DOMNode::NodeType type);
DOMChildNode* castToChildImpl(const DOMNode* node, DOMNode::NodeType type);

}  // namespace tavrinc_3_3

#endif
