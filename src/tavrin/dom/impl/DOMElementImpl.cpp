/*
 * Implements a DOM element and the attribute handling that the namespace-aware element inherits.
 * Two maps carry the attributes: fAttributes holds the live ones, fDefaultAttributes those
 * declared for the element's name in the document type. Construction looks up the declared
 * defaults and fills both maps; failing that, the live map is made on first need, so lookups must
 * allow for null. The DOM attribute setters and removers test the read-only flag before they touch
 * a map. Memory comes from the owner document, and release() hands it back there.
 */
#include <tavrin/dom/impl/DOMElementImpl.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrImpl.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMElementNSImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/dom/impl/DOMTypeInfoImpl.hpp>

namespace tavrinc_3_3 {

namespace {
// Stands in for the value of an absent attribute, so the string getters give empty text rather
// than null.
const XMLCh kEmpty[] = u"";
}

DOMElementImpl::DOMElementImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fChild(), fAttributes(nullptr),
      fDefaultAttributes(nullptr), fName(nullptr), fSchemaType(nullptr) {
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(ownerDoc);
    fName = doc->getPooledString(name);
    setupDefaultAttributes();
}

// Attributes are copied even for a shallow clone; deep adds only the children. The pooled name is
// shared, while both maps are built anew with the clone as their element.
DOMElementImpl::DOMElementImpl(const DOMElementImpl& other, bool deep)
    : DOMElement(other), fNode(this, other.fNode), fParent(this, other.fParent), fChild(other.fChild),
      fAttributes(nullptr), fDefaultAttributes(nullptr), fName(other.fName), fSchemaType(other.fSchemaType) {
    if (other.fAttributes) fAttributes = other.fAttributes->cloneAttrMap(this);
    if (other.fDefaultAttributes) {
        fDefaultAttributes = new (DOMNodeImpl::docOf(this)) DOMAttrMapImpl(this, other.fDefaultAttributes, false);
    }
    if (deep) fParent.cloneChildren(&other);
}

// Finds the definition stored under fName in the document type; its own fAttributes are the
// declared defaults. If any link is missing (document, document type, definition or a filled map),
// both maps stay as they were, which during construction means null.
void DOMElementImpl::setupDefaultAttributes() {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) return;
    DOMDocumentTypeImpl* doctype = static_cast<DOMDocumentTypeImpl*>(doc->getDoctype());
    if (!doctype) return;
    DOMNamedNodeMap* defs = doctype->getElements();
    if (!defs) return;
    DOMNode* def = defs->getNamedItem(fName);
    if (!def || def->getNodeType() != ELEMENT_NODE) return;
    DOMAttrMapImpl* defAttrs = static_cast<DOMElementImpl*>(def)->fAttributes;
    if (!defAttrs || !defAttrs->getLength()) return;
    fDefaultAttributes = new (doc) DOMAttrMapImpl(this, defAttrs, false);
    fAttributes = new (doc) DOMAttrMapImpl(this, fDefaultAttributes, true);
}

// Allocates an empty map from the document's memory on first use. Lookups test fAttributes for
// null instead of calling this, which spares bare elements a map.
DOMAttrMapImpl* DOMElementImpl::ensureAttributes() {
    if (!fAttributes) fAttributes = new (DOMNodeImpl::docOf(this)) DOMAttrMapImpl(this);
    return fAttributes;
}

// ---- DOMNode ----
const XMLCh* DOMElementImpl::getNodeName() const { return fName; }
const XMLCh* DOMElementImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMElementImpl::getNodeType() const { return ELEMENT_NODE; }
// The caller gets a map even if the element has no attributes, so this const method may have to
// allocate one.
DOMNamedNodeMap* DOMElementImpl::getAttributes() const {
    return const_cast<DOMElementImpl*>(this)->ensureAttributes();
}
bool DOMElementImpl::hasAttributes() const { return fAttributes && fAttributes->getLength() != 0; }
void DOMElementImpl::setNodeValue(const XMLCh*) {}
const XMLCh* DOMElementImpl::getNamespaceURI() const { return nullptr; }
const XMLCh* DOMElementImpl::getPrefix() const { return nullptr; }
const XMLCh* DOMElementImpl::getLocalName() const { return nullptr; }
void DOMElementImpl::setPrefix(const XMLCh* p) { fNode.setPrefix(p); }
const XMLCh* DOMElementImpl::getBaseURI() const { return fNode.getBaseURI(); }

