#ifndef TAVRIN_UTIL_XMLMUTEXMGR_HPP
#define TAVRIN_UTIL_XMLMUTEXMGR_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Opaque mutex handle made by a mutex manager.
typedef void* XMLMutexHandle;

/// The one place where the library asks the host for mutexes. Every mutex
/// it makes is recursive: the holding thread may lock it again.
class XMLMutexMgr : public XMemory {
public:
    virtual ~XMLMutexMgr() {}
    /// A new, unlocked mutex allocated with the given manager.
    virtual XMLMutexHandle create(MemoryManager* const manager) = 0;
    /// Destroys a mutex made by create; a null handle is ignored.
    virtual void release(XMLMutexHandle mtx, MemoryManager* const manager) = 0;
    virtual void lock(XMLMutexHandle mtx) = 0;
    virtual void unlock(XMLMutexHandle mtx) = 0;

protected:
    XMLMutexMgr() {}

private:
    XMLMutexMgr(const XMLMutexMgr&) = delete;
    XMLMutexMgr& operator=(const XMLMutexMgr&) = delete;
};

}  // namespace tavrinc_3_3

#endif
