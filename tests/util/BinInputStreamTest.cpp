/*
 * Checks binary input streams over memory and files: block reads, position, reset, and what
 * happens to the buffer or handle a stream is given. Most contents are compared through one
 * helper, which reads blocks until readBytes returns zero. It starts at the stream's current
 * position, so a stream that was already read must be reset first.
 */
#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tavrinc_3_3;

namespace {

class BinInputStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::string readAll(BinInputStream& s, XMLSize_t block) {
    std::string r;
    std::unique_ptr<XMLByte[]> buf(new XMLByte[block]);
    // A short block does not end the loop; zero does.
    for (XMLSize_t n; (n = s.readBytes(buf.get(), block)) > 0;) {
        EXPECT_LE(n, block);
        r.append(reinterpret_cast<char*>(buf.get()), n);
    }
    return r;
}

}  // namespace

TEST_F(BinInputStreamTest, MemoryStreamsReadInBlocks) {
    const char text[] = "0123456789";
    // The size of 10 leaves the literal's null terminator out of the stream.
    BinMemInputStream s(reinterpret_cast<const XMLByte*>(text), 10);
    EXPECT_EQ(10u, s.getSize());
    EXPECT_EQ(nullptr, s.getContentType());
    EXPECT_EQ(nullptr, s.getEncoding());

    XMLByte buf[4];
    EXPECT_EQ(4u, s.readBytes(buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "0123", 4));
    EXPECT_EQ(4u, s.curPos());
    EXPECT_EQ(4u, s.readBytes(buf, 4));
    // Two bytes are left after two blocks of four, so the count comes back short.
    EXPECT_EQ(2u, s.readBytes(buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "89", 2));
    EXPECT_EQ(0u, s.readBytes(buf, 4));
    EXPECT_EQ(10u, s.curPos());
    s.reset();
    EXPECT_EQ(0u, s.curPos());
    // Blocks of 3 do not divide 10, so the last one carries a single byte.
    EXPECT_EQ("0123456789", readAll(s, 3));

    // A null buffer is accepted when the size is zero.
    BinMemInputStream empty(nullptr, 0);
    EXPECT_EQ(0u, empty.readBytes(buf, 4));
}

TEST_F(BinInputStreamTest, MemoryStreamBufferOptions) {
    XMLByte caller[] = {'a', 'b', 'c'};
    BinMemInputStream copied(caller, 3, BinMemInputStream::CopyBuffer);
    BinMemInputStream referenced(caller, 3, BinMemInputStream::ReferenceBuffer);
    // The change comes after both constructions and before either read, so the copy still has 'a'
    // while the reference sees 'z'.
    caller[0] = 'z';
    EXPECT_EQ("abc", readAll(copied, 8));
    EXPECT_EQ("zbc", readAll(referenced, 8));

    // an adopted buffer comes from the manager and goes back to it
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;
    XMLByte* owned = static_cast<XMLByte*>(mm->allocate(2));
    owned[0] = 'o';
    owned[1] = 'k';
    // From here the stream owns the buffer, so the test must not deallocate it.
    BinMemInputStream adopted(owned, 2, BinMemInputStream::AdoptBuffer, mm);
    EXPECT_EQ("ok", readAll(adopted, 8));
}

TEST_F(BinInputStreamTest, FileStreams) {
    tavrintest::TempDir dir;
    std::string content;
    for (int i = 0; i < 5000; ++i) content += char('a' + i % 26);
    const std::string path = dir.write("data.bin", content);

    BinFileInputStream s(path.c_str());
    ASSERT_TRUE(s.getIsOpen());
    EXPECT_EQ(5000u, s.getSize());
    EXPECT_EQ(nullptr, s.getContentType());
    // 5000 bytes take four full blocks and one of 904.
    EXPECT_EQ(content, readAll(s, 1024));
    EXPECT_EQ(5000u, s.curPos());
    s.reset();
    EXPECT_EQ(0u, s.curPos());
    XMLByte buf[10];
    EXPECT_EQ(10u, s.readBytes(buf, 10));
    EXPECT_EQ(0, std::memcmp(buf, content.data(), 10));
    EXPECT_EQ(10u, s.curPos());

    BinFileInputStream wide(tavrintest::u16(path).c_str());
    ASSERT_TRUE(wide.getIsOpen());
    EXPECT_EQ(content, readAll(wide, 4096));

    // A missing file does not make the constructor throw; callers have to ask getIsOpen.
    BinFileInputStream missing(dir.file("none").c_str());
    EXPECT_FALSE(missing.getIsOpen());

    // an adopted handle is read and closed by the stream
    FileHandle h = XMLPlatformUtils::openFile(path.c_str());
    ASSERT_NE(nullptr, h);
    // The test makes no closeFile call for h, since a second close would fail.
    BinFileInputStream fromHandle(h);
    EXPECT_TRUE(fromHandle.getIsOpen());
    EXPECT_EQ(content, readAll(fromHandle, 777));
}
