/*
 * Implements the document node, which owns the memory and shared tables of its tree. Factories
 * check names and build nodes in a private heap, where released nodes wait on lists by type for
 * reuse. Names go through a string pool, so equal pooled strings have equal addresses. Insertions
 * pass the general parent checks, then the rule of one root element and one document type. Ranges,
 * user data, child lists and tag lists are kept in side tables here. The destructor detaches
 * ranges before it frees the heap.
 */
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/impl/DOMAttrImpl.hpp>
#include <tavrin/dom/impl/DOMAttrMapImpl.hpp>
#include <tavrin/dom/impl/DOMAttrNSImpl.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCDATASectionImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMCommentImpl.hpp>
#include <tavrin/dom/impl/DOMDeepNodeListImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentFragmentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMElementNSImpl.hpp>
#include <tavrin/dom/impl/XSDElementNSImpl.hpp>
#include <tavrin/dom/impl/DOMEntityImpl.hpp>
#include <tavrin/dom/impl/DOMEntityReferenceImpl.hpp>
#include <tavrin/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tavrin/dom/impl/DOMNodeIDMap.hpp>
#include <tavrin/dom/impl/DOMNodeListImpl.hpp>
#include <tavrin/dom/impl/DOMNormalizer.hpp>
#include <tavrin/dom/impl/DOMNotationImpl.hpp>
#include <tavrin/dom/impl/DOMProcessingInstructionImpl.hpp>
#include <tavrin/dom/impl/DOMRangeImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>
#include <tavrin/dom/impl/DOMTypeInfoImpl.hpp>
#include <tavrin/dom/DOMCDATASection.hpp>
#include <tavrin/dom/DOMComment.hpp>
#include <tavrin/dom/DOMDocumentFragment.hpp>
#include <tavrin/dom/DOMEntity.hpp>
#include <tavrin/dom/DOMNotation.hpp>
#include <tavrin/dom/DOMProcessingInstruction.hpp>
#include <tavrin/dom/DOMDocumentType.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLChar1_1.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavrinc_3_3 {

const XMLCh DOMDocumentImpl::fgXML10[] = u"1.0";
const XMLCh DOMDocumentImpl::fgXML11[] = u"1.1";

namespace {
const XMLCh kDocName[] = u"#document";
const XMLCh kMemoryManagerFeature[] = u"DOMMemoryManager";
const XMLCh kDocumentImplFeature[] = u"DOMDocumentImpl";

// Each header holds one pointer, so 8 bytes are enough for pointers of up to 64 bits. The storage
// handed out starts right behind it.
const XMLSize_t kBlockHeader = 8;   // link to the previous block
const XMLSize_t kLargeHeader = 8;   // link to the next large object
const XMLSize_t kNameBuckets = 257;
const XMLSize_t kUserDataBuckets = 109;
const XMLSize_t kNodeListBuckets = 109;

inline XMLSize_t alignSize(XMLSize_t n) { return XMLPlatformUtils::alignPointerForNewBlockAllocation(n); }

// The shift drops the low three bits, which are zero for addresses aligned to 8 bytes and would
// leave most buckets unused. Address 4096 becomes 512, and 512 % 109 gives bucket 76.
inline XMLSize_t ptrBucket(const void* p, XMLSize_t modulus) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 3) % modulus;
}

// Slot of a pointer in a table whose size is a power of two.
inline XMLSize_t ptrSlot(const void* p, XMLSize_t capacity) {
    // The product wraps at 64 bits. Its upper half is used because those bits depend on more of
    // the address than the lowest ones do. The mask equals a modulo only for a power of two:
    // capacity 64 gives mask 63.
    const std::uint64_t h = (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) >> 3) *
                            0x9E3779B97F4A7C15ull;
    return static_cast<XMLSize_t>(h >> 32) & (capacity - 1);
}
}  // namespace

// A pooled string with its chain link. The characters follow the header in the same allocation, so
// fString is declared with one element but really has fLength + 1, terminator included.
struct DOMDocumentImpl::PoolEntry {
    PoolEntry* fNext;
    XMLSize_t fLength;
    // Which name rules the string was checked against, and what they said.
    unsigned short fNameChecks;
    XMLCh fString[1];
};

