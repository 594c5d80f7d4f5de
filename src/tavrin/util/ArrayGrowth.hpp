#ifndef TAVRIN_UTIL_ARRAYGROWTH_HPP
#define TAVRIN_UTIL_ARRAYGROWTH_HPP

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>

#include <cstring>

namespace tavrinc_3_3 {

/// Moves the first used entries of an array of plain data into new storage
/// for newCount entries (at least used); the entries past used are left
/// for the caller. A count whose size in bytes overflows throws
/// OutOfMemoryException.
template <class T>
void growArray(MemoryManager* const manager, T*& array, const XMLSize_t used, const XMLSize_t newCount) {
    if (newCount > (~XMLSize_t(0)) / sizeof(T)) throw OutOfMemoryException();
    T* const grown = static_cast<T*>(manager->allocate((newCount ? newCount : 1) * sizeof(T)));
    if (used) std::memcpy(static_cast<void*>(grown), static_cast<const void*>(array), used * sizeof(T));
    manager->deallocate(array);
    array = grown;
}

/// growArray for an array whose capacity is kept beside it: afterwards it
/// holds at least needed entries, twice the old capacity when that is
/// more, so that growing one entry at a time takes amortized constant time.
template <class T, class Size>
void growCapacity(MemoryManager* const manager, T*& array, Size& capacity, const Size used, const Size needed) {
    const Size newCapacity = capacity * 2 > needed ? capacity * 2 : needed;
    growArray(manager, array, used, newCapacity);
    capacity = newCapacity;
}

}  // namespace tavrinc_3_3

#endif
