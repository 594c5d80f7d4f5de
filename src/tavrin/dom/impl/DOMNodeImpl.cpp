/*
 * Supplies the behaviour that node classes share: ownership and flags, text content, document
 * order, namespace lookup and user data. A node class embeds a DOMNodeImpl that points back to it
 * through fContainingNode, and the code here calls the node's own virtual methods through that
 * pointer. fOwnerNode has two meanings, told apart by isOwned: the document for a free node, the
 * holder for an owned one. Namespace lookups climb from element to element, and the methods that
 * change children throw, as defaults for nodes that have none.
 */
#include <tavrin/dom/impl/DOMNodeImpl.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMNodeListImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh kXml[] = u"xml";
const XMLCh kXmlURI[] = u"http://www.w3.org/XML/1998/namespace";
const XMLCh kXmlns[] = u"xmlns";
const XMLCh kXmlnsURI[] = u"http://www.w3.org/2000/xmlns/";
const XMLCh kEmpty[] = u"";
const XMLCh kCore[] = u"Core";

// Comments and processing instructions do not count towards the text of the node around them,
// although each has a text content of its own.
bool isTextContentChild(const DOMNode* n) {
    const DOMNode::NodeType t = n->getNodeType();
    return t != DOMNode::COMMENT_NODE && t != DOMNode::PROCESSING_INSTRUCTION_NODE;
}

// Decides whether the text routines descend into a node or take its value.
bool hasChildText(DOMNode::NodeType t) {
    return t == DOMNode::ELEMENT_NODE || t == DOMNode::ENTITY_NODE || t == DOMNode::ENTITY_REFERENCE_NODE ||
           t == DOMNode::DOCUMENT_FRAGMENT_NODE;
}

// Length of the text content of a node with children.
XMLSize_t textLength(const DOMNode* n) {
    XMLSize_t len = 0;
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (!isTextContentChild(c)) continue;
        if (hasChildText(c->getNodeType()))
            len += textLength(c);
        else
            len += domstr::length(c->getNodeValue());
    }
    return len;
}

// Must pick the same nodes as textLength, which sized the buffer. Returns the position after the
// last character and writes no terminator, so recursive calls join their pieces without gaps.
XMLCh* textFill(const DOMNode* n, XMLCh* out) {
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (!isTextContentChild(c)) continue;
        if (hasChildText(c->getNodeType())) {
            out = textFill(c, out);
        } else if (const XMLCh* v = c->getNodeValue()) {
            while (*v) *out++ = *v++;
        }
    }
    return out;
}

// These nodes are attached to their owner outside its child list, so sibling links cannot order
// them.
bool isBranchSpecial(const DOMNode* n) {
    const DOMNode::NodeType t = n->getNodeType();
    return t == DOMNode::ATTRIBUTE_NODE || t == DOMNode::ENTITY_NODE || t == DOMNode::NOTATION_NODE;
}

// The tree parent: the parent, an attribute's owner element, or the
// document type holding an entity or notation.
const DOMNode* treeParent(const DOMNode* n) { return castToNodeImpl(n)->getParentNode(); }

// Climbs from el in search of a prefix bound to uri, while original stays the element the search
// began at. A prefix counts only if original still resolves it to uri. If an outer element binds p
// to A and an inner one rebinds p to B, a search for A from the inner element meets p, sees it
// resolve to B and goes on.
const XMLCh* lookupNamespacePrefix(const DOMElement* el, const XMLCh* uri, const DOMElement* original) {
    const XMLCh* ns = el->getNamespaceURI();
    const XMLCh* prefix = el->getPrefix();
    // In a tree built by method calls, an element can have a prefix and namespace without any
    // declaring attribute, so its own pair is tried first.
    if (ns && domstr::equals(ns, uri) && prefix) {
        const XMLCh* found = original->lookupNamespaceURI(prefix);
        if (found && domstr::equals(found, uri)) return prefix;
    }
    if (el->hasAttributes()) {
        DOMNamedNodeMap* attrs = el->getAttributes();
        const XMLSize_t count = attrs->getLength();
        for (XMLSize_t i = 0; i < count; ++i) {
            DOMNode* a = attrs->item(i);
            if (domstr::equals(a->getPrefix(), kXmlns) && domstr::equals(a->getNodeValue(), uri)) {
                const XMLCh* local = a->getLocalName();
                const XMLCh* found = original->lookupNamespaceURI(local);
                if (found && domstr::equals(found, uri)) return local;
            }
        }
    }
    DOMElement* ancestor = castToNodeImpl(el)->getElementAncestor(el);
    return ancestor ? lookupNamespacePrefix(ancestor, uri, original) : nullptr;
}
}  // namespace

