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

DOMAttrImpl::DOMAttrImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fName(nullptr), fSchemaType(nullptr) {
    fName = static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(name);
    fNode.isSpecified(true);
}

DOMAttrImpl::DOMAttrImpl(const DOMAttrImpl& other, bool)
    : DOMAttr(other), fNode(this, other.fNode), fParent(this, other.fParent), fName(other.fName),
      fSchemaType(other.fSchemaType) {
    // An attribute's value is its children, so a copy always takes them.
    fParent.cloneChildren(&other);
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
bool DOMAttrImpl::isEqualNode(const DOMNode* arg) const { return fParent.isEqualNode(arg); }
const XMLCh* DOMAttrImpl::getBaseURI() const {
    DOMElement* owner = getOwnerElement();
    return owner ? owner->getBaseURI() : fNode.getBaseURI();
}

const DOMTypeInfo* DOMAttrImpl::getSchemaTypeInfo() const {
    return fSchemaType ? static_cast<const DOMTypeInfo*>(fSchemaType)
                       : static_cast<const DOMTypeInfo*>(&DOMTypeInfoImpl::g_DtdNotValidatedAttribute);
}

const XMLCh* DOMAttrImpl::getValue() const {
    DOMNode* first = fParent.fFirstChild;
    if (!first) return kEmpty;
    if (!first->getNextSibling() && first->getNodeType() == TEXT_NODE) return first->getNodeValue();
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    const XMLSize_t len = valueLength(this);
    XMLCh stackBuf[512];
    XMLCh* buf = (len < 512) ? stackBuf : static_cast<XMLCh*>(doc->getMemoryManager()->allocate((len + 1) * sizeof(XMLCh)));
    *valueFill(this, buf) = 0;
    const XMLCh* pooled = doc->getPooledString(buf);
    if (buf != stackBuf) doc->getMemoryManager()->deallocate(buf);
    return pooled;
}

void DOMAttrImpl::setValue(const XMLCh* value) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const bool wasId = fNode.isIdAttr();
    if (wasId) removeAttrFromIDNodeMap();
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    while (DOMNode* c = fParent.fFirstChild) {
        fParent.removeChild(c);
        c->release();
    }
    if (value) fParent.appendChildFast(doc->createTextNode(value));
    fNode.isSpecified(true);
    doc->changed();
    if (wasId) addAttrToIDNodeMap();
}

void DOMAttrImpl::setValueFast(const XMLCh* value) {
    if (value) fParent.appendChildFast(DOMNodeImpl::docOf(this)->createTextNode(value));
    fNode.isSpecified(true);
}

void DOMAttrImpl::addAttrToIDNodeMap() {
    if (fNode.isIdAttr()) return;
    fNode.isIdAttr(true);
    DOMNodeImpl::docOf(this)->getOrCreateNodeIDMap(500)->add(this);
}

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
    DOMAttrImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ATTR_OBJECT) DOMAttrImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMAttrImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    removeAttrFromIDNodeMap();
    fParent.release();
    doc->release(this, DOMMemoryManager::ATTR_OBJECT);
}

DOMNode* DOMAttrImpl::rename(const XMLCh* namespaceURI, const XMLCh* name) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    DOMElement* owner = getOwnerElement();
    if (domstr::isEmpty(namespaceURI)) {
        if (!doc->isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
        if (owner) owner->removeAttributeNode(this);
        fName = doc->getPooledString(name);
        if (owner) owner->setAttributeNode(this);
        fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
        return this;
    }
    DOMAttrImpl* newAttr = static_cast<DOMAttrImpl*>(doc->createAttributeNS(namespaceURI, name));
    if (owner) owner->removeAttributeNode(this);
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

TAVRIN_DOMNODE_COMMON_DEFS(DOMAttrImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMAttrImpl)
TAVRIN_DOMPARENT_DEFS(DOMAttrImpl)
TAVRIN_DOMNOTCHILD_DEFS(DOMAttrImpl)

// ---- DOMAttrNSImpl ----
DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : DOMAttrImpl(ownerDoc, name), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {
    setName(namespaceURI, qualifiedName);
}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                             const XMLCh* localName, const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(ownerDoc);
    fPrefix = doc->getPooledString(domstr::nullIfEmpty(prefix));
    fLocalName = doc->getPooledString(localName);
    fNamespaceURI = doc->getPooledString(domstr::nullIfEmpty(namespaceURI));
}

