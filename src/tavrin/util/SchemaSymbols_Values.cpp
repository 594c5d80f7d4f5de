// SchemaSymbols constants: attribute values, xsi attributes, namespace uris and markers.
#include <tavrin/util/SchemaSymbols.hpp>

namespace tavrinc_3_3 {

// In a wildcard's namespace attribute ##any and ##other stand alone, while ##local and
// ##targetNamespace may be mixed with URIs in a list. The latter two must therefore be looked for
// item by item.
const XMLCh SchemaSymbols::fgATTVAL_TWOPOUNDANY[] = u"##any";
const XMLCh SchemaSymbols::fgATTVAL_TWOPOUNDLOCAL[] = u"##local";
const XMLCh SchemaSymbols::fgATTVAL_TWOPOUNDOTHER[] = u"##other";
const XMLCh SchemaSymbols::fgATTVAL_TWOPOUNDTARGETNAMESPACE[] = u"##targetNamespace";
// One # here, against two in the wildcard words above. The text replaces a whole list of
// derivation words and does not appear inside one.
const XMLCh SchemaSymbols::fgATTVAL_POUNDALL[] = u"#all";
const XMLCh SchemaSymbols::fgATTVAL_BASE64[] = u"base64";
const XMLCh SchemaSymbols::fgATTVAL_BOOLEAN[] = u"boolean";
const XMLCh SchemaSymbols::fgATTVAL_DEFAULT[] = u"default";
const XMLCh SchemaSymbols::fgATTVAL_ELEMENTONLY[] = u"elementOnly";
const XMLCh SchemaSymbols::fgATTVAL_EMPTY[] = u"empty";
const XMLCh SchemaSymbols::fgATTVAL_EXTENSION[] = u"extension";
const XMLCh SchemaSymbols::fgATTVAL_FALSE[] = u"false";
const XMLCh SchemaSymbols::fgATTVAL_FIXED[] = u"fixed";
const XMLCh SchemaSymbols::fgATTVAL_HEX[] = u"hex";
const XMLCh SchemaSymbols::fgATTVAL_ID[] = u"ID";
const XMLCh SchemaSymbols::fgATTVAL_LAX[] = u"lax";
const XMLCh SchemaSymbols::fgATTVAL_MAXLENGTH[] = u"maxLength";
const XMLCh SchemaSymbols::fgATTVAL_MINLENGTH[] = u"minLength";
const XMLCh SchemaSymbols::fgATTVAL_MIXED[] = u"mixed";
const XMLCh SchemaSymbols::fgATTVAL_NCNAME[] = u"NCName";
const XMLCh SchemaSymbols::fgATTVAL_OPTIONAL[] = u"optional";
const XMLCh SchemaSymbols::fgATTVAL_PROHIBITED[] = u"prohibited";
const XMLCh SchemaSymbols::fgATTVAL_QNAME[] = u"QName";
const XMLCh SchemaSymbols::fgATTVAL_QUALIFIED[] = u"qualified";
const XMLCh SchemaSymbols::fgATTVAL_REQUIRED[] = u"required";
const XMLCh SchemaSymbols::fgATTVAL_RESTRICTION[] = u"restriction";
const XMLCh SchemaSymbols::fgATTVAL_SKIP[] = u"skip";
const XMLCh SchemaSymbols::fgATTVAL_STRICT[] = u"strict";
const XMLCh SchemaSymbols::fgATTVAL_STRING[] = u"string";
const XMLCh SchemaSymbols::fgATTVAL_TEXTONLY[] = u"textOnly";
const XMLCh SchemaSymbols::fgATTVAL_TRUE[] = u"true";
const XMLCh SchemaSymbols::fgATTVAL_UNQUALIFIED[] = u"unqualified";
const XMLCh SchemaSymbols::fgATTVAL_URI[] = u"uri";
const XMLCh SchemaSymbols::fgATTVAL_URIREFERENCE[] = u"uriReference";
const XMLCh SchemaSymbols::fgATTVAL_SUBSTITUTIONGROUP[] = u"substitutionGroup";
const XMLCh SchemaSymbols::fgATTVAL_SUBSTITUTION[] = u"substitution";
const XMLCh SchemaSymbols::fgATTVAL_ANYTYPE[] = u"anyType";
const XMLCh SchemaSymbols::fgATTVAL_UNBOUNDED[] = u"unbounded";
const XMLCh SchemaSymbols::fgATTVAL_LIST[] = u"list";
const XMLCh SchemaSymbols::fgATTVAL_UNION[] = u"union";
// Schema booleans may be written 0 and 1 as well as false and true. Code testing such an attribute
// has to accept both spellings.
const XMLCh SchemaSymbols::fgATTVAL_ZERO[] = u"0";
const XMLCh SchemaSymbols::fgATTVAL_ONE[] = u"1";
// The four xsi texts are local names without a prefix, because each document picks its own prefix.
// Matching "type" alone would also hit the unqualified attribute of that name.
const XMLCh SchemaSymbols::fgXSI_SCHEMALOCATION[] = u"schemaLocation";
const XMLCh SchemaSymbols::fgXSI_NONAMESPACESCHEMALOCATION[] = u"noNamespaceSchemaLocation";
const XMLCh SchemaSymbols::fgXSI_TYPE[] = u"type";
const XMLCh SchemaSymbols::fgXSI_NIL[] = u"nil";
// Namespace names are compared character by character, so a change of case or an added slash would
// make this a different namespace.
const XMLCh SchemaSymbols::fgURI_XSI[] = u"http://www.w3.org/2001/XMLSchema-instance";
const XMLCh SchemaSymbols::fgURI_SCHEMAFORSCHEMA[] = u"http://www.w3.org/2001/XMLSchema";
// Preserve leaves text as it is, replace turns tabs and line breaks into spaces, and collapse also
// merges runs of spaces and trims both ends.
const XMLCh SchemaSymbols::fgWS_PRESERVE[] = u"preserve";
const XMLCh SchemaSymbols::fgWS_COLLAPSE[] = u"collapse";
const XMLCh SchemaSymbols::fgWS_REPLACE[] = u"replace";
const XMLCh SchemaSymbols::fgRegEx_XOption[] = u"X";
// This marker and the two prefixes after it are the library's own texts, not words of the schema
// language.
const XMLCh SchemaSymbols::fgRedefIdentifier[] = u"_rdf";
// Both anonymous type prefixes have seven units and differ only in the last, so a comparison of
// six units cannot tell simple from complex.
const XMLCh SchemaSymbols::fgAnonSimpleTypePrefix[] = u"__AnonS";
const XMLCh SchemaSymbols::fgAnonComplexTypePrefix[] = u"__AnonC";

// Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that literal
// would not be an int expression.
const int SchemaSymbols::fgINT_MIN_VALUE = -2147483647 - 1;
const int SchemaSymbols::fgINT_MAX_VALUE = 2147483647;

}  // namespace tavrinc_3_3
