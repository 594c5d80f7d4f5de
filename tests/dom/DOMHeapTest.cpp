/*
 * Checks how a document's heap requests memory and hands it out again: block growth, large
 * objects, and the reuse of nodes, strings and buffers. The fixture creates a second document,
 * mdoc, on a manager that logs each request, and tests compare the logged sizes with the expected
 * ones. Teardown releases mdoc and then requires that no request is still outstanding, so each
 * test also checks for leaks.
 */
#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/DOMMemoryManager.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMNodeIDMap.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMTextImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>

#include <cstdlib>
#include <map>
#include <vector>

using namespace domtest;

namespace {
// Records every request so the heap's block sizes can be checked.
class CountingManager : public MemoryManager {
public:
    // Exceptions use the platform's manager, which keeps their storage out of the log.
    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        // malloc(0) may return null, so at least one byte is requested; the log still records the
        // size asked for.
        void* p = std::malloc(size ? size : 1);
        sizes.push_back(size);
        live[p] = size;
        return p;
    }
    void deallocate(void* p) override {
        if (!p) return;
        live.erase(p);
        std::free(p);
    }
    // sizes keeps the full history in order, while live holds only what has not been given back.
    std::vector<XMLSize_t> sizes;
    std::map<void*, XMLSize_t> live;
};

class DOMHeapTest : public DOMTest {
protected:
    void SetUp() override {
        DOMTest::SetUp();
        mdoc = static_cast<DOMDocumentImpl*>(impl->createDocument(&counting));
    }
    void TearDown() override {
        // mdoc must go before the check below, as its blocks count as live until then, and before
        // the base teardown.
        if (mdoc) mdoc->release();
        EXPECT_TRUE(counting.live.empty());
        DOMTest::TearDown();
    }
    // Sizes of the blocks (requests at least 4 K) in order.
    std::vector<XMLSize_t> blockSizes() const {
        std::vector<XMLSize_t> out;
        // Large objects in these tests stay far below 4096 and drop out here. So would a 260-byte
        // block, which is why the small-block test reads sizes directly.
        for (XMLSize_t s : counting.sizes)
            if (s >= 4096) out.push_back(s);
        return out;
    }

    CountingManager counting;
    DOMDocumentImpl* mdoc = nullptr;
};
}  // namespace

TEST_F(DOMHeapTest, BlocksDoubleUpToTheLimit) {
    // This asks for 8,000,000 bytes in shared-size pieces. The six sizes up to 524288 add up to
    // only 1,032,192, so several blocks at the limit must follow.
    for (int i = 0; i < 40000; ++i) mdoc->allocate(200);
    const std::vector<XMLSize_t> blocks = blockSizes();
    ASSERT_GE(blocks.size(), 8u);
    const XMLSize_t expected[] = {16384, 32768, 65536, 131072, 262144, 524288, 524288, 524288};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(blocks[i], expected[i]) << "block " << i;
    for (XMLSize_t b : blocks) EXPECT_LE(b, 524288u);
}

TEST_F(DOMHeapTest, BlockSizeSetting) {
    EXPECT_EQ(mdoc->getMemoryAllocationBlockSize(), 16384u);
    // A size too small for the largest shared request is ignored and the old one stays.
    mdoc->setMemoryAllocationBlockSize(200);
    EXPECT_EQ(mdoc->getMemoryAllocationBlockSize(), 16384u);
    mdoc->setMemoryAllocationBlockSize(4096);
    EXPECT_EQ(mdoc->getMemoryAllocationBlockSize(), 4096u);
    // The setting affects later blocks only, so a request is needed to make it show.
    mdoc->allocate(64);
    EXPECT_EQ(blockSizes().back(), 4096u);
}

TEST_F(DOMHeapTest, SmallBlockSizeNeverOverrunsTheBlock) {
    // 260 passes the size check but leaves only 252 usable bytes after the link.
    mdoc->setMemoryAllocationBlockSize(260);
    // Clearing the log first makes back() refer to the requests made below.
    counting.sizes.clear();
    char* p = static_cast<char*>(mdoc->allocate(256));
    for (int i = 0; i < 256; ++i) p[i] = 'x';  // would overflow a 260-byte block
    ASSERT_FALSE(counting.sizes.empty());
    EXPECT_EQ(counting.sizes.back(), 256u + 8u);  // served as a large object
    char* q = static_cast<char*>(mdoc->allocate(200));
    for (int i = 0; i < 200; ++i) q[i] = 'y';
    EXPECT_EQ(counting.sizes.back(), 260u);  // a block, which holds it
}

