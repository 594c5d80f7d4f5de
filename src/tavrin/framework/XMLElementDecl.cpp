/*
 * Manages the name, pool id and origin of an element declaration and moves them to and from a
 * grammar stream. The name is a QName created by the first setElementName call and owned by the
 * declaration. For polymorphic storage, storeElementDecl puts a type tag ahead of the object, and
 * loadElementDecl uses that tag to pick the concrete class to read.
 */
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>

namespace tavrinc_3_3 {

// The two highest 32-bit values are reserved as markers; a new declaration holds this one until
// setId or a load replaces it.
const unsigned int XMLElementDecl::fgInvalidElemId = 0xFFFFFFFE;
const unsigned int XMLElementDecl::fgPCDataElemId = 0xFFFFFFFF;
const XMLCh XMLElementDecl::fgPCDataElemName[] = u"#PCDATA";

XMLElementDecl::XMLElementDecl(MemoryManager* const manager)
    : fMemoryManager(manager), fElementName(nullptr), fCreateReason(NoReason), fId(fgInvalidElemId),
      fExternalElement(false) {}

XMLElementDecl::~XMLElementDecl() { delete fElementName; }

unsigned int XMLElementDecl::getURI() const { return fElementName ? fElementName->getURI() : 0; }

void XMLElementDecl::setElementName(const XMLCh* const prefix, const XMLCh* const localPart,
                                    const unsigned int uriId) {
    // Reusing the QName keeps pointers obtained from getElementName valid across a rename.
    if (fElementName)
        fElementName->setName(prefix, localPart, uriId);
    else
        fElementName = new (fMemoryManager) QName(prefix, localPart, uriId, fMemoryManager);
}

void XMLElementDecl::setElementName(const XMLCh* const rawName, const unsigned int uriId) {
    if (fElementName)
        fElementName->setName(rawName, uriId);
    else
        fElementName = new (fMemoryManager) QName(rawName, uriId, fMemoryManager);
}

void XMLElementDecl::setElementName(const QName* const elementName) {
    // Null leaves the current name in place rather than clearing it.
    if (!elementName) return;
    if (fElementName)
        fElementName->setValues(*elementName);
    else
        fElementName = new (fMemoryManager) QName(*elementName);
}

TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLElementDecl)

void XMLElementDecl::serialize(XSerializeEngine& serEng) {
    // Both branches must handle the same fields in the same order. The memory manager is not
    // streamed; the loaded object keeps the one it was constructed with.
    if (serEng.isStoring()) {
        serEng.write(fElementName);
        serEng << static_cast<int>(fCreateReason);
        serEng.writeSize(fId);
        serEng << fExternalElement;
    } else {
        fElementName = static_cast<QName*>(serEng.read(&QName::classQName));
        // The bounds passed are 0 and 5, so a reason added after JustFaultIn also needs a new
        // upper bound here.
        fCreateReason = static_cast<CreateReasons>(serEng.readEnum(NoReason, JustFaultIn, "create reason"));
        serEng.readSize(fId);
        serEng >> fExternalElement;
    }
}

void XMLElementDecl::storeElementDecl(XSerializeEngine& serEng, XMLElementDecl* const element) {
    if (!element) {
        serEng << static_cast<int>(UnKnown);
        return;
    }
    // The tag comes first because the reader needs the concrete class before it can read the
    // object.
    serEng << static_cast<int>(element->getObjectType());
    serEng.write(element);
}

// Declarations read here are references: the grammar's pools own them.
XMLElementDecl* XMLElementDecl::loadElementDecl(XSerializeEngine& serEng) {
    int type = 0;
    serEng >> type;
    switch (type) {
        case DTD:
            return static_cast<DTDElementDecl*>(serEng.readShared(&DTDElementDecl::classDTDElementDecl));
        case UnKnown:
            return nullptr;
        default:
            // Schema declarations join the stream with the schema grammar.
            serEng.throwCorrupt("element declaration type", static_cast<XMLUInt32>(type));
    }
}

}  // namespace tavrinc_3_3