DOMNode* DOMElementImpl::cloneNode(bool deep) const {
    DOMElementImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ELEMENT_OBJECT) DOMElementImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

bool DOMElementImpl::isEqualNode(const DOMNode* arg) const {
    if (arg == this) return true;
    if (!fNode.isEqualNode(arg)) return false;
    const bool mine = hasAttributes();
    if (mine != arg->hasAttributes()) return false;
    if (mine) {
        DOMNamedNodeMap* other = arg->getAttributes();
        const XMLSize_t count = fAttributes->getLength();
        // With equal counts, a match for each attribute of this element proves the sets equal.
        // With 2 here and 3 there, the loop alone would never notice the third.
        if (count != other->getLength()) return false;
        for (XMLSize_t i = 0; i < count; ++i) {
            DOMNode* a = fAttributes->item(i);
            // Attributes with a local name are looked up by namespace and local name, so the
            // prefix plays no part in finding them.
            DOMNode* b = a->getLocalName() ? other->getNamedItemNS(a->getNamespaceURI(), a->getLocalName())
                                           : other->getNamedItem(a->getNodeName());
            if (!b || !a->isEqualNode(b)) return false;
        }
    }
    return fParent.isEqualNode(arg);
}

// An owned node is refused unless it is already marked for release, so callers detach an element
// before releasing it. The pointer must not be used afterwards.
void DOMElementImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers run while children and attributes still exist. The element's own memory goes last,
    // because the calls in between read its fields.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fParent.release();
    if (fAttributes) fAttributes->releaseAll();
    if (fDefaultAttributes) fDefaultAttributes->releaseAll();
    doc->release(this, DOMMemoryManager::ELEMENT_OBJECT);
}

TAVRIN_DOMNODE_COMMON_PARENT_DEFS(DOMElementImpl)
TAVRIN_DOMPARENT_DEFS(DOMElementImpl)
TAVRIN_DOMCHILD_DEFS(DOMElementImpl)

// ---- DOMElement ----
const XMLCh* DOMElementImpl::getTagName() const { return fName; }

DOMAttr* DOMElementImpl::getAttributeNode(const XMLCh* name) const {
    return fAttributes ? static_cast<DOMAttr*>(fAttributes->getNamedItem(name)) : nullptr;
}

const XMLCh* DOMElementImpl::getAttribute(const XMLCh* name) const {
    DOMAttr* attr = getAttributeNode(name);
    return attr ? attr->getValue() : kEmpty;
}

DOMAttr* DOMElementImpl::getAttributeNodeNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    return fAttributes ? static_cast<DOMAttr*>(fAttributes->getNamedItemNS(namespaceURI, localName)) : nullptr;
}

const XMLCh* DOMElementImpl::getAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    DOMAttr* attr = getAttributeNodeNS(namespaceURI, localName);
    return attr ? attr->getValue() : kEmpty;
}

bool DOMElementImpl::hasAttribute(const XMLCh* name) const { return getAttributeNode(name) != nullptr; }

bool DOMElementImpl::hasAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    return getAttributeNodeNS(namespaceURI, localName) != nullptr;
}

void DOMElementImpl::setAttribute(const XMLCh* name, const XMLCh* value) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // Zero or more is the index of a match; a negative result encodes the insertion point p as -p
    // - 1. The -1 used when there is no map therefore decodes to position 0.
    const int at = fAttributes ? fAttributes->findNamePoint(name) : -1;
    if (at >= 0) {
        static_cast<DOMAttr*>(fAttributes->item(static_cast<XMLSize_t>(at)))->setValue(value);
        return;
    }
    // A new attribute of this document, free and writable: it passes every
    // check of setNamedItem and goes where the search above stopped.
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(fParent.fOwnerDocument);
    DOMAttrImpl* attr = static_cast<DOMAttrImpl*>(doc->DOMDocumentImpl::createAttribute(name));
    // Decodes the position: at = -3 gives 3 - 1 = 2, the third entry. The map must not change
    // between the search and this line, or the position would be stale.
    ensureAttributes()->insertNewAt(attr, static_cast<XMLSize_t>(-at - 1));
    attr->DOMAttrImpl::setValue(value);
}