TEST_F(DOMHeapTest, LargeObjectsAreSeparateAndReleasable) {
    counting.sizes.clear();
    void* big = mdoc->allocate(300);
    ASSERT_EQ(counting.sizes.size(), 1u);
    // 300 is rounded up to 304, a multiple of 8, and 8 bytes are added for the link.
    EXPECT_EQ(counting.sizes[0], 304u + 8u);
    const XMLSize_t liveBefore = counting.live.size();
    mdoc->release(big);
    EXPECT_EQ(counting.live.size(), liveBefore - 1);
    // A pointer that is not a large object is left alone.
    mdoc->release(mdoc->allocate(16));
    // Freeing big took one entry away, and the 16-byte request brought in a new block, which must
    // survive the release.
    EXPECT_EQ(counting.live.size(), liveBefore);
}

TEST_F(DOMHeapTest, ReleasedNodesAreReused) {
    DOMElement* e = mdoc->createElement(u"e");
    void* where = e;
    e->release();
    DOMElement* f = mdoc->createElement(u"f");
    // A released element's memory serves the next element, so an old pointer may come to refer to
    // a different node.
    EXPECT_EQ(static_cast<void*>(f), where);
    DOMText* t = mdoc->createTextNode(u"abc");
    void* textAt = t;
    t->release();
    EXPECT_EQ(static_cast<void*>(mdoc->createTextNode(u"x")), textAt);
}

TEST_F(DOMHeapTest, PooledStrings) {
    const XMLCh* a = mdoc->getPooledString(u"abc");
    // Pointers are compared on purpose: equal text must give the same address, also when it is the
    // first 3 characters of a longer string.
    EXPECT_EQ(a, mdoc->getPooledString(u"abc"));
    EXPECT_EQ(a, mdoc->getPooledNString(u"abcdef", 3));
    EXPECT_NE(a, mdoc->getPooledString(u"abd"));
    EXPECT_EQ(mdoc->getPooledString(nullptr), nullptr);
    // Node names share storage.
    EXPECT_EQ(mdoc->createElement(u"n")->getNodeName(), mdoc->createElement(u"n")->getNodeName());
    XMLCh* copy = mdoc->cloneString(u"copy");
    EXPECT_EQ(str(copy), u"copy");
}

TEST_F(DOMHeapTest, BuffersAreRecycled) {
    DOMText* t = mdoc->createTextNode(u"0123456789");
    DOMBuffer* buf = static_cast<DOMTextImpl*>(t)->fCharacterData.fDataBuf;
    // Ten characters get room for 25. Appending twenty makes 30, which no longer fits, so the same
    // buffer object grows to 37.
    EXPECT_EQ(buf->getCapacity(), 25u);
    t->appendData(u"01234567890123456789");
    EXPECT_EQ(buf->getCapacity(), 37u);
    t->release();
    DOMText* u = mdoc->createTextNode(u"short");
    // Releasing t put its buffer back in the pool, and the next text node picks it up.
    EXPECT_EQ(static_cast<DOMTextImpl*>(u)->fCharacterData.fDataBuf, buf);
    EXPECT_EQ(str(u->getData()), u"short");
    // popBuffer falls back to the most recent buffer when none is big enough.
    mdoc->releaseBuffer(buf);
    // The buffer holds 37, not 1000, so a caller must be ready to grow what it gets. With the pool
    // then empty, the next call returns null.
    EXPECT_EQ(mdoc->popBuffer(1000), buf);
    EXPECT_EQ(mdoc->popBuffer(1), nullptr);
}

TEST_F(DOMHeapTest, IdentifierMapSizes) {
    DOMNodeIDMap map(500, mdoc);
    // The table size is taken from a fixed list, so 500 is raised to 997.
    EXPECT_EQ(map.getSize(), 997u);
    DOMElement* root = mdoc->createElement(u"r");
    mdoc->appendChild(root);
    std::vector<DOMAttr*> attrs;
    for (int i = 0; i < 798; ++i) {
        DOMAttr* a = mdoc->createAttribute(u"id");
        // The two characters encode i % 26 and i / 26, which makes each value unique: i = 28 gives
        // "idcb".
        std::u16string v = u"id" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26);
        a->setValue(v.c_str());
        attrs.push_back(a);
        map.add(a);
        // 797 entries, about 80 percent of 997, still fit; the 798th makes the table grow to 9973.
        if (i == 796) {
            EXPECT_EQ(map.getSize(), 997u);
        }
    }
    EXPECT_EQ(map.getSize(), 9973u);
    // Growth must place the earlier entries again, or lookups in the larger table would miss them.
    for (DOMAttr* a : attrs) EXPECT_EQ(map.find(a->getValue()), a);
    map.remove(attrs[0]);
    EXPECT_EQ(map.find(attrs[0]->getValue()), nullptr);
    EXPECT_EQ(map.find(attrs[1]->getValue()), attrs[1]);
    EXPECT_THROW(DOMNodeIDMap(1000000, mdoc), RuntimeException);
    // The constructor runs again to read the message. If it did not throw, this block would pass
    // unnoticed, but EXPECT_THROW above covers that.
    try {
        DOMNodeIDMap tooBig(1000000, mdoc);
    } catch (const RuntimeException& e) {
        EXPECT_EQ(str(e.getMessage()), u"NodeIDMap exceeds largest available size");
    }
}
