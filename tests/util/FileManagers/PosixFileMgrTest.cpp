/*
 * Runs the platform's file functions against real files, pipes and descriptors on a POSIX system.
 * Each test gets its own temporary directory, which the fixture removes together with the paths
 * registered in it. Opening a file reports failure with a null handle, while operations on handles
 * throw exceptions whose numeric codes the tests compare. Tests of standard input swap descriptor
 * 0 through a guard object that puts the original back when it goes out of scope. The path tests
 * at the end expect purely textual resolution.
 */
#include <gtest/gtest.h>

#include <tavrin/util/FileManagers/PosixFileMgr.hpp>
#include <tavrin/util/XMLFileMgr.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLPlatformUtilsException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Each byte becomes one unit, so multi-byte UTF-8 would not be decoded.
std::u16string u16(const std::string& s) {
    // test paths are ASCII apart from the one UTF-8 case, which builds its own
    return std::u16string(s.begin(), s.end());
}

class PosixFileMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array, and fDir
        // is set only afterwards.
        char templ[] = "/tmp/tavrin-filemgr-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(templ));
        fDir = templ;
    }
    void TearDown() override {
        // rmdir removes only an empty directory, so the files go first. A file made without path()
        // would keep the directory alive. Unlinking a name that was never created just fails.
        for (const std::string& f : fCreated) ::unlink(f.c_str());
        ::rmdir(fDir.c_str());
    }
    // Registers the name for removal but does not create the file.
    std::string path(const char* name) {
        std::string p = fDir + "/" + name;
        fCreated.push_back(p);
        return p;
    }
    // Uses system calls directly, so the input does not depend on the functions being tested. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    void writeFile(const std::string& p, const std::string& content) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(static_cast<ssize_t>(content.size()), ::write(fd, content.data(), content.size()));
        ::close(fd);
    }
    // The code of the XMLPlatformUtilsException thrown by f, or -1.
    static int codeOf(const std::function<void()>& f) {
        // Exceptions of other types pass through and fail the test.
        try {
            f();
        } catch (const XMLPlatformUtilsException& e) {
            return static_cast<int>(e.getCode());
        }
        return -1;
    }

    std::string fDir;
    std::vector<std::string> fCreated;
};

// Puts the read end of a pipe, or nothing, on descriptor 0 for one test.
class StdInReplacement {
public:
    // The duplicate keeps the original input open while descriptor 0 is replaced or closed.
    StdInReplacement() : fSaved(::dup(STDIN_FILENO)) {}
    ~StdInReplacement() {
        ::dup2(fSaved, STDIN_FILENO);
        ::close(fSaved);
    }
    void feed(const std::string& data) {
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        // Nobody reads yet, so the data must fit into the pipe's buffer or this write would block.
        // The write end is closed afterwards, since a reader sees the end of input only when no
        // writer is left.
        ASSERT_EQ(static_cast<ssize_t>(data.size()), ::write(fds[1], data.data(), data.size()));
        ::close(fds[1]);
        ASSERT_EQ(STDIN_FILENO, ::dup2(fds[0], STDIN_FILENO));
        ::close(fds[0]);
    }
    void closeIt() { ::close(STDIN_FILENO); }

private:
    int fSaved;
};

}  // namespace

