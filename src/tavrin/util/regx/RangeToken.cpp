/*
 * Keeps a set of code points as a flat array of inclusive (low, high) pairs and does set
 * arithmetic on it. The flags fSorted and fCompacted record what is known about the array, so a
 * step that needs ordered, disjoint pairs asks for them and pays for the work only when it is due.
 * Two caches are derived from those pairs, the bit map for low code points and the
 * case-insensitive form, and a change to the set drops both. Set-up therefore runs the edits
 * first, then createMap and getCaseInsensitiveToken, after which match only reads.
 */
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <algorithm>
#include <cstring>

namespace tavrinc_3_3 {

namespace {

// Case partners beyond the ASCII letters: a code point of the class and the
// partner added to the case-insensitive form. Sorted by the first column.
const XMLInt32 fgCaseExceptions[][2] = {
    {0x0049, 0x0130}, {0x0049, 0x0131}, {0x004B, 0x212A}, {0x0053, 0x017F}, {0x0069, 0x0130},
    {0x0069, 0x0131}, {0x006B, 0x212A}, {0x0073, 0x017F}, {0x00C5, 0x212B}, {0x00E5, 0x212B},
    {0x01C4, 0x01C5}, {0x01C6, 0x01C5}, {0x01C7, 0x01C8}, {0x01C9, 0x01C8}, {0x01CA, 0x01CB},
    {0x01CC, 0x01CB}, {0x01F1, 0x01F2}, {0x01F3, 0x01F2}, {0x0392, 0x03D0}, {0x0395, 0x03F5},
    {0x0398, 0x03D1}, {0x0398, 0x03F4}, {0x0399, 0x0345}, {0x0399, 0x1FBE}, {0x039A, 0x03F0},
    {0x039C, 0x00B5}, {0x03A0, 0x03D6}, {0x03A1, 0x03F1}, {0x03A3, 0x03C2}, {0x03A6, 0x03D5},
    {0x03A9, 0x2126}, {0x03B2, 0x03D0}, {0x03B5, 0x03F5}, {0x03B8, 0x03D1}, {0x03B8, 0x03F4},
    {0x03B9, 0x0345}, {0x03B9, 0x1FBE}, {0x03BA, 0x03F0}, {0x03BC, 0x00B5}, {0x03C0, 0x03D6},
    {0x03C1, 0x03F1}, {0x03C3, 0x03C2}, {0x03C6, 0x03D5}, {0x03C9, 0x2126}, {0x1E60, 0x1E9B},
    {0x1E61, 0x1E9B}};
// Taken from the table itself, so a new row also enlarges the partner buffer in
// getCaseInsensitiveToken. A new row must keep the first column ascending, because the walk there
// never steps back.
const XMLSize_t fgCaseExceptionCount = sizeof(fgCaseExceptions) / sizeof(fgCaseExceptions[0]);

// Laid over the flat array so that std::sort moves both ends of a pair together. It must stay
// exactly two XMLInt32 values, low first, or the casts in sortRanges and mergeRanges would misread
// the array.
struct Pair {
    XMLInt32 low;
    XMLInt32 high;
};

}  // namespace

// fMaxCount starts at INITIALSIZE although no array exists yet; ensureCapacity checks fRanges for
// null first and allocates on the first addRange.
RangeToken::RangeToken(const tokType tkType, MemoryManager* const manager)
    : Token(tkType, manager),
      fSorted(false),
      fCompacted(false),
      fMapReady(false),
      fNonMapIndex(0),
      fElemCount(0),
      fMaxCount(INITIALSIZE),
      fMap(),
      fRanges(nullptr),
      fCaseIToken(nullptr),
      fOwnsCaseIToken(false) {}

// Frees the pair array only. fCaseIToken is not deleted here: it can point to this very token or
// to one made by a TokenFactory.
RangeToken::~RangeToken() {
    if (fRanges) fMemoryManager->deallocate(fRanges);
}

// Both caches are computed from the pairs, so each method that changes the set calls this. The old
// form is only forgotten, not deleted.
void RangeToken::clearCaseInsensitive() {
    fCaseIToken = nullptr;
    fMapReady = false;
}

// Stores the pointer as given, without a check or a change of ownership. The next edit of the
// pairs drops it again.
void RangeToken::setCaseInsensitiveToken(RangeToken* const tok) { fCaseIToken = tok; }

// Read-only lookup that never builds a form. Without a cached one the token stands for itself, so
// the result is never null.
const RangeToken* RangeToken::getCaseInsensitiveForm() const {
    return fCaseIToken ? fCaseIToken : this;
}

// Takes ownership of the array and frees the old one, so rangeValues must not be the array already
// held. Nothing is assumed about the order of the pairs; a caller that knows they are sorted and
// compacted sets the flags afterwards, as complementRanges does.
void RangeToken::setRangeValues(XMLInt32* const rangeValues, const XMLSize_t count) {
    if (fRanges) fMemoryManager->deallocate(fRanges);
    fRanges = rangeValues;
    fElemCount = count;
    fMaxCount = count;
    fSorted = false;
    fCompacted = false;
    clearCaseInsensitive();
}

void RangeToken::setRanges(const XMLInt32* const rangeValues, const XMLSize_t count) {
    // Rounds down to whole pairs: a count of 5 keeps 4 entries and ignores the last one.
    const XMLSize_t n = count & ~XMLSize_t(1);
    // The copy is complete before setRangeValues frees the old array, so rangeValues may point
    // into this token's own pairs.
    XMLInt32* copy = static_cast<XMLInt32*>(fMemoryManager->allocate(std::max(n, INITIALSIZE) * sizeof(XMLInt32)));
    if (n) std::memcpy(copy, rangeValues, n * sizeof(XMLInt32));
    setRangeValues(copy, n);
    // setRangeValues recorded n as the capacity, but at least INITIALSIZE entries were allocated.
    // The real size spares a later addRange a needless reallocation.
    fMaxCount = std::max(n, INITIALSIZE);
    bool canonical = true;
    for (XMLSize_t i = 0; i < n && canonical; i += 2) {
        // A pair must start at least two above the previous high end. After 1-3, a pair starting
        // at 5 passes, while one starting at 4 touches it and sends the list through the sort and
        // merge below.
        if (copy[i] > copy[i + 1] || (i && copy[i] <= copy[i - 1] + 1)) canonical = false;
    }
    if (canonical) {
        fSorted = true;
        fCompacted = true;
        return;
    }
    // Reversed pairs are turned round first, since sorting and compacting both take the first
    // entry of a pair as its low end.
    for (XMLSize_t i = 0; i < n; i += 2) {
        if (copy[i] > copy[i + 1]) std::swap(copy[i], copy[i + 1]);
    }
    sortRanges();
    compactRanges();
}

// Makes room for length entries in total, not for length more. The first call allocates; later
// calls go through expand only when the capacity is exceeded.
void RangeToken::ensureCapacity(const XMLSize_t length) {
    if (!fRanges) {
        fMaxCount = std::max<XMLSize_t>(INITIALSIZE, length);
        fRanges = static_cast<XMLInt32*>(fMemoryManager->allocate(fMaxCount * sizeof(XMLInt32)));
        return;
    }
    if (length > fMaxCount) expand(length - fElemCount);
}

// Here length is the number of entries wanted beyond fElemCount. Growth is at least a quarter of
// the current count, which keeps repeated addRange calls from reallocating each time: with 16
// entries and a request for 2 more, the new capacity is 20, not 18. An array must already exist.
void RangeToken::expand(const XMLSize_t length) {
    XMLSize_t newMax = fElemCount + length;
    const XMLSize_t grow = fElemCount + fElemCount / 4;
    if (grow > newMax) newMax = grow;
    if (newMax < INITIALSIZE) newMax = INITIALSIZE;
    XMLInt32* grown = static_cast<XMLInt32*>(fMemoryManager->allocate(newMax * sizeof(XMLInt32)));
    if (fElemCount) std::memcpy(grown, fRanges, fElemCount * sizeof(XMLInt32));
    fMemoryManager->deallocate(fRanges);
    fRanges = grown;
    fMaxCount = newMax;
}

// Accepts the ends in either order. On a sorted list the pair goes to its place, which may leave
// it overlapping or touching its neighbours; that is why fCompacted is cleared and merging is left
// to compactRanges.
void RangeToken::addRange(const XMLInt32 start, const XMLInt32 end) {
    clearCaseInsensitive();
    const XMLInt32 low = start <= end ? start : end;
    const XMLInt32 high = start <= end ? end : start;

    if (!fRanges || fElemCount == 0) {
        ensureCapacity(2);
        fRanges[0] = low;
        fRanges[1] = high;
        fElemCount = 2;
        // A single pair is sorted and compacted by definition, whatever the flags said before.
        fSorted = true;
        fCompacted = true;
        return;
    }
    const XMLInt32 lastHigh = fRanges[fElemCount - 1];
    // A pair that starts right after the last high end only lengthens the last pair: 10-19
    // followed by 20-25 becomes 10-25. Neither flag changes, because the low ends stay as they
    // were and no new pair appears.
    if (low == lastHigh + 1) {
        if (high > lastHigh) fRanges[fElemCount - 1] = high;
        return;
    }
    fCompacted = false;
    if (fSorted) {
        // Beginning above the last high end also means beginning above the last low end, so
        // appending keeps the order.
        if (low > lastHigh) {
            ensureCapacity(fElemCount + 2);
            fRanges[fElemCount++] = low;
            fRanges[fElemCount++] = high;
            return;
        }
        // Put the pair in its place by low end, then high end.
        XMLSize_t j = 0;
        for (; j < fElemCount; j += 2) {
            if (fRanges[j] <= low && high <= fRanges[j + 1]) return;  // already held
            if (fRanges[j] == low) {
                fRanges[j + 1] = high;  // same low end, higher high end
                return;
            }
            if (fRanges[j] > low) break;
        }
        ensureCapacity(fElemCount + 2);
        // Opens a gap of two entries at j. If the loop ran to the end, j equals fElemCount,
        // nothing is moved and the pair is appended.
        std::memmove(fRanges + j + 2, fRanges + j, (fElemCount - j) * sizeof(XMLInt32));
        fRanges[j] = low;
        fRanges[j + 1] = high;
        fElemCount += 2;
        return;
    }
    ensureCapacity(fElemCount + 2);
    fRanges[fElemCount++] = low;
    fRanges[fElemCount++] = high;
    sortRanges();
}

// Orders the pairs by low end, then by high end, without merging them. Zero or one pair needs no
// work, so only the flag is set.
void RangeToken::sortRanges() {
    if (fSorted || fElemCount <= 2) {
        fSorted = true;
        return;
    }
    Pair* pairs = reinterpret_cast<Pair*>(fRanges);
    std::sort(pairs, pairs + fElemCount / 2, [](const Pair& a, const Pair& b) {
        return a.low < b.low || (a.low == b.low && a.high < b.high);
    });
    fSorted = true;
    fMapReady = false;
}

// Merges overlapping and touching pairs in place. The write position out never passes the read
// position i, so no unread pair is overwritten.
void RangeToken::compactRanges() {
    if (fCompacted) return;
    if (!fSorted) sortRanges();
    if (fElemCount <= 2) {
        fCompacted = true;
        return;
    }
    XMLSize_t out = 0;
    for (XMLSize_t i = 2; i < fElemCount; i += 2) {
        // The + 1 joins neighbours without a gap: 1-3 and 4-6 become 1-6. The high end is replaced
        // only by a larger one, so 1-9 followed by 2-5 stays 1-9.
        if (fRanges[i] <= fRanges[out + 1] + 1) {
            if (fRanges[i + 1] > fRanges[out + 1]) fRanges[out + 1] = fRanges[i + 1];
        } else {
            out += 2;
            fRanges[out] = fRanges[i];
            fRanges[out + 1] = fRanges[i + 1];
        }
    }
    fElemCount = out + 2;
    fCompacted = true;
    fMapReady = false;
}

// Adds the other token's pairs by merging two sorted lists into a new array. Both tokens must have
// the same type, because the pairs of a T_NRANGE list what is excluded and cannot be mixed with
// those of a T_RANGE.
void RangeToken::mergeRanges(const Token* const tok) {
    if (tok->getTokenType() != getTokenType())
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::MismatchedTypeMergeRanges, fMemoryManager);
    const RangeToken* other = static_cast<const RangeToken*>(tok);
    // An empty argument changes nothing, so the caches stay valid and are kept.
    if (other->fElemCount == 0) return;
    clearCaseInsensitive();
    sortRanges();

