/*
 * Holds the state and default behaviour that concrete node classes embed as a member, together
 * with macros that write out the overrides joining the DOMNode interface to that member. A node
 * class declares the whole interface with TAVRIN_DOMNODE_FUNCTIONS, then expands definition macros
 * that forward calls to its fNode, fParent or fChild part. The macros come as alternatives: a
 * class takes the common or the common-parent form, the parent or the leaf form, and the child or
 * the not-child form, because expanding both of a pair would define the same functions twice.
 * State shared by these operations sits in one owner pointer, one back pointer to the full node
 * and one word of flag bits. The owner pointer can only be interpreted together with the OWNED
 * bit, so the two have to change together.
 */
#ifndef TAVRIN_DOM_IMPL_DOMNODEIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMNODEIMPL_HPP

#include <tavrin/dom/DOMNode.hpp>
#include <tavrin/dom/DOMUserDataHandler.hpp>

namespace tavrinc_3_3 {

// The header uses these two classes only through pointers, so forward declarations are enough and
// their full definitions are not pulled into each node class.
class DOMDocumentImpl;
class DOMElement;

/// The part of every node: its owner (the document while the node is free,
/// the parent or owner element once it is owned) and the flags word.
class DOMNodeImpl {
public:
    // Each value is a distinct single bit, so the states combine freely in one unsigned short.
    // Bits up to 0x1000 are taken, which leaves 0x2000, 0x4000 and 0x8000 for new flags before
    // fFlags needs a wider type.
    enum Flags : unsigned short {
        READONLY = 0x0001,
        SYNCDATA = 0x0002,
        SYNCCHILDREN = 0x0004,
        // Selects how fOwnerNode is read. While the bit is clear, getParentNode returns null even
        // though fOwnerNode may hold a document.
        OWNED = 0x0008,
        FIRSTCHILD = 0x0010,
        SPECIFIED = 0x0020,
        IGNORABLEWS = 0x0040,
        SETVALUE = 0x0080,
        ID_ATTR = 0x0100,
        USERDATA = 0x0200,
        LEAFNODETYPE = 0x0400,
        CHILDNODE = 0x0800,
        TOBERELEASED = 0x1000
    };

    // Flags start at zero, so a new node is free, writable and unspecified, and getParentNode
    // returns null whatever ownerNode was passed. The embedding class has to switch on the bits
    // that describe its kind, such as LEAFNODETYPE or CHILDNODE, afterwards. Both pointers are
    // stored as given, without a null check.
    DOMNodeImpl(DOMNode* containingNode, DOMNode* ownerNode)
        : fOwnerNode(ownerNode), fContainingNode(containingNode), fFlags(0) {}
    // The containing node is a separate argument because the back pointer must name the node that
    // embeds this new part. Taking it from the source would make isSameNode answer for the source
    // node instead.
    DOMNodeImpl(DOMNode* containingNode, const DOMNodeImpl& other);

    // Leads from the embedded part back to the full node, which is what callers outside the
    // implementation hold and compare.
    DOMNode* getContainingNode() const { return fContainingNode; }