namespace {
// Each XML version has a bit for "checked" and one for "valid", because a name can be good in one
// version and bad in the other. A name tried under both and valid only in 1.1 ends up with 0x1 +
// 0x4 + 0x8 = 0xD.
enum : unsigned short { kChecked10 = 0x1, kValid10 = 0x2, kChecked11 = 0x4, kValid11 = 0x8 };

// Both strings must have at least n characters; callers compare the lengths first.
inline bool sameChars(const XMLCh* a, const XMLCh* b, XMLSize_t n) {
    for (XMLSize_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}
}  // namespace

// A slot of the open-addressed table from nodes to their child lists. A null fNode marks a free
// slot and ends a probe.
struct DOMDocumentImpl::ChildListSlot {
    const DOMNode* fNode;
    DOMNodeListImpl* fList;
};

// One key and value of one node. Records of different nodes share a bucket chain, so both fNode
// and fKey must match. The key is a pooled string and is compared by address.
struct DOMDocumentImpl::UserDataRecord {
    UserDataRecord* fNext;
    const DOMNodeImpl* fNode;
    const XMLCh* fKey;
    void* fData;
    DOMUserDataHandler* fHandler;
};

// A chain entry of the cache of tag name lists, allocated in the document heap together with the
// list it points to.
struct DOMDocumentImpl::DeepListEntry {
    DeepListEntry* fNext;
    DOMDeepNodeListImpl* fList;
};

// ---------------------------------------------------------------------------
//  Construction and destruction
// ---------------------------------------------------------------------------
DOMDocumentImpl::DOMDocumentImpl(DOMImplementation* domImpl, MemoryManager* const manager)
    : fNode(this, nullptr), fParent(this, this), fDOMImplementation(domImpl), fMemoryManager(manager) {
    initialize();
}

// Builds a document with an optional document type and root element. A null qualifiedName gives no
// root, and is an error if a namespace is given with it.
DOMDocumentImpl::DOMDocumentImpl(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                 DOMDocumentType* doctype, DOMImplementation* domImpl,
                                 MemoryManager* const manager)
    : fNode(this, nullptr), fParent(this, this), fDOMImplementation(domImpl), fMemoryManager(manager) {
    // The pointers must be null before the try block, since the handler below walks the block
    // lists.
    initialize();
    try {
        // Everything is checked before the document type is taken over.
        if (!qualifiedName && namespaceURI) throwDOMException(DOMException::NAMESPACE_ERR);
        if (doctype && doctype->getOwnerDocument() && doctype->getOwnerDocument() != this)
            throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
        // The root is created before the document type is attached, so a bad name throws while
        // doctype is still untouched. The type is then appended ahead of the root to get the right
        // order in the tree.
        DOMElement* root = qualifiedName ? createElementNS(namespaceURI, qualifiedName) : nullptr;
        if (doctype) appendChild(doctype);
        if (root) appendChild(root);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the heap and the
        // child list table have to be freed here.
        deleteHeap();
        if (fChildLists) fMemoryManager->deallocate(fChildLists);
        throw;
    }
}

// Gives each table and counter its empty state without allocating anything. Most tables are built
// on first use, and null is how the other methods recognise that they do not exist yet.
void DOMDocumentImpl::initialize() {
    fCurrentBlock = nullptr;
    fFreePtr = nullptr;
    fFreeBytesRemaining = 0;
    fCurrentSingletonBlock = nullptr;
    fHeapAllocSize = XMLInitializer::getInitialDOMHeapAllocSize();
    // Each entry heads a free list for one node type.
    for (auto& r : fRecycleNodes) r = nullptr;
    fNameTable = nullptr;
    fLastPooled = nullptr;
    fChildLists = nullptr;
    fChildListCapacity = 0;
    fChildListCount = 0;
    fRecycleBuffers = nullptr;
    fRecycleBufferCount = 0;
    fRecycleBufferCapacity = 0;
    fUserDataTable = nullptr;
    fUserDataCount = 0;
    fNodeIDMap = nullptr;
    fNodeListPool = nullptr;
    fRanges = nullptr;
    fRangeCount = 0;
    fRangeCapacity = 0;
    fDocType = nullptr;
    fDocElement = nullptr;
    fXmlVersion = nullptr;
    fXmlEncoding = nullptr;
    fInputEncoding = nullptr;
    fXmlStandalone = false;
    fDocumentURI = nullptr;
    fErrorChecking = true;
    fChanges = 0;
    // Comes into force before the first allocation, as nothing above it uses the manager.
    if (!fMemoryManager) fMemoryManager = XMLPlatformUtils::fgMemoryManager;
}

// Ranges go first because detaching them needs both the range list and the nodes. The user data
// records, recycle array and child list table come from the memory manager and not from the heap,
// so deleteHeap does not cover them. No handlers are called here; release does that beforehand.
DOMDocumentImpl::~DOMDocumentImpl() {
    // Detaching takes each range off the list.
    while (fRangeCount) fRanges[fRangeCount - 1]->detach();
    if (fRanges) fMemoryManager->deallocate(fRanges);
    if (fUserDataTable) {
        for (XMLSize_t b = 0; b < kUserDataBuckets; ++b) {
            UserDataRecord* r = fUserDataTable[b];
            while (r) {
                // The link is read before the record that holds it is freed.
                UserDataRecord* next = r->fNext;
                fMemoryManager->deallocate(r);
                r = next;
            }
        }
        fMemoryManager->deallocate(fUserDataTable);
    }
    if (fRecycleBuffers) fMemoryManager->deallocate(fRecycleBuffers);
    delete fNodeIDMap;
    deleteHeap();
    if (fChildLists) fMemoryManager->deallocate(fChildLists);
}

// ---------------------------------------------------------------------------
//  Heap
// ---------------------------------------------------------------------------
void DOMDocumentImpl::setMemoryAllocationBlockSize(XMLSize_t size) {
    // Smaller sizes are ignored without an error. With a limit of M, a size of M + 4 is accepted
    // although its block has only M - 4 usable bytes; allocate then serves a request for M as a
    // large one.
    if (size > XMLInitializer::getMaxDOMSubAllocationSize()) fHeapAllocSize = size;
}

// Gives one request a block of its own, linked at the head of the singleton list. Unlike pieces of
// shared blocks, such a block can be freed early through release(void*).
void* DOMDocumentImpl::allocateLarge(XMLSize_t amount) {
    char* block = static_cast<char*>(fMemoryManager->allocate(kLargeHeader + amount));
    *reinterpret_cast<void**>(block) = fCurrentSingletonBlock;
    fCurrentSingletonBlock = block;
    return block + kLargeHeader;
}

// Cuts storage from the current block and starts a new block when the rest is too small. The
// unused rest of the old block is given up until the heap is deleted. Pieces are not freed one by
// one.
void* DOMDocumentImpl::allocate(XMLSize_t amount) {
    amount = alignSize(amount);
    if (amount > XMLInitializer::getMaxDOMSubAllocationSize()) return allocateLarge(amount);
    if (amount > fFreeBytesRemaining) {
        // A request that a fresh block could not hold is served on its own.
        if (fHeapAllocSize < kBlockHeader || amount > fHeapAllocSize - kBlockHeader) return allocateLarge(amount);
        char* block = static_cast<char*>(fMemoryManager->allocate(fHeapAllocSize));
        *reinterpret_cast<void**>(block) = fCurrentBlock;
        // The new block becomes the head of the list, and its first bytes link to the one before,
        // which lets deleteHeap find them all.
        fCurrentBlock = block;
        fFreePtr = block + kBlockHeader;
        fFreeBytesRemaining = fHeapAllocSize - kBlockHeader;
        const XMLSize_t maxSize = XMLInitializer::getMaxDOMHeapAllocSize();
        // Blocks double in size up to the maximum, so large documents need few of them. A start of
        // 16 KB and a limit of 100 KB would give 16, 32, 64, 100, 100. A size already above the
        // limit is kept.
        if (fHeapAllocSize < maxSize) {
            fHeapAllocSize *= 2;
            if (fHeapAllocSize > maxSize) fHeapAllocSize = maxSize;
        }
    }
    void* result = fFreePtr;
    fFreePtr += amount;
    fFreeBytesRemaining -= amount;
    return result;
}

// Takes the most recently released storage of this type if there is some. The amount is not
// compared, so all objects stored under one type must have the same size.
void* DOMDocumentImpl::allocate(XMLSize_t amount, NodeObjectType type) {
    if (static_cast<unsigned>(type) < 13 && fRecycleNodes[type]) {
        void* storage = fRecycleNodes[type];
        // The first pointer-sized bytes of free storage hold the link to the next free piece.
        fRecycleNodes[type] = *static_cast<void**>(storage);
        return storage;
    }
    return allocate(amount);
}

// Puts dead storage on the free list of its type. The link overwrites the start of the former
// object, so its destructor must have run. A type outside the table is ignored, and that storage
// stays unused until the heap goes.
void DOMDocumentImpl::releaseStorage(void* storage, NodeObjectType type) {
    if (!storage || static_cast<unsigned>(type) >= 13) return;
    *static_cast<void**>(storage) = fRecycleNodes[type];
    fRecycleNodes[type] = storage;
}

void DOMDocumentImpl::release(DOMNode* object, NodeObjectType type) {
    if (!object) return;
    // The destructor is called directly because the storage belongs to the heap and cannot be
    // deleted. The address is then reused as it is, so the DOMNode part must lie where the
    // allocation began.
    object->~DOMNode();
    releaseStorage(static_cast<void*>(object), type);
}

// Frees a large block given the address that allocateLarge returned. The list is searched from its
// head, so the cost grows with the number of large blocks. A pointer from a shared block is not
// found and the call does nothing.
void DOMDocumentImpl::release(void* oldBuffer) {
    if (!oldBuffer) return;
    // Holds the address of the link and not the block, so the head and inner blocks are unlinked
    // in the same way.
    void** link = &fCurrentSingletonBlock;
    while (*link) {
        char* block = static_cast<char*>(*link);
        if (block + kLargeHeader == oldBuffer) {
            *link = *reinterpret_cast<void**>(block);
            fMemoryManager->deallocate(block);
            return;
        }
        link = reinterpret_cast<void**>(block);
    }
}

// Returns the blocks without running destructors of the nodes in them. It then clears the pointers
// that led into those blocks, so that the object can still be taken apart or hold new data.
// Pointers to such storage held elsewhere are dead from here on.
void DOMDocumentImpl::deleteHeap() {
    while (fCurrentBlock) {
        // The link sits inside the block, so it has to be read before the block is freed.
        void* next = *static_cast<void**>(fCurrentBlock);
        fMemoryManager->deallocate(fCurrentBlock);
        fCurrentBlock = next;
    }
    while (fCurrentSingletonBlock) {
        void* next = *static_cast<void**>(fCurrentSingletonBlock);
        fMemoryManager->deallocate(fCurrentSingletonBlock);
        fCurrentSingletonBlock = next;
    }
    fFreePtr = nullptr;
    fFreeBytesRemaining = 0;
    for (auto& r : fRecycleNodes) r = nullptr;
    fNameTable = nullptr;
    fLastPooled = nullptr;
    fNodeListPool = nullptr;
    fRecycleBufferCount = 0;
    // The child lists lived in the heap.
    for (XMLSize_t i = 0; i < fChildListCapacity; ++i) fChildLists[i] = ChildListSlot{nullptr, nullptr};
    fChildListCount = 0;
}

// Copies a string into the document heap, where it lives as long as the document. Null stays null
// and an empty string gives an empty copy.
XMLCh* DOMDocumentImpl::cloneString(const XMLCh* src) {
    if (!src) return nullptr;
    const XMLSize_t len = XMLString::stringLen(src);
    XMLCh* copy = static_cast<XMLCh*>(allocate((len + 1) * sizeof(XMLCh)));
    std::memcpy(copy, src, (len + 1) * sizeof(XMLCh));
    return copy;
}

DOMDocumentImpl::PoolEntry** DOMDocumentImpl::findPoolLink(const XMLCh* src, XMLSize_t n) {
    return findPoolLink(src, n, XMLString::hashN(src, n, kNameBuckets));
}

// Returns the address of the link that leads to the matching entry, or of the null link at the end
// of the chain if there is none. addPoolEntry can therefore write straight to it without a second
// search. The bucket must be the hashN value of the same n characters.
DOMDocumentImpl::PoolEntry** DOMDocumentImpl::findPoolLink(const XMLCh* src, XMLSize_t n, XMLSize_t bucket) {
    if (!fNameTable) {
        fNameTable = static_cast<PoolEntry**>(allocate(kNameBuckets * sizeof(PoolEntry*)));
        for (XMLSize_t i = 0; i < kNameBuckets; ++i) fNameTable[i] = nullptr;
    }
    PoolEntry** link = &fNameTable[bucket];
    while (*link) {
        PoolEntry* e = *link;
        if (e->fLength == n && sameChars(e->fString, src, n)) return link;
        link = &e->fNext;
    }
    return link;
}

DOMDocumentImpl::PoolEntry* DOMDocumentImpl::addPoolEntry(PoolEntry** link, const XMLCh* src, XMLSize_t n) {
    // The size counts from the start of fString, so the element already declared there is not
    // counted twice.
    PoolEntry* e = static_cast<PoolEntry*>(allocate(offsetof(PoolEntry, fString) + (n + 1) * sizeof(XMLCh)));
    e->fNext = nullptr;
    e->fLength = n;
    // No bits set means that the string has not been tested as a name; getPooledName tests it when
    // it is first used as one.
    e->fNameChecks = 0;
    // Only n characters are copied and the terminator is written separately, because src may run
    // on, as with the prefix of a qualified name.
    std::memcpy(e->fString, src, n * sizeof(XMLCh));
    e->fString[n] = 0;
    *link = e;
    return e;
}

// Pools the first n characters of src. Equal strings return the same address for as long as the
// heap lives, which is what comparisons by address depend on.
const XMLCh* DOMDocumentImpl::getPooledNString(const XMLCh* src, XMLSize_t n) {
    if (!src) return nullptr;
    PoolEntry** link = findPoolLink(src, n);
    PoolEntry* e = *link ? *link : addPoolEntry(link, src, n);
    fLastPooled = e->fString;
    return e->fString;
}

const XMLCh* DOMDocumentImpl::getPooledString(const XMLCh* src) {
    if (!src) return nullptr;
    // The string the pool handed out last is its own pooled copy.
    if (src == fLastPooled) return src;
    return getPooledNString(src, XMLString::stringLen(src));
}

// Checks a name and pools it, remembering the verdict in the entry so that repeated names are not
// scanned again. Null, empty and invalid names throw. The returned pointer is the pooled copy and
// not the argument.
const XMLCh* DOMDocumentImpl::getPooledName(const XMLCh* name) {
    if (!name || !*name) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    // Length and XMLString::hashN's value in one pass over the name.
    XMLUInt64 h = name[0];
    const XMLCh* end = name + 1;
    for (; *end; ++end) h = (h * 38) + (h >> 24) + static_cast<XMLUInt64>(*end);
    const XMLSize_t n = static_cast<XMLSize_t>(end - name);
    const bool xml11 = isXML11();
    // The rules depend on the version set now. A name checked as 1.0 is tested again when the
    // document has become 1.1.
    const unsigned short checked = xml11 ? kChecked11 : kChecked10;
    const unsigned short valid = xml11 ? kValid11 : kValid10;
    PoolEntry** link = findPoolLink(name, n, static_cast<XMLSize_t>(h % kNameBuckets));
    PoolEntry* e = *link;
    if (!e) {
        // Only valid names join the pool here.
        if (!isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
        e = addPoolEntry(link, name, n);
        e->fNameChecks = static_cast<unsigned short>(checked | valid);
    } else if (!(e->fNameChecks & checked)) {
        // The string got in by another way, such as getPooledString, or was checked only for the
        // other version. A failure is recorded as well, with the checked bit but no valid bit, so
        // that next time it throws without a new scan.
        e->fNameChecks = static_cast<unsigned short>(e->fNameChecks | checked | (isXMLName(name) ? valid : 0));
    }
    if (!(e->fNameChecks & valid)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    fLastPooled = e->fString;
    return e->fString;
}

// Looks a string up without adding it. Null tells the caller that nothing can be stored under this
// string, and asking for unknown keys does not make the pool grow.
const XMLCh* DOMDocumentImpl::findPooledString(const XMLCh* src) const {
    if (!src || !fNameTable) return nullptr;
    const XMLSize_t n = XMLString::stringLen(src);
    for (PoolEntry* e = fNameTable[XMLString::hashN(src, n, kNameBuckets)]; e; e = e->fNext)
        if (e->fLength == n && sameChars(e->fString, src, n)) return e->fString;
    return nullptr;
}

// Returns the one list object kept for a node and creates it on the first request. Room is made
// before the search, so the later insertion finds a free slot and the probe loop is sure to end.
DOMNodeList* DOMDocumentImpl::getChildNodeList(const DOMNode* node) {
    // With 64 slots and 31 lists, 2 * 32 = 64 still fits. With 32 lists, 66 is over and the table
    // grows to 128.
    if (2 * (fChildListCount + 1) > fChildListCapacity) {
        // Kept at most half full; the capacity is a power of two.
        const XMLSize_t newCap = fChildListCapacity ? fChildListCapacity * 2 : 64;
        ChildListSlot* grown = static_cast<ChildListSlot*>(fMemoryManager->allocate(newCap * sizeof(ChildListSlot)));
        for (XMLSize_t i = 0; i < newCap; ++i) grown[i] = ChildListSlot{nullptr, nullptr};
        for (XMLSize_t i = 0; i < fChildListCapacity; ++i) {
            if (!fChildLists[i].fNode) continue;
            // Slots depend on the capacity, so the entries are placed anew and cannot be copied
            // across by index.
            XMLSize_t j = ptrSlot(fChildLists[i].fNode, newCap);
            while (grown[j].fNode) j = (j + 1) & (newCap - 1);
            grown[j] = fChildLists[i];
        }
        if (fChildLists) fMemoryManager->deallocate(fChildLists);
        fChildLists = grown;
        fChildListCapacity = newCap;
    }
    // Probing starts at the hashed slot and wraps around the end. A free slot proves that the node
    // is not in the table, because entries are not removed one at a time.
    XMLSize_t i = ptrSlot(node, fChildListCapacity);
    while (fChildLists[i].fNode) {
        if (fChildLists[i].fNode == node) return fChildLists[i].fList;
        i = (i + 1) & (fChildListCapacity - 1);
    }
    DOMNodeListImpl* list = new (this) DOMNodeListImpl(node);
    fChildLists[i] = ChildListSlot{node, list};
    ++fChildListCount;
    return list;
}

// Takes a waiting buffer, searching from the newest for one of at least nMinSize. If all are too
// small, the newest is returned anyway, so the caller must be ready for it to grow. With
// capacities 32, 64, 16, a request for 50 takes the 64, and one for 100 takes the 16.
DOMBuffer* DOMDocumentImpl::popBuffer(XMLSize_t nMinSize) {
    if (!fRecycleBufferCount) return nullptr;
    for (XMLSize_t i = fRecycleBufferCount; i-- > 0;) {
        DOMBuffer* b = fRecycleBuffers[i];
        if (b->getCapacity() >= nMinSize) {
            // Closing the gap by shifting keeps the order of release.
            for (XMLSize_t j = i; j + 1 < fRecycleBufferCount; ++j) fRecycleBuffers[j] = fRecycleBuffers[j + 1];
            --fRecycleBufferCount;
            return b;
        }
    }
    return fRecycleBuffers[--fRecycleBufferCount];
}

// Keeps a buffer for later nodes. The caller must drop its own pointer, as the next popBuffer may
// hand the buffer to another node. The array starts at 15 entries and doubles when it is full.
void DOMDocumentImpl::releaseBuffer(DOMBuffer* buffer) {
    if (!buffer) return;
    if (fRecycleBufferCount == fRecycleBufferCapacity) {
        const XMLSize_t newCap = fRecycleBufferCapacity ? fRecycleBufferCapacity * 2 : 15;
        DOMBuffer** grown = static_cast<DOMBuffer**>(fMemoryManager->allocate(newCap * sizeof(DOMBuffer*)));
        for (XMLSize_t i = 0; i < fRecycleBufferCount; ++i) grown[i] = fRecycleBuffers[i];
        if (fRecycleBuffers) fMemoryManager->deallocate(fRecycleBuffers);
        fRecycleBuffers = grown;
        fRecycleBufferCapacity = newCap;
    }
    fRecycleBuffers[fRecycleBufferCount++] = buffer;
}

// ---------------------------------------------------------------------------
//  Tree rules
// ---------------------------------------------------------------------------
bool DOMDocumentImpl::isKidOK(const DOMNode* parent, const DOMNode* child) {
    return isKidOK(parent, child, child->getNodeType());
}

// Tells whether a node of childType may stand directly under parent. Each set is a bit mask
// indexed by node type, so the test is one AND. It looks only at the kinds of the two nodes; how
// many elements or document types a document has is the business of checkDocumentRules.
bool DOMDocumentImpl::isKidOK(const DOMNode* parent, const DOMNode* child, DOMNode::NodeType childType) {
    static const unsigned kContent = (1u << DOMNode::ELEMENT_NODE) | (1u << DOMNode::TEXT_NODE) |
                                     (1u << DOMNode::CDATA_SECTION_NODE) |
                                     (1u << DOMNode::ENTITY_REFERENCE_NODE) |
                                     (1u << DOMNode::PROCESSING_INSTRUCTION_NODE) |
                                     (1u << DOMNode::COMMENT_NODE);
    static const unsigned kDocKids = (1u << DOMNode::ELEMENT_NODE) | (1u << DOMNode::PROCESSING_INSTRUCTION_NODE) |
                                     (1u << DOMNode::COMMENT_NODE) | (1u << DOMNode::DOCUMENT_TYPE_NODE);
    static const unsigned kAttrKids = (1u << DOMNode::TEXT_NODE) | (1u << DOMNode::ENTITY_REFERENCE_NODE);
    const unsigned bit = 1u << childType;
    switch (parent->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
    case DOMNode::ENTITY_REFERENCE_NODE:
    case DOMNode::ENTITY_NODE:
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
        return (kContent & bit) != 0;
    case DOMNode::DOCUMENT_NODE: {
        if (kDocKids & bit) return true;
        if (childType != DOMNode::TEXT_NODE) return false;
        // Text is accepted in a document only if it is empty or all white space, judged by the
        // rules of the document's XML version.
        const XMLCh* data = child->getNodeValue();
        const XMLSize_t len = domstr::length(data);
        if (!len) return true;
        // The cast goes down in two steps, through DOMDocument, to reach the implementation.
        const DOMDocumentImpl* doc = static_cast<const DOMDocumentImpl*>(static_cast<const DOMDocument*>(parent));
        return doc->isXML11() ? XMLChar1_1::isAllSpaces(data, len) : XMLChar1_0::isAllSpaces(data, len);
    }
    case DOMNode::ATTRIBUTE_NODE:
        return (kAttrKids & bit) != 0;
    default:
        return false;
    }
}

bool DOMDocumentImpl::isXMLName(const XMLCh* s) const {
    if (!s || !*s) return false;
    return isXML11() ? XMLChar1_1::isValidName(s) : XMLChar1_0::isValidName(s);
}

// Splits a qualified name into pooled parts. "a:bc" gives prefix "a" and local name "bc"; "bc"
// gives a null prefix and a local name that is the same pointer as name.
void DOMDocumentImpl::poolQualifiedName(const XMLCh* qualifiedName, const XMLCh*& name, const XMLCh*& prefix,
                                        const XMLCh*& localName) {
    name = getPooledString(qualifiedName);
    const int index = indexofQualifiedName(qualifiedName);
    if (index < 0) throwDOMException(DOMException::NAMESPACE_ERR);
    if (index == 0) {
        prefix = nullptr;
        localName = name;
        return;
    }
    prefix = getPooledNString(qualifiedName, static_cast<XMLSize_t>(index));
    localName = getPooledString(qualifiedName + index + 1);
    // Both halves are tested because a valid whole can hide a bad part: "a:1" is a name, but "1"
    // is not.
    if (!isXMLName(prefix) || !isXMLName(localName)) throwDOMException(DOMException::NAMESPACE_ERR);
}

// Returns the position of the colon, 0 if there is none, and -1 for a malformed name. Zero is free
// to mean "no prefix" because a leading colon counts as malformed. So "b" gives 0, "a:b" gives 1,
// and ":b", "a:", "a:b:c" and an empty name give -1.
int DOMDocumentImpl::indexofQualifiedName(const XMLCh* qName) {
    const XMLSize_t len = domstr::length(qName);
    if (!len) return -1;
    int index = -1;
    int count = 0;
    for (XMLSize_t i = 0; i < len; ++i) {
        if (qName[i] == u':') {
            index = static_cast<int>(i);
            ++count;
        }
    }
    if (count == 0) return 0;
    if (count > 1 || index == 0 || index == static_cast<int>(len) - 1) return -1;
    return index;
}

// Throws if the insertion would leave more than one element or more than one document type. A
// fragment is counted by its children, since they are what gets inserted. It must run before the
// tree is changed.
void DOMDocumentImpl::checkDocumentRules(DOMNode* newChild, const DOMNode* replacing) const {
    if (!newChild) return;
    XMLSize_t elements = 0, doctypes = 0;
    auto countNode = [&](const DOMNode* n) {
        if (n->getNodeType() == DOMNode::ELEMENT_NODE) ++elements;
        else if (n->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE) ++doctypes;
    };
    if (newChild->getNodeType() == DOMNode::DOCUMENT_FRAGMENT_NODE) {
        for (DOMNode* k = newChild->getFirstChild(); k; k = k->getNextSibling()) countNode(k);
    } else {
        countNode(newChild);
    }
    // The present root does not count if it is being replaced or is itself the node being moved.
    // Appending a second element gives 1 + 1 = 2 and throws; replacing the root gives 1 and
    // passes.
    if (fDocElement && fDocElement != replacing && fDocElement != newChild) ++elements;
    if (fDocType && fDocType != replacing && fDocType != newChild) ++doctypes;
    // A count above one matters only when the new node could have added to it, so comments and
    // white space are not refused on this ground.
    if ((elements > 1 && (newChild->getNodeType() == DOMNode::ELEMENT_NODE ||
                          newChild->getNodeType() == DOMNode::DOCUMENT_FRAGMENT_NODE)) ||
        (doctypes > 1 && (newChild->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE ||
                          newChild->getNodeType() == DOMNode::DOCUMENT_FRAGMENT_NODE)))
        throwDOMException(DOMException::HIERARCHY_REQUEST_ERR);
}

// Inserts a node that has passed the checks, then finds the root element and document type again
// by a scan of the children. The scan covers fragments, which can bring in either or both at once.
DOMNode* DOMDocumentImpl::insertChecked(DOMNode* newChild, DOMNode* refChild) {
    DOMNode* result = fParent.insertBefore(newChild, refChild);
    fDocElement = nullptr;
    fDocType = nullptr;
    for (DOMNode* c = fParent.fFirstChild; c; c = c->getNextSibling()) {
        if (!fDocElement && c->getNodeType() == DOMNode::ELEMENT_NODE) fDocElement = static_cast<DOMElement*>(c);
        if (!fDocType && c->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE) fDocType = static_cast<DOMDocumentType*>(c);
    }
    return result;
}

DOMNode* DOMDocumentImpl::insertBefore(DOMNode* newChild, DOMNode* refChild) {
    // The general checks come even before the shortcut for a node inserted before itself, so an
    // invalid request still throws.
    fParent.checkInsert(newChild, refChild);
    if (newChild == refChild) return newChild;
    checkDocumentRules(newChild, nullptr);
    return insertChecked(newChild, refChild);
}

DOMNode* DOMDocumentImpl::appendChild(DOMNode* newChild) { return insertBefore(newChild, nullptr); }

DOMNode* DOMDocumentImpl::replaceChild(DOMNode* newChild, DOMNode* oldChild) {
    // Replacing a node by itself skips the document rules and is left to the parent part.
    if (newChild == oldChild) return fParent.replaceChild(newChild, oldChild);
    fParent.checkInsert(newChild, oldChild);
    checkDocumentRules(newChild, oldChild);
    // The new node goes in before the old one leaves. For a moment there can be two elements; the
    // scan takes the first, which is the new one, so removing the old root does not clear
    // fDocElement.
    insertChecked(newChild, oldChild);
    return removeChild(oldChild);
}

DOMNode* DOMDocumentImpl::removeChild(DOMNode* oldChild) {
    // The cached pointers are cleared only after the removal, so they stay correct if it throws.
    fParent.removeChild(oldChild);
    if (oldChild == fDocElement) fDocElement = nullptr;
    if (oldChild == fDocType) fDocType = nullptr;
    return oldChild;
}

// ---------------------------------------------------------------------------
//  DOMNode operations of the document
// ---------------------------------------------------------------------------
const XMLCh* DOMDocumentImpl::getNodeName() const { return kDocName; }
const XMLCh* DOMDocumentImpl::getNodeValue() const { return nullptr; }
DOMNode::NodeType DOMDocumentImpl::getNodeType() const { return DOCUMENT_NODE; }
DOMNode* DOMDocumentImpl::getParentNode() const { return nullptr; }
DOMNodeList* DOMDocumentImpl::getChildNodes() const { return fParent.getChildNodes(); }
DOMNode* DOMDocumentImpl::getFirstChild() const { return fParent.getFirstChild(); }
DOMNode* DOMDocumentImpl::getLastChild() const { return fParent.getLastChild(); }
DOMNode* DOMDocumentImpl::getPreviousSibling() const { return nullptr; }
DOMNode* DOMDocumentImpl::getNextSibling() const { return nullptr; }
DOMNamedNodeMap* DOMDocumentImpl::getAttributes() const { return nullptr; }
DOMDocument* DOMDocumentImpl::getOwnerDocument() const { return nullptr; }
bool DOMDocumentImpl::hasChildNodes() const { return fParent.hasChildNodes(); }
void DOMDocumentImpl::setNodeValue(const XMLCh*) {}
void DOMDocumentImpl::normalize() { fParent.normalize(); }
const XMLCh* DOMDocumentImpl::getNamespaceURI() const { return nullptr; }
const XMLCh* DOMDocumentImpl::getPrefix() const { return nullptr; }
const XMLCh* DOMDocumentImpl::getLocalName() const { return nullptr; }
void DOMDocumentImpl::setPrefix(const XMLCh*) {}
bool DOMDocumentImpl::hasAttributes() const { return false; }
bool DOMDocumentImpl::isSameNode(const DOMNode* other) const { return fNode.isSameNode(other); }
bool DOMDocumentImpl::isEqualNode(const DOMNode* arg) const { return fParent.isEqualNode(arg); }
void* DOMDocumentImpl::setUserData(const XMLCh* key, void* data, DOMUserDataHandler* handler) {
    return fNode.setUserData(key, data, handler);
}
void* DOMDocumentImpl::getUserData(const XMLCh* key) const { return fNode.getUserData(key); }
const XMLCh* DOMDocumentImpl::getBaseURI() const { return fDocumentURI; }
short DOMDocumentImpl::compareDocumentPosition(const DOMNode* other) const {
    return fNode.compareDocumentPosition(other);
}
const XMLCh* DOMDocumentImpl::getTextContent() const { return fNode.getTextContent(); }
void DOMDocumentImpl::setTextContent(const XMLCh*) {}
const XMLCh* DOMDocumentImpl::lookupPrefix(const XMLCh* uri) const { return fNode.lookupPrefix(uri); }
bool DOMDocumentImpl::isDefaultNamespace(const XMLCh* uri) const { return fNode.isDefaultNamespace(uri); }
const XMLCh* DOMDocumentImpl::lookupNamespaceURI(const XMLCh* prefix) const {
    return fNode.lookupNamespaceURI(prefix);
}

// Adds two features of this implementation to those the node part knows. A leading "+" is skipped
// before the comparison, which ignores ASCII case.
bool DOMDocumentImpl::isSupported(const XMLCh* feature, const XMLCh* version) const {
    if (feature) {
        const XMLCh* f = (*feature == u'+') ? feature + 1 : feature;
        if (XMLString::compareIStringASCII(f, kMemoryManagerFeature) == 0 ||
            XMLString::compareIStringASCII(f, kDocumentImplFeature) == 0)
            return true;
    }
    return fNode.isSupported(feature, version);
}

// The result is a void pointer, so callers must cast it back to the exact type: DOMMemoryManager
// for the first feature and DOMDocumentImpl for the second. The two addresses can differ, as they
// are different parts of one object.
void* DOMDocumentImpl::getFeature(const XMLCh* feature, const XMLCh*) const {
    if (XMLString::compareIStringASCII(feature, kMemoryManagerFeature) == 0)
        return static_cast<DOMMemoryManager*>(const_cast<DOMDocumentImpl*>(this));
    if (XMLString::compareIStringASCII(feature, kDocumentImplFeature) == 0)
        return const_cast<DOMDocumentImpl*>(this);
    return nullptr;
}

DOMNode* DOMDocumentImpl::cloneNode(bool deep) const {
    // The copy is an independent document with a heap of its own, using the same memory manager.
    DOMDocumentImpl* newdoc = new (fMemoryManager) DOMDocumentImpl(fDOMImplementation, fMemoryManager);
    if (fXmlEncoding) newdoc->setXmlEncoding(fXmlEncoding);
    // The pointer can be shared because setXmlVersion stores only static strings. The encoding is
    // copied, as it lives in the old heap. The version is set before any child is imported, since
    // it decides which names are valid.
    newdoc->fXmlVersion = fXmlVersion;
    newdoc->setXmlStandalone(fXmlStandalone);
    if (deep) {
        // Importing with cloningDoc set lets the document type through and keeps unspecified
        // attributes, both of which a normal import leaves out or refuses.
        for (DOMNode* n = getFirstChild(); n; n = n->getNextSibling())
            newdoc->appendChild(newdoc->importNode(n, true, true));
    }
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_CLONED, this, newdoc);
    return newdoc;
}

// Tells user data handlers about the deletion and then destroys the document. The object and its
// nodes must not be used afterwards.
void DOMDocumentImpl::release() {
    // Handlers learn of every node that goes, children before parents.
    if (fUserDataCount) {
        for (DOMNode* c = getFirstChild(); c; c = c->getNextSibling()) releaseDocNotifyUserData(c);
    }
    fNode.callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, this, nullptr);
    delete this;
}

// ---------------------------------------------------------------------------
//  Factories
// ---------------------------------------------------------------------------
DOMRange* DOMDocumentImpl::createRange() {
    DOMRangeImpl* range = new (this) DOMRangeImpl(this, fMemoryManager);
    addRange(range);
    return range;
}

DOMElement* DOMDocumentImpl::createElement(const XMLCh* tagName) {
    const XMLCh* name = getPooledName(tagName);
    return new (this, ELEMENT_OBJECT) DOMElementImpl(this, name);
}

// Takes the name as it is, with no check and no pooling here; the caller answers for it being
// valid.
DOMElement* DOMDocumentImpl::createElementNoCheck(const XMLCh* tagName) {
    return new (this, ELEMENT_OBJECT) DOMElementImpl(this, tagName);
}

// Tests the qualified name as a whole before any storage is taken.
DOMElement* DOMDocumentImpl::createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    if (!isXMLName(qualifiedName)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, ELEMENT_NS_OBJECT) DOMElementNSImpl(this, namespaceURI, qualifiedName);
}