    // The other list, sorted (a copy when it is not, so the other token is
    // never written to: it may be a shared class).
    const XMLInt32* theirs = other->fRanges;
    XMLInt32* sortedCopy = nullptr;
    if (!other->fSorted) {
        sortedCopy = static_cast<XMLInt32*>(fMemoryManager->allocate(other->fElemCount * sizeof(XMLInt32)));
        std::memcpy(sortedCopy, other->fRanges, other->fElemCount * sizeof(XMLInt32));
        Pair* pairs = reinterpret_cast<Pair*>(sortedCopy);
        std::sort(pairs, pairs + other->fElemCount / 2, [](const Pair& a, const Pair& b) {
            return a.low < b.low || (a.low == b.low && a.high < b.high);
        });
        theirs = sortedCopy;
    }
    const XMLSize_t theirCount = other->fElemCount;

    const XMLSize_t total = fElemCount + theirCount;
    XMLInt32* result = static_cast<XMLInt32*>(fMemoryManager->allocate(std::max(total, INITIALSIZE) * sizeof(XMLInt32)));
    XMLSize_t i = 0, j = 0, k = 0;
    while (i < fElemCount || j < theirCount) {
        bool takeOwn;
        if (i >= fElemCount) takeOwn = false;
        else if (j >= theirCount) takeOwn = true;
        else takeOwn = fRanges[i] < theirs[j] || (fRanges[i] == theirs[j] && fRanges[i + 1] <= theirs[j + 1]);
        if (takeOwn) {
            result[k++] = fRanges[i++];
            result[k++] = fRanges[i++];
        } else {
            result[k++] = theirs[j++];
            result[k++] = theirs[j++];
        }
    }
    if (sortedCopy) fMemoryManager->deallocate(sortedCopy);
    if (fRanges) fMemoryManager->deallocate(fRanges);
    fRanges = result;
    fElemCount = k;
    fMaxCount = std::max(total, INITIALSIZE);
    fSorted = true;
    // The result may hold duplicates and overlaps, for instance when both lists contain the same
    // pair. compactRanges removes them when it is next called.
    fCompacted = false;
}

