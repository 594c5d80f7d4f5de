#include <tavrin/util/MutexManagers/StdMutexMgr.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <mutex>

namespace tavrinc_3_3 {

namespace {
// The handle points at one of these, allocated through XMemory so that it
// goes back to the manager that made it.
class StdMutex : public XMemory {
public:
    std::recursive_mutex fMutex;
};
}  // namespace

XMLMutexHandle StdMutexMgr::create(MemoryManager* const manager) {
    return new (manager) StdMutex();
}

void StdMutexMgr::release(XMLMutexHandle mtx, MemoryManager* const) {
    delete static_cast<StdMutex*>(mtx);
}

void StdMutexMgr::lock(XMLMutexHandle mtx) {
    if (mtx) static_cast<StdMutex*>(mtx)->fMutex.lock();
}

void StdMutexMgr::unlock(XMLMutexHandle mtx) {
    if (mtx) static_cast<StdMutex*>(mtx)->fMutex.unlock();
}

}  // namespace tavrinc_3_3
