/*
 * Holds the shared part of an attribute definition: owned copies of its value and enumeration
 * text, the display strings for its enums, and its stored form. Both strings come from
 * fMemoryManager and go back to it in cleanUp. fValueLen has to follow fValue, so each place that
 * replaces the value recomputes the length.
 */
#include <tavrin/framework/XMLAttDef.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

// The id a new definition carries until setId is called.
const unsigned int XMLAttDef::fgInvalidAttrId = 0xFFFFFFFE;

namespace {

const XMLCh kCDATA[] = u"CDATA";
// Indexed directly by AttTypes, so the order must match the enum: NmTokens is 7 and gives
// "NMTOKENS", while Any_List is 13 and gives "CDATA".
const XMLCh* const kAttTypeStrings[] = {
    kCDATA,        u"ID",       u"IDREF",    u"IDREFS", u"ENTITY", u"ENTITIES", u"NMTOKEN",
    u"NMTOKENS",   u"NOTATION", u"ENUMERATION",
    kCDATA,  // any other simple type
    kCDATA,  // wildcard ##any
    kCDATA,  // wildcard ##other
    kCDATA,  // wildcard namespace list
};

const XMLCh kImplied[] = u"#IMPLIED";
// Indexed by DefAttTypes in the same way; Required_And_Fixed is 3 and so shows as "#IMPLIED".
const XMLCh* const kDefAttTypeStrings[] = {
    u"#DEFAULT", u"#FIXED", u"#REQUIRED",
    kImplied,  // required and fixed
    kImplied,  // implied
    kImplied,  // skip
    kImplied,  // lax
    kImplied,  // strict
    kImplied,  // prohibited
};

// With AttTypes_Max at 13 the table needs 14 entries; raising the maximum without adding a string
// stops the build.
static_assert(sizeof(kAttTypeStrings) / sizeof(kAttTypeStrings[0]) == XMLAttDef::AttTypes_Max + 1,
              "one display string per attribute type");
static_assert(sizeof(kDefAttTypeStrings) / sizeof(kDefAttTypeStrings[0]) == XMLAttDef::DefAttTypes_Max + 1,
              "one display string per default type");

}  // namespace

const XMLCh* XMLAttDef::getAttTypeString(const AttTypes attrType, MemoryManager* const manager) {
    // The range test comes before the indexing because AttTypes_Unknown is -1 and would read ahead
    // of the table.
    if (attrType < AttTypes_Min || attrType > AttTypes_Max)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::InvalidAttTypeValue, manager);
    return kAttTypeStrings[attrType];
}

const XMLCh* XMLAttDef::getDefAttTypeString(const DefAttTypes attrType, MemoryManager* const manager) {
    if (attrType < DefAttTypes_Min || attrType > DefAttTypes_Max)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::InvalidDefAttTypeValue, manager);
    return kDefAttTypeStrings[attrType];
}

XMLAttDef::XMLAttDef(const AttTypes type, const DefAttTypes defType, MemoryManager* const manager)
    : fDefaultType(defType), fType(type), fCreateReason(NoReason), fExternalAttribute(false),
      fId(fgInvalidAttrId), fValue(nullptr), fValueLen(0), fEnumeration(nullptr), fMemoryManager(manager) {}

XMLAttDef::XMLAttDef(const XMLCh* const attValue, const AttTypes type, const DefAttTypes defType,
                     const XMLCh* const enumValues, MemoryManager* const manager)
    : XMLAttDef(type, defType, manager) {
    try {
        fValue = XMLString::replicate(attValue, fMemoryManager);
        fValueLen = XMLString::stringLen(fValue);
        fEnumeration = XMLString::replicate(enumValues, fMemoryManager);
    } catch (...) {
        // The delegated constructor has already finished, so the destructor also runs after the
        // rethrow. cleanUp leaves both pointers null, so that second pass does not free the
        // strings again.
        cleanUp();
        throw;
    }
}

XMLAttDef::~XMLAttDef() { cleanUp(); }

void XMLAttDef::cleanUp() {
    fMemoryManager->deallocate(fEnumeration);
    fMemoryManager->deallocate(fValue);
    fEnumeration = fValue = nullptr;
    fValueLen = 0;
}

void XMLAttDef::setValue(const XMLCh* const newValue) {
    // Copy first, free second: newValue may point into the current value, and if the copy throws,
    // the old value stays in place.
    XMLCh* const copy = XMLString::replicate(newValue, fMemoryManager);
    fMemoryManager->deallocate(fValue);
    fValue = copy;
    fValueLen = XMLString::stringLen(fValue);
}

void XMLAttDef::setEnumeration(const XMLCh* const newValue) {
    XMLCh* const copy = XMLString::replicate(newValue, fMemoryManager);
    fMemoryManager->deallocate(fEnumeration);
    fEnumeration = copy;
}

TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLAttDef)

void XMLAttDef::serialize(XSerializeEngine& serEng) {
    // The loading branch must read the fields in exactly this order and with matching types.
    if (serEng.isStoring()) {
        serEng << static_cast<int>(fDefaultType);
        serEng << static_cast<int>(fType);
        serEng << static_cast<int>(fCreateReason);
        serEng << fExternalAttribute;
        serEng.writeSize(fId);
        serEng.writeString(fValue);
        serEng.writeString(fEnumeration);
    } else {
        fDefaultType = static_cast<DefAttTypes>(serEng.readEnum(DefAttTypes_Min, DefAttTypes_Max, "default type"));
        // The lower bound is AttTypes_Unknown, so -1 is accepted for the type, whereas the default
        // type above starts at 0.
        fType = static_cast<AttTypes>(serEng.readEnum(AttTypes_Unknown, AttTypes_Max, "attribute type"));
        fCreateReason = static_cast<CreateReasons>(serEng.readEnum(NoReason, JustFaultIn, "create reason"));
        serEng >> fExternalAttribute;
        serEng.readSize(fId);
        serEng.readString(fValue);
        // The length is not in the stream, so it is derived from the string just read.
        fValueLen = XMLString::stringLen(fValue);
        serEng.readString(fEnumeration);
    }
}

}  // namespace tavrinc_3_3