// Being noreturn, it lets functions with a result end in this call without a return statement.
[[noreturn]] void throwDOMException(short code) {
    throw DOMException(code, 0, XMLPlatformUtils::fgMemoryManager);
}

// Takes the document through getOwnerDocument because the source's fOwnerNode may be its parent.
// Flags not cleared below keep the source's value.
DOMNodeImpl::DOMNodeImpl(DOMNode* containingNode, const DOMNodeImpl& other)
    : fOwnerNode(other.getOwnerDocument()), fContainingNode(containingNode), fFlags(other.fFlags) {
    // A copy is free, not first in any list, carries no user data, and is
    // registered nowhere.
    isOwned(false);
    isFirstChild(false);
    hasUserData(false);
    isIdAttr(false);
    isToBeReleased(false);
    isReadOnly(false);
}

const XMLCh* DOMNodeImpl::getXmlString() { return kXml; }
const XMLCh* DOMNodeImpl::getXmlURIString() { return kXmlURI; }
const XMLCh* DOMNodeImpl::getXmlnsString() { return kXmlns; }
const XMLCh* DOMNodeImpl::getXmlnsURIString() { return kXmlnsURI; }

// Gives a document itself, whereas the DOM defines the owner document of a document as null.
DOMDocumentImpl* DOMNodeImpl::docOf(const DOMNode* node) {
    if (!node) return nullptr;
    if (node->getNodeType() == DOMNode::DOCUMENT_NODE)
        return static_cast<DOMDocumentImpl*>(static_cast<DOMDocument*>(const_cast<DOMNode*>(node)));
    return static_cast<DOMDocumentImpl*>(node->getOwnerDocument());
}

// An owned node asks its holder, so in a detached subtree only the free top node needs to store
// the document. For a text inside the root element, the text asks the element, and the element
// finds the document as its owner.
DOMDocument* DOMNodeImpl::getOwnerDocument() const {
    if (!fOwnerNode) return nullptr;
    if (!isOwned()) return static_cast<DOMDocument*>(fOwnerNode);
    // A document has no owner document to pass on, so the climb must stop at it.
    if (fOwnerNode->getNodeType() == DOMNode::DOCUMENT_NODE) return static_cast<DOMDocument*>(fOwnerNode);
    return fOwnerNode->getOwnerDocument();
}

void DOMNodeImpl::setOwnerDocument(DOMDocument* doc) {
    // Only a free node records its document directly.
    if (!isOwned()) fOwnerNode = doc;
}

