/*
 * Stores string pointers in an array that doubles when full, and finds them by index or by
 * content.
 */
#include <tavrin/dom/impl/DOMStringListImpl.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

// A requested size of 0 becomes 1, because doubling 0 would never make room.
DOMStringListImpl::DOMStringListImpl(XMLSize_t initialSize, MemoryManager* manager)
    : fList(nullptr), fCount(0), fCapacity(initialSize ? initialSize : 1), fMemoryManager(manager) {
    fList = static_cast<const XMLCh**>(fMemoryManager->allocate(fCapacity * sizeof(XMLCh*)));
}

DOMStringListImpl::~DOMStringListImpl() { fMemoryManager->deallocate(fList); }

void DOMStringListImpl::add(const XMLCh* str) {
    if (fCount == fCapacity) {
        // The new array is allocated before the old one is touched, so a throwing allocation
        // leaves the list unchanged. A capacity of 4 grows to 8 on the fifth add.
        const XMLSize_t newCap = fCapacity * 2;
        const XMLCh** grown = static_cast<const XMLCh**>(fMemoryManager->allocate(newCap * sizeof(XMLCh*)));
        for (XMLSize_t i = 0; i < fCount; ++i) grown[i] = fList[i];
        fMemoryManager->deallocate(fList);
        fList = grown;
        fCapacity = newCap;
    }
    fList[fCount++] = str;
}

const XMLCh* DOMStringListImpl::item(XMLSize_t index) const { return index < fCount ? fList[index] : nullptr; }

// Compares text, not pointers, one entry at a time.
bool DOMStringListImpl::contains(const XMLCh* str) const {
    for (XMLSize_t i = 0; i < fCount; ++i)
        if (XMLString::equals(fList[i], str)) return true;
    return false;
}

// The list must have been created with new, and no member may be used afterwards.
void DOMStringListImpl::release() { delete this; }

}  // namespace tavrinc_3_3
