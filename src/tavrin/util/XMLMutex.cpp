/*
 * Keeps one platform mutex handle from construction to destruction, so the platform's mutex
 * manager must exist before the object and outlive it.
 */
#include <tavrin/util/XMLMutex.hpp>

namespace tavrinc_3_3 {

XMLMutex::XMLMutex(MemoryManager* const manager)
    : fHandle(nullptr), fManager(manager) {
    fHandle = XMLPlatformUtils::makeMutex(fManager);
}

XMLMutex::~XMLMutex() {
    if (fHandle) {
        XMLPlatformUtils::closeMutex(fHandle, fManager);
        fHandle = nullptr;
    }
}

void XMLMutex::lock() { XMLPlatformUtils::lockMutex(fHandle); }

void XMLMutex::unlock() { XMLPlatformUtils::unlockMutex(fHandle); }

}  // namespace tavrinc_3_3