DOMElement* DOMDocumentImpl::createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                             XMLFileLoc lineNum, XMLFileLoc columnNum) {
    if (!isXMLName(qualifiedName)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    // The element is a different class with its line and column, so it is not requested under an
    // object type and does not share a free list with ordinary elements.
    return new (this) XSDElementNSImpl(this, namespaceURI, qualifiedName, lineNum, columnNum);
}

DOMDocumentFragment* DOMDocumentImpl::createDocumentFragment() {
    return new (this, DOCUMENT_FRAGMENT_OBJECT) DOMDocumentFragmentImpl(this);
}

DOMText* DOMDocumentImpl::createTextNode(const XMLCh* data) {
    return new (this, TEXT_OBJECT) DOMTextImpl(this, data);
}

DOMComment* DOMDocumentImpl::createComment(const XMLCh* data) {
    return new (this, COMMENT_OBJECT) DOMCommentImpl(this, data);
}

DOMCDATASection* DOMDocumentImpl::createCDATASection(const XMLCh* data) {
    return new (this, CDATA_SECTION_OBJECT) DOMCDATASectionImpl(this, data);
}

// Only the target has to be a name; the data is passed on unchecked.
DOMProcessingInstruction* DOMDocumentImpl::createProcessingInstruction(const XMLCh* target, const XMLCh* data) {
    if (!isXMLName(target)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, PROCESSING_INSTRUCTION_OBJECT) DOMProcessingInstructionImpl(this, target, data);
}

DOMAttr* DOMDocumentImpl::createAttribute(const XMLCh* name) {
    const XMLCh* pooled = getPooledName(name);
    return new (this, ATTR_OBJECT) DOMAttrImpl(this, pooled);
}

DOMAttr* DOMDocumentImpl::createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    if (!isXMLName(qualifiedName)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, ATTR_NS_OBJECT) DOMAttrNSImpl(this, namespaceURI, qualifiedName);
}

