#ifndef TAVRIN_UTIL_XMEMORY_HPP
#define TAVRIN_UTIL_XMEMORY_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <new>

namespace tavrinc_3_3 {

class MemoryManager;

/// Base of nearly every library class. Each object is allocated through a
/// MemoryManager recorded in a header in front of the object, so any object
/// can be deleted without knowing its manager.
class XMemory {
public:
    void* operator new(std::size_t size);
    void* operator new(std::size_t size, MemoryManager* memMgr);
    void* operator new(std::size_t size, void* ptr);
    void operator delete(void* p);
    void operator delete(void* p, MemoryManager* memMgr);
    void operator delete(void* p, void* ptr);

protected:
    XMemory() {}
    XMemory(const XMemory&) {}
    XMemory& operator=(const XMemory&) { return *this; }
    ~XMemory() {}

private:
    // Arrays of XMemory objects are not supported.
    void* operator new[](std::size_t) = delete;
    void operator delete[](void*) = delete;
};

}  // namespace tavrinc_3_3

#endif
