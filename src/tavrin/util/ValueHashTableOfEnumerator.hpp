/*
 * Walks the entries of a hash table one at a time, using a cursor made of the current chain
 * element and its bucket index. The constructor places the cursor on the first entry, and both
 * next methods go through advance(), which returns the current entry and then moves on. The cursor
 * is a raw pointer into the table's own chains, so the table and the entry under the cursor must
 * stay alive while the enumerator is in use. Reset() starts the walk again.
 */
#ifndef TAVRIN_UTIL_VALUEHASHTABLEOFENUMERATOR_HPP
#define TAVRIN_UTIL_VALUEHASHTABLEOFENUMERATOR_HPP

#include <tavrin/util/ValueHashTableOf.hpp>
#include <tavrin/util/XMLEnumerator.hpp>
#include <tavrin/util/NullPointerException.hpp>

namespace tavrinc_3_3 {

/// Enumerates a ValueHashTableOf: buckets in ascending index order, each
/// chain from its head. With adopt true the enumerator deletes the table
/// when it is itself destroyed; a copy never adopts.
template <class TVal, class THasher = StringHasher>
class ValueHashTableOfEnumerator : public XMLEnumerator<TVal>, public XMemory {
public:
    typedef ValueHashTableOf<TVal, THasher> Table;
    typedef typename Table::BucketElem BucketElem;

    ValueHashTableOfEnumerator(Table* const toEnum, const bool adopt = false,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdopted(adopt), fCurElem(nullptr), fCurHash(0), fToEnum(toEnum), fMemoryManager(manager) {
        // Has to come before Reset(), which reads the table through fToEnum at once.
        if (!toEnum) ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, fMemoryManager);
        Reset();
    }

    ValueHashTableOfEnumerator(const ValueHashTableOfEnumerator& toCopy)
        : XMLEnumerator<TVal>(toCopy), XMemory(toCopy), fAdopted(false),
          fCurElem(toCopy.fCurElem), fCurHash(toCopy.fCurHash), fToEnum(toCopy.fToEnum),
          fMemoryManager(toCopy.fMemoryManager) {}

    ValueHashTableOfEnumerator& operator=(const ValueHashTableOfEnumerator& toAssign) {
        // Without this test, self-assignment of an adopting enumerator would delete the table and
        // then go on pointing at it.
        if (this == &toAssign) return *this;
        if (fAdopted) delete fToEnum;
        // The table taken over below still belongs to someone else, so this object must not delete
        // it.
        fAdopted = false;
        fCurElem = toAssign.fCurElem;
        fCurHash = toAssign.fCurHash;
        fToEnum = toAssign.fToEnum;
        fMemoryManager = toAssign.fMemoryManager;
        return *this;
    }

    ~ValueHashTableOfEnumerator() override {
        if (fAdopted) delete fToEnum;
    }

    bool hasMoreElements() const override { return fCurElem != nullptr; }

    TVal& nextElement() override { return advance()->fData; }

    /// The key of the next entry, moving past it.
    void* nextElementKey() { return advance()->fKey; }

    void Reset() override {
        fCurHash = 0;
        fCurElem = nullptr;
        findFirstIn(0);
    }

    // Counts the whole table, not the entries still to come, so it stays the same while the cursor
    // moves.
    XMLSize_t size() const override { return fToEnum->fCount; }

private:
    // Positions on the head of the first non-empty bucket from index on.
    void findFirstIn(XMLSize_t index) {
        fCurElem = nullptr;
        for (; index < fToEnum->fHashModulus; ++index) {
            if (fToEnum->fBucketList[index]) {
                fCurElem = fToEnum->fBucketList[index];
                break;
            }
        }
        // Equals fHashModulus when no bucket was found. With 5 buckets and entries only in 1 and
        // 4, a search from 2 stops at 4, and a search from 5 skips the loop and leaves fCurElem
        // null.
        fCurHash = index;
    }

    BucketElem* advance() {
        if (!fCurElem)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        // Kept before the cursor moves, since the caller wants the entry being passed and not the
        // one after it.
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
