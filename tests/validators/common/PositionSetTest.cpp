/*
 * Tests a bit set of fixed size that has two ways of storing its bits. Up to 128 positions are
 * kept inline; larger sets use slots for chunks of 1024 bits, and a chunk is allocated when a bit
 * in it is first set. The tests read the contents back with bitsOf and compare hashes with values
 * worked out from the word formula. Equality, hashing and union must depend on the bits alone,
 * whichever chunks happen to exist.
 */
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/PositionSet.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class PositionSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Collects the set positions in ascending order, beginning the search at start: for a set of 1 and
// 4999, start 2 leaves 4999.
std::vector<XMLSize_t> bitsOf(const PositionSet& set, XMLSize_t start = 0) {
    std::vector<XMLSize_t> out;
    PositionSetEnumerator it(&set, start);
    while (it.hasMoreElements()) out.push_back(it.nextElement());
    return out;
}

// Unsigned arithmetic wraps modulo 2^32 just as the hash does, so large powers can be compared
// directly. For n = 0 the result is 1.
uint32_t pow31(unsigned n) {
    uint32_t p = 1;
    while (n--) p *= 31u;
    return p;
}

}  // namespace

TEST_F(PositionSetTest, InlineUpTo128Positions) {
    PositionSet set(128);
    EXPECT_TRUE(set.isInline());
    EXPECT_EQ(set.getChunkSlotCount(), 0u);
    set.setBit(0);
    set.setBit(127);
    EXPECT_TRUE(set.getBit(127));
    EXPECT_FALSE(set.getBit(126));
    EXPECT_EQ(set.getAllocatedChunkCount(), 0u);
    // The size itself is already out of range, for reading as well as writing: valid positions are
    // 0 to 127.
    EXPECT_THROW(set.setBit(128), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(set.getBit(128), ArrayIndexOutOfBoundsException);
    EXPECT_EQ(bitsOf(set), (std::vector<XMLSize_t>{0, 127}));
    EXPECT_EQ(set.countBits(), 2u);
}

TEST_F(PositionSetTest, ChunkedAbove128Positions) {
    // This is the smallest size that uses chunks: one slot exists, but nothing is allocated until
    // a bit is set.
    PositionSet set(129);
    EXPECT_FALSE(set.isInline());
    EXPECT_EQ(set.getChunkSlotCount(), 1u);
    EXPECT_EQ(set.getAllocatedChunkCount(), 0u);
    EXPECT_TRUE(set.isEmpty());
    set.setBit(128);
    EXPECT_EQ(set.getAllocatedChunkCount(), 1u);
    EXPECT_TRUE(set.getBit(128));
    // The chunk has room for 1024 bits, yet the limit remains the declared size of 129.
    EXPECT_THROW(set.setBit(129), ArrayIndexOutOfBoundsException);

    // Chunks are allocated only where bits are set.
    PositionSet big(5000);
    // 5000 / 1024 rounded up gives 5 slots. Bit 4999 falls in the last and bit 1 in the first, so
    // the three between stay empty.
    EXPECT_EQ(big.getChunkSlotCount(), 5u);
    big.setBit(4999);
    big.setBit(1);
    EXPECT_EQ(big.getAllocatedChunkCount(), 2u);
    EXPECT_EQ(bitsOf(big), (std::vector<XMLSize_t>{1, 4999}));
    EXPECT_EQ(bitsOf(big, 2), (std::vector<XMLSize_t>{4999}));
    big.zeroBits();
    EXPECT_EQ(big.getAllocatedChunkCount(), 0u);
    EXPECT_TRUE(big.isEmpty());
}

TEST_F(PositionSetTest, HashFollowsTheWordFormula) {
    // h = 0; for each 32-bit word, h = h * 31 + word.
    PositionSet small(100);
    small.setBit(0);
    small.setBit(33);
    // Bit 0 makes word 0 equal to 1 and bit 33 makes word 1 equal to 2. Words 2 and 3 are zero but
    // still multiply, so h runs 1, 33, 1023, 31713.
    EXPECT_EQ(small.hashCode(), ((1u * 31u + 2u) * 31u + 0u) * 31u + 0u);

    // One chunk of 32 words: bit 0 in word 0.
    PositionSet one(129);
    one.setBit(0);
    EXPECT_EQ(one.hashCode(), pow31(31));

    // An absent chunk counts as 32 zero words.
    PositionSet two(2048);
    two.setBit(0);
    // Two chunks make 64 words, so the 1 from word 0 is multiplied by 31 another 63 times. Bit
    // 1024 below opens word 32, which leaves 31 multiplications.
    EXPECT_EQ(two.hashCode(), pow31(63));
    PositionSet second(2048);
    second.setBit(1024);
    EXPECT_EQ(second.hashCode(), pow31(31));
}

TEST_F(PositionSetTest, UnionEqualityAndAssignment) {
    // One size is stored inline, the other in chunks. With 3000 positions, bits 3 and 2999 lie in
    // different chunks, so the union must allocate one that a lacks.
    for (XMLSize_t size : {XMLSize_t(64), XMLSize_t(3000)}) {
        SCOPED_TRACE(size);
        PositionSet a(size), b(size);
        a.setBit(3);
        b.setBit(size - 1);
        EXPECT_NE(a, b);
        a |= b;
        EXPECT_EQ(bitsOf(a), (std::vector<XMLSize_t>{3, size - 1}));
        PositionSet c(a);
        EXPECT_EQ(c, a);
        EXPECT_EQ(c.hashCode(), a.hashCode());
        EXPECT_EQ(c.mixedHash(), a.mixedHash());
        PositionSet d(size);
        d = b;
        EXPECT_EQ(d, b);
        d.zeroBits();
        EXPECT_TRUE(d.isEmpty());
        PositionSet e(size);
        // A set that was filled and cleared must equal one that was never touched.
        EXPECT_EQ(d, e);
    }
    // The mixed hash tells apart sparse sets the word hash confuses: one
    // bit at the top of different words.
    PositionSet p(3000), q(3000);
    p.setBit(31);
    q.setBit(63);
    // Each set has one word equal to 2^31. Multiplying that by an odd number such as 31 gives 2^31
    // again modulo 2^32, so the word's place has no effect on the hash.
    EXPECT_EQ(p.hashCode(), q.hashCode());
    EXPECT_NE(p.mixedHash(), q.mixedHash());

    PositionSet small(10), large(200);
    // Assignment and union need equal sizes and throw otherwise, while comparing sets of different
    // sizes simply finds them unequal.
    EXPECT_THROW(small = large, RuntimeException);
    EXPECT_THROW(small |= large, RuntimeException);
    EXPECT_NE(small, large);
}