// Removes the pairs of tok from this set. Removing everything outside a set is the same as keeping
// what is inside it, so a T_NRANGE argument becomes an intersection with its stored pairs. The
// argument may be sorted and compacted on the way, so it is written to.
void RangeToken::subtractRanges(RangeToken* const tok) {
    if (tok->getTokenType() == T_NRANGE) {
        intersectRanges(tok);
        return;
    }
    clearCaseInsensitive();
    compactRanges();
    tok->compactRanges();
    if (fElemCount == 0 || tok->fElemCount == 0) return;

    // Each subtracted pair can split one own pair in two and so adds at most one pair to the
    // result. The two counts together therefore bound the entries.
    XMLSize_t cap = fElemCount + tok->fElemCount + 2;
    XMLInt32* result = static_cast<XMLInt32*>(fMemoryManager->allocate(cap * sizeof(XMLInt32)));
    XMLSize_t k = 0;
    XMLSize_t j = 0;
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        XMLInt32 low = fRanges[i];
        const XMLInt32 high = fRanges[i + 1];
        while (j < tok->fElemCount && tok->fRanges[j + 1] < low) j += 2;
        // A separate index is used because one subtracted pair may reach into several own pairs; j
        // stays where the next own pair has to start looking.
        XMLSize_t jj = j;
        while (low <= high) {
            if (jj >= tok->fElemCount || tok->fRanges[jj] > high) {
                result[k++] = low;
                result[k++] = high;
                break;
            }
            const XMLInt32 sLow = tok->fRanges[jj];
            const XMLInt32 sHigh = tok->fRanges[jj + 1];
            // Keeps the piece in front of the subtracted pair, then goes on behind it. For 10-50
            // minus 20-30 and 40-60 this stores 10-19, moves low to 31, stores 31-39 and stops
            // because 60 reaches past 50.
            if (sLow > low) {
                result[k++] = low;
                result[k++] = sLow - 1;
            }
            if (sHigh >= high) break;
            low = sHigh + 1;
            jj += 2;
        }
        if (k + 4 > cap) {
            const XMLSize_t ncap = cap * 2;
            XMLInt32* grown = static_cast<XMLInt32*>(fMemoryManager->allocate(ncap * sizeof(XMLInt32)));
            std::memcpy(grown, result, k * sizeof(XMLInt32));
            fMemoryManager->deallocate(result);
            result = grown;
            cap = ncap;
        }
    }
    fMemoryManager->deallocate(fRanges);
    fRanges = result;
    fElemCount = k;
    fMaxCount = cap;
    // The pieces come out in ascending order with at least one missing code point between them, so
    // sorting or compacting again would change nothing.
    fSorted = true;
    fCompacted = true;
}

