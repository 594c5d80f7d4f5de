/*
 * Implements the document type node, which lives either on its owner document's heap or, when
 * standalone, on the heap of one hidden document shared by the process. The flag
 * fIsCreatedFromHeap, fixed at construction, picks between the two for the node's later string
 * copies and maps, and decides how cloning and release treat its storage. Work on the shared heap
 * goes through one mutex, taken briefly around each group of allocations. The initializer must run
 * before a standalone type is made, and the terminator ends the life of that heap.
 */
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMImplementationImpl.hpp>
#include <tavrin/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexLock.hpp>

namespace tavrinc_3_3 {

namespace {
// Standalone document types (made by the implementation, in no document
// yet) live on the heap of a shared document, guarded by a mutex.
XMLMutex* gDocTypeMutex = nullptr;
DOMDocumentImpl* gDocTypeDocument = nullptr;

// Compares two maps without regard to order; a null map counts as empty. With equal lengths and
// unique names, looking up each entry of a in b is enough: {x, y} against {x, z} has matching
// lengths but fails when y is not found.
bool mapsEqual(const DOMNamedNodeMap* a, const DOMNamedNodeMap* b) {
    const XMLSize_t la = a ? a->getLength() : 0;
    const XMLSize_t lb = b ? b->getLength() : 0;
    if (la != lb) return false;
    // b is not null inside this loop: a null b has length 0, so equal lengths leave nothing to
    // iterate.
    for (XMLSize_t i = 0; i < la; ++i) {
        DOMNode* n = a->item(i);
        DOMNode* m = b->getNamedItem(n->getNodeName());
        if (!m || !n->isEqualNode(m)) return false;
    }
    return true;
}
}  // namespace

// The mutex is made before the document, so a non-null gDocTypeDocument implies that the mutex
// exists.
void XMLInitializer::initializeDOMDocumentTypeImpl() {
    gDocTypeMutex = new XMLMutex(XMLPlatformUtils::fgMemoryManager);
    gDocTypeDocument = static_cast<DOMDocumentImpl*>(
        DOMImplementationImpl::getDOMImplementationImpl()->createDocument(XMLPlatformUtils::fgMemoryManager));
}

void XMLInitializer::terminateDOMDocumentTypeImpl() {
    // Releasing the shared document ends the storage of standalone types and their strings, so
    // none may be used afterwards. The mutex goes last, keeping the order of setup reversed.
    if (gDocTypeDocument) gDocTypeDocument->release();
    gDocTypeDocument = nullptr;
    delete gDocTypeMutex;
    gDocTypeMutex = nullptr;
}

void* DOMDocumentTypeImpl::allocateStandalone(XMLSize_t size) {
    // Tested before locking because the mutex is null too whenever the shared document has not
    // been set up.
    if (!gDocTypeDocument) throwDOMException(DOMException::INVALID_STATE_ERR);
    XMLMutexLock lock(gDocTypeMutex);
    return gDocTypeDocument->allocate(size);
}

// The choice follows the flag, not the current owner, so a type made standalone keeps using the
// shared heap even after setOwnerDocument.
DOMDocumentImpl* DOMDocumentTypeImpl::heapDoc() const {
    return fIsCreatedFromHeap ? gDocTypeDocument : DOMNodeImpl::docOf(this);
}

// Null stays null, so an absent identifier remains distinct from an empty one. The method takes
// the mutex itself for standalone types, which is why callers copy their strings before entering
// their own locked sections.
const XMLCh* DOMDocumentTypeImpl::copyString(const XMLCh* s) {
    if (!s) return nullptr;
    if (fIsCreatedFromHeap) {
        XMLMutexLock lock(gDocTypeMutex);
        return gDocTypeDocument->cloneString(s);
    }
    return DOMNodeImpl::docOf(this)->cloneString(s);
}

void DOMDocumentTypeImpl::makeMaps() {
    DOMDocumentImpl* heap = heapDoc();
    if (fIsCreatedFromHeap) {
        // The three maps draw on the heap that standalone types share, so one lock spans all three
        // allocations.
        XMLMutexLock lock(gDocTypeMutex);
        fEntities = new (heap) DOMNamedNodeMapImpl(this, heap);
        fNotations = new (heap) DOMNamedNodeMapImpl(this, heap);
        fElements = new (heap) DOMNamedNodeMapImpl(this, heap);
    } else {
        fEntities = new (heap) DOMNamedNodeMapImpl(this, heap);
        fNotations = new (heap) DOMNamedNodeMapImpl(this, heap);
        fElements = new (heap) DOMNamedNodeMapImpl(this, heap);
    }
}

// The initializer list must set the flag and the node parts first, because copyString and heapDoc
// read them in the body. With heap false, ownerDoc must not be null, since the name is pooled
// through it.
DOMDocumentTypeImpl::DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* dtName, bool heap)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fChild(), fName(nullptr), fEntities(nullptr),
      fNotations(nullptr), fElements(nullptr), fPublicId(nullptr), fSystemId(nullptr), fInternalSubset(nullptr),
      fIntSubsetReading(false), fIsCreatedFromHeap(heap) {
    fName = heap ? copyString(dtName) : static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(dtName);
    makeMaps();
}

