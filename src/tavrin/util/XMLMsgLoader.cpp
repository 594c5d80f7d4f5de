#include <tavrin/util/XMLMsgLoader.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstring>

namespace tavrinc_3_3 {

char* XMLMsgLoader::fLocale = nullptr;
char* XMLMsgLoader::fPath = nullptr;

namespace {

// Replaces *slot by a copy of value (or null), freeing the old copy. Without
// a process memory manager nothing can have been stored, and nothing is.
void replaceNarrow(char*& slot, const char* const value) {
    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager;
    if (!manager) {
        slot = nullptr;
        return;
    }
    char* copy = nullptr;
    if (value) {
        const XMLSize_t len = std::strlen(value);
        copy = static_cast<char*>(manager->allocate(len + 1));
        std::memcpy(copy, value, len + 1);
    }
    manager->deallocate(slot);
    slot = copy;
}

// "ll" or "ll_CC..." : exactly two characters, or more than three with an
// underscore as the third.
bool isAcceptedLocale(const char* const name) {
    if (!name) return false;
    const XMLSize_t len = std::strlen(name);
    return len == 2 || (len > 3 && name[2] == '_');
}

}  // namespace

XMLMsgLoader::XMLMsgLoader() {}

XMLMsgLoader::~XMLMsgLoader() {}

void XMLMsgLoader::setLocale(const char* const localeToAdopt) {
    replaceNarrow(fLocale, isAcceptedLocale(localeToAdopt) ? localeToAdopt : nullptr);
}

const char* XMLMsgLoader::getLocale() { return fLocale; }

void XMLMsgLoader::setNLSHome(const char* const nlsHomeToAdopt) { replaceNarrow(fPath, nlsHomeToAdopt); }

const char* XMLMsgLoader::getNLSHome() { return fPath; }

}  // namespace tavrinc_3_3