// Keeps the code points found in the stored pairs of both tokens. The token types are not looked
// at, which is what subtractRanges relies on when it passes a T_NRANGE. Like there, tok may be
// compacted in place.
void RangeToken::intersectRanges(RangeToken* const tok) {
    clearCaseInsensitive();
    compactRanges();
    tok->compactRanges();
    const XMLSize_t cap = fElemCount + tok->fElemCount + 2;
    XMLInt32* result = static_cast<XMLInt32*>(fMemoryManager->allocate(cap * sizeof(XMLInt32)));
    XMLSize_t k = 0, i = 0, j = 0;
    while (i < fElemCount && j < tok->fElemCount) {
        // The common part runs from the larger low end to the smaller high end: 10-30 and 20-40
        // give 20-30. If low ends up above high, the two pairs do not meet.
        const XMLInt32 low = std::max(fRanges[i], tok->fRanges[j]);
        const XMLInt32 high = std::min(fRanges[i + 1], tok->fRanges[j + 1]);
        if (low <= high) {
            result[k++] = low;
            result[k++] = high;
        }
        // The pair that ends first cannot meet anything later in the other list, so only that one
        // is left behind.
        if (fRanges[i + 1] < tok->fRanges[j + 1]) i += 2;
        else j += 2;
    }
    if (fRanges) fMemoryManager->deallocate(fRanges);
    fRanges = result;
    fElemCount = k;
    fMaxCount = cap;
    fSorted = true;
    fCompacted = true;
}

