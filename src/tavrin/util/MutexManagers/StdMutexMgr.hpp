#ifndef TAVRIN_UTIL_MUTEXMANAGERS_STDMUTEXMGR_HPP
#define TAVRIN_UTIL_MUTEXMANAGERS_STDMUTEXMGR_HPP

#include <tavrin/util/XMLMutexMgr.hpp>

namespace tavrinc_3_3 {

/// Mutex manager over std::recursive_mutex. Null handles are ignored by
/// release, lock and unlock.
class StdMutexMgr : public XMLMutexMgr {
public:
    StdMutexMgr() {}
    ~StdMutexMgr() override {}
    XMLMutexHandle create(MemoryManager* const manager) override;
    void release(XMLMutexHandle mtx, MemoryManager* const manager) override;
    void lock(XMLMutexHandle mtx) override;
    void unlock(XMLMutexHandle mtx) override;
};

}  // namespace tavrinc_3_3

#endif
