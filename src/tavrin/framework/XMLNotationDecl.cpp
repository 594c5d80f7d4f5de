/*
 * Owns the four strings of a notation declaration and moves them, with two numeric ids, to and
 * from a serialization stream. The setters all go through replace, which copies the new string
 * before freeing the old one, and cleanUp frees all four for both the destructor and a failed
 * construction.
 */
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

// The strings start as null so that cleanUp can run at any moment, even before a setter has been
// called.
XMLNotationDecl::XMLNotationDecl(MemoryManager* const manager)
    : fId(0), fNameSpaceId(0), fName(nullptr), fPublicId(nullptr), fSystemId(nullptr), fBaseURI(nullptr),
      fMemoryManager(manager) {}

XMLNotationDecl::XMLNotationDecl(const XMLCh* const notName, const XMLCh* const pubId, const XMLCh* const sysId,
                                 const XMLCh* const baseURI, MemoryManager* const manager)
    : XMLNotationDecl(manager) {
    // The delegated constructor has already finished, so a throw from here also runs the
    // destructor. That second cleanUp finds only null pointers, because the first one reset them.
    try {
        setName(notName);
        setPublicId(pubId);
        setSystemId(sysId);
        setBaseURI(baseURI);
    } catch (...) {
        cleanUp();
        throw;
    }
}

XMLNotationDecl::~XMLNotationDecl() { cleanUp(); }

void XMLNotationDecl::cleanUp() {
    fMemoryManager->deallocate(fName);
    fMemoryManager->deallocate(fPublicId);
    fMemoryManager->deallocate(fSystemId);
    fMemoryManager->deallocate(fBaseURI);
    fName = fPublicId = fSystemId = fBaseURI = nullptr;
}

void XMLNotationDecl::replace(XMLCh*& field, const XMLCh* const value) {
    // Copying first keeps the old string if the allocation throws, and lets value point into the
    // field itself, as in setName(getName()).
    XMLCh* const copy = XMLString::replicate(value, fMemoryManager);
    fMemoryManager->deallocate(field);
    field = copy;
}

void XMLNotationDecl::setName(const XMLCh* const notName) { replace(fName, notName); }
void XMLNotationDecl::setPublicId(const XMLCh* const newId) { replace(fPublicId, newId); }
void XMLNotationDecl::setSystemId(const XMLCh* const newId) { replace(fSystemId, newId); }
void XMLNotationDecl::setBaseURI(const XMLCh* const newId) { replace(fBaseURI, newId); }

TAVRIN_IMPLEMENT_SERIALIZABLE(XMLNotationDecl)

void XMLNotationDecl::serialize(XSerializeEngine& serEng) {
    // Both branches have to list the fields in the same order, since the stream carries no field
    // names here.
    if (serEng.isStoring()) {
        serEng.writeSize(fId);
        serEng << fNameSpaceId;
        serEng.writeString(fName);
        serEng.writeString(fPublicId);
        serEng.writeString(fSystemId);
        serEng.writeString(fBaseURI);
    } else {
        serEng.readSize(fId);
        serEng >> fNameSpaceId;
        serEng.readString(fName);
        serEng.readString(fPublicId);
        serEng.readString(fSystemId);
        serEng.readString(fBaseURI);
    }
}

}  // namespace tavrinc_3_3