// Returns a new token from tokFactory holding the gaps between the pairs of tok, from 0 to
// UTF16_MAX. Only the stored pairs count, not whether tok is negated. tok is compacted in place
// but keeps its set.
RangeToken* RangeToken::complementRanges(RangeToken* const tok, TokenFactory* const tokFactory,
                                         MemoryManager* const manager) {
    if (tok->getTokenType() != T_RANGE && tok->getTokenType() != T_NRANGE)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ArgumentRangeToken, manager);
    tok->compactRanges();
    RangeToken* result = tokFactory->createRange();
    const XMLSize_t n = tok->fElemCount;
    // Pairs leave at most one gap more than their own number, hence n + 2 entries.
    XMLInt32* ranges = static_cast<XMLInt32*>(manager->allocate((n + 2 > INITIALSIZE ? n + 2 : INITIALSIZE) * sizeof(XMLInt32)));
    XMLSize_t k = 0;
    XMLInt32 next = 0;
    for (XMLSize_t i = 0; i < n; i += 2) {
        // next is the first code point not yet covered. For the single pair 0x41-0x5A it is 0 at
        // first, giving 0-0x40, then 0x5B, giving 0x5B-UTF16_MAX after the loop. A pair starting
        // at 0 leaves no gap in front of it.
        if (tok->fRanges[i] > next) {
            ranges[k++] = next;
            ranges[k++] = tok->fRanges[i] - 1;
        }
        next = tok->fRanges[i + 1] + 1;
    }
    if (next <= UTF16_MAX) {
        ranges[k++] = next;
        ranges[k++] = UTF16_MAX;
    }
    // The array may be handed over only if the result will free it through the same manager that
    // allocated it. Otherwise the pairs are copied one by one and the array is freed here.
    if (result->fMemoryManager == manager) {
        result->setRangeValues(ranges, k);
    } else {
        for (XMLSize_t i = 0; i < k; i += 2) result->addRange(ranges[i], ranges[i + 1]);
        manager->deallocate(ranges);
    }
    // Set by hand because setRangeValues clears both flags, although the gaps are already
    // ascending and separated.
    result->fSorted = true;
    result->fCompacted = true;
    return result;
}

