#ifndef TAVRIN_UTIL_PTRHASHER_HPP
#define TAVRIN_UTIL_PTRHASHER_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <cstdint>

namespace tavrinc_3_3 {

/// Hasher for tables keyed by pointers: the hash is the pointer's numeric
/// value modulo the modulus, and keys are equal when they are the same pointer.
struct PtrHasher {
    XMLSize_t getHashVal(const void* const key, const XMLSize_t modulus) const {
        return static_cast<XMLSize_t>(reinterpret_cast<std::uintptr_t>(key) % modulus);
    }

    bool equals(const void* const key1, const void* const key2) const { return key1 == key2; }
};

}  // namespace tavrinc_3_3

#endif
