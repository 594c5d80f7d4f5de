#ifndef TAVRIN_UTIL_MSGLOADERS_INMEMORY_INMEMMSGCATALOG_HPP
#define TAVRIN_UTIL_MSGLOADERS_INMEMORY_INMEMMSGCATALOG_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// The compiled message catalogs: one read-only array of fixed slots, each a
/// null-terminated text padded with nulls. Code c of a domain is slot c-1 of
/// that domain's part; the parts follow each other in this order.
namespace InMemMsgCatalog {
const XMLSize_t fgSlotChars = 128;
const unsigned int fgXMLErrCount = 287;
const unsigned int fgValidityCount = 79;
const unsigned int fgExceptCount = 367;
const unsigned int fgDOMMsgCount = 36;
const unsigned int fgXMLErrFirst = 0;
const unsigned int fgValidityFirst = fgXMLErrFirst + fgXMLErrCount;
const unsigned int fgExceptFirst = fgValidityFirst + fgValidityCount;
const unsigned int fgDOMMsgFirst = fgExceptFirst + fgExceptCount;
const unsigned int fgSlotCount = fgDOMMsgFirst + fgDOMMsgCount;

extern const XMLCh fgSlots[fgSlotCount][fgSlotChars];
}  // namespace InMemMsgCatalog

}  // namespace tavrinc_3_3

#endif
