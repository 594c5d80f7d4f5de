/*
 * Declares a growable string list that keeps pointers in insertion order and frees only its own
 * array.
 */
#ifndef TAVRIN_DOM_IMPL_DOMSTRINGLISTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMSTRINGLISTIMPL_HPP

#include <tavrin/dom/DOMStringList.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// A list of strings the list does not own.
class DOMStringListImpl : public DOMStringList, public XMemory {
public:
    DOMStringListImpl(XMLSize_t initialSize, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DOMStringListImpl() override;

    // Duplicates are kept, and str must stay alive as long as the list uses it.
    void add(const XMLCh* str);
    // Gives null for an index at or past the count.
    const XMLCh* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override { return fCount; }
    bool contains(const XMLCh* str) const override;
    void release() override;

private:
    const XMLCh** fList;
    XMLSize_t fCount;
    // At least 1, and never less than fCount.
    XMLSize_t fCapacity;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
