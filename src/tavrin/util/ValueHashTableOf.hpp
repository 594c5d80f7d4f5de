/*
 * Implements a chained hash table that stores copies of values under borrowed key pointers. The
 * hasher turns a key into a bucket index for the current modulus and decides equality within the
 * chain; lookups, insertion and removal all depend on those two operations agreeing. Elements and
 * the bucket array come from one memory manager and go back to it. Growing relinks the existing
 * elements, so a value keeps its address until its key is removed or the table is cleared or
 * destroyed.
 */
#ifndef TAVRIN_UTIL_VALUEHASHTABLEOF_HPP
#define TAVRIN_UTIL_VALUEHASHTABLEOF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/StringHasher.hpp>

#include <new>

namespace tavrinc_3_3 {

template <class TVal, class THasher> class ValueHashTableOfEnumerator;

/// One entry of a ValueHashTableOf bucket chain.
template <class TVal>
struct ValueHashTableBucketElem {
    ValueHashTableBucketElem(void* key, const TVal& value, ValueHashTableBucketElem<TVal>* next)
        : fData(value), fNext(next), fKey(key) {}

    TVal fData;
    ValueHashTableBucketElem<TVal>* fNext;
    // Just the pointer is stored, so the caller must keep the key alive and unchanged while the
    // entry exists; rehash reads it again.
    void* fKey;
};

/// Hash table from one key to a value held by value. Keys are not owned.
/// Same layout and policies as RefHashTableOf: head insertion, rehash to
/// modulus * 2 + 1 when the count reaches three quarters of the modulus.
/// Looking up an absent key throws.
template <class TVal, class THasher = StringHasher>
class ValueHashTableOf : public XMemory {
public:
    typedef ValueHashTableBucketElem<TVal> BucketElem;

    ValueHashTableOf(const XMLSize_t modulus, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : ValueHashTableOf(modulus, THasher(), manager) {}

    ValueHashTableOf(const XMLSize_t modulus, const THasher& hasher,
                     MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fBucketList(nullptr), fHashModulus(modulus), fInitialModulus(modulus),
          fCount(0), fHasher(hasher) {
        // Rejected before the bucket array is allocated, so the throw leaves nothing to release.
        if (modulus == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus, fMemoryManager);
        fBucketList = allocateBuckets(fHashModulus);
    }

    ~ValueHashTableOf() {
        // The elements are separate allocations, so they must go before the array that leads to
        // them.
        removeAll();
        fMemoryManager->deallocate(fBucketList);
    }

    bool isEmpty() const { return fCount == 0; }

    bool containsKey(const void* const key) const { return findBucketElem(key) != nullptr; }

    /// Throws NoSuchElementException when the key is absent.
    void removeKey(const void* const key) {
        const XMLSize_t hashVal = fHasher.getHashVal(key, fHashModulus);
        BucketElem* last = nullptr;
        // last trails one element behind cur, so a match can be unlinked from its predecessor, or
        // from the bucket head when there is none.
        for (BucketElem* cur = fBucketList[hashVal]; cur; last = cur, cur = cur->fNext) {
            if (fHasher.equals(key, cur->fKey)) {
                if (last)
                    last->fNext = cur->fNext;
                else
                    fBucketList[hashVal] = cur->fNext;
                freeElem(cur);
                --fCount;
                return;
            }
        }
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoSuchKeyHashTable, fMemoryManager);
    }

    void removeAll() {
        // Relies on fCount being exact: a count of zero stands for every chain being empty.
        if (fCount == 0) return;
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                // Read before the element is freed, since its link is gone afterwards.
                BucketElem* const next = cur->fNext;
                freeElem(cur);
                cur = next;
            }
            // Leaves the table usable after clearing. The modulus keeps any growth it has had.
            fBucketList[index] = nullptr;
        }
        fCount = 0;
    }

    /// The value of the key; throws NoSuchElementException when absent.
    TVal& get(const void* const key) { return findOrThrow(key)->fData; }
    // The reference points into the element itself, so it survives a rehash but not the removal of
    // its key, and a later put on the same key changes what it shows.
    const TVal& get(const void* const key) const { return findOrThrow(key)->fData; }

    /// Inserts the key with a copy of the value, or gives a present key the
    /// new value and the new key pointer.
    void put(const void* const key, const TVal& valueToAdopt) {
        // Growth comes before the lookup, so that hashVal below belongs to the final bucket array.
        // With modulus 29 the limit is 87 / 4 = 21, so a put that finds 21 entries first grows the
        // table to 59. This happens even if the put only replaces a value.
        if (fCount >= (fHashModulus * 3) / 4) rehash();

        XMLSize_t hashVal;
        BucketElem* const found = findBucketElem(key, hashVal);
        if (found) {
            found->fData = valueToAdopt;
            // The new pointer compares equal to the old one, so the entry stays in its bucket, and
            // the table no longer refers to the old key.
            found->fKey = const_cast<void*>(key);
        } else {
            void* const mem = fMemoryManager->allocate(sizeof(BucketElem));
            // The current head becomes the new element's link, which also covers an empty bucket,
            // where that head is null.
            fBucketList[hashVal] = new (mem) BucketElem(const_cast<void*>(key), valueToAdopt, fBucketList[hashVal]);
            ++fCount;
        }
    }

    XMLSize_t getHashModulus() const { return fHashModulus; }
    XMLSize_t getInitialModulus() const { return fInitialModulus; }
    XMLSize_t getCount() const { return fCount; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class ValueHashTableOfEnumerator<TVal, THasher>;

    ValueHashTableOf(const ValueHashTableOf&) = delete;
    ValueHashTableOf& operator=(const ValueHashTableOf&) = delete;

    BucketElem** allocateBuckets(const XMLSize_t count) {
        BucketElem** const list = static_cast<BucketElem**>(fMemoryManager->allocate(count * sizeof(BucketElem*)));
        // Allocated memory is raw, and a null head is what marks an empty chain.
        for (XMLSize_t index = 0; index < count; ++index) list[index] = nullptr;
        return list;
    }

    void freeElem(BucketElem* const elem) {
        // Elements are built with placement new in managed memory, so the destructor has to be
        // called by hand before the memory is returned.
        elem->~BucketElem();
        fMemoryManager->deallocate(elem);
    }

    BucketElem* findBucketElem(const void* const key, XMLSize_t& hashVal) const {
        // Sets hashVal even when the key is absent, which lets put insert without hashing again.
        // The result indexes the array directly, so the hasher must return less than the modulus
        // it is given.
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

    BucketElem* findOrThrow(const void* const key) const {
        BucketElem* const found = findBucketElem(key);
        if (!found) ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoSuchKeyHashTable, fMemoryManager);
        return found;
    }

    void rehash() {
        const XMLSize_t newMod = fHashModulus * 2 + 1;
        // Allocated before anything is changed, so if the allocation throws, the table is still
        // intact.
        BucketElem** const newList = allocateBuckets(newMod);
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                // Hashes with the new modulus while fHashModulus still holds the old one that
                // bounds the outer loop.
                const XMLSize_t hashVal = fHasher.getHashVal(cur->fKey, newMod);
                // Moves the element itself without copying its value. Pushing at the head can
                // reverse the order of entries that shared a chain.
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
    BucketElem** fBucketList;
    XMLSize_t fHashModulus;
    // Keeps the constructor's value and is not touched by rehash, unlike fHashModulus.
    XMLSize_t fInitialModulus;
    XMLSize_t fCount;
    THasher fHasher;
};

}  // namespace tavrinc_3_3

#include <tavrin/util/ValueHashTableOfEnumerator.hpp>

#endif
