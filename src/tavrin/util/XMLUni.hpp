/*
 * Declares text constants as static members, so that all users of a keyword, encoding or feature
 * name refer to one array and no instance is needed. The arrays have no outer bound here, so an
 * includer can pass their address but cannot apply sizeof to them. The contents live in the .cpp
 * files, so a changed text leaves includers untouched, while a new constant needs a declaration
 * here and one definition there. The vendor prefix is a macro instead, because only literals can
 * be joined at compile time.
 */
#ifndef TAVRIN_UTIL_XMLUNI_HPP
#define TAVRIN_UTIL_XMLUNI_HPP

#include <tavrin/util/TavrinDefs.hpp>

/// Scheme and authority in front of every vendor feature, property and
/// message-domain name. The ".invalid" top-level domain is reserved and
/// can never name a real host.
#define TAVRIN_VENDOR_URI "http://tavrin.invalid"
// The same text as the narrow macro above, in 16-bit units; the two have to be changed together. A
// literal placed after it, such as u"/x", is joined to it by the compiler. The prefix does not end
// in a slash, so the part that follows has to bring its own.
#define TAVRIN_VENDOR_URI_U u"http://tavrin.invalid"

namespace tavrinc_3_3 {

/// The library's XMLCh vocabulary. The definitions are split by area into
/// XMLUni_<Area>.cpp files next to this header.
class XMLUni {
public:
    // ---- Platform, errors and message domains (XMLUni_Errors.cpp) ----
    static const XMLCh fgTavrincDefaultLocale[];
    static const XMLCh fgXMLErrDomain[];
    static const XMLCh fgValidityDomain[];
    static const XMLCh fgExceptDomain[];
    static const XMLCh fgXMLDOMMsgDomain[];
    static const XMLCh fgDefErrMsg[];
    // The compiler does not tie these texts to the exception classes, so renaming a class means
    // changing the definition by hand. XMLUTF8Transcoder, for one, raises UTFDataFormatException
    // and TranscodingException on malformed input, and XMLURL::getProtocolName throws
    // MalformedURLException.
    static const XMLCh fgArrayIndexOutOfBoundsException_Name[];
    static const XMLCh fgEmptyStackException_Name[];
    static const XMLCh fgIllegalArgumentException_Name[];
    static const XMLCh fgInvalidCastException_Name[];
    static const XMLCh fgIOException_Name[];
    static const XMLCh fgNoSuchElementException_Name[];
    static const XMLCh fgNullPointerException_Name[];
    static const XMLCh fgXMLPlatformUtilsException_Name[];
    static const XMLCh fgRuntimeException_Name[];
    static const XMLCh fgTranscodingException_Name[];
    static const XMLCh fgUnexpectedEOFException_Name[];
    static const XMLCh fgUnsupportedEncodingException_Name[];
    static const XMLCh fgUTFDataFormatException_Name[];
    static const XMLCh fgNetAccessorException_Name[];
    static const XMLCh fgMalformedURLException_Name[];
    static const XMLCh fgNumberFormatException_Name[];
    static const XMLCh fgParseException_Name[];
    static const XMLCh fgInvalidDatatypeFacetException_Name[];
    static const XMLCh fgInvalidDatatypeValueException_Name[];
    static const XMLCh fgSchemaDateTimeException_Name[];
    static const XMLCh fgXPathException_Name[];
    static const XMLCh fgXSerializationException_Name[];
    static const XMLCh fgXMLXIncludeException_Name[];