DOMEntityReference* DOMDocumentImpl::createEntityReference(const XMLCh* name) {
    if (!isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, ENTITY_REFERENCE_OBJECT) DOMEntityReferenceImpl(this, name);
}

DOMEntityReference* DOMDocumentImpl::createEntityReferenceByParser(const XMLCh* name, bool cloneChild) {
    // The parser has checked the name already.
    return new (this, ENTITY_REFERENCE_OBJECT) DOMEntityReferenceImpl(this, name, cloneChild);
}

DOMEntity* DOMDocumentImpl::createEntity(const XMLCh* name) {
    if (!isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, ENTITY_OBJECT) DOMEntityImpl(this, name);
}

DOMNotation* DOMDocumentImpl::createNotation(const XMLCh* name) {
    if (!isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, NOTATION_OBJECT) DOMNotationImpl(this, name);
}

DOMDocumentType* DOMDocumentImpl::createDocumentType(const XMLCh* name) {
    if (!isXMLName(name)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, DOCUMENT_TYPE_OBJECT) DOMDocumentTypeImpl(this, name, false);
}

DOMDocumentType* DOMDocumentImpl::createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                                     const XMLCh* systemId) {
    if (!isXMLName(qName)) throwDOMException(DOMException::INVALID_CHARACTER_ERR);
    return new (this, DOCUMENT_TYPE_OBJECT) DOMDocumentTypeImpl(this, qName, publicId, systemId, false);
}

