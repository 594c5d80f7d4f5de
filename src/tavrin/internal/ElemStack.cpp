/*
 * Keeps the open elements and their namespace bindings for a scanner. Pushing a level reuses the
 * object left in that slot by an earlier pop, and popping hands back the level without freeing it.
 * Bindings are kept twice: in the list of each level, for getNamespaceMap, and in fBound, a table
 * indexed by prefix id that answers lookups directly. An undo log ties the two together, as each
 * pop plays back what its level had hidden. reset must run before prefixes are bound, because it
 * gives the pool ids of the empty, xml and xmlns prefixes.
 */
#include <tavrin/internal/ElemStack.hpp>

#include <tavrin/util/ArrayGrowth.hpp>
#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
const XMLSize_t kInitialStackSize = 32;
const XMLSize_t kInitialChildren = 32;
const XMLSize_t kInitialMap = 16;

template <class T>
T* growArray(T* old, const XMLSize_t oldCount, const XMLSize_t newCap, MemoryManager* const manager) {
    // The old block is copied bytewise and then released, so T has to be trivially copyable and
    // pointers into the old array are invalid afterwards. A null old array simply gives a fresh
    // one, and the units past oldCount stay uninitialized.
    T* fresh = static_cast<T*>(manager->allocate(newCap * sizeof(T)));
    if (old) {
        if (oldCount) std::memcpy(fresh, old, oldCount * sizeof(T));
        manager->deallocate(old);
    }
    return fresh;
}

// Grows by a quarter, 32 to 40 for instance. For small values the product rounds back to the same
// number (3 * 1.25 gives 3), so one is added to make sure that there is room.
inline XMLSize_t grownCap(const XMLSize_t cap) {
    const XMLSize_t next = static_cast<XMLSize_t>(cap * 1.25);
    return next > cap ? next : cap + 1;
}
}  // namespace

ElemStack::ElemStack(MemoryManager* const manager)
    : fEmptyNamespaceId(0), fEmptyPoolId(0), fGlobalPoolId(nullptr), fPrefixPool(109, manager), fStack(nullptr),
      fStackCapacity(kInitialStackSize), fStackTop(0), fUnknownNamespaceId(0), fXMLNamespaceId(0),
      fXMLPoolId(0), fXMLNSNamespaceId(0), fXMLNSPoolId(0), fPrefixesAdded(false), fNamespaceMap(nullptr),
      fMemoryManager(manager) {
    fBound = nullptr;
    fBoundCap = 0;
    fUndo = nullptr;
    fUndoCount = 0;
    fUndoCap = 0;
    fStack = static_cast<StackElem**>(fMemoryManager->allocate(fStackCapacity * sizeof(StackElem*)));
    // A null slot means that no level was ever made there, which addLevel and freeLevel both test
    // for.
    std::memset(fStack, 0, fStackCapacity * sizeof(StackElem*));
    // An id of 0 marks a free cache entry, so zeroed memory is an empty cache.
    std::memset(static_cast<void*>(fPrefixCache), 0, sizeof(fPrefixCache));
    fNamespaceMap = new (fMemoryManager) ValueVectorOf<PrefMapElem*>(16, fMemoryManager);
}

// Frees the arrays a level owns. The declaration, the grammar and the child names it points to
// belong to others and are left alone.
static void freeLevel(ElemStack::StackElem* const elem, MemoryManager* const manager) {
    if (!elem) return;
    manager->deallocate(elem->fChildren);
    manager->deallocate(elem->fMap);
    manager->deallocate(elem->fSchemaElemName);
    delete elem;
}

ElemStack::~ElemStack() {
    // Runs over the capacity and not just up to fStackTop, since popped levels are kept for reuse.
    for (XMLSize_t i = 0; i < fStackCapacity; ++i) freeLevel(fStack[i], fMemoryManager);
    freeLevel(fGlobalPoolId, fMemoryManager);
    fMemoryManager->deallocate(fStack);
    fMemoryManager->deallocate(fBound);
    fMemoryManager->deallocate(fUndo);
    delete fNamespaceMap;
}

XMLSize_t ElemStack::addLevel() {
    if (fStackTop == fStackCapacity) expandStack();
    StackElem* elem = fStack[fStackTop];
    if (!elem) {
        elem = new (fMemoryManager) StackElem;
        // Only the fields that resetLevel leaves alone or reads are set here. fSchemaElemName must
        // be null before that call, which writes through it when it is set.
        elem->fChildCapacity = 0;
        elem->fChildren = nullptr;
        elem->fMapCapacity = 0;
        elem->fMap = nullptr;
        elem->fSchemaElemName = nullptr;
        elem->fSchemaElemNameMaxLen = 0;
        fStack[fStackTop] = elem;
    }
    resetLevel(elem);
    elem->fThisElement = nullptr;
    elem->fReaderNum = static_cast<XMLSize_t>(-1);
    elem->fNameLen = 0;
    return fStackTop++;
}

