// Collections: string-keyed hash table lookups and insertions, vector
// appends, compared with the standard containers.
#include <benchmark/benchmark.h>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/StringHasher.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Times filling and querying string-keyed hash tables and appending to vectors, with the library
// containers and the standard ones doing similar work. The hash benchmarks take keys from
// makeNames and values from a local vector of Item, so both sides see the same keys in the same
// order. The library containers get their memory through MallocManager, which must outlive them
// and is therefore declared before them in each benchmark that uses it.
class MallocManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    // malloc(0) may return null, so an empty request is raised to one byte.
    void* allocate(XMLSize_t size) override { return std::malloc(size ? size : 1); }
    void deallocate(void* p) override { std::free(p); }
};

struct Item : public XMemory {
    int fValue = 0;
};

// Builds n repeatable keys by scrambling i, writing the result in base 26 with the lowest digit
// first, then adding the last decimal digit of i. With a 64-bit size_t, i = 1 gives v = 427799,
// digits 21, 21, 8, 24, and so "elementvviy1"; i = 0 adds no letters and gives "element0". Keys
// stay distinct while i is below the prime 1000003.
std::vector<std::u16string> makeNames(std::size_t n) {
    std::vector<std::u16string> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::u16string s = u"element";
        for (std::size_t v = i * 2654435761u % 1000003; v; v /= 26) s += char16_t(u'a' + v % 26);
        s += char16_t(u'0' + i % 10);
        names.push_back(s);
    }
    return names;
}

void BM_RefHashTablePut(benchmark::State& state) {
    MallocManager mm;
    const auto names = makeNames(state.range(0));
    std::vector<Item> items(names.size());
    for (auto _ : state) {
        // Built and destroyed inside the loop, so set-up and teardown are timed with the
        // insertions. The table gets pointers into items, which keeps ownership.
        RefHashTableOf<Item> table(109, false, &mm);
        for (std::size_t i = 0; i < names.size(); ++i) table.put(names[i].c_str(), &items[i]);
        benchmark::DoNotOptimize(table.getCount());
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_RefHashTablePut)->Arg(100)->Arg(10000);

void BM_UnorderedMapPut(benchmark::State& state) {
    const auto names = makeNames(state.range(0));
    std::vector<Item> items(names.size());
    for (auto _ : state) {
        std::unordered_map<std::u16string, Item*> table;
        // emplace stores its own std::u16string copy of the key, so copying the text is part of
        // this time.
        for (std::size_t i = 0; i < names.size(); ++i) table.emplace(names[i], &items[i]);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_UnorderedMapPut)->Arg(100)->Arg(10000);

void BM_RefHashTableGet(benchmark::State& state) {
    MallocManager mm;
    const auto names = makeNames(state.range(0));
    std::vector<Item> items(names.size());
    RefHashTableOf<Item> table(109, false, &mm);
    // Filled before the loop, so only lookups are timed, and each one is for a key that was
    // inserted.
    for (std::size_t i = 0; i < names.size(); ++i) table.put(names[i].c_str(), &items[i]);
    for (auto _ : state) {
        for (const auto& n : names) benchmark::DoNotOptimize(table.get(n.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_RefHashTableGet)->Arg(100)->Arg(10000);

void BM_UnorderedMapGet(benchmark::State& state) {
    const auto names = makeNames(state.range(0));
    std::vector<Item> items(names.size());
    std::unordered_map<std::u16string, Item*> table;
    for (std::size_t i = 0; i < names.size(); ++i) table.emplace(names[i], &items[i]);
    for (auto _ : state) {
        for (const auto& n : names) benchmark::DoNotOptimize(table.find(n));
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_UnorderedMapGet)->Arg(100)->Arg(10000);

void BM_ValueVectorAppend(benchmark::State& state) {
    MallocManager mm;
    for (auto _ : state) {
        ValueVectorOf<unsigned> v(8, &mm);
        for (unsigned i = 0; i < state.range(0); ++i) v.addElement(i);
        benchmark::DoNotOptimize(v.rawData());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueVectorAppend)->Arg(16)->Arg(10000);

void BM_RefVectorAppend(benchmark::State& state) {
    MallocManager mm;
    Item item;
    for (auto _ : state) {
        // The same stack object is appended each time, so the vector must not own its elements.
        RefVectorOf<Item> v(8, false, &mm);
        for (int i = 0; i < state.range(0); ++i) v.addElement(&item);
        benchmark::DoNotOptimize(v.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefVectorAppend)->Arg(16)->Arg(10000);

void BM_StdVectorAppend(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<unsigned> v;
        // Matches the 8 passed to the library vectors.
        v.reserve(8);
        for (unsigned i = 0; i < state.range(0); ++i) v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdVectorAppend)->Arg(16)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