void DOMElementImpl::setAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName, const XMLCh* value) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // The index is that of the colon: 0 means no prefix, and a negative value is rejected. For
    // "xs:type" it is 2, so the local name starts at 2 + 1 = 3.
    const int index = DOMDocumentImpl::indexofQualifiedName(qualifiedName);
    if (index < 0) throwDOMException(DOMException::NAMESPACE_ERR);
    DOMAttr* attr = getAttributeNodeNS(namespaceURI, index ? qualifiedName + index + 1 : qualifiedName);
    if (!attr) {
        attr = getOwnerDocument()->createAttributeNS(namespaceURI, qualifiedName);
        ensureAttributes()->setNamedItemNS(attr);
    } else if (attr->getLocalName() && !domstr::equals(attr->getNodeName(), qualifiedName)) {
        // The existing attribute takes the prefix of the new name.
        DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
        // Pools only the text before the colon: with index 2, "xs" out of "xs:type". Without a
        // colon the prefix is cleared.
        attr->setPrefix(index ? doc->getPooledNString(qualifiedName, static_cast<XMLSize_t>(index)) : nullptr);
    }
    attr->setValue(value);
}

// The argument is checked before ensureAttributes(), so a null or a node of another type leaves
// the element unchanged.
DOMAttr* DOMElementImpl::setAttributeNode(DOMAttr* newAttr) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    return static_cast<DOMAttr*>(ensureAttributes()->setNamedItem(newAttr));
}

DOMAttr* DOMElementImpl::setAttributeNodeNS(DOMAttr* newAttr) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    return static_cast<DOMAttr*>(ensureAttributes()->setNamedItemNS(newAttr));
}

void DOMElementImpl::setAttributeNodeFast(DOMAttr* attr) { ensureAttributes()->setNamedItemFast(attr); }

// Matches by pointer, not by name: a different attribute of the same name is not found. The node
// is detached but not released, so it passes to the caller.
DOMAttr* DOMElementImpl::removeAttributeNode(DOMAttr* oldAttr) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!oldAttr || !fAttributes) throwDOMException(DOMException::NOT_FOUND_ERR);
    for (XMLSize_t i = 0; i < fAttributes->getLength(); ++i) {
        if (fAttributes->item(i) == oldAttr) {
            fAttributes->removeNamedItemAt(i);
            return oldAttr;
        }
    }
    throwDOMException(DOMException::NOT_FOUND_ERR);
}

// Unlike removeAttributeNode, this takes a missing attribute as no error, and releases the removed
// one because the caller never receives it.
void DOMElementImpl::removeAttribute(const XMLCh* name) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!fAttributes) return;
    const int i = fAttributes->findNamePoint(name);
    if (i < 0) return;
    DOMNode* removed = fAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    removed->release();
}

void DOMElementImpl::removeAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!fAttributes) return;
    const int i = fAttributes->findNamePoint(namespaceURI, localName);
    if (i < 0) return;
    DOMNode* removed = fAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    removed->release();
}

DOMNodeList* DOMElementImpl::getElementsByTagName(const XMLCh* name) const {
    return DOMNodeImpl::docOf(this)->getDeepNodeList(this, name);
}

DOMNodeList* DOMElementImpl::getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    return DOMNodeImpl::docOf(this)->getDeepNodeList(this, namespaceURI, localName);
}

// Changes only whether the attribute is registered as an ID. It must exist already, since none is
// created here.
void DOMElementImpl::setIdAttribute(const XMLCh* name, bool isId) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMAttr* attr = getAttributeNode(name);
    if (!attr) throwDOMException(DOMException::NOT_FOUND_ERR);
    if (isId)
        static_cast<DOMAttrImpl*>(attr)->addAttrToIDNodeMap();
    else
        static_cast<DOMAttrImpl*>(attr)->removeAttrFromIDNodeMap();
}