    // ---- Flags ----
    bool isReadOnly() const { return (fFlags & READONLY) != 0; }
    // The flag accessors are overload pairs: without an argument they query, with one they write.
    // This one touches this node's bit alone, whereas setReadOnly can also reach descendants.
    void isReadOnly(bool value) { setFlag(READONLY, value); }
    // This query and the next have no matching setter among the accessors, so the two bits are
    // changed by working on the flags word itself.
    bool needsSyncData() const { return (fFlags & SYNCDATA) != 0; }
    bool needsSyncChildren() const { return (fFlags & SYNCCHILDREN) != 0; }
    bool isOwned() const { return (fFlags & OWNED) != 0; }
    // Takes effect on getParentNode at once, so fOwnerNode has to be changed in the same
    // operation. If the bit were set while fOwnerNode still held the document, the document would
    // be reported as the parent; if it were cleared while fOwnerNode still held the old parent,
    // that parent would remain where the document is expected.
    void isOwned(bool value) { setFlag(OWNED, value); }
    bool isFirstChild() const { return (fFlags & FIRSTCHILD) != 0; }
    // TAVRIN_DOMCHILD_DEFS hands the whole node part to fChild.getPreviousSibling, which gives
    // that call access to this bit and to the owner. The next sibling needs neither and is read
    // straight from fNextSibling.
    void isFirstChild(bool value) { setFlag(FIRSTCHILD, value); }
    bool isSpecified() const { return (fFlags & SPECIFIED) != 0; }
    void isSpecified(bool value) { setFlag(SPECIFIED, value); }
    bool ignorableWhitespace() const { return (fFlags & IGNORABLEWS) != 0; }
    void ignorableWhitespace(bool value) { setFlag(IGNORABLEWS, value); }
    // Despite the verb in its name this is a query: it reports the SETVALUE bit and changes
    // nothing.
    bool setValue() const { return (fFlags & SETVALUE) != 0; }
    bool isIdAttr() const { return (fFlags & ID_ATTR) != 0; }
    void isIdAttr(bool value) { setFlag(ID_ATTR, value); }
    bool hasUserData() const { return (fFlags & USERDATA) != 0; }
    // Records the bit alone. Data is attached through setUserData, so switching this on by hand
    // creates no entry.
    void hasUserData(bool value) { setFlag(USERDATA, value); }
    bool isLeafNode() const { return (fFlags & LEAFNODETYPE) != 0; }
    // This bit and CHILDNODE describe the kind of node rather than a passing state. The first
    // constructor leaves both clear, so they are false until set explicitly.
    void setIsLeafNode(bool value) { setFlag(LEAFNODETYPE, value); }
    bool isChildNode() const { return (fFlags & CHILDNODE) != 0; }
    void setIsChildNode(bool value) { setFlag(CHILDNODE, value); }
    bool isToBeReleased() const { return (fFlags & TOBERELEASED) != 0; }
    // Only marks the node; nothing is freed by this call.
    void isToBeReleased(bool value) { setFlag(TOBERELEASED, value); }
    // Returns a copy of the word, so changing the result does not affect the node.
    unsigned short getFlags() const { return fFlags; }

    /// Sets the read-only flag; when deep, also on every descendant except
    /// inside entity references, which keep their own state.
    void setReadOnly(bool readOnly, bool deep);

    // ---- Ownership ----
    DOMDocument* getOwnerDocument() const;
    void setOwnerDocument(DOMDocument* doc);
    /// The parent (children) or owner element (attributes) while owned.
    DOMNode* getParentNode() const { return isOwned() ? fOwnerNode : nullptr; }
    DOMElement* getElementAncestor(const DOMNode* node) const;

    // ---- Shared implementations of DOMNode operations ----
    bool isSameNode(const DOMNode* other) const { return fContainingNode == other; }
    // Unlike isSameNode, which compares addresses and so is false for a clone, this is the
    // comparison by content. The shared forwarding macro leaves it out, so each node class
    // supplies its own override.
    bool isEqualNode(const DOMNode* arg) const;
    short compareDocumentPosition(const DOMNode* other) const;
    const XMLCh* getTextContent() const;
    void setTextContent(const XMLCh* textContent);
    const XMLCh* lookupPrefix(const XMLCh* namespaceURI) const;
    const XMLCh* lookupNamespaceURI(const XMLCh* prefix) const;
    bool isDefaultNamespace(const XMLCh* namespaceURI) const;
    void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler);
    void* getUserData(const XMLCh* key) const;
    void callUserDataHandlers(DOMUserDataHandler::DOMOperationType operation, const DOMNode* src,
                              DOMNode* dst) const;
    const XMLCh* getBaseURI() const;
    // The result is null whatever the arguments are, which is why the parameters are unnamed.
    void* getFeature(const XMLCh*, const XMLCh*) const { return nullptr; }
    bool isSupported(const XMLCh* feature, const XMLCh* version) const;

