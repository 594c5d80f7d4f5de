/*
 * Tracks open elements and their prefix bindings in two growing arrays, one of level records and
 * one of bindings shared by all levels. Each level remembers the index of its last binding, so
 * closing an element only lowers fStackTop: its bindings drop out of reach and are overwritten
 * later. Level records and their name buffers are kept for reuse after a pop and across documents.
 * reset must run before prefixes are mapped, because it supplies the namespace ids and the pool
 * ids of the reserved prefixes.
 */
#include <tavrin/internal/WFElemStack.hpp>

#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
// Grows by a quarter, and by at least one: 32 gives 40, but 3 gives 3.75, cut to 3, so 4 is
// returned. Without that step a small array would never grow.
inline XMLSize_t grownCap(const XMLSize_t cap) {
    const XMLSize_t next = static_cast<XMLSize_t>(cap * 1.25);
    return next > cap ? next : cap + 1;
}
}  // namespace

WFElemStack::WFElemStack(MemoryManager* const manager)
    : fEmptyNamespaceId(0), fEmptyPoolId(0), fGlobalNamespaces(-1), fPrefixPool(109, manager), fStack(nullptr),
      fStackCapacity(32), fStackTop(0), fUnknownNamespaceId(0), fXMLNamespaceId(0), fXMLPoolId(0),
      fXMLNSNamespaceId(0), fXMLNSPoolId(0), fPrefixesAdded(false), fMapCapacity(16), fMap(nullptr),
      fMemoryManager(manager) {
    fStack = static_cast<StackElem**>(fMemoryManager->allocate(fStackCapacity * sizeof(StackElem*)));
    // A null slot means that no record was made for this depth yet; addLevel and the destructor
    // both test for it.
    std::memset(fStack, 0, fStackCapacity * sizeof(StackElem*));
    fMap = static_cast<PrefMapElem*>(fMemoryManager->allocate(fMapCapacity * sizeof(PrefMapElem)));
}

WFElemStack::~WFElemStack() {
    // Runs to the capacity and not to fStackTop, because popped levels keep their records and name
    // buffers.
    for (XMLSize_t i = 0; i < fStackCapacity; ++i) {
        if (!fStack[i]) continue;
        fMemoryManager->deallocate(fStack[i]->fThisElement);
        delete fStack[i];
    }
    fMemoryManager->deallocate(fStack);
    fMemoryManager->deallocate(fMap);
}

XMLSize_t WFElemStack::addLevel() {
    if (fStackTop == fStackCapacity) expandStack();
    StackElem* elem = fStack[fStackTop];
    // A record left from an earlier element at this depth is reused along with its buffer; only a
    // first visit allocates.
    if (!elem) {
        elem = new (fMemoryManager) StackElem;
        elem->fThisElement = nullptr;
        elem->fElemMaxLength = 0;
        fStack[fStackTop] = elem;
    }
    elem->fCurrentURI = fUnknownNamespaceId;
    elem->fReaderNum = static_cast<unsigned int>(-1);
    // Starts where the parent's bindings end, so the child sees them all. With the parent at 1,
    // the child's first addPrefix writes index 2; after the pop, lookups start from 1 again.
    elem->fTopPrefix = fStackTop ? fStack[fStackTop - 1]->fTopPrefix : fGlobalNamespaces;
    return fStackTop++;
}

XMLSize_t WFElemStack::addLevel(const XMLCh* const toSet, const unsigned int toSetLen,
                                const unsigned int readerNum) {
    const XMLSize_t index = addLevel();
    setElement(toSet, toSetLen, readerNum);
    return index;
}

// The record returned stays in its slot, so it can be read until the next addLevel at this depth
// overwrites it.
const WFElemStack::StackElem* WFElemStack::popTop() {
    if (!fStackTop)
        ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::PopOperationRequestedEmptyStack, fMemoryManager);
    --fStackTop;
    return fStack[fStackTop];
}

WFElemStack::StackElem* WFElemStack::top() const {
    if (!fStackTop) ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::ElementStackEmpty, fMemoryManager);
    return fStack[fStackTop - 1];
}

const WFElemStack::StackElem* WFElemStack::topElement() const { return top(); }

void WFElemStack::setElement(const XMLCh* const toSet, const unsigned int toSetLen,
                             const unsigned int readerNum) {
    StackElem* const elem = top();
    // The buffer only grows. fElemMaxLength leaves out the terminator: a name of 5 units allocates
    // 6, and a later one of 3 fits without a new allocation.
    if (!elem->fThisElement || toSetLen > elem->fElemMaxLength) {
        fMemoryManager->deallocate(elem->fThisElement);
        elem->fElemMaxLength = toSetLen;
        elem->fThisElement = static_cast<XMLCh*>(fMemoryManager->allocate((toSetLen + 1) * sizeof(XMLCh)));
    }
    std::memcpy(elem->fThisElement, toSet, toSetLen * sizeof(XMLCh));
    elem->fThisElement[toSetLen] = 0;
    elem->fReaderNum = readerNum;
}