// Skips nodes between the start and the nearest element, such as entity references.
DOMElement* DOMNodeImpl::getElementAncestor(const DOMNode* node) const {
    const DOMNode* parent = treeParent(node);
    while (parent) {
        if (parent->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(const_cast<DOMNode*>(parent));
        // An attribute gets a single try: if its direct parent is no element, the search does not
        // go higher.
        if (node->getNodeType() == DOMNode::ATTRIBUTE_NODE) return nullptr;
        parent = treeParent(parent);
    }
    return nullptr;
}

void DOMNodeImpl::setReadOnly(bool readOnly, bool deep) {
    isReadOnly(readOnly);
    if (!deep) return;
    DOMNode* self = fContainingNode;
    // Attributes are not in the child list and need a pass of their own.
    if (self->getNodeType() == DOMNode::ELEMENT_NODE) {
        DOMAttrMapImpl* attrs = static_cast<DOMElementImpl*>(self)->getAttributeMap();
        if (attrs) attrs->setReadOnly(readOnly, true);
    }
    for (DOMNode* c = self->getFirstChild(); c; c = c->getNextSibling()) {
        // Nested references keep their own state, so making a subtree writable does not open the
        // read-only copies inside them.
        if (c->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) continue;
        castToNodeImpl(c)->setReadOnly(readOnly, true);
    }
}

// Compares this node alone; attributes and children play no part in the result.
bool DOMNodeImpl::isEqualNode(const DOMNode* arg) const {
    const DOMNode* self = fContainingNode;
    if (!arg) return false;
    if (arg == self) return true;
    if (arg->getNodeType() != self->getNodeType()) return false;
    return domstr::equals(self->getNodeName(), arg->getNodeName()) &&
           domstr::equals(self->getLocalName(), arg->getLocalName()) &&
           domstr::equals(self->getNamespaceURI(), arg->getNamespaceURI()) &&
           domstr::equals(self->getPrefix(), arg->getPrefix()) &&
           domstr::equals(self->getNodeValue(), arg->getNodeValue());
}

// Tells where other lies as seen from this node, so FOLLOWING means that other comes later.
// Ancestor cases are settled while climbing to the roots. After that both nodes are lifted until
// they share a parent, and the order at that level decides. A null argument gives 0, just like the
// node itself.
short DOMNodeImpl::compareDocumentPosition(const DOMNode* other) const {
    const DOMNode* self = fContainingNode;
    if (!other || other == self) return 0;

    // Ancestors, depths and roots.
    XMLSize_t thisDepth = 0, otherDepth = 0;
    const DOMNode* thisRoot = self;
    for (const DOMNode* p = treeParent(self); p; p = treeParent(p)) {
        if (p == other) return DOMNode::DOCUMENT_POSITION_CONTAINS | DOMNode::DOCUMENT_POSITION_PRECEDING;
        thisRoot = p;
        ++thisDepth;
    }
    const DOMNode* otherRoot = other;
    for (const DOMNode* p = treeParent(other); p; p = treeParent(p)) {
        if (p == self) return DOMNode::DOCUMENT_POSITION_CONTAINED_BY | DOMNode::DOCUMENT_POSITION_FOLLOWING;
        otherRoot = p;
        ++otherDepth;
    }
    // Separate trees have no common order, so the root addresses supply one that is arbitrary but
    // consistent: swapping the two nodes swaps the answer.
    if (thisRoot != otherRoot) {
        const short base = DOMNode::DOCUMENT_POSITION_DISCONNECTED | DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC;
        return (thisRoot < otherRoot) ? short(base | DOMNode::DOCUMENT_POSITION_PRECEDING)
                                      : short(base | DOMNode::DOCUMENT_POSITION_FOLLOWING);
    }

    const DOMNode* thisNode = self;
    const DOMNode* otherNode = other;
    // Evens out the depths so that the next loop can lift both in step: with depths 3 and 1, this
    // node moves up twice.
    while (thisDepth > otherDepth) { thisNode = treeParent(thisNode); --thisDepth; }
    while (otherDepth > thisDepth) { otherNode = treeParent(otherNode); --otherDepth; }
    // Ends on two different nodes, since a node common to both paths at this point would have been
    // found as an ancestor above.
    while (treeParent(thisNode) != treeParent(otherNode)) {
        thisNode = treeParent(thisNode);
        otherNode = treeParent(otherNode);
    }

    const bool thisSpecial = isBranchSpecial(thisNode);
    const bool otherSpecial = isBranchSpecial(otherNode);
    if (!thisSpecial && !otherSpecial) {
        // Both nodes share a parent, so if the walk forward does not meet otherNode, it must lie
        // before this one.
        for (const DOMNode* n = thisNode->getNextSibling(); n; n = n->getNextSibling())
            if (n == otherNode) return DOMNode::DOCUMENT_POSITION_FOLLOWING;
        return DOMNode::DOCUMENT_POSITION_PRECEDING;
    }
    // Attributes, entities and notations sort ahead of the ordinary children of the same parent.
    if (thisSpecial && !otherSpecial) return DOMNode::DOCUMENT_POSITION_FOLLOWING;
    if (!thisSpecial && otherSpecial) return DOMNode::DOCUMENT_POSITION_PRECEDING;
    // Two attributes of one element, for instance, have no defined order; addresses decide, and
    // the result is flagged as implementation specific.
    if (thisNode->getNodeType() == otherNode->getNodeType()) {
        return (thisNode < otherNode)
                   ? short(DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC | DOMNode::DOCUMENT_POSITION_FOLLOWING)
                   : short(DOMNode::DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC | DOMNode::DOCUMENT_POSITION_PRECEDING);
    }
    // Falls back on the DOM type numbers, so an entity (6) comes before a notation (12).
    return (thisNode->getNodeType() < otherNode->getNodeType()) ? DOMNode::DOCUMENT_POSITION_FOLLOWING
                                                                : DOMNode::DOCUMENT_POSITION_PRECEDING;
}

// For nodes with children, each call allocates a new string from the document, so a caller that
// needs the text repeatedly should keep the pointer. Attributes, texts and similar nodes return
// their value directly.
const XMLCh* DOMNodeImpl::getTextContent() const {
    const DOMNode* self = fContainingNode;
    const DOMNode::NodeType t = self->getNodeType();
    switch (t) {
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE: {
        DOMDocumentImpl* doc = docOf(self);
        const XMLSize_t len = textLength(self);
        if (!doc) return nullptr;
        // One pass has measured the text and a second fills it in; the extra unit holds the
        // terminating zero.
        XMLCh* buf = static_cast<XMLCh*>(doc->allocate((len + 1) * sizeof(XMLCh)));
        *textFill(self, buf) = 0;
        return buf;
    }
    case DOMNode::ATTRIBUTE_NODE:
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE:
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
    case DOMNode::COMMENT_NODE:
        return self->getNodeValue();
    case DOMNode::DOCUMENT_NODE:
        return kEmpty;
    default:
        return nullptr;
    }
}

// Swaps the children for at most one text node, or sets the value of nodes that carry one. On
// documents, document types and notations the call has no effect.
void DOMNodeImpl::setTextContent(const XMLCh* textContent) {
    DOMNode* self = fContainingNode;
    switch (self->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE: {
        // Tested before the first child is removed, so a refused call leaves the content whole.
        if (isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
        while (DOMNode* c = self->getFirstChild()) self->removeChild(c)->release();
        // A null text only empties the node.
        if (textContent) self->appendChild(self->getOwnerDocument()->createTextNode(textContent));
        break;
    }
    case DOMNode::DOCUMENT_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
    case DOMNode::NOTATION_NODE:
        break;
    case DOMNode::ATTRIBUTE_NODE:
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE:
    case DOMNode::PROCESSING_INSTRUCTION_NODE:
    case DOMNode::COMMENT_NODE:
        if (isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
        self->setNodeValue(textContent);
        break;
    default:
        throwDOMException(DOMException::NOT_SUPPORTED_ERR);
    }
}

// Resolves a prefix as seen from this node; a null or empty prefix asks for the default namespace.
// Nodes other than elements pass the question to the root, the owner element or the nearest
// element above.
const XMLCh* DOMNodeImpl::lookupNamespaceURI(const XMLCh* specifiedPrefix) const {
    const DOMNode* self = fContainingNode;
    const XMLCh* prefix = domstr::nullIfEmpty(specifiedPrefix);
    switch (self->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        const XMLCh* ns = self->getNamespaceURI();
        const XMLCh* own = domstr::nullIfEmpty(self->getPrefix());
        // The element's own name settles the matter when its prefix is the one asked for, before
        // any declaration is read.
        if (ns && ((!prefix && !own) || (prefix && own && domstr::equals(prefix, own)))) return ns;
        if (self->hasAttributes()) {
            DOMNamedNodeMap* attrs = self->getAttributes();
            const XMLSize_t count = attrs->getLength();
            for (XMLSize_t i = 0; i < count; ++i) {
                DOMNode* a = attrs->item(i);
                if (!domstr::equals(a->getNamespaceURI(), kXmlnsURI)) continue;
                const XMLCh* attrPrefix = a->getPrefix();
                const XMLCh* value = a->getNodeValue();
                // In xmlns:p="u" the prefix is xmlns and the local name is p, so p is compared
                // with the local name.
                if (prefix && domstr::equals(attrPrefix, kXmlns) && domstr::equals(a->getLocalName(), prefix))
                    return domstr::nullIfEmpty(value);
                // The default declaration has no local prefix to compare and is known by its whole
                // name. An empty value cancels the default, so the search ends with null instead
                // of going on to an ancestor.
                if (!prefix && domstr::equals(a->getNodeName(), kXmlns)) return domstr::nullIfEmpty(value);
            }
        }
        DOMElement* ancestor = getElementAncestor(self);
        return ancestor ? ancestor->lookupNamespaceURI(prefix) : nullptr;
    }
    case DOMNode::DOCUMENT_NODE: {
        DOMElement* root = static_cast<const DOMDocument*>(self)->getDocumentElement();
        return root ? root->lookupNamespaceURI(prefix) : nullptr;
    }
    case DOMNode::ENTITY_NODE:
    case DOMNode::NOTATION_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
        return nullptr;
    // An attribute sees the declarations of the element that carries it, and none when it is
    // detached.
    case DOMNode::ATTRIBUTE_NODE: {
        DOMElement* owner = static_cast<const DOMAttr*>(self)->getOwnerElement();
        return owner ? owner->lookupNamespaceURI(prefix) : nullptr;
    }
    default: {
        DOMElement* ancestor = getElementAncestor(self);
        return ancestor ? ancestor->lookupNamespaceURI(prefix) : nullptr;
    }
    }
}

const XMLCh* DOMNodeImpl::lookupPrefix(const XMLCh* namespaceURI) const {
    // A prefix cannot stand for the absence of a namespace, so there is nothing to search for.
    if (domstr::isEmpty(namespaceURI)) return nullptr;
    const DOMNode* self = fContainingNode;
    switch (self->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        const DOMElement* el = static_cast<const DOMElement*>(self);
        // The element is passed twice: as the start of the climb and as the point from which a
        // found prefix must still resolve.
        return lookupNamespacePrefix(el, namespaceURI, el);
    }
    case DOMNode::DOCUMENT_NODE: {
        DOMElement* root = static_cast<const DOMDocument*>(self)->getDocumentElement();
        return root ? root->lookupPrefix(namespaceURI) : nullptr;
    }
    case DOMNode::ENTITY_NODE:
    case DOMNode::NOTATION_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
        return nullptr;
    case DOMNode::ATTRIBUTE_NODE: {
        DOMElement* owner = static_cast<const DOMAttr*>(self)->getOwnerElement();
        return owner ? owner->lookupPrefix(namespaceURI) : nullptr;
    }
    default: {
        DOMElement* ancestor = getElementAncestor(self);
        return ancestor ? ancestor->lookupPrefix(namespaceURI) : nullptr;
    }
    }
}

// Tells whether namespaceURI is the default namespace at this node, delegating by node type as
// lookupPrefix does.
bool DOMNodeImpl::isDefaultNamespace(const XMLCh* namespaceURI) const {
    const DOMNode* self = fContainingNode;
    switch (self->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        // An element without a prefix is itself in the default namespace, so its own URI gives the
        // answer.
        if (domstr::isEmpty(self->getPrefix())) return domstr::equals(self->getNamespaceURI(), namespaceURI);
        if (self->hasAttributes()) {
            DOMNode* decl = self->getAttributes()->getNamedItemNS(kXmlnsURI, kXmlns);
            // A declaration here hides those further up, so the answer is final even when it is
            // false.
            if (decl) return domstr::equals(decl->getNodeValue(), namespaceURI);
        }
        DOMElement* ancestor = getElementAncestor(self);
        return ancestor ? ancestor->isDefaultNamespace(namespaceURI) : false;
    }
    case DOMNode::DOCUMENT_NODE: {
        DOMElement* root = static_cast<const DOMDocument*>(self)->getDocumentElement();
        return root ? root->isDefaultNamespace(namespaceURI) : false;
    }
    case DOMNode::ENTITY_NODE:
    case DOMNode::NOTATION_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
    case DOMNode::DOCUMENT_TYPE_NODE:
        return false;
    case DOMNode::ATTRIBUTE_NODE: {
        DOMElement* owner = static_cast<const DOMAttr*>(self)->getOwnerElement();
        return owner ? owner->isDefaultNamespace(namespaceURI) : false;
    }
    default: {
        DOMElement* ancestor = getElementAncestor(self);
        return ancestor ? ancestor->isDefaultNamespace(namespaceURI) : false;
    }
    }
}

