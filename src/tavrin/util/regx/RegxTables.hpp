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
extern const BlockRange fgBlockRanges[];
extern const XMLSize_t fgBlockRangesCount;

}  // namespace RegxTables
}  // namespace tavrinc_3_3

#endif
