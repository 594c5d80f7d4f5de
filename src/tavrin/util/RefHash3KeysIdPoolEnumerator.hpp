#ifndef TAVRIN_UTIL_REFHASH3KEYSIDPOOLENUMERATOR_HPP
#define TAVRIN_UTIL_REFHASH3KEYSIDPOOLENUMERATOR_HPP

#include <tavrin/util/RefHash3KeysIdPool.hpp>
#include <tavrin/util/XMLEnumerator.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>

namespace tavrinc_3_3 {

/// Enumerates a RefHash3KeysIdPool. The elements (hasMoreElements,
/// nextElement) come in ascending id order; the keys (hasMoreKeys,
/// nextElementKey) come from a separate walk of the buckets in ascending
/// index order, each chain from its head. With adopt true the enumerator
/// deletes the pool when it is itself destroyed; a copy never adopts.
template <class TVal, class THasher = StringHasher>
class RefHash3KeysIdPoolEnumerator : public XMLEnumerator<TVal>, public XMemory {
public:
    typedef RefHash3KeysIdPool<TVal, THasher> Pool;
    typedef typename Pool::BucketElem BucketElem;

    RefHash3KeysIdPoolEnumerator(Pool* const toEnum, const bool adopt = false,
                                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdoptedElems(adopt), fCurIndex(1), fToEnum(toEnum), fCurElem(nullptr), fCurHash(0),
          fMemoryManager(manager) {
        if (!toEnum) ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, fMemoryManager);
        resetKey();
    }

    RefHash3KeysIdPoolEnumerator(const RefHash3KeysIdPoolEnumerator& toCopy)
        : XMLEnumerator<TVal>(toCopy), XMemory(toCopy), fAdoptedElems(false), fCurIndex(toCopy.fCurIndex),
          fToEnum(toCopy.fToEnum), fCurElem(toCopy.fCurElem), fCurHash(toCopy.fCurHash),
          fMemoryManager(toCopy.fMemoryManager) {}

    RefHash3KeysIdPoolEnumerator& operator=(const RefHash3KeysIdPoolEnumerator& toAssign) {
        if (this == &toAssign) return *this;
        if (fAdoptedElems) delete fToEnum;
        fAdoptedElems = false;
        fCurIndex = toAssign.fCurIndex;
        fToEnum = toAssign.fToEnum;
        fCurElem = toAssign.fCurElem;
        fCurHash = toAssign.fCurHash;
        fMemoryManager = toAssign.fMemoryManager;
        return *this;
    }

    ~RefHash3KeysIdPoolEnumerator() override {
        if (fAdoptedElems) delete fToEnum;
    }

    bool hasMoreElements() const override { return fCurIndex <= fToEnum->fIdCounter; }

    TVal& nextElement() override {
        if (fCurIndex > fToEnum->fIdCounter)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        return *fToEnum->fIdPtrs[fCurIndex++];
    }

    void Reset() override { fCurIndex = 1; }

    XMLSize_t size() const override { return fToEnum->fIdCounter; }

    /// Starts the key walk again from the first bucket.
    void resetKey() { findFirstIn(0); }

    bool hasMoreKeys() const { return fCurElem != nullptr; }

    /// The three keys of the next entry of the key walk, moving past it.
    void nextElementKey(void*& retKey1, int& retKey2, int& retKey3) {
        if (!fCurElem)
            ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::NoMoreElementsEnumerator, fMemoryManager);
        BucketElem* const elem = fCurElem;
        if (fCurElem->fNext)
            fCurElem = fCurElem->fNext;
        else
            findFirstIn(fCurHash + 1);
        retKey1 = elem->fKey1;
        retKey2 = elem->fKey2;
        retKey3 = elem->fKey3;
    }

private:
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

    bool fAdoptedElems;
    XMLSize_t fCurIndex;
    Pool* fToEnum;
    BucketElem* fCurElem;
    XMLSize_t fCurHash;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