    // ---- Defaults for nodes that cannot have children ----
    DOMNodeList* getChildNodes() const;
    // TAVRIN_DOMLEAF_DEFS returns the null and false answers itself and forwards only
    // getChildNodes and the four editing calls to this part.
    DOMNode* getFirstChild() const { return nullptr; }
    DOMNode* getLastChild() const { return nullptr; }
    DOMNode* insertBefore(DOMNode*, DOMNode*);
    DOMNode* replaceChild(DOMNode*, DOMNode*);
    DOMNode* removeChild(DOMNode*);
    DOMNode* appendChild(DOMNode*);
    bool hasChildNodes() const { return false; }
    // A node without children has no adjacent text nodes to merge, so there is nothing to do.
    void normalize() {}
    // Reached through TAVRIN_DOMNODE_NONS_DEFS, that is, for node classes whose getPrefix returns
    // null.
    void setPrefix(const XMLCh*);
    DOMNamedNodeMap* getAttributes() const { return nullptr; }
    bool hasAttributes() const { return false; }
    // Null in this and the next two functions means that the node carries no namespace
    // information. A class that does carry it has to define these itself instead of expanding
    // TAVRIN_DOMNODE_NONS_DEFS.
    const XMLCh* getNamespaceURI() const { return nullptr; }
    const XMLCh* getPrefix() const { return nullptr; }
    const XMLCh* getLocalName() const { return nullptr; }

    /// Checks a prefix against its namespace for a node of the given type
    /// and returns the namespace to store (null for an empty one).
    static const XMLCh* mapPrefix(const XMLCh* prefix, const XMLCh* namespaceURI, short nodeType);
    static const XMLCh* getXmlString();
    static const XMLCh* getXmlURIString();
    static const XMLCh* getXmlnsString();
    static const XMLCh* getXmlnsURIString();

    /// The document that owns a node, or the node itself for a document.
    static DOMDocumentImpl* docOf(const DOMNode* node);

    // Check OWNED before treating this as a parent; getParentNode does so. The pointer does not
    // own its target, and the class declares no destructor that would delete it.
    DOMNode* fOwnerNode;
    // Must point to the object that embeds this part for as long as the part exists. Moving or
    // copying a node bytewise to another address would leave it pointing at the old one.
    DOMNode* fContainingNode;
    unsigned short fFlags;

private:
    // Changes one bit and keeps the others. With fFlags at 0x0009 (READONLY and OWNED), clearing
    // OWNED computes 0x0009 & ~0x0008 and leaves 0x0001. Repeating a call with the same value has
    // no further effect.
    void setFlag(unsigned short flag, bool value) {
        // The bit operators promote their operands to int, and ~flag then has its upper bits set.
        // The casts narrow the result back explicitly; no information is lost, because the result
        // never has bits beyond the 16 of fFlags or flag.
        fFlags = value ? static_cast<unsigned short>(fFlags | flag)
                       : static_cast<unsigned short>(fFlags & ~flag);
    }
    // Assignment would overwrite fContainingNode with the other node's address, after which this
    // part would act on behalf of the wrong node.
    DOMNodeImpl& operator=(const DOMNodeImpl&) = delete;
};

/// Throws a DOMException with the given code.
[[noreturn]] void throwDOMException(short code);

}  // namespace tavrinc_3_3

