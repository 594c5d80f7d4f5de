#ifndef TAVRIN_VALIDATORS_COMMON_POSITIONSET_HPP
#define TAVRIN_VALIDATORS_COMMON_POSITIONSET_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdint>

namespace tavrinc_3_3 {

/// A set of positions 0 to n-1 for a fixed size n, used while building a
/// content model's automaton. Up to 128 positions the bits are four words
/// held inline and nothing is allocated. Above 128 the set is an array of
/// ceil(n / 1024) pointers to chunks of 32 words (1024 bits); a chunk is
/// allocated only when one of its bits is set, so an absent chunk is 1024
/// clear bits. (The pointer array itself is allocated on the first set bit.)
class PositionSet : public XMemory {
public:
    static const XMLSize_t kInlineBits = 128;
    static const XMLSize_t kChunkWords = 32;
    static const XMLSize_t kChunkBits = 1024;

    explicit PositionSet(const XMLSize_t size, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    PositionSet(const PositionSet& toCopy);
    /// Throws RuntimeException when the sizes differ.
    PositionSet& operator=(const PositionSet& toCopy);
    ~PositionSet();

    /// Both throw ArrayIndexOutOfBoundsException for pos >= getSize().
    void setBit(const XMLSize_t pos);
    bool getBit(const XMLSize_t pos) const;

    /// Clears every bit and frees all chunks.
    void zeroBits();
    /// Adds the bits of other (same size, else RuntimeException).
    PositionSet& operator|=(const PositionSet& other);
    /// Same size and same bits.
    bool operator==(const PositionSet& other) const;
    bool operator!=(const PositionSet& other) const { return !(*this == other); }
    bool isEmpty() const;
    /// Number of set bits.
    XMLSize_t countBits() const;
    /// h = 0; for each 32-bit word in order, h = h * 31 + word (an absent
    /// chunk counts as 32 zero words).
    unsigned int hashCode() const;
    /// A 64-bit hash that mixes every non-zero word with its index. Sparse
    /// sets (one bit in a high word) give hashCode few distinct values;
    /// tables of many such sets use this one.
    uint64_t mixedHash() const;

    /// Exchanges the contents of two sets of the same size.
    void swap(PositionSet& other);

    XMLSize_t getSize() const { return fSize; }
    bool isInline() const { return fSize <= kInlineBits; }
    /// Number of chunk slots (0 for an inline set) and of allocated chunks.
    XMLSize_t getChunkSlotCount() const { return fChunkCount; }
    XMLSize_t getAllocatedChunkCount() const;

    /// Position of the first set bit at or after from, or getSize() when
    /// there is none.
    XMLSize_t nextSetBit(const XMLSize_t from) const;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    void throwIndex() const;
    void ensureSlots();
    uint32_t* ensureChunk(const XMLSize_t chunk);
    void freeChunks();

    XMLSize_t fSize;
    XMLSize_t fChunkCount;  // 0 when inline
    uint32_t fBits[4];      // inline storage
    uint32_t** fChunks;     // chunk pointers when not inline (null until first set bit)
    MemoryManager* fMemoryManager;
};

/// Enumerates the set bits of a PositionSet in ascending order.
class PositionSetEnumerator {
public:
    explicit PositionSetEnumerator(const PositionSet* const toEnum, const XMLSize_t start = 0)
        : fSet(toEnum), fNext(toEnum->nextSetBit(start)) {}
    bool hasMoreElements() const { return fNext < fSet->getSize(); }
    XMLSize_t nextElement() {
        const XMLSize_t ret = fNext;
        fNext = fSet->nextSetBit(ret + 1);
        return ret;
    }

private:
    const PositionSet* fSet;
    XMLSize_t fNext;
};

// ---------------------------------------------------------------------------
//  Inline bit access
// ---------------------------------------------------------------------------
inline void PositionSet::setBit(const XMLSize_t pos) {
    if (pos >= fSize) throwIndex();
    if (fChunkCount == 0) {
        fBits[pos >> 5] |= (uint32_t(1) << (pos & 31));
        return;
    }
    uint32_t* const chunk = ensureChunk(pos / kChunkBits);
    const XMLSize_t inChunk = pos % kChunkBits;
    chunk[inChunk >> 5] |= (uint32_t(1) << (inChunk & 31));
}

inline bool PositionSet::getBit(const XMLSize_t pos) const {
    if (pos >= fSize) throwIndex();
    if (fChunkCount == 0) return (fBits[pos >> 5] >> (pos & 31)) & 1;
    if (!fChunks) return false;
    const uint32_t* const chunk = fChunks[pos / kChunkBits];
    if (!chunk) return false;
    const XMLSize_t inChunk = pos % kChunkBits;
    return (chunk[inChunk >> 5] >> (inChunk & 31)) & 1;
}

}  // namespace tavrinc_3_3

#endif
