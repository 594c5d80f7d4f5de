/*
 * Implements an attribute whose value takes one of two forms: a string in fPendingValue, or text
 * and entity-reference children in fParent. A plain value stays a string, which saves a text node,
 * until materializeValue() turns it into a child. Setting, cloning and renaming handle whichever
 * form is present. Id attributes are also entered in the document's id map, with a flag in fNode
 * recording membership.
 */
#include <tavrin/dom/impl/DOMAttrImpl.hpp>

#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrNSImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMNodeIDMap.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/dom/impl/DOMTypeInfoImpl.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/util/MemoryManager.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh kEmpty[] = u"";

// Must count exactly what valueFill() writes, since getValue() sizes its buffer from this. Text
// "ab", a reference holding "c" and text "d" give 2 + 1 + 1 = 4; other kinds of child add nothing.
XMLSize_t valueLength(const DOMNode* n) {
    XMLSize_t len = 0;
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() == DOMNode::TEXT_NODE)
            len += domstr::length(c->getNodeValue());
        else if (c->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE)
            len += valueLength(c);
    }
    return len;
}

// Returns the position after the last character written, so a nested call continues where the
// outer one stopped. It writes no terminator; getValue() adds that.
XMLCh* valueFill(const DOMNode* n, XMLCh* out) {
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() == DOMNode::TEXT_NODE) {
            for (const XMLCh* v = c->getNodeValue(); v && *v;) *out++ = *v++;
        } else if (c->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE) {
            out = valueFill(c, out);
        }
    }
    return out;
}
}  // namespace

// The name comes from the document's string pool, so the attribute never frees it. A new attribute
// counts as specified even before it has a value.
DOMAttrImpl::DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fName(nullptr), fSchemaType(nullptr),
      fPendingValue(nullptr) {
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(name);
    fNode.isSpecified(true);
}

DOMAttrImpl::DOMAttrImpl(const DOMAttrImpl& other, bool)
    : DOMAttr(other), fNode(this, other.fNode), fParent(this, other.fParent), fName(other.fName),
      fSchemaType(other.fSchemaType), fPendingValue(nullptr) {
    // An attribute's value is its children, so a copy always takes them. A
    // value not yet made a child is shared: it lives as long as the heap
    // of the document both attributes belong to, and is never written.
    if (other.fPendingValue)
        fPendingValue = other.fPendingValue;
    else
        fParent.cloneChildren(&other);
}

// Const because only the form of the value changes. The string is cleared after the text node has
// been made from it and before that node is linked, so a failed creation keeps the value and the
// two forms never coexist.
void DOMAttrImpl::makeValueChild() const {
    DOMAttrImpl* self = const_cast<DOMAttrImpl*>(this);
    DOMNode* text = static_cast<DOMDocumentImpl*>(fParent.fOwnerDocument)->createTextNode(fPendingValue);
    fPendingValue = nullptr;
    self->fParent.appendChildFast(text);
}

const XMLCh* DOMAttrImpl::getNodeName() const { return fName; }
const XMLCh* DOMAttrImpl::getName() const { return fName; }
const XMLCh* DOMAttrImpl::getNodeValue() const { return getValue(); }
DOMNode::NodeType DOMAttrImpl::getNodeType() const { return ATTRIBUTE_NODE; }
bool DOMAttrImpl::getSpecified() const { return fNode.isSpecified(); }
DOMElement* DOMAttrImpl::getOwnerElement() const { return static_cast<DOMElement*>(fNode.getParentNode()); }
bool DOMAttrImpl::isId() const { return fNode.isIdAttr(); }
void DOMAttrImpl::setNodeValue(const XMLCh* value) { setValue(value); }
const XMLCh* DOMAttrImpl::getNamespaceURI() const { return nullptr; }
const XMLCh* DOMAttrImpl::getPrefix() const { return nullptr; }
const XMLCh* DOMAttrImpl::getLocalName() const { return nullptr; }
void DOMAttrImpl::setPrefix(const XMLCh* p) { fNode.setPrefix(p); }
bool DOMAttrImpl::holdsOneText() const {
    if (fPendingValue) return true;
    DOMNode* first = fParent.fFirstChild;
    return first && !first->getNextSibling() && first->getNodeType() == TEXT_NODE;
}

