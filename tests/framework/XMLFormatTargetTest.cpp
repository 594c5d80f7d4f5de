/*
 * Checks three output targets by the bytes that come out of them: a file target, a memory target
 * and one for standard output. writeN feeds a target and records the same bytes in a string, so
 * the final content can be compared whole, while file sizes taken between writes show what is
 * still buffered. The file cases end the target's scope before reading the file back, since bytes
 * still buffered are written when the target is destroyed.
 */
#include <tavrin/framework/LocalFileFormatTarget.hpp>
#include <tavrin/framework/MemBufFormatTarget.hpp>
#include <tavrin/framework/StdOutFormatTarget.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tavrinc_3_3;
using tavrintest::fileSize;

namespace {

class XMLFormatTargetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Writes n bytes cycling through the alphabet from the given offset.
void writeN(XMLFormatTarget& t, XMLSize_t n, std::string& expected) {
    std::vector<XMLByte> block(n);
    // The pattern carries on from what was written before, so a lost or swapped block shows. With
    // 2000 bytes written, 2000 % 26 is 24 and the next byte is 'y'.
    for (XMLSize_t i = 0; i < n; ++i) block[i] = XMLByte('a' + (expected.size() + i) % 26);
    expected.append(reinterpret_cast<char*>(block.data()), n);
    t.writeChars(block.data(), n, nullptr);
}

}  // namespace

TEST_F(XMLFormatTargetTest, FileTargetGrowsItsBufferByDoubling) {
    tavrintest::TempDir dir;
    const std::string path = dir.file("grow.xml");
    std::string expected;
    {
        LocalFileFormatTarget t(path.c_str());
        EXPECT_EQ(0, fileSize(path));
        // 2000 bytes do not fit the first 1024: the buffer becomes 2048
        writeN(t, 2000, expected);
        // 2000 + 48 fills the 2048 bytes exactly, still without a write to the file.
        writeN(t, 48, expected);
        EXPECT_EQ(0, fileSize(path));
        // doubling up to 65536 keeps everything in memory
        writeN(t, 63488, expected);
        EXPECT_EQ(0, fileSize(path));
        // a full buffer of 65536 bytes stops growing and is written out
        writeN(t, 1, expected);
        // 2048 + 63488 had filled the 65536 bytes, so the extra byte pushes them out and itself
        // waits in the buffer for flush().
        EXPECT_EQ(65536, fileSize(path));
        writeN(t, 0, expected);
        t.flush();
        EXPECT_EQ(65537, fileSize(path));
        t.flush();
        EXPECT_EQ(65537, fileSize(path));
        // These 10 bytes are not flushed by hand; the destructor has to write them.
        writeN(t, 10, expected);
    }
    EXPECT_EQ(expected, tavrintest::readFile(path));
}

TEST_F(XMLFormatTargetTest, FileTargetBypassSize) {
    tavrintest::TempDir dir;
    const std::string path = dir.file("bypass.xml");
    std::string expected;
    {
        LocalFileFormatTarget t(tavrintest::u16(path).c_str());
        // 65535 bytes are still buffered
        writeN(t, 65535, expected);
        EXPECT_EQ(0, fileSize(path));
        // 65536 bytes go to the file at once, after what was buffered
        writeN(t, 65536, expected);
        EXPECT_EQ(65535 + 65536, fileSize(path));
        writeN(t, 5, expected);
        EXPECT_EQ(65535 + 65536, fileSize(path));
        // 70000 is over the bypass size, so the 5 pending bytes go out first and nothing stays
        // buffered: 131071 + 5 + 70000 = 201076.
        writeN(t, 70000, expected);
        EXPECT_EQ(65535 + 65536 + 5 + 70000, fileSize(path));
    }
    EXPECT_EQ(expected, tavrintest::readFile(path));

    const std::string single = dir.file("single.xml");
    std::string one;
    {
        LocalFileFormatTarget t(single.c_str());
        writeN(t, 70000, one);
        EXPECT_EQ(70000, fileSize(single));
    }
    EXPECT_EQ(one, tavrintest::readFile(single));
}

TEST_F(XMLFormatTargetTest, FileTargetThatDoesNotOpen) {
    tavrintest::TempDir dir;
    // The parent directories do not exist, so the file cannot be created.
    const std::string path = dir.file("missing/dir/x.xml");
    try {
        LocalFileFormatTarget t(path.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const IOException& e) {
        EXPECT_EQ(XMLExcepts::UnableOpenFile, e.getCode());
        EXPECT_EQ("unable to open file '" + path + "'", tavrintest::narrow(e.getMessage()));
    }
    EXPECT_THROW(LocalFileFormatTarget(tavrintest::u16(path).c_str()), IOException);
}

TEST_F(XMLFormatTargetTest, MemoryTarget) {
    MemBufFormatTarget t;
    EXPECT_EQ(0u, t.getLen());
    EXPECT_EQ(0, t.getRawBuffer()[0]);

    std::string expected;
    writeN(t, 1022, expected);
    writeN(t, 1, expected);  // reaches the capacity: it becomes 2046
    writeN(t, 5000, expected);
    EXPECT_EQ(expected.size(), t.getLen());
    const XMLByte* raw = t.getRawBuffer();
    EXPECT_EQ(0, std::memcmp(raw, expected.data(), expected.size()));
    // Four zero bytes follow the content, enough to end it for one-, two- and four-byte characters
    // alike.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, raw[expected.size() + i]);

    t.reset();
    EXPECT_EQ(0u, t.getLen());
    t.writeChars(reinterpret_cast<const XMLByte*>("ab"), 2, nullptr);
    // The old content was longer than the new, so the zeros after "ab" must have replaced former
    // letters.
    EXPECT_EQ(0, std::memcmp(t.getRawBuffer(), "ab\0\0\0\0", 6));

    MemBufFormatTarget tiny(1);
    tiny.writeChars(reinterpret_cast<const XMLByte*>("abcdef"), 6, nullptr);
    EXPECT_EQ(0, std::memcmp(tiny.getRawBuffer(), "abcdef\0\0\0\0", 10));
}

TEST_F(XMLFormatTargetTest, StandardOutputTarget) {
    tavrintest::TempDir dir;
    const std::string path = dir.file("stdout.txt");

    // Output pending in stdio belongs to the real standard output and has to leave before
    // descriptor 1 is redirected.
    std::fflush(stdout);
    const int saved = ::dup(1);
    ASSERT_GE(saved, 0);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(1, ::dup2(fd, 1));
    ::close(fd);

    // The size is only stored while redirected and checked after descriptor 1 is restored, so a
    // failure message does not land in the file.
    long long afterWrite = -1;
    {
        StdOutFormatTarget t;
        t.writeChars(reinterpret_cast<const XMLByte*>("<out/>"), 6, nullptr);
        // every block is flushed at once
        afterWrite = fileSize(path);
        t.writeChars(reinterpret_cast<const XMLByte*>("\n"), 1, nullptr);
        t.flush();
    }

    // Bytes still in stdio must go out while descriptor 1 is the file; after the restore they
    // would go to the real output.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);

    EXPECT_EQ(6, afterWrite);
    EXPECT_EQ("<out/>\n", tavrintest::readFile(path));
}
