#ifndef TAVRIN_UTIL_REFHASH3KEYSIDPOOL_HPP
#define TAVRIN_UTIL_REFHASH3KEYSIDPOOL_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/StringHasher.hpp>

#include <new>

namespace tavrinc_3_3 {

template <class TVal, class THasher> class RefHash3KeysIdPoolEnumerator;

/// One entry of a RefHash3KeysIdPool bucket chain.
template <class TVal>
struct RefHash3KeysTableBucketElem {
    RefHash3KeysTableBucketElem(void* key1, int key2, int key3, TVal* const value,
                                RefHash3KeysTableBucketElem<TVal>* next)
        : fData(value), fNext(next), fKey1(key1), fKey2(key2), fKey3(key3) {}

    TVal* fData;
    RefHash3KeysTableBucketElem<TVal>* fNext;
    void* fKey1;
    int fKey2;
    int fKey3;
};

/// Hash table keyed by (key, int, int) that also gives each element a
/// small id, as NameIdPool does: ids start at 1 and index an array that
/// starts with the given capacity (256 for 0) and grows to 1.5 times its
/// capacity. The bucket comes from the first key only, new entries go to
/// the head of their bucket and the modulus never changes. An element
/// supplies getId() and setId(id). With adopt true the pool owns them.
template <class TVal, class THasher = StringHasher>
class RefHash3KeysIdPool : public XMemory {
public:
    typedef RefHash3KeysTableBucketElem<TVal> BucketElem;

    RefHash3KeysIdPool(const XMLSize_t modulus, const bool adoptElems = true, const XMLSize_t initSize = 128,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : RefHash3KeysIdPool(modulus, adoptElems, THasher(), initSize, manager) {}

    RefHash3KeysIdPool(const XMLSize_t modulus, const bool adoptElems, const THasher& hasher,
                       const XMLSize_t initSize = 128,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fAdoptedElems(adoptElems), fBucketList(nullptr), fHashModulus(modulus),
          fIdPtrs(nullptr), fIdPtrsCount(initSize ? initSize : 256), fIdCounter(0), fHasher(hasher) {
        if (modulus == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus2, fMemoryManager);
        fBucketList = static_cast<BucketElem**>(fMemoryManager->allocate(fHashModulus * sizeof(BucketElem*)));
        for (XMLSize_t index = 0; index < fHashModulus; ++index) fBucketList[index] = nullptr;
        fIdPtrs = static_cast<TVal**>(fMemoryManager->allocate(fIdPtrsCount * sizeof(TVal*)));
        fIdPtrs[0] = nullptr;
    }

    ~RefHash3KeysIdPool() {
        removeAll();
        fMemoryManager->deallocate(fIdPtrs);
        fMemoryManager->deallocate(fBucketList);
    }

    bool isEmpty() const { return fIdCounter == 0; }

    bool containsKey(const void* const key1, const int key2, const int key3) const {
        return findBucketElem(key1, key2, key3) != nullptr;
    }

    /// Deletes every entry (and its element when adopting); ids start again at 1.
    void removeAll() {
        if (fIdCounter == 0) return;
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                if (fAdoptedElems) delete cur->fData;
                cur->~BucketElem();
                fMemoryManager->deallocate(cur);
                cur = next;
            }
            fBucketList[index] = nullptr;
        }
        fIdCounter = 0;
    }

    /// The element stored under the three keys, or null.
    TVal* getByKey(const void* const key1, const int key2, const int key3) {
        BucketElem* const found = findBucketElem(key1, key2, key3);
        return found ? found->fData : nullptr;
    }

    const TVal* getByKey(const void* const key1, const int key2, const int key3) const {
        const BucketElem* const found = findBucketElem(key1, key2, key3);
        return found ? found->fData : nullptr;
    }

    /// The element of an issued id; throws IllegalArgumentException for 0
    /// or an id not issued.
    TVal* getById(const XMLSize_t elemId) { return fIdPtrs[checkId(elemId)]; }
    const TVal* getById(const XMLSize_t elemId) const { return fIdPtrs[checkId(elemId)]; }

    /// Stores the element under the three keys and returns its id. When the
    /// keys are present the element replaces the stored one (deleted when
    /// adopting, unless it is the same object) and takes over its id;
    /// otherwise a new id is issued. Either way the element is told its id.
    XMLSize_t put(const void* const key1, const int key2, const int key3, TVal* const valueToAdopt) {
        XMLSize_t hashVal;
        BucketElem* const found = findBucketElem(key1, key2, key3, hashVal);
        XMLSize_t retId;
        if (found) {
            retId = found->fData->getId();
            if (fAdoptedElems && found->fData != valueToAdopt) delete found->fData;
            found->fData = valueToAdopt;
            found->fKey1 = const_cast<void*>(key1);
        } else {
            if (fIdCounter + 1 >= fIdPtrsCount) growIds();
            void* const mem = fMemoryManager->allocate(sizeof(BucketElem));
            fBucketList[hashVal] =
                new (mem) BucketElem(const_cast<void*>(key1), key2, key3, valueToAdopt, fBucketList[hashVal]);
            retId = ++fIdCounter;
        }
        fIdPtrs[retId] = valueToAdopt;
        valueToAdopt->setId(retId);
        return retId;
    }

    /// The highest id issued (0 when empty).
    XMLSize_t getIdCount() const { return fIdCounter; }
    XMLSize_t getIdCapacity() const { return fIdPtrsCount; }
    XMLSize_t getHashModulus() const { return fHashModulus; }
    bool isAdoptingElements() const { return fAdoptedElems; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class RefHash3KeysIdPoolEnumerator<TVal, THasher>;

    RefHash3KeysIdPool(const RefHash3KeysIdPool&) = delete;
    RefHash3KeysIdPool& operator=(const RefHash3KeysIdPool&) = delete;

    BucketElem* findBucketElem(const void* const key1, const int key2, const int key3, XMLSize_t& hashVal) const {
        hashVal = fHasher.getHashVal(key1, fHashModulus);
        for (BucketElem* cur = fBucketList[hashVal]; cur; cur = cur->fNext) {
            if (key2 == cur->fKey2 && key3 == cur->fKey3 && fHasher.equals(key1, cur->fKey1)) return cur;
        }
        return nullptr;
    }

    BucketElem* findBucketElem(const void* const key1, const int key2, const int key3) const {
        XMLSize_t hashVal;
        return findBucketElem(key1, key2, key3, hashVal);
    }

    XMLSize_t checkId(const XMLSize_t elemId) const {
        if (elemId == 0 || elemId > fIdCounter)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::InvalidPoolElementId, fMemoryManager);
        return elemId;
    }

    // 1.5 times the capacity, and always room for the next id.
    void growIds() {
        XMLSize_t newCount = fIdPtrsCount + fIdPtrsCount / 2;
        if (newCount < fIdCounter + 2) newCount = fIdCounter + 2;
        TVal** const newPtrs = static_cast<TVal**>(fMemoryManager->allocate(newCount * sizeof(TVal*)));
        for (XMLSize_t index = 0; index <= fIdCounter; ++index) newPtrs[index] = fIdPtrs[index];
        fMemoryManager->deallocate(fIdPtrs);
        fIdPtrs = newPtrs;
        fIdPtrsCount = newCount;
    }

    MemoryManager* fMemoryManager;
    bool fAdoptedElems;
    BucketElem** fBucketList;
    XMLSize_t fHashModulus;
    TVal** fIdPtrs;
    XMLSize_t fIdPtrsCount;
    XMLSize_t fIdCounter;
    THasher fHasher;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/RefHash3KeysIdPoolEnumerator.hpp>

#endif