TEST_F(PosixFileMgrTest, WriteThenReadBack) {
    const std::string p = path("data.bin");
    // The extra 17 bytes keep the size from being a multiple of the 65536-byte read buffer: 48
    // full buffers and a remainder.
    std::vector<XMLByte> data(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<XMLByte>(i * 31 + 7);

    FileHandle out = XMLPlatformUtils::openFileToWrite(p.c_str());
    ASSERT_NE(nullptr, out);
    XMLPlatformUtils::writeBufferToFile(out, data.size(), data.data());
    EXPECT_EQ(data.size(), XMLPlatformUtils::curFilePos(out));
    XMLPlatformUtils::closeFile(out);

    // Written through the narrow path and reopened through the wide one, so both overloads must
    // reach the same file.
    FileHandle in = XMLPlatformUtils::openFile(u16(p).c_str());
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(data.size(), XMLPlatformUtils::fileSize(in));
    EXPECT_EQ(0u, XMLPlatformUtils::curFilePos(in));

    std::vector<XMLByte> back;
    XMLByte buf[65536];
    for (;;) {
        const XMLSize_t got = XMLPlatformUtils::readFileBuffer(in, sizeof buf, buf);
        if (got == 0) break;
        back.insert(back.end(), buf, buf + got);
        // The reported position has to match the bytes received so far after each read.
        EXPECT_EQ(back.size(), XMLPlatformUtils::curFilePos(in));
    }
    EXPECT_EQ(data, back);

    XMLPlatformUtils::resetFile(in);
    EXPECT_EQ(0u, XMLPlatformUtils::curFilePos(in));
    ASSERT_EQ(4u, XMLPlatformUtils::readFileBuffer(in, 4, buf));
    EXPECT_EQ(0, std::memcmp(buf, data.data(), 4));
    // A read of size zero returns 0 without an error, so 0 means end of file only when bytes were
    // asked for.
    EXPECT_EQ(0u, XMLPlatformUtils::readFileBuffer(in, 0, buf));
    XMLPlatformUtils::closeFile(in);
}

TEST_F(PosixFileMgrTest, OpenToWriteTruncates) {
    const std::string p = path("trunc.txt");
    writeFile(p, "a much longer original content");
    FileHandle out = XMLPlatformUtils::openFileToWrite(u16(p).c_str());
    ASSERT_NE(nullptr, out);
    XMLPlatformUtils::writeBufferToFile(out, 3, reinterpret_cast<const XMLByte*>("new"));
    XMLPlatformUtils::closeFile(out);
    FileHandle in = XMLPlatformUtils::openFile(p.c_str());
    ASSERT_NE(nullptr, in);
    // A size of 3 shows that the tail of the longer old content is gone.
    EXPECT_EQ(3u, XMLPlatformUtils::fileSize(in));
    XMLPlatformUtils::closeFile(in);
}

TEST_F(PosixFileMgrTest, NonAsciiPathGoesThroughTheLocalCodePage) {
    const std::string p = path("caf\xC3\xA9.xml");  // UTF-8 for U+00E9
    writeFile(p, "<a/>");
    // The wide name is joined from a literal because u16 would turn C3 and A9 into two characters.
    // The open succeeds only if the local code page converts U+00E9 back to those two bytes.
    std::u16string wide = u16(fDir) + u"/caf\u00E9.xml";
    FileHandle in = XMLPlatformUtils::openFile(wide.c_str());
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(4u, XMLPlatformUtils::fileSize(in));
    XMLPlatformUtils::closeFile(in);

    // U+00A5 is an ordinary name character here, not a separator
    const std::string yen = path("a\xC2\xA5" "b.xml");
    // The literal above is split after \xA5 because b is a hex digit and would otherwise become
    // part of the escape.
    writeFile(yen, "12");
    wide = u16(fDir) + u"/a\u00A5b.xml";
    in = XMLPlatformUtils::openFile(wide.c_str());
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(2u, XMLPlatformUtils::fileSize(in));
    XMLPlatformUtils::closeFile(in);
}

TEST_F(PosixFileMgrTest, UnopenableFilesGiveANullHandle) {
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFile(path("missing.xml").c_str()));
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFile(u16(fDir + "/missing.xml").c_str()));
    // POSIX open accepts a directory for reading, so this case needs more than a failed open.
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFile(fDir.c_str()));  // a directory
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFileToWrite((fDir + "/no/such/dir/x").c_str()));
    // The casts pick the overload; a bare nullptr would be ambiguous between the two path types.
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFile(static_cast<const char*>(nullptr)));
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFile(static_cast<const XMLCh*>(nullptr)));
    EXPECT_EQ(nullptr, XMLPlatformUtils::openFileToWrite(static_cast<const XMLCh*>(nullptr)));
}

TEST_F(PosixFileMgrTest, NullHandleAndBufferGiveCode14) {
    XMLByte b[4] = {1, 2, 3, 4};
    EXPECT_EQ(14, codeOf([] { XMLPlatformUtils::closeFile(nullptr); }));
    EXPECT_EQ(14, codeOf([] { XMLPlatformUtils::resetFile(nullptr); }));
    EXPECT_EQ(14, codeOf([] { XMLPlatformUtils::curFilePos(nullptr); }));
    EXPECT_EQ(14, codeOf([] { XMLPlatformUtils::fileSize(nullptr); }));
    EXPECT_EQ(14, codeOf([&] { XMLPlatformUtils::readFileBuffer(nullptr, 4, b); }));
    EXPECT_EQ(14, codeOf([&] { XMLPlatformUtils::writeBufferToFile(nullptr, 4, b); }));

    const std::string p = path("x.txt");
    writeFile(p, "abc");
    FileHandle f = XMLPlatformUtils::openFile(p.c_str());
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(14, codeOf([&] { XMLPlatformUtils::readFileBuffer(f, 4, nullptr); }));
    // This handle is open for reading, where a write with a real buffer gives 35. Getting 14 shows
    // that the null buffer is noticed first.
    EXPECT_EQ(14, codeOf([&] { XMLPlatformUtils::writeBufferToFile(f, 4, nullptr); }));
    XMLPlatformUtils::closeFile(f);
}

