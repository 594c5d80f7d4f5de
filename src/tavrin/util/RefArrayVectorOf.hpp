/*
 * Specialises the element disposal of BaseRefVectorOf for arrays, handing them back to the memory
 * manager instead of using delete. Each operation that drops an element frees it first if the
 * vector adopted its elements, and otherwise just forgets the pointer. Freeing runs no element
 * destructors, so the arrays should hold plain data such as characters.
 */
#ifndef TAVRIN_UTIL_REFARRAYVECTOROF_HPP
#define TAVRIN_UTIL_REFARRAYVECTOROF_HPP

#include <tavrin/util/BaseRefVectorOf.hpp>

namespace tavrinc_3_3 {

/// Vector of array pointers (typically XMLCh strings). Owned arrays must
/// come from the vector's memory manager, which frees them.
template <class TElem>
class RefArrayVectorOf : public BaseRefVectorOf<TElem> {
public:
    RefArrayVectorOf(const XMLSize_t maxElems, const bool adoptElems = true,
                     MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : BaseRefVectorOf<TElem>(maxElems, adoptElems, manager) {}

    ~RefArrayVectorOf() override {
        if (this->fAdoptedElems) {
            for (XMLSize_t index = 0; index < this->fCurCount; ++index) freeArray(this->fElemList[index]);
        }
    }

    void setElementAt(TElem* const toSet, const XMLSize_t setAt) override {
        this->checkIndex(setAt);
        // Storing the pointer already in the slot must not free it, or the slot would refer to
        // released memory.
        if (this->fAdoptedElems && this->fElemList[setAt] != toSet) freeArray(this->fElemList[setAt]);
        this->fElemList[setAt] = toSet;
    }

    // Keeps the pointer list for reuse, whereas cleanup goes on to call releaseList.
    void removeAllElements() override {
        for (XMLSize_t index = 0; index < this->fCurCount; ++index) {
            if (this->fAdoptedElems) freeArray(this->fElemList[index]);
            this->fElemList[index] = nullptr;
        }
        this->fCurCount = 0;
    }

    // The array is freed before closeGap, while its pointer is still in the slot.
    void removeElementAt(const XMLSize_t removeAt) override {
        this->checkIndex(removeAt);
        if (this->fAdoptedElems) freeArray(this->fElemList[removeAt]);
        this->closeGap(removeAt);
    }

    void removeLastElement() override {
        if (this->fCurCount == 0) return;
        // Lowered first, so the count is now the index of the last element: from 3 to 2, and slot
        // 2 is cleared.
        --this->fCurCount;
        if (this->fAdoptedElems) freeArray(this->fElemList[this->fCurCount]);
        this->fElemList[this->fCurCount] = nullptr;
    }

    void cleanup() override {
        if (this->fAdoptedElems) {
            for (XMLSize_t index = 0; index < this->fCurCount; ++index) freeArray(this->fElemList[index]);
        }
        this->releaseList();
    }

private:
    RefArrayVectorOf(const RefArrayVectorOf&) = delete;
    RefArrayVectorOf& operator=(const RefArrayVectorOf&) = delete;

    void freeArray(TElem* const array) {
        // Slots may hold null, which is skipped.
        if (array) this->fMemoryManager->deallocate(array);
    }
};

}  // namespace tavrinc_3_3

#endif