void* DOMNodeImpl::setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) {
    // Null data asks for removal, and a node without user data has nothing to remove.
    if (!data && !hasUserData()) return nullptr;
    DOMDocumentImpl* doc = docOf(fContainingNode);
    if (!doc) return nullptr;
    return doc->setUserData(this, key, data, handler);
}

void* DOMNodeImpl::getUserData(const XMLCh* key) const {
    // The flag spares nodes without user data the trip to the document.
    if (!hasUserData()) return nullptr;
    DOMDocumentImpl* doc = docOf(fContainingNode);
    return doc ? doc->getUserData(this, key) : nullptr;
}

// The document keeps the data and handlers, looked up by this object, so a node without a document
// has none to call.
void DOMNodeImpl::callUserDataHandlers(DOMUserDataHandler::DOMOperationType operation, const DOMNode* src,
                                       DOMNode* dst) const {
    if (!hasUserData()) return;
    DOMDocumentImpl* doc = docOf(fContainingNode);
    if (doc) doc->callUserDataHandlers(this, operation, src, dst);
}

// Asks the parent's own getBaseURI, so an ancestor with a base URI of its own, such as an entity
// reference, answers before the document does.
const XMLCh* DOMNodeImpl::getBaseURI() const {
    const DOMNode* parent = treeParent(fContainingNode);
    if (parent) return parent->getBaseURI();
    DOMDocument* doc = getOwnerDocument();
    return doc ? doc->getDocumentURI() : nullptr;
}

