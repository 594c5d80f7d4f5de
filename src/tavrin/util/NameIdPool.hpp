#ifndef TAVRIN_UTIL_NAMEIDPOOL_HPP
#define TAVRIN_UTIL_NAMEIDPOOL_HPP

#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>

namespace tavrinc_3_3 {

template <class TElem> class NameIdPoolEnumerator;

/// Pool of named elements that gives each element a small id. The pool
/// always owns its elements. An element supplies getKey() (its name, which
/// must stay valid while the element is in the pool) and setId(id).
///
/// Ids start at 1 (0 means no element) and index an array that starts with
/// the given capacity (256 for 0) and grows to 1.5 times its capacity when
/// the next id would reach it. The names are hashed by an embedded adopting
/// RefHashTableOf.
template <class TElem>
class NameIdPool : public XMemory {
public:
    NameIdPool(const XMLSize_t hashModulus, const XMLSize_t initSize = 128,
               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fIdPtrs(nullptr), fIdPtrsCount(initSize ? initSize : 256), fIdCounter(0),
          fBucketList(checkedModulus(hashModulus, manager), true, manager) {
        fIdPtrs = static_cast<TElem**>(fMemoryManager->allocate(fIdPtrsCount * sizeof(TElem*)));
        fIdPtrs[0] = nullptr;
    }

    ~NameIdPool() { fMemoryManager->deallocate(fIdPtrs); }

    bool containsKey(const XMLCh* const key) const { return fBucketList.containsKey(key); }

    /// Deletes every element; ids start again at 1.
    void removeAll() {
        fBucketList.removeAll();
        fIdCounter = 0;
    }

    /// The element named key, or null.
    TElem* getByKey(const XMLCh* const key) { return fBucketList.get(key); }
    const TElem* getByKey(const XMLCh* const key) const { return fBucketList.get(key); }

    /// The element of an issued id; throws IllegalArgumentException for 0
    /// or an id not issued.
    TElem* getById(const XMLSize_t elemId) { return fIdPtrs[checkId(elemId)]; }
    const TElem* getById(const XMLSize_t elemId) const { return fIdPtrs[checkId(elemId)]; }

    /// Adds the element, tells it its new id and returns the id. Throws
    /// IllegalArgumentException when an element of that name is present.
    XMLSize_t put(TElem* const valueToAdopt) {
        const XMLCh* const key = valueToAdopt->getKey();
        if (fBucketList.containsKey(key))
            ThrowXMLwithMemMgr1(IllegalArgumentException, XMLExcepts::ElementAlreadyPool, key, fMemoryManager);

        if (fIdCounter + 1 >= fIdPtrsCount) growIds();
        fBucketList.put(key, valueToAdopt);
        ++fIdCounter;
        fIdPtrs[fIdCounter] = valueToAdopt;
        valueToAdopt->setId(fIdCounter);
        return fIdCounter;
    }

    /// The highest id issued (0 when empty).
    XMLSize_t getIdCount() const { return fIdCounter; }
    /// The current capacity of the id array.
    XMLSize_t getIdCapacity() const { return fIdPtrsCount; }
    XMLSize_t getHashModulus() const { return fBucketList.getHashModulus(); }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class NameIdPoolEnumerator<TElem>;

    NameIdPool(const NameIdPool&) = delete;
    NameIdPool& operator=(const NameIdPool&) = delete;

    static XMLSize_t checkedModulus(const XMLSize_t modulus, MemoryManager* const manager) {
        if (modulus == 0) ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus2, manager);
        return modulus;
    }

    XMLSize_t checkId(const XMLSize_t elemId) const {
        if (elemId == 0 || elemId > fIdCounter)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::InvalidPoolElementId, fMemoryManager);
        return elemId;
    }

    // 1.5 times the capacity, and always room for the next id (a capacity
    // of 1 would otherwise never grow).
    void growIds() {
        XMLSize_t newCount = fIdPtrsCount + fIdPtrsCount / 2;
        if (newCount < fIdCounter + 2) newCount = fIdCounter + 2;
        TElem** const newPtrs = static_cast<TElem**>(fMemoryManager->allocate(newCount * sizeof(TElem*)));
        for (XMLSize_t index = 0; index <= fIdCounter; ++index) newPtrs[index] = fIdPtrs[index];
        fMemoryManager->deallocate(fIdPtrs);
        fIdPtrs = newPtrs;
        fIdPtrsCount = newCount;
    }

    MemoryManager* fMemoryManager;
    TElem** fIdPtrs;
    XMLSize_t fIdPtrsCount;
    XMLSize_t fIdCounter;
    RefHashTableOf<TElem, StringHasher> fBucketList;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/NameIdPoolEnumerator.hpp>

#endif
