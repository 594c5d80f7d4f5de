// Character classification, buffer appends and string-pool lookups.
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/XMLChar.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XMLUniCharacter.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Times small string operations over inputs prepared ahead of each timed loop. The classification
// benchmarks share the mixed name text from makeNameText, and the pool benchmarks share the
// numbered names from poolName. Buffer and pool benchmarks call ensurePlatform before creating
// their objects. Results are summed or kept in a local and passed to DoNotOptimize, so the
// measured work cannot be dropped.
struct Platform {
    Platform() { XMLPlatformUtils::Initialize(); }
    ~Platform() { XMLPlatformUtils::Terminate(); }
};

// The platform starts on the first call and ends when statics are destroyed at exit, so repeated
// calls cost next to nothing.
void ensurePlatform() { static Platform platform; }

// Element and attribute names separated by spaces, with some non-ASCII ones.
std::u16string makeNameText(std::size_t units) {
    // The eight entries must match the modulus in the loop below. With its separating space each,
    // one round is 47 units.
    static const char16_t* const names[] = {u"item", u"xs:element", u"price-list", u"_id",
                                            u"\u00E9t\u00E9", u"\u540D\u524D", u"a.b.c", u"x1"};
    std::u16string text;
    // Stops after a whole name, so the text can run past the request: 65536 units asked for gives
    // 65545, made of 1394 full rounds and three more names.
    for (std::size_t i = 0; text.size() < units; ++i) {
        text += names[i % 8];
        text += u' ';
    }
    return text;
}

// Different numbers give different names, for example 42 gives "urn:example:ns42". The digits are
// ASCII, so widening each char is enough.
std::u16string poolName(int i) {
    std::u16string s = u"urn:example:ns";
    for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
    return s;
}

// Splits text into names the way a scanner does: first char, then name chars.
template <class C>
void BM_ScanNames(benchmark::State& state) {
    const std::u16string text = makeNameText(64 * 1024);
    for (auto _ : state) {
        std::size_t names = 0;
        const XMLCh* p = text.data();
        const XMLCh* const end = p + text.size();
        while (p < end) {
            if (C::isFirstNameChar(*p)) {
                // The first character has a narrower test than the rest: '-' and digits may
                // continue a name but not start one. Consuming it here also guarantees progress.
                ++p;
                while (p < end && C::isNameChar(*p)) ++p;
                ++names;
            } else {
                // Steps over separators and anything else that cannot start a name; without it the
                // scan would never end.
                ++p;
            }
        }
        benchmark::DoNotOptimize(names);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * sizeof(XMLCh));
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK_TEMPLATE(BM_ScanNames, XMLChar1_0);
BENCHMARK_TEMPLATE(BM_ScanNames, XMLChar1_1);

void BM_ContentChars(benchmark::State& state) {
    const std::u16string text = makeNameText(64 * 1024);
    for (auto _ : state) {
        std::size_t plain = 0;
        for (XMLCh ch : text) plain += XMLChar1_0::isPlainContentChar(ch);
        benchmark::DoNotOptimize(plain);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ContentChars);

void BM_IsValidName1_1(benchmark::State& state) {
    // The fifth name holds a surrogate pair (U+10000) between two letters, so it is 4 units long
    // and exercises the pair handling. The item count below is a literal 6 and must follow the
    // size of this array.
    const std::u16string names[] = {u"item", u"xs:element", u"price-list", u"\u540D\u524D",
                                    u"a\xD800\xDC00z", u"verylongelementname_with_parts"};
    for (auto _ : state) {
        int valid = 0;
        for (const auto& n : names) valid += XMLChar1_1::isValidName(n.c_str(), n.size());
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_IsValidName1_1);

void BM_UniCategory(benchmark::State& state) {
    const std::u16string text = makeNameText(64 * 1024);
    for (auto _ : state) {
        unsigned sum = 0;
        for (XMLCh ch : text) sum += XMLUniCharacter::getType(ch);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UniCategory);

void BM_BufferAppendChar(benchmark::State& state) {
    ensurePlatform();
    XMLBuffer buf;
    const std::size_t n = 64 * 1024;
    for (auto _ : state) {
        // Without the reset the text would grow with every iteration.
        buf.reset();
        // The mask cycles through the 16 letters 'a' to 'p'.
        for (std::size_t i = 0; i < n; ++i) buf.append(static_cast<XMLCh>(u'a' + (i & 15)));
        benchmark::DoNotOptimize(buf.getRawBuffer());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BufferAppendChar);

void BM_BufferAppendChunk(benchmark::State& state) {
    ensurePlatform();
    const std::u16string chunk(static_cast<std::size_t>(state.range(0)), u'x');
    XMLBuffer buf;
    const std::size_t total = 64 * 1024;
    for (auto _ : state) {
        buf.reset();
        // Makes 8192 appends for chunks of 8 and 1024 for chunks of 64. The size must be nonzero,
        // or the loop never ends, and must divide total, or more is appended than the byte count
        // reports.
        for (std::size_t done = 0; done < total; done += chunk.size()) buf.append(chunk.data(), chunk.size());
        benchmark::DoNotOptimize(buf.getRawBuffer());
    }
    state.SetBytesProcessed(state.iterations() * total * sizeof(XMLCh));
}
BENCHMARK(BM_BufferAppendChunk)->Arg(8)->Arg(64);

void BM_PoolGetId(benchmark::State& state) {
    ensurePlatform();
    XMLStringPool pool;
    std::vector<std::u16string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(poolName(i));
        // Filled before timing, so each lookup below finds its name.
        pool.addOrFind(names.back().c_str());
    }
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& n : names) sum += pool.getId(n.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_PoolGetId);

void BM_PoolAddOrFindExisting(benchmark::State& state) {
    ensurePlatform();
    XMLStringPool pool;
    std::vector<std::u16string> names;
    for (int i = 0; i < 1000; ++i) {
        names.push_back(poolName(i));
        pool.addOrFind(names.back().c_str());
    }
    for (auto _ : state) {
        unsigned sum = 0;
        // The names are all in the pool already, so this times the finding side of addOrFind and
        // the pool does not grow.
        for (const auto& n : names) sum += pool.addOrFind(n.c_str());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_PoolAddOrFindExisting);

void BM_PoolGetValueForId(benchmark::State& state) {
    ensurePlatform();
    XMLStringPool pool;
    // The 1000 names are distinct, so each takes its own entry.
    for (int i = 0; i < 1000; ++i) pool.addOrFind(poolName(i).c_str());
    for (auto _ : state) {
        const XMLCh* last = nullptr;
        // Relies on the pool numbering its entries from 1, in step with the 1000 names added
        // above; change both counts and the item count together.
        for (unsigned id = 1; id <= 1000; ++id) last = pool.getValueForId(id);
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PoolGetValueForId);

}  // namespace

BENCHMARK_MAIN();
