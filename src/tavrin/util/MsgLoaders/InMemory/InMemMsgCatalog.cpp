// The compiled message catalogs, built from the per-domain message tables.
#include <tavrin/util/MsgLoaders/InMemory/InMemMsgCatalog.hpp>

namespace tavrinc_3_3 {
namespace InMemMsgCatalog {

namespace {

// Each table must list codes 1..count in order, one entry per code.
constexpr unsigned int gXMLErrCodes[] = {
#define TAVRIN_MSG(code, name, text) code,
#include <tavrin/util/XMLErrList.inc>
#undef TAVRIN_MSG
};
constexpr unsigned int gValidityCodes[] = {
#define TAVRIN_MSG(code, name, text) code,
#include <tavrin/util/XMLValidityList.inc>
#undef TAVRIN_MSG
};
constexpr unsigned int gExceptCodes[] = {
#define TAVRIN_MSG(code, name, text) code,
#include <tavrin/util/XMLExceptList.inc>
#undef TAVRIN_MSG
};
constexpr unsigned int gDOMMsgCodes[] = {
#define TAVRIN_MSG(code, name, text) code,
#include <tavrin/util/XMLDOMMsgList.inc>
#undef TAVRIN_MSG
};

template <XMLSize_t N>
constexpr bool isDense(const unsigned int (&codes)[N]) {
    for (XMLSize_t i = 0; i < N; ++i)
        if (codes[i] != i + 1) return false;
    return true;
}

static_assert(sizeof(gXMLErrCodes) / sizeof(gXMLErrCodes[0]) == fgXMLErrCount, "XML error table size");
static_assert(sizeof(gValidityCodes) / sizeof(gValidityCodes[0]) == fgValidityCount, "validity table size");
static_assert(sizeof(gExceptCodes) / sizeof(gExceptCodes[0]) == fgExceptCount, "exception table size");
static_assert(sizeof(gDOMMsgCodes) / sizeof(gDOMMsgCodes[0]) == fgDOMMsgCount, "DOM table size");
static_assert(isDense(gXMLErrCodes) && isDense(gValidityCodes) && isDense(gExceptCodes) &&
                  isDense(gDOMMsgCodes),
              "message tables must list codes 1..n in order");

}  // namespace

// A text longer than a slot (127 units plus the null) fails to compile here.
const XMLCh fgSlots[fgSlotCount][fgSlotChars] = {
#define TAVRIN_MSG(code, name, text) text,
#include <tavrin/util/XMLErrList.inc>
#include <tavrin/util/XMLValidityList.inc>
#include <tavrin/util/XMLExceptList.inc>
#include <tavrin/util/XMLDOMMsgList.inc>
#undef TAVRIN_MSG
};

}  // namespace InMemMsgCatalog
}  // namespace tavrinc_3_3