// Declarations of every DOMNode operation, for the node classes.
#define TAVRIN_DOMNODE_FUNCTIONS                                                                 \
    const XMLCh* getNodeName() const override;                                                   \
    const XMLCh* getNodeValue() const override;                                                  \
    NodeType getNodeType() const override;                                                       \
    DOMNode* getParentNode() const override;                                                     \
    DOMNodeList* getChildNodes() const override;                                                 \
    DOMNode* getFirstChild() const override;                                                     \
    DOMNode* getLastChild() const override;                                                      \
    DOMNode* getPreviousSibling() const override;                                                \
    DOMNode* getNextSibling() const override;                                                    \
    DOMNamedNodeMap* getAttributes() const override;                                             \
    DOMDocument* getOwnerDocument() const override;                                              \
    DOMNode* cloneNode(bool deep) const override;                                                \
    DOMNode* insertBefore(DOMNode* newChild, DOMNode* refChild) override;                        \
    DOMNode* replaceChild(DOMNode* newChild, DOMNode* oldChild) override;                        \
    DOMNode* removeChild(DOMNode* oldChild) override;                                            \
    DOMNode* appendChild(DOMNode* newChild) override;                                            \
    bool hasChildNodes() const override;                                                         \
    void setNodeValue(const XMLCh* nodeValue) override;                                          \
    void normalize() override;                                                                   \
    bool isSupported(const XMLCh* feature, const XMLCh* version) const override;                 \
    const XMLCh* getNamespaceURI() const override;                                               \
    const XMLCh* getPrefix() const override;                                                     \
    const XMLCh* getLocalName() const override;                                                  \
    void setPrefix(const XMLCh* prefix) override;                                                \
    bool hasAttributes() const override;                                                         \
    bool isSameNode(const DOMNode* other) const override;                                        \
    bool isEqualNode(const DOMNode* arg) const override;                                         \
    void* setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) override;       \
    void* getUserData(const XMLCh* key) const override;                                          \
    const XMLCh* getBaseURI() const override;                                                    \
    short compareDocumentPosition(const DOMNode* other) const override;                          \
    const XMLCh* getTextContent() const override;                                                \
    void setTextContent(const XMLCh* textContent) override;                                      \
    const XMLCh* lookupPrefix(const XMLCh* namespaceURI) const override;                         \
    bool isDefaultNamespace(const XMLCh* namespaceURI) const override;                           \
    const XMLCh* lookupNamespaceURI(const XMLCh* prefix) const override;                         \
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;                 \
    void release() override

// Forwarders to the node part that most classes share.
#define TAVRIN_DOMNODE_COMMON_DEFS(C)                                                            \
    DOMDocument* C::getOwnerDocument() const { return fNode.getOwnerDocument(); }               \
    TAVRIN_DOMNODE_SHARED_DEFS(C)

// As above for nodes made by a document that hold children: the parent part
// records the document, so it is found without climbing the tree.
#define TAVRIN_DOMNODE_COMMON_PARENT_DEFS(C)                                                     \
    DOMDocument* C::getOwnerDocument() const { return fParent.fOwnerDocument; }                 \
    TAVRIN_DOMNODE_SHARED_DEFS(C)

// Expanded by both common macros above, so a class uses one of them and not this one as well. C
// must have a member named fNode. The definitions are not inline, so they belong in a single
// source file per class; in a header included twice they would clash at link time. No macro here
// defines getNodeName, getNodeValue, setNodeValue, getNodeType, cloneNode, isEqualNode, getBaseURI
// or release, so a class that declares the full interface writes those by hand. Adding an
// operation to TAVRIN_DOMNODE_FUNCTIONS likewise needs a definition in a macro or in each class.
#define TAVRIN_DOMNODE_SHARED_DEFS(C)                                                            \
    bool C::isSupported(const XMLCh* f, const XMLCh* v) const { return fNode.isSupported(f, v); } \
    bool C::isSameNode(const DOMNode* o) const { return fNode.isSameNode(o); }                   \
    void* C::setUserData(const XMLCh* k, void* d, DOMUserDataHandler* h) {                       \
        return fNode.setUserData(k, d, h);                                                       \
    }                                                                                            \
    void* C::getUserData(const XMLCh* k) const { return fNode.getUserData(k); }                 \
    short C::compareDocumentPosition(const DOMNode* o) const { return fNode.compareDocumentPosition(o); } \
    const XMLCh* C::getTextContent() const { return fNode.getTextContent(); }                    \
    void C::setTextContent(const XMLCh* t) { fNode.setTextContent(t); }                          \
    const XMLCh* C::lookupPrefix(const XMLCh* u) const { return fNode.lookupPrefix(u); }         \
    bool C::isDefaultNamespace(const XMLCh* u) const { return fNode.isDefaultNamespace(u); }     \
    const XMLCh* C::lookupNamespaceURI(const XMLCh* p) const { return fNode.lookupNamespaceURI(p); } \
    void* C::getFeature(const XMLCh* f, const XMLCh* v) const { return fNode.getFeature(f, v); }

