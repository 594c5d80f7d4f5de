#ifndef TAVRIN_UTIL_MEMORYMANAGER_HPP
#define TAVRIN_UTIL_MEMORYMANAGER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Source of all memory the library allocates. Applications may supply
/// their own to XMLPlatformUtils::Initialize or to any object.
class MemoryManager {
public:
    virtual ~MemoryManager() {}
    /// The manager to use for exception objects.
    virtual MemoryManager* getExceptionMemoryManager() = 0;
    virtual void* allocate(XMLSize_t size) = 0;
    virtual void deallocate(void* p) = 0;

protected:
    MemoryManager() {}

private:
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;
};

}  // namespace tavrinc_3_3

#endif
