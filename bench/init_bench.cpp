// Start-up cost: one XMLPlatformUtils::Initialize and Terminate pair, as
// every process (and every test program) pays it, and the registry of named
// regular-expression classes on its own.
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>

#include <benchmark/benchmark.h>

using namespace tavrinc_3_3;

namespace {

void BM_InitializeTerminate(benchmark::State& state) {
    for (auto _ : state) {
        XMLPlatformUtils::Initialize();
        benchmark::DoNotOptimize(RangeTokenMap::instance());
        XMLPlatformUtils::Terminate();
    }
}
BENCHMARK(BM_InitializeTerminate)->Unit(benchmark::kMicrosecond);

// A nested Initialize only counts up: the cost left once the library is up.
void BM_NestedInitialize(benchmark::State& state) {
    XMLPlatformUtils::Initialize();
    for (auto _ : state) {
        XMLPlatformUtils::Initialize();
        XMLPlatformUtils::Terminate();
    }
    XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_NestedInitialize);

// Looking a class up in the finished registry (no lock, no build).
void BM_RegistryLookup(benchmark::State& state) {
    XMLPlatformUtils::Initialize();
    RangeTokenMap* map = RangeTokenMap::instance();
    const XMLCh* const names[] = {u"Lu", u"IsGreek", u"xml:isNameChar", u"ascii:isSpace", u"IsCJKUnifiedIdeographs"};
    unsigned i = 0;
    for (auto _ : state) {
        RangeToken* tok = map->getRange(names[i % 5], (i & 8) != 0);
        ++i;
        benchmark::DoNotOptimize(tok->match(0x3B1));
    }
    XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_RegistryLookup);

}  // namespace

BENCHMARK_MAIN();
