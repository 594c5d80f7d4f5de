/*
 * Exercises the library's mutexes through three layers: the XMLMutexLock scope object, XMLMutex
 * and the mutex manager behind XMLPlatformUtils. The fixture initializes the platform before the
 * first test and terminates it after the last, since the process-wide mutex and manager exist only
 * in between. A counting memory manager shows where mutex storage comes from, and threads show
 * exclusion and recursive locking.
 */
#include <gtest/gtest.h>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/MutexManagers/StdMutexMgr.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexLock.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class CountingManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override {
        ++fLive;
        return std::malloc(size);
    }
    void deallocate(void* p) override {
        if (!p) return;
        --fLive;
        std::free(p);
    }
    // Blocks currently handed out, so zero means that nothing is missing.
    std::atomic<int> fLive{0};
};

class MutexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

}  // namespace

TEST_F(MutexTest, AtomicMutexExistsAndIsRecursive) {
    ASSERT_NE(nullptr, XMLPlatformUtils::fgAtomicMutex);
    XMLMutexLock outer(XMLPlatformUtils::fgAtomicMutex);
    XMLMutexLock inner(XMLPlatformUtils::fgAtomicMutex);  // same thread locks again
    SUCCEED();
}

TEST_F(MutexTest, MutexComesFromAndReturnsToItsManager) {
    CountingManager mgr;
    {
        XMLMutex m(&mgr);
        EXPECT_EQ(1, mgr.fLive.load());
        m.lock();
        m.lock();
        m.unlock();
        m.unlock();
    }
    EXPECT_EQ(0, mgr.fLive.load());

    // Placement new takes the object from mgr as well, so the count is 2: the object and the mutex
    // inside it.
    XMLMutex* onHeap = new (&mgr) XMLMutex(&mgr);
    EXPECT_EQ(2, mgr.fLive.load());
    delete onHeap;
    EXPECT_EQ(0, mgr.fLive.load());
}

TEST_F(MutexTest, LockExcludesOtherThreads) {
    XMLMutex m;
    long counter = 0;
    const int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                XMLMutexLock lock(&m);
                // A non-recursive mutex would deadlock here.
                XMLMutexLock again(&m);
                // A plain long, so only the mutex keeps increments from being lost. The total must
                // be 4 * 20000 = 80000.
                ++counter;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(static_cast<long>(kThreads) * kRounds, counter);
}

TEST_F(MutexTest, LockIsHeldUntilTheLockObjectEnds) {
    XMLMutex m;
    std::atomic<bool> acquired{false};
    std::thread other;
    {
        XMLMutexLock lock(&m);
        // Blocks in its lock until the scope below ends.
        other = std::thread([&] {
            XMLMutexLock l(&m);
            acquired = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(acquired.load());
    }
    // Joined after the scope, because joining while the lock is held would deadlock.
    other.join();
    EXPECT_TRUE(acquired.load());
}

TEST_F(MutexTest, NullMutexAndNullHandlesAreIgnored) {
    XMLMutexLock nothing(nullptr);
    XMLPlatformUtils::lockMutex(nullptr);
    XMLPlatformUtils::unlockMutex(nullptr);
    XMLPlatformUtils::closeMutex(nullptr);
    StdMutexMgr mgr;
    mgr.lock(nullptr);
    mgr.unlock(nullptr);
    mgr.release(nullptr, XMLPlatformUtils::fgMemoryManager);
}

TEST_F(MutexTest, FactoryMakesAStdMutexMgr) {
    CountingManager mgr;
    XMLMutexMgr* made = XMLPlatformUtils::makeMutexMgr(&mgr);
    EXPECT_NE(nullptr, dynamic_cast<StdMutexMgr*>(made));
    EXPECT_EQ(1, mgr.fLive.load());
    // The manager object is the first block and the mutex handle the second.
    void* h = made->create(&mgr);
    EXPECT_EQ(2, mgr.fLive.load());
    made->lock(h);
    made->lock(h);
    made->unlock(h);
    made->unlock(h);
    // Released before its manager is deleted, and with the memory manager that created it.
    made->release(h, &mgr);
    delete made;
    EXPECT_EQ(0, mgr.fLive.load());
}
