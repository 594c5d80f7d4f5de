/*
 * Pins the text of the string constants that the library shares for markup, encodings, features,
 * schema, PSVI and XPath. Expected values are written out as literals, or as a vendor prefix plus
 * a literal path, and compared by content. The vendor names get a further pass that checks their
 * prefix and uniqueness. A changed letter or a swapped pair of constants therefore shows up here
 * and not as a name that quietly stops matching.
 */
#include <gtest/gtest.h>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/SchemaSymbols.hpp>
#include <tavrin/util/PSVIUni.hpp>
#include <tavrin/util/XPathSymbols.hpp>

#include <set>
#include <string>

using namespace tavrinc_3_3;

namespace {
// Held as a string object so that kVendor + path joins text; with two plain pointers the sum would
// not compile. The value comes from the library's macro, so the expected names follow it when it
// changes.
const std::u16string kVendor = TAVRIN_VENDOR_URI_U;
}

TEST(XMLUniVocabulary, MarkupEncodingScannerAndNumberConstants) {
    // Both members are plain pointers to null-terminated text, so they must not be compared with
    // each other directly.
    struct Case { const XMLCh* constant; const XMLCh* text; };
    // A sample of each group, not the full set. Numbered aliases are included because their texts
    // differ in small ways, such as UTF-8 against UTF8, and the limits are kept as decimal text.
    const Case cases[] = {
        {XMLUni::fgCDATAString, u"CDATA"},
        {XMLUni::fgDocTypeString, u"<!DOCTYPE"},
        {XMLUni::fgCDataEnd, u"]]>"},
        {XMLUni::fgPCDATAString, u"#PCDATA"},
        {XMLUni::fgDefaultString, u"#DEFAULT"},
        {XMLUni::fgXMLNSURIName, u"http://www.w3.org/2000/xmlns/"},
        {XMLUni::fgXMLURIName, u"http://www.w3.org/XML/1998/namespace"},
        {XMLUni::fgDTDEntityString, u"[dtd]"},
        {XMLUni::fgXMLStringHTab, u"xml\t"},
        {XMLUni::fgZeroLenString, u""},
        {XMLUni::fgXMLChEncodingString, u"TAVRIN-XMLCH"},
        {XMLUni::fgUTF8EncodingString, u"UTF-8"},
        {XMLUni::fgUTF8EncodingString2, u"UTF8"},
        {XMLUni::fgISO88591EncodingString, u"ISO8859-1"},
        {XMLUni::fgISO88591EncodingString12, u"L1"},
        {XMLUni::fgUSASCIIEncodingString4, u"US_ASCII"},
        {XMLUni::fgUTF16LEncodingString, u"UTF-16 (LE)"},
        {XMLUni::fgUTF16EncodingString7, u"ISO-10646-UCS-2"},
        {XMLUni::fgUCS4BEncodingString2, u"UCS-4BE"},
        {XMLUni::fgIBM037EncodingString2, u"IBM037"},
        {XMLUni::fgIBM1140EncodingString4, u"CP01140"},
        {XMLUni::fgWin1252EncodingString, u"WINDOWS-1252"},
        {XMLUni::fgWFXMLScanner, u"WFXMLScanner"},
        {XMLUni::fgIGXMLScanner, u"IGXMLScanner"},
        {XMLUni::fgXSAXMLScanner, u"XSAXMLScanner"},
        {XMLUni::fgIntMaxInc, u"2147483647"},
        {XMLUni::fgULongMaxInc, u"18446744073709551615"},
    };
    // Wrapping one side in a string makes the comparison go by characters; two pointers would be
    // compared by address and fail even for equal text.
    for (const Case& c : cases) EXPECT_EQ(std::u16string(c.text), c.constant);

    // The size is asserted first because the next lines index the array up to 3. The order matters
    // too: words come before digits, and the odd indexes 1 and 3 are the true values.
    ASSERT_EQ(4u, XMLUni::fgBooleanValueSpaceArraySize);
    EXPECT_EQ(std::u16string(u"false"), XMLUni::fgBooleanValueSpace[0]);
    EXPECT_EQ(std::u16string(u"true"), XMLUni::fgBooleanValueSpace[1]);
    EXPECT_EQ(std::u16string(u"0"), XMLUni::fgBooleanValueSpace[2]);
    EXPECT_EQ(std::u16string(u"1"), XMLUni::fgBooleanValueSpace[3]);
}