DOMDocumentTypeImpl::DOMDocumentTypeImpl(DOMDocument* ownerDoc, const XMLCh* qualifiedName, const XMLCh* publicId,
                                         const XMLCh* systemId, bool heap)
    : fNode(this, ownerDoc), fParent(this, ownerDoc), fChild(), fName(nullptr), fEntities(nullptr),
      fNotations(nullptr), fElements(nullptr), fPublicId(nullptr), fSystemId(nullptr), fInternalSubset(nullptr),
      fIntSubsetReading(false), fIsCreatedFromHeap(heap) {
    fName = heap ? copyString(qualifiedName) : static_cast<DOMDocumentImpl*>(ownerDoc)->getPooledString(qualifiedName);
    fPublicId = copyString(publicId);
    fSystemId = copyString(systemId);
    makeMaps();
}

// Strings and maps are duplicated into the heap chosen for the new node rather than shared with
// the source, so the clone does not depend on the source's storage. The subset-reading state is
// not carried over and starts false.
DOMDocumentTypeImpl::DOMDocumentTypeImpl(const DOMDocumentTypeImpl& other, bool heap, bool)
    : DOMDocumentType(other), fNode(this, other.fNode), fParent(this, other.fParent), fChild(other.fChild),
      fName(nullptr), fEntities(nullptr), fNotations(nullptr), fElements(nullptr), fPublicId(nullptr),
      fSystemId(nullptr), fInternalSubset(nullptr), fIntSubsetReading(false), fIsCreatedFromHeap(heap) {
    fName = copyString(other.fName);
    fPublicId = copyString(other.fPublicId);
    fSystemId = copyString(other.fSystemId);
    fInternalSubset = copyString(other.fInternalSubset);
    DOMDocumentImpl* h = heapDoc();
    if (heap) {
        XMLMutexLock lock(gDocTypeMutex);
        fEntities = other.fEntities->cloneMap(this, h);
        fNotations = other.fNotations->cloneMap(this, h);
        fElements = other.fElements->cloneMap(this, h);
    } else {
        fEntities = other.fEntities->cloneMap(this, h);
        fNotations = other.fNotations->cloneMap(this, h);
        fElements = other.fElements->cloneMap(this, h);
    }
}

DOMDocumentTypeImpl::~DOMDocumentTypeImpl() {}

// The node and parent parts each get the new owner. Storage does not move: the flag stays as it
// was, which release later depends on.
void DOMDocumentTypeImpl::setOwnerDocument(DOMDocument* doc) {
    fNode.setOwnerDocument(doc);
    fParent.setOwnerDocument(doc);
}

