#ifndef TAVRIN_DOM_IMPL_DOMPARENTNODE_HPP
#define TAVRIN_DOM_IMPL_DOMPARENTNODE_HPP

#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMNodeListImpl.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;

/// The part of nodes that can have children: the owner document, the first
/// child, and the node holding this part. The live child list is made by
/// the document the first time it is asked for (see getChildNodeList).
class DOMParentNode {
public:
    DOMParentNode(DOMNode* containingNode, DOMDocument* ownerDoc)
        : fOwnerDocument(ownerDoc), fFirstChild(nullptr), fContainingNode(containingNode) {}
    /// A copy without children (children are cloned separately).
    DOMParentNode(DOMNode* containingNode, const DOMParentNode& other)
        : fOwnerDocument(other.fOwnerDocument), fFirstChild(nullptr), fContainingNode(containingNode) {}

    DOMNode* getContainingNode() const { return fContainingNode; }
    DOMDocument* getOwnerDocument() const { return fOwnerDocument; }
    void setOwnerDocument(DOMDocument* doc);

    DOMNodeList* getChildNodes() const;
    DOMNode* getFirstChild() const { return fFirstChild; }
    DOMNode* getLastChild() const;
    bool hasChildNodes() const { return fFirstChild != nullptr; }
    XMLSize_t getLength() const;
    DOMNode* item(XMLSize_t index) const;

    DOMNode* appendChild(DOMNode* newChild);
    /// Links a child at the end without any check (parser path).
    DOMNode* appendChildFast(DOMNode* newChild);
    DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild);
    DOMNode* removeChild(DOMNode* oldChild);
    DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild);
    void normalize();
    bool isEqualNode(const DOMNode* arg) const;
    /// Appends deep clones of the other node's children.
    void cloneChildren(const DOMNode* other);
    /// Releases every child (the node itself is released by its class).
    void release();

    /// Checks that newChild may go below this node (used before any move).
    void checkInsert(DOMNode* newChild, DOMNode* refChild) const;
    /// Links a checked, free child before refChild (null: at the end).
    void linkBefore(DOMNode* newChild, DOMNode* refChild);

private:
    void checkInsert(DOMNode* newChild, DOMNode::NodeType type, DOMNode* refChild) const;
    void linkBefore(DOMNode* newChild, DOMNode::NodeType type, DOMNode* refChild);

public:
    /// Unlinks a child; it becomes free in the document.
    void unlink(DOMNode* oldChild);

    DOMDocument* fOwnerDocument;
    DOMNode* fFirstChild;
    DOMNode* fContainingNode;

private:
    DOMParentNode& operator=(const DOMParentNode&) = delete;
};

}  // namespace tavrinc_3_3

#endif
