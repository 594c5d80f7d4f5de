#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

MemoryManager* XMLPlatformUtils::fgMemoryManager = nullptr;
PanicHandler* XMLPlatformUtils::fgUserPanicHandler = nullptr;
PanicHandler* XMLPlatformUtils::fgDefaultPanicHandler = nullptr;
XMLMutexMgr* XMLPlatformUtils::fgMutexMgr = nullptr;
XMLFileMgr* XMLPlatformUtils::fgFileMgr = nullptr;
XMLTransService* XMLPlatformUtils::fgTransService = nullptr;
XMLNetAccessor* XMLPlatformUtils::fgNetAccessor = nullptr;
XMLMutex* XMLPlatformUtils::fgAtomicMutex = nullptr;
bool XMLPlatformUtils::fgXMLChBigEndian = false;
bool XMLPlatformUtils::fgSSE2ok = false;
bool XMLPlatformUtils::fgMemMgrAdopted = true;
XMLInt32 XMLPlatformUtils::gInitFlag = 0;

}  // namespace tavrinc_3_3
