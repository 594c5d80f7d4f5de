/*
 * Pairs each lock with an unlock at scope exit, including exit by exception.
 */
#include <tavrin/util/XMLMutexLock.hpp>
#include <tavrin/util/XMLMutex.hpp>

namespace tavrinc_3_3 {

XMLMutexLock::XMLMutexLock(XMLMutex* const toLock) : fToLock(toLock) {
    if (fToLock) fToLock->lock();
}

XMLMutexLock::~XMLMutexLock() {
    if (fToLock) fToLock->unlock();
}

}  // namespace tavrinc_3_3
