#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

namespace {
// Header in front of every object: the manager that supplied the block,
// padded to the block alignment.
inline XMLSize_t headerSize() {
    return XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*));
}

inline void* allocateWithHeader(std::size_t size, MemoryManager* memMgr) {
    const XMLSize_t header = headerSize();
    void* const block = memMgr->allocate(header + size);
    *static_cast<MemoryManager**>(block) = memMgr;
    return static_cast<char*>(block) + header;
}

inline void freeWithHeader(void* p) {
    if (!p) return;
    void* const block = static_cast<char*>(p) - headerSize();
    MemoryManager* const manager = *static_cast<MemoryManager**>(block);
    manager->deallocate(block);
}
}  // namespace

void* XMemory::operator new(std::size_t size) {
    return allocateWithHeader(size, XMLPlatformUtils::fgMemoryManager);
}

void* XMemory::operator new(std::size_t size, MemoryManager* memMgr) {
    return allocateWithHeader(size, memMgr);
}

void* XMemory::operator new(std::size_t, void* ptr) { return ptr; }

void XMemory::operator delete(void* p) { freeWithHeader(p); }

// Used when a constructor throws: the block goes back to the manager
// recorded in its header, not to the argument.
void XMemory::operator delete(void* p, MemoryManager*) { freeWithHeader(p); }

void XMemory::operator delete(void*, void*) {}

}  // namespace tavrinc_3_3
