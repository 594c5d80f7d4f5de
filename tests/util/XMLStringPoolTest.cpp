/*
 * Exercises XMLStringPool, which hands out consecutive ids for distinct strings, and
 * XMLSynchronizedStringPool, which layers a growing pool over a constant one. The tests add
 * strings, then read them back by id and by text, and check the bounds on both sides of the valid
 * id range. Id 0 means "not found" throughout, so real ids start at 1. Further tests cover growth
 * of the id array, flushing, and several threads adding the same names at once.
 */
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XMLSynchronizedStringPool.hpp>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// The platform is initialised once for the whole suite, not per test, so the pools built inside
// the test bodies live between Initialize and Terminate.
class XMLStringPoolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Builds distinct, predictable keys: name(12) is u"name12". The digits are ASCII, so widening char
// by char is exact.
std::u16string name(int i) {
    std::u16string s = u"name";
    for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
    return s;
}

// Exposes the id array's capacity.
struct PeekPool : public XMLStringPool {
    // Reads an inherited member, which is why the growth test needs a derived type instead of a
    // plain XMLStringPool.
    unsigned int idCapacity() const { return fIdMapCapacity; }
};

template <class F>
XMLExcepts::Codes illegalArgCode(F&& f) {
    // Other exception types are not caught here, so they escape and fail the calling test instead
    // of being mistaken for NoError.
    try {
        f();
    } catch (const IllegalArgumentException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

}  // namespace

TEST_F(XMLStringPoolTest, IdsStartAtOneAndAreStable) {
    XMLStringPool pool;
    EXPECT_EQ(0u, pool.getStringCount());
    EXPECT_FALSE(pool.exists(0u));
    EXPECT_FALSE(pool.exists(1u));
    EXPECT_EQ(1u, pool.addOrFind(u"alpha"));
    EXPECT_EQ(1u, pool.addOrFind(u"alpha"));
    EXPECT_EQ(2u, pool.addOrFind(u"beta"));
    EXPECT_EQ(2u, pool.getStringCount());
    EXPECT_EQ(1u, pool.getId(u"alpha"));
    EXPECT_EQ(0u, pool.getId(u"gamma"));
    EXPECT_TRUE(pool.exists(u"beta"));
    EXPECT_FALSE(pool.exists(u"gamma"));
    EXPECT_TRUE(pool.exists(2u));
    EXPECT_FALSE(pool.exists(3u));

    // The pool keeps its own copy.
    XMLCh buf[] = u"delta";
    const unsigned int id = pool.addOrFind(buf);
    // Overwriting the caller's buffer would show through the pool if it had kept the pointer.
    buf[0] = u'X';
    EXPECT_TRUE(XMLString::equals(u"delta", pool.getValueForId(id)));
    EXPECT_NE(buf, pool.getValueForId(id));

    EXPECT_EQ(XMLExcepts::IllegalStringPoolId, illegalArgCode([&] { pool.getValueForId(0); }));
    // Three strings are stored by now (alpha, beta, delta), so 4 is the first id past the end.
    EXPECT_EQ(XMLExcepts::IllegalStringPoolId, illegalArgCode([&] { pool.getValueForId(4); }));
}

TEST_F(XMLStringPoolTest, EmptyStringIsAnOrdinaryEntry) {
    XMLStringPool pool(7);
    EXPECT_EQ(1u, pool.addOrFind(u""));
    EXPECT_EQ(1u, pool.getId(u""));
    EXPECT_TRUE(XMLString::equals(u"", pool.getValueForId(1)));
}

TEST_F(XMLStringPoolTest, IdArrayGrowsByHalfWhenFull) {
    PeekPool pool;
    EXPECT_EQ(64u, pool.idCapacity());
    // With ids starting at 1, slot 0 holds no string and 64 slots take 63 strings. Id 64 needs a
    // new slot, giving 64 + 32 = 96; id 96 in turn gives 96 + 48 = 144.
    for (int i = 1; i <= 63; ++i) pool.addOrFind(name(i).c_str());
    EXPECT_EQ(64u, pool.idCapacity());
    EXPECT_EQ(64u, pool.addOrFind(name(64).c_str()));  // the 64th addition grows it
    EXPECT_EQ(96u, pool.idCapacity());
    for (int i = 65; i <= 96; ++i) pool.addOrFind(name(i).c_str());
    EXPECT_EQ(144u, pool.idCapacity());
    pool.flushAll();
    EXPECT_EQ(144u, pool.idCapacity());  // kept across a flush
}

TEST_F(XMLStringPoolTest, GrowsPastTheInitialIdArray) {
    XMLStringPool pool(3);  // small modulus: the hash table rehashes too
    for (int i = 1; i <= 500; ++i) ASSERT_EQ(static_cast<unsigned>(i), pool.addOrFind(name(i).c_str()));
    EXPECT_EQ(500u, pool.getStringCount());
    for (int i = 1; i <= 500; ++i) {
        ASSERT_EQ(static_cast<unsigned>(i), pool.getId(name(i).c_str()));
        ASSERT_TRUE(XMLString::equals(name(i).c_str(), pool.getValueForId(i)));
    }
}

TEST_F(XMLStringPoolTest, FlushAllRestartsIds) {
    XMLStringPool pool;
    for (int i = 1; i <= 100; ++i) pool.addOrFind(name(i).c_str());
    pool.flushAll();
    EXPECT_EQ(0u, pool.getStringCount());
    EXPECT_EQ(0u, pool.getId(name(1).c_str()));
    EXPECT_FALSE(pool.exists(1u));
    EXPECT_EQ(1u, pool.addOrFind(u"again"));
    // The string had id 1 before the flush and gets 2 now: ids follow the order of insertion since
    // the last flush.
    EXPECT_EQ(2u, pool.addOrFind(name(1).c_str()));
}

TEST_F(XMLStringPoolTest, SynchronizedPoolOffsetsItsIds) {
    XMLStringPool constPool;
    for (int i = 1; i <= 5; ++i) constPool.addOrFind(name(i).c_str());

    // The constant pool's five strings keep ids 1 to 5, and the own part continues from there, so
    // its first string is seen as 6.
    XMLSynchronizedStringPool pool(&constPool);
    EXPECT_EQ(5u, pool.getStringCount());
    EXPECT_EQ(6u, pool.addOrFind(u"first"));
    EXPECT_TRUE(XMLString::equals(u"first", pool.getValueForId(6)));
    // The constant pool is consulted before adding; otherwise this name would get a second id, 7.
    EXPECT_EQ(3u, pool.addOrFind(name(3).c_str()));  // the constant pool's id
    EXPECT_EQ(3u, pool.getId(name(3).c_str()));
    EXPECT_TRUE(XMLString::equals(name(2).c_str(), pool.getValueForId(2)));
    EXPECT_EQ(6u, pool.getId(u"first"));
    EXPECT_EQ(0u, pool.getId(u"unknown"));
    EXPECT_EQ(7u, pool.addOrFind(u"second"));
    EXPECT_EQ(7u, pool.getStringCount());
    EXPECT_EQ(5u, constPool.getStringCount());  // untouched

    EXPECT_FALSE(pool.exists(0u));
    EXPECT_TRUE(pool.exists(5u));
    EXPECT_TRUE(pool.exists(7u));
    EXPECT_FALSE(pool.exists(8u));
    EXPECT_TRUE(pool.exists(name(4).c_str()));
    EXPECT_TRUE(pool.exists(u"second"));
    EXPECT_FALSE(pool.exists(u"third"));
    EXPECT_EQ(XMLExcepts::IllegalStringPoolId, illegalArgCode([&] { pool.getValueForId(0); }));
    EXPECT_EQ(XMLExcepts::IllegalStringPoolId, illegalArgCode([&] { pool.getValueForId(8); }));

    // Flushing clears the own part only.
    pool.flushAll();
    EXPECT_EQ(5u, pool.getStringCount());
    EXPECT_EQ(0u, pool.getId(u"first"));
    EXPECT_EQ(4u, pool.getId(name(4).c_str()));
    EXPECT_EQ(6u, pool.addOrFind(u"second"));
}

TEST_F(XMLStringPoolTest, SynchronizedPoolWithEmptyConstantPool) {
    XMLStringPool constPool;
    // With an empty constant pool the offset is 0, and id 0 must still be rejected.
    XMLSynchronizedStringPool pool(&constPool, 17);
    EXPECT_EQ(1u, pool.addOrFind(u"a"));
    EXPECT_TRUE(XMLString::equals(u"a", pool.getValueForId(1)));
    EXPECT_EQ(XMLExcepts::IllegalStringPoolId, illegalArgCode([&] { pool.getValueForId(0); }));
}

TEST_F(XMLStringPoolTest, SynchronizedPoolUnderConcurrentAdds) {
    XMLStringPool constPool;
    constPool.addOrFind(u"shared");
    XMLSynchronizedStringPool pool(&constPool);

    const int kThreads = 4;
    const int kNames = 300;
    // Sized before the threads start, and each thread writes to its own row, so the results need
    // no lock.
    std::vector<std::vector<unsigned int>> ids(kThreads, std::vector<unsigned int>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kNames; ++i) {
                // Every thread adds the same names, in a different order.
                const int n = (i * 7 + t * 31) % kNames;
                // 7 and 300 share no factor, so n takes each value from 0 to 299 once per thread;
                // t * 31 shifts the starting point.
                ids[t][n] = pool.addOrFind(name(n).c_str());
                EXPECT_EQ(1u, pool.addOrFind(u"shared"));
            }
        });
    }
    for (auto& th : threads) th.join();

    // 300 names plus "shared" make 301; a larger count would mean that two threads had both
    // inserted the same name.
    EXPECT_EQ(static_cast<unsigned>(kNames + 1), pool.getStringCount());
    for (int n = 0; n < kNames; ++n) {
        for (int t = 1; t < kThreads; ++t) ASSERT_EQ(ids[0][n], ids[t][n]);
        // Id 1 belongs to "shared" in the constant pool.
        ASSERT_GT(ids[0][n], 1u);
        ASSERT_TRUE(XMLString::equals(name(n).c_str(), pool.getValueForId(ids[0][n])));
    }
}
