/*
 * Owns the strings of an entity declaration, copying each one through the declaration's memory
 * manager and releasing them together in cleanUp. The setters share replace, and setValue also
 * refreshes fValueLen, so value and length change together. Serialization streams the same fields
 * in a fixed order and checks the stored length against the value that was read.
 */
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

XMLEntityDecl::XMLEntityDecl(MemoryManager* const manager)
    : fId(0), fValueLen(0), fValue(nullptr), fName(nullptr), fNotationName(nullptr), fPublicId(nullptr),
      fSystemId(nullptr), fBaseURI(nullptr), fIsExternal(false), fMemoryManager(manager) {}

// Needs no try block: if the copy throws, fName is still null and nothing has been allocated.
XMLEntityDecl::XMLEntityDecl(const XMLCh* const entName, MemoryManager* const manager)
    : XMLEntityDecl(manager) {
    fName = XMLString::replicate(entName, fMemoryManager);
}

XMLEntityDecl::XMLEntityDecl(const XMLCh* const entName, const XMLCh* const value, MemoryManager* const manager)
    : XMLEntityDecl(manager) {
    try {
        fName = XMLString::replicate(entName, fMemoryManager);
        setValue(value);
    } catch (...) {
        // The delegated constructor has already completed, so the language also runs the
        // destructor after the rethrow. The second cleanUp then finds only null pointers.
        cleanUp();
        throw;
    }
}

XMLEntityDecl::XMLEntityDecl(const XMLCh* const entName, const XMLCh value, MemoryManager* const manager)
    : XMLEntityDecl(manager) {
    try {
        fName = XMLString::replicate(entName, fMemoryManager);
        // Supplies the terminator that setValue needs to copy and measure a single character.
        const XMLCh text[2] = {value, 0};
        setValue(text);
    } catch (...) {
        cleanUp();
        throw;
    }
}

XMLEntityDecl::~XMLEntityDecl() { cleanUp(); }

void XMLEntityDecl::cleanUp() {
    fMemoryManager->deallocate(fName);
    fMemoryManager->deallocate(fNotationName);
    fMemoryManager->deallocate(fValue);
    fMemoryManager->deallocate(fPublicId);
    fMemoryManager->deallocate(fSystemId);
    fMemoryManager->deallocate(fBaseURI);
    // Clearing the pointers makes a repeated call harmless to strings already released.
    fName = fNotationName = fValue = fPublicId = fSystemId = fBaseURI = nullptr;
}

void XMLEntityDecl::replace(XMLCh*& field, const XMLCh* const value) {
    // Copying first lets a caller pass the field's own current string, and keeps the old value if
    // the copy throws.
    XMLCh* const copy = XMLString::replicate(value, fMemoryManager);
    fMemoryManager->deallocate(field);
    field = copy;
}

// Frees the string that getName and getKey returned earlier, so pointers held from them become
// invalid; the other setters do the same to their fields.
void XMLEntityDecl::setName(const XMLCh* const entName) { replace(fName, entName); }
void XMLEntityDecl::setNotationName(const XMLCh* const newName) { replace(fNotationName, newName); }
void XMLEntityDecl::setPublicId(const XMLCh* const newId) { replace(fPublicId, newId); }
void XMLEntityDecl::setSystemId(const XMLCh* const newId) { replace(fSystemId, newId); }
void XMLEntityDecl::setBaseURI(const XMLCh* const uri) { replace(fBaseURI, uri); }

void XMLEntityDecl::setValue(const XMLCh* const newValue) {
    replace(fValue, newValue);
    // A null value, as passed by clearValue, must not be measured and gets length 0.
    fValueLen = fValue ? XMLString::stringLen(fValue) : 0;
}

TAVRIN_IMPLEMENT_SERIALIZABLE_ABSTRACT(XMLEntityDecl)

void XMLEntityDecl::serialize(XSerializeEngine& serEng) {
    if (serEng.isStoring()) {
        serEng.writeSize(fId);
        serEng.writeSize(fValueLen);
        serEng.writeString(fValue);
        serEng.writeString(fName);
        serEng.writeString(fNotationName);
        serEng.writeString(fPublicId);
        serEng.writeString(fSystemId);
        serEng.writeString(fBaseURI);
        serEng << fIsExternal;
    } else {
        serEng.readSize(fId);
        XMLSize_t storedLen = 0;
        serEng.readSize(storedLen);
        serEng.readString(fValue);
        // The length always describes the value actually held.
        fValueLen = fValue ? XMLString::stringLen(fValue) : 0;
        // For example, a stored length of 5 with the value "abc" gives 5 against 3 and is reported
        // as corrupt.
        if (storedLen != fValueLen) serEng.throwCorrupt("entity value length", storedLen);
        serEng.readString(fName);
        serEng.readString(fNotationName);
        serEng.readString(fPublicId);
        serEng.readString(fSystemId);
        serEng.readString(fBaseURI);
        serEng >> fIsExternal;
    }
}

}  // namespace tavrinc_3_3
