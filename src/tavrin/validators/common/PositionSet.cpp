/*
 * Implements a fixed-size bit set that keeps small sets inline and larger ones in chunks allocated
 * on demand. fChunkCount, fixed at construction, selects the representation: zero means the four
 * inline words, anything else the chunk pointers. Writers obtain storage through ensureChunk,
 * while readers take a null pointer array or a null chunk as clear bits. Every allocated chunk
 * holds at least one set bit once an operation has finished, and operator== relies on this.
 */
#include <tavrin/validators/common/PositionSet.hpp>

#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

// 31 to the 32nd power, modulo 2^32: the hash factor of 32 zero words.
uint32_t powerOf31For32Words() {
    uint32_t p = 1;
    for (int i = 0; i < 32; ++i) p *= 31u;
    return p;
}

// Hashing a zero word is h = h * 31 + 0, so 32 of them equal one multiplication by this factor.
// hashCode can thus step over an absent chunk and still give the value that 32 zero words would.
const uint32_t kAbsentChunkFactor = powerOf31For32Words();

inline unsigned popCount(uint32_t v) { return static_cast<unsigned>(__builtin_popcount(v)); }
// v must not be zero, for which the builtin's result is undefined; nextSetBit tests the word
// first.
inline unsigned lowBit(uint32_t v) { return static_cast<unsigned>(__builtin_ctz(v)); }

}  // namespace

PositionSet::PositionSet(const XMLSize_t size, MemoryManager* const manager)
    : fSize(size), fChunkCount(0), fBits{0, 0, 0, 0}, fChunks(nullptr), fMemoryManager(manager) {
    // Rounds up to whole chunks: 128 positions stay inline with a count of 0, 129 need 1 chunk
    // slot and 1025 need 2.
    if (size > kInlineBits) fChunkCount = (size + kChunkBits - 1) / kChunkBits;
}

PositionSet::PositionSet(const PositionSet& toCopy)
    : XMemory(toCopy), fSize(toCopy.fSize), fChunkCount(toCopy.fChunkCount),
      fBits{toCopy.fBits[0], toCopy.fBits[1], toCopy.fBits[2], toCopy.fBits[3]}, fChunks(nullptr),
      fMemoryManager(toCopy.fMemoryManager) {
    if (fChunkCount && toCopy.fChunks) {
        try {
            for (XMLSize_t i = 0; i < fChunkCount; ++i) {
                // Only chunks present in the source are created, so the copy is as sparse as the
                // original.
                if (toCopy.fChunks[i])
                    std::memcpy(ensureChunk(i), toCopy.fChunks[i], kChunkWords * sizeof(uint32_t));
            }
        } catch (...) {
            freeChunks();
            throw;
        }
    }
}

PositionSet& PositionSet::operator=(const PositionSet& toCopy) {
    if (this == &toCopy) return *this;
    if (fSize != toCopy.fSize)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BitSetsDifferentSizes, fMemoryManager);
    // Equal sizes imply equal chunk counts, so testing this set's count settles the representation
    // of both.
    if (fChunkCount == 0) {
        for (int i = 0; i < 4; ++i) fBits[i] = toCopy.fBits[i];
        return *this;
    }
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const src = toCopy.fChunks ? toCopy.fChunks[i] : nullptr;
        if (src) {
            std::memcpy(ensureChunk(i), src, kChunkWords * sizeof(uint32_t));
        } else if (fChunks && fChunks[i]) {
            // An absent source chunk means 1024 clear bits. The target chunk is freed rather than
            // zeroed, because an all-zero chunk would compare unequal to an absent one.
            fMemoryManager->deallocate(fChunks[i]);
            fChunks[i] = nullptr;
        }
    }
    return *this;
}

PositionSet::~PositionSet() {
    freeChunks();
    // freeChunks releases the chunks but keeps the pointer array, which has to go separately.
    if (fChunks) fMemoryManager->deallocate(fChunks);
}

void PositionSet::throwIndex() const {
    ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::BitIndexBeyondSetSize, fMemoryManager);
}