// ---------------------------------------------------------------------------
//  Document properties
// ---------------------------------------------------------------------------
DOMDocumentType* DOMDocumentImpl::getDoctype() const { return fDocType; }
DOMImplementation* DOMDocumentImpl::getImplementation() const { return fDOMImplementation; }
DOMElement* DOMDocumentImpl::getDocumentElement() const { return fDocElement; }
const XMLCh* DOMDocumentImpl::getInputEncoding() const { return fInputEncoding; }
const XMLCh* DOMDocumentImpl::getXmlEncoding() const { return fXmlEncoding; }
bool DOMDocumentImpl::getXmlStandalone() const { return fXmlStandalone; }
void DOMDocumentImpl::setXmlStandalone(bool standalone) { fXmlStandalone = standalone; }
const XMLCh* DOMDocumentImpl::getXmlVersion() const { return fXmlVersion; }
const XMLCh* DOMDocumentImpl::getDocumentURI() const { return fDocumentURI; }
bool DOMDocumentImpl::getStrictErrorChecking() const { return fErrorChecking; }
void DOMDocumentImpl::setStrictErrorChecking(bool strict) { fErrorChecking = strict; }
DOMConfiguration* DOMDocumentImpl::getDOMConfig() const { return nullptr; }
void DOMDocumentImpl::setInputEncoding(const XMLCh* actualEncoding) { fInputEncoding = cloneString(actualEncoding); }
void DOMDocumentImpl::setXmlEncoding(const XMLCh* encoding) { fXmlEncoding = cloneString(encoding); }

