#ifndef TAVRIN_UTIL_VALUEVECTOROF_HPP
#define TAVRIN_UTIL_VALUEVECTOROF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>

#include <new>

namespace tavrinc_3_3 {

/// Growable vector of values. The slots below size() hold live values;
/// with toCallDestructor true a value leaving the vector (removed, left
/// behind when the storage grows, or at destruction) has its destructor
/// run; otherwise no destructor is ever run, as for plain data.
///
/// Growth: when size + n exceeds the capacity, the new capacity is the
/// larger of size + n and size * 1.25 (integer part).
template <class TElem>
class ValueVectorOf : public XMemory {
public:
    ValueVectorOf(const XMLSize_t maxElems,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                  const bool toCallDestructor = false)
        : fCallDestructor(toCallDestructor), fCurCount(0), fMaxCount(maxElems), fElemList(nullptr),
          fMemoryManager(manager) {
        if (fMaxCount) fElemList = static_cast<TElem*>(fMemoryManager->allocate(fMaxCount * sizeof(TElem)));
    }

    ~ValueVectorOf() {
        dropValues(0);
        if (fElemList) fMemoryManager->deallocate(fElemList);
    }

    void addElement(const TElem& toAdd) {
        // Copy first: toAdd may live in this vector's storage.
        TElem value(toAdd);
        ensureExtraCapacity(1);
        new (&fElemList[fCurCount]) TElem(value);
        ++fCurCount;
    }

    void setElementAt(const TElem& toSet, const XMLSize_t setAt) {
        checkIndex(setAt);
        fElemList[setAt] = toSet;
    }

    /// Inserts before the index; an index equal to the size appends.
    void insertElementAt(const TElem& toInsert, const XMLSize_t insertAt) {
        if (insertAt == fCurCount) {
            addElement(toInsert);
            return;
        }
        if (insertAt > fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
        TElem value(toInsert);
        ensureExtraCapacity(1);
        new (&fElemList[fCurCount]) TElem(fElemList[fCurCount - 1]);
        for (XMLSize_t index = fCurCount - 1; index > insertAt; --index) fElemList[index] = fElemList[index - 1];
        fElemList[insertAt] = value;
        ++fCurCount;
    }

    /// Removes the value at the index and returns it.
    TElem orphanElementAt(const XMLSize_t orphanAt) {
        checkIndex(orphanAt);
        TElem result(fElemList[orphanAt]);
        closeGap(orphanAt);
        return result;
    }

    void removeElementAt(const XMLSize_t removeAt) {
        checkIndex(removeAt);
        closeGap(removeAt);
    }

    void removeLastElement() {
        if (fCurCount == 0) return;
        --fCurCount;
        if (fCallDestructor) fElemList[fCurCount].~TElem();
    }

    void removeAllElements() { dropValues(0); }

    /// True when a value equal to toCheck is at startIndex or later.
    bool containsElement(const TElem& toCheck, const XMLSize_t startIndex = 0) const {
        for (XMLSize_t index = startIndex; index < fCurCount; ++index) {
            if (fElemList[index] == toCheck) return true;
        }
        return false;
    }

    TElem& elementAt(const XMLSize_t getAt) {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    const TElem& elementAt(const XMLSize_t getAt) const {
        checkIndex(getAt);
        return fElemList[getAt];
    }

    XMLSize_t curCapacity() const { return fMaxCount; }
    XMLSize_t size() const { return fCurCount; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// The values as one array of size() elements (null when empty and
    /// without storage).
    const TElem* rawData() const { return fElemList; }

    /// Makes room for length more values.
    void ensureExtraCapacity(const XMLSize_t length) {
        const XMLSize_t needed = fCurCount + length;
        if (needed <= fMaxCount) return;
        XMLSize_t newMax = fCurCount + fCurCount / 4;
        if (newMax < needed) newMax = needed;
        TElem* const newList = static_cast<TElem*>(fMemoryManager->allocate(newMax * sizeof(TElem)));
        for (XMLSize_t index = 0; index < fCurCount; ++index) {
            new (&newList[index]) TElem(fElemList[index]);
            if (fCallDestructor) fElemList[index].~TElem();
        }
        if (fElemList) fMemoryManager->deallocate(fElemList);
        fElemList = newList;
        fMaxCount = newMax;
    }

private:
    ValueVectorOf(const ValueVectorOf&) = delete;
    ValueVectorOf& operator=(const ValueVectorOf&) = delete;

    void checkIndex(const XMLSize_t index) const {
        if (index >= fCurCount)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
    }

    void closeGap(const XMLSize_t at) {
        for (XMLSize_t index = at; index + 1 < fCurCount; ++index) fElemList[index] = fElemList[index + 1];
        --fCurCount;
        if (fCallDestructor) fElemList[fCurCount].~TElem();
    }

    void dropValues(const XMLSize_t from) {
        if (fCallDestructor) {
            for (XMLSize_t index = from; index < fCurCount; ++index) fElemList[index].~TElem();
        }
        fCurCount = from;
    }

    bool fCallDestructor;
    XMLSize_t fCurCount;
    XMLSize_t fMaxCount;
    TElem* fElemList;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
