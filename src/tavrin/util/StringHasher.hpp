#ifndef TAVRIN_UTIL_STRINGHASHER_HPP
#define TAVRIN_UTIL_STRINGHASHER_HPP

#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

/// Hasher for tables keyed by null-terminated XMLCh strings.
///
/// Every hasher used with the hash tables and pools supplies these two
/// members: getHashVal(key, modulus), which must return a value below the
/// modulus, and equals(key1, key2). The table stores its own copy of the
/// hasher, so a hasher may carry state.
struct StringHasher {
    XMLSize_t getHashVal(const void* const key, const XMLSize_t modulus) const {
        return XMLString::hash(static_cast<const XMLCh*>(key), modulus);
    }

    bool equals(const void* const key1, const void* const key2) const {
        return XMLString::equals(static_cast<const XMLCh*>(key1), static_cast<const XMLCh*>(key2));
    }
};

}  // namespace tavrinc_3_3

#endif
