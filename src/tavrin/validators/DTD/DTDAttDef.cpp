/*
 * Implements a DTD attribute definition that owns a copy of its qualified name and caches that
 * name's length and first colon position. The named constructors, setName and loading all end in
 * measureName, which keeps the cached values in step with fName. The type, default and value parts
 * are left to XMLAttDef.
 */
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

DTDAttDef::DTDAttDef(MemoryManager* const manager)
    : XMLAttDef(CData, Implied, manager), fElemId(XMLElementDecl::fgInvalidElemId), fName(nullptr), fNameLen(0),
      fNameColonPos(-1) {}

DTDAttDef::DTDAttDef(const XMLCh* const attName, const XMLAttDef::AttTypes type,
                     const XMLAttDef::DefAttTypes defType, MemoryManager* const manager)
    : XMLAttDef(type, defType, manager), fElemId(XMLElementDecl::fgInvalidElemId),
      fName(XMLString::replicate(attName, manager)), fNameLen(0), fNameColonPos(-1) {
    measureName();
}

DTDAttDef::DTDAttDef(const XMLCh* const attName, const XMLCh* const attValue, const XMLAttDef::AttTypes type,
                     const XMLAttDef::DefAttTypes defType, const XMLCh* const enumValues,
                     MemoryManager* const manager)
    : XMLAttDef(attValue, type, defType, enumValues, manager), fElemId(XMLElementDecl::fgInvalidElemId),
      fName(XMLString::replicate(attName, manager)), fNameLen(0), fNameColonPos(-1) {
    measureName();
}

DTDAttDef::~DTDAttDef() { getMemoryManager()->deallocate(fName); }

void DTDAttDef::setName(const XMLCh* const newName) {
    // Copied before the old name is freed, so newName may point into the current name and a failed
    // copy leaves it intact.
    XMLCh* const copy = XMLString::replicate(newName, getMemoryManager());
    getMemoryManager()->deallocate(fName);
    fName = copy;
    measureName();
}

// For xlink:href this gives length 10 and colon position 5; for id, 2 and -1.
void DTDAttDef::measureName() {
    fNameLen = XMLString::stringLen(fName);
    fNameColonPos = XMLString::indexOf(fName, u':');
}

TAVRIN_IMPLEMENT_SERIALIZABLE(DTDAttDef)

void DTDAttDef::serialize(XSerializeEngine& serEng) {
    XMLAttDef::serialize(serEng);
    if (serEng.isStoring()) {
        serEng.writeSize(fElemId);
        serEng.writeString(fName);
    } else {
        serEng.readSize(fElemId);
        getMemoryManager()->deallocate(fName);
        // Cleared so that the destructor does not free the old buffer again if readString throws.
        fName = nullptr;
        serEng.readString(fName);
        measureName();
    }
}

}  // namespace tavrinc_3_3