TEST(XMLUniVocabulary, FeatureAndParameterNames) {
    // These names live under the SAX address and not the vendor prefix, so they are written out
    // whole.
    EXPECT_EQ(std::u16string(u"http://xml.org/sax/features/namespaces"), XMLUni::fgSAX2CoreNameSpaces);
    EXPECT_EQ(std::u16string(u"http://xml.org/sax/features/validation"), XMLUni::fgSAX2CoreValidation);
    EXPECT_EQ(std::u16string(u"http://xml.org/sax/features/namespace-prefixes"),
              XMLUni::fgSAX2CoreNameSpacePrefixes);

    struct Vendor { const XMLCh* constant; const XMLCh* path; };
    // Each path is appended to kVendor to give the full name. Case and hyphens count, as in
    // cache-grammarFromParse, and one name sits directly under /xml/ with neither features nor
    // properties in its path.
    const Vendor vendor[] = {
        {XMLUni::fgTavrinDynamic, u"/xml/features/validation/dynamic"},
        {XMLUni::fgTavrinSchemaFullChecking, u"/xml/features/validation/schema-full-checking"},
        {XMLUni::fgTavrinCacheGrammarFromParse, u"/xml/features/validation/cache-grammarFromParse"},
        {XMLUni::fgTavrinSkipDTDValidation, u"/xml/features/validation/schema/skip-dtd-validation"},
        {XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation,
         u"/xml/properties/schema/external-noNamespaceSchemaLocation"},
        {XMLUni::fgTavrinScannerName, u"/xml/properties/scannerName"},
        {XMLUni::fgTavrinUserAdoptsDOMDocument, u"/xml/features/dom/user-adopts-DOMDocument"},
        {XMLUni::fgTavrinParserUseDocumentFromImplementation,
         u"/xml/parser-use-DOMDocument-from-Implementation"},
        {XMLUni::fgDOMWRTBOM, u"/xml/features/dom/byte-order-mark"},
        {XMLUni::fgDOMWRTTavrinPrettyPrint, u"/xml/features/pretty-print/space-first-level-elements"},
    };
    for (const Vendor& v : vendor) EXPECT_EQ(kVendor + v.path, v.constant);

    // None of these carries the vendor prefix, so they are compared whole and left out of the
    // uniqueness list below.
    EXPECT_EQ(std::u16string(u"DoXI"), XMLUni::fgTavrinDoXInclude);
    EXPECT_EQ(std::u16string(u"discard-default-content"), XMLUni::fgDOMWRTDiscardDefaultContent);
    EXPECT_EQ(std::u16string(u"whitespace-in-element-content"), XMLUni::fgDOMWRTWhitespaceInElementContent);
    EXPECT_EQ(std::u16string(u"supported-media-types-only"), XMLUni::fgDOMSupportedMediatypesOnly);
    EXPECT_EQ(std::u16string(u"http://www.w3.org/TR/REC-xml"), XMLUni::fgDOMDTDType);
    EXPECT_EQ(std::u16string(u"http://www.w3.org/2001/XMLSchema"), XMLUni::fgDOMXMLSchemaType);

    // Every vendor feature and property has its own name.
    const XMLCh* const all[] = {
        XMLUni::fgTavrinDynamic, XMLUni::fgTavrinSchema, XMLUni::fgTavrinSchemaFullChecking,
        XMLUni::fgTavrinIdentityConstraintChecking, XMLUni::fgTavrinDisallowDoctype,
        XMLUni::fgTavrinLoadExternalDTD, XMLUni::fgTavrinLoadSchema, XMLUni::fgTavrinContinueAfterFatalError,
        XMLUni::fgTavrinValidationErrorAsFatal, XMLUni::fgTavrinCacheGrammarFromParse,
        XMLUni::fgTavrinUseCachedGrammarInParse, XMLUni::fgTavrinCalculateSrcOfs,
        XMLUni::fgTavrinStandardUriConformant, XMLUni::fgTavrinGenerateSyntheticAnnotations,
        XMLUni::fgTavrinValidateAnnotations, XMLUni::fgTavrinIgnoreCachedDTD, XMLUni::fgTavrinIgnoreAnnotations,
        XMLUni::fgTavrinDisableDefaultEntityResolution, XMLUni::fgTavrinSkipDTDValidation,
        XMLUni::fgTavrinHandleMultipleImports, XMLUni::fgTavrinUserAdoptsDOMDocument,
        XMLUni::fgTavrinDOMHasPSVIInfo, XMLUni::fgTavrinSchemaExternalSchemaLocation,
        XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation, XMLUni::fgTavrinSecurityManager,
        XMLUni::fgTavrinLowWaterMark, XMLUni::fgTavrinScannerName, XMLUni::fgTavrinEntityResolver,
        XMLUni::fgTavrinParserUseDocumentFromImplementation, XMLUni::fgDOMWRTBOM,
        XMLUni::fgDOMWRTTavrinPrettyPrint,
    };
    std::set<std::u16string> seen;
    // The list is kept by hand: a new vendor constant is checked only once it is added to the
    // array. Failures use EXPECT, so one bad name does not hide the others.
    for (const XMLCh* n : all) {
        const std::u16string s(n);
        // With a start position of 0, rfind can match only at index 0, so the result is 0 for a
        // name that begins with the prefix and npos otherwise.
        EXPECT_EQ(0u, s.rfind(kVendor, 0)) << "not a vendor name";
        // insert reports false in second when an equal text is already in the set, which catches
        // two constants that share one name.
        EXPECT_TRUE(seen.insert(s).second) << "duplicate vendor name";
    }
}

