/*
 * Keeps the system id and root element name of a DTD as private copies, made and freed through the
 * base class's memory manager. The setters swap in a new copy, and serialize either writes both
 * strings or replaces both from the stream.
 */
#include <tavrin/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

XMLDTDDescriptionImpl::XMLDTDDescriptionImpl(MemoryManager* const memMgr)
    : XMLDTDDescription(memMgr), fSystemId(nullptr), fRootName(nullptr) {}

XMLDTDDescriptionImpl::XMLDTDDescriptionImpl(const XMLCh* const systemId, MemoryManager* const memMgr)
    : XMLDTDDescription(memMgr), fSystemId(XMLString::replicate(systemId, memMgr)), fRootName(nullptr) {}

XMLDTDDescriptionImpl::~XMLDTDDescriptionImpl() {
    getMemoryManager()->deallocate(fSystemId);
    getMemoryManager()->deallocate(fRootName);
}

// The new copy is made before the old one is freed, so passing the result of getRootName() back in
// works, and an allocation that throws leaves the old name in place.
void XMLDTDDescriptionImpl::setRootName(const XMLCh* const rootName) {
    XMLCh* const copy = XMLString::replicate(rootName, getMemoryManager());
    getMemoryManager()->deallocate(fRootName);
    fRootName = copy;
}

void XMLDTDDescriptionImpl::setSystemId(const XMLCh* const systemId) {
    XMLCh* const copy = XMLString::replicate(systemId, getMemoryManager());
    getMemoryManager()->deallocate(fSystemId);
    fSystemId = copy;
}

TAVRIN_IMPLEMENT_SERIALIZABLE(XMLDTDDescriptionImpl)

void XMLDTDDescriptionImpl::serialize(XSerializeEngine& serEng) {
    XMLDTDDescription::serialize(serEng);
    if (serEng.isStoring()) {
        serEng.writeString(fSystemId);
        serEng.writeString(fRootName);
    } else {
        // Loading replaces whatever the object held. The reads must keep the order of the writes
        // above: system id, then root name.
        getMemoryManager()->deallocate(fSystemId);
        fSystemId = nullptr;
        getMemoryManager()->deallocate(fRootName);
        fRootName = nullptr;
        serEng.readString(fSystemId);
        serEng.readString(fRootName);
    }
}

}  // namespace tavrinc_3_3