    // ---- Markup keywords, encodings, scanners, numbers (XMLUni_Markup.cpp) ----
    // Markup keywords
    static const XMLCh fgAnyString[];
    // XML keywords are case-sensitive, so input has to match them exactly.
    static const XMLCh fgAttListString[];
    static const XMLCh fgCommentString[];
    static const XMLCh fgCDATAString[];
    static const XMLCh fgDefaultString[];
    static const XMLCh fgDocTypeString[];
    static const XMLCh fgCDataStart[];
    static const XMLCh fgCDataEnd[];
    static const XMLCh fgElemString[];
    static const XMLCh fgEmptyString[];
    static const XMLCh fgEncodingString[];
    static const XMLCh fgEntitString[];
    static const XMLCh fgEntityString[];
    static const XMLCh fgEntitiesString[];
    static const XMLCh fgEnumerationString[];
    static const XMLCh fgFixedString[];
    // In a DTD, ID is the start of IDREF, and IDREF the start of IDREFS. Code that matches by
    // prefix therefore has to try the longest keyword first, or check that the name ends after the
    // match. ENTITY and NMTOKEN do not have this problem with ENTITIES, but NMTOKEN does with
    // NMTOKENS.
    static const XMLCh fgIDString[];
    static const XMLCh fgIDRefString[];
    static const XMLCh fgIDRefsString[];
    static const XMLCh fgImpliedString[];
    static const XMLCh fgIgnoreString[];
    static const XMLCh fgIncludeString[];
    static const XMLCh fgNDATAString[];
    static const XMLCh fgNmTokenString[];
    static const XMLCh fgNmTokensString[];
    static const XMLCh fgNotationString[];
    static const XMLCh fgPCDATAString[];
    static const XMLCh fgPubIDString[];
    static const XMLCh fgRequiredString[];
    static const XMLCh fgStandaloneString[];
    static const XMLCh fgVersion1_0[];
    static const XMLCh fgVersion1_1[];
    static const XMLCh fgSysIDString[];
    static const XMLCh fgVersionString[];
    static const XMLCh fgXMLString[];
    // XML counts just four characters as white space: space, tab, carriage return and line feed. A
    // test for a keyword followed by white space thus has four cases, and leaving one out would
    // miss valid documents. The declaration group below lists LF before CR, the reverse of the
    // order here.
    static const XMLCh fgXMLStringSpace[];
    static const XMLCh fgXMLStringHTab[];
    static const XMLCh fgXMLStringCR[];
    static const XMLCh fgXMLStringLF[];
    static const XMLCh fgXMLStringSpaceU[];
    static const XMLCh fgXMLStringHTabU[];
    static const XMLCh fgXMLStringCRU[];
    static const XMLCh fgXMLStringLFU[];
    static const XMLCh fgXMLDeclString[];
    static const XMLCh fgXMLDeclStringSpace[];
    static const XMLCh fgXMLDeclStringHTab[];
    static const XMLCh fgXMLDeclStringLF[];
    static const XMLCh fgXMLDeclStringCR[];
    static const XMLCh fgXMLDeclStringSpaceU[];
    static const XMLCh fgXMLDeclStringHTabU[];
    static const XMLCh fgXMLDeclStringLFU[];
    static const XMLCh fgXMLDeclStringCRU[];
    static const XMLCh fgXMLNSString[];
    static const XMLCh fgXMLNSColonString[];
    // Namespace names are identifiers compared character by character. Case and a final slash
    // matter, and nothing is fetched from them.
    static const XMLCh fgXMLNSURIName[];
    static const XMLCh fgXMLURIName[];
    static const XMLCh fgYesString[];
    static const XMLCh fgNoString[];
    static const XMLCh fgZeroLenString[];
    static const XMLCh fgNullString[];
    static const XMLCh fgDTDEntityString[];
    // The five entities that XML predefines; a document may use them without declaring them.
    static const XMLCh fgAmp[];
    static const XMLCh fgLT[];
    static const XMLCh fgGT[];
    static const XMLCh fgQuot[];
    static const XMLCh fgApos[];
    static const XMLCh fgLocalHostString[];
    static const XMLCh fgStdInName[];
    static const XMLCh fgLangString[];
    static const XMLCh fgXMLLangString[];
    static const XMLCh fgSpaceString[];
    static const XMLCh fgXMLSpaceString[];
    static const XMLCh fgDefaultSpaceString[];
    static const XMLCh fgPreserveString[];
    static const XMLCh fgStringString[];
    // Encoding names and aliases
    static const XMLCh fgXMLChEncodingString[];
    // An encoding can go by several names, and the numbered constants hold the further ones. A
    // lookup has to try the whole group, since a match on the first name alone would turn away
    // documents that use an alias.
    static const XMLCh fgUSASCIIEncodingString[];
    static const XMLCh fgUSASCIIEncodingString2[];
    static const XMLCh fgUSASCIIEncodingString3[];
    static const XMLCh fgUSASCIIEncodingString4[];
    static const XMLCh fgUTF8EncodingString[];
    static const XMLCh fgUTF8EncodingString2[];
    static const XMLCh fgISO88591EncodingString[];
    static const XMLCh fgISO88591EncodingString2[];
    static const XMLCh fgISO88591EncodingString3[];
    static const XMLCh fgISO88591EncodingString4[];
    static const XMLCh fgISO88591EncodingString5[];
    static const XMLCh fgISO88591EncodingString6[];
    static const XMLCh fgISO88591EncodingString7[];
    static const XMLCh fgISO88591EncodingString8[];
    static const XMLCh fgISO88591EncodingString9[];
    static const XMLCh fgISO88591EncodingString10[];
    static const XMLCh fgISO88591EncodingString11[];
    static const XMLCh fgISO88591EncodingString12[];
    static const XMLCh fgUTF16EncodingString[];
    static const XMLCh fgUTF16EncodingString2[];
    static const XMLCh fgUTF16EncodingString3[];
    static const XMLCh fgUTF16EncodingString4[];
    static const XMLCh fgUTF16EncodingString5[];
    static const XMLCh fgUTF16EncodingString6[];
    static const XMLCh fgUTF16EncodingString7[];
    // Byte order matters for encodings with units wider than one byte, hence the separate L and B
    // groups. XMLUTF16Transcoder does not derive the order from its encoding name: the swapped
    // flag is a separate constructor argument, so the code that picks a transcoder has to keep
    // name and flag in step.
    static const XMLCh fgUTF16LEncodingString[];
    static const XMLCh fgUTF16LEncodingString2[];
    static const XMLCh fgUTF16BEncodingString[];
    static const XMLCh fgUTF16BEncodingString2[];
    static const XMLCh fgUCS4EncodingString[];
    static const XMLCh fgUCS4EncodingString2[];
    static const XMLCh fgUCS4LEncodingString[];
    static const XMLCh fgUCS4LEncodingString2[];
    static const XMLCh fgUCS4BEncodingString[];
    static const XMLCh fgUCS4BEncodingString2[];
    static const XMLCh fgEBCDICEncodingString[];
    static const XMLCh fgIBM037EncodingString[];
    static const XMLCh fgIBM037EncodingString2[];
    static const XMLCh fgIBM1047EncodingString[];
    static const XMLCh fgIBM1047EncodingString2[];
    static const XMLCh fgIBM1140EncodingString[];
    static const XMLCh fgIBM1140EncodingString2[];
    static const XMLCh fgIBM1140EncodingString3[];
    static const XMLCh fgIBM1140EncodingString4[];
    static const XMLCh fgWin1252EncodingString[];
    // Scanner names
    static const XMLCh fgWFXMLScanner[];
    static const XMLCh fgIGXMLScanner[];
    static const XMLCh fgSGXMLScanner[];
    static const XMLCh fgDGXMLScanner[];
    static const XMLCh fgXSAXMLScanner[];
    // Numbers and special values of datatype validation
    static const XMLCh fgInfinityString[];
    // Infinities and NaN have no digits, so a parser of plain decimal numbers cannot read them;
    // they have to be recognised as text.
    static const XMLCh fgNegINFString[];
    static const XMLCh fgNaNString[];
    static const XMLCh fgPosINFString[];
    // These limits are text, not numbers, and comparing them as strings gives wrong results: "9"
    // sorts after "10". They have to be converted, or compared by sign, length and digits.
    static const XMLCh fgIntMaxInc[];
    static const XMLCh fgIntMinInc[];
    static const XMLCh fgLongMaxInc[];
    static const XMLCh fgLongMinInc[];
    static const XMLCh fgShortMaxInc[];
    static const XMLCh fgShortMinInc[];
    static const XMLCh fgByteMaxInc[];
    static const XMLCh fgByteMinInc[];
    // The unsigned types have an upper limit only, because their lower limit is zero in each case.
    static const XMLCh fgULongMaxInc[];
    static const XMLCh fgUIntMaxInc[];
    static const XMLCh fgUShortMaxInc[];
    static const XMLCh fgUByteMaxInc[];
    static const XMLCh fgValueZero[];
    static const XMLCh fgNegOne[];
    static const XMLCh fgValueOne[];
    /// "false", "true", "0", "1".
    static const XMLCh fgBooleanValueSpace[][8];
    // The number of rows in fgBooleanValueSpace, whose outer bound is not visible to includers; a
    // loop over the rows has to stop at this count. In the order given above, odd rows mean true
    // and even rows false: "1" is row 3, and 3 % 2 = 1. A row has 8 units, enough for "false" with
    // its terminator, which takes 6. The value is not visible here either, so includers cannot use
    // it as an array bound.
    static const XMLSize_t fgBooleanValueSpaceArraySize;

