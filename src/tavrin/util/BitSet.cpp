/*
 * Stores bits in an array of units that only ever gets longer. Writers enlarge it before touching
 * a unit, and the combining methods first match the other set's length, so their loops stay inside
 * both arrays. Tests, comparison and hash work on whole units, which makes the unit count part of
 * a set's value.
 */
#include <tavrin/util/BitSet.hpp>

namespace tavrinc_3_3 {

BitSet::BitSet(const XMLSize_t size, MemoryManager* const manager)
    : fMemoryManager(manager), fBits(nullptr), fUnitLen(0) {
    // Rounds up to whole units: 33 bits give (33 + 31) / 32 = 2 units, while 0 bits give none and
    // leave fBits null.
    growTo((size + kBitsPerUnit - 1) / kBitsPerUnit);
}

BitSet::BitSet(const BitSet& toCopy)
    : XMemory(toCopy), fMemoryManager(toCopy.fMemoryManager), fBits(nullptr), fUnitLen(0) {
    growTo(toCopy.fUnitLen);
    for (XMLSize_t index = 0; index < fUnitLen; ++index) fBits[index] = toCopy.fBits[index];
}

BitSet::~BitSet() {
    if (fBits) fMemoryManager->deallocate(fBits);
}

bool BitSet::allAreCleared() const {
    for (XMLSize_t index = 0; index < fUnitLen; ++index) {
        if (fBits[index] != 0) return false;
    }
    return true;
}

// Bits added by rounding count too: a set made for 40 bits passes only when all 64 stored bits are
// on. With no units the answer is true.
bool BitSet::allAreSet() const {
    for (XMLSize_t index = 0; index < fUnitLen; ++index) {
        if (fBits[index] != 0xFFFFFFFFu) return false;
    }
    return true;
}

bool BitSet::get(const XMLSize_t index) const {
    const XMLSize_t unit = index / kBitsPerUnit;
    if (unit >= fUnitLen) return false;
    // Bit 37 is tested in unit 1 with the mask 1 << 5.
    return (fBits[unit] & (XMLUInt32(1) << (index % kBitsPerUnit))) != 0;
}

void BitSet::clear(const XMLSize_t index) {
    ensureCapacity(index + 1);
    fBits[index / kBitsPerUnit] &= ~(XMLUInt32(1) << (index % kBitsPerUnit));
}

void BitSet::clearAll() {
    for (XMLSize_t index = 0; index < fUnitLen; ++index) fBits[index] = 0;
}

void BitSet::set(const XMLSize_t index) {
    // The index is turned into a count: bit 32 needs 33 bits, hence two units.
    ensureCapacity(index + 1);
    fBits[index / kBitsPerUnit] |= XMLUInt32(1) << (index % kBitsPerUnit);
}

bool BitSet::equals(const BitSet& other) const {
    if (this == &other) return true;
    // Sets with the same bits on still differ if one has more units, even when the extra ones are
    // zero.
    if (fUnitLen != other.fUnitLen) return false;
    for (XMLSize_t index = 0; index < fUnitLen; ++index) {
        if (fBits[index] != other.fBits[index]) return false;
    }
    return true;
}

void BitSet::andWith(const BitSet& other) {
    if (fUnitLen < other.fUnitLen) growTo(other.fUnitLen);
    // Units just added by growTo are zero and stay zero under AND.
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index) fBits[index] &= other.fBits[index];
}

void BitSet::orWith(const BitSet& other) {
    if (fUnitLen < other.fUnitLen) growTo(other.fUnitLen);
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index) fBits[index] |= other.fBits[index];
}

void BitSet::xorWith(const BitSet& other) {
    if (fUnitLen < other.fUnitLen) growTo(other.fUnitLen);
    for (XMLSize_t index = 0; index < other.fUnitLen; ++index) fBits[index] ^= other.fBits[index];
}

// Reads the units in memory order, so the value depends on the host's byte order: a single unit
// holding 1 gives 8 before the modulus on a little-endian machine. The modulus must not be zero.
XMLSize_t BitSet::hash(const XMLSize_t hashModulus) const {
    XMLSize_t hashVal = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(fBits);
    const XMLSize_t byteCount = fUnitLen * sizeof(XMLUInt32);
    for (XMLSize_t index = 0; index < byteCount; ++index) {
        hashVal <<= 1;
        hashVal ^= bytes[index];
    }
    return hashVal % hashModulus;
}

// Makes room for the given number of bits: the unit count becomes the larger
// of what the bits need and the old count + 1.
void BitSet::ensureCapacity(const XMLSize_t bits) {
    XMLSize_t units = (bits + kBitsPerUnit - 1) / kBitsPerUnit;
    if (units <= fUnitLen) return;
    if (units < fUnitLen + 1) units = fUnitLen + 1;
    growTo(units);
}

// Enlarges the storage to the given unit count; new units are zero.
void BitSet::growTo(const XMLSize_t units) {
    if (units <= fUnitLen) return;
    XMLUInt32* const newBits = static_cast<XMLUInt32*>(fMemoryManager->allocate(units * sizeof(XMLUInt32)));
    XMLSize_t index = 0;
    for (; index < fUnitLen; ++index) newBits[index] = fBits[index];
    for (; index < units; ++index) newBits[index] = 0;
    // The old block is freed only after its units are copied, and the members change last, so an
    // exception from allocate leaves the set as it was.
    if (fBits) fMemoryManager->deallocate(fBits);
    fBits = newBits;
    fUnitLen = units;
}

}  // namespace tavrinc_3_3
