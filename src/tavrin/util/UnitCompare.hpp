#ifndef TAVRIN_UTIL_UNITCOMPARE_HPP
#define TAVRIN_UTIL_UNITCOMPARE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Whether the len units at a and b are equal, when at least len units may
/// be read at both (no terminator is looked for). From two units on they
/// are compared in groups of two or four, the last group overlapping the
/// one before, so names up to eight units take one test.
inline bool sameUnits(const XMLCh* const a, const XMLCh* const b, const XMLSize_t len) {
    const auto fourAt = [](const XMLCh* const at) {
        XMLUInt64 word;
        __builtin_memcpy(&word, at, sizeof(word));
        return word;
    };
    const auto twoAt = [](const XMLCh* const at) {
        XMLUInt32 word;
        __builtin_memcpy(&word, at, sizeof(word));
        return word;
    };
    if (len >= 4) {
        XMLSize_t i = 0;
        for (; i + 8 < len; i += 4) {
            if (fourAt(a + i) != fourAt(b + i)) return false;
        }
        return ((fourAt(a + i) ^ fourAt(b + i)) | (fourAt(a + len - 4) ^ fourAt(b + len - 4))) == 0;
    }
    if (len >= 2) return ((twoAt(a) ^ twoAt(b)) | (twoAt(a + len - 2) ^ twoAt(b + len - 2))) == 0;
    return len == 0 || a[0] == b[0];
}

}  // namespace tavrinc_3_3

#endif
