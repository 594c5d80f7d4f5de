// Regular expressions: the built-in schema patterns of the datatype
// validators on typical values, pathological patterns on 10,000-character
// values (whole-value matching runs an automaton, so time stays linear),
// compilation, and a search in the full syntax.
#include <benchmark/benchmark.h>

#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/regx/Match.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>

#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// The schema benchmarks hand a pattern and its values to runSchema, which compiles once and times
// only the matching. The compile benchmark instead constructs the expression inside its loop, and
// the search benchmark times matches that fill a Match. Each path calls ensurePlatform before it
// creates an expression, so the benchmarks can run filtered or in any order.
struct PlatformGuard {
    PlatformGuard() { XMLPlatformUtils::Initialize(); }
    ~PlatformGuard() { XMLPlatformUtils::Terminate(); }
};

// The local static is built on the first call and later calls do nothing; its destructor ends the
// platform at program exit.
void ensurePlatform() { static PlatformGuard guard; }

void runSchema(benchmark::State& state, const char16_t* pattern, const std::vector<std::u16string>& values) {
    ensurePlatform();
    RegularExpression re(pattern, u"X");
    // Code units per pass over the values. The NMTOKEN values add up to 5 + 10 + 7 + 5 + 11 + 5 =
    // 43 units, so one iteration reports 6 items and 86 bytes.
    std::size_t units = 0;
    for (const auto& v : values) units += v.size();
    for (auto _ : state) {
        for (const auto& v : values) benchmark::DoNotOptimize(re.matches(v.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
    state.SetBytesProcessed(state.iterations() * units * sizeof(char16_t));
}

void BM_Schema_NMTOKEN(benchmark::State& state) {
    runSchema(state, u"\\c+", {u"token", u"xsd:string", u"a-b.c_d", u"12345", u"not a token", u"\u00e9l\u00e8ve"});
}
BENCHMARK(BM_Schema_NMTOKEN);

void BM_Schema_Language(benchmark::State& state) {
    // "toolonglanguage" has 15 letters against a limit of 8, so the set also times a rejection.
    runSchema(state, u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*",
              {u"en", u"en-US", u"de-CH-1901", u"zh-Hant-TW", u"x-private1", u"toolonglanguage"});
}
BENCHMARK(BM_Schema_Language);

void BM_Schema_Integer(benchmark::State& state) {
    runSchema(state, u"[+\\-]?[0-9]+", {u"0", u"-42", u"+7", u"123456789012", u"5.0", u"2147483647"});
}
BENCHMARK(BM_Schema_Integer);

void BM_Schema_NCName(benchmark::State& state) {
    runSchema(state, u"[\\i-[:]][\\c-[:]]*", {u"local", u"a-long-element-name", u"p:q", u"_x1"});
}
BENCHMARK(BM_Schema_NCName);

void BM_Schema_LongValue(benchmark::State& state) {
    const std::u16string value(std::size_t(state.range(0)), u'x');
    runSchema(state, u"\\c+", {value});
}
BENCHMARK(BM_Schema_LongValue)->Arg(100)->Arg(10000);

void BM_Schema_Pathological(benchmark::State& state, const char16_t* pattern) {
    // The value has no 'b', which the patterns passed in all require at the end, so each match has
    // to fail.
    const std::u16string value(10000, u'a');
    runSchema(state, pattern, {value});
}
BENCHMARK_CAPTURE(BM_Schema_Pathological, alt_star, u"(a|a)*b");
BENCHMARK_CAPTURE(BM_Schema_Pathological, star_star, u"(a*)*b");
BENCHMARK_CAPTURE(BM_Schema_Pathological, plus_plus, u"(a+a+)+b");
BENCHMARK_CAPTURE(BM_Schema_Pathological, counted, u"(a|aa){1,100}(a*)*b");

void BM_Compile_Language(benchmark::State& state) {
    ensurePlatform();
    for (auto _ : state) {
        RegularExpression re(u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"X");
        // Passing the address keeps the otherwise unused object from being optimized away.
        benchmark::DoNotOptimize(&re);
    }
}
BENCHMARK(BM_Compile_Language);

void BM_Search_Email(benchmark::State& state) {
    ensurePlatform();
    std::u16string text;
    // Each repeat adds 27 units, so 1350 units of filler precede the only '@' in the text.
    for (int i = 0; i < 50; ++i) text += u"some words of filler text, ";
    text += u"write to someone@example.com today";
    RegularExpression re(u"(\\w+)@(\\w+)\\.com");
    for (auto _ : state) {
        Match m;
        benchmark::DoNotOptimize(re.matches(text.c_str(), &m));
    }
    state.SetBytesProcessed(state.iterations() * text.size() * sizeof(char16_t));
}
BENCHMARK(BM_Search_Email);

}  // namespace

BENCHMARK_MAIN();