DOMAttrNSImpl::DOMAttrNSImpl(const DOMAttrNSImpl& other, bool deep)
    : DOMAttrImpl(other, deep), fNamespaceURI(other.fNamespaceURI), fLocalName(other.fLocalName),
      fPrefix(other.fPrefix) {}

void DOMAttrNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    fName = doc->getPooledString(qualifiedName);
    const int index = DOMDocumentImpl::indexofQualifiedName(qualifiedName);
    if (index < 0) throwDOMException(DOMException::NAMESPACE_ERR);
    if (index == 0) {
        fPrefix = nullptr;
        fLocalName = fName;
    } else {
        fPrefix = doc->getPooledNString(qualifiedName, static_cast<XMLSize_t>(index));
        fLocalName = doc->getPooledString(qualifiedName + index + 1);
        if (!doc->isXMLName(fPrefix) || !doc->isXMLName(fLocalName)) throwDOMException(DOMException::NAMESPACE_ERR);
    }
    if (domstr::equals(fName, DOMNodeImpl::getXmlnsString()) &&
        !domstr::equals(namespaceURI, DOMNodeImpl::getXmlnsURIString()))
        throwDOMException(DOMException::NAMESPACE_ERR);
    const XMLCh* uri = DOMNodeImpl::mapPrefix(fPrefix, namespaceURI, ATTRIBUTE_NODE);
    fNamespaceURI = domstr::isEmpty(uri) ? nullptr : doc->getPooledString(uri);
}

DOMNode* DOMAttrNSImpl::cloneNode(bool deep) const {
    DOMAttrNSImpl* newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::ATTR_NS_OBJECT) DOMAttrNSImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

const XMLCh* DOMAttrNSImpl::getNamespaceURI() const { return fNamespaceURI; }
const XMLCh* DOMAttrNSImpl::getPrefix() const { return fPrefix; }
const XMLCh* DOMAttrNSImpl::getLocalName() const { return fLocalName; }

void DOMAttrNSImpl::setPrefix(const XMLCh* prefix) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!fNamespaceURI || !fLocalName || domstr::equals(fName, DOMNodeImpl::getXmlnsString()))
        throwDOMException(DOMException::NAMESPACE_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (domstr::isEmpty(prefix)) {
        fPrefix = nullptr;
        fName = fLocalName;
        return;
    }
    if (!doc->isXMLName(prefix) || DOMDocumentImpl::indexofQualifiedName(prefix) != 0)
        throwDOMException(DOMException::NAMESPACE_ERR);
    DOMNodeImpl::mapPrefix(prefix, fNamespaceURI, ATTRIBUTE_NODE);
    const XMLSize_t plen = domstr::length(prefix), llen = domstr::length(fLocalName);
    XMLCh* buf = static_cast<XMLCh*>(doc->getMemoryManager()->allocate((plen + llen + 2) * sizeof(XMLCh)));
    XMLString::copyString(buf, prefix);
    buf[plen] = u':';
    XMLString::copyString(buf + plen + 1, fLocalName);
    fName = doc->getPooledString(buf);
    doc->getMemoryManager()->deallocate(buf);
    fPrefix = doc->getPooledString(prefix);
}

void DOMAttrNSImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    removeAttrFromIDNodeMap();
    fParent.release();
    doc->release(this, DOMMemoryManager::ATTR_NS_OBJECT);
}

DOMNode* DOMAttrNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc->isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    DOMElement* owner = getOwnerElement();
    if (owner) owner->removeAttributeNode(this);
    setName(namespaceURI, name);
    if (owner) owner->setAttributeNodeNS(this);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

}  // namespace tavrinc_3_3
