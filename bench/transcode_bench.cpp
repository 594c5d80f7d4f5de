// Decoding throughput of the built-in transcoders, in bytes of input per
// second, over 64 KiB inputs decoded in 16 KiB-character blocks as the
// reader does.
#include <benchmark/benchmark.h>

#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Ties library start-up and shutdown to an object's lifetime, so one static instance keeps the
// library running across the benchmarks.
struct Platform {
    Platform() { XMLPlatformUtils::Initialize(); }
    ~Platform() { XMLPlatformUtils::Terminate(); }
};

// With ASCII text, where a byte gives one character, an input near this size needs at least four
// calls of at most 16384 characters.
const std::size_t gInputSize = 64 * 1024;
const std::size_t gBlockChars = 16 * 1024;

// Appends whole units only, so no character is cut at the end: a 56-byte unit fits 1170 times,
// giving 65520 bytes rather than 65536. The unit must not be empty, or the size never grows and
// the loop never ends.
std::vector<XMLByte> repeatTo(const std::string& unit) {
    std::vector<XMLByte> out;
    while (out.size() + unit.size() <= gInputSize) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

Platform& platform() {
    // Built on the first call and destroyed at program exit, so initialisation happens once
    // however many benchmarks run.
    static Platform thePlatform;
    return thePlatform;
}

void runDecode(benchmark::State& state, const XMLCh* encoding, const std::vector<XMLByte>& input) {
    // Must come first, because the transcoder service is reached through a static pointer of the
    // library.
    platform();
    XMLTransService::Codes code;
    XMLTranscoder* trans = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding, code, gBlockChars);
    if (!trans) {
        state.SkipWithError("no transcoder");
        return;
    }
    std::vector<XMLCh> out(gBlockChars);
    // Holds one entry per output character, so it must be as long as the output buffer.
    std::vector<unsigned char> sizes(gBlockChars);
    for (auto _ : state) {
        std::size_t done = 0;
        while (done < input.size()) {
            XMLSize_t eaten = 0;
            const XMLSize_t n = trans->transcodeFrom(input.data() + done, input.size() - done, out.data(),
                                                     out.size(), eaten, sizes.data());
            // Keeps the result observable, so the optimiser cannot discard the decoding.
            benchmark::DoNotOptimize(n);
            // Without progress the offset would stay put and the loop would spin forever.
            if (eaten == 0) break;
            done += eaten;
        }
        benchmark::ClobberMemory();
    }
    // Counts source bytes, not characters produced, so a UTF-16 character counts two bytes and a
    // CJK one in UTF-8 three.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
    delete trans;
}

void BM_UTF8_Ascii(benchmark::State& state) {
    // Static, so the repeated calls the benchmark library makes to settle on an iteration count
    // reuse the same bytes.
    static const std::vector<XMLByte> input =
        repeatTo("<item id=\"42\">The quick brown fox jumps over the lazy dog.</item>\n");
    runDecode(state, u"UTF-8", input);
}

// The same without the SSE2 copy.
void BM_UTF8_Ascii_Portable(benchmark::State& state) {
    static const std::vector<XMLByte> input =
        repeatTo("<item id=\"42\">The quick brown fox jumps over the lazy dog.</item>\n");
    // Starts the library before the flag is touched, so start-up inside runDecode cannot overwrite
    // the forced value.
    platform();
    const bool sse2 = XMLPlatformUtils::fgSSE2ok;
    XMLPlatformUtils::fgSSE2ok = false;
    runDecode(state, u"UTF-8", input);
    // The flag is global, so it is put back for the benchmarks that run afterwards.
    XMLPlatformUtils::fgSSE2ok = sse2;
}

// The literal is broken before an "e" that follows a hex escape, because the escape would
// otherwise take that letter as another hex digit.
void BM_UTF8_MixedLatin(benchmark::State& state) {
    // French/German prose: mostly ASCII with frequent two-byte letters.
    static const std::vector<XMLByte> input = repeatTo(
        "<p>D\xC3\xA9j\xC3\xA0 vu: \xC3\xA0 la fa\xC3\xA7on de na\xC3\xAFve fianc\xC3\xA9"
        "e, Gr\xC3\xBC\xC3\x9F" "e aus M\xC3\xBCnchen.</p>\n");
    runDecode(state, u"UTF-8", input);
}

void BM_UTF8_CJK(benchmark::State& state) {
    // Japanese text: three-byte characters with ASCII markup.
    static const std::vector<XMLByte> input = repeatTo(
        "<t>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7"
        "\xE3\x81\x99\xE3\x80\x82\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAF\xE5\xA4\xA7\xE3\x81\x8D"
        "\xE3\x81\x84\xE3\x80\x82</t>\n");
    runDecode(state, u"UTF-8", input);
}

void BM_UTF16LE(benchmark::State& state) {
    std::string unit;
    for (char16_t c : std::u16string(u"<item id=\"42\">Gr\u00FC\u00DFe \u65E5\u672C</item>\n")) {
        // Low byte first: U+65E5 becomes E5 65.
        unit.push_back(static_cast<char>(c & 0xFF));
        unit.push_back(static_cast<char>(c >> 8));
    }
    static const std::vector<XMLByte> input = repeatTo(unit);
    runDecode(state, u"UTF-16LE", input);
}

void BM_UTF16BE(benchmark::State& state) {
    std::string unit;
    for (char16_t c : std::u16string(u"<item id=\"42\">Gr\u00FC\u00DFe \u65E5\u672C</item>\n")) {
        // High byte first: U+65E5 becomes 65 E5.
        unit.push_back(static_cast<char>(c >> 8));
        unit.push_back(static_cast<char>(c & 0xFF));
    }
    static const std::vector<XMLByte> input = repeatTo(unit);
    runDecode(state, u"UTF-16BE", input);
}

}  // namespace

BENCHMARK(BM_UTF8_Ascii);
BENCHMARK(BM_UTF8_Ascii_Portable);
BENCHMARK(BM_UTF8_MixedLatin);
BENCHMARK(BM_UTF8_CJK);
BENCHMARK(BM_UTF16LE);
BENCHMARK(BM_UTF16BE);

BENCHMARK_MAIN();
