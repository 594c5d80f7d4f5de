/*
 * Adds three flags to the base entity declaration, which keeps the name, value and external ids.
 * The DTD scanner consults them when it meets a reference, to decide on standalone checks and on
 * whether the replacement text needs a reader at all.
 */
#ifndef TAVRIN_VALIDATORS_DTD_DTDENTITYDECL_HPP
#define TAVRIN_VALIDATORS_DTD_DTDENTITYDECL_HPP

#include <tavrin/framework/XMLEntityDecl.hpp>

namespace tavrinc_3_3 {

/// An entity declared in a DTD, with where it was declared and what kind
/// it is.
class DTDEntityDecl : public XMLEntityDecl {
public:
    explicit DTDEntityDecl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDEntityDecl(const XMLCh* const entName, const bool fromIntSubset = false,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDEntityDecl(const XMLCh* const entName, const XMLCh* const value, const bool fromIntSubset = false,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A one-character entity (the predefined ones); allocates from the
    /// process-wide memory manager.
    DTDEntityDecl(const XMLCh* const entName, const XMLCh value, const bool fromIntSubset = false,
                  const bool specialChar = false);
    ~DTDEntityDecl() override;

    TAVRIN_DECLARE_SERIALIZABLE(DTDEntityDecl)

    bool getDeclaredInIntSubset() const override { return fDeclaredInIntSubset; }
    bool getIsParameter() const override { return fIsParameter; }
    bool getIsSpecialChar() const override { return fIsSpecialChar; }

    void setDeclaredInIntSubset(const bool newValue) { fDeclaredInIntSubset = newValue; }
    // Has to be called after construction for a parameter entity, because none of the constructors
    // takes this flag.
    void setIsParameter(const bool newValue) { fIsParameter = newValue; }
    void setIsSpecialChar(const bool newValue) { fIsSpecialChar = newValue; }

private:
    DTDEntityDecl(const DTDEntityDecl&) = delete;
    DTDEntityDecl& operator=(const DTDEntityDecl&) = delete;

    bool fDeclaredInIntSubset;
    bool fIsParameter;
    // When set, a reference in an attribute default takes the first character of the value
    // directly and treats it as escaped, so the value must not be empty.
    bool fIsSpecialChar;
};

}  // namespace tavrinc_3_3

#endif
