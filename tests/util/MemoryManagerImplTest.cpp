#include <gtest/gtest.h>

#include <tavrin/util/MemoryManagerImpl.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>

#include <cstdint>
#include <cstring>

using namespace tavrinc_3_3;

TEST(MemoryManagerImpl, AllocatesAndFrees) {
    MemoryManagerImpl mgr;
    EXPECT_EQ(&mgr, mgr.getExceptionMemoryManager());
    void* p = mgr.allocate(100);
    ASSERT_NE(nullptr, p);
    std::memset(p, 0xAB, 100);
    mgr.deallocate(p);
    void* z = mgr.allocate(0);
    mgr.deallocate(z);
    mgr.deallocate(nullptr);  // ignored
}

#if !defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer an impossible request ends the process instead of
// failing inside the allocation operator, so this only runs without it.
TEST(MemoryManagerImpl, ExhaustionThrowsOutOfMemory) {
    MemoryManagerImpl mgr;
    try {
        mgr.allocate(SIZE_MAX / 2);
        FAIL() << "expected OutOfMemoryException";
    } catch (const OutOfMemoryException& e) {
        EXPECT_EQ(267, static_cast<int>(e.getCode()));
    }
}
#endif
