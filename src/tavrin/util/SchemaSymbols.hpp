/*
 * Declares the strings, integer bounds and flag values used for XML Schema work, gathered in a
 * class that cannot be instantiated. The arrays have no bound here, so sizeof does not work on
 * them through this header and a length has to be found by scanning to the null. Some texts occur
 * under two names, such as "ID" in fgDT_ID and fgATTVAL_ID, so strings must be matched by content
 * and not by address. The enumerators are plain integers: most are bits to be combined, while
 * XSD_UNBOUNDED is a sentinel.
 */
#ifndef TAVRIN_UTIL_SCHEMASYMBOLS_HPP
#define TAVRIN_UTIL_SCHEMASYMBOLS_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// The XML Schema vocabulary.
class SchemaSymbols {
public:
    // ---- Element and attribute names of schema documents (SchemaSymbols_Components.cpp) ----
    static const XMLCh fgELT_ALL[];
    // A member declared here also needs one definition in a source file. If that is forgotten,
    // code using the name still compiles and the error appears at link time.
    static const XMLCh fgELT_ANNOTATION[];
    static const XMLCh fgELT_ANY[];
    static const XMLCh fgELT_ANYATTRIBUTE[];
    static const XMLCh fgELT_APPINFO[];
    static const XMLCh fgELT_ATTRIBUTE[];
    static const XMLCh fgELT_ATTRIBUTEGROUP[];
    static const XMLCh fgELT_CHOICE[];
    static const XMLCh fgELT_COMPLEXTYPE[];
    static const XMLCh fgELT_COMPLEXCONTENT[];
    static const XMLCh fgELT_DOCUMENTATION[];
    static const XMLCh fgELT_ELEMENT[];
    static const XMLCh fgELT_ENUMERATION[];
    static const XMLCh fgELT_EXTENSION[];
    static const XMLCh fgELT_FIELD[];
    static const XMLCh fgELT_FRACTIONDIGITS[];
    static const XMLCh fgELT_GROUP[];
    static const XMLCh fgELT_IMPORT[];
    static const XMLCh fgELT_INCLUDE[];
    static const XMLCh fgELT_KEY[];
    static const XMLCh fgELT_KEYREF[];
    static const XMLCh fgELT_LENGTH[];
    static const XMLCh fgELT_LIST[];
    static const XMLCh fgELT_MAXEXCLUSIVE[];
    static const XMLCh fgELT_MAXINCLUSIVE[];
    static const XMLCh fgELT_MAXLENGTH[];
    static const XMLCh fgELT_MINEXCLUSIVE[];
    static const XMLCh fgELT_MININCLUSIVE[];
    static const XMLCh fgELT_MINLENGTH[];
    static const XMLCh fgELT_NOTATION[];
    static const XMLCh fgELT_PATTERN[];
    static const XMLCh fgELT_REDEFINE[];
    static const XMLCh fgELT_RESTRICTION[];
    static const XMLCh fgELT_SCHEMA[];
    static const XMLCh fgELT_SELECTOR[];
    static const XMLCh fgELT_SEQUENCE[];
    static const XMLCh fgELT_SIMPLECONTENT[];
    static const XMLCh fgELT_SIMPLETYPE[];
    static const XMLCh fgELT_TOTALDIGITS[];
    static const XMLCh fgELT_UNION[];
    static const XMLCh fgELT_UNIQUE[];
    static const XMLCh fgELT_WHITESPACE[];
    // The fgATT_ members name attributes, while the fgATTVAL_ members further down are texts that
    // attributes may hold. Both are plain XMLCh arrays, so the compiler does not notice if
    // fgATT_DEFAULT is used where fgATTVAL_DEFAULT is meant.
    static const XMLCh fgATT_ABSTRACT[];
    static const XMLCh fgATT_ATTRIBUTEFORMDEFAULT[];
    static const XMLCh fgATT_BASE[];
    // In a schema this attribute holds either the text of fgATTVAL_POUNDALL or a list of
    // derivation words. Those words have counterparts in the XSD_ bits below, for example
    // extension with XSD_EXTENSION.
    static const XMLCh fgATT_BLOCK[];
    static const XMLCh fgATT_BLOCKDEFAULT[];
    static const XMLCh fgATT_DEFAULT[];
    static const XMLCh fgATT_ELEMENTFORMDEFAULT[];
    static const XMLCh fgATT_FINAL[];
    static const XMLCh fgATT_FINALDEFAULT[];
    static const XMLCh fgATT_FIXED[];
    static const XMLCh fgATT_FORM[];
    static const XMLCh fgATT_ID[];
    static const XMLCh fgATT_ITEMTYPE[];
    // The attribute holds a non-negative number or the text of fgATTVAL_UNBOUNDED. The integer
    // counterpart of that text is XSD_UNBOUNDED, which is -1 and so cannot collide with a real
    // count.
    static const XMLCh fgATT_MAXOCCURS[];
    static const XMLCh fgATT_MEMBERTYPES[];
    static const XMLCh fgATT_MINOCCURS[];
    static const XMLCh fgATT_MIXED[];
    static const XMLCh fgATT_NAME[];
    static const XMLCh fgATT_NAMESPACE[];
    static const XMLCh fgATT_NILLABLE[];
    // The schema language allows three values here: strict, lax and skip, each with its own
    // fgATTVAL_ constant.
    static const XMLCh fgATT_PROCESSCONTENTS[];
    static const XMLCh fgATT_PUBLIC[];
    static const XMLCh fgATT_REF[];
    static const XMLCh fgATT_REFER[];
    static const XMLCh fgATT_SCHEMALOCATION[];
    static const XMLCh fgATT_SOURCE[];
    static const XMLCh fgATT_SUBSTITUTIONGROUP[];
    static const XMLCh fgATT_SYSTEM[];
    static const XMLCh fgATT_TARGETNAMESPACE[];
    static const XMLCh fgATT_TYPE[];
    static const XMLCh fgATT_USE[];
    static const XMLCh fgATT_VALUE[];
    static const XMLCh fgATT_VERSION[];
    static const XMLCh fgATT_XPATH[];

