/*
 * Holds a type as a pair of string pointers and offers ready-made constant instances for DTD
 * attribute types. The getters return the stored pointers as they are, so they give null for the
 * instance that stands for missing type information.
 */
#ifndef TAVRIN_DOM_IMPL_DOMTYPEINFOIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMTYPEINFOIMPL_HPP

#include <tavrin/dom/DOMTypeInfo.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// Type name and namespace of an element or attribute.
class DOMTypeInfoImpl : public DOMTypeInfo, public XMemory {
public:
    // The namespace comes first and the name second, the reverse of the field order. Both are
    // plain XMLCh pointers, so swapped arguments would still compile.
    DOMTypeInfoImpl(const XMLCh* namespaceUri = nullptr, const XMLCh* name = nullptr);
    ~DOMTypeInfoImpl() override {}

    const XMLCh* getTypeName() const override { return fTypeName; }
    const XMLCh* getTypeNamespace() const override { return fTypeNamespace; }
    // The derivation method has no influence on the result in this class.
    bool isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                       DerivationMethods derivationMethod) const override;

    /// The shared instance for elements and attributes without type information.
    static const DOMTypeInfoImpl g_DtdNotValidatedAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedCDATAAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedIDAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedIDREFAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedIDREFSAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedENTITYAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedENTITIESAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedNMTOKENAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedNMTOKENSAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedNOTATIONAttribute;
    static const DOMTypeInfoImpl g_DtdValidatedENUMERATIONAttribute;

private:
    // Neither string is owned: the destructor frees nothing.
    const XMLCh* fTypeName;
    const XMLCh* fTypeNamespace;
};

}  // namespace tavrinc_3_3

#endif
