/*
 * Checks binary output streams to memory and to files. The memory tests follow the capacity and
 * the zero bytes after the data across growth and reset. The file test writes inside inner scopes,
 * so each stream is destroyed before the file is read back.
 */
#include <tavrin/util/BinFileOutputStream.hpp>
#include <tavrin/util/BinMemOutputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class BinOutputStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

const XMLByte* bytes(const char* s) { return reinterpret_cast<const XMLByte*>(s); }

}  // namespace

TEST_F(BinOutputStreamTest, MemoryStreamGrowsToTwiceTheNeed) {
    BinMemOutputStream s;
    EXPECT_EQ(1023u, s.getSize());
    EXPECT_EQ(0u, s.curPos());

    // 1022 bytes stay one below the capacity of 1023, so nothing grows yet. One more byte makes
    // the need 1023, and the new capacity is 2 * 1023 = 2046.
    std::vector<XMLByte> block(1022, 'x');
    s.writeBytes(block.data(), block.size());
    EXPECT_EQ(1023u, s.getSize());
    // position + n reaching the capacity doubles the need
    s.writeBytes(bytes("y"), 1);
    EXPECT_EQ(2046u, s.getSize());
    EXPECT_EQ(1023u, s.curPos());
    const XMLByte* raw = s.getRawBuffer();
    EXPECT_EQ('x', raw[1021]);
    EXPECT_EQ('y', raw[1022]);
    // The four bytes after the position must be zero.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, raw[1023 + i]);

    s.reset();
    EXPECT_EQ(0u, s.curPos());
    s.writeBytes(bytes("ab"), 2);
    raw = s.getRawBuffer();
    // Before the reset these positions held 'x', so the four zeros show that old data does not
    // leak past the new end. The capacity is kept.
    EXPECT_EQ(0, std::memcmp(raw, "ab\0\0\0\0", 6));
    EXPECT_EQ(2046u, s.getSize());

    BinMemOutputStream tiny(1);
    tiny.writeBytes(bytes("abc"), 3);
    // The need is 0 + 3, past the capacity of 1, so the new size is 2 * 3 = 6.
    EXPECT_EQ(6u, tiny.getSize());
    EXPECT_EQ(0, std::memcmp(tiny.getRawBuffer(), "abc\0\0\0\0", 7));
}

TEST_F(BinOutputStreamTest, FileStream) {
    tavrintest::TempDir dir;
    const std::string path = dir.file("out.bin");
    {
        BinFileOutputStream s(path.c_str());
        ASSERT_TRUE(s.getIsOpen());
        s.writeBytes(bytes("hello "), 6);
        s.writeBytes(bytes(""), 0);
        s.writeBytes(bytes("world"), 5);
        EXPECT_EQ(11u, s.curPos());
        EXPECT_EQ(11u, s.getSize());
        // Reset moves the position but keeps the contents, so "J" replaces only the "h".
        s.reset();
        EXPECT_EQ(0u, s.curPos());
        s.writeBytes(bytes("J"), 1);
    }
    EXPECT_EQ("Jello world", tavrintest::readFile(path));

    {
        // an existing file is truncated
        BinFileOutputStream s(tavrintest::u16(path).c_str());
        ASSERT_TRUE(s.getIsOpen());
        s.writeBytes(bytes("new"), 3);
    }
    EXPECT_EQ("new", tavrintest::readFile(path));

    // Missing parent directories are not created, and the failure shows in getIsOpen.
    BinFileOutputStream bad(dir.file("no/such/dir/x").c_str());
    EXPECT_FALSE(bad.getIsOpen());
}