void DOMElementImpl::setIdAttributeNS(const XMLCh* namespaceURI, const XMLCh* localName, bool isId) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMAttr* attr = getAttributeNodeNS(namespaceURI, localName);
    if (!attr) throwDOMException(DOMException::NOT_FOUND_ERR);
    if (isId)
        static_cast<DOMAttrImpl*>(attr)->addAttrToIDNodeMap();
    else
        static_cast<DOMAttrImpl*>(attr)->removeAttrFromIDNodeMap();
}

void DOMElementImpl::setIdAttributeNode(const DOMAttr* idAttr, bool isId) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!idAttr || idAttr->getOwnerElement() != this) throwDOMException(DOMException::NOT_FOUND_ERR);
    DOMAttrImpl* attr = static_cast<DOMAttrImpl*>(const_cast<DOMAttr*>(idAttr));
    if (isId)
        attr->addAttrToIDNodeMap();
    else
        attr->removeAttrFromIDNodeMap();
}

// Never returns null: elements without type information of their own share one static object.
const DOMTypeInfo* DOMElementImpl::getSchemaTypeInfo() const {
    return fSchemaType ? static_cast<const DOMTypeInfo*>(fSchemaType)
                       : static_cast<const DOMTypeInfo*>(&DOMTypeInfoImpl::g_DtdNotValidatedAttribute);
}

// Stores the attribute among the defaults; the live map is only told that defaults exist and does
// not receive the attribute here. Any earlier default of that name is taken out first and
// returned, otherwise the result is null.
DOMAttr* DOMElementImpl::setDefaultAttributeNode(DOMAttr* newAttr) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!fDefaultAttributes) fDefaultAttributes = new (doc) DOMAttrMapImpl(this);
    ensureAttributes()->hasDefaults(true);
    const int i = fDefaultAttributes->findNamePoint(newAttr->getNodeName());
    DOMNode* previous = nullptr;
    if (i >= 0) previous = fDefaultAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    fDefaultAttributes->setNamedItemFast(newAttr);
    return static_cast<DOMAttr*>(previous);
}

// Works like setDefaultAttributeNode but keys on namespace and local name, so a default that
// differs only in prefix is replaced.
DOMAttr* DOMElementImpl::setDefaultAttributeNodeNS(DOMAttr* newAttr) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!newAttr || newAttr->getNodeType() != ATTRIBUTE_NODE) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!fDefaultAttributes) fDefaultAttributes = new (doc) DOMAttrMapImpl(this);
    ensureAttributes()->hasDefaults(true);
    const int i = fDefaultAttributes->findNamePoint(newAttr->getNamespaceURI(), newAttr->getLocalName());
    DOMNode* previous = nullptr;
    if (i >= 0) previous = fDefaultAttributes->removeNamedItemAt(static_cast<XMLSize_t>(i));
    fDefaultAttributes->setNamedItemNSFast(newAttr);
    return static_cast<DOMAttr*>(previous);
}

void DOMElementImpl::setReadOnly(bool readOnly, bool deep) { fNode.setReadOnly(readOnly, deep); }

// Without a namespace (null or empty) the element is renamed in place. With one, a new
// DOMElementNSImpl takes over its position and contents, since an object cannot change its class.
// Callers must go on with the returned node.
DOMNode* DOMElementImpl::rename(const XMLCh* namespaceURI, const XMLCh* name) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (domstr::isEmpty(namespaceURI)) {
        if (!doc->isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
        fName = doc->getPooledString(name);
        // The new name brings its own declared defaults.
        DOMAttrMapImpl* oldDefaults = fDefaultAttributes;
        fDefaultAttributes = nullptr;
        DOMDocumentTypeImpl* doctype = static_cast<DOMDocumentTypeImpl*>(doc->getDoctype());
        if (doctype && doctype->getElements()) {
            DOMNode* def = doctype->getElements()->getNamedItem(fName);
            if (def && static_cast<DOMElementImpl*>(def)->fAttributes &&
                static_cast<DOMElementImpl*>(def)->fAttributes->getLength())
                fDefaultAttributes = new (doc) DOMAttrMapImpl(this, static_cast<DOMElementImpl*>(def)->fAttributes, false);
        }
        // The live map is adjusted before the old defaults are released. The argument is null if
        // the new name has no declared attributes.
        ensureAttributes()->reconcileDefaultAttributes(fDefaultAttributes);
        if (oldDefaults) oldDefaults->releaseAll();
        fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
        return this;
    }
    // A namespace needs a namespace-aware element in this one's place.
    DOMElementNSImpl* newElem = static_cast<DOMElementNSImpl*>(doc->createElementNS(namespaceURI, name));
    DOMNode* parent = getParentNode();
    // Saved now, because removeChild ends this element's link to its sibling.
    DOMNode* next = getNextSibling();
    if (parent) parent->removeChild(this);
    // Moves the first child to the end of the new list until none is left, so A, B, C arrive in
    // that order.
    while (DOMNode* c = fParent.fFirstChild) {
        fParent.unlink(c);
        newElem->fParent.linkBefore(c, nullptr);
    }
    if (fAttributes) newElem->ensureAttributes()->moveSpecifiedAttributes(fAttributes);
    doc->transferUserData(&fNode, &newElem->fNode);
    if (parent) parent->insertBefore(newElem, next);
    newElem->fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, newElem);
    return newElem;
}

