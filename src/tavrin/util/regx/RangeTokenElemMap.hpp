/*
 * Ties one class name to its category id and to the tokens for the class and its complement, which
 * are filled in after the name is registered.
 */
#ifndef TAVRIN_UTIL_REGX_RANGETOKENELEMMAP_HPP
#define TAVRIN_UTIL_REGX_RANGETOKENELEMMAP_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class RangeToken;

/// One registered class name: its category and its two tokens.
class RangeTokenElemMap : public XMemory {
public:
    explicit RangeTokenElemMap(const unsigned int categoryId)
        : fCategoryId(categoryId), fRange(nullptr), fNRange(nullptr) {}
    // Deletes neither token; the entry only points to them.
    ~RangeTokenElemMap() {}

    unsigned int getCategoryId() const { return fCategoryId; }
    // Null means that this variant has not been stored yet. RangeTokenMap::finishToken takes that
    // as the sign to derive the complement.
    RangeToken* getRangeToken(const bool complement = false) const {
        return complement ? fNRange : fRange;
    }
    void setRangeToken(RangeToken* const tok, const bool complement = false) {
        if (complement) fNRange = tok;
        else fRange = tok;
    }
    void setCategoryId(const unsigned int categId) { fCategoryId = categId; }

private:
    // Copying is disabled, so each entry stays the single record for its name.
    RangeTokenElemMap(const RangeTokenElemMap&) = delete;
    RangeTokenElemMap& operator=(const RangeTokenElemMap&) = delete;

    unsigned int fCategoryId;
    RangeToken* fRange;
    RangeToken* fNRange;
};

}  // namespace tavrinc_3_3

#endif
