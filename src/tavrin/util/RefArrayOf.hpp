/*
 * Holds a block of pointers obtained from a memory manager, with index checks on the subscript
 * operators. The block can grow through resize, which moves the pointers to a new block, so
 * references from operator[] and pointers from rawData do not survive a change of size. The
 * destructor releases the block alone; whoever supplied the elements must delete them.
 */
#ifndef TAVRIN_UTIL_REFARRAYOF_HPP
#define TAVRIN_UTIL_REFARRAYOF_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>

namespace tavrinc_3_3 {

/// Fixed-size array of element pointers, all null at first. The array
/// never owns the elements.
template <class TElem>
class RefArrayOf : public XMemory {
public:
    RefArrayOf(const XMLSize_t size, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : fSize(size), fArray(nullptr), fMemoryManager(manager) {
        fArray = allocateArray(fSize);
    }

    ~RefArrayOf() {
        if (fArray) fMemoryManager->deallocate(fArray);
    }

    // Returns the slot itself, so assigning through it replaces the pointer without deleting the
    // element it held before.
    TElem*& operator[](const XMLSize_t index) {
        checkIndex(index);
        return fArray[index];
    }

    const TElem* operator[](const XMLSize_t index) const {
        checkIndex(index);
        return fArray[index];
    }

    XMLSize_t size() const { return fSize; }
    // Null when the size is 0. Access through this pointer skips the index check.
    TElem** rawData() const { return fArray; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// Enlarges the array, keeping its elements; new slots are null.
    /// Throws IllegalArgumentException when newSize is smaller.
    void resize(const XMLSize_t newSize) {
        if (newSize == fSize) return;
        if (newSize < fSize)
            ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::NewArraySizeLessThanOld, fMemoryManager);
        // Allocated before anything is changed, so a throw here leaves the array as it was.
        TElem** const newArray = allocateArray(newSize);
        for (XMLSize_t index = 0; index < fSize; ++index) newArray[index] = fArray[index];
        if (fArray) fMemoryManager->deallocate(fArray);
        fArray = newArray;
        fSize = newSize;
    }

private:
    RefArrayOf(const RefArrayOf&) = delete;
    RefArrayOf& operator=(const RefArrayOf&) = delete;

    void checkIndex(const XMLSize_t index) const {
        // The index is unsigned, so a negative value converted by the caller becomes huge and is
        // rejected as well. With size 0 every index throws.
        if (index >= fSize)
            ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondArrayBounds, fMemoryManager);
    }

    TElem** allocateArray(const XMLSize_t count) {
        // A size of 0 takes no block, which is why the destructor and resize test fArray before
        // freeing it.
        if (count == 0) return nullptr;
        TElem** const array = static_cast<TElem**>(fMemoryManager->allocate(count * sizeof(TElem*)));
        for (XMLSize_t index = 0; index < count; ++index) array[index] = nullptr;
        return array;
    }

    XMLSize_t fSize;
    TElem** fArray;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
