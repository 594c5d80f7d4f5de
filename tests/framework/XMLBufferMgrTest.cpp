/*
 * Checks a pool that lends out 32 reusable text buffers. A buffer is taken with bidOnBuffer,
 * filled, and given back with releaseBuffer or by a guard object at the end of its scope. Misuse
 * raises exceptions, which a helper turns into codes to compare.
 */
#include <tavrin/framework/XMLBufBid.hpp>
#include <tavrin/framework/XMLBufferMgr.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class XMLBufferMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Gives the code of a RuntimeException, or NoError when nothing is thrown; exceptions of other
// types pass through.
template <class F>
XMLExcepts::Codes runtimeCode(F&& f) {
    try {
        f();
    } catch (const RuntimeException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

}  // namespace

TEST_F(XMLBufferMgrTest, ThirtyTwoBuffersThenNoMore) {
    XMLBufferMgr mgr;
    EXPECT_EQ(32u, mgr.getBufferCount());
    EXPECT_EQ(32u, mgr.getAvailableBufferCount());

    std::vector<XMLBuffer*> held;
    for (int i = 0; i < 32; ++i) {
        XMLBuffer& buf = mgr.bidOnBuffer();
        EXPECT_TRUE(buf.getInUse());
        EXPECT_TRUE(buf.isEmpty());
        // The text left in here gives the check for an empty buffer after reuse its meaning.
        buf.append(u"used");
        held.push_back(&buf);
    }
    EXPECT_EQ(32u, std::set<XMLBuffer*>(held.begin(), held.end()).size());
    EXPECT_EQ(0u, mgr.getAvailableBufferCount());
    EXPECT_EQ(XMLExcepts::NoMoreBuffersAvailable, runtimeCode([&] { mgr.bidOnBuffer(); }));

    mgr.releaseBuffer(*held[5]);
    EXPECT_FALSE(held[5]->getInUse());
    EXPECT_EQ(1u, mgr.getAvailableBufferCount());
    XMLBuffer& again = mgr.bidOnBuffer();
    // The other 31 are still in use, so the released buffer is the only one that can come back,
    // and it comes back emptied.
    EXPECT_EQ(held[5], &again);
    EXPECT_TRUE(again.isEmpty());
    EXPECT_TRUE(again.getInUse());
}

TEST_F(XMLBufferMgrTest, ForeignBufferIsRejected) {
    XMLBufferMgr mgr;
    XMLBuffer foreign;
    EXPECT_EQ(XMLExcepts::BufferNotFoundManagerPool, runtimeCode([&] { mgr.releaseBuffer(foreign); }));
    XMLBufferMgr other;
    XMLBuffer& theirs = other.bidOnBuffer();
    // This buffer is properly in use, but in another pool; what counts is which pool it belongs
    // to.
    EXPECT_EQ(XMLExcepts::BufferNotFoundManagerPool, runtimeCode([&] { mgr.releaseBuffer(theirs); }));
    other.releaseBuffer(theirs);
}

TEST_F(XMLBufferMgrTest, BidGuardReleasesOnEveryExit) {
    XMLBufferMgr mgr;
    {
        XMLBufBid bid(&mgr);
        bid.append(u"abc");
        EXPECT_EQ(3u, bid.getLen());
        EXPECT_EQ(31u, mgr.getAvailableBufferCount());
    }
    EXPECT_EQ(32u, mgr.getAvailableBufferCount());
    try {
        XMLBufBid bid(&mgr);
        // Unwinding destroys the guard before the handler runs, so the count is back at 32
        // afterwards.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(32u, mgr.getAvailableBufferCount());
}