bool DOMAttrImpl::isEqualNode(const DOMNode* arg) const {
    // With one text child each, the children are equal when the values are,
    // and no value needs to become a child to find that out.
    if (arg && arg != this && arg->getNodeType() == ATTRIBUTE_NODE && holdsOneText() &&
        static_cast<const DOMAttrImpl*>(arg)->holdsOneText())
        return fNode.isEqualNode(arg);
    // Reached for null, for this same node, for another node type, or when either attribute has no
    // child, several children or a lone entity reference.
    return getParentPart()->isEqualNode(arg);
}
const XMLCh* DOMAttrImpl::getBaseURI() const {
    DOMElement* owner = getOwnerElement();
    return owner ? owner->getBaseURI() : fNode.getBaseURI();
}

// Does not return null: an attribute without a recorded type reports the shared "not validated"
// object.
const DOMTypeInfo* DOMAttrImpl::getSchemaTypeInfo() const {
    return fSchemaType ? static_cast<const DOMTypeInfo*>(fSchemaType)
                       : static_cast<const DOMTypeInfo*>(&DOMTypeInfoImpl::g_DtdNotValidatedAttribute);
}

// Tries the cheap cases first: the pending string, no children, then a single text child.
// Otherwise the parts are joined in a temporary buffer and pooled in the document, so the returned
// pointer outlives that buffer.
const XMLCh* DOMAttrImpl::getValue() const {
    if (fPendingValue) return fPendingValue;
    DOMNode* first = fParent.fFirstChild;
    if (!first) return kEmpty;
    if (!first->getNextSibling() && first->getNodeType() == TEXT_NODE) return first->getNodeValue();
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    const XMLSize_t len = valueLength(this);
    XMLCh stackBuf[512];
    // A length of 511 still fits on the stack with its terminator; a length of 512 needs 513
    // characters and is allocated.
    XMLCh* buf = (len < 512) ? stackBuf : static_cast<XMLCh*>(doc->getMemoryManager()->allocate((len + 1) * sizeof(XMLCh)));
    *valueFill(this, buf) = 0;
    const XMLCh* pooled = doc->getPooledString(buf);
    if (buf != stackBuf) doc->getMemoryManager()->deallocate(buf);
    return pooled;
}

// An id attribute leaves the id map while it still has the old value and rejoins with the new one.
// The flag is saved in wasId because removal clears it. The read-only check comes first, so a
// refused call changes nothing.
void DOMAttrImpl::setValue(const XMLCh* value) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const bool wasId = fNode.isIdAttr();
    if (wasId) removeAttrFromIDNodeMap();
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fParent.fOwnerDocument);
    // Copied first: the value may be the data of a child that goes below.
    const XMLCh* copy = doc->cloneString(value);
    if (fPendingValue) {
        // The text child it stands for is removed.
        fPendingValue = nullptr;
        doc->changed();
    }
    while (DOMNode* c = fParent.fFirstChild) {
        // Unlinked before release, since a node that still has an owner may refuse to be released,
        // as release() below does.
        fParent.removeChild(c);
        c->release();
    }
    fPendingValue = copy;
    fNode.isSpecified(true);
    doc->changed();
    if (wasId) addAttrToIDNodeMap();
}

// Adds to the value instead of replacing it: "a" and then "b" on a new attribute leaves two text
// children, and getValue() gives "ab". A null value only marks the attribute as specified.
void DOMAttrImpl::setValueFast(const XMLCh* value) {
    if (value) {
        DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fParent.fOwnerDocument);
        if (!fPendingValue && !fParent.fFirstChild) {
            fPendingValue = doc->cloneString(value);
        } else {
            // The earlier string must become a child first, so that the parts keep the order in
            // which they were given.
            materializeValue();
            fParent.appendChildFast(doc->createTextNode(value));
        }
    }
    fNode.isSpecified(true);
}

// The flag doubles as a guard, so repeated calls add the attribute only once.
void DOMAttrImpl::addAttrToIDNodeMap() {
    if (fNode.isIdAttr()) return;
    fNode.isIdAttr(true);
    DOMNodeImpl::docOf(this)->getOrCreateNodeIDMap(500)->add(this);
}

