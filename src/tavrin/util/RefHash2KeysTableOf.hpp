#ifndef TAVRIN_UTIL_REFHASH2KEYSTABLEOF_HPP
#define TAVRIN_UTIL_REFHASH2KEYSTABLEOF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/StringHasher.hpp>

#include <new>

namespace tavrinc_3_3 {

template <class TVal, class THasher> class RefHash2KeysTableOfEnumerator;

/// One entry of a RefHash2KeysTableOf bucket chain.
template <class TVal>
struct RefHash2KeysTableBucketElem {
    RefHash2KeysTableBucketElem(void* key1, int key2, TVal* const value, RefHash2KeysTableBucketElem<TVal>* next)
        : fData(value), fNext(next), fKey1(key1), fKey2(key2) {}

    TVal* fData;
    RefHash2KeysTableBucketElem<TVal>* fNext;
    void* fKey1;
    int fKey2;
};

/// Hash table keyed by a (key, int) pair; the bucket comes from the first
/// key only. With adopt true the table owns the values (never the keys).
///
/// New entries go to the head of their bucket. Before an insertion, when
/// the element count is at least four times the modulus, the table rehashes
/// to modulus * 8 + 1; the modulus never shrinks.
template <class TVal, class THasher = StringHasher>
class RefHash2KeysTableOf : public XMemory {
public:
    typedef RefHash2KeysTableBucketElem<TVal> BucketElem;

    RefHash2KeysTableOf(const XMLSize_t modulus, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : RefHash2KeysTableOf(modulus, true, THasher(), manager) {}

    RefHash2KeysTableOf(const XMLSize_t modulus, const bool adoptElems,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : RefHash2KeysTableOf(modulus, adoptElems, THasher(), manager) {}

    RefHash2KeysTableOf(const XMLSize_t modulus, const bool adoptElems, const THasher& hasher,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fAdoptedElems(adoptElems), fBucketList(nullptr), fHashModulus(modulus),
          fCount(0), fHasher(hasher) {
        if (modulus == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus, fMemoryManager);
        fBucketList = allocateBuckets(fHashModulus);
    }

    ~RefHash2KeysTableOf() {
        removeAll();
        fMemoryManager->deallocate(fBucketList);
    }

    bool isEmpty() const { return fCount == 0; }

    bool containsKey(const void* const key1, const int key2) const { return findBucketElem(key1, key2) != nullptr; }

    /// Removes the entry, deleting its value when adopting. Throws
    /// NoSuchElementException when the pair is absent.
    void removeKey(const void* const key1, const int key2) {
        const XMLSize_t hashVal = fHasher.getHashVal(key1, fHashModulus);
        BucketElem* last = nullptr;
        for (BucketElem* cur = fBucketList[hashVal]; cur; last = cur, cur = cur->fNext) {
            if (key2 == cur->fKey2 && fHasher.equals(key1, cur->fKey1)) {
                if (last)
                    last->fNext = cur->fNext;
                else
                    fBucketList[hashVal] = cur->fNext;
                if (fAdoptedElems) delete cur->fData;
                freeElem(cur);
                --fCount;
                return;
            }
        }
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoSuchKeyHashTable, fMemoryManager);
    }

    void removeAll() {
        if (fCount == 0) return;
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                if (fAdoptedElems) delete cur->fData;
                freeElem(cur);
                cur = next;
            }
            fBucketList[index] = nullptr;
        }
        fCount = 0;
    }

    /// The value stored under the pair, or null.
    TVal* get(const void* const key1, const int key2) {
        BucketElem* const found = findBucketElem(key1, key2);
        return found ? found->fData : nullptr;
    }

    const TVal* get(const void* const key1, const int key2) const {
        const BucketElem* const found = findBucketElem(key1, key2);
        return found ? found->fData : nullptr;
    }

    /// Inserts the pair with its value, or gives a present pair the new
    /// value and the new first-key pointer. The replaced value is deleted
    /// when adopting, unless it is the very object being stored.
    void put(const void* const key1, const int key2, TVal* const valueToAdopt) {
        if (fCount >= fHashModulus * 4) rehash();

        XMLSize_t hashVal;
        BucketElem* const found = findBucketElem(key1, key2, hashVal);
        if (found) {
            if (fAdoptedElems && found->fData != valueToAdopt) delete found->fData;
            found->fData = valueToAdopt;
            found->fKey1 = const_cast<void*>(key1);
        } else {
            void* const mem = fMemoryManager->allocate(sizeof(BucketElem));
            fBucketList[hashVal] =
                new (mem) BucketElem(const_cast<void*>(key1), key2, valueToAdopt, fBucketList[hashVal]);
            ++fCount;
        }
    }

    XMLSize_t getHashModulus() const { return fHashModulus; }
    XMLSize_t getCount() const { return fCount; }
    bool isAdoptingElements() const { return fAdoptedElems; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class RefHash2KeysTableOfEnumerator<TVal, THasher>;

    RefHash2KeysTableOf(const RefHash2KeysTableOf&) = delete;
    RefHash2KeysTableOf& operator=(const RefHash2KeysTableOf&) = delete;

    BucketElem** allocateBuckets(const XMLSize_t count) {
        BucketElem** const list = static_cast<BucketElem**>(fMemoryManager->allocate(count * sizeof(BucketElem*)));
        for (XMLSize_t index = 0; index < count; ++index) list[index] = nullptr;
        return list;
    }

    void freeElem(BucketElem* const elem) {
        elem->~BucketElem();
        fMemoryManager->deallocate(elem);
    }

    BucketElem* findBucketElem(const void* const key1, const int key2, XMLSize_t& hashVal) const {
        hashVal = fHasher.getHashVal(key1, fHashModulus);
        for (BucketElem* cur = fBucketList[hashVal]; cur; cur = cur->fNext) {
            if (key2 == cur->fKey2 && fHasher.equals(key1, cur->fKey1)) return cur;
        }
        return nullptr;
    }

    BucketElem* findBucketElem(const void* const key1, const int key2) const {
        XMLSize_t hashVal;
        return findBucketElem(key1, key2, hashVal);
    }

    // Moves every entry into a bucket array of modulus * 8 + 1, each to the
    // head of its new chain, old buckets in index order and each chain from
    // its head.
    void rehash() {
        const XMLSize_t newMod = fHashModulus * 8 + 1;
        BucketElem** const newList = allocateBuckets(newMod);
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                const XMLSize_t hashVal = fHasher.getHashVal(cur->fKey1, newMod);
                cur->fNext = newList[hashVal];
                newList[hashVal] = cur;
                cur = next;
            }
        }
        fMemoryManager->deallocate(fBucketList);
        fBucketList = newList;
        fHashModulus = newMod;
    }

    MemoryManager* fMemoryManager;
    bool fAdoptedElems;
    BucketElem** fBucketList;
    XMLSize_t fHashModulus;
    XMLSize_t fCount;
    THasher fHasher;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/RefHash2KeysTableOfEnumerator.hpp>

#endif
