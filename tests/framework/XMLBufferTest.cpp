/*
 * Checks a growable UTF-16 buffer: plain appends and resets, growth from tiny capacities, and the
 * full handler that may drain it once a set size is reached. Collector plays the handler: it
 * copies the content out and then either empties the buffer or refuses, so draining can be checked
 * by joining what it collected with what the buffer still holds. runtimeCode turns a
 * RuntimeException into its code, which lets refusals be compared as values. The platform is
 * initialized once before the suite's tests and terminated once after them.
 */
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLBufferFullHandler.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class XMLBufferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::u16string str(const XMLBuffer& buf) { return std::u16string(buf.getRawBuffer(), buf.getLen()); }

// Collects what the buffer held each time it filled up, then empties it.
class Collector : public XMLBufferFullHandler {
public:
    // The content is recorded before the refusal check, so a refused call adds it to fOut as well,
    // once for each time the handler is asked.
    bool bufferFull(XMLBuffer& buf) override {
        ++fCalls;
        fOut += str(buf);
        if (fRefuse) return false;
        buf.reset();
        return true;
    }
    std::u16string fOut;
    int fCalls = 0;
    bool fRefuse = false;
};

// NoError means that f returned normally. An exception of another type is not caught here and
// fails the test.
template <class F>
XMLExcepts::Codes runtimeCode(F&& f) {
    try {
        f();
    } catch (const RuntimeException& e) {
        return e.getCode();
    }
    return XMLExcepts::NoError;
}

}  // namespace

TEST_F(XMLBufferTest, AppendSetAndReset) {
    XMLBuffer buf;
    EXPECT_TRUE(buf.isEmpty());
    EXPECT_EQ(0u, buf.getLen());
    EXPECT_EQ(u"", str(buf));
    EXPECT_FALSE(buf.getInUse());
    buf.append(u'a');
    buf.append(u"bcd");
    buf.append(u"efgh", 2);
    buf.append(u"xyz", 0);  // 0: up to the terminator
    buf.append(nullptr);
    EXPECT_EQ(u"abcdefxyz", str(buf));
    EXPECT_EQ(9u, buf.getLen());
    EXPECT_EQ(0, buf.getRawBuffer()[9]);

    buf.set(u"new");
    EXPECT_EQ(u"new", str(buf));
    buf.set(u"12345", 3);
    EXPECT_EQ(u"123", str(buf));
    const XMLCh* const storage = buf.getRawBuffer();
    buf.reset();
    EXPECT_TRUE(buf.isEmpty());
    EXPECT_EQ(storage, buf.getRawBuffer());  // storage kept
    EXPECT_EQ(0, buf.getRawBuffer()[0]);

    buf.setInUse(true);
    EXPECT_TRUE(buf.getInUse());
}

TEST_F(XMLBufferTest, GrowsFromTinyCapacities) {
    for (XMLSize_t cap : {0, 1, 2, 7}) {
        XMLBuffer buf(cap);
        std::u16string expected;
        for (int i = 0; i < 5000; ++i) {
            const XMLCh ch = static_cast<XMLCh>(u'a' + i % 26);
            buf.append(ch);
            expected += ch;
        }
        buf.append(expected.c_str(), expected.size());  // one large block
        expected += expected;
        ASSERT_EQ(expected, str(buf)) << "capacity " << cap;
    }
}

TEST_F(XMLBufferTest, FullHandlerDrainsAtTheFullSize) {
    Collector sink;
    XMLBuffer buf(4);
    // The capacity starts at 4, so the buffer first has to grow to 16 and only then turns to the
    // handler.
    buf.setFullHandler(&sink, 16);
    std::u16string expected;
    for (int i = 0; i < 100; ++i) {
        const XMLCh ch = static_cast<XMLCh>(u'A' + i % 26);
        buf.append(ch);
        expected += ch;
        ASSERT_LE(buf.getLen(), 16u);
    }
    // The handler was called each time 16 units were held.
    EXPECT_EQ(6, sink.fCalls);
    // The calls come with units 17, 33, 49, 65, 81 and 97, which drains 96 units and leaves 4 in
    // the buffer.
    EXPECT_EQ(expected, sink.fOut + str(buf));

    // Blocks too: the handler drains what is there, then the block fits.
    buf.append(u"0123456789abcdef", 16);
    // 4 units held plus 16 new ones exceed 16, so one more call drains the 4 and the block then
    // fills the buffer exactly.
    EXPECT_EQ(7, sink.fCalls);
    EXPECT_EQ(u"0123456789abcdef", str(buf));
}

TEST_F(XMLBufferTest, FullHandlerCannotMakeRoom) {
    Collector sink;
    XMLBuffer buf(8);
    buf.setFullHandler(&sink, 8);
    // A block larger than the full size can never fit.
    EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld,
              runtimeCode([&] { buf.append(u"0123456789", 10); }));
    EXPECT_EQ(0u, buf.getLen());

    // Eight units fit the full size exactly; it takes a ninth to need the handler.
    buf.append(u"abcdefgh");
    sink.fRefuse = true;
    EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld, runtimeCode([&] { buf.append(u'x'); }));
    EXPECT_EQ(u"abcdefgh", str(buf));  // content kept
    EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld, runtimeCode([&] { buf.append(u'x'); }));
    EXPECT_EQ(u"abcdefgh", str(buf));

    // Removing the handler lets the buffer grow again.
    buf.setFullHandler(nullptr, 8);
    buf.append(u"ij");
    EXPECT_EQ(u"abcdefghij", str(buf));
}

TEST_F(XMLBufferTest, InstallingAHandlerOnAFullBufferConsultsIt) {
    Collector sink;
    XMLBuffer buf;
    buf.append(u"0123456789");
    buf.setFullHandler(&sink, 4);  // content already past the full size
    EXPECT_EQ(1, sink.fCalls);
    EXPECT_EQ(u"0123456789", sink.fOut);
    EXPECT_TRUE(buf.isEmpty());
    buf.append(u"abc");
    EXPECT_EQ(1, sink.fCalls);
    // 3 held plus 3 new make 6, over the full size of 4, so abc is drained before def is stored.
    buf.append(u"def");
    EXPECT_EQ(2, sink.fCalls);
    EXPECT_EQ(u"0123456789abc", sink.fOut);
    EXPECT_EQ(u"def", str(buf));
}

TEST_F(XMLBufferTest, HandlerRefusingAtInstallLeavesBufferSafe) {
    Collector sink;
    sink.fRefuse = true;
    XMLBuffer buf;
    buf.append(u"0123456789");
    EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld, runtimeCode([&] { buf.setFullHandler(&sink, 4); }));
    EXPECT_EQ(u"0123456789", str(buf));
    // Still over the full size: every append asks the handler again and
    // never writes past the storage.
    EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld, runtimeCode([&] { buf.append(u'x'); }));
    sink.fRefuse = false;
    // Now the handler takes the ten old units, and x lands in an emptied buffer.
    buf.append(u'x');
    EXPECT_EQ(u"x", str(buf));
}
