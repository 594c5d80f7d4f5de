/*
 * Finds ID attributes by value in an open-addressing table with double hashing. Adding, removing
 * and finding follow the same probe sequence, so all three must compute slot and step alike.
 * Removal leaves a tombstone, since an empty slot ends a search and would cut off entries stored
 * beyond it. The attributes are not owned; only the array is, and it comes from the document's
 * memory manager.
 */
#include <tavrin/dom/impl/DOMNodeIDMap.hpp>

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {
// With a prime size, a step from 1 to size - 1 reaches every slot before repeating.
const XMLSize_t kPrimes[] = {997, 9973, 99991, 999983};
const XMLSize_t kPrimeCount = sizeof(kPrimes) / sizeof(kPrimes[0]);
// Marks a slot whose entry was removed.
char gTombstoneObject;
DOMAttr* const kTombstone = reinterpret_cast<DOMAttr*>(&gTombstoneObject);
}  // namespace

DOMNodeIDMap::DOMNodeIDMap(XMLSize_t initialSize, DOMDocumentImpl* doc)
    : fTable(nullptr), fSizeIndex(0), fSize(0), fNumEntries(0), fMaxEntries(0), fDoc(doc) {
    while (fSizeIndex < kPrimeCount && kPrimes[fSizeIndex] < initialSize) ++fSizeIndex;
    // A request for 1000 slots gets 9973; one above 999983 fails here, before anything is
    // allocated.
    if (fSizeIndex == kPrimeCount)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NodeIDMapExceedsLargestAvailableSize, doc->getMemoryManager());
    fSize = kPrimes[fSizeIndex];
    // For 997 slots the limit is 797 entries.
    fMaxEntries = fSize * 4 / 5;
    fTable = static_cast<DOMAttr**>(fDoc->getMemoryManager()->allocate(fSize * sizeof(DOMAttr*)));
    for (XMLSize_t i = 0; i < fSize; ++i) fTable[i] = nullptr;
}

DOMNodeIDMap::~DOMNodeIDMap() { fDoc->getMemoryManager()->deallocate(fTable); }

void DOMNodeIDMap::add(DOMAttr* attr) {
    // Has to come before the hash, which depends on fSize.
    if (fNumEntries >= fMaxEntries) growTable();
    const XMLCh* id = attr->getValue();
    // The added 1 rules out a zero step, which would probe the same slot again and again.
    const XMLSize_t step = XMLString::hash(id, fSize - 1) + 1;
    XMLSize_t slot = step % fSize;
    for (XMLSize_t probes = 0; probes < fSize; ++probes) {
        if (!fTable[slot] || fTable[slot] == kTombstone) {
            fTable[slot] = attr;
            ++fNumEntries;
            return;
        }
        slot = (slot + step) % fSize;
    }
}

void DOMNodeIDMap::remove(DOMAttr* attr) {
    const XMLCh* id = attr->getValue();
    const XMLSize_t step = XMLString::hash(id, fSize - 1) + 1;
    XMLSize_t slot = step % fSize;
    for (XMLSize_t probes = 0; probes < fSize && fTable[slot]; ++probes) {
        if (fTable[slot] == attr) {
            fTable[slot] = kTombstone;
            --fNumEntries;
            return;
        }
        slot = (slot + step) % fSize;
    }
    // The value may have changed since the attribute was added.
    for (XMLSize_t i = 0; i < fSize; ++i) {
        if (fTable[i] == attr) {
            fTable[i] = kTombstone;
            --fNumEntries;
            return;
        }
    }
}

DOMAttr* DOMNodeIDMap::find(const XMLCh* id) const {
    const XMLSize_t step = XMLString::hash(id, fSize - 1) + 1;
    XMLSize_t slot = step % fSize;
    // The probe count bounds the search even when tombstones leave no empty slot.
    for (XMLSize_t probes = 0; probes < fSize && fTable[slot]; ++probes) {
        DOMAttr* a = fTable[slot];
        // The tombstone test comes first because that pointer refers to a plain char, not to an
        // attribute whose value could be read.
        if (a != kTombstone && XMLString::equals(a->getValue(), id)) return a;
        slot = (slot + step) % fSize;
    }
    return nullptr;
}

void DOMNodeIDMap::growTable() {
    // Tested before any field changes, so a refused growth leaves the table usable.
    if (fSizeIndex + 1 >= kPrimeCount)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NodeIDMapExceedsLargestAvailableSize, fDoc->getMemoryManager());
    DOMAttr** oldTable = fTable;
    const XMLSize_t oldSize = fSize;
    ++fSizeIndex;
    fSize = kPrimes[fSizeIndex];
    fMaxEntries = fSize * 4 / 5;
    fTable = static_cast<DOMAttr**>(fDoc->getMemoryManager()->allocate(fSize * sizeof(DOMAttr*)));
    for (XMLSize_t i = 0; i < fSize; ++i) fTable[i] = nullptr;
    // The refill through add counts the entries anew; starting from zero also keeps add from
    // growing the table again midway.
    fNumEntries = 0;
    for (XMLSize_t i = 0; i < oldSize; ++i)
        if (oldTable[i] && oldTable[i] != kTombstone) add(oldTable[i]);
    fDoc->getMemoryManager()->deallocate(oldTable);
}

}  // namespace tavrinc_3_3
