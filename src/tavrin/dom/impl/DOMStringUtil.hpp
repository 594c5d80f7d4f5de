#ifndef TAVRIN_DOM_IMPL_DOMSTRINGUTIL_HPP
#define TAVRIN_DOM_IMPL_DOMSTRINGUTIL_HPP

#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {
namespace domstr {

/// Null and the empty string are the same here.
inline bool isEmpty(const XMLCh* s) { return !s || !*s; }
inline const XMLCh* nullIfEmpty(const XMLCh* s) { return isEmpty(s) ? nullptr : s; }
inline bool equals(const XMLCh* a, const XMLCh* b) { return XMLString::equals(a, b); }
inline XMLSize_t length(const XMLCh* s) { return s ? XMLString::stringLen(s) : 0; }

}  // namespace domstr
}  // namespace tavrinc_3_3

#endif
