/*
 * Declares the interface through which a document tree is read and edited: navigation, child
 * changes, namespaces, user data and release. Callers can hold any node as a DOMNode and use
 * getNodeType() to choose the derived interface to cast to. Copy construction is open to
 * subclasses only, and assignment is deleted.
 */
#ifndef TAVRIN_DOM_DOMNODE_HPP
#define TAVRIN_DOM_DOMNODE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMDocument;
class DOMNamedNodeMap;
class DOMNodeList;
class DOMUserDataHandler;

/// A node of the document tree. Nodes are created by their document and
/// given back with release(); they are never deleted directly.
class DOMNode {
public:
    // The values match the nodeType constants of the W3C DOM, so code that stores or compares the
    // numbers relies on them staying fixed.
    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12
    };

    // Each value is a separate bit so that results can be combined. By the DOM standard a
    // descendant of the reference node is both contained by it and following it, which gives 0x10
    // | 0x04 = 0x14.
    enum DocumentPosition {
        DOCUMENT_POSITION_DISCONNECTED = 0x01,
        DOCUMENT_POSITION_PRECEDING = 0x02,
        DOCUMENT_POSITION_FOLLOWING = 0x04,
        DOCUMENT_POSITION_CONTAINS = 0x08,
        DOCUMENT_POSITION_CONTAINED_BY = 0x10,
        DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC = 0x20
    };

    virtual ~DOMNode() {}

    virtual const XMLCh* getNodeName() const = 0;
    virtual const XMLCh* getNodeValue() const = 0;
    virtual NodeType getNodeType() const = 0;
    virtual DOMNode* getParentNode() const = 0;
    virtual DOMNodeList* getChildNodes() const = 0;
    virtual DOMNode* getFirstChild() const = 0;
    virtual DOMNode* getLastChild() const = 0;
    virtual DOMNode* getPreviousSibling() const = 0;
    virtual DOMNode* getNextSibling() const = 0;
    virtual DOMNamedNodeMap* getAttributes() const = 0;
    virtual DOMDocument* getOwnerDocument() const = 0;
    // The deep flag makes no difference for an attribute: DOMAttrImpl copies the value either way.
    virtual DOMNode* cloneNode(bool deep) const = 0;
    // By the DOM standard a null refChild puts the new child at the end.
    virtual DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) = 0;
    virtual DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) = 0;
    virtual DOMNode* removeChild(DOMNode* oldChild) = 0;
    virtual DOMNode* appendChild(DOMNode* newChild) = 0;
    virtual bool hasChildNodes() const = 0;
    virtual void setNodeValue(const XMLCh* nodeValue) = 0;
    virtual void normalize() = 0;
    virtual bool isSupported(const XMLCh* feature, const XMLCh* version) const = 0;
    virtual const XMLCh* getNamespaceURI() const = 0;
    virtual const XMLCh* getPrefix() const = 0;
    virtual const XMLCh* getLocalName() const = 0;
    virtual void setPrefix(const XMLCh* prefix) = 0;
    virtual bool hasAttributes() const = 0;
    virtual bool isSameNode(const DOMNode* other) const = 0;
    virtual bool isEqualNode(const DOMNode* arg) const = 0;
    // By the DOM standard this returns the data previously held under the key, or null if there
    // was none.
    virtual void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) = 0;
    virtual void* getUserData(const XMLCh* key) const = 0;
    virtual const XMLCh* getBaseURI() const = 0;
    virtual short compareDocumentPosition(const DOMNode* other) const = 0;
    virtual const XMLCh* getTextContent() const = 0;
    virtual void setTextContent(const XMLCh* textContent) = 0;
    virtual const XMLCh* lookupPrefix(const XMLCh* namespaceURI) const = 0;
    virtual bool isDefaultNamespace(const XMLCh* namespaceURI) const = 0;
    virtual const XMLCh* lookupNamespaceURI(const XMLCh* prefix) const = 0;
    // Returned as void* because the result may be an interface unrelated to DOMNode, such as
    // DOMMemoryManager; the caller must cast it to the type the feature name implies.
    virtual void* getFeature(const XMLCh* feature, const XMLCh* version) const = 0;
    /// Gives the node (and, for a document, the whole tree) back to the library.
    virtual void release() = 0;

protected:
    DOMNode() {}
    // Copies nothing, as the interface holds no state; it lets the copy constructors behind
    // cloneNode() chain down to it.
    DOMNode(const DOMNode&) {}

private:
    DOMNode& operator=(const DOMNode&) = delete;
};

}  // namespace tavrinc_3_3

#endif