// Compaction matters here: if 1-3 and 4-6 were stored apart, a query for 2-5 would fail although
// all its members are present.
bool RangeToken::holds(const XMLInt32 low, const XMLInt32 high) const {
    // Sorted, compacted pairs: the last pair starting at or below low.
    XMLSize_t lo = 0, hi = fElemCount / 2;
    while (lo < hi) {
        const XMLSize_t mid = (lo + hi) / 2;
        if (fRanges[2 * mid] <= low) lo = mid + 1;
        else hi = mid;
    }
    return lo > 0 && high <= fRanges[2 * (lo - 1) + 1];
}

// With a factory, builds the form by collecting the case partners of the members and adding those
// that are missing. An empty token is returned as it is and nothing is cached for it. The result
// is this token itself when no partner is missing, so callers must not assume a separate object.
RangeToken* RangeToken::getCaseInsensitiveToken(TokenFactory* const tokFactory) {
    if (fCaseIToken || !tokFactory || !fRanges || fElemCount == 0)
        return fCaseIToken ? fCaseIToken : this;

    compactRanges();

    // The partners of the members: the part of a pair inside A-Z or a-z
    // moves by 0x20 as a whole (only pairs starting at or below 'z' can
    // reach them), and each exception row whose first column is a member
    // adds its second.
    XMLSize_t letterPairs = 0;
    while (letterPairs < fElemCount && fRanges[letterPairs] <= u'z') letterPairs += 2;
    // letterPairs counts entries, two for each pair, and a pair can yield two partner pairs, or
    // four entries. Each exception row adds one more pair.
    const XMLSize_t partnerCap = 2 * letterPairs + 2 * fgCaseExceptionCount;
    XMLInt32* partners = static_cast<XMLInt32*>(fMemoryManager->allocate(partnerCap * sizeof(XMLInt32)));
    XMLSize_t k = 0;
    for (XMLSize_t i = 0; i < letterPairs; i += 2) {
        const XMLInt32 low = fRanges[i];
        const XMLInt32 high = fRanges[i + 1];
        // Clipping to the letters lets a mixed pair be handled in two parts. For X-c the upper
        // part X-Z gives x-z and the lower part a-c gives A-C; the characters between Z and a give
        // nothing.
        const XMLInt32 upperLow = std::max<XMLInt32>(low, u'A'), upperHigh = std::min<XMLInt32>(high, u'Z');
        if (upperLow <= upperHigh) {
            partners[k++] = upperLow + 0x20;
            partners[k++] = upperHigh + 0x20;
        }
        const XMLInt32 lowerLow = std::max<XMLInt32>(low, u'a'), lowerHigh = std::min<XMLInt32>(high, u'z');
        if (lowerLow <= lowerHigh) {
            partners[k++] = lowerLow - 0x20;
            partners[k++] = lowerHigh - 0x20;
        }
    }
    // Both lists are sorted: one walk over the pairs below the last row.
    for (XMLSize_t ex = 0, i = 0; ex < fgCaseExceptionCount; ++ex) {
        const XMLInt32 source = fgCaseExceptions[ex][0];
        while (i < fElemCount && fRanges[i + 1] < source) i += 2;
        // All pairs now end below this row, and later rows have equal or higher sources, so none
        // of them can be a member.
        if (i >= fElemCount) break;
        if (fRanges[i] <= source) {
            partners[k++] = fgCaseExceptions[ex][1];
            partners[k++] = fgCaseExceptions[ex][1];
        }
    }
    // No partners at all also counts as all held, so a class of digits becomes its own form
    // without a second token.
    bool allHeld = true;
    for (XMLSize_t i = 0; i < k && allHeld; i += 2) allHeld = holds(partners[i], partners[i + 1]);
    if (allHeld) {
        // Every partner is already a member: the class is its own
        // case-insensitive form.
        fMemoryManager->deallocate(partners);
        createMap();
        fCaseIToken = this;
        return this;
    }

    // Created with the same type as this token, since mergeRanges throws when the types differ.
    RangeToken* lwr = tokFactory->createRange(getTokenType() == T_NRANGE);
    // The partners are not in order, as a-z is written before A-Z, so they need the sorting that
    // setRanges does. For a class holding only k they are K and 0x212A, and the merge then adds k
    // itself.
    lwr->setRanges(partners, k);
    fMemoryManager->deallocate(partners);
    lwr->mergeRanges(this);
    lwr->compactRanges();
    lwr->createMap();
    lwr->fCaseIToken = lwr;  // its own case-insensitive form
    fCaseIToken = lwr;
    return lwr;
}

