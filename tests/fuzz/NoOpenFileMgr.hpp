/*
 * Puts a guard in front of the platform's file manager so that a fuzz target stops at the first
 * attempt to open a file or standard input. initializePlatform installs it in the global
 * XMLPlatformUtils::fgFileMgr, and code that goes through that pointer then reaches the guard
 * first. The remaining operations pass straight to the wrapped manager.
 */
#ifndef TAVRIN_TESTS_FUZZ_NOOPENFILEMGR_HPP
#define TAVRIN_TESTS_FUZZ_NOOPENFILEMGR_HPP

#include <tavrin/util/XMLFileMgr.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>

namespace tavrinc_3_3 {

/// Forwards everything to the real file manager except opening a file,
/// which aborts: the fuzz targets never let a document reach the file
/// system.
class NoOpenFileMgr : public XMLFileMgr {
public:
    explicit NoOpenFileMgr(XMLFileMgr* real) : fReal(real) {}
    /// Initializes the platform with this manager in front of its own.
    static void initializePlatform() {
        // Must come first: the next line reads fgFileMgr, wraps the manager found there and stores
        // the wrapper in its place.
        XMLPlatformUtils::Initialize();
        XMLPlatformUtils::fgFileMgr = new NoOpenFileMgr(XMLPlatformUtils::fgFileMgr);
    }
    // No return value is needed in these three overrides because refuse never returns.
    FileHandle open(const char*, bool, MemoryManager* const) override { refuse("open"); }
    FileHandle open(const XMLCh*, bool, MemoryManager* const) override { refuse("open"); }
    FileHandle openStdIn(MemoryManager* const) override { refuse("stdin"); }
    void close(FileHandle f, MemoryManager* const m) override { fReal->close(f, m); }
    void reset(FileHandle f, MemoryManager* const m) override { fReal->reset(f, m); }
    XMLFilePos position(FileHandle f, MemoryManager* const m) override { return fReal->position(f, m); }
    XMLFilePos size(FileHandle f, MemoryManager* const m) override { return fReal->size(f, m); }
    XMLSize_t read(FileHandle f, XMLSize_t n, XMLByte* b, MemoryManager* const m) override {
        return fReal->read(f, n, b, m);
    }
    void write(FileHandle f, XMLSize_t n, const XMLByte* b, MemoryManager* const m) override {
        fReal->write(f, n, b, m);
    }
    XMLCh* fullPath(const XMLCh* const p, MemoryManager* const m) override { return fReal->fullPath(p, m); }
    XMLCh* currentDirectory(MemoryManager* const m) override { return fReal->currentDirectory(m); }
    bool isRelative(const XMLCh* const p, MemoryManager* const m) override { return fReal->isRelative(p, m); }

private:
    // Aborting rather than throwing matters: the targets catch library exceptions, which could
    // hide the attempt, whereas libFuzzer records an abort as a crash and keeps the input.
    [[noreturn]] static void refuse(const char* what) {
        std::fprintf(stderr, "fuzz target: file system access (%s)\n", what);
        std::abort();
    }

    XMLFileMgr* fReal;
};

}  // namespace tavrinc_3_3

#endif
