// Helpers for tests that work with real files: a temporary directory that
// removes itself, and small conversions between std::string and XMLCh text.
#ifndef TAVRIN_TESTS_SUPPORT_FILETESTSUPPORT_HPP
#define TAVRIN_TESTS_SUPPORT_FILETESTSUPPORT_HPP

#include <tavrin/util/TavrinDefs.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrintest {

inline std::u16string u16(const std::string& s) {
    std::u16string r;
    for (unsigned char c : s) r += static_cast<char16_t>(c);
    return r;
}

inline std::string narrow(const char16_t* s) {
    std::string r;
    if (!s) return r;
    for (; *s; ++s) r += static_cast<char>(*s < 128 ? *s : '?');
    return r;
}

/// A fresh directory under the system's temporary directory, removed with
/// everything in it when the object goes away.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tavrin-test-XXXXXX";
        if (!::mkdtemp(&tmpl[0])) ADD_FAILURE() << "mkdtemp failed";
        // the test may chdir: keep the real absolute name
        char* real = ::realpath(tmpl.c_str(), nullptr);
        fPath = real ? real : tmpl;
        std::free(real);
    }
    ~TempDir() {
        ::nftw(fPath.c_str(), &TempDir::removeOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return fPath; }
    std::string file(const std::string& name) const { return fPath + "/" + name; }

    /// Writes a file below the directory and returns its full path.
    std::string write(const std::string& name, const std::string& content) const {
        const std::string full = file(name);
        std::ofstream out(full, std::ios::binary);
        out << content;
        return full;
    }
    void mkdir(const std::string& name) const { ::mkdir(file(name).c_str(), 0777); }

private:
    static int removeOne(const char* p, const struct stat*, int, struct FTW*) {
        ::remove(p);
        return 0;
    }
    std::string fPath;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline long long fileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace tavrintest

#endif