    // ---- SAX 2, vendor and DOM feature and parameter names (XMLUni_Features.cpp) ----
    // SAX 2 core features
    static const XMLCh fgSAX2CoreValidation[];
    // SAX 2 identifies features by URI. The URI serves as a name to compare and is not opened.
    static const XMLCh fgSAX2CoreNameSpaces[];
    static const XMLCh fgSAX2CoreNameSpacePrefixes[];
    // Vendor features (SAX 2 reader, DOM parsers)
    static const XMLCh fgTavrinDynamic[];
    // Features are switches that are on or off. Their names are stored in applications as well as
    // here, so changing a text breaks callers that spell it out themselves.
    static const XMLCh fgTavrinSchema[];
    static const XMLCh fgTavrinSchemaFullChecking[];
    static const XMLCh fgTavrinIdentityConstraintChecking[];
    static const XMLCh fgTavrinDisallowDoctype[];
    static const XMLCh fgTavrinLoadExternalDTD[];
    static const XMLCh fgTavrinLoadSchema[];
    static const XMLCh fgTavrinContinueAfterFatalError[];
    static const XMLCh fgTavrinValidationErrorAsFatal[];
    static const XMLCh fgTavrinCacheGrammarFromParse[];
    static const XMLCh fgTavrinUseCachedGrammarInParse[];
    static const XMLCh fgTavrinCalculateSrcOfs[];
    static const XMLCh fgTavrinStandardUriConformant[];
    static const XMLCh fgTavrinGenerateSyntheticAnnotations[];
    static const XMLCh fgTavrinValidateAnnotations[];
    static const XMLCh fgTavrinIgnoreCachedDTD[];
    static const XMLCh fgTavrinIgnoreAnnotations[];
    static const XMLCh fgTavrinDisableDefaultEntityResolution[];
    static const XMLCh fgTavrinSkipDTDValidation[];
    static const XMLCh fgTavrinHandleMultipleImports[];
    static const XMLCh fgTavrinUserAdoptsDOMDocument[];
    static const XMLCh fgTavrinDOMHasPSVIInfo[];
    static const XMLCh fgTavrinDoXInclude[];
    // Vendor properties
    static const XMLCh fgTavrinSchemaExternalSchemaLocation[];
    // Unlike a feature, a SAX 2 property carries a value, and it is set through a separate call.
    static const XMLCh fgTavrinSchemaExternalNoNameSpaceSchemaLocation[];
    static const XMLCh fgTavrinSecurityManager[];
    static const XMLCh fgTavrinLowWaterMark[];
    static const XMLCh fgTavrinScannerName[];
    static const XMLCh fgTavrinEntityResolver[];
    static const XMLCh fgTavrinParserUseDocumentFromImplementation[];
    // DOM configuration parameters (DOM Level 3 Core and Load and Save)
    static const XMLCh fgDOMCanonicalForm[];
    // DOM defines these parameters under short names of its own, not under SAX URIs. An option
    // known to both interfaces, such as disallowing a doctype, therefore has one constant in each
    // group.
    static const XMLCh fgDOMCDATASections[];
    static const XMLCh fgDOMComments[];
    static const XMLCh fgDOMCharsetOverridesXMLEncoding[];
    static const XMLCh fgDOMCheckCharacterNormalization[];
    static const XMLCh fgDOMDatatypeNormalization[];
    static const XMLCh fgDOMDisallowDoctype[];
    static const XMLCh fgDOMElementContentWhitespace[];
    static const XMLCh fgDOMErrorHandler[];
    static const XMLCh fgDOMEntities[];
    static const XMLCh fgDOMIgnoreUnknownCharacterDenormalization[];
    static const XMLCh fgDOMInfoset[];
    static const XMLCh fgDOMNamespaces[];
    static const XMLCh fgDOMNamespaceDeclarations[];
    static const XMLCh fgDOMNormalizeCharacters[];
    static const XMLCh fgDOMResourceResolver[];
    static const XMLCh fgDOMSchemaLocation[];
    static const XMLCh fgDOMSchemaType[];
    static const XMLCh fgDOMSplitCDATASections[];
    static const XMLCh fgDOMSupportedMediatypesOnly[];
    static const XMLCh fgDOMValidate[];
    static const XMLCh fgDOMValidateIfSchema[];
    static const XMLCh fgDOMWellFormed[];
    static const XMLCh fgDOMXMLSchemaType[];
    static const XMLCh fgDOMDTDType[];
    // DOM serializer parameters
    static const XMLCh fgDOMWRTCanonicalForm[];
    // Canonical form, entities, character normalization and CDATA splitting also appear in the DOM
    // configuration group above. They are separate constants, so a change to one does not carry
    // over to the other.
    static const XMLCh fgDOMWRTDiscardDefaultContent[];
    static const XMLCh fgDOMWRTEntities[];
    static const XMLCh fgDOMWRTFormatPrettyPrint[];
    static const XMLCh fgDOMWRTNormalizeCharacters[];
    static const XMLCh fgDOMWRTSplitCdataSections[];
    static const XMLCh fgDOMWRTValidation[];
    static const XMLCh fgDOMWRTWhitespaceInElementContent[];
    static const XMLCh fgDOMWRTBOM[];
    static const XMLCh fgDOMXMLDeclaration[];
    static const XMLCh fgDOMWRTTavrinPrettyPrint[];
    // DOM feature names (DOMImplementation::hasFeature)
    static const XMLCh fgDOMFeatureXML[];
    // DOM treats feature names as case-insensitive, so hasFeature has to compare them without
    // regard to case, unlike the markup keywords.
    static const XMLCh fgDOMFeatureCore[];
    static const XMLCh fgDOMFeatureTraversal[];
    static const XMLCh fgDOMFeatureRange[];
    static const XMLCh fgDOMFeatureLS[];
    static const XMLCh fgDOMFeatureXPath[];
};

}  // namespace tavrinc_3_3

#endif
