/*
 * Builds entity declarations and moves them to and from a grammar stream. Every constructor hands
 * name and value to the base class and leaves the parameter flag off, so the code that reads a
 * parameter-entity declaration has to turn it on afterwards.
 */
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>

namespace tavrinc_3_3 {

DTDEntityDecl::DTDEntityDecl(MemoryManager* const manager)
    : XMLEntityDecl(manager), fDeclaredInIntSubset(false), fIsParameter(false), fIsSpecialChar(false) {}

DTDEntityDecl::DTDEntityDecl(const XMLCh* const entName, const bool fromIntSubset, MemoryManager* const manager)
    : XMLEntityDecl(entName, manager), fDeclaredInIntSubset(fromIntSubset), fIsParameter(false),
      fIsSpecialChar(false) {}

DTDEntityDecl::DTDEntityDecl(const XMLCh* const entName, const XMLCh* const value, const bool fromIntSubset,
                             MemoryManager* const manager)
    : XMLEntityDecl(entName, value, manager), fDeclaredInIntSubset(fromIntSubset), fIsParameter(false),
      fIsSpecialChar(false) {}

DTDEntityDecl::DTDEntityDecl(const XMLCh* const entName, const XMLCh value, const bool fromIntSubset,
                             const bool specialChar)
    : XMLEntityDecl(entName, value, XMLPlatformUtils::fgMemoryManager), fDeclaredInIntSubset(fromIntSubset),
      fIsParameter(false), fIsSpecialChar(specialChar) {}

DTDEntityDecl::~DTDEntityDecl() {}

TAVRIN_IMPLEMENT_SERIALIZABLE(DTDEntityDecl)

void DTDEntityDecl::serialize(XSerializeEngine& serEng) {
    // The base part goes first, then the three flags. Both branches must handle the flags in the
    // same order, since nothing here labels the values; a flag added to one branch has to be added
    // at the same place in the other.
    XMLEntityDecl::serialize(serEng);
    if (serEng.isStoring()) {
        serEng << fDeclaredInIntSubset;
        serEng << fIsParameter;
        serEng << fIsSpecialChar;
    } else {
        serEng >> fDeclaredInIntSubset;
        serEng >> fIsParameter;
        serEng >> fIsSpecialChar;
    }
}

}  // namespace tavrinc_3_3