    // ---- Attribute values, xsi attributes, namespace URIs and markers (SchemaSymbols_Values.cpp) ----
    static const XMLCh fgATTVAL_TWOPOUNDANY[];
    static const XMLCh fgATTVAL_TWOPOUNDLOCAL[];
    static const XMLCh fgATTVAL_TWOPOUNDOTHER[];
    static const XMLCh fgATTVAL_TWOPOUNDTARGETNAMESPACE[];
    static const XMLCh fgATTVAL_POUNDALL[];
    static const XMLCh fgATTVAL_BASE64[];
    static const XMLCh fgATTVAL_BOOLEAN[];
    static const XMLCh fgATTVAL_DEFAULT[];
    static const XMLCh fgATTVAL_ELEMENTONLY[];
    static const XMLCh fgATTVAL_EMPTY[];
    static const XMLCh fgATTVAL_EXTENSION[];
    static const XMLCh fgATTVAL_FALSE[];
    static const XMLCh fgATTVAL_FIXED[];
    static const XMLCh fgATTVAL_HEX[];
    static const XMLCh fgATTVAL_ID[];
    static const XMLCh fgATTVAL_LAX[];
    static const XMLCh fgATTVAL_MAXLENGTH[];
    static const XMLCh fgATTVAL_MINLENGTH[];
    static const XMLCh fgATTVAL_MIXED[];
    static const XMLCh fgATTVAL_NCNAME[];
    static const XMLCh fgATTVAL_OPTIONAL[];
    static const XMLCh fgATTVAL_PROHIBITED[];
    static const XMLCh fgATTVAL_QNAME[];
    static const XMLCh fgATTVAL_QUALIFIED[];
    static const XMLCh fgATTVAL_REQUIRED[];
    static const XMLCh fgATTVAL_RESTRICTION[];
    static const XMLCh fgATTVAL_SKIP[];
    static const XMLCh fgATTVAL_STRICT[];
    static const XMLCh fgATTVAL_STRING[];
    static const XMLCh fgATTVAL_TEXTONLY[];
    static const XMLCh fgATTVAL_TRUE[];
    static const XMLCh fgATTVAL_UNQUALIFIED[];
    static const XMLCh fgATTVAL_URI[];
    static const XMLCh fgATTVAL_URIREFERENCE[];
    static const XMLCh fgATTVAL_SUBSTITUTIONGROUP[];
    static const XMLCh fgATTVAL_SUBSTITUTION[];
    static const XMLCh fgATTVAL_ANYTYPE[];
    static const XMLCh fgATTVAL_UNBOUNDED[];
    static const XMLCh fgATTVAL_LIST[];
    static const XMLCh fgATTVAL_UNION[];
    static const XMLCh fgATTVAL_ZERO[];
    static const XMLCh fgATTVAL_ONE[];
    // The fgXSI_ members are attributes of instance documents rather than of schemas. They belong
    // to the namespace in fgURI_XSI, so a lookup needs both the URI and the local name.
    static const XMLCh fgXSI_SCHEMALOCATION[];
    static const XMLCh fgXSI_NONAMESPACESCHEMALOCATION[];
    static const XMLCh fgXSI_TYPE[];
    static const XMLCh fgXSI_NIL[];
    static const XMLCh fgURI_XSI[];
    // This is the namespace of the schema language itself, distinct from fgURI_XSI, which covers
    // the attributes placed in instance documents.
    static const XMLCh fgURI_SCHEMAFORSCHEMA[];
    static const XMLCh fgWS_PRESERVE[];
    static const XMLCh fgWS_COLLAPSE[];
    static const XMLCh fgWS_REPLACE[];
    static const XMLCh fgRegEx_XOption[];
    static const XMLCh fgRedefIdentifier[];
    static const XMLCh fgAnonSimpleTypePrefix[];
    static const XMLCh fgAnonComplexTypePrefix[];