XMLSize_t ElemStack::addNewLevel(XMLElementDecl* const toSet, const XMLSize_t readerNum, const XMLSize_t nameLen) {
    const XMLSize_t index = addLevel();
    fStack[index]->fThisElement = toSet;
    fStack[index]->fReaderNum = readerNum;
    fStack[index]->fNameLen = nameLen;
    return index;
}

const ElemStack::StackElem* ElemStack::popTopSlow() {
    if (!fStackTop)
        ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::PopOperationRequestedEmptyStack, fMemoryManager);
    --fStackTop;
    const StackElem* const elem = fStack[fStackTop];
    // Goes back through the log to the size it had at the push, newest entry first. If a prefix
    // bound to URI id 3 was rebound to 5 on this level, fBound holds 6 and the entry holds 4,
    // which is put back.
    while (fUndoCount > elem->fUndoBase) {
        const Undo& undo = fUndo[--fUndoCount];
        fBound[undo.prefId] = undo.hidden;
    }
    // The level stays allocated, so the caller may read it until the next push takes the slot.
    return elem;
}

void ElemStack::throwEmpty() const {
    ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::ElementStackEmpty, fMemoryManager);
}

const ElemStack::StackElem* ElemStack::topElement() const { return top(); }

void ElemStack::setElement(XMLElementDecl* const toSet, const XMLSize_t readerNum) {
    StackElem* const elem = top();
    elem->fThisElement = toSet;
    elem->fReaderNum = readerNum;
    // The length belonged to the element given at the push; 0 says that it is not known for this
    // one.
    elem->fNameLen = 0;
}

XMLSize_t ElemStack::addChild(QName* const child, const bool toParent) {
    if (!fStackTop) ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::ElementStackEmpty, fMemoryManager);
    StackElem* elem;
    if (toParent) {
        if (fStackTop < 2)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::ParentOperationRequestedOneElementStack,
                               fMemoryManager);
        // The parent is the level below the top, so a child is added to it after the child's own
        // level was pushed.
        elem = fStack[fStackTop - 2];
    } else {
        elem = fStack[fStackTop - 1];
    }
    if (elem->fChildCount == elem->fChildCapacity) {
        const XMLSize_t newCap = elem->fChildCapacity ? grownCap(elem->fChildCapacity) : kInitialChildren;
        elem->fChildren = growArray(elem->fChildren, elem->fChildCount, newCap, fMemoryManager);
        elem->fChildCapacity = newCap;
    }
    elem->fChildren[elem->fChildCount] = child;
    return elem->fChildCount++;
}

void ElemStack::reset(const unsigned int emptyId, const unsigned int unknownId, const unsigned int xmlId,
                      const unsigned int xmlNSId) {
    // The prefix pool outlives a reset, so these three ids are fetched once and ids handed out
    // earlier stay good.
    if (!fPrefixesAdded) {
        fEmptyPoolId = fPrefixPool.addOrFind(XMLUni::fgZeroLenString);
        fXMLPoolId = fPrefixPool.addOrFind(XMLUni::fgXMLString);
        fXMLNSPoolId = fPrefixPool.addOrFind(XMLUni::fgXMLNSString);
        fPrefixesAdded = true;
    }
    freeLevel(fGlobalPoolId, fMemoryManager);
    fGlobalPoolId = nullptr;
    fStackTop = 0;
    // The log is dropped without being played back, so the table has to be cleared as a whole or
    // bindings of an unfinished parse would remain in scope.
    if (fBoundCap) std::memset(fBound, 0, fBoundCap * sizeof(XMLSize_t));
    fUndoCount = 0;
    fEmptyNamespaceId = emptyId;
    fUnknownNamespaceId = unknownId;
    fXMLNamespaceId = xmlId;
    fXMLNSNamespaceId = xmlNSId;
}

