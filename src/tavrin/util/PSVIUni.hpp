/*
 * Declares string constants as static members of a class that serves purely as a namespace. The
 * arrays have no bound here, so code including this header can pass them as pointers but cannot
 * apply sizeof to them. Each constant has a single definition for the whole program, and a new one
 * needs both a declaration here and a definition in the source file, or its users fail to link.
 */
#ifndef TAVRIN_UTIL_PSVIUNI_HPP
#define TAVRIN_UTIL_PSVIUNI_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Names used when writing out the post-schema-validation infoset.
class PSVIUni {
public:
    // ---- Names of PSVI properties and components (PSVIUni.cpp) ----
    static const XMLCh fgPsvColon[];
    static const XMLCh fgAllDeclarationsProcessed[];
    static const XMLCh fgAttribute[];
    static const XMLCh fgAttributeDeclaration[];
    static const XMLCh fgAttributeGroupDefinition[];
    // Several names come in singular and plural forms that differ by one letter, as here; picking
    // the wrong one still compiles.
    static const XMLCh fgAttributeUse[];
    static const XMLCh fgAttributeUses[];
    static const XMLCh fgAttributeWildcard[];
    static const XMLCh fgAbstract[];
    static const XMLCh fgAnnotation[];
    static const XMLCh fgAnnotations[];
    static const XMLCh fgApplicationInformation[];
    static const XMLCh fgBaseTypeDefinition[];
    static const XMLCh fgCanonicalRepresentation[];
    static const XMLCh fgComplexTypeDefinition[];
    static const XMLCh fgCompositor[];
    static const XMLCh fgContentType[];
    static const XMLCh fgDeclaration[];
    static const XMLCh fgDerivationMethod[];
    static const XMLCh fgDisallowedSubstitutions[];
    // In XML Schema, document and document location are the two properties of a schema document
    // information item.
    static const XMLCh fgDocument[];
    static const XMLCh fgDocumentLocation[];
    static const XMLCh fgElementDeclaration[];
    static const XMLCh fgErrorCode[];
    static const XMLCh fgExclusions[];
    static const XMLCh fgFacets[];
    static const XMLCh fgFields[];
    static const XMLCh fgFinal[];
    static const XMLCh fgFundamentalFacets[];
    static const XMLCh fgIdentityConstraintCategory[];
    static const XMLCh fgIdentityConstraintDefinition[];
    static const XMLCh fgIdentityConstraintDefinitions[];
    static const XMLCh fgIdentityConstraintTable[];
    static const XMLCh fgItemTypeDefinition[];
    static const XMLCh fgMaxOccurs[];
    static const XMLCh fgMemberTypeDefinition[];
    static const XMLCh fgMemberTypeDefinitions[];
    static const XMLCh fgMinOccurs[];
    static const XMLCh fgModelGroup[];
    static const XMLCh fgModelGroupDefinition[];
    static const XMLCh fgName[];
    static const XMLCh fgNamespace[];
    static const XMLCh fgNamespaceConstraint[];
    static const XMLCh fgNamespaceSchemaInformation[];
    static const XMLCh fgNil[];
    static const XMLCh fgNillable[];
    static const XMLCh fgNotation[];
    static const XMLCh fgNotationDeclaration[];
    static const XMLCh fgParticle[];
    static const XMLCh fgParticles[];
    static const XMLCh fgPrimitiveTypeDefinition[];
    static const XMLCh fgProcessContents[];
    static const XMLCh fgProhibitedSubstitutions[];
    static const XMLCh fgReferencedKey[];
    static const XMLCh fgRequired[];
    // In XML Schema, schema annotations, components, documents and namespace are the properties of
    // a namespace schema information item. Schema default sits among them by alphabet and belongs
    // to elements and attributes.
    static const XMLCh fgSchemaAnnotations[];
    static const XMLCh fgSchemaComponents[];
    static const XMLCh fgSchemaDefault[];
    static const XMLCh fgSchemaDocuments[];
    static const XMLCh fgSchemaErrorCode[];
    static const XMLCh fgSchemaInformation[];
    static const XMLCh fgSchemaNamespace[];
    static const XMLCh fgSchemaNormalizedValue[];
    static const XMLCh fgSchemaSpecified[];
    static const XMLCh fgScope[];
    static const XMLCh fgSelector[];
    static const XMLCh fgSimpleTypeDefinition[];
    static const XMLCh fgSubstitutionGroupAffiliation[];
    static const XMLCh fgSubstitutionGroupExclusions[];
    static const XMLCh fgSystemIdentifier[];
    static const XMLCh fgTargetNamespace[];
    static const XMLCh fgTerm[];
    static const XMLCh fgType[];
    static const XMLCh fgTypeDefinition[];
    // In XML Schema, the anonymous, name, namespace and type properties of a type definition let a
    // processor describe the type without exposing the whole component.
    static const XMLCh fgTypeDefinitionAnonymous[];
    static const XMLCh fgTypeDefinitionName[];
    static const XMLCh fgTypeDefinitionNamespace[];
    static const XMLCh fgTypeDefinitionType[];
    static const XMLCh fgUnique[];
    static const XMLCh fgUserInformation[];
    static const XMLCh fgValidationAttempted[];
    static const XMLCh fgValidationContext[];
    static const XMLCh fgValidity[];
    static const XMLCh fgValueConstraint[];
    static const XMLCh fgVariety[];
    static const XMLCh fgWildcard[];
    static const XMLCh fgXpath[];
    static const XMLCh fgId[];
    static const XMLCh fgRef[];
    // In XML Schema, none, partial and full are the possible values of the validation attempted
    // property.
    static const XMLCh fgNone[];
    static const XMLCh fgPartial[];
    static const XMLCh fgFull[];
    // In XML Schema, valid, invalid and notKnown are the possible values of the validity property.
    static const XMLCh fgValid[];
    static const XMLCh fgInvalid[];
    static const XMLCh fgNotKnown[];
    static const XMLCh fgGlobal[];
    static const XMLCh fgLocal[];


private:
    // Deleted so that no object can be made; the constants are reached through the class name.
    PSVIUni() = delete;
};

}  // namespace tavrinc_3_3

#endif