// Accepts null, empty, "1.0" and "1.1" and throws for anything else. A static string is stored in
// place of the argument, so the caller's buffer may go away.
void DOMDocumentImpl::setXmlVersion(const XMLCh* version) {
    if (!version)
        fXmlVersion = nullptr;
    else if (!*version)
        fXmlVersion = u"";
    else if (domstr::equals(version, fgXML10))
        fXmlVersion = fgXML10;
    else if (domstr::equals(version, fgXML11))
        fXmlVersion = fgXML11;
    else
        throwDOMException(DOMException::NOT_SUPPORTED_ERR);
}

// Null and empty both clear the URI. Otherwise fixURI writes its result into the document heap; an
// earlier string stays there unused until the document goes.
void DOMDocumentImpl::setDocumentURI(const XMLCh* documentURI) {
    if (domstr::isEmpty(documentURI)) {
        fDocumentURI = nullptr;
        return;
    }
    const XMLSize_t len = XMLString::stringLen(documentURI);
    // The buffer has 10 characters more than the source has, terminator included, and fixURI must
    // stay within that. A URI of 12 characters gets room for 22.
    XMLCh* target = static_cast<XMLCh*>(allocate((len + 9 + 1) * sizeof(XMLCh)));
    XMLString::fixURI(documentURI, target);
    fDocumentURI = target;
}

// The const cast is needed because the lookup may create a list and cache it in the document.
DOMNodeList* DOMDocumentImpl::getElementsByTagName(const XMLCh* tagname) const {
    return const_cast<DOMDocumentImpl*>(this)->getDeepNodeList(this, tagname);
}

DOMNodeList* DOMDocumentImpl::getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const {
    return const_cast<DOMDocumentImpl*>(this)->getDeepNodeList(this, namespaceURI, localName);
}

// Answers from the map of ID attributes. Before the first ID is registered there is no map, and
// the result is null.
DOMElement* DOMDocumentImpl::getElementById(const XMLCh* elementId) const {
    if (!fNodeIDMap) return nullptr;
    DOMAttr* attr = fNodeIDMap->find(elementId);
    return attr ? attr->getOwnerElement() : nullptr;
}

// The size matters only on the call that creates the map; later calls get the existing one
// whatever they pass.
DOMNodeIDMap* DOMDocumentImpl::getOrCreateNodeIDMap(XMLSize_t size) {
    if (!fNodeIDMap) fNodeIDMap = new (fMemoryManager) DOMNodeIDMap(size, this);
    return fNodeIDMap;
}


void DOMDocumentImpl::normalizeDocument() {
    DOMNormalizer normalizer(fMemoryManager);
    normalizer.normalizeDocument(this);
}

// ---------------------------------------------------------------------------
//  Import, adoption and renaming
// ---------------------------------------------------------------------------
DOMNode* DOMDocumentImpl::importNode(const DOMNode* source, bool deep) { return importNode(source, deep, false); }

// Copies a node from this or another document into this one, recursing into what belongs to it.
// With cloningDoc set it serves cloneNode: document types are allowed, unspecified attributes are
// kept, and handlers hear NODE_CLONED instead of NODE_IMPORTED. The copy has no parent; the caller
// attaches it.
DOMNode* DOMDocumentImpl::importNode(const DOMNode* source, bool deep, bool cloningDoc) {
    DOMNode* newnode = nullptr;
    bool importChildren = deep;
    switch (source->getNodeType()) {
    case ELEMENT_NODE: {
        const DOMElement* src = static_cast<const DOMElement*>(source);
        // A local name shows that the source was made with the namespace methods, so the copy is
        // made the same way. Otherwise the plain factory is used.
        DOMElement* el = src->getLocalName() ? createElementNS(src->getNamespaceURI(), src->getNodeName())
                                             : createElement(src->getNodeName());
        static_cast<DOMElementImpl*>(el)->setSchemaTypeInfo(
            static_cast<const DOMTypeInfoImpl*>(src->getSchemaTypeInfo()));
        if (DOMNamedNodeMap* srcattr = src->getAttributes()) {
            const XMLSize_t count = srcattr->getLength();
            for (XMLSize_t i = 0; i < count; ++i) {
                const DOMAttr* attr = static_cast<const DOMAttr*>(srcattr->item(i));
                // Unspecified attributes are defaults of the source document, so a plain import
                // leaves them behind.
                if (!attr->getSpecified() && !cloningDoc) continue;
                DOMAttr* nattr = static_cast<DOMAttr*>(importNode(attr, true, cloningDoc));
                if (attr->getLocalName())
                    el->setAttributeNodeNS(nattr);
                else
                    el->setAttributeNode(nattr);
                // The specified flag is carried over once the value is in and the attribute is
                // attached. The ID is registered last, when the attribute already has its owner
                // element, which getElementById returns.
                static_cast<DOMAttrImpl*>(nattr)->setSpecified(attr->getSpecified());
                if (attr->isId()) static_cast<DOMAttrImpl*>(nattr)->addAttrToIDNodeMap();
            }
        }
        newnode = el;
        break;
    }
    case ATTRIBUTE_NODE: {
        const DOMAttr* src = static_cast<const DOMAttr*>(source);
        DOMAttr* attr = src->getLocalName() ? createAttributeNS(src->getNamespaceURI(), src->getNodeName())
                                            : createAttribute(src->getNodeName());
        static_cast<DOMAttrImpl*>(attr)->setSchemaTypeInfo(
            static_cast<const DOMTypeInfoImpl*>(src->getSchemaTypeInfo()));
        newnode = attr;
        // An attribute's children are its value, so they are copied even when deep is false.
        importChildren = true;
        if (static_cast<const DOMAttrImpl*>(src)->hasPendingValue()) {
            // A plain value: the copy takes it the same way.
            static_cast<DOMAttrImpl*>(attr)->setValueFast(src->getValue());
            importChildren = false;
        }
        break;
    }
    case TEXT_NODE:
        newnode = createTextNode(source->getNodeValue());
        static_cast<DOMTextImpl*>(newnode)->setIgnorableWhitespace(
            static_cast<const DOMText*>(source)->isIgnorableWhitespace());
        break;
    case CDATA_SECTION_NODE:
        newnode = createCDATASection(source->getNodeValue());
        break;
    case ENTITY_REFERENCE_NODE:
        newnode = createEntityReference(source->getNodeName());
        // The children of an entity reference are not copied, even in a deep import.
        importChildren = false;
        break;
    case ENTITY_NODE: {
        const DOMEntity* src = static_cast<const DOMEntity*>(source);
        DOMEntityImpl* ent = static_cast<DOMEntityImpl*>(createEntity(source->getNodeName()));
        ent->setPublicId(src->getPublicId());
        ent->setSystemId(src->getSystemId());
        ent->setNotationName(src->getNotationName());
        ent->setBaseURI(src->getBaseURI());
        newnode = ent;
        break;
    }
    case PROCESSING_INSTRUCTION_NODE:
        newnode = createProcessingInstruction(source->getNodeName(), source->getNodeValue());
        break;
    case COMMENT_NODE:
        newnode = createComment(source->getNodeValue());
        break;
    case DOCUMENT_TYPE_NODE: {
        // Document types can be copied only as part of cloning a whole document.
        if (!cloningDoc) throwDOMException(DOMException::NOT_SUPPORTED_ERR);
        const DOMDocumentType* srcdoctype = static_cast<const DOMDocumentType*>(source);
        DOMDocumentTypeImpl* newdoctype = static_cast<DOMDocumentTypeImpl*>(
            createDocumentType(srcdoctype->getNodeName(), srcdoctype->getPublicId(), srcdoctype->getSystemId()));
        newdoctype->setInternalSubset(srcdoctype->getInternalSubset());
        // The maps are paired by index with those of the source below, so both arrays must keep
        // the same order.
        DOMNamedNodeMapImpl* maps[3] = {
            static_cast<DOMNamedNodeMapImpl*>(newdoctype->getEntities()),
            static_cast<DOMNamedNodeMapImpl*>(newdoctype->getNotations()),
            static_cast<DOMNamedNodeMapImpl*>(newdoctype->getElements())};
        DOMNamedNodeMap* srcMaps[3] = {
            srcdoctype->getEntities(), srcdoctype->getNotations(),
            static_cast<const DOMDocumentTypeImpl*>(srcdoctype)->getElements()};
        for (int m = 0; m < 3; ++m) {
            if (!srcMaps[m]) continue;
            for (XMLSize_t i = 0; i < srcMaps[m]->getLength(); ++i)
                maps[m]->setNamedItemInternal(importNode(srcMaps[m]->item(i), true, cloningDoc));
        }
        newnode = newdoctype;
        // The content has been copied map by map, so the general child loop is skipped.
        importChildren = false;
        break;
    }
    case DOCUMENT_FRAGMENT_NODE:
        newnode = createDocumentFragment();
        break;
    case NOTATION_NODE: {
        const DOMNotation* src = static_cast<const DOMNotation*>(source);
        DOMNotationImpl* no = static_cast<DOMNotationImpl*>(createNotation(source->getNodeName()));
        no->setPublicId(src->getPublicId());
        no->setSystemId(src->getSystemId());
        no->setBaseURI(src->getBaseURI());
        newnode = no;
        break;
    }
    default:
        throwDOMException(DOMException::NOT_SUPPORTED_ERR);
    }

    if (importChildren) {
        // Null for a leaf such as text. It is not used in that case, as a leaf has no first child
        // and the loop does not start.
        DOMParentNode* parent = castToParentImpl(newnode);
        for (DOMNode* c = source->getFirstChild(); c; c = c->getNextSibling())
            parent->appendChildFast(importNode(c, true, cloningDoc));
    }
    // An entity is locked together with its subtree only after its children have been added.
    if (newnode->getNodeType() == ENTITY_NODE) castToNodeImpl(newnode)->setReadOnly(true, true);

    // Runs after the children were imported, so handlers for inner nodes are called before those
    // of the node around them. The records looked up are those of the source.
    castToNodeImpl(source)->callUserDataHandlers(
        cloningDoc ? DOMUserDataHandler::NODE_CLONED : DOMUserDataHandler::NODE_IMPORTED, source, newnode);
    return newnode;
}

