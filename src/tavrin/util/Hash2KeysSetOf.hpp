/*
 * Implements a chained hash set of pointer-and-int pairs that recycles its own entries. An entry
 * is linked into a bucket chain while its pair is in the set and into the fAvailable list after
 * removal, and putIfNotPresent draws on that list before asking the manager for memory. fCount
 * covers chained entries only and decides both when to grow and whether removeAll has work to do.
 * Entries go back to the manager only in the destructor, so the memory held stays at its peak
 * until then.
 */
#ifndef TAVRIN_UTIL_HASH2KEYSSETOF_HPP
#define TAVRIN_UTIL_HASH2KEYSSETOF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/StringHasher.hpp>

#include <new>

namespace tavrinc_3_3 {

/// One entry of a Hash2KeysSetOf bucket chain.
struct Hash2KeysSetBucketElem {
    // Links the entry into either a bucket chain or the free list, never both.
    Hash2KeysSetBucketElem* fNext;
    // Must stay valid while the pair is in the set, since lookups and rehash read it through the
    // hasher. On the free list it keeps a stale value that is not read.
    const void* fKey1;
    int fKey2;
};

/// Set of (key, int) pairs; the bucket comes from the first key only. Keys
/// are not owned. Removed entries are kept on a free list and reused, since
/// such a set is typically filled and emptied once per element scanned.
/// Growth as RefHash2KeysTableOf: at a count of four times the modulus the
/// set rehashes to modulus * 8 + 1.
template <class THasher = StringHasher>
class Hash2KeysSetOf : public XMemory {
public:
    typedef Hash2KeysSetBucketElem BucketElem;

    Hash2KeysSetOf(const XMLSize_t modulus, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : Hash2KeysSetOf(modulus, THasher(), manager) {}

    Hash2KeysSetOf(const XMLSize_t modulus, const THasher& hasher,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager), fBucketList(nullptr), fHashModulus(modulus), fCount(0),
          fAvailable(nullptr), fHasher(hasher) {
        // Checked before the first allocation, so nothing has to be freed when this throws.
        if (modulus == 0)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ZeroHashModulus, fMemoryManager);
        fBucketList = static_cast<BucketElem**>(fMemoryManager->allocate(fHashModulus * sizeof(BucketElem*)));
        // The block from allocate is raw memory, and a chain walk relies on a null head to mean an
        // empty bucket.
        for (XMLSize_t index = 0; index < fHashModulus; ++index) fBucketList[index] = nullptr;
    }

    ~Hash2KeysSetOf() {
        // Moves the chained entries to the free list, so the single loop below releases every
        // entry.
        removeAll();
        while (fAvailable) {
            BucketElem* const next = fAvailable->fNext;
            fMemoryManager->deallocate(fAvailable);
            fAvailable = next;
        }
        fMemoryManager->deallocate(fBucketList);
    }

    bool isEmpty() const { return fCount == 0; }

    bool containsKey(const void* const key1, const int key2) const {
        const XMLSize_t hashVal = fHasher.getHashVal(key1, fHashModulus);
        for (const BucketElem* cur = fBucketList[hashVal]; cur; cur = cur->fNext) {
            // Pairs such as (k, 1) and (k, 2) share a bucket and are told apart here; the cheap
            // int test comes first.
            if (key2 == cur->fKey2 && fHasher.equals(key1, cur->fKey1)) return true;
        }
        return false;
    }

    /// Adds the pair unless present; true when it was added.
    bool putIfNotPresent(const void* const key1, const int key2) {
        // Must come before hashing, because rehash changes fHashModulus and the bucket index
        // depends on it. With modulus 3, a call made at count 12 first grows the table to 25
        // buckets, even if the pair proves to be present.
        if (fCount >= fHashModulus * 4) rehash();

        const XMLSize_t hashVal = fHasher.getHashVal(key1, fHashModulus);
        for (const BucketElem* cur = fBucketList[hashVal]; cur; cur = cur->fNext) {
            if (key2 == cur->fKey2 && fHasher.equals(key1, cur->fKey1)) return false;
        }
        // No chain has been touched yet, so if allocate throws below, the set still holds the same
        // pairs.
        BucketElem* elem = fAvailable;
        if (elem)
            fAvailable = elem->fNext;
        else
            elem = static_cast<BucketElem*>(fMemoryManager->allocate(sizeof(BucketElem)));
        elem->fKey1 = key1;
        elem->fKey2 = key2;
        elem->fNext = fBucketList[hashVal];
        fBucketList[hashVal] = elem;
        ++fCount;
        return true;
    }

    /// Removes the pair when present.
    void removeKey(const void* const key1, const int key2) {
        const XMLSize_t hashVal = fHasher.getHashVal(key1, fHashModulus);
        // Trails cur by one entry; null means cur is the head of its bucket.
        BucketElem* last = nullptr;
        for (BucketElem* cur = fBucketList[hashVal]; cur; last = cur, cur = cur->fNext) {
            if (key2 == cur->fKey2 && fHasher.equals(key1, cur->fKey1)) {
                if (last)
                    last->fNext = cur->fNext;
                else
                    fBucketList[hashVal] = cur->fNext;
                // Only after unlinking, since this overwrites the link to the rest of the chain.
                cur->fNext = fAvailable;
                fAvailable = cur;
                --fCount;
                // The walk cannot go on, as cur->fNext now leads into the free list; a pair occurs
                // at most once anyway.
                return;
            }
        }
    }

    /// Empties the set; the entries go to the free list.
    void removeAll() {
        // With no entries each bucket head is already null, so the sweep over the buckets is
        // skipped.
        if (fCount == 0) return;
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                cur->fNext = fAvailable;
                fAvailable = cur;
                cur = next;
            }
            fBucketList[index] = nullptr;
        }
        fCount = 0;
    }

    XMLSize_t getHashModulus() const { return fHashModulus; }
    XMLSize_t getCount() const { return fCount; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    Hash2KeysSetOf(const Hash2KeysSetOf&) = delete;
    Hash2KeysSetOf& operator=(const Hash2KeysSetOf&) = delete;

    void rehash() {
        const XMLSize_t newMod = fHashModulus * 8 + 1;
        // Allocated before anything is relinked, so a throw here leaves the old table intact. The
        // entries themselves are moved, not copied.
        BucketElem** const newList = static_cast<BucketElem**>(fMemoryManager->allocate(newMod * sizeof(BucketElem*)));
        for (XMLSize_t index = 0; index < newMod; ++index) newList[index] = nullptr;
        for (XMLSize_t index = 0; index < fHashModulus; ++index) {
            BucketElem* cur = fBucketList[index];
            while (cur) {
                BucketElem* const next = cur->fNext;
                // Hashes against newMod because fHashModulus still holds the old size, which the
                // outer loop needs as its bound.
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
    BucketElem** fBucketList;
    XMLSize_t fHashModulus;
    XMLSize_t fCount;
    BucketElem* fAvailable;
    THasher fHasher;
};

}  // namespace tavrinc_3_3

#endif
