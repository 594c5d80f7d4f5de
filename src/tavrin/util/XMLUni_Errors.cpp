// XMLUni constants of the platform frame: locale, message domains, the
// default error text and the type names of the exception classes.
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

// A language code and a territory code joined by an underscore, not by the hyphen that xml:lang
// values use.
const XMLCh XMLUni::fgTavrincDefaultLocale[] = u"en_US";

// Adjacent literals are joined at compile time, so TAVRIN_VENDOR_URI_U has to expand to a string
// literal; a pointer or array variable would not compile here. The domains share the path and
// differ in its last segment.
const XMLCh XMLUni::fgXMLErrDomain[] = TAVRIN_VENDOR_URI_U u"/xml/messages/XMLErrors";
const XMLCh XMLUni::fgValidityDomain[] = TAVRIN_VENDOR_URI_U u"/xml/messages/XMLValidity";
// The text ends in OrvandErrors while the constant says Except, so a search for the domain has to
// use the text.
const XMLCh XMLUni::fgExceptDomain[] = TAVRIN_VENDOR_URI_U u"/xml/messages/OrvandErrors";
const XMLCh XMLUni::fgXMLDOMMsgDomain[] = TAVRIN_VENDOR_URI_U u"/xml/messages/XMLDOMMsg";

const XMLCh XMLUni::fgDefErrMsg[] = u"Could not load message";

// Note the lower-case "of" in the first name; it is part of the interface.
const XMLCh XMLUni::fgArrayIndexOutOfBoundsException_Name[] = u"ArrayIndexOutofBoundsException";
// From here on the text is the constant's name without "fg" and "_Name", with
// fgXMLPlatformUtilsException_Name as the exception.
const XMLCh XMLUni::fgEmptyStackException_Name[] = u"EmptyStackException";
const XMLCh XMLUni::fgIllegalArgumentException_Name[] = u"IllegalArgumentException";
const XMLCh XMLUni::fgInvalidCastException_Name[] = u"InvalidCastException";
const XMLCh XMLUni::fgIOException_Name[] = u"IOException";
const XMLCh XMLUni::fgNoSuchElementException_Name[] = u"NoSuchElementException";
const XMLCh XMLUni::fgNullPointerException_Name[] = u"NullPointerException";
// The text has no "Utils", so it cannot be derived from the constant's name.
const XMLCh XMLUni::fgXMLPlatformUtilsException_Name[] = u"XMLPlatformException";
const XMLCh XMLUni::fgRuntimeException_Name[] = u"RuntimeException";
const XMLCh XMLUni::fgTranscodingException_Name[] = u"TranscodingException";
const XMLCh XMLUni::fgUnexpectedEOFException_Name[] = u"UnexpectedEOFException";
const XMLCh XMLUni::fgUnsupportedEncodingException_Name[] = u"UnsupportedEncodingException";
const XMLCh XMLUni::fgUTFDataFormatException_Name[] = u"UTFDataFormatException";
const XMLCh XMLUni::fgNetAccessorException_Name[] = u"NetAccessorException";
// Names the exception type that XMLUri throws when it refuses a URI or a new component value.
const XMLCh XMLUni::fgMalformedURLException_Name[] = u"MalformedURLException";
const XMLCh XMLUni::fgNumberFormatException_Name[] = u"NumberFormatException";
const XMLCh XMLUni::fgParseException_Name[] = u"ParseException";
const XMLCh XMLUni::fgInvalidDatatypeFacetException_Name[] = u"InvalidDatatypeFacetException";
const XMLCh XMLUni::fgInvalidDatatypeValueException_Name[] = u"InvalidDatatypeValueException";
const XMLCh XMLUni::fgSchemaDateTimeException_Name[] = u"SchemaDateTimeException";
const XMLCh XMLUni::fgXPathException_Name[] = u"XPathException";
const XMLCh XMLUni::fgXSerializationException_Name[] = u"XSerializationException";
const XMLCh XMLUni::fgXMLXIncludeException_Name[] = u"XMLXIncludeException";

}  // namespace tavrinc_3_3
