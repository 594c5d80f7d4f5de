#ifndef TAVRIN_UTIL_REFHASHTABLEOF_HPP
#define TAVRIN_UTIL_REFHASHTABLEOF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/StringHasher.hpp>

#include <new>

namespace tavrinc_3_3 {

template <class TVal, class THasher> class RefHashTableOfEnumerator;

/// One entry of a RefHashTableOf bucket chain.
template <class TVal>
struct RefHashTableBucketElem {
    RefHashTableBucketElem(void* key, TVal* const value, RefHashTableBucketElem<TVal>* next)
        : fData(value), fNext(next), fKey(key) {}

    TVal* fData;
    RefHashTableBucketElem<TVal>* fNext;
    void* fKey;
};

/// Hash table from one key to a T pointer. With adopt true the table owns
/// the values (never the keys: a key must stay alive as long as its entry).
///
/// New entries go to the head of their bucket. Before an insertion, when
/// the element count is at least three quarters of the modulus, the table
/// rehashes to modulus * 2 + 1; the modulus never shrinks.
template <class TVal, class THasher = StringHasher>
class RefHashTableOf : public XMemory {
public:
    typedef RefHashTableBucketElem<TVal> BucketElem;

    RefHashTableOf(const XMLSize_t modulus,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : RefHashTableOf(modulus, true, THasher(), manager) {}

    RefHashTableOf(const XMLSize_t modulus, const bool adoptElems,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : RefHashTableOf(modulus, adoptElems, THasher(), manager) {}

    RefHashTableOf(const XMLSize_t modulus, const bool adoptElems, const THasher& hasher,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fAdoptedElems(adoptElems), fBucketList(nullptr),
          fHashModulus(modulus), fInitialModulus(modulus), fCount(0), fHasher(hasher) {
        if (modulus == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus, fMemoryManager);
        fBucketList = allocateBuckets(fHashModulus);
    }

    ~RefHashTableOf() {
        removeAll();
        fMemoryManager->deallocate(fBucketList);
    }

    bool isEmpty() const { return fCount == 0; }

    bool containsKey(const void* const key) const { return findBucketElem(key) != nullptr; }

    /// Removes the entry of the key, deleting its value when adopting.
    /// Throws NoSuchElementException when the key is absent.
    void removeKey(const void* const key) {
        TVal* const value = unlink(key);
        if (fAdoptedElems) delete value;
    }

    /// Unlinks the entry of the key and hands its value to the caller.
    /// Throws NoSuchElementException when the key is absent.
    TVal* orphanKey(const void* const key) { return unlink(key); }

    /// Deletes every entry (and its value when adopting).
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

    /// The value stored under the key, or null.
    TVal* get(const void* const key) {
        BucketElem* const found = findBucketElem(key);
        return found ? found->fData : nullptr;
    }

    const TVal* get(const void* const key) const {
        const BucketElem* const found = findBucketElem(key);
        return found ? found->fData : nullptr;
    }

    /// Inserts the key with its value, or gives a present key the new value
    /// and the new key pointer. The replaced value is deleted when adopting,
    /// unless it is the very object being stored.
    void put(const void* const key, TVal* const valueToAdopt) {
        if (fCount >= (fHashModulus * 3) / 4) rehash();

        XMLSize_t hashVal;
        BucketElem* const found = findBucketElem(key, hashVal);
        if (found) {
            if (fAdoptedElems && found->fData != valueToAdopt) delete found->fData;
            found->fData = valueToAdopt;
            found->fKey = const_cast<void*>(key);
        } else {
            void* const mem = fMemoryManager->allocate(sizeof(BucketElem));
            fBucketList[hashVal] = new (mem) BucketElem(const_cast<void*>(key), valueToAdopt, fBucketList[hashVal]);
            ++fCount;
        }
    }

    XMLSize_t getHashModulus() const { return fHashModulus; }
    XMLSize_t getInitialModulus() const { return fInitialModulus; }
    XMLSize_t getCount() const { return fCount; }
    bool isAdoptingElements() const { return fAdoptedElems; }
    const THasher& getHasher() const { return fHasher; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class RefHashTableOfEnumerator<TVal, THasher>;

    RefHashTableOf(const RefHashTableOf&) = delete;
    RefHashTableOf& operator=(const RefHashTableOf&) = delete;

    BucketElem** allocateBuckets(const XMLSize_t count) {
        BucketElem** const list = static_cast<BucketElem**>(fMemoryManager->allocate(count * sizeof(BucketElem*)));
        for (XMLSize_t index = 0; index < count; ++index) list[index] = nullptr;
        return list;
    }

    void freeElem(BucketElem* const elem) {
        elem->~BucketElem();
        fMemoryManager->deallocate(elem);
    }

    BucketElem* findBucketElem(const void* const key, XMLSize_t& hashVal) const {
        hashVal = fHasher.getHashVal(key, fHashModulus);
        for (BucketElem* cur = fBucketList[hashVal]; cur; cur = cur->fNext) {
            if (fHasher.equals(key, cur->fKey)) return cur;
        }
        return nullptr;
    }

    BucketElem* findBucketElem(const void* const key) const {
        XMLSize_t hashVal;
        return findBucketElem(key, hashVal);
    }

    TVal* unlink(const void* const key) {
        const XMLSize_t hashVal = fHasher.getHashVal(key, fHashModulus);
        BucketElem* last = nullptr;
        for (BucketElem* cur = fBucketList[hashVal]; cur; last = cur, cur = cur->fNext) {
            if (fHasher.equals(key, cur->fKey)) {
                if (last)
                    last->fNext = cur->fNext;
                else
                    fBucketList[hashVal] = cur->fNext;
                TVal* const value = cur->fData;
                freeElem(cur);
                --fCount;
                return value;
            }
        }
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoSuchKeyHashTable, fMemoryManager);
    }

    // Moves every entry into a bucket array of modulus * 2 + 1, each to the
    // head of its new chain, old buckets in index order and each chain from
    // its head. Only the bucket array is allocated.
    void rehash() {
        const XMLSize_t newMod = fHashModulus * 2 + 1;
        BucketElem** const newList = allocateBuckets(newMod);
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                const XMLSize_t hashVal = fHasher.getHashVal(cur->fKey, newMod);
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
    XMLSize_t fInitialModulus;
    XMLSize_t fCount;
    THasher fHasher;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/RefHashTableOfEnumerator.hpp>

#endif
