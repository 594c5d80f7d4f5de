/*
 * Joins a shared constant pool and a private, growing one into a single id range. Lookups ask the
 * constant pool first, without the lock, and turn to the inherited pool under fMutex when the
 * answer is not there. Own ids are shifted by the constant pool's string count, so that count must
 * not change while ids are in use.
 */
#include <tavrin/util/XMLSynchronizedStringPool.hpp>

#include <tavrin/util/XMLMutexLock.hpp>

namespace tavrinc_3_3 {

// constPool is kept as a pointer and used without a null check, so it must be non-null and outlive
// this pool.
XMLSynchronizedStringPool::XMLSynchronizedStringPool(const XMLStringPool* const constPool,
                                                     const unsigned int modulus,
                                                     MemoryManager* const manager)
    : XMLStringPool(modulus, manager), fConstPool(constPool), fMutex(manager) {}

XMLSynchronizedStringPool::~XMLSynchronizedStringPool() {}

unsigned int XMLSynchronizedStringPool::addOrFind(const XMLCh* const newString) {
    const unsigned int constId = fConstPool->getId(newString);
    if (constId) return constId;
    const unsigned int constCount = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    // The lock covers both the search and the insertion, so two threads adding the same string get
    // one id. With 5 constant strings, the first own string gets 5 + 1 = 6.
    return constCount + XMLStringPool::addOrFind(newString);
}

bool XMLSynchronizedStringPool::exists(const unsigned int id) const {
    if (id == 0) return false;
    const unsigned int constCount = fConstPool->getStringCount();
    if (id <= constCount) return true;
    XMLMutexLock lock(&fMutex);
    return id - constCount < fCurId;
}

bool XMLSynchronizedStringPool::exists(const XMLCh* const newString) const {
    if (fConstPool->exists(newString)) return true;
    XMLMutexLock lock(&fMutex);
    return XMLStringPool::exists(newString);
}

void XMLSynchronizedStringPool::flushAll() {
    XMLMutexLock lock(&fMutex);
    XMLStringPool::flushAll();
}

unsigned int XMLSynchronizedStringPool::getId(const XMLCh* const toFind) const {
    const unsigned int constId = fConstPool->getId(toFind);
    if (constId) return constId;
    const unsigned int constCount = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    const unsigned int ownId = XMLStringPool::getId(toFind);
    // A miss must stay 0; adding constCount to it would give the id of the last constant string.
    return ownId ? constCount + ownId : 0;
}

const XMLCh* XMLSynchronizedStringPool::getValueForId(const unsigned int id) const {
    const unsigned int constCount = fConstPool->getStringCount();
    // Id 0 also goes this way, and the constant pool throws for it.
    if (id <= constCount) return fConstPool->getValueForId(id);
    XMLMutexLock lock(&fMutex);
    return XMLStringPool::getValueForId(id - constCount);
}

unsigned int XMLSynchronizedStringPool::getStringCount() const {
    const unsigned int constCount = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    return constCount + XMLStringPool::getStringCount();
}

}  // namespace tavrinc_3_3