TEST_F(PosixFileMgrTest, FailingOperationsGiveTheirCodes) {
    const std::string p = path("rw.txt");
    writeFile(p, "abc");
    XMLByte b[4] = {0, 0, 0, 0};

    FileHandle rd = XMLPlatformUtils::openFile(p.c_str());
    ASSERT_NE(nullptr, rd);
    // The handle is valid but was opened for reading, so the write itself fails.
    EXPECT_EQ(35, codeOf([&] { XMLPlatformUtils::writeBufferToFile(rd, 3, b); }));
    XMLPlatformUtils::closeFile(rd);
    // the descriptor is gone now, so a second close fails
    EXPECT_EQ(30, codeOf([&] { XMLPlatformUtils::closeFile(rd); }));

    FileHandle wr = XMLPlatformUtils::openFileToWrite(p.c_str());
    ASSERT_NE(nullptr, wr);
    EXPECT_EQ(34, codeOf([&] { XMLPlatformUtils::readFileBuffer(wr, 3, b); }));
    XMLPlatformUtils::closeFile(wr);
}

TEST_F(PosixFileMgrTest, ExceptionTextsOfTheFileCodes) {
    XMLByte b[1] = {0};
    try {
        XMLPlatformUtils::readFileBuffer(nullptr, 1, b);
        // Without this, a call that throws nothing would pass unnoticed.
        FAIL();
    } catch (const XMLPlatformUtilsException& e) {
        EXPECT_EQ(std::u16string(u"NULL pointer"), std::u16string(e.getMessage()));
    }
}

TEST_F(PosixFileMgrTest, StandardInputFromAPipe) {
    StdInReplacement stdinSwap;
    stdinSwap.feed("<doc>piped</doc>");
    FileHandle in = XMLPlatformUtils::openStdInHandle();
    ASSERT_NE(nullptr, in);
    std::string got;
    // The text has 16 bytes, so a buffer of five forces at least four reads.
    XMLByte buf[5];
    for (;;) {
        const XMLSize_t n = XMLPlatformUtils::readFileBuffer(in, sizeof buf, buf);
        if (n == 0) break;
        got.append(reinterpret_cast<const char*>(buf), n);
    }
    EXPECT_EQ("<doc>piped</doc>", got);
    // a pipe cannot be repositioned
    EXPECT_EQ(36, codeOf([&] { XMLPlatformUtils::resetFile(in); }));
    // Asking for the position fails on a pipe as well, with a code different from that of a failed
    // reset.
    EXPECT_EQ(29, codeOf([&] { XMLPlatformUtils::curFilePos(in); }));
    XMLPlatformUtils::closeFile(in);

    // the handle was a duplicate: descriptor 0 is still open
    EXPECT_NE(-1, ::fcntl(STDIN_FILENO, F_GETFD));
}

TEST_F(PosixFileMgrTest, StandardInputFromAFile) {
    const std::string p = path("stdin.xml");
    writeFile(p, "<x/>");
    // Must come before the dup2 below, so that the original input is the one saved.
    StdInReplacement stdinSwap;
    const int fd = ::open(p.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(STDIN_FILENO, ::dup2(fd, STDIN_FILENO));
    ::close(fd);
    FileHandle in = XMLPlatformUtils::openStdInHandle();
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(4u, XMLPlatformUtils::fileSize(in));
    XMLByte buf[8];
    EXPECT_EQ(4u, XMLPlatformUtils::readFileBuffer(in, sizeof buf, buf));
    // Unlike a pipe, a regular file on descriptor 0 can be measured and rewound.
    XMLPlatformUtils::resetFile(in);
    EXPECT_EQ(0u, XMLPlatformUtils::curFilePos(in));
    XMLPlatformUtils::closeFile(in);
}

TEST_F(PosixFileMgrTest, ClosedStandardInputGivesCode28) {
    StdInReplacement stdinSwap;
    // The guard still holds its duplicate and restores descriptor 0 from it at the end of the
    // test.
    stdinSwap.closeIt();
    try {
        XMLPlatformUtils::openStdInHandle();
        FAIL() << "expected XMLPlatformUtilsException";
    } catch (const XMLPlatformUtilsException& e) {
        EXPECT_EQ(XMLExcepts::UnableOpenFile, e.getCode());
        // There is no path to report, so the message names the input as 'stdin'.
        EXPECT_EQ(std::u16string(u"unable to open file 'stdin'"), std::u16string(e.getMessage()));
    }
}

TEST_F(PosixFileMgrTest, FailedDuplicationGivesCode33) {
    // Run the same code paths once with descriptors to spare: the sanitizer
    // runtimes need a descriptor of their own the first time they check a
    // call, and none is left while the limit is down.
    XMLPlatformUtils::closeFile(XMLPlatformUtils::openStdInHandle());
    EXPECT_EQ(14, codeOf([] { XMLPlatformUtils::closeFile(nullptr); }));

    struct rlimit saved;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &saved));
    // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
    // again.
    struct rlimit tight = saved;
    // The limit is one above the highest descriptor number allowed, so 1 permits only descriptor
    // 0.
    tight.rlim_cur = 1;  // descriptor 0 is in use, so no duplicate fits
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &tight));
    int code = -1;
    // The exception is caught here and its code kept, so that the limit is restored before any
    // check on it. Leaving early would burden later tests with the low limit.
    try {
        XMLPlatformUtils::openStdInHandle();
    } catch (const XMLPlatformUtilsException& e) {
        code = static_cast<int>(e.getCode());
    }
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &saved));
    EXPECT_EQ(33, code);
}