void RangeToken::createMap() {
    if (fMapReady) return;
    doCreateMap();
}

// Compacts first, because the early exit below and the binary search in match need ordered,
// disjoint pairs. The flag is set last, as compactRanges may clear it.
void RangeToken::doCreateMap() {
    compactRanges();
    std::memset(fMap, 0, sizeof(fMap));
    fNonMapIndex = fElemCount;
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        const XMLInt32 low = fRanges[i];
        const XMLInt32 high = fRanges[i + 1];
        if (low < MAPSIZE) {
            const XMLInt32 top = high < MAPSIZE ? high : MAPSIZE - 1;
            // Whole 32-bit words at a time: the bits low..top of each word.
            for (XMLInt32 c = low; c <= top;) {
                const XMLInt32 wordEnd = std::min(top, c | 0x1F);
                const unsigned int width = unsigned(wordEnd - c + 1);
                // A shift by 32 is undefined, so a full word is set directly. For 0x41-0x5A the
                // word index is 2, the width 26 and the shift 1, which gives 0x07FFFFFE.
                const XMLUInt32 bits = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1u) << (c & 0x1F);
                fMap[c / 32] = XMLInt32(XMLUInt32(fMap[c / 32]) | bits);
                c = wordEnd + 1;
            }
        }
        // The first pair reaching MAPSIZE or beyond is where match starts its search. A pair
        // across the border, such as 250-300, is both in the map and searched. If there is none,
        // fNonMapIndex stays at fElemCount and the search range is empty.
        if (high >= MAPSIZE) {
            fNonMapIndex = i;
            break;
        }
    }
    fMapReady = true;
}

