/*
 * Keeps a reference name with its declared and used flags, and stores or loads the three in one
 * fixed order.
 */
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

XMLRefInfo::XMLRefInfo(MemoryManager* const manager)
    : fDeclared(false), fUsed(false), fRefName(nullptr), fMemoryManager(manager) {}

XMLRefInfo::XMLRefInfo(const XMLCh* const refName, const bool declared, const bool used,
                       MemoryManager* const manager)
    : fDeclared(declared), fUsed(used), fRefName(nullptr), fMemoryManager(manager) {
    // The entry keeps its own copy, so the caller's string may go away afterwards.
    fRefName = XMLString::replicate(refName, fMemoryManager);
}

XMLRefInfo::~XMLRefInfo() { fMemoryManager->deallocate(fRefName); }

TAVRIN_IMPLEMENT_SERIALIZABLE(XMLRefInfo)

void XMLRefInfo::serialize(XSerializeEngine& serEng) {
    // Flags first, then the name; the loading branch has to mirror this order.
    if (serEng.isStoring()) {
        serEng << fDeclared;
        serEng << fUsed;
        serEng.writeString(fRefName);
    } else {
        serEng >> fDeclared;
        serEng >> fUsed;
        serEng.readString(fRefName);
    }
}

}  // namespace tavrinc_3_3