// Creates the pointer array on first use. The entries must be nulled because null is how an absent
// chunk is recognised.
void PositionSet::ensureSlots() {
    if (fChunks) return;
    fChunks = static_cast<uint32_t**>(fMemoryManager->allocate(fChunkCount * sizeof(uint32_t*)));
    for (XMLSize_t i = 0; i < fChunkCount; ++i) fChunks[i] = nullptr;
}

// Returns the chunk, creating it zeroed if absent; the reference to the slot makes the new pointer
// land in the array. Callers must store at least one set bit in a new chunk at once, to keep
// allocated chunks non-empty.
uint32_t* PositionSet::ensureChunk(const XMLSize_t chunk) {
    ensureSlots();
    uint32_t*& slot = fChunks[chunk];
    if (!slot) {
        slot = static_cast<uint32_t*>(fMemoryManager->allocate(kChunkWords * sizeof(uint32_t)));
        std::memset(slot, 0, kChunkWords * sizeof(uint32_t));
    }
    return slot;
}

void PositionSet::freeChunks() {
    if (!fChunks) return;
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        if (fChunks[i]) {
            fMemoryManager->deallocate(fChunks[i]);
            fChunks[i] = nullptr;
        }
    }
}

// A chunked set keeps its pointer array with all entries null, so refilling it allocates only
// chunks.
void PositionSet::zeroBits() {
    if (fChunkCount == 0) {
        fBits[0] = fBits[1] = fBits[2] = fBits[3] = 0;
        return;
    }
    freeChunks();
}

PositionSet& PositionSet::operator|=(const PositionSet& other) {
    if (fSize != other.fSize)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BitSetsDifferentSizes, fMemoryManager);
    if (fChunkCount == 0) {
        for (int i = 0; i < 4; ++i) fBits[i] |= other.fBits[i];
        return *this;
    }
    if (!other.fChunks) return *this;
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const src = other.fChunks[i];
        if (!src) continue;
        // Combining with an absent chunk is the same as copying the source chunk, which also saves
        // the word loop.
        if (!fChunks || !fChunks[i]) {
            std::memcpy(ensureChunk(i), src, kChunkWords * sizeof(uint32_t));
            continue;
        }
        uint32_t* const dst = fChunks[i];
        for (XMLSize_t w = 0; w < kChunkWords; ++w) dst[w] |= src[w];
    }
    return *this;
}

bool PositionSet::operator==(const PositionSet& other) const {
    if (fSize != other.fSize) return false;
    if (fChunkCount == 0) {
        return fBits[0] == other.fBits[0] && fBits[1] == other.fBits[1] && fBits[2] == other.fBits[2] &&
               fBits[3] == other.fBits[3];
    }
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const a = fChunks ? fChunks[i] : nullptr;
        const uint32_t* const b = other.fChunks ? other.fChunks[i] : nullptr;
        if (!a || !b) {
            // With at least one side null, the pointers are equal only if both are. A lone
            // allocated chunk counts as a difference without a scan, since it holds a set bit.
            if (a != b) return false;
            continue;
        }
        if (std::memcmp(a, b, kChunkWords * sizeof(uint32_t)) != 0) return false;
    }
    return true;
}

bool PositionSet::isEmpty() const {
    if (fChunkCount == 0) return (fBits[0] | fBits[1] | fBits[2] | fBits[3]) == 0;
    if (!fChunks) return true;
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const c = fChunks[i];
        if (!c) continue;
        for (XMLSize_t w = 0; w < kChunkWords; ++w)
            if (c[w]) return false;
    }
    return true;
}

XMLSize_t PositionSet::countBits() const {
    XMLSize_t n = 0;
    if (fChunkCount == 0) {
        for (int i = 0; i < 4; ++i) n += popCount(fBits[i]);
        return n;
    }
    if (!fChunks) return 0;
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const c = fChunks[i];
        if (!c) continue;
        for (XMLSize_t w = 0; w < kChunkWords; ++w) n += popCount(c[w]);
    }
    return n;
}

unsigned int PositionSet::hashCode() const {
    uint32_t h = 0;
    if (fChunkCount == 0) {
        for (int i = 0; i < 4; ++i) h = h * 31u + fBits[i];
        return h;
    }
    for (XMLSize_t i = 0; i < fChunkCount; ++i) {
        const uint32_t* const c = fChunks ? fChunks[i] : nullptr;
        if (!c) {
            h *= kAbsentChunkFactor;
            continue;
        }
        for (XMLSize_t w = 0; w < kChunkWords; ++w) h = h * 31u + c[w];
    }
    return h;
}

