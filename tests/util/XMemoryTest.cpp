/*
 * Checks that an object created through a given memory manager is released through that same
 * manager by a plain delete, which names none. Counting one allocation and one release proves it.
 */
#include <gtest/gtest.h>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <cstdlib>

using namespace tavrinc_3_3;

namespace {
class CountingManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override { ++fAllocs; return std::malloc(size); }
    // Null is not counted, so fFrees reflects real blocks only.
    void deallocate(void* p) override { if (p) { ++fFrees; std::free(p); } }
    int fAllocs = 0;
    int fFrees = 0;
};
struct Obj : public XMemory { int fValue = 7; };
}  // namespace

TEST(XMemory, ObjectReturnsToTheManagerThatMadeIt) {
    CountingManager a;
    Obj* o = new (&a) Obj;
    EXPECT_EQ(7, o->fValue);
    EXPECT_EQ(0, reinterpret_cast<std::uintptr_t>(o) % 8);
    delete o;
    EXPECT_EQ(1, a.fAllocs);
    EXPECT_EQ(1, a.fFrees);
}
