#ifndef TAVRIN_UTIL_REGX_REGXTABLES_HPP
#define TAVRIN_UTIL_REGX_REGXTABLES_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Generated range tables of the named character classes (see
/// scripts/gen_regx_tables.py). Each range array holds (low, high) pairs.
namespace RegxTables {

struct BlockRange {
    const XMLCh* name;
    XMLInt32 low;
    XMLInt32 high;
};

extern const XMLInt32 fgXMLLetter[];
extern const XMLSize_t fgXMLLetterCount;
extern const XMLInt32 fgXMLDigit[];
extern const XMLSize_t fgXMLDigitCount;
extern const XMLInt32 fgXMLCombining[];
extern const XMLSize_t fgXMLCombiningCount;
extern const XMLInt32 fgXMLExtender[];
extern const XMLSize_t fgXMLExtenderCount;
/// xml:isNameChar and xml:isInitialNameChar, sorted and compacted.
extern const XMLInt32 fgXMLNameChar[];
extern const XMLSize_t fgXMLNameCharCount;
extern const XMLInt32 fgXMLInitialNameChar[];
extern const XMLSize_t fgXMLInitialNameCharCount;
/// A ready range list: count entries (pairs), sorted, disjoint and not
/// adjacent.
struct CategoryRanges {
    const XMLInt32* ranges;
    XMLSize_t count;
};

/// The 30 general categories in the order of their XMLUniCharacter type,
/// then the groups L, M, N, Z, C, P, S. Cn also holds U+10000..U+10FFFF.
extern const CategoryRanges fgUniCategoryRanges[];
extern const XMLSize_t fgUniCategoryRangesCount;
/// xml:isWord: the categories outside the groups Z, C and P, and
/// U+10000..U+10FFFF.
extern const XMLInt32 fgXMLWord[];
extern const XMLSize_t fgXMLWordCount;
extern const BlockRange fgBlockRanges[];
extern const XMLSize_t fgBlockRangesCount;

}  // namespace RegxTables
}  // namespace tavrinc_3_3

#endif
