#ifndef TAVRIN_UTIL_MEMORYMANAGERIMPL_HPP
#define TAVRIN_UTIL_MEMORYMANAGERIMPL_HPP

#include <tavrin/util/MemoryManager.hpp>

namespace tavrinc_3_3 {

/// The default manager: blocks come from the global allocation operator.
class MemoryManagerImpl : public MemoryManager {
public:
    MemoryManagerImpl() {}
    ~MemoryManagerImpl() override {}
    MemoryManager* getExceptionMemoryManager() override;
    /// Throws OutOfMemoryException when no block can be had.
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;
};

}  // namespace tavrinc_3_3

#endif