void ElemStack::setValidationFlag(bool validationFlag) { top()->fValidationFlag = validationFlag; }
bool ElemStack::getValidationFlag() { return top()->fValidationFlag; }
void ElemStack::setCommentOrPISeen() { top()->fCommentOrPISeen = true; }
bool ElemStack::getCommentOrPISeen() const { return top()->fCommentOrPISeen; }
void ElemStack::setReferenceEscaped() { top()->fReferenceEscaped = true; }
bool ElemStack::getReferenceEscaped() const { return top()->fReferenceEscaped; }
// Scopes are stored unsigned but passed as int; the casts bring back negative values such as the
// -2 that resetLevel stores.
void ElemStack::setCurrentScope(int currentScope) { top()->fCurrentScope = static_cast<unsigned int>(currentScope); }
int ElemStack::getCurrentScope() { return static_cast<int>(top()->fCurrentScope); }
void ElemStack::setCurrentGrammar(Grammar* currentGrammar) { top()->fCurrentGrammar = currentGrammar; }
Grammar* ElemStack::getCurrentGrammar() { return top()->fCurrentGrammar; }
void ElemStack::setPrefixColonPos(int colonPos) { top()->fPrefixColonPos = colonPos; }
int ElemStack::getPrefixColonPos() const { return top()->fPrefixColonPos; }

void ElemStack::setCurrentSchemaElemName(const XMLCh* const schemaElemName) {
    StackElem* const elem = top();
    const XMLSize_t len = XMLString::stringLen(schemaElemName);
    if (!elem->fSchemaElemName || len > elem->fSchemaElemNameMaxLen) {
        fMemoryManager->deallocate(elem->fSchemaElemName);
        // Room for twice the length spares later allocations: a name of 4 units gets space for 8
        // and a terminator.
        elem->fSchemaElemNameMaxLen = len * 2;
        elem->fSchemaElemName =
            static_cast<XMLCh*>(fMemoryManager->allocate((elem->fSchemaElemNameMaxLen + 1) * sizeof(XMLCh)));
    }
    std::memcpy(elem->fSchemaElemName, schemaElemName ? schemaElemName : XMLUni::fgZeroLenString,
                len * sizeof(XMLCh));
    elem->fSchemaElemName[len] = 0;
}

XMLCh* ElemStack::getCurrentSchemaElemName() { return top()->fSchemaElemName; }

void ElemStack::appendBinding(StackElem* const elem, const unsigned int prefId, const unsigned int uriId,
                              MemoryManager* const manager) {
    if (elem->fMapCount == elem->fMapCapacity) {
        const XMLSize_t newCap = elem->fMapCapacity ? grownCap(elem->fMapCapacity) : kInitialMap;
        elem->fMap = growArray(elem->fMap, elem->fMapCount, newCap, manager);
        elem->fMapCapacity = newCap;
    }
    elem->fMap[elem->fMapCount].fPrefId = prefId;
    elem->fMap[elem->fMapCount].fURIId = uriId;
    ++elem->fMapCount;
}

unsigned int ElemStack::prefixIdOf(const XMLCh* const prefix) const {
    // The slot is computed from the first two units, and an empty prefix has none after its
    // terminator, so it goes straight to the pool.
    if (!prefix[0]) return fPrefixPool.getId(prefix);
    // For xs the slot is (120 * 7 + 115) & 31 = 27.
    CachedPrefix& cached = fPrefixCache[prefixCacheSlot(prefix)];
    if (cached.id) {
        // One pass: equal units up to the cached length, then the end.
        XMLSize_t i = 0;
        while (i < cached.len && cached.text[i] == prefix[i]) ++i;
        if (i == cached.len && !prefix[i]) return cached.id;
    }
    XMLSize_t len = 0;
    while (len <= kCachedPrefixMax && prefix[len]) ++len;
    // A failed lookup is not cached, because the prefix may be added to the pool later.
    const unsigned int id = fPrefixPool.getId(prefix);
    if (id && len <= kCachedPrefixMax) {
        cached.id = id;
        cached.len = static_cast<unsigned int>(len);
        std::memcpy(cached.text, prefix, len * sizeof(XMLCh));
    }
    return id;
}

unsigned int ElemStack::addOrFindPrefix(const XMLCh* const prefix) {
    const unsigned int id = prefixIdOf(prefix);
    return id ? id : fPrefixPool.addOrFind(prefix);
}

void ElemStack::growBound(const unsigned int prefixId) {
    const XMLSize_t oldCap = fBoundCap;
    growCapacity(fMemoryManager, fBound, fBoundCap, oldCap, static_cast<XMLSize_t>(prefixId) + 1);
    // The new part must read as unbound, which is 0 in this table.
    std::memset(fBound + oldCap, 0, (fBoundCap - oldCap) * sizeof(XMLSize_t));
}

void ElemStack::growUndo() { growCapacity(fMemoryManager, fUndo, fUndoCap, fUndoCount, fUndoCount + 1); }