// Plain scan that needs neither order nor a map, so a token that is still being edited can be
// matched too.
bool RangeToken::matchRanges(const XMLInt32 ch) const {
    for (XMLSize_t i = 0; i < fElemCount; i += 2) {
        if (fRanges[i] <= ch && ch <= fRanges[i + 1]) return true;
    }
    return false;
}

bool RangeToken::match(const XMLInt32 ch) const {
    bool ret;
    if (!fMapReady) {
        ret = matchRanges(ch);
    } else if (ch < MAPSIZE) {
        // The test for ch >= 0 keeps a negative value from indexing in front of the map; it counts
        // as not held.
        ret = ch >= 0 && (XMLUInt32(fMap[ch / 32]) & (1u << (ch & 0x1F))) != 0;
    } else {
        // Sorted, compacted pairs: binary search from the first pair above the map.
        XMLSize_t lo = fNonMapIndex / 2;
        XMLSize_t hi = fElemCount / 2;
        ret = false;
        // Finds the first pair whose high end is not below ch. Only that pair can hold ch, so one
        // look at its low end decides.
        while (lo < hi) {
            const XMLSize_t mid = (lo + hi) / 2;
            if (fRanges[2 * mid + 1] < ch) lo = mid + 1;
            else hi = mid;
        }
        if (lo < fElemCount / 2 && fRanges[2 * lo] <= ch) ret = true;
    }
    // The steps above test only the stored pairs; negation is applied once, here, for all three
    // ways of lookup.
    return getTokenType() == T_NRANGE ? !ret : ret;
}

namespace {
// The pairs a class effectively holds (its complement when negated).
XMLSize_t effectivePairs(const RangeToken* tok, XMLInt32*& out, MemoryManager* mm) {
    // The pairs must be ordered by low end, as nothing is sorted here. The result goes into a new
    // array which the caller frees, so the token is not written to.
    const XMLInt32* r = tok->getRanges();
    const XMLSize_t n = tok->getRangeCount();
    out = static_cast<XMLInt32*>(mm->allocate((n + 2) * sizeof(XMLInt32)));
    if (tok->getTokenType() != Token::T_NRANGE) {
        if (n) std::memcpy(out, r, n * sizeof(XMLInt32));
        return n;
    }
    XMLSize_t k = 0;
    XMLInt32 next = 0;
    for (XMLSize_t i = 0; i < n; i += 2) {
        if (r[i] > next) {
            out[k++] = next;
            out[k++] = r[i] - 1;
        }
        // The maximum keeps next from falling back when a pair lies inside an earlier one: after
        // 1-9 and 2-5 it stays 10.
        next = std::max(next, r[i + 1] + 1);
    }
    if (next <= Token::UTF16_MAX) {
        out[k++] = next;
        out[k++] = Token::UTF16_MAX;
    }
    return k;
}
}  // namespace

// Walks both effective lists side by side and stops at the first common code point. Unlike
// subtractRanges it compacts neither token, so both should be sorted beforehand.
bool RangeToken::overlaps(const RangeToken* const other) const {
    XMLInt32* a = nullptr;
    XMLInt32* b = nullptr;
    const XMLSize_t na = effectivePairs(this, a, fMemoryManager);
    const XMLSize_t nb = effectivePairs(other, b, fMemoryManager);
    bool ret = false;
    XMLSize_t i = 0, j = 0;
    while (i < na && j < nb) {
        if (std::max(a[i], b[j]) <= std::min(a[i + 1], b[j + 1])) {
            ret = true;
            break;
        }
        if (a[i + 1] < b[j + 1]) i += 2;
        else j += 2;
    }
    fMemoryManager->deallocate(a);
    fMemoryManager->deallocate(b);
    return ret;
}

}  // namespace tavrinc_3_3