// Nodes without namespace information.
#define TAVRIN_DOMNODE_NONS_DEFS(C)                                                              \
    const XMLCh* C::getNamespaceURI() const { return nullptr; }                                  \
    const XMLCh* C::getPrefix() const { return nullptr; }                                        \
    const XMLCh* C::getLocalName() const { return nullptr; }                                     \
    void C::setPrefix(const XMLCh* p) { fNode.setPrefix(p); }

// Nodes without attributes.
#define TAVRIN_DOMNODE_NOATTRS_DEFS(C)                                                           \
    DOMNamedNodeMap* C::getAttributes() const { return nullptr; }                                \
    bool C::hasAttributes() const { return false; }

// Nodes with a parent part.
#define TAVRIN_DOMPARENT_DEFS(C)                                                                 \
    DOMNodeList* C::getChildNodes() const { return fParent.getChildNodes(); }                   \
    DOMNode* C::getFirstChild() const { return fParent.getFirstChild(); }                        \
    DOMNode* C::getLastChild() const { return fParent.getLastChild(); }                          \
    DOMNode* C::insertBefore(DOMNode* n, DOMNode* r) { return fParent.insertBefore(n, r); }      \
    DOMNode* C::replaceChild(DOMNode* n, DOMNode* o) { return fParent.replaceChild(n, o); }      \
    DOMNode* C::removeChild(DOMNode* o) { return fParent.removeChild(o); }                       \
    DOMNode* C::appendChild(DOMNode* n) { return fParent.appendChild(n); }                       \
    bool C::hasChildNodes() const { return fParent.hasChildNodes(); }                            \
    void C::normalize() { fParent.normalize(); }

// Nodes that cannot have children.
#define TAVRIN_DOMLEAF_DEFS(C)                                                                   \
    DOMNodeList* C::getChildNodes() const { return fNode.getChildNodes(); }                     \
    DOMNode* C::getFirstChild() const { return nullptr; }                                        \
    DOMNode* C::getLastChild() const { return nullptr; }                                         \
    DOMNode* C::insertBefore(DOMNode* n, DOMNode* r) { return fNode.insertBefore(n, r); }        \
    DOMNode* C::replaceChild(DOMNode* n, DOMNode* o) { return fNode.replaceChild(n, o); }        \
    DOMNode* C::removeChild(DOMNode* o) { return fNode.removeChild(o); }                         \
    DOMNode* C::appendChild(DOMNode* n) { return fNode.appendChild(n); }                         \
    bool C::hasChildNodes() const { return false; }                                              \
    void C::normalize() {}

// Nodes with a child part.
#define TAVRIN_DOMCHILD_DEFS(C)                                                                  \
    DOMNode* C::getParentNode() const { return fNode.getParentNode(); }                          \
    DOMNode* C::getPreviousSibling() const { return fChild.getPreviousSibling(fNode); }          \
    DOMNode* C::getNextSibling() const { return fChild.fNextSibling; }

// Nodes that are never children.
#define TAVRIN_DOMNOTCHILD_DEFS(C)                                                               \
    DOMNode* C::getParentNode() const { return nullptr; }                                        \
    DOMNode* C::getPreviousSibling() const { return nullptr; }                                   \
    DOMNode* C::getNextSibling() const { return nullptr; }

#endif
