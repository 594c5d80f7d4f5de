/*
 * Defines the type information objects shared by DTD attributes and the test for type derivation.
 * Each validated kind is one constant object made of the DTD namespace and a type name, so callers
 * can refer to it without allocating.
 */
#include <tavrin/dom/impl/DOMTypeInfoImpl.hpp>

#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {
// Namespace of the attribute types of a DTD.
const XMLCh kDtdNamespace[] = u"http://www.w3.org/TR/REC-xml";
}

// Both pointers are null here, so isDerivedFrom() answers false whatever it is asked.
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdNotValidatedAttribute;
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedCDATAAttribute(kDtdNamespace, u"CDATA");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDAttribute(kDtdNamespace, u"ID");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDREFAttribute(kDtdNamespace, u"IDREF");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDREFSAttribute(kDtdNamespace, u"IDREFS");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENTITYAttribute(kDtdNamespace, u"ENTITY");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENTITIESAttribute(kDtdNamespace, u"ENTITIES");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNMTOKENAttribute(kDtdNamespace, u"NMTOKEN");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNMTOKENSAttribute(kDtdNamespace, u"NMTOKENS");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNOTATIONAttribute(kDtdNamespace, u"NOTATION");
const DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENUMERATIONAttribute(kDtdNamespace, u"ENUMERATION");

// Keeps the pointers without copying, so the strings must outlive the object. The shared instances
// meet this with literals and a static array.
DOMTypeInfoImpl::DOMTypeInfoImpl(const XMLCh* namespaceUri, const XMLCh* name)
    : fTypeName(name), fTypeNamespace(namespaceUri) {}

bool DOMTypeInfoImpl::isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                                    DerivationMethods) const {
    // Without schema information a type derives only from itself.
    if (!fTypeName) return false;
    // Name and namespace must both match: "ID" with another namespace is not derived from the ID
    // type.
    return XMLString::equals(fTypeName, typeNameArg) && XMLString::equals(fTypeNamespace, typeNamespaceArg);
}

}  // namespace tavrinc_3_3