bool DOMNodeImpl::isSupported(const XMLCh* feature, const XMLCh* version) const {
    DOMDocument* doc = fContainingNode->getNodeType() == DOMNode::DOCUMENT_NODE
                           ? static_cast<DOMDocument*>(fContainingNode)
                           : getOwnerDocument();
    // With no document there is no implementation to ask; only Core is confirmed, whatever the
    // version.
    if (!doc) return domstr::equals(feature, kCore);
    return doc->getImplementation()->hasFeature(feature, version);
}

DOMNodeList* DOMNodeImpl::getChildNodes() const { return DOMNodeListImpl::getEmptyList(); }

// Defaults for nodes that take no children. removeChild differs in its code, NOT_FOUND_ERR,
// because no argument can be a child here.
DOMNode* DOMNodeImpl::insertBefore(DOMNode*, DOMNode*) { throwDOMException(DOMException::HIERARCHY_REQUEST_ERR); }
DOMNode* DOMNodeImpl::replaceChild(DOMNode*, DOMNode*) { throwDOMException(DOMException::HIERARCHY_REQUEST_ERR); }
DOMNode* DOMNodeImpl::removeChild(DOMNode*) { throwDOMException(DOMException::NOT_FOUND_ERR); }
DOMNode* DOMNodeImpl::appendChild(DOMNode*) { throwDOMException(DOMException::HIERARCHY_REQUEST_ERR); }
void DOMNodeImpl::setPrefix(const XMLCh*) { throwDOMException(DOMException::NAMESPACE_ERR); }

// Returns the namespace URI to use for a name with this prefix, or throws NAMESPACE_ERR when the
// two do not go together. For the reserved prefixes the result is the constant above, not the
// caller's string.
const XMLCh* DOMNodeImpl::mapPrefix(const XMLCh* prefix, const XMLCh* namespaceURI, short nodeType) {
    if (!prefix) return namespaceURI;
    if (domstr::equals(prefix, kXml)) {
        if (domstr::equals(namespaceURI, kXmlURI)) return kXmlURI;
        throwDOMException(DOMException::NAMESPACE_ERR);
    }
    // The xmlns rule applies to attributes alone, since declarations are attributes.
    if (nodeType == DOMNode::ATTRIBUTE_NODE && domstr::equals(prefix, kXmlns)) {
        if (domstr::equals(namespaceURI, kXmlnsURI)) return kXmlnsURI;
        throwDOMException(DOMException::NAMESPACE_ERR);
    }
    // Any other prefix needs a namespace: p without a URI is refused, while a name without a
    // prefix has already returned above.
    if (domstr::isEmpty(namespaceURI)) throwDOMException(DOMException::NAMESPACE_ERR);
    return namespaceURI;
}

}  // namespace tavrinc_3_3
