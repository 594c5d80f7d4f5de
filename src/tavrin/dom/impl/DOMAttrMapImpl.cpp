/*
 * Keeps the attributes of one owner node in a vector sorted by node name, so that lookup by name
 * is a binary search while lookup by namespace and local name scans. The checked setters run
 * checkSet, link the node with attach and place it by findNamePoint; removal unlinks it with
 * detach and may put a clone of the declared default in its place. The isSpecified flag separates
 * explicitly set attributes from default clones, and reconciling and moving both depend on it.
 * Whoever changes the name of an attribute in the map must call reposition, or the binary search
 * can miss entries.
 */
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMAttrImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMNodeVector.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

namespace tavrinc_3_3 {

DOMAttrMapImpl::DOMAttrMapImpl(DOMNode* ownerNode) : fNodes(), fOwnerNode(ownerNode), fHasDefaults(false) {}

// With null or empty defaults the vector gets no storage and fHasDefaults stays false, which also
// turns restoreDefault off.
DOMAttrMapImpl::DOMAttrMapImpl(DOMNode* ownerNode, const DOMAttrMapImpl* defaults, bool owning)
    : fNodes(), fOwnerNode(ownerNode), fHasDefaults(false) {
    if (defaults && defaults->getLength() > 0) {
        cloneContent(defaults, owning);
        fHasDefaults = true;
    }
}

// Paths that may insert into an empty map go through here, because fNodes has no storage until the
// first use. Direct use of fNodes is for reading, or for changes made once storage is known to
// exist.
DOMNodeVector* DOMAttrMapImpl::nodes() {
    if (!fNodes.hasStorage()) fNodes.initStorage(DOMNodeImpl::docOf(fOwnerNode));
    return &fNodes;
}

bool DOMAttrMapImpl::readOnly() const { return castToNodeImpl(fOwnerNode)->isReadOnly(); }

void DOMAttrMapImpl::attach(DOMNode* attr) {
    DOMNodeImpl* ni = castToNodeImpl(attr);
    ni->fOwnerNode = fOwnerNode;
    ni->isOwned(true);
}

// The owner field falls back to the document instead of null, and clearing the owned flag is what
// lets the attribute's release() accept it afterwards.
void DOMAttrMapImpl::detach(DOMNode* attr) {
    DOMNodeImpl* ni = castToNodeImpl(attr);
    ni->fOwnerNode = fOwnerNode->getOwnerDocument();
    ni->isOwned(false);
}

void DOMAttrMapImpl::cloneContent(const DOMAttrMapImpl* srcmap, bool owning) {
    if (!srcmap) return;
    const XMLSize_t count = srcmap->fNodes.size();
    if (!count) return;
    nodes()->reserve(count);
    for (XMLSize_t i = 0; i < count; ++i) {
        DOMNode* src = srcmap->fNodes.elementAt(i);
        DOMNode* n = src->cloneNode(true);
        // The flag is copied by hand so that the result does not depend on what cloneNode does
        // with it. A default clone marked as specified would survive reconcileDefaultAttributes.
        castToNodeImpl(n)->isSpecified(castToNodeImpl(src)->isSpecified());
        if (owning) attach(n);
        // Appending is enough, since the source is already sorted by name.
        fNodes.addElement(n);
    }
}

DOMAttrMapImpl* DOMAttrMapImpl::cloneAttrMap(DOMNode* ownerNode) const {
    DOMAttrMapImpl* newmap = new (DOMNodeImpl::docOf(ownerNode)) DOMAttrMapImpl(ownerNode);
    newmap->cloneContent(this, true);
    // cloneContent does not touch this flag, and without it removals from the copy would not bring
    // defaults back.
    newmap->fHasDefaults = fHasDefaults;
    return newmap;
}

void DOMAttrMapImpl::setReadOnly(bool readOnly, bool deep) {
    for (XMLSize_t i = 0; i < fNodes.size(); ++i) castToNodeImpl(fNodes.elementAt(i))->setReadOnly(readOnly, deep);
}

DOMNode* DOMAttrMapImpl::item(XMLSize_t index) const { return fNodes.elementAt(index); }

XMLSize_t DOMAttrMapImpl::getLength() const { return fNodes.size(); }

// Binary search by node name. With a, c, e in the map, searching d ends with lo = 2 and returns
// -3, which callers turn back into position 2 with -i - 1. An empty map returns -1, meaning
// position 0.
int DOMAttrMapImpl::findNamePoint(const XMLCh* name) const {
    if (!fNodes.size()) return -1;
    int lo = 0, hi = static_cast<int>(fNodes.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int cmp = XMLString::compareString(name, fNodes.elementAt(mid)->getNodeName());
        if (cmp == 0) return mid;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // The extra 1 keeps "insert at 0" (-1) apart from "found at 0".
    return -lo - 1;
}

// A linear scan, because the vector is ordered by node name and not by namespace. Here -1 means
// only that nothing matched and gives no insertion point, so callers that insert use insertSorted.
// An attribute without a local name is compared by its node name.
int DOMAttrMapImpl::findNamePoint(const XMLCh* namespaceURI, const XMLCh* localName) const {
    if (!fNodes.size()) return -1;
    const XMLSize_t count = fNodes.size();
    for (XMLSize_t i = 0; i < count; ++i) {
        DOMNode* a = fNodes.elementAt(i);
        const XMLCh* local = a->getLocalName();
        if (!domstr::equals(a->getNamespaceURI(), namespaceURI)) continue;
        if (local ? domstr::equals(local, localName) : domstr::equals(a->getNodeName(), localName))
            return static_cast<int>(i);
    }
    return -1;
}

DOMNode* DOMAttrMapImpl::getNamedItem(const XMLCh* name) const {
    const int i = findNamePoint(name);
    return i < 0 ? nullptr : fNodes.elementAt(static_cast<XMLSize_t>(i));
}

DOMNode* DOMAttrMapImpl::getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    const int i = findNamePoint(namespaceURI, localName);
    return i < 0 ? nullptr : fNodes.elementAt(static_cast<XMLSize_t>(i));
}

// The type test comes first because the cast to DOMAttr further down relies on it. With
// anyOwnerInUse false, an attribute already owned by this map's owner passes, and setNamedItem
// then treats it as a no-op; setNamedItemNS passes true and so refuses it.
void DOMAttrMapImpl::checkSet(DOMNode* arg, bool anyOwnerInUse) const {
    if (!arg || arg->getNodeType() != DOMNode::ATTRIBUTE_NODE) throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
    if (arg->getOwnerDocument() != fOwnerNode->getOwnerDocument())
        throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMElement* owner = static_cast<DOMAttr*>(arg)->getOwnerElement();
    if (owner && (anyOwnerInUse || owner != fOwnerNode)) throwDOMException(DOMException::INUSE_ATTRIBUTE_ERR);
}

// An equal name does not replace anything: the new attribute goes in front of it. This lets two
// attributes with the same node name but different namespaces stand side by side.
void DOMAttrMapImpl::insertSorted(DOMNode* arg) {
    const int i = findNamePoint(arg->getNodeName());
    const XMLSize_t pos = i < 0 ? static_cast<XMLSize_t>(-i - 1) : static_cast<XMLSize_t>(i);
    nodes()->insertElementAt(arg, pos);
}

DOMNode* DOMAttrMapImpl::setNamedItem(DOMNode* arg) {
    checkSet(arg, false);
    // An attribute already in this map stays where it is.
    if (static_cast<DOMAttr*>(arg)->getOwnerElement() == fOwnerNode) return nullptr;
    const int i = findNamePoint(arg->getNodeName());
    // attach changes only the node and not the vector, so the index found above stays valid.
    attach(arg);
    if (i >= 0) {
        DOMNode* previous = fNodes.elementAt(static_cast<XMLSize_t>(i));
        fNodes.setElementAt(arg, static_cast<XMLSize_t>(i));
        static_cast<DOMAttrImpl*>(previous)->removeAttrFromIDNodeMap();
        detach(previous);
        return previous;
    }
    nodes()->insertElementAt(arg, static_cast<XMLSize_t>(-i - 1));
    return nullptr;
}

// Removes the match and inserts afresh instead of reusing its slot, because the prefixes may
// differ. If a:id replaces p:id in a map holding b:x and p:id, it belongs before b:x, not in the
// old slot.
DOMNode* DOMAttrMapImpl::setNamedItemNS(DOMNode* arg) {
    checkSet(arg, true);
    const int i = findNamePoint(arg->getNamespaceURI(), arg->getLocalName());
    DOMNode* previous = nullptr;
    if (i >= 0) {
        previous = fNodes.elementAt(static_cast<XMLSize_t>(i));
        fNodes.removeElementAt(static_cast<XMLSize_t>(i));
        static_cast<DOMAttrImpl*>(previous)->removeAttrFromIDNodeMap();
        detach(previous);
    }
    attach(arg);
    insertSorted(arg);
    return previous;
}

void DOMAttrMapImpl::setNamedItemFast(DOMNode* arg) {
    attach(arg);
    const int i = findNamePoint(arg->getNodeName());
    if (i >= 0)
        fNodes.setElementAt(arg, static_cast<XMLSize_t>(i));
    else
        nodes()->insertElementAt(arg, static_cast<XMLSize_t>(-i - 1));
}

// reconcileDefaultAttributes calls this after it has found no match, so nothing is removed on that
// path.
void DOMAttrMapImpl::setNamedItemNSFast(DOMNode* arg) {
    attach(arg);
    const int i = findNamePoint(arg->getNamespaceURI(), arg->getLocalName());
    if (i >= 0) fNodes.removeElementAt(static_cast<XMLSize_t>(i));
    insertSorted(arg);
}

void DOMAttrMapImpl::reserve(XMLSize_t n) { nodes()->reserve(n); }

// A negative result r of findNamePoint gives the index -r - 1. An insertion or removal made in
// between makes that index stale.
void DOMAttrMapImpl::insertNewAt(DOMNode* attr, XMLSize_t index) {
    attach(attr);
    nodes()->insertElementAt(attr, index);
}

void DOMAttrMapImpl::restoreDefault(DOMNode* removed, XMLSize_t index) {
    if (!fHasDefaults || fOwnerNode->getNodeType() != DOMNode::ELEMENT_NODE) return;
    DOMAttrMapImpl* defaults = static_cast<DOMElementImpl*>(fOwnerNode)->getDefaultAttributes();
    if (!defaults) return;
    const XMLCh* local = removed->getLocalName();
    DOMNode* d = local ? defaults->getNamedItemNS(removed->getNamespaceURI(), local)
                       : defaults->getNamedItem(removed->getNodeName());
    if (!d) return;
    DOMNode* clone = d->cloneNode(true);
    // Marks the clone as a default, so that moveSpecifiedAttributes leaves it behind and the next
    // reconciliation can drop it.
    castToNodeImpl(clone)->isSpecified(false);
    attach(clone);
    nodes()->insertElementAt(clone, index);
}

// The removed attribute comes back unowned. The length may stay the same, since restoreDefault can
// insert a default at the very same index.
DOMNode* DOMAttrMapImpl::removeNamedItemAt(XMLSize_t index) {
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    if (index >= fNodes.size()) throwDOMException(DOMException::NOT_FOUND_ERR);
    DOMNode* removed = fNodes.elementAt(index);
    fNodes.removeElementAt(index);
    static_cast<DOMAttrImpl*>(removed)->removeAttrFromIDNodeMap();
    detach(removed);
    restoreDefault(removed, index);
    return removed;
}

DOMNode* DOMAttrMapImpl::removeNamedItem(const XMLCh* name) {
    // Tested before the search, so a read-only map reports this error even when the name is
    // absent.
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const int i = findNamePoint(name);
    if (i < 0) throwDOMException(DOMException::NOT_FOUND_ERR);
    return removeNamedItemAt(static_cast<XMLSize_t>(i));
}

DOMNode* DOMAttrMapImpl::removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) {
    if (readOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
    const int i = findNamePoint(namespaceURI, localName);
    if (i < 0) throwDOMException(DOMException::NOT_FOUND_ERR);
    return removeNamedItemAt(static_cast<XMLSize_t>(i));
}

void DOMAttrMapImpl::reconcileDefaultAttributes(const DOMAttrMapImpl* defaults) {
    if (fNodes.size()) {
        // Runs backwards so that removing an element does not shift those still to be visited.
        for (XMLSize_t i = fNodes.size(); i-- > 0;) {
            DOMNode* a = fNodes.elementAt(i);
            if (!castToNodeImpl(a)->isSpecified()) {
                fNodes.removeElementAt(i);
                detach(a);
                castToNodeImpl(a)->isToBeReleased(true);
                a->release();
            }
        }
    }
    fHasDefaults = false;
    if (!defaults || !defaults->getLength()) return;
    fHasDefaults = true;
    // With nothing specified, the whole default map can be cloned in its sorted order without
    // looking up each name.
    if (!getLength()) {
        cloneContent(defaults, true);
        return;
    }
    for (XMLSize_t i = 0; i < defaults->getLength(); ++i) {
        DOMNode* d = defaults->item(i);
        if (findNamePoint(d->getNamespaceURI(), d->getLocalName() ? d->getLocalName() : d->getNodeName()) >= 0)
            continue;  // the specified attribute wins
        DOMNode* clone = d->cloneNode(true);
        castToNodeImpl(clone)->isSpecified(false);
        setNamedItemNSFast(clone);
    }
}

void DOMAttrMapImpl::moveSpecifiedAttributes(DOMAttrMapImpl* srcmap) {
    if (!srcmap) return;
    // Runs backwards because removeNamedItemAt either shifts later elements down or puts a default
    // clone at i; in both cases the elements below i keep their places.
    for (XMLSize_t i = srcmap->fNodes.size(); i-- > 0;) {
        if (i >= srcmap->fNodes.size()) continue;
        DOMNode* a = srcmap->fNodes.elementAt(i);
        if (!castToNodeImpl(a)->isSpecified()) continue;
        // Must come before the set calls, because checkSet refuses an attribute that still belongs
        // to another element.
        srcmap->removeNamedItemAt(i);
        if (a->getLocalName())
            setNamedItemNS(a);
        else
            setNamedItem(a);
    }
}

// Finds the attribute by pointer, since its changed name makes a binary search unreliable. It is
// taken out first so that insertSorted searches a properly sorted rest. An attribute not in the
// map is ignored.
void DOMAttrMapImpl::reposition(DOMNode* attr) {
    if (!fNodes.size()) return;
    for (XMLSize_t i = 0; i < fNodes.size(); ++i) {
        if (fNodes.elementAt(i) == attr) {
            fNodes.removeElementAt(i);
            insertSorted(attr);
            return;
        }
    }
}

void DOMAttrMapImpl::releaseAll() {
    if (!fNodes.size()) return;
    for (XMLSize_t i = 0; i < fNodes.size(); ++i) {
        DOMNode* a = fNodes.elementAt(i);
        // The attributes are still owned here, and release() throws for an owned node without this
        // mark.
        castToNodeImpl(a)->isToBeReleased(true);
        a->release();
    }
    fNodes.reset();
}

}  // namespace tavrinc_3_3