TEST_F(PosixFileMgrTest, CurrentDirectory) {
    char cwd[4096];
    ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
    XMLCh* dir = XMLPlatformUtils::getCurrentDirectory();
    ASSERT_NE(nullptr, dir);
    // u16 widens byte by byte, so the comparison holds for a working directory with an ASCII name.
    EXPECT_EQ(u16(cwd), std::u16string(dir));
    XMLString::release(&dir);
}

TEST_F(PosixFileMgrTest, FullPathIsLexical) {
    char cwdBuf[4096];
    ASSERT_NE(nullptr, ::getcwd(cwdBuf, sizeof cwdBuf));
    const std::u16string cwd = u16(cwdBuf);
    std::u16string parent = cwd.substr(0, cwd.rfind(u'/'));
    // For a directory directly below the root, such as "/tmp", the last slash is at 0 and the cut
    // leaves an empty string, though the parent is "/".
    if (parent.empty()) parent = u"/";

    struct Case {
        std::u16string in;
        std::u16string out;
    };
    // In the first case "." is dropped and ".." removes b, leaving "/a/c". Repeated and trailing
    // slashes disappear, ".." at the root stays there, and names need not exist. Relative and
    // empty input is resolved against the current directory.
    const Case cases[] = {
        {u"/a/./b/../c", u"/a/c"},
        {u"//x///y/", u"/x/y"},
        {u"/..", u"/"},
        {u"/../../a", u"/a"},
        {u"/", u"/"},
        {u"/no/such/file.xml", u"/no/such/file.xml"},
        {u"/a/b\\c", u"/a/b\\c"},  // a backslash is part of a name here
        {u"x/y.xml", cwd + u"/x/y.xml"},
        {u"./x", cwd + u"/x"},
        {u"", cwd},
        {u"..", parent},
    };
    for (const Case& c : cases) {
        XMLCh* full = XMLPlatformUtils::getFullPath(c.in.c_str());
        ASSERT_NE(nullptr, full);
        EXPECT_EQ(c.out, std::u16string(full)) << "input length " << c.in.size();
        // The returned path belongs to the caller and has to be released on each round.
        XMLString::release(&full);
    }
    EXPECT_EQ(nullptr, XMLPlatformUtils::getFullPath(nullptr));
}

TEST_F(PosixFileMgrTest, FullPathDoesNotFollowLinks) {
    const std::string link = path("link");
    // Following the link would make ".." mean "/usr". Textual resolution just removes "link" and
    // gives the temporary directory.
    ASSERT_EQ(0, ::symlink("/usr/share", link.c_str()));
    const std::u16string in = u16(link) + u"/..";
    XMLCh* full = XMLPlatformUtils::getFullPath(in.c_str());
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(u16(fDir), std::u16string(full));
    XMLString::release(&full);
}

TEST_F(PosixFileMgrTest, IsRelative) {
    struct Case {
        const XMLCh* path;
        bool relative;
    };
    // Null and empty paths do not count as relative. Otherwise a leading slash decides, so drive
    // letters, a backslash and U+00A5 are ordinary name characters.
    const Case cases[] = {
        {nullptr, false}, {u"", false},      {u"/tmp/x", false}, {u"/", false},
        {u"x", true},     {u"./x", true},    {u"../x", true},    {u"C:x", true},
        {u"C:/x", true},  {u"\\x", true},   {u"\u00A5x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.relative, XMLPlatformUtils::isRelative(c.path)) << (c.path ? c.path[0] : 0);
}

TEST_F(PosixFileMgrTest, MadeByTheFactory) {
    // The test deletes the manager it gets from the factory, but leaves the shared fgFileMgr
    // alone.
    XMLFileMgr* mgr = XMLPlatformUtils::makeFileMgr(XMLPlatformUtils::fgMemoryManager);
    EXPECT_NE(nullptr, dynamic_cast<PosixFileMgr*>(mgr));
    EXPECT_NE(nullptr, dynamic_cast<PosixFileMgr*>(XMLPlatformUtils::fgFileMgr));
    delete mgr;
}
