// Throughput of XMLReader over a large UTF-8 document, next to a plain
// UTF-8 to UTF-16 decode of the same bytes through the same transcoder.
//
// The document comes from the environment variable TAVRIN_BENCH_DATA_XML
// (for example a data.xml made by the shared corpus generator); without it
// the benchmarks are skipped. The reader loop tokenizes the way a scanner
// does: names through getName, plain attributes straight from the buffer
// through peekPlainAttribute, runs of character data through
// movePlainContentLines, everything else one character at a time, and
// counts the names and content runs it saw.
#include <benchmark/benchmark.h>

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/internal/XMLReader.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLTransService.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

struct Platform {
    Platform() { XMLPlatformUtils::Initialize(); }
    ~Platform() { XMLPlatformUtils::Terminate(); }
};

Platform& platform() {
    static Platform thePlatform;
    return thePlatform;
}

const std::vector<XMLByte>& document() {
    static std::vector<XMLByte> bytes = [] {
        std::vector<XMLByte> b;
        const char* path = std::getenv("TAVRIN_BENCH_DATA_XML");
        if (path) {
            std::ifstream in(path, std::ios::binary);
            b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return b;
    }();
    return bytes;
}

struct Counts {
    std::size_t names = 0;
    std::size_t runs = 0;
    std::size_t chars = 0;
};

// A scanner-like walk over the whole entity.
void tokenize(XMLReader& reader, Counts& counts) {
    XMLBuffer name(1023);
    XMLBuffer text(1 << 16);
    XMLCh ch;
    // The declaration is decoded by itself; switch to its encoding.
    while (reader.getNextChar(ch) && ch != u'>') {
    }
    reader.setEncoding(u"UTF-8");

    while (reader.peekNextChar(ch)) {
        if (ch == u'<') {
            reader.getNextChar(ch);
            reader.skippedChar(u'/');
            name.reset();
            if (reader.getName(name, false)) ++counts.names;
            // Attributes: name = quoted value.
            for (;;) {
                bool skipped = false;
                if (!reader.skipSpaces(skipped, false)) return;
                XMLReader::PlainAttribute att;
                if (reader.peekPlainAttribute(false, att)) {
                    ++counts.names;
                    counts.chars += att.valueLen;
                    reader.skipBufferedUnits(att.length);
                    continue;
                }
                name.reset();
                if (!reader.getName(name, false)) break;
                ++counts.names;
                reader.skippedChar(u'=');
                XMLCh quote;
                if (!reader.skipIfQuote(quote)) break;
                text.reset();
                while (reader.getNextCharIfNot(quote, ch)) text.append(ch);
                reader.skippedChar(quote);
                counts.chars += text.getLen();
            }
            while (reader.getNextChar(ch) && ch != u'>') {
            }
            continue;
        }
        text.reset();
        if (reader.movePlainContentLines(text)) {
            ++counts.runs;
            counts.chars += text.getLen();
        } else {
            reader.getNextChar(ch);
            ++counts.chars;
        }
    }
}

void BM_ReaderTokenize(benchmark::State& state) {
    platform();
    const std::vector<XMLByte>& doc = document();
    if (doc.empty()) {
        state.SkipWithError("set TAVRIN_BENCH_DATA_XML to a UTF-8 document");
        return;
    }
    Counts counts;
    for (auto _ : state) {
        counts = Counts();
        XMLReader* reader = new XMLReader(
            nullptr, u"bench.xml", new BinMemInputStream(doc.data(), doc.size(), BinMemInputStream::ReferenceBuffer),
            XMLReader::OutsideLiteral, XMLReader::GeneralEntity, XMLReader::ExternalSource, false, false);
        tokenize(*reader, counts);
        delete reader;
        benchmark::DoNotOptimize(counts.names);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
    state.counters["names"] = static_cast<double>(counts.names);
    state.counters["runs"] = static_cast<double>(counts.runs);
}
BENCHMARK(BM_ReaderTokenize)->Unit(benchmark::kMillisecond);

// Every character through getNextChar: the per-character path.
void BM_ReaderGetNextChar(benchmark::State& state) {
    platform();
    const std::vector<XMLByte>& doc = document();
    if (doc.empty()) {
        state.SkipWithError("set TAVRIN_BENCH_DATA_XML to a UTF-8 document");
        return;
    }
    for (auto _ : state) {
        XMLReader* reader = new XMLReader(
            nullptr, u"bench.xml", new BinMemInputStream(doc.data(), doc.size(), BinMemInputStream::ReferenceBuffer),
            XMLReader::OutsideLiteral, XMLReader::GeneralEntity, XMLReader::ExternalSource, false, false);
        XMLCh ch;
        std::size_t n = 0;
        while (reader->getNextChar(ch)) ++n;
        delete reader;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ReaderGetNextChar)->Unit(benchmark::kMillisecond);

// The baseline: decode the bytes to UTF-16 in blocks of the reader's size.
void BM_PlainUTF8Decode(benchmark::State& state) {
    platform();
    const std::vector<XMLByte>& doc = document();
    if (doc.empty()) {
        state.SkipWithError("set TAVRIN_BENCH_DATA_XML to a UTF-8 document");
        return;
    }
    XMLTransService::Codes code;
    XMLTranscoder* trans =
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(u"UTF-8", code, XMLReader::kCharBufSize);
    std::vector<XMLCh> out(XMLReader::kCharBufSize);
    std::vector<unsigned char> sizes(XMLReader::kCharBufSize);
    for (auto _ : state) {
        std::size_t pos = 0;
        std::size_t units = 0;
        while (pos < doc.size()) {
            XMLSize_t eaten = 0;
            units += trans->transcodeFrom(doc.data() + pos, doc.size() - pos, out.data(), out.size(), eaten,
                                          sizes.data());
            if (!eaten) break;
            pos += eaten;
        }
        benchmark::DoNotOptimize(units);
    }
    delete trans;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_PlainUTF8Decode)->Unit(benchmark::kMillisecond);

// A second baseline: a straightforward scalar decoder, one sequence at a
// time, writing units and sizes into blocks of the reader's size.
void BM_ScalarUTF8Decode(benchmark::State& state) {
    const std::vector<XMLByte>& doc = document();
    if (doc.empty()) {
        state.SkipWithError("set TAVRIN_BENCH_DATA_XML to a UTF-8 document");
        return;
    }
    std::vector<XMLCh> out(XMLReader::kCharBufSize);
    std::vector<unsigned char> sizes(XMLReader::kCharBufSize);
    for (auto _ : state) {
        const XMLByte* p = doc.data();
        const XMLByte* const end = p + doc.size();
        std::size_t units = 0;
        std::size_t o = 0;
        while (p < end) {
            if (o + 2 > out.size()) {
                units += o;
                o = 0;
            }
            const unsigned b = *p;
            unsigned v;
            unsigned n;
            if (b < 0x80) {
                v = b;
                n = 1;
            } else if (b < 0xE0) {
                v = ((b & 0x1F) << 6) | (p[1] & 0x3F);
                n = 2;
            } else if (b < 0xF0) {
                v = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
                n = 3;
            } else {
                v = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
                n = 4;
            }
            if (v > 0xFFFF) {
                v -= 0x10000;
                out[o] = static_cast<XMLCh>(0xD800 + (v >> 10));
                sizes[o++] = 4;
                out[o] = static_cast<XMLCh>(0xDC00 + (v & 0x3FF));
                sizes[o++] = 0;
            } else {
                out[o] = static_cast<XMLCh>(v);
                sizes[o++] = static_cast<unsigned char>(n);
            }
            p += n;
        }
        units += o;
        benchmark::DoNotOptimize(units);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ScalarUTF8Decode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