// Samples each class, favouring constants whose text can't be told from their name: fgDT_ULONG
// holds unsignedLong and fgDT_YEARMONTH holds gYearMonth.
TEST(XMLUniVocabulary, SchemaPsviAndXPathSymbols) {
    EXPECT_EQ(std::u16string(u"all"), SchemaSymbols::fgELT_ALL);
    EXPECT_EQ(std::u16string(u"complexType"), SchemaSymbols::fgELT_COMPLEXTYPE);
    EXPECT_EQ(std::u16string(u"targetNamespace"), SchemaSymbols::fgATT_TARGETNAMESPACE);
    EXPECT_EQ(std::u16string(u"##targetNamespace"), SchemaSymbols::fgATTVAL_TWOPOUNDTARGETNAMESPACE);
    EXPECT_EQ(std::u16string(u"type"), SchemaSymbols::fgXSI_TYPE);
    EXPECT_EQ(std::u16string(u"http://www.w3.org/2001/XMLSchema-instance"), SchemaSymbols::fgURI_XSI);
    EXPECT_EQ(std::u16string(u"unsignedLong"), SchemaSymbols::fgDT_ULONG);
    EXPECT_EQ(std::u16string(u"gYearMonth"), SchemaSymbols::fgDT_YEARMONTH);
    EXPECT_EQ(std::u16string(u"fractionDigits"), SchemaSymbols::fgFACET_FRACTIONDIGITS);
    // This one is a number, 2^31 - 1, whereas XMLUni::fgIntMaxInc holds the same value as text.
    EXPECT_EQ(2147483647, SchemaSymbols::fgINT_MAX_VALUE);
    // Two and four are separate bits, so a mask can hold both, as 6, and still tell them apart.
    EXPECT_EQ(2, SchemaSymbols::XSD_EXTENSION);
    EXPECT_EQ(4, SchemaSymbols::XSD_RESTRICTION);
    EXPECT_EQ(std::u16string(u"psv:"), PSVIUni::fgPsvColon);
    EXPECT_EQ(std::u16string(u"schemaNormalizedValue"), PSVIUni::fgSchemaNormalizedValue);
    EXPECT_EQ(std::u16string(u"and"), XPathSymbols::fgSYMBOL_AND);
    EXPECT_EQ(std::u16string(u"processing-instruction"), XPathSymbols::fgSYMBOL_PI);
    EXPECT_EQ(std::u16string(u"descendant-or-self"), XPathSymbols::fgSYMBOL_DESCENDANT_OR_SELF);
}
