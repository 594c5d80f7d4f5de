/*
 * Checks a bit set stored in 32-bit units: growth, comparison, combination, hashing and the return
 * of its memory. Sizes are rounded up to whole units, and many expected values follow from that.
 * The sets allocate from a counting manager declared before them, so it outlives them and can
 * report blocks that were not returned.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/BitSet.hpp>

#include <cstring>

using namespace tavrinc_3_3;
using namespace colltest;

TEST(BitSet, GrowsWhenSettingBeyondItsStorage) {
    CountingManager mm;
    BitSet b(0, &mm);
    EXPECT_EQ(0u, b.size());
    // Reading past the storage gives false, even on an empty set.
    EXPECT_FALSE(b.get(100));
    EXPECT_TRUE(b.allAreCleared());
    b.set(100);
    // Bit 100 needs 101 bits, which is four units or 128 bits.
    EXPECT_EQ(128u, b.size());
    EXPECT_TRUE(b.get(100));
    EXPECT_FALSE(b.get(99));
    EXPECT_FALSE(b.get(1000));

    BitSet c(40, &mm);
    EXPECT_EQ(64u, c.size());
    // Clearing a bit beyond the storage grows it too, just as setting does.
    c.clear(64);  // the larger of ceil(65 / 32) and 2 + 1
    EXPECT_EQ(96u, c.size());
    // Bits 31 and 32 lie on either side of a unit boundary.
    c.set(31);
    c.set(32);
    EXPECT_TRUE(c.get(31));
    EXPECT_TRUE(c.get(32));
    c.clear(31);
    EXPECT_FALSE(c.get(31));
    c.clearAll();
    EXPECT_TRUE(c.allAreCleared());
}

TEST(BitSet, AllSetAllClearedAndEquals) {
    CountingManager mm;
    BitSet a(64, &mm);
    for (XMLSize_t i = 0; i < 64; ++i) a.set(i);
    EXPECT_TRUE(a.allAreSet());
    EXPECT_FALSE(a.allAreCleared());
    BitSet copy(a);
    EXPECT_TRUE(copy.equals(a));
    copy.clear(5);
    EXPECT_FALSE(copy.equals(a));
    BitSet wider(96, &mm);
    BitSet narrow(64, &mm);
    EXPECT_FALSE(wider.equals(narrow));  // unit counts differ
    // 33 bits round up to two units, the same as 64.
    EXPECT_TRUE(narrow.equals(BitSet(33, &mm)));
}

TEST(BitSet, CombiningCoversOnlyTheOthersUnits) {
    CountingManager mm;
    BitSet a(64, &mm);
    for (XMLSize_t i = 0; i < 64; ++i) a.set(i);
    BitSet b(32, &mm);
    // b has one unit, so bits 32 to 63 of a are left alone.
    a.andWith(b);
    for (XMLSize_t i = 0; i < 32; ++i) EXPECT_FALSE(a.get(i)) << i;
    for (XMLSize_t i = 32; i < 64; ++i) EXPECT_TRUE(a.get(i)) << i;

    BitSet small(10, &mm);
    small.set(3);
    BitSet big(96, &mm);
    big.set(70);
    big.set(3);
    small.orWith(big);
    EXPECT_EQ(96u, small.size());
    EXPECT_TRUE(small.get(70));
    EXPECT_TRUE(small.get(3));
    // After the union both sets hold bits 3 and 70, so xor leaves nothing.
    small.xorWith(big);
    EXPECT_TRUE(small.allAreCleared());

    BitSet tiny(1, &mm);
    tiny.set(0);
    BitSet wide(64, &mm);
    wide.set(40);
    tiny.andWith(wide);  // grows to 64 bits, then ands both units
    EXPECT_EQ(64u, tiny.size());
    EXPECT_FALSE(tiny.get(0));
    EXPECT_FALSE(tiny.get(40));
}

TEST(BitSet, HashShiftsAndXorsTheBytes) {
    CountingManager mm;
    BitSet empty(0, &mm);
    EXPECT_EQ(0u, empty.hash(7));
    BitSet b(64, &mm);
    b.set(0);
    b.set(9);
    b.set(63);
    // Expected value from the storage bytes in memory order.
    std::uint32_t units[2] = {(1u << 0) | (1u << 9), 1u << 31};
    unsigned char bytes[8];
    std::memcpy(bytes, units, 8);
    XMLSize_t h = 0;
    for (unsigned char c : bytes) h = (h << 1) ^ c;
    for (XMLSize_t mod : {1u, 7u, 101u, 65536u}) EXPECT_EQ(h % mod, b.hash(mod)) << mod;
    // Little-endian storage: bytes 01 02 00 00 00 00 00 80.
    EXPECT_EQ((((1u << 1) ^ 2u) << 6) ^ 0x80u, b.hash(1u << 20));
}

TEST(BitSet, ReturnsItsStorage) {
    CountingManager mm;
    {
        BitSet b(10, &mm);
        // Growing in steps also tests that replaced storage is given back.
        for (XMLSize_t i = 0; i < 500; i += 7) b.set(i);
        BitSet c(b);
        c.orWith(b);
    }
    EXPECT_EQ(0u, mm.outstanding());
}
