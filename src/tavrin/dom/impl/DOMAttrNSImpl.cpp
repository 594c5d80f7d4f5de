/*
 * Implements an attribute that carries a namespace URI, a prefix and a local name beside its node
 * name. The strings set here come from the document's pool, so the fields are plain pointers that
 * clones share. setName derives all of the name parts from a qualified name, while setPrefix
 * rebuilds the node name from a new prefix and the kept local name. As the owner's attribute map
 * is sorted by node name, a change of name on an owned attribute has to be followed by a move
 * within that map.
 */
#include <tavrin/dom/impl/DOMAttrNSImpl.hpp>

#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/util/MemoryManager.hpp>

namespace tavrinc_3_3 {

// The three namespace fields stay null. A null local name makes the attribute map fall back to the
// node name when it compares or moves this attribute.
DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : DOMAttrImpl(ownerDoc, name), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {}

DOMAttrNSImpl::DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName)
    : DOMAttrImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {
    setName(namespaceURI, qualifiedName);
}

// Takes the parts as already split, so neither the xmlns test nor mapPrefix of setName runs here.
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

// Does not re-sort the owner's map: rename takes the attribute out of its element before calling
// this. The name xmlns is accepted only together with the xmlns namespace URI.
void DOMAttrNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    doc->poolQualifiedName(qualifiedName, fName, fPrefix, fLocalName);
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
    // Without a prefix the node name is simply the local name, so both fields can share one pooled
    // string.
    if (domstr::isEmpty(prefix)) {
        fPrefix = nullptr;
        fName = fLocalName;
        keepSorted();
        return;
    }
    if (!doc->isXMLName(prefix) || DOMDocumentImpl::indexofQualifiedName(prefix) != 0)
        throwDOMException(DOMException::NAMESPACE_ERR);
    // The returned URI is not used; the attribute keeps its namespace.
    DOMNodeImpl::mapPrefix(prefix, fNamespaceURI, ATTRIBUTE_NODE);
    const XMLSize_t plen = domstr::length(prefix), llen = domstr::length(fLocalName);
    // The 2 extra characters are the colon and the terminating null: prefix a and local name id
    // need 1 + 2 + 2 = 5.
    XMLCh* buf = static_cast<XMLCh*>(doc->getMemoryManager()->allocate((plen + llen + 2) * sizeof(XMLCh)));
    XMLString::copyString(buf, prefix);
    buf[plen] = u':';
    XMLString::copyString(buf + plen + 1, fLocalName);
    fName = doc->getPooledString(buf);
    doc->getMemoryManager()->deallocate(buf);
    fPrefix = doc->getPooledString(prefix);
    keepSorted();
}

// Call this after fName is final, because reposition sorts by the current name. An attribute
// without an owner element has nothing to keep sorted.
void DOMAttrNSImpl::keepSorted() {
    // The owner's map is sorted by name.
    if (DOMElement* owner = getOwnerElement())
        static_cast<DOMElementImpl*>(owner)->getAttributeMap()->reposition(this);
}

// An owned attribute can be released only when marked beforehand, as the map does in releaseAll.
// The handlers run first, while the node is still intact, and the object type must match the one
// used in cloneNode.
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
    // Removed and set again around the name change, so that the element files the attribute under
    // its new name.
    if (owner) owner->removeAttributeNode(this);
    setName(namespaceURI, name);
    if (owner) owner->setAttributeNodeNS(this);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

}  // namespace tavrinc_3_3
