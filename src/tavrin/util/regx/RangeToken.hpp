#ifndef TAVRIN_UTIL_REGX_RANGETOKEN_HPP
#define TAVRIN_UTIL_REGX_RANGETOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// A character class: sorted (low, high) pairs of code points, both ends
/// inclusive. T_NRANGE matches what the pairs do not hold.
///
/// The 256-bit map of the code points below 256 and the case-insensitive
/// form are built explicitly (createMap, getCaseInsensitiveToken with a
/// factory) while the token is being set up; match() and the factory-less
/// getCaseInsensitiveToken only read, so a finished token may be shared by
/// threads without locking.
class RangeToken : public Token {
public:
    static constexpr XMLSize_t INITIALSIZE = 16;
    static constexpr int MAPSIZE = 256;

    RangeToken(const tokType tkType, MemoryManager* const manager);
    ~RangeToken() override;

    void addRange(const XMLInt32 start, const XMLInt32 end) override;
    void mergeRanges(const Token* const tok) override;
    void sortRanges() override;
    void compactRanges() override;
    void subtractRanges(RangeToken* const tok) override;
    void intersectRanges(RangeToken* const tok) override;
    static RangeToken* complementRanges(RangeToken* const tok, TokenFactory* const tokFactory,
                                        MemoryManager* const manager);

    /// The case-insensitive form: the cached one when present; with a
    /// factory and no cached form, builds and caches it (not thread-safe; for
    /// set-up only); without a factory and no cached form, this token.
    RangeToken* getCaseInsensitiveToken(TokenFactory* const tokFactory);
    const RangeToken* getCaseInsensitiveForm() const;
    void setCaseInsensitiveToken(RangeToken* const tok);

    /// Builds the map of the code points below 256 (once).
    void createMap();
    bool hasMap() const { return fMapReady; }
    bool match(const XMLInt32 ch) const;
    bool empty() const { return fElemCount == 0; }

    /// Adopts a ready array of count entries (pairs), allocated through this
    /// token's memory manager.
    void setRangeValues(XMLInt32* const rangeValues, const XMLSize_t count);
    /// Replaces the pairs with a copy of count entries (pairs). A list that
    /// is already sorted, disjoint and not adjacent is taken as it is; any
    /// other is sorted and compacted.
    void setRanges(const XMLInt32* const rangeValues, const XMLSize_t count);
    XMLSize_t getRangeCount() const { return fElemCount; }
    const XMLInt32* getRanges() const { return fRanges; }
    /// True when some code point is in both classes (negation honoured).
    bool overlaps(const RangeToken* const other) const;

private:
    void ensureCapacity(const XMLSize_t length);
    void expand(const XMLSize_t length);
    void doCreateMap();
    bool matchRanges(const XMLInt32 ch) const;
    void clearCaseInsensitive();
    /// True when one sorted, compacted pair holds all of low..high.
    bool holds(const XMLInt32 low, const XMLInt32 high) const;

    bool fSorted;
    bool fCompacted;
    bool fMapReady;
    XMLSize_t fNonMapIndex;
    XMLSize_t fElemCount;
    XMLSize_t fMaxCount;
    XMLInt32 fMap[MAPSIZE / 32];
    XMLInt32* fRanges;
    RangeToken* fCaseIToken;
    bool fOwnsCaseIToken;
};

}  // namespace tavrinc_3_3

#endif
