#ifndef TAVRIN_UTIL_BITSET_HPP
#define TAVRIN_UTIL_BITSET_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Growable set of bits held in 32-bit units: bit b is bit (b mod 32) of
/// unit b / 32. Setting or clearing a bit beyond the storage grows it; a
/// bit beyond the storage reads as clear.
class BitSet : public XMemory {
public:
    BitSet(const XMLSize_t size, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BitSet(const BitSet& toCopy);
    ~BitSet();

    bool allAreCleared() const;
    bool allAreSet() const;
    /// The number of bits the units hold.
    XMLSize_t size() const { return fUnitLen * kBitsPerUnit; }
    bool get(const XMLSize_t index) const;

    void clear(const XMLSize_t index);
    void clearAll();
    void set(const XMLSize_t index);

    /// Same unit count and equal units.
    bool equals(const BitSet& other) const;

    // Each first grows this set to the other's size when it is smaller, then
    // combines over the other's units; units beyond them are left alone.
    void andWith(const BitSet& other);
    void orWith(const BitSet& other);
    void xorWith(const BitSet& other);

    /// Hash of the unit storage, byte by byte, below the modulus.
    XMLSize_t hash(const XMLSize_t hashModulus) const;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    BitSet& operator=(const BitSet&) = delete;

    static const XMLSize_t kBitsPerUnit = 32;

    void ensureCapacity(const XMLSize_t bits);
    void growTo(const XMLSize_t units);

    MemoryManager* fMemoryManager;
    XMLUInt32* fBits;
    XMLSize_t fUnitLen;
};

}  // namespace tavrinc_3_3

#endif
