/*
 * Adds a namespace URI, prefix and local name to the basic element and keeps them in step with the
 * qualified name in fName. The checked constructor and rename() go through setName(), which splits
 * the name and settles the URI, while the parser constructor takes the parts ready-made. All these
 * strings are pooled in the document, so clones share them.
 */
#include <tavrin/dom/impl/DOMElementNSImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

namespace tavrinc_3_3 {

// Leaves namespace, prefix and local name null. Such an element refuses setPrefix() with
// NAMESPACE_ERR until setName() has supplied a URI and a local name.
DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* name)
    : DOMElementImpl(ownerDoc, name), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {}

DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {
    setName(namespaceURI, qualifiedName);
}

// The parts must already agree with qualifiedName, since nothing compares them here. Empty
// prefixes and URIs are turned into null, the form that setName() also uses for a missing URI.
DOMElementNSImpl::DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                                   const XMLCh* localName, const XMLCh* qualifiedName)
    : DOMElementImpl(ownerDoc, qualifiedName), fNamespaceURI(nullptr), fLocalName(nullptr), fPrefix(nullptr) {
    DOMDocumentImpl* doc = static_cast<DOMDocumentImpl*>(ownerDoc);
    fPrefix = doc->getPooledString(domstr::nullIfEmpty(prefix));
    fLocalName = doc->getPooledString(localName);
    fNamespaceURI = doc->getPooledString(domstr::nullIfEmpty(namespaceURI));
}

DOMElementNSImpl::DOMElementNSImpl(const DOMElementNSImpl& other, bool deep)
    : DOMElementImpl(other, deep), fNamespaceURI(other.fNamespaceURI), fLocalName(other.fLocalName),
      fPrefix(other.fPrefix) {}

void DOMElementNSImpl::setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    // Fills the three name fields, and has to run first because mapPrefix works on the new
    // fPrefix.
    doc->poolQualifiedName(qualifiedName, fName, fPrefix, fLocalName);
    const XMLCh* uri = DOMNodeImpl::mapPrefix(fPrefix, namespaceURI, ELEMENT_NODE);
    fNamespaceURI = domstr::isEmpty(uri) ? nullptr : doc->getPooledString(uri);
}

// Overridden so that the copy is a DOMElementNSImpl with its namespace fields, allocated under the
// kind that release() passes back.
DOMNode* DOMElementNSImpl::cloneNode(bool deep) const {
    DOMElementNSImpl* newnode =
        new (DOMNodeImpl::docOf(this), DOMMemoryManager::ELEMENT_NS_OBJECT) DOMElementNSImpl(*this, deep);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

const XMLCh* DOMElementNSImpl::getNamespaceURI() const { return fNamespaceURI; }
const XMLCh* DOMElementNSImpl::getPrefix() const { return fPrefix; }
const XMLCh* DOMElementNSImpl::getLocalName() const { return fLocalName; }

void DOMElementNSImpl::setPrefix(const XMLCh* prefix) {
    if (fNode.isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (!fNamespaceURI || !fLocalName) throwDOMException(DOMException::NAMESPACE_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    // Removing the prefix leaves the local name as the whole name: "xs:item" becomes "item".
    if (domstr::isEmpty(prefix)) {
        fPrefix = nullptr;
        fName = fLocalName;
        return;
    }
    // An index of 0 means no colon, so a prefix such as "a:b" is rejected even if it passes as an
    // XML name.
    if (!doc->isXMLName(prefix) || DOMDocumentImpl::indexofQualifiedName(prefix) != 0)
        throwDOMException(DOMException::NAMESPACE_ERR);
    DOMNodeImpl::mapPrefix(prefix, fNamespaceURI, ELEMENT_NODE);
    const XMLSize_t plen = domstr::length(prefix), llen = domstr::length(fLocalName);
    XMLCh stackBuf[256];
    // The 2 extra units are for the colon and the terminator: "xs" and "item" need 2 + 4 + 2 = 8.
    // Up to 254 characters of prefix and local name together fit on the stack; longer names use
    // document memory.
    XMLCh* buf = (plen + llen + 2 <= 256) ? stackBuf
                                          : static_cast<XMLCh*>(doc->allocate((plen + llen + 2) * sizeof(XMLCh)));
    XMLString::copyString(buf, prefix);
    buf[plen] = u':';
    XMLString::copyString(buf + plen + 1, fLocalName);
    // The name must be pooled, because stackBuf ends with this call.
    fName = doc->getPooledString(buf);
    fPrefix = doc->getPooledString(prefix);
}

void DOMElementNSImpl::release() {
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fParent.release();
    if (fAttributes) fAttributes->releaseAll();
    if (fDefaultAttributes) fDefaultAttributes->releaseAll();
    doc->release(this, DOMMemoryManager::ELEMENT_NS_OBJECT);
}

// Always renames in place and returns this, even without a namespace, unlike the base class. The
// name is checked before any field changes.
DOMNode* DOMElementNSImpl::rename(const XMLCh* namespaceURI, const XMLCh* name) {
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc->isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    setName(namespaceURI, name);
    DOMAttrMapImpl* oldDefaults = fDefaultAttributes;
    fDefaultAttributes = nullptr;
    DOMDocumentTypeImpl* doctype = static_cast<DOMDocumentTypeImpl*>(doc->getDoctype());
    if (doctype && doctype->getElements()) {
        DOMNode* def = doctype->getElements()->getNamedItem(fName);
        if (def) {
            // The accessor is needed because a derived class cannot reach the protected
            // fAttributes through a DOMElementImpl pointer.
            DOMAttrMapImpl* defAttrs = static_cast<DOMElementImpl*>(def)->getAttributeMap();
            if (defAttrs && defAttrs->getLength()) fDefaultAttributes = new (doc) DOMAttrMapImpl(this, defAttrs, false);
        }
    }
    ensureAttributes()->reconcileDefaultAttributes(fDefaultAttributes);
    if (oldDefaults) oldDefaults->releaseAll();
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_RENAMED, this, this);
    return this;
}

}  // namespace tavrinc_3_3
