#ifndef TAVRIN_DOM_DOMTYPEINFO_HPP
#define TAVRIN_DOM_DOMTYPEINFO_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// The type of an element or attribute as known to the validator.
class DOMTypeInfo {
public:
    enum DerivationMethods {
        DERIVATION_RESTRICTION = 0x001,
        DERIVATION_EXTENSION = 0x002,
        DERIVATION_UNION = 0x004,
        DERIVATION_LIST = 0x008
    };

    virtual ~DOMTypeInfo() {}
    virtual const XMLCh* getTypeName() const = 0;
    virtual const XMLCh* getTypeNamespace() const = 0;
    virtual bool isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                               DerivationMethods derivationMethod) const = 0;

protected:
    DOMTypeInfo() {}
};

}  // namespace tavrinc_3_3

#endif
