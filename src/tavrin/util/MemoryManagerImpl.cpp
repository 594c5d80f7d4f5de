/*
 * Serves blocks from the global operator new and operator delete, reporting failure as
 * OutOfMemoryException.
 */
#include <tavrin/util/MemoryManagerImpl.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>

#include <new>

namespace tavrinc_3_3 {

MemoryManager* MemoryManagerImpl::getExceptionMemoryManager() { return this; }

void* MemoryManagerImpl::allocate(XMLSize_t size) {
    void* block = nullptr;
    try {
        block = ::operator new(size);
    } catch (...) {
        // Replaces whatever operator new threw, so callers meet a single exception type.
        throw OutOfMemoryException();
    }
    if (!block && size != 0) throw OutOfMemoryException();
    return block;
}

void MemoryManagerImpl::deallocate(void* p) {
    if (p) ::operator delete(p);
}

}  // namespace tavrinc_3_3