// Clears the flag even when the document has no id map.
void DOMAttrImpl::removeAttrFromIDNodeMap() {
    if (!fNode.isIdAttr()) return;
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (doc && doc->getNodeIDMap()) doc->getNodeIDMap()->remove(this);
    fNode.isIdAttr(false);
}

void DOMAttrImpl::setOwnerElement(DOMElement* ownerElem) {
    fNode.fOwnerNode = ownerElem;
    fNode.isOwned(ownerElem != nullptr);
}

DOMNode* DOMAttrImpl::cloneNode(bool deep) const {
    // Allocated from the document's heap as ATTR_OBJECT, the same kind release() names when giving
    // the storage back.
    DOMAttrImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ATTR_OBJECT) DOMAttrImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

// Refuses an attribute that is still owned, unless it is marked for release. Handlers run while
// the attribute is intact, the id map entry goes before the children that may hold the value, and
// the storage goes last.
void DOMAttrImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    removeAttrFromIDNodeMap();
    fParent.release();
    doc->release(this, DOMMemoryManager::ATTR_OBJECT);
}

// Without a namespace this object is kept and only its name changes. With one, a new attribute
// takes over the value, specified flag, user data and place on the element, so callers must
// continue with the returned node.
DOMNode* DOMAttrImpl::rename(const XMLCh* namespaceURI, const XMLCh* name) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    DOMElement* owner = getOwnerElement();
    if (domstr::isEmpty(namespaceURI)) {
        if (!doc->isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
        // Detached while the name changes, so the element never holds the attribute under an
        // outdated name.
        if (owner) owner->removeAttributeNode(this);
        fName = doc->getPooledString(name);
        if (owner) owner->setAttributeNode(this);
        fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
        return this;
    }
    // Created before anything is detached, so a name rejected here leaves the element as it was.
    DOMAttrImpl* newAttr = static_cast<DOMAttrImpl*>(doc->createAttributeNS(namespaceURI, name));
    if (owner) owner->removeAttributeNode(this);
    newAttr->fPendingValue = fPendingValue;
    fPendingValue = nullptr;
    // Taking children from the front and linking each one at the end keeps their order.
    while (DOMNode* c = fParent.fFirstChild) {
        fParent.unlink(c);
        newAttr->fParent.linkBefore(c, nullptr);
    }
    newAttr->fNode.isSpecified(fNode.isSpecified());
    doc->transferUserData(&fNode, &newAttr->fNode);
    if (owner) owner->setAttributeNodeNS(newAttr);
    newAttr->fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, newAttr);
    return newAttr;
}

TAVRIN_DOMNODE_COMMON_PARENT_DEFS(DOMAttrImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMAttrImpl)
// The children, with a pending value made a child first.
DOMNodeList* DOMAttrImpl::getChildNodes() const { return fParent.getChildNodes(); }
DOMNode* DOMAttrImpl::getFirstChild() const { return getParentPart()->getFirstChild(); }
DOMNode* DOMAttrImpl::getLastChild() const { return getParentPart()->getLastChild(); }
DOMNode* DOMAttrImpl::insertBefore(DOMNode* n, DOMNode* r) { return getParentPart()->insertBefore(n, r); }
DOMNode* DOMAttrImpl::replaceChild(DOMNode* n, DOMNode* o) { return getParentPart()->replaceChild(n, o); }
DOMNode* DOMAttrImpl::removeChild(DOMNode* o) { return getParentPart()->removeChild(o); }
DOMNode* DOMAttrImpl::appendChild(DOMNode* n) { return getParentPart()->appendChild(n); }
// A pending value counts as a child without being turned into one.
bool DOMAttrImpl::hasChildNodes() const { return fPendingValue || fParent.hasChildNodes(); }
void DOMAttrImpl::normalize() {
    // A single text child has nothing to merge.
    if (!fPendingValue) fParent.normalize();
}
TAVRIN_DOMNOTCHILD_DEFS(DOMAttrImpl)

}  // namespace tavrinc_3_3