void ElemStack::addPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId) {
    StackElem* const elem = top();
    const unsigned int prefId = addOrFindPrefix(prefixToAdd ? prefixToAdd : XMLUni::fgZeroLenString);
    // A prefix bound twice on one level keeps its first binding; xml and
    // xmlns keep their fixed URIs and stay out of the table.
    bool again = false;
    for (XMLSize_t i = 0; i < elem->fMapCount; ++i) {
        if (elem->fMap[i].fPrefId == prefId) {
            again = true;
            break;
        }
    }
    // Whatever needs memory is done before the log and the table change, so a failed allocation
    // leaves those two in step.
    if (prefId >= fBoundCap) growBound(prefId);
    if (fUndoCount == fUndoCap) growUndo();
    appendBinding(elem, prefId, uriId, fMemoryManager);
    if (!again && prefId != fXMLPoolId && prefId != fXMLNSPoolId) {
        // A first binding to URI id 7 logs 0 as hidden and stores 8; the offset of one keeps URI
        // id 0 apart from no binding.
        fUndo[fUndoCount++] = Undo{prefId, fBound[prefId]};
        fBound[prefId] = static_cast<XMLSize_t>(uriId) + 1;
    }
}

void ElemStack::addGlobalPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId) {
    if (!fGlobalPoolId) {
        fGlobalPoolId = new (fMemoryManager) StackElem;
        // Zeroed memory gives null arrays and zero counts, which is what appendBinding and
        // freeLevel expect.
        std::memset(static_cast<void*>(fGlobalPoolId), 0, sizeof(StackElem));
    }
    appendBinding(fGlobalPoolId, fPrefixPool.addOrFind(prefixToAdd ? prefixToAdd : XMLUni::fgZeroLenString),
                  uriId, fMemoryManager);
}

unsigned int ElemStack::mapPrefixToURI(const XMLCh* const prefixToMap, bool& unknown) const {
    const unsigned int prefixId = prefixIdOf(prefixToMap ? prefixToMap : XMLUni::fgZeroLenString);
    // An id of 0 means that the pool has never seen the prefix, so nothing can have bound it.
    if (!prefixId) {
        unknown = true;
        return fUnknownNamespaceId;
    }
    return mapPrefixIdToURI(prefixId, unknown);
}

unsigned int ElemStack::mapUnboundPrefixId(const unsigned int prefixId, bool& unknown) const {
    unknown = false;
    if (prefixId == fXMLPoolId) return fXMLNamespaceId;
    if (prefixId == fXMLNSPoolId) return fXMLNSNamespaceId;
    // Global bindings are not in the table, so they apply only when no open level binds the
    // prefix. The first match wins. They are tried before the empty prefix falls back to the empty
    // namespace id.
    if (fGlobalPoolId) {
        for (XMLSize_t i = 0; i < fGlobalPoolId->fMapCount; ++i)
            if (fGlobalPoolId->fMap[i].fPrefId == prefixId) return fGlobalPoolId->fMap[i].fURIId;
    }
    if (prefixId == fEmptyPoolId) return fEmptyNamespaceId;
    unknown = true;
    return fUnknownNamespaceId;
}

ValueVectorOf<PrefMapElem*>* ElemStack::getNamespaceMap() const {
    // The one vector is refilled at each call and stays owned by the stack. Its elements point
    // into the binding lists of the levels, so they are good only until those change. Inner levels
    // come first and hidden bindings are listed too, so the first match for a prefix is the one in
    // scope.
    fNamespaceMap->removeAllElements();
    for (XMLSize_t level = fStackTop; level > 0; --level) {
        StackElem* const elem = fStack[level - 1];
        for (XMLSize_t i = 0; i < elem->fMapCount; ++i) fNamespaceMap->addElement(&elem->fMap[i]);
    }
    if (fGlobalPoolId)
        for (XMLSize_t i = 0; i < fGlobalPoolId->fMapCount; ++i) fNamespaceMap->addElement(&fGlobalPoolId->fMap[i]);
    return fNamespaceMap;
}

void ElemStack::expandStack() {
    const XMLSize_t newCap = grownCap(fStackCapacity);
    StackElem** fresh = static_cast<StackElem**>(fMemoryManager->allocate(newCap * sizeof(StackElem*)));
    // Only the pointers are copied; the levels themselves stay where they are.
    std::memcpy(fresh, fStack, fStackCapacity * sizeof(StackElem*));
    std::memset(fresh + fStackCapacity, 0, (newCap - fStackCapacity) * sizeof(StackElem*));
    fMemoryManager->deallocate(fStack);
    fStack = fresh;
    fStackCapacity = newCap;
}

}  // namespace tavrinc_3_3
