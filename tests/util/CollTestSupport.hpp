// Helpers shared by the collection tests: a memory manager that counts and
// checks every block, and small elements that count their destruction.
#ifndef TAVRIN_TESTS_UTIL_COLLTESTSUPPORT_HPP
#define TAVRIN_TESTS_UTIL_COLLTESTSUPPORT_HPP

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLException.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace colltest {

using namespace tavrinc_3_3;

/// Every block it hands out must come back exactly once.
class CountingManager : public MemoryManager {
public:
    ~CountingManager() override { EXPECT_TRUE(fLive.empty()) << fLive.size() << " blocks not returned"; }
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override {
        void* const p = std::malloc(size ? size : 1);
        fLive.insert(p);
        ++fAllocs;
        return p;
    }
    void deallocate(void* p) override {
        if (!p) return;
        EXPECT_EQ(1u, fLive.erase(p)) << "block freed twice or not ours";
        ++fFrees;
        std::free(p);
    }
    std::size_t outstanding() const { return fLive.size(); }

    std::set<void*> fLive;
    int fAllocs = 0;
    int fFrees = 0;
};

/// Element that counts its destructions in a caller's counter.
struct Counted : public XMemory {
    Counted(int value, int* deaths) : fValue(value), fDeaths(deaths) {}
    ~Counted() { if (fDeaths) ++*fDeaths; }
    int fValue;
    int* fDeaths;
};

/// Runs f and returns the code of the exception of type E it throws;
/// fails the test when nothing or something else is thrown.
template <class E, class F>
XMLExcepts::Codes codeOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.getCode();
    } catch (...) {
        ADD_FAILURE() << "unexpected exception type";
        return XMLExcepts::NoError;
    }
    ADD_FAILURE() << "nothing thrown";
    return XMLExcepts::NoError;
}

inline std::u16string str(const XMLCh* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace colltest

#endif
