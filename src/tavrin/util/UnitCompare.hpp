#ifndef TAVRIN_UTIL_UNITCOMPARE_HPP
#define TAVRIN_UTIL_UNITCOMPARE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Whether the len units at a and b are equal, when at least len units may
/// be read at both (no terminator is looked for). From four units on they
/// are compared in groups of four, the last group overlapping the one
/// before, so names up to eight units take two compares.
inline bool sameUnits(const XMLCh* const a, const XMLCh* const b, const XMLSize_t len) {
    if (len < 4) {
        for (XMLSize_t i = 0; i < len; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    const auto fourAt = [](const XMLCh* const at) {
        XMLUInt64 word;
        __builtin_memcpy(&word, at, sizeof(word));
        return word;
    };
    XMLSize_t i = 0;
    for (; i + 4 < len; i += 4) {
        if (fourAt(a + i) != fourAt(b + i)) return false;
    }
    return fourAt(a + len - 4) == fourAt(b + len - 4);
}

}  // namespace tavrinc_3_3

#endif