const XMLCh* DOMDocumentTypeImpl::getNodeName() const { return fName; }
const XMLCh* DOMDocumentTypeImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMDocumentTypeImpl::getNodeType() const { return DOCUMENT_TYPE_NODE; }
void DOMDocumentTypeImpl::setNodeValue(const XMLCh*) {}
const XMLCh* DOMDocumentTypeImpl::getBaseURI() const { return nullptr; }
const XMLCh* DOMDocumentTypeImpl::getName() const { return fName; }
DOMNamedNodeMap* DOMDocumentTypeImpl::getEntities() const { return fEntities; }
DOMNamedNodeMap* DOMDocumentTypeImpl::getNotations() const { return fNotations; }
DOMNamedNodeMap* DOMDocumentTypeImpl::getElements() const { return fElements; }
const XMLCh* DOMDocumentTypeImpl::getPublicId() const { return fPublicId; }
const XMLCh* DOMDocumentTypeImpl::getSystemId() const { return fSystemId; }
const XMLCh* DOMDocumentTypeImpl::getInternalSubset() const { return fInternalSubset; }
// Each call makes a fresh copy, so the caller's buffer need not outlive it; the earlier copy is
// not freed here and stays with its heap.
void DOMDocumentTypeImpl::setPublicId(const XMLCh* value) { fPublicId = copyString(value); }
void DOMDocumentTypeImpl::setSystemId(const XMLCh* value) { fSystemId = copyString(value); }
void DOMDocumentTypeImpl::setInternalSubset(const XMLCh* value) { fInternalSubset = copyString(value); }

void DOMDocumentTypeImpl::setReadOnly(bool readOnly, bool deep) {
    fNode.setReadOnly(readOnly, deep);
    if (deep) {
        // Only the entity and notation maps follow a deep change; the element definitions are left
        // as they are.
        fEntities->setReadOnly(readOnly, true);
        fNotations->setReadOnly(readOnly, true);
    }
}

bool DOMDocumentTypeImpl::isEqualNode(const DOMNode* arg) const {
    if (arg == this) return true;
    // This comparison has to come first, because the cast below relies on arg being a document
    // type. The element definitions take no part in equality.
    if (!fParent.isEqualNode(arg)) return false;
    const DOMDocumentType* other = static_cast<const DOMDocumentType*>(arg);
    return domstr::equals(fPublicId, other->getPublicId()) && domstr::equals(fSystemId, other->getSystemId()) &&
           domstr::equals(fInternalSubset, other->getInternalSubset()) &&
           mapsEqual(fEntities, other->getEntities()) && mapsEqual(fNotations, other->getNotations());
}

DOMNode* DOMDocumentTypeImpl::cloneNode(bool deep) const {
    DOMDocumentTypeImpl* newnode;
    // A type made standalone is cloned onto the shared heap again, even if a document has since
    // taken it over.
    if (fIsCreatedFromHeap || !DOMNodeImpl::docOf(this)) {
        void* mem = allocateStandalone(sizeof(DOMDocumentTypeImpl));
        // The global placement form builds in storage already obtained. The mutex is free again by
        // now, and the constructor takes it for its own copies.
        newnode = ::new (mem) DOMDocumentTypeImpl(*this, true, deep);
    } else {
        newnode = new (DOMNodeImpl::docOf(this), DOMMemoryManager::DOCUMENT_TYPE_OBJECT)
            DOMDocumentTypeImpl(*this, false, deep);
    }
    // Handlers run once the clone is complete, so they can inspect both nodes.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newnode);
    return newnode;
}

void DOMDocumentTypeImpl::release() {
    // A type still attached to an owner can be released only when it has been marked for release
    // beforehand.
    if (fNode.isOwned() && !fNode.isToBeReleased()) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(this);
    if (!doc) throwDOMException(DOMException::INVALID_ACCESS_ERR);
    // Handlers are told before the maps are emptied, so they still see the entities and notations.
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    fEntities->releaseNodes();
    fNotations->releaseNodes();
    fElements->releaseNodes();
    // Only storage that came from this document goes onto its recycled list. A standalone type's
    // memory belongs to the shared heap and remains there until termination.
    if (!fIsCreatedFromHeap) doc->release(this, DOMMemoryManager::DOCUMENT_TYPE_OBJECT);
}

TAVRIN_DOMNODE_COMMON_DEFS(DOMDocumentTypeImpl)
TAVRIN_DOMNODE_NONS_DEFS(DOMDocumentTypeImpl)
TAVRIN_DOMNODE_NOATTRS_DEFS(DOMDocumentTypeImpl)
TAVRIN_DOMPARENT_DEFS(DOMDocumentTypeImpl)
TAVRIN_DOMCHILD_DEFS(DOMDocumentTypeImpl)

}  // namespace tavrinc_3_3