void WFElemStack::reset(const unsigned int emptyId, const unsigned int unknownId, const unsigned int xmlId,
                        const unsigned int xmlNSId) {
    // The pool is not emptied between documents, so these three ids stay valid and need to be
    // looked up only once.
    if (!fPrefixesAdded) {
        fEmptyPoolId = fPrefixPool.addOrFind(XMLUni::fgZeroLenString);
        fXMLPoolId = fPrefixPool.addOrFind(XMLUni::fgXMLString);
        fXMLNSPoolId = fPrefixPool.addOrFind(XMLUni::fgXMLNSString);
        fPrefixesAdded = true;
    }
    fStackTop = 0;
    // -1 stands for no bindings: the first addPrefix then writes index 0, and a lookup loop does
    // not run at all.
    fGlobalNamespaces = -1;
    fEmptyNamespaceId = emptyId;
    fUnknownNamespaceId = unknownId;
    fXMLNamespaceId = xmlId;
    fXMLNSNamespaceId = xmlNSId;
}

void WFElemStack::setCurrentURI(unsigned int uri) { top()->fCurrentURI = uri; }
unsigned int WFElemStack::getCurrentURI() { return top()->fCurrentURI; }

void WFElemStack::addPrefix(const XMLCh* const prefixToAdd, const unsigned int uriId) {
    StackElem* const elem = top();
    const XMLSize_t next = static_cast<XMLSize_t>(elem->fTopPrefix + 1);
    // next is at most one past the last usable index, so a single expansion is enough.
    if (next >= fMapCapacity) expandMap();
    fMap[next].fPrefId = fPrefixPool.addOrFind(prefixToAdd ? prefixToAdd : XMLUni::fgZeroLenString);
    fMap[next].fURIId = uriId;
    elem->fTopPrefix = static_cast<int>(next);
}

unsigned int WFElemStack::mapPrefixToURI(const XMLCh* const prefixToMap, bool& unknown) const {
    unknown = false;
    const unsigned int prefixId = fPrefixPool.getId(prefixToMap ? prefixToMap : XMLUni::fgZeroLenString);
    // Id 0 means that the pool has never seen this prefix, so no binding can exist and the search
    // is skipped.
    if (!prefixId) {
        unknown = true;
        return fUnknownNamespaceId;
    }
    // The reserved prefixes are resolved ahead of the map, so an entry added for them has no
    // effect.
    if (prefixId == fXMLPoolId) return fXMLNamespaceId;
    if (prefixId == fXMLNSPoolId) return fXMLNSNamespaceId;
    const int topIndex = fStackTop ? fStack[fStackTop - 1]->fTopPrefix : fGlobalNamespaces;
    // Searching downwards finds the innermost binding first, which lets a child redeclare a prefix
    // of its parent.
    for (int i = topIndex; i >= 0; --i)
        if (fMap[i].fPrefId == prefixId) return fMap[i].fURIId;
    // An unprefixed name with no default namespace is not an error: it gets the empty namespace,
    // and unknown stays false.
    if (prefixId == fEmptyPoolId) return fEmptyNamespaceId;
    unknown = true;
    return fUnknownNamespaceId;
}

void WFElemStack::expandMap() {
    const XMLSize_t newCap = grownCap(fMapCapacity);
    PrefMapElem* fresh = static_cast<PrefMapElem*>(fMemoryManager->allocate(newCap * sizeof(PrefMapElem)));
    std::memcpy(fresh, fMap, fMapCapacity * sizeof(PrefMapElem));
    fMemoryManager->deallocate(fMap);
    fMap = fresh;
    fMapCapacity = newCap;
}

void WFElemStack::expandStack() {
    const XMLSize_t newCap = grownCap(fStackCapacity);
    StackElem** fresh = static_cast<StackElem**>(fMemoryManager->allocate(newCap * sizeof(StackElem*)));
    std::memcpy(fresh, fStack, fStackCapacity * sizeof(StackElem*));
    // Only pointers are moved, so records handed out earlier remain valid. The new slots must be
    // null for addLevel to see them as unused.
    std::memset(fresh + fStackCapacity, 0, (newCap - fStackCapacity) * sizeof(StackElem*));
    fMemoryManager->deallocate(fStack);
    fStack = fresh;
    fStackCapacity = newCap;
}

}  // namespace tavrinc_3_3
