/*
 * Keeps a growing array of implementation pointers without owning what they point at: the
 * destructor frees the array alone. An index past the end gives null, and release deletes the
 * list, which must therefore have been created with new.
 */
#include <tavrin/dom/impl/DOMImplementationListImpl.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

DOMImplementationListImpl::DOMImplementationListImpl() : fList(nullptr), fCount(0), fCapacity(0) {}

DOMImplementationListImpl::~DOMImplementationListImpl() {
    if (fList) XMLPlatformUtils::fgMemoryManager->deallocate(fList);
}

void DOMImplementationListImpl::add(DOMImplementation* impl) {
    if (fCount == fCapacity) {
        // Capacity runs 0, 4, 8, 16, so the fifth add moves four pointers to a new array.
        const XMLSize_t newCap = fCapacity ? fCapacity * 2 : 4;
        DOMImplementation** grown =
            static_cast<DOMImplementation**>(XMLPlatformUtils::fgMemoryManager->allocate(newCap * sizeof(DOMImplementation*)));
        for (XMLSize_t i = 0; i < fCount; ++i) grown[i] = fList[i];
        if (fList) XMLPlatformUtils::fgMemoryManager->deallocate(fList);
        fList = grown;
        fCapacity = newCap;
    }
    fList[fCount++] = impl;
}

DOMImplementation* DOMImplementationListImpl::item(XMLSize_t index) const {
    return index < fCount ? fList[index] : nullptr;
}

void DOMImplementationListImpl::release() { delete this; }

}  // namespace tavrinc_3_3