// ---- Element traversal (seeing through entity references) ----
DOMElement* DOMElementImpl::getFirstElementChild(const DOMNode* n) const {
    // Goes in document order and steps into entity references, whose elements count as children.
    // For text, a reference holding b, then c, the result is b; if the reference holds no element,
    // the loop goes on to c.
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() == ELEMENT_NODE) return static_cast<DOMElement*>(c);
        if (c->getNodeType() == ENTITY_REFERENCE_NODE)
            if (DOMElement* e = getFirstElementChild(c)) return e;
    }
    return nullptr;
}

DOMElement* DOMElementImpl::getLastElementChild(const DOMNode* n) const {
    for (DOMNode* c = n->getLastChild(); c; c = c->getPreviousSibling()) {
        if (c->getNodeType() == ELEMENT_NODE) return static_cast<DOMElement*>(c);
        if (c->getNodeType() == ENTITY_REFERENCE_NODE)
            if (DOMElement* e = getLastElementChild(c)) return e;
    }
    return nullptr;
}

DOMElement* DOMElementImpl::getFirstElementChild() const { return getFirstElementChild(this); }
DOMElement* DOMElementImpl::getLastElementChild() const { return getLastElementChild(this); }

// Searches to the right, then climbs, but only out of entity references; any other parent ends the
// search. If a reference holds b and is followed by c, b has no sibling inside it, so the climb to
// the reference leads to c.
DOMElement* DOMElementImpl::getNextElementSibling() const {
    const DOMNode* n = this;
    while (n) {
        for (DOMNode* s = n->getNextSibling(); s; s = s->getNextSibling()) {
            if (s->getNodeType() == ELEMENT_NODE) return static_cast<DOMElement*>(s);
            if (s->getNodeType() == ENTITY_REFERENCE_NODE)
                if (DOMElement* e = getFirstElementChild(s)) return e;
        }
        DOMNode* parent = n->getParentNode();
        n = (parent && parent->getNodeType() == ENTITY_REFERENCE_NODE) ? parent : nullptr;
    }
    return nullptr;
}

// The same walk to the left. References are entered from their end, because their last element is
// the nearest one.
DOMElement* DOMElementImpl::getPreviousElementSibling() const {
    const DOMNode* n = this;
    while (n) {
        for (DOMNode* s = n->getPreviousSibling(); s; s = s->getPreviousSibling()) {
            if (s->getNodeType() == ELEMENT_NODE) return static_cast<DOMElement*>(s);
            if (s->getNodeType() == ENTITY_REFERENCE_NODE)
                if (DOMElement* e = getLastElementChild(s)) return e;
        }
        DOMNode* parent = n->getParentNode();
        n = (parent && parent->getNodeType() == ENTITY_REFERENCE_NODE) ? parent : nullptr;
    }
    return nullptr;
}

// No total is stored, so each call walks the children again. Elements inside entity references are
// counted too.
XMLSize_t DOMElementImpl::getChildElementCount() const {
    XMLSize_t count = 0;
    for (DOMElement* e = getFirstElementChild(); e; e = e->getNextElementSibling()) ++count;
    return count;
}

}  // namespace tavrinc_3_3