// Takes a node out of its place so that it can be put elsewhere. Only nodes that already belong to
// this document are handled; for a node of another document the result is null and nothing
// changes.
DOMNode* DOMDocumentImpl::adoptNode(DOMNode* source) {
    if (!source) return nullptr;
    // A document belongs to no document, yet it can never be adopted.
    if (source->getNodeType() == DOCUMENT_NODE) throwDOMException(DOMException::NOT_SUPPORTED_ERR);
    if (source->getOwnerDocument() != this) return nullptr;
    switch (source->getNodeType()) {
    case DOCUMENT_NODE:
    case DOCUMENT_TYPE_NODE:
        throwDOMException(DOMException::NOT_SUPPORTED_ERR);
    case ATTRIBUTE_NODE: {
        DOMAttr* attr = static_cast<DOMAttr*>(source);
        // An attribute hangs on its owner element and not in a child list, so it is taken off
        // there.
        if (DOMElement* owner = attr->getOwnerElement()) owner->removeAttributeNode(attr);
        break;
    }
    default:
        if (DOMNode* parent = source->getParentNode()) parent->removeChild(source);
        break;
    }
    castToNodeImpl(source)->callUserDataHandlers(DOMUserDataHandler::NODE_ADOPTED, source, source);
    return source;
}

// Renames an element or attribute of this document and returns what the node's own rename returns.
// Callers should go on with that result and not assume that it is n.
DOMNode* DOMDocumentImpl::renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName) {
    if (n->getOwnerDocument() != this) throwDOMException(DOMException::WRONG_DOCUMENT_ERR);
    switch (n->getNodeType()) {
    case ELEMENT_NODE:
        return static_cast<DOMElementImpl*>(n)->rename(namespaceURI, qualifiedName);
    case ATTRIBUTE_NODE:
        return static_cast<DOMAttrImpl*>(n)->rename(namespaceURI, qualifiedName);
    default:
        throwDOMException(DOMException::NOT_SUPPORTED_ERR);
    }
}

// ---------------------------------------------------------------------------
//  Deep node lists
// ---------------------------------------------------------------------------
DOMNodeList* DOMDocumentImpl::getDeepNodeList(const DOMNode* rootNode, const XMLCh* tagName) {
    if (!fNodeListPool) {
        fNodeListPool = static_cast<DeepListEntry**>(allocate(kNodeListBuckets * sizeof(DeepListEntry*)));
        for (XMLSize_t i = 0; i < kNodeListBuckets; ++i) fNodeListPool[i] = nullptr;
    }
    // Each hash is below 109, and their sum is reduced again to stay in the table: 76 and 40 give
    // 116, which becomes bucket 7.
    const XMLSize_t bucket = (ptrBucket(rootNode, kNodeListBuckets) + XMLString::hash(tagName, kNodeListBuckets)) %
                             kNodeListBuckets;
    for (DeepListEntry* e = fNodeListPool[bucket]; e; e = e->fNext) {
        DOMDeepNodeListImpl* l = e->fList;
        // Both kinds of list share the table, so the kind is compared too. Otherwise a search by
        // local name could receive a list that matches full names.
        if (!l->isNamespaceAware() && l->getRootNode() == rootNode && domstr::equals(l->getTagName(), tagName))
            return l;
    }
    DeepListEntry* e = static_cast<DeepListEntry*>(allocate(sizeof(DeepListEntry)));
    // The list keeps only pointers, so it gets the pooled name and not the caller's string.
    e->fList = new (this) DOMDeepNodeListImpl(rootNode, getPooledString(tagName));
    e->fNext = fNodeListPool[bucket];
    fNodeListPool[bucket] = e;
    return e->fList;
}

DOMNodeList* DOMDocumentImpl::getDeepNodeList(const DOMNode* rootNode, const XMLCh* namespaceURI,
                                              const XMLCh* localName) {
    if (!fNodeListPool) {
        fNodeListPool = static_cast<DeepListEntry**>(allocate(kNodeListBuckets * sizeof(DeepListEntry*)));
        for (XMLSize_t i = 0; i < kNodeListBuckets; ++i) fNodeListPool[i] = nullptr;
    }
    // The namespace is mixed in as well, so that equal local names from different namespaces tend
    // to fall into different chains.
    const XMLSize_t bucket = (ptrBucket(rootNode, kNodeListBuckets) + XMLString::hash(localName, kNodeListBuckets) +
                              XMLString::hash(namespaceURI, kNodeListBuckets)) %
                             kNodeListBuckets;
    for (DeepListEntry* e = fNodeListPool[bucket]; e; e = e->fNext) {
        DOMDeepNodeListImpl* l = e->fList;
        if (l->isNamespaceAware() && l->getRootNode() == rootNode && domstr::equals(l->getTagName(), localName) &&
            domstr::equals(l->getNamespaceURI(), namespaceURI))
            return l;
    }
    DeepListEntry* e = static_cast<DeepListEntry*>(allocate(sizeof(DeepListEntry)));
    e->fList = new (this) DOMDeepNodeListImpl(rootNode, getPooledString(namespaceURI), getPooledString(localName));
    e->fNext = fNodeListPool[bucket];
    fNodeListPool[bucket] = e;
    return e->fList;
}

// ---------------------------------------------------------------------------
//  Ranges
// ---------------------------------------------------------------------------
void DOMDocumentImpl::addRange(DOMRangeImpl* range) {
    // The array starts with 4 entries and doubles when it is full; the old one is freed after its
    // pointers have been copied.
    if (fRangeCount == fRangeCapacity) {
        const XMLSize_t newCap = fRangeCapacity ? fRangeCapacity * 2 : 4;
        DOMRangeImpl** grown = static_cast<DOMRangeImpl**>(fMemoryManager->allocate(newCap * sizeof(DOMRangeImpl*)));
        for (XMLSize_t i = 0; i < fRangeCount; ++i) grown[i] = fRanges[i];
        if (fRanges) fMemoryManager->deallocate(fRanges);
        fRanges = grown;
        fRangeCapacity = newCap;
    }
    fRanges[fRangeCount++] = range;
}

