/*
 * Interns strings: a hash table finds an entry from its text, and an array indexed by id finds the
 * same entry from its number. addOrFind searches the table first and has addNewEntry copy the
 * string and issue the next id when nothing matches. Both containers point at the same PoolElem
 * objects, which are freed through the id array. Saving walks the ids in order, and loading
 * replays the strings through addOrFind so that they get the same ids again.
 */
#include <tavrin/util/XMLStringPool.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {
const unsigned int kInitialIdMapCapacity = 64;
}

XMLStringPool::XMLStringPool(const unsigned int modulus, MemoryManager* const manager)
    : fMemoryManager(manager), fIdMap(nullptr), fHashTable(nullptr),
      fIdMapCapacity(kInitialIdMapCapacity), fCurId(1) {
    // Created with false so that the table leaves the entries alone; freeEntries releases them.
    // The try is needed because the destructor does not run when this constructor throws.
    fHashTable = new (fMemoryManager) RefHashTableOf<PoolElem, StringHasher>(modulus, false, fMemoryManager);
    try {
        fIdMap = static_cast<PoolElem**>(fMemoryManager->allocate(fIdMapCapacity * sizeof(PoolElem*)));
    } catch (...) {
        delete fHashTable;
        throw;
    }
    for (unsigned int index = 0; index < fIdMapCapacity; ++index) fIdMap[index] = nullptr;
}

XMLStringPool::XMLStringPool(MemoryManager* const manager) : XMLStringPool(109, manager) {}

XMLStringPool::~XMLStringPool() {
    freeEntries();
    delete fHashTable;
    fMemoryManager->deallocate(fIdMap);
}

void XMLStringPool::freeEntries() {
    // Relies on fCurId still covering the old entries, so flushAll resets it after this call.
    for (unsigned int index = 1; index < fCurId; ++index) {
        PoolElem* const elem = fIdMap[index];
        fIdMap[index] = nullptr;
        if (!elem) continue;
        fMemoryManager->deallocate(elem->fString);
        fMemoryManager->deallocate(elem);
    }
}

unsigned int XMLStringPool::addOrFind(const XMLCh* const newString) {
    const PoolElem* const found = fHashTable->get(newString);
    if (found) return found->fId;
    return addNewEntry(newString);
}

bool XMLStringPool::exists(const unsigned int id) const { return id > 0 && id < fCurId; }

bool XMLStringPool::exists(const XMLCh* const newString) const { return fHashTable->containsKey(newString); }

void XMLStringPool::flushAll() {
    // The table's keys are the entries' own fString pointers, so it is emptied before that memory
    // is freed.
    fHashTable->removeAll();
    freeEntries();
    fCurId = 1;
}

unsigned int XMLStringPool::getId(const XMLCh* const toFind) const {
    const PoolElem* const found = fHashTable->get(toFind);
    return found ? found->fId : 0;
}

const XMLCh* XMLStringPool::getValueForId(const unsigned int id) const {
    // Tested directly instead of through exists(id), which is virtual: XMLSynchronizedStringPool
    // calls this with its own id while holding its lock, and its override expects a combined id
    // and locks too.
    if (id == 0 || id >= fCurId)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::IllegalStringPoolId, fMemoryManager);
    return fIdMap[id]->fString;
}

unsigned int XMLStringPool::getStringCount() const { return fCurId - 1; }

unsigned int XMLStringPool::addNewEntry(const XMLCh* const newString) {
    if (fCurId == fIdMapCapacity) {
        // Grows by half, from 64 to 96 to 144, when the next id would fall outside the array. The
        // entries do not move, so strings already handed out keep their addresses.
        const unsigned int newCapacity = static_cast<unsigned int>(fIdMapCapacity * 1.5);
        PoolElem** const newMap =
            static_cast<PoolElem**>(fMemoryManager->allocate(newCapacity * sizeof(PoolElem*)));
        for (unsigned int index = 0; index < fIdMapCapacity; ++index) newMap[index] = fIdMap[index];
        for (unsigned int index = fIdMapCapacity; index < newCapacity; ++index) newMap[index] = nullptr;
        fMemoryManager->deallocate(fIdMap);
        fIdMap = newMap;
        fIdMapCapacity = newCapacity;
    }

    // Build the entry completely before it becomes visible, so a failed
    // allocation leaves the pool as it was.
    PoolElem* const elem = static_cast<PoolElem*>(fMemoryManager->allocate(sizeof(PoolElem)));
    elem->fId = fCurId;
    elem->fString = nullptr;
    try {
        elem->fString = XMLString::replicate(newString ? newString : u"", fMemoryManager);
        fHashTable->put(elem->fString, elem);
    } catch (...) {
        fMemoryManager->deallocate(elem->fString);
        fMemoryManager->deallocate(elem);
        throw;
    }
    // Nothing can throw from here on, so the table, the id array and fCurId stay in step.
    fIdMap[fCurId] = elem;
    return fCurId++;
}

TAVRIN_IMPLEMENT_SERIALIZABLE(XMLStringPool)

void XMLStringPool::serialize(XSerializeEngine& serEng) {
    if (serEng.isStoring()) {
        serEng << fCurId;
        for (unsigned int index = 1; index < fCurId; ++index) serEng.writeString(fIdMap[index]->fString);
        return;
    }
    unsigned int curId = 0;
    serEng >> curId;
    // An empty pool is stored as 1, so 0 cannot come from a stored pool.
    if (curId == 0) serEng.throwCorrupt("string pool next id", curId);
    flushAll();
    for (unsigned int index = 1; index < curId; ++index) {
        XMLCh* text = nullptr;
        serEng.readString(text);
        if (!text) serEng.throwCorrupt("null string in string pool", index);
        unsigned int id = 0;
        try {
            // For stored strings a, b, a the third call returns 1 instead of 3, which the check
            // below reports.
            id = addOrFind(text);
        } catch (...) {
            serEng.getMemoryManager()->deallocate(text);
            throw;
        }
        serEng.getMemoryManager()->deallocate(text);
        // Every id must come back as it was stored.
        if (id != index) serEng.throwCorrupt("duplicate string in string pool", index);
    }
}

}  // namespace tavrinc_3_3
