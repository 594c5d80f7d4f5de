/*
 * Manages the owned strings, names and location hints of a schema description and moves them to
 * and from a serialized stream. The setters for these copy what they are given through the
 * description's memory manager, and the destructor releases the copies. serialize reads its fields
 * in exactly the order it writes them, so a change to one branch needs the same change in the
 * other.
 */
#include <tavrin/validators/schema/XMLSchemaDescriptionImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

XMLSchemaDescriptionImpl::XMLSchemaDescriptionImpl(MemoryManager* const memMgr)
    : XMLSchemaDescription(memMgr), fContextType(CONTEXT_UNKNOWN), fNamespace(nullptr), fLocationHints(nullptr),
      fTriggeringComponent(nullptr), fEnclosingElementName(nullptr), fAttributes(nullptr) {
    fLocationHints = new (memMgr) RefArrayVectorOf<XMLCh>(4, true, memMgr);
}

XMLSchemaDescriptionImpl::XMLSchemaDescriptionImpl(const XMLCh* const targetNamespace, MemoryManager* const memMgr)
    : XMLSchemaDescriptionImpl(memMgr) {
    try {
        fNamespace = XMLString::replicate(targetNamespace, memMgr);
    } catch (...) {
        delete fLocationHints;
        throw;
    }
}

XMLSchemaDescriptionImpl::~XMLSchemaDescriptionImpl() {
    delete fLocationHints;
    delete fTriggeringComponent;
    delete fEnclosingElementName;
    getMemoryManager()->deallocate(fNamespace);
}

void XMLSchemaDescriptionImpl::setTargetNamespace(const XMLCh* const newNamespace) {
    // Copying comes before freeing so that the current namespace may be passed in as the argument,
    // and so that a throwing copy leaves the old value in place.
    XMLCh* const copy = XMLString::replicate(newNamespace, getMemoryManager());
    getMemoryManager()->deallocate(fNamespace);
    fNamespace = copy;
}

// Appends a hint; earlier ones stay, so two calls leave two entries.
void XMLSchemaDescriptionImpl::setLocationHints(const XMLCh* const hint) {
    XMLCh* const copy = XMLString::replicate(hint, getMemoryManager());
    try {
        fLocationHints->addElement(copy);
    } catch (...) {
        // The vector has not taken the copy when addElement throws, so it is freed here.
        getMemoryManager()->deallocate(copy);
        throw;
    }
}

void XMLSchemaDescriptionImpl::setTriggeringComponent(const QName* const trigger) {
    // Null is ignored, so a component once set cannot be cleared this way.
    if (!trigger) return;
    if (fTriggeringComponent)
        fTriggeringComponent->setValues(*trigger);
    else
        fTriggeringComponent = new (getMemoryManager()) QName(*trigger);
}

void XMLSchemaDescriptionImpl::setEnclosingElementName(const QName* const encl) {
    if (!encl) return;
    // An existing name is overwritten in place, so a pointer from getEnclosingElementName stays
    // valid but shows the new value.
    if (fEnclosingElementName)
        fEnclosingElementName->setValues(*encl);
    else
        fEnclosingElementName = new (getMemoryManager()) QName(*encl);
}

TAVRIN_IMPLEMENT_SERIALIZABLE(XMLSchemaDescriptionImpl)

// Context type, target namespace, location hints, triggering component and
// enclosing element name. The attributes pointer belongs to someone else
// and is not written; it is null after loading.
void XMLSchemaDescriptionImpl::serialize(XSerializeEngine& serEng) {
    XMLSchemaDescription::serialize(serEng);
    if (serEng.isStoring()) {
        serEng << static_cast<int>(fContextType);
        serEng.writeString(fNamespace);
        XTemplateSerializer::storeObject(fLocationHints, serEng);
        serEng.write(fTriggeringComponent);
        serEng.write(fEnclosingElementName);
    } else {
        fContextType = static_cast<ContextType>(serEng.readEnum(CONTEXT_INCLUDE, CONTEXT_UNKNOWN, "context type"));
        getMemoryManager()->deallocate(fNamespace);
        // Cleared before the read, so that a throwing read does not leave a freed pointer for the
        // destructor.
        fNamespace = nullptr;
        serEng.readString(fNamespace);
        delete fLocationHints;
        fLocationHints = nullptr;
        XTemplateSerializer::loadObject(&fLocationHints, 4, true, serEng);
        // setLocationHints uses the vector without a null check, so a load that yields none is
        // given an empty one.
        if (!fLocationHints) fLocationHints = new (getMemoryManager()) RefArrayVectorOf<XMLCh>(4, true, getMemoryManager());
        fTriggeringComponent = static_cast<QName*>(serEng.read(&QName::classQName));
        fEnclosingElementName = static_cast<QName*>(serEng.read(&QName::classQName));
        fAttributes = nullptr;
    }
}

}  // namespace tavrinc_3_3
