#ifndef TAVRIN_UTIL_XMLMUTEXLOCK_HPP
#define TAVRIN_UTIL_XMLMUTEXLOCK_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLMutex;

/// Holds a mutex locked for the lifetime of the lock object. A null mutex
/// is accepted and nothing is locked.
class XMLMutexLock : public XMemory {
public:
    explicit XMLMutexLock(XMLMutex* const toLock);
    ~XMLMutexLock();

private:
    XMLMutexLock(const XMLMutexLock&) = delete;
    XMLMutexLock& operator=(const XMLMutexLock&) = delete;

    XMLMutex* fToLock;
};

}  // namespace tavrinc_3_3

#endif
