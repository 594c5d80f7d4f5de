#ifndef TAVRIN_UTIL_XMLMUTEX_HPP
#define TAVRIN_UTIL_XMLMUTEX_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// A recursive mutex obtained from the platform's mutex manager. It keeps
/// the manager that made its handle and gives the handle back on destruction.
class XMLMutex : public XMemory {
public:
    explicit XMLMutex(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLMutex();
    void lock();
    void unlock();

private:
    XMLMutex(const XMLMutex&) = delete;
    XMLMutex& operator=(const XMLMutex&) = delete;

    void* fHandle;
    MemoryManager* fManager;
};

}  // namespace tavrinc_3_3

#endif