    // ---- Built-in datatype and facet names (SchemaSymbols_Datatypes.cpp) ----
    static const XMLCh fgDT_STRING[];
    static const XMLCh fgDT_TOKEN[];
    static const XMLCh fgDT_LANGUAGE[];
    static const XMLCh fgDT_NAME[];
    static const XMLCh fgDT_NCNAME[];
    static const XMLCh fgDT_INTEGER[];
    static const XMLCh fgDT_DECIMAL[];
    static const XMLCh fgDT_BOOLEAN[];
    static const XMLCh fgDT_NONPOSITIVEINTEGER[];
    static const XMLCh fgDT_NEGATIVEINTEGER[];
    static const XMLCh fgDT_LONG[];
    static const XMLCh fgDT_INT[];
    static const XMLCh fgDT_SHORT[];
    static const XMLCh fgDT_BYTE[];
    static const XMLCh fgDT_NONNEGATIVEINTEGER[];
    static const XMLCh fgDT_ULONG[];
    static const XMLCh fgDT_UINT[];
    static const XMLCh fgDT_USHORT[];
    static const XMLCh fgDT_UBYTE[];
    static const XMLCh fgDT_POSITIVEINTEGER[];
    static const XMLCh fgDT_DATETIME[];
    static const XMLCh fgDT_DATE[];
    static const XMLCh fgDT_TIME[];
    static const XMLCh fgDT_DURATION[];
    static const XMLCh fgDT_DAY[];
    static const XMLCh fgDT_MONTH[];
    static const XMLCh fgDT_MONTHDAY[];
    static const XMLCh fgDT_YEAR[];
    static const XMLCh fgDT_YEARMONTH[];
    static const XMLCh fgDT_BASE64BINARY[];
    static const XMLCh fgDT_HEXBINARY[];
    static const XMLCh fgDT_FLOAT[];
    static const XMLCh fgDT_DOUBLE[];
    static const XMLCh fgDT_ANYURI[];
    static const XMLCh fgDT_QNAME[];
    static const XMLCh fgDT_NORMALIZEDSTRING[];
    static const XMLCh fgDT_ANYSIMPLETYPE[];
    static const XMLCh fgDT_ID[];
    static const XMLCh fgDT_IDREF[];
    static const XMLCh fgDT_IDREFS[];
    static const XMLCh fgDT_ENTITY[];
    static const XMLCh fgDT_ENTITIES[];
    static const XMLCh fgDT_NMTOKEN[];
    static const XMLCh fgDT_NMTOKENS[];
    static const XMLCh fgDT_NOTATION[];
    static const XMLCh fgFACET_LENGTH[];
    static const XMLCh fgFACET_MINLENGTH[];
    static const XMLCh fgFACET_MAXLENGTH[];
    static const XMLCh fgFACET_PATTERN[];
    static const XMLCh fgFACET_ENUMERATION[];
    static const XMLCh fgFACET_MAXINCLUSIVE[];
    static const XMLCh fgFACET_MAXEXCLUSIVE[];
    static const XMLCh fgFACET_MININCLUSIVE[];
    static const XMLCh fgFACET_MINEXCLUSIVE[];
    static const XMLCh fgFACET_TOTALDIGITS[];
    static const XMLCh fgFACET_FRACTIONDIGITS[];
    static const XMLCh fgFACET_ENCODING[];
    // A facet name and a datatype name can share their text, as this one does with fgDT_DURATION,
    // so the context has to tell which of them is meant.
    static const XMLCh fgFACET_DURATION[];
    static const XMLCh fgFACET_PERIOD[];
    static const XMLCh fgFACET_WHITESPACE[];

    // ---- Numeric bounds and flag values ----
    static const int fgINT_MIN_VALUE;
    static const int fgINT_MAX_VALUE;

    /// Derivation and block/final set bits.
    enum {
        // Zero means that no bit is set. It has to be tested with ==, because masking with zero
        // gives zero for any set.
        XSD_EMPTYSET = 0,
        // The non-zero values are distinct powers of two, so a set is built with | and queried
        // with &. Extension with restriction gives 2 | 4 = 6, and 6 & XSD_SUBSTITUTION is 0, so
        // substitution is not in that set.
        XSD_SUBSTITUTION = 1,
        // The enums below reuse the low bits: 2 is also XSD_ABSTRACT and
        // XSD_ATTR_DEFAULT_QUALIFIED. Sets of different kinds therefore have to stay in separate
        // variables, since the number alone does not show its kind.
        XSD_EXTENSION = 2,
        XSD_RESTRICTION = 4,
        XSD_LIST = 8,
        XSD_UNION = 16,
        // All six bits together give 63, so the next free bit is 64.
        XSD_ENUMERATION = 32
    };

    /// Misc flags of element declarations.
    enum { XSD_NILLABLE = 1, XSD_ABSTRACT = 2, XSD_FIXED = 4 };

    /// maxOccurs "unbounded".
    enum { XSD_UNBOUNDED = -1 };

    /// elementFormDefault / attributeFormDefault bits.
    enum { XSD_ELEM_DEFAULT_QUALIFIED = 1, XSD_ATTR_DEFAULT_QUALIFIED = 2 };

private:
    // With the constructor deleted the class is only a scope, and its members are reached as
    // SchemaSymbols::name.
    SchemaSymbols() = delete;
};

}  // namespace tavrinc_3_3

#endif
