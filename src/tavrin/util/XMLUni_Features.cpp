// XMLUni constants: SAX 2, vendor and DOM feature, property and parameter
// names. Vendor names are TAVRIN_VENDOR_URI followed by a fixed path.
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

// SAX 2 core features
const XMLCh XMLUni::fgSAX2CoreValidation[] = u"http://xml.org/sax/features/validation";
// A full URI, unlike the bare "namespaces" of fgDOMNamespaces; the two texts do not match each
// other.
const XMLCh XMLUni::fgSAX2CoreNameSpaces[] = u"http://xml.org/sax/features/namespaces";
// The text of fgSAX2CoreNameSpaces is followed here by "paces"-free "-prefixes" only after its
// singular stem, so the two names part at the final "s" and a lookup has to compare whole strings.
const XMLCh XMLUni::fgSAX2CoreNameSpacePrefixes[] = u"http://xml.org/sax/features/namespace-prefixes";

// Vendor features (SAX 2 reader, DOM parsers)
const XMLCh XMLUni::fgTavrinDynamic[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/dynamic";
const XMLCh XMLUni::fgTavrinSchema[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/schema";
// Begins with the complete text of fgTavrinSchema, so a test for a leading match would confuse the
// two.
const XMLCh XMLUni::fgTavrinSchemaFullChecking[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/schema-full-checking";
const XMLCh XMLUni::fgTavrinIdentityConstraintChecking[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/identity-constraint-checking";
// The segment is "nonvalidating" here and in the next name. The DOM parameter fgDOMDisallowDoctype
// is the bare last segment of this text.
const XMLCh XMLUni::fgTavrinDisallowDoctype[] = TAVRIN_VENDOR_URI_U u"/xml/features/nonvalidating/disallow-doctype";
const XMLCh XMLUni::fgTavrinLoadExternalDTD[] = TAVRIN_VENDOR_URI_U u"/xml/features/nonvalidating/load-external-dtd";
// The segment is "validating", not the "validation" of the neighbouring names; the spelling is
// part of the name.
const XMLCh XMLUni::fgTavrinLoadSchema[] = TAVRIN_VENDOR_URI_U u"/xml/features/validating/load-schema";
const XMLCh XMLUni::fgTavrinContinueAfterFatalError[] = TAVRIN_VENDOR_URI_U u"/xml/features/continue-after-fatal-error";
const XMLCh XMLUni::fgTavrinValidationErrorAsFatal[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation-error-as-fatal";
// This name and the next mix hyphens with capitals inside a word, so a lower-cased or fully
// hyphenated spelling is a different string.
const XMLCh XMLUni::fgTavrinCacheGrammarFromParse[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/cache-grammarFromParse";
const XMLCh XMLUni::fgTavrinUseCachedGrammarInParse[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/use-cachedGrammarInParse";
const XMLCh XMLUni::fgTavrinCalculateSrcOfs[] = TAVRIN_VENDOR_URI_U u"/xml/features/calculate-src-ofs";
const XMLCh XMLUni::fgTavrinStandardUriConformant[] = TAVRIN_VENDOR_URI_U u"/xml/features/standard-uri-conformant";
const XMLCh XMLUni::fgTavrinGenerateSyntheticAnnotations[] = TAVRIN_VENDOR_URI_U u"/xml/features/generate-synthetic-annotations";
const XMLCh XMLUni::fgTavrinValidateAnnotations[] = TAVRIN_VENDOR_URI_U u"/xml/features/validate-annotations";
// Written in camel case without hyphens, unlike the other names under "validation/".
const XMLCh XMLUni::fgTavrinIgnoreCachedDTD[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/ignoreCachedDTD";
// Sits under "features/schema/", whereas the skip-dtd-validation and handle-multiple-imports names
// sit under "features/validation/schema/".
const XMLCh XMLUni::fgTavrinIgnoreAnnotations[] = TAVRIN_VENDOR_URI_U u"/xml/features/schema/ignore-annotations";
const XMLCh XMLUni::fgTavrinDisableDefaultEntityResolution[] = TAVRIN_VENDOR_URI_U u"/xml/features/disable-default-entity-resolution";
const XMLCh XMLUni::fgTavrinSkipDTDValidation[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/schema/skip-dtd-validation";
const XMLCh XMLUni::fgTavrinHandleMultipleImports[] = TAVRIN_VENDOR_URI_U u"/xml/features/validation/schema/handle-multiple-imports";
// Here "dom" is a path segment of its own, while the next name joins it to the rest with a hyphen.
const XMLCh XMLUni::fgTavrinUserAdoptsDOMDocument[] = TAVRIN_VENDOR_URI_U u"/xml/features/dom/user-adopts-DOMDocument";
const XMLCh XMLUni::fgTavrinDOMHasPSVIInfo[] = TAVRIN_VENDOR_URI_U u"/xml/features/dom-has-psvi-info";
// Has no vendor URI in front, just these four characters, so code that recognises vendor features
// by their prefix does not match it.
const XMLCh XMLUni::fgTavrinDoXInclude[] = u"DoXI";

// Vendor properties
const XMLCh XMLUni::fgTavrinSchemaExternalSchemaLocation[] = TAVRIN_VENDOR_URI_U u"/xml/properties/schema/external-schemaLocation";
// The text has "noNamespace" with a small "s", although the constant's name spells it NoNameSpace.
const XMLCh XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation[] = TAVRIN_VENDOR_URI_U u"/xml/properties/schema/external-noNamespaceSchemaLocation";
const XMLCh XMLUni::fgTavrinSecurityManager[] = TAVRIN_VENDOR_URI_U u"/xml/properties/security-manager";
const XMLCh XMLUni::fgTavrinLowWaterMark[] = TAVRIN_VENDOR_URI_U u"/xml/properties/low-water-mark";
const XMLCh XMLUni::fgTavrinScannerName[] = TAVRIN_VENDOR_URI_U u"/xml/properties/scannerName";
// This name and the next sit directly under "/xml/", with neither a "features" nor a "properties"
// segment, so the path does not tell which kind of setting they are.
const XMLCh XMLUni::fgTavrinEntityResolver[] = TAVRIN_VENDOR_URI_U u"/xml/parser-entity-resolver";
const XMLCh XMLUni::fgTavrinParserUseDocumentFromImplementation[] = TAVRIN_VENDOR_URI_U u"/xml/parser-use-DOMDocument-from-Implementation";

// DOM configuration parameters (DOM Level 3 Core and Load and Save)
const XMLCh XMLUni::fgDOMCanonicalForm[] = u"canonical-form";
const XMLCh XMLUni::fgDOMCDATASections[] = u"cdata-sections";
const XMLCh XMLUni::fgDOMComments[] = u"comments";
const XMLCh XMLUni::fgDOMCharsetOverridesXMLEncoding[] = u"charset-overrides-xml-encoding";
const XMLCh XMLUni::fgDOMCheckCharacterNormalization[] = u"check-character-normalization";
const XMLCh XMLUni::fgDOMDatatypeNormalization[] = u"datatype-normalization";
const XMLCh XMLUni::fgDOMDisallowDoctype[] = u"disallow-doctype";
const XMLCh XMLUni::fgDOMElementContentWhitespace[] = u"element-content-whitespace";
const XMLCh XMLUni::fgDOMErrorHandler[] = u"error-handler";
const XMLCh XMLUni::fgDOMEntities[] = u"entities";
const XMLCh XMLUni::fgDOMIgnoreUnknownCharacterDenormalization[] = u"ignore-unknown-character-denormalization";
const XMLCh XMLUni::fgDOMInfoset[] = u"infoset";
const XMLCh XMLUni::fgDOMNamespaces[] = u"namespaces";
const XMLCh XMLUni::fgDOMNamespaceDeclarations[] = u"namespace-declarations";
const XMLCh XMLUni::fgDOMNormalizeCharacters[] = u"normalize-characters";
const XMLCh XMLUni::fgDOMResourceResolver[] = u"resource-resolver";
const XMLCh XMLUni::fgDOMSchemaLocation[] = u"schema-location";
// The parameter itself; the values it takes are fgDOMXMLSchemaType and fgDOMDTDType below.
const XMLCh XMLUni::fgDOMSchemaType[] = u"schema-type";
const XMLCh XMLUni::fgDOMSplitCDATASections[] = u"split-cdata-sections";
// The text hyphenates "media-types", which the constant's name runs together.
const XMLCh XMLUni::fgDOMSupportedMediatypesOnly[] = u"supported-media-types-only";
const XMLCh XMLUni::fgDOMValidate[] = u"validate";
const XMLCh XMLUni::fgDOMValidateIfSchema[] = u"validate-if-schema";
const XMLCh XMLUni::fgDOMWellFormed[] = u"well-formed";
// This constant and the next are values for the schema-type parameter, not parameter names. They
// identify XML Schema and DTD grammars and are compared as text, not fetched.
const XMLCh XMLUni::fgDOMXMLSchemaType[] = u"http://www.w3.org/2001/XMLSchema";
const XMLCh XMLUni::fgDOMDTDType[] = u"http://www.w3.org/TR/REC-xml";

// DOM serializer parameters
const XMLCh XMLUni::fgDOMWRTCanonicalForm[] = u"canonical-form";
const XMLCh XMLUni::fgDOMWRTDiscardDefaultContent[] = u"discard-default-content";
// Same text as fgDOMEntities but a separate array, as with canonical-form, normalize-characters
// and split-cdata-sections. Equal strings therefore have different addresses, and names must be
// compared by content.
const XMLCh XMLUni::fgDOMWRTEntities[] = u"entities";
const XMLCh XMLUni::fgDOMWRTFormatPrettyPrint[] = u"format-pretty-print";
const XMLCh XMLUni::fgDOMWRTNormalizeCharacters[] = u"normalize-characters";
const XMLCh XMLUni::fgDOMWRTSplitCdataSections[] = u"split-cdata-sections";
// The serializer name is "validation", while the parser parameter fgDOMValidate is "validate".
const XMLCh XMLUni::fgDOMWRTValidation[] = u"validation";
// The words stand in a different order from those of fgDOMElementContentWhitespace, so neither
// text can replace the other.
const XMLCh XMLUni::fgDOMWRTWhitespaceInElementContent[] = u"whitespace-in-element-content";
// A vendor extension among the standard serializer names, hence the vendor URI; the same holds for
// fgDOMWRTTavrinPrettyPrint.
const XMLCh XMLUni::fgDOMWRTBOM[] = TAVRIN_VENDOR_URI_U u"/xml/features/dom/byte-order-mark";
const XMLCh XMLUni::fgDOMXMLDeclaration[] = u"xml-declaration";
const XMLCh XMLUni::fgDOMWRTTavrinPrettyPrint[] = TAVRIN_VENDOR_URI_U u"/xml/features/pretty-print/space-first-level-elements";

// DOM feature names (DOMImplementation::hasFeature)
const XMLCh XMLUni::fgDOMFeatureXML[] = u"XML";
// Names the module alone; hasFeature receives the version as a separate argument.
const XMLCh XMLUni::fgDOMFeatureCore[] = u"Core";
const XMLCh XMLUni::fgDOMFeatureTraversal[] = u"Traversal";
const XMLCh XMLUni::fgDOMFeatureRange[] = u"Range";
const XMLCh XMLUni::fgDOMFeatureLS[] = u"LS";
const XMLCh XMLUni::fgDOMFeatureXPath[] = u"XPath";

}  // namespace tavrinc_3_3
