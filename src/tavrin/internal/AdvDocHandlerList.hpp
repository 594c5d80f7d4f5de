#ifndef TAVRIN_INTERNAL_ADVDOCHANDLERLIST_HPP
#define TAVRIN_INTERNAL_ADVDOCHANDLERLIST_HPP

#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

/// The list of advanced document handlers a SAX front end keeps: a plain
/// array that grows by half when full, in installation order.
namespace AdvDocHandlerList {

inline void append(XMLDocumentHandler**& list, XMLSize_t& count, XMLSize_t& size,
                   XMLDocumentHandler* const toInstall, MemoryManager* const manager) {
    if (count == size) {
        const XMLSize_t newSize = static_cast<XMLSize_t>(size * 1.5);
        XMLDocumentHandler** newList =
            static_cast<XMLDocumentHandler**>(manager->allocate(newSize * sizeof(XMLDocumentHandler*)));
        std::memcpy(newList, list, size * sizeof(XMLDocumentHandler*));
        std::memset(newList + size, 0, (newSize - size) * sizeof(XMLDocumentHandler*));
        manager->deallocate(list);
        list = newList;
        size = newSize;
    }
    list[count++] = toInstall;
}

/// False when the handler is not in the list.
inline bool remove(XMLDocumentHandler** const list, XMLSize_t& count, XMLDocumentHandler* const toRemove) {
    XMLSize_t index = 0;
    while (index < count && list[index] != toRemove) ++index;
    if (index == count) return false;
    for (; index + 1 < count; ++index) list[index] = list[index + 1];
    list[--count] = nullptr;
    return true;
}

}  // namespace AdvDocHandlerList

}  // namespace tavrinc_3_3

#endif
