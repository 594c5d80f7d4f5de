// Input streams and format targets: reading a file through BinFileInputStream
// against plain read(2) with the same block size, and writing many small
// blocks through the file and memory format targets.
#include <tavrin/framework/LocalFileFormatTarget.hpp>
#include <tavrin/framework/MemBufFormatTarget.hpp>
#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Measures throughput of reading a file through the library stream and through plain read, of
// reading from memory, and of writing small blocks to a file and to a memory target. The first
// call of fixture() creates a temporary directory with a 16 MiB input file, which the file
// benchmarks share and which is deleted at program exit. Each benchmark sets a byte amount per
// iteration and reports its rate from that amount.
const std::size_t kFileSize = 16 << 20;

struct Fixture {
    std::string dir;
    std::string input;
    Fixture() {
        XMLPlatformUtils::Initialize();
        // mkdtemp replaces the X characters in place, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tavrin-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        input = dir + "/input.bin";
        std::vector<char> data(kFileSize);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = char('a' + i % 26);
        FILE* f = std::fopen(input.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    ~Fixture() {
        // The files go first because rmdir removes only empty directories. If no benchmark has
        // written out.bin, its remove fails and the result is ignored.
        std::remove(input.c_str());
        std::remove((dir + "/out.bin").c_str());
        ::rmdir(dir.c_str());
        XMLPlatformUtils::Terminate();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_BinFileInputStream(benchmark::State& state) {
    const std::size_t block = std::size_t(state.range(0));
    std::vector<XMLByte> buf(block);
    for (auto _ : state) {
        // The argument is evaluated before the constructor runs, so a first fixture() call has
        // initialised the library by the time the stream is made.
        BinFileInputStream s(fixture().input.c_str());
        std::size_t total = 0;
        // A result of 0 ends the loop. If each read fills its block, 4096 takes 4,096 reads, and
        // 49152 takes 341 plus one of 16,384 bytes.
        for (XMLSize_t n; (n = s.readBytes(buf.data(), block)) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_BinFileInputStream)->Arg(4096)->Arg(49152);

void BM_PlainRead(benchmark::State& state) {
    const std::size_t block = std::size_t(state.range(0));
    std::vector<char> buf(block);
    for (auto _ : state) {
        int fd = ::open(fixture().input.c_str(), O_RDONLY);
        std::size_t total = 0;
        // n is signed because read returns -1 on error, which ends the loop just as 0 does at end
        // of file.
        for (ssize_t n; (n = ::read(fd, buf.data(), block)) > 0;) total += std::size_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_PlainRead)->Arg(4096)->Arg(49152);

void BM_BinMemInputStream(benchmark::State& state) {
    std::vector<XMLByte> data(kFileSize, 'x');
    std::vector<XMLByte> buf(49152);
    for (auto _ : state) {
        // data is declared outside the loop and outlives each stream that is given its address.
        BinMemInputStream s(data.data(), data.size(), BinMemInputStream::ReferenceBuffer);
        std::size_t total = 0;
        for (XMLSize_t n; (n = s.readBytes(buf.data(), buf.size())) > 0;) total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_BinMemInputStream);

// 4 MiB in blocks of the given size, as a serializer writes them.
void BM_LocalFileFormatTarget(benchmark::State& state) {
    const std::size_t block = std::size_t(state.range(0));
    const std::size_t total = 4 << 20;
    std::vector<XMLByte> data(block, 'y');
    const std::string out = fixture().dir + "/out.bin";
    for (auto _ : state) {
        // Lives for one iteration, so opening the file and the work of the destructor are timed
        // with the writes.
        LocalFileFormatTarget t(out.c_str());
        // Blocks of 16 bytes make 262,144 calls, and blocks of 256 make 16,384.
        for (std::size_t done = 0; done < total; done += block) t.writeChars(data.data(), block, nullptr);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}
BENCHMARK(BM_LocalFileFormatTarget)->Arg(16)->Arg(256)->Arg(100000);

void BM_MemBufFormatTarget(benchmark::State& state) {
    const std::size_t total = 4 << 20;
    std::vector<XMLByte> data(64, 'z');
    for (auto _ : state) {
        // A new target each time, so taking in 4 MiB through 65,536 writes of 64 bytes starts from
        // nothing.
        MemBufFormatTarget t;
        for (std::size_t done = 0; done < total; done += data.size()) t.writeChars(data.data(), data.size(), nullptr);
        benchmark::DoNotOptimize(t.getRawBuffer());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
}
BENCHMARK(BM_MemBufFormatTarget);

}  // namespace

BENCHMARK_MAIN();
