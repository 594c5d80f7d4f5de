#ifndef TAVRIN_UTIL_BASEREFVECTOROF_HPP
#define TAVRIN_UTIL_BASEREFVECTOROF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>

namespace tavrinc_3_3 {

/// Growable vector of element pointers, the common part of RefVectorOf
/// (owned elements deleted with delete) and RefArrayVectorOf (owned arrays
/// freed through the memory manager). With adopt true the vector deletes an
/// element when it is replaced, removed, cleaned up or destroyed.
///
/// Growth: when size + n exceeds the capacity, the new capacity is the
/// larger of size + n and capacity + capacity / 2; free slots are null.
template <class TElem>
class BaseRefVectorOf : public XMemory {
public:
    BaseRefVectorOf(const XMLSize_t maxElems, const bool adoptElems = true,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fAdoptedElems(adoptElems), fCurCount(0), fMaxCount(maxElems), fElemList(nullptr),
          fMemoryManager(manager), fInitCount(maxElems) {
        fElemList = allocateList(fMaxCount);
    }

    virtual ~BaseRefVectorOf() = 0;

    /// Replaces the element at the index, deleting the old one when
    /// adopting (unless it is the element being stored).
    virtual void setElementAt(TElem* const toSet, const XMLSize_t setAt) {
        checkIndex(setAt);
        if (fAdoptedElems && fElemList[setAt] != toSet) delete fElemList[setAt];
        fElemList[setAt] = toSet;
    }

    virtual void removeAllElements() {
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            if (fAdoptedElems) delete fElemList[index];
            fElemList[index] = nullptr;
        }
        fCurCount = 0;
    }

    virtual void removeElementAt(const XMLSize_t removeAt) {
        checkIndex(removeAt);
        if (fAdoptedElems) delete fElemList[removeAt];
        closeGap(removeAt);
    }

    virtual void removeLastElement() {
        if (fCurCount == 0) return;
        --fCurCount;
        if (fAdoptedElems) delete fElemList[fCurCount];
        fElemList[fCurCount] = nullptr;
    }

    /// Frees the storage and the owned elements. The vector is unusable
    /// until reinitialize().
    virtual void cleanup() {
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            if (fAdoptedElems) delete fElemList[index];
        }
        releaseList();
    }

    void addElement(TElem* const toAdd) {
        ensureExtraCapacity(1);
        fElemList[fCurCount++] = toAdd;
    }

    /// Inserts before the index; an index equal to the size appends.
    void insertElementAt(TElem* const toInsert, const XMLSize_t insertAt) {
        if (insertAt == fCurCount) {
            addElement(toInsert);
            return;
        }
        if (insertAt > fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
        ensureExtraCapacity(1);
        for (XMLSize_t index = fCurCount; index > insertAt; --index) fElemList[index] = fElemList[index - 1];
        fElemList[insertAt] = toInsert;
        ++fCurCount;
    }

    /// Removes the element at the index and hands it to the caller.
    TElem* orphanElementAt(const XMLSize_t orphanAt) {
        checkIndex(orphanAt);
        TElem* const result = fElemList[orphanAt];
        closeGap(orphanAt);
        return result;
    }

    /// True when the very pointer is in the vector.
    bool containsElement(const TElem* const toCheck) const {
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            if (fElemList[index] == toCheck) return true;
        }
        return false;
    }

    /// Frees everything, then starts again with an empty array of the
    /// initial capacity.
    void reinitialize() {
        cleanup();
        fMaxCount = fInitCount;
        fElemList = allocateList(fMaxCount);
    }

    TElem* elementAt(const XMLSize_t getAt) {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    const TElem* elementAt(const XMLSize_t getAt) const {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    XMLSize_t curCapacity() const { return fMaxCount; }
    XMLSize_t size() const { return fCurCount; }
    bool isAdoptingElements() const { return fAdoptedElems; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// Makes room for length more elements.
    void ensureExtraCapacity(const XMLSize_t length) {
        const XMLSize_t needed = fCurCount + length;
        if (needed <= fMaxCount) return;
        XMLSize_t newMax = fMaxCount + fMaxCount / 2;
        if (newMax < needed) newMax = needed;
        TElem** const newList = static_cast<TElem**>(fMemoryManager->allocate(newMax * sizeof(TElem*)));
        XMLSize_t index = 0;
        for (; index < fCurCount; ++index) newList[index] = fElemList[index];
        for (; index < newMax; ++index) newList[index] = nullptr;
        if (fElemList) fMemoryManager->deallocate(fElemList);
        fElemList = newList;
        fMaxCount = newMax;
    }

protected:
    BaseRefVectorOf(const BaseRefVectorOf&) = delete;
    BaseRefVectorOf& operator=(const BaseRefVectorOf&) = delete;

    void checkIndex(const XMLSize_t index) const {
        if (index >= fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
    }

    // Shifts the elements after the index down by one and nulls the freed
    // last slot.
    void closeGap(const XMLSize_t at) {
        for (XMLSize_t index = at; index + 1 < fCurCount; ++index) fElemList[index] = fElemList[index + 1];
        --fCurCount;
        fElemList[fCurCount] = nullptr;
    }

    TElem** allocateList(const XMLSize_t count) {
        if (count == 0) return nullptr;
        TElem** const list = static_cast<TElem**>(fMemoryManager->allocate(count * sizeof(TElem*)));
        for (XMLSize_t index = 0; index < count; ++index) list[index] = nullptr;
        return list;
    }

    void releaseList() {
        if (fElemList) fMemoryManager->deallocate(fElemList);
        fElemList = nullptr;
        fCurCount = 0;
        fMaxCount = 0;
    }

    bool fAdoptedElems;
    XMLSize_t fCurCount;
    XMLSize_t fMaxCount;
    TElem** fElemList;
    MemoryManager* fMemoryManager;
    XMLSize_t fInitCount;
};

// Derived destructors free the owned elements; this one frees the array.
template <class TElem>
inline BaseRefVectorOf<TElem>::~BaseRefVectorOf() {
    if (fElemList) fMemoryManager->deallocate(fElemList);
}

}  // namespace tavrinc_3_3

#include <tavrin/util/BaseRefVectorEnumerator.hpp>

#endif
