#ifndef TAVRIN_UTIL_XMLUNI_HPP
#define TAVRIN_UTIL_XMLUNI_HPP

#include <tavrin/util/TavrinDefs.hpp>

/// Scheme and authority in front of every vendor feature, property and
/// message-domain name. The ".invalid" top-level domain is reserved and
/// can never name a real host.
#define TAVRIN_VENDOR_URI "http://tavrin.invalid"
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

    // ---- SAX 2, vendor and DOM feature and parameter names (XMLUni_Features.cpp) ----
};

}  // namespace tavrinc_3_3

#endif