// Takes a range off the list and keeps the order of the rest. A range that is not listed changes
// nothing. The destructor relies on the count going down here for its loop to end.
void DOMDocumentImpl::removeRange(DOMRangeImpl* range) {
    for (XMLSize_t i = 0; i < fRangeCount; ++i) {
        if (fRanges[i] == range) {
            for (XMLSize_t j = i; j + 1 < fRangeCount; ++j) fRanges[j] = fRanges[j + 1];
            --fRangeCount;
            return;
        }
    }
}

void DOMDocumentImpl::notifyInserted(DOMNode* node) {
    for (XMLSize_t i = 0; i < fRangeCount; ++i) fRanges[i]->updateRangeForInsertedNode(node);
}

void DOMDocumentImpl::notifyRemoving(DOMNode* node) {
    for (XMLSize_t i = 0; i < fRangeCount; ++i) fRanges[i]->updateRangeForDeletedNode(node);
}

// Reports one text edit to each range: at offset, removed characters went and inserted ones came.
// The character data methods call it after the buffer has changed.
void DOMDocumentImpl::notifyText(DOMNode* node, XMLSize_t offset, XMLSize_t removed, XMLSize_t inserted) {
    for (XMLSize_t i = 0; i < fRangeCount; ++i) fRanges[i]->updateRangeForTextChange(node, offset, removed, inserted);
}

void DOMDocumentImpl::notifySplit(DOMNode* oldNode, DOMNode* newNode, XMLSize_t offset) {
    for (XMLSize_t i = 0; i < fRangeCount; ++i) fRanges[i]->updateSplitInfo(oldNode, newNode, offset);
}

// ---------------------------------------------------------------------------
//  User data
// ---------------------------------------------------------------------------
void* DOMDocumentImpl::setUserData(DOMNodeImpl* n, const XMLCh* key, void* data, DOMUserDataHandler* handler) {
    if (!key) return nullptr;
    const XMLCh* pooledKey = data ? getPooledString(key) : findPooledString(key);
    if (!pooledKey) return nullptr;
    if (!fUserDataTable) {
        if (!data) return nullptr;
        fUserDataTable = static_cast<UserDataRecord**>(fMemoryManager->allocate(kUserDataBuckets * sizeof(UserDataRecord*)));
        for (XMLSize_t i = 0; i < kUserDataBuckets; ++i) fUserDataTable[i] = nullptr;
    }
    UserDataRecord** link = &fUserDataTable[ptrBucket(n, kUserDataBuckets)];
    bool others = false;
    UserDataRecord** found = nullptr;
    // The scan goes on past a match, because it also has to learn whether the node has records
    // under other keys.
    for (UserDataRecord** l = link; *l; l = &(*l)->fNext) {
        if ((*l)->fNode != n) continue;
        if ((*l)->fKey == pooledKey)
            found = l;
        else
            others = true;
    }
    void* old = found ? (*found)->fData : nullptr;
    if (!data) {
        if (found) {
            UserDataRecord* r = *found;
            *found = r->fNext;
            fMemoryManager->deallocate(r);
            --fUserDataCount;
        }
        // The node's flag is cleared only when this was its last record; other keys keep it set.
        if (!others) n->hasUserData(false);
        return old;
    }
    if (found) {
        (*found)->fData = data;
        (*found)->fHandler = handler;
    } else {
        UserDataRecord* r = static_cast<UserDataRecord*>(fMemoryManager->allocate(sizeof(UserDataRecord)));
        r->fNext = *link;
        r->fNode = n;
        r->fKey = pooledKey;
        r->fData = data;
        r->fHandler = handler;
        *link = r;
        ++fUserDataCount;
    }
    n->hasUserData(true);
    return old;
}

// If the key is not in the pool, no record can have it, and the chain is not searched. Otherwise
// comparing addresses is enough.
void* DOMDocumentImpl::getUserData(const DOMNodeImpl* n, const XMLCh* key) const {
    if (!fUserDataTable) return nullptr;
    const XMLCh* pooledKey = findPooledString(key);
    if (!pooledKey) return nullptr;
    for (UserDataRecord* r = fUserDataTable[ptrBucket(n, kUserDataBuckets)]; r; r = r->fNext)
        if (r->fNode == n && r->fKey == pooledKey) return r->fData;
    return nullptr;
}

// Calls the handlers of the records that node n has, passing source and result nodes. The calls
// work on copies, so a record removed by one handler is still reported to its own handler in this
// round.
void DOMDocumentImpl::callUserDataHandlers(const DOMNodeImpl* n, DOMUserDataHandler::DOMOperationType operation,
                                           const DOMNode* src, DOMNode* dst) const {
    if (!fUserDataTable) return;
    // Collect first: a handler may change the table.
    XMLSize_t count = 0;
    const XMLSize_t bucket = ptrBucket(n, kUserDataBuckets);
    for (UserDataRecord* r = fUserDataTable[bucket]; r; r = r->fNext)
        if (r->fNode == n) ++count;
    if (count) {
        UserDataRecord* copies = static_cast<UserDataRecord*>(fMemoryManager->allocate(count * sizeof(UserDataRecord)));
        XMLSize_t i = 0;
        for (UserDataRecord* r = fUserDataTable[bucket]; r; r = r->fNext)
            if (r->fNode == n) copies[i++] = *r;
        try {
            for (i = 0; i < count; ++i)
                if (copies[i].fHandler) copies[i].fHandler->handle(operation, copies[i].fKey, copies[i].fData, src, dst);
        } catch (...) {
            fMemoryManager->deallocate(copies);
            throw;
        }
        fMemoryManager->deallocate(copies);
    }
    // After a deletion the records must go: the node's address can be reused, and a new node there
    // would inherit them.
    if (operation == DOMUserDataHandler::NODE_DELETED) const_cast<DOMDocumentImpl*>(this)->removeUserData(n);
}

void DOMDocumentImpl::removeUserData(const DOMNodeImpl* n) {
    if (!fUserDataTable) return;
    UserDataRecord** link = &fUserDataTable[ptrBucket(n, kUserDataBuckets)];
    while (*link) {
        if ((*link)->fNode == n) {
            // After unlinking, link already leads to the next record, so it moves forward only in
            // the other branch.
            UserDataRecord* r = *link;
            *link = r->fNext;
            fMemoryManager->deallocate(r);
            --fUserDataCount;
        } else {
            link = &(*link)->fNext;
        }
    }
    const_cast<DOMNodeImpl*>(n)->hasUserData(false);
}

// Moves the records of n1 to n2 without calling handlers. Records that n2 already has are left as
// they are and not merged by key.
void DOMDocumentImpl::transferUserData(DOMNodeImpl* n1, DOMNodeImpl* n2) {
    if (!fUserDataTable || !n1->hasUserData()) return;
    UserDataRecord** link = &fUserDataTable[ptrBucket(n1, kUserDataBuckets)];
    UserDataRecord* moved = nullptr;
    while (*link) {
        if ((*link)->fNode == n1) {
            UserDataRecord* r = *link;
            *link = r->fNext;
            // The records are first gathered on a private list and linked into the target chain
            // afterwards, so it does not matter if both nodes share a bucket. Each step reverses
            // the order, so together they keep it: A, B, C becomes C, B, A and then A, B, C again.
            r->fNext = moved;
            moved = r;
        } else {
            link = &(*link)->fNext;
        }
    }
    UserDataRecord** target = &fUserDataTable[ptrBucket(n2, kUserDataBuckets)];
    while (moved) {
        UserDataRecord* r = moved;
        moved = r->fNext;
        r->fNode = n2;
        r->fNext = *target;
        *target = r;
    }
    n1->hasUserData(false);
    n2->hasUserData(true);
}

// Reports the deletion of a whole subtree to its handlers: children first, then the attributes of
// an element, then the node itself. Nothing is freed on the way, so the sibling links stay usable
// during the walk.
void DOMDocumentImpl::releaseDocNotifyUserData(DOMNode* object) {
    // A value not yet made a child has no node to tell.
    const bool pendingValue = object->getNodeType() == ATTRIBUTE_NODE &&
                              static_cast<DOMAttrImpl*>(object)->hasPendingValue();
    if (!pendingValue)
        for (DOMNode* c = object->getFirstChild(); c; c = c->getNextSibling()) releaseDocNotifyUserData(c);
    if (object->getNodeType() == ELEMENT_NODE) {
        // The map can be null for an element, in which case there are no attributes to visit.
        if (DOMAttrMapImpl* attrs = static_cast<DOMElementImpl*>(object)->getAttributeMap())
            for (XMLSize_t i = 0; i < attrs->getLength(); ++i) releaseDocNotifyUserData(attrs->item(i));
    }
    castToNodeImpl(object)->callUserDataHandlers(DOMUserDataHandler::NODE_DELETED, object, nullptr);
}

}  // namespace tavrinc_3_3