namespace {

// Puts the word index in the upper 32 bits and the word in the lower: index 3 with word 5 gives
// 0x0000000300000005. The same word at another position therefore feeds a different key into the
// hash.
inline uint64_t mixWord(uint64_t h, const uint64_t index, const uint32_t word) {
    uint64_t k = (index << 32) ^ word;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    h ^= k;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 29);
}

}  // namespace

uint64_t PositionSet::mixedHash() const {
    // The size is part of the start value, so empty sets of different sizes hash differently.
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ fSize;
    if (fChunkCount == 0) {
        for (int i = 0; i < 4; ++i)
            if (fBits[i]) h = mixWord(h, static_cast<uint64_t>(i), fBits[i]);
        return h;
    }
    if (!fChunks) return h;
    for (XMLSize_t c = 0; c < fChunkCount; ++c) {
        const uint32_t* const chunk = fChunks[c];
        if (!chunk) continue;
        // Skipping zero words makes an absent chunk and zero words contribute alike, namely
        // nothing. The index runs across chunks: word 3 of chunk 2 is 2 * 32 + 3 = 67.
        for (XMLSize_t w = 0; w < kChunkWords; ++w)
            if (chunk[w]) h = mixWord(h, static_cast<uint64_t>(c * kChunkWords + w), chunk[w]);
    }
    return h;
}

// Exchanges the storage without copying chunks. fChunkCount needs no exchange, because equal sizes
// give equal counts.
void PositionSet::swap(PositionSet& other) {
    if (fSize != other.fSize)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BitSetsDifferentSizes, fMemoryManager);
    for (int i = 0; i < 4; ++i) {
        const uint32_t t = fBits[i];
        fBits[i] = other.fBits[i];
        other.fBits[i] = t;
    }
    uint32_t** const t = fChunks;
    fChunks = other.fChunks;
    other.fChunks = t;
    // Chunks must go back to the manager that allocated them, so the managers move with the
    // pointers.
    MemoryManager* const m = fMemoryManager;
    fMemoryManager = other.fMemoryManager;
    other.fMemoryManager = m;
}

XMLSize_t PositionSet::getAllocatedChunkCount() const {
    if (!fChunks) return 0;
    XMLSize_t n = 0;
    for (XMLSize_t i = 0; i < fChunkCount; ++i)
        if (fChunks[i]) ++n;
    return n;
}

XMLSize_t PositionSet::nextSetBit(const XMLSize_t from) const {
    if (from >= fSize) return fSize;
    if (fChunkCount == 0) {
        XMLSize_t w = from >> 5;
        // The mask drops positions below from: for from = 37 the search starts in word 1 with its
        // low 5 bits cleared.
        uint32_t word = fBits[w] & (~uint32_t(0) << (from & 31));
        while (true) {
            if (word) {
                const XMLSize_t pos = (w << 5) + lowBit(word);
                return pos < fSize ? pos : fSize;
            }
            if (++w >= 4) return fSize;
            word = fBits[w];
        }
    }
    if (!fChunks) return fSize;
    XMLSize_t chunk = from / kChunkBits;
    XMLSize_t w = (from % kChunkBits) >> 5;
    uint32_t mask = ~uint32_t(0) << (from & 31);
    // The starting word and mask apply only once; both are reset for the next chunk, even when the
    // first is absent. For from = 1100 the scan begins in chunk 1 at word 2 with the low 12 bits
    // masked off.
    for (; chunk < fChunkCount; ++chunk, w = 0, mask = ~uint32_t(0)) {
        const uint32_t* const c = fChunks[chunk];
        if (!c) continue;
        for (; w < kChunkWords; ++w, mask = ~uint32_t(0)) {
            const uint32_t word = c[w] & mask;
            if (word) {
                const XMLSize_t pos = chunk * kChunkBits + (w << 5) + lowBit(word);
                return pos < fSize ? pos : fSize;
            }
        }
    }
    return fSize;
}

}  // namespace tavrinc_3_3
