// SchemaSymbols constants: built-in datatype and facet names.
#include <tavrin/util/SchemaSymbols.hpp>

namespace tavrinc_3_3 {

// The u prefix yields char16_t units, matching XMLCh, and the compiler appends the null. This
// array therefore holds seven units for six letters.
const XMLCh SchemaSymbols::fgDT_STRING[] = u"string";
const XMLCh SchemaSymbols::fgDT_TOKEN[] = u"token";
const XMLCh SchemaSymbols::fgDT_LANGUAGE[] = u"language";
// Case is part of a type name. Name, NCName and QName begin with capitals while token and integer
// do not, and XML names are matched case-sensitively.
const XMLCh SchemaSymbols::fgDT_NAME[] = u"Name";
const XMLCh SchemaSymbols::fgDT_NCNAME[] = u"NCName";
const XMLCh SchemaSymbols::fgDT_INTEGER[] = u"integer";
const XMLCh SchemaSymbols::fgDT_DECIMAL[] = u"decimal";
const XMLCh SchemaSymbols::fgDT_BOOLEAN[] = u"boolean";
// The schema type allows values up to and including 0, whereas negativeInteger stops at -1, so the
// two names are not interchangeable.
const XMLCh SchemaSymbols::fgDT_NONPOSITIVEINTEGER[] = u"nonPositiveInteger";
const XMLCh SchemaSymbols::fgDT_NEGATIVEINTEGER[] = u"negativeInteger";
const XMLCh SchemaSymbols::fgDT_LONG[] = u"long";
const XMLCh SchemaSymbols::fgDT_INT[] = u"int";
const XMLCh SchemaSymbols::fgDT_SHORT[] = u"short";
const XMLCh SchemaSymbols::fgDT_BYTE[] = u"byte";
const XMLCh SchemaSymbols::fgDT_NONNEGATIVEINTEGER[] = u"nonNegativeInteger";
// The member names shorten "unsigned" to U, but the text has to carry the full schema spelling.
const XMLCh SchemaSymbols::fgDT_ULONG[] = u"unsignedLong";
const XMLCh SchemaSymbols::fgDT_UINT[] = u"unsignedInt";
const XMLCh SchemaSymbols::fgDT_USHORT[] = u"unsignedShort";
const XMLCh SchemaSymbols::fgDT_UBYTE[] = u"unsignedByte";
const XMLCh SchemaSymbols::fgDT_POSITIVEINTEGER[] = u"positiveInteger";
const XMLCh SchemaSymbols::fgDT_DATETIME[] = u"dateTime";
const XMLCh SchemaSymbols::fgDT_DATE[] = u"date";
const XMLCh SchemaSymbols::fgDT_TIME[] = u"time";
const XMLCh SchemaSymbols::fgDT_DURATION[] = u"duration";
// The leading g belongs to the schema names of the five Gregorian calendar types. The member names
// leave it out, so DAY stands for "gDay".
const XMLCh SchemaSymbols::fgDT_DAY[] = u"gDay";
const XMLCh SchemaSymbols::fgDT_MONTH[] = u"gMonth";
const XMLCh SchemaSymbols::fgDT_MONTHDAY[] = u"gMonthDay";
const XMLCh SchemaSymbols::fgDT_YEAR[] = u"gYear";
const XMLCh SchemaSymbols::fgDT_YEARMONTH[] = u"gYearMonth";
const XMLCh SchemaSymbols::fgDT_BASE64BINARY[] = u"base64Binary";
const XMLCh SchemaSymbols::fgDT_HEXBINARY[] = u"hexBinary";
const XMLCh SchemaSymbols::fgDT_FLOAT[] = u"float";
const XMLCh SchemaSymbols::fgDT_DOUBLE[] = u"double";
const XMLCh SchemaSymbols::fgDT_ANYURI[] = u"anyURI";
const XMLCh SchemaSymbols::fgDT_QNAME[] = u"QName";
const XMLCh SchemaSymbols::fgDT_NORMALIZEDSTRING[] = u"normalizedString";
// This names the root of the simple types. The root of all types, anyType, is kept among the
// attribute values as fgATTVAL_ANYTYPE.
const XMLCh SchemaSymbols::fgDT_ANYSIMPLETYPE[] = u"anySimpleType";
const XMLCh SchemaSymbols::fgDT_ID[] = u"ID";
const XMLCh SchemaSymbols::fgDT_IDREF[] = u"IDREF";
// The plural types IDREFS, ENTITIES and NMTOKENS are lists whose items have the singular type. A
// prefix comparison would confuse "IDREF" with "IDREFS", so the whole string must match.
const XMLCh SchemaSymbols::fgDT_IDREFS[] = u"IDREFS";
const XMLCh SchemaSymbols::fgDT_ENTITY[] = u"ENTITY";
const XMLCh SchemaSymbols::fgDT_ENTITIES[] = u"ENTITIES";
const XMLCh SchemaSymbols::fgDT_NMTOKEN[] = u"NMTOKEN";
const XMLCh SchemaSymbols::fgDT_NMTOKENS[] = u"NMTOKENS";
const XMLCh SchemaSymbols::fgDT_NOTATION[] = u"NOTATION";
const XMLCh SchemaSymbols::fgFACET_LENGTH[] = u"length";
const XMLCh SchemaSymbols::fgFACET_MINLENGTH[] = u"minLength";
const XMLCh SchemaSymbols::fgFACET_MAXLENGTH[] = u"maxLength";
const XMLCh SchemaSymbols::fgFACET_PATTERN[] = u"pattern";
const XMLCh SchemaSymbols::fgFACET_ENUMERATION[] = u"enumeration";
const XMLCh SchemaSymbols::fgFACET_MAXINCLUSIVE[] = u"maxInclusive";
const XMLCh SchemaSymbols::fgFACET_MAXEXCLUSIVE[] = u"maxExclusive";
// With minInclusive 5 the value 5 is valid, with minExclusive 5 it is not. Swapping the two
// constants moves the bound without any compile error.
const XMLCh SchemaSymbols::fgFACET_MININCLUSIVE[] = u"minInclusive";
const XMLCh SchemaSymbols::fgFACET_MINEXCLUSIVE[] = u"minExclusive";
const XMLCh SchemaSymbols::fgFACET_TOTALDIGITS[] = u"totalDigits";
const XMLCh SchemaSymbols::fgFACET_FRACTIONDIGITS[] = u"fractionDigits";
const XMLCh SchemaSymbols::fgFACET_ENCODING[] = u"encoding";
const XMLCh SchemaSymbols::fgFACET_DURATION[] = u"duration";
const XMLCh SchemaSymbols::fgFACET_PERIOD[] = u"period";
// The capital S is required: "whitespace" would not match the facet name in a schema.
const XMLCh SchemaSymbols::fgFACET_WHITESPACE[] = u"whiteSpace";

}  // namespace tavrinc_3_3
