/*
 * Walks a two-key hash table one entry at a time through a cursor made of an entry pointer and its
 * bucket index. The cursor is always one step ahead: it rests on the entry to be returned next, so
 * testing for more is just a null check. Value and key reads share that cursor, so each call to
 * either consumes an entry. Reset puts it back on the first occupied bucket.
 */
#ifndef TAVRIN_UTIL_REFHASH2KEYSTABLEOFENUMERATOR_HPP
#define TAVRIN_UTIL_REFHASH2KEYSTABLEOFENUMERATOR_HPP

#include <tavrin/util/RefHash2KeysTableOf.hpp>
#include <tavrin/util/XMLEnumerator.hpp>
#include <tavrin/util/NullPointerException.hpp>

namespace tavrinc_3_3 {

/// Enumerates a RefHash2KeysTableOf: buckets in ascending index order, each
/// chain from its head. With adopt true the enumerator deletes the table
/// when it is itself destroyed; a copy never adopts.
template <class TVal, class THasher = StringHasher>
class RefHash2KeysTableOfEnumerator : public XMLEnumerator<TVal>, public XMemory {
public:
    typedef RefHash2KeysTableOf<TVal, THasher> Table;
    typedef typename Table::BucketElem BucketElem;

    RefHash2KeysTableOfEnumerator(Table* const toEnum, const bool adopt = false,
                                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdopted(adopt), fCurElem(nullptr), fCurHash(0), fToEnum(toEnum), fMemoryManager(manager) {
        // Must come before Reset, which reads the table's modulus and buckets through this
        // pointer.
        if (!toEnum) ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, fMemoryManager);
        Reset();
    }

    // The copy continues from the same position in the same table, then moves independently. It
    // must not be used after an adopting source has deleted that table.
    RefHash2KeysTableOfEnumerator(const RefHash2KeysTableOfEnumerator& toCopy)
        : XMLEnumerator<TVal>(toCopy), XMemory(toCopy), fAdopted(false),
          fCurElem(toCopy.fCurElem), fCurHash(toCopy.fCurHash), fToEnum(toCopy.fToEnum),
          fMemoryManager(toCopy.fMemoryManager) {}

    RefHash2KeysTableOfEnumerator& operator=(const RefHash2KeysTableOfEnumerator& toAssign) {
        if (this == &toAssign) return *this;
        if (fAdopted) delete fToEnum;
        fAdopted = false;
        fCurElem = toAssign.fCurElem;
        fCurHash = toAssign.fCurHash;
        fToEnum = toAssign.fToEnum;
        fMemoryManager = toAssign.fMemoryManager;
        return *this;
    }

    ~RefHash2KeysTableOfEnumerator() override {
        if (fAdopted) delete fToEnum;
    }

    bool hasMoreElements() const override { return fCurElem != nullptr; }

    TVal& nextElement() override { return *advance()->fData; }

    /// Both keys of the next entry, moving past it.
    void nextElementKey(void*& retKey1, int& retKey2) {
        BucketElem* const elem = advance();
        retKey1 = elem->fKey1;
        retKey2 = elem->fKey2;
    }

    void Reset() override { findFirstIn(0); }

    // Counts the whole table, not the entries still to come.
    XMLSize_t size() const override { return fToEnum->fCount; }

private:
    // Scans from index for a non-empty bucket. With modulus 5 and only buckets 1 and 4 filled,
    // findFirstIn(2) stops at 4; findFirstIn(5) skips the loop and leaves a null entry, which ends
    // the walk.
    void findFirstIn(XMLSize_t index) {
        fCurElem = nullptr;
        for (; index < fToEnum->fHashModulus; ++index) {
            if (fToEnum->fBucketList[index]) {
                fCurElem = fToEnum->fBucketList[index];
                break;
            }
        }
        fCurHash = index;
    }

    BucketElem* advance() {
        if (!fCurElem)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        // Saved first because the cursor moves before the entry is returned.
        BucketElem* const result = fCurElem;
        if (fCurElem->fNext)
            fCurElem = fCurElem->fNext;
        else
            findFirstIn(fCurHash + 1);
        return result;
    }

    bool fAdopted;
    BucketElem* fCurElem;
    XMLSize_t fCurHash;
    Table* fToEnum;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
