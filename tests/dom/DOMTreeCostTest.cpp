// Building a tree programmatically goes to the allocator only for heap
// blocks, never once per node.
#include "dom/DOMTestSupport.hpp"

#include <tavrin/util/MemoryManager.hpp>

#include <cstdlib>
#include <vector>

using namespace domtest;

namespace {

class CountingManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        sizes.push_back(size);
        return std::malloc(size ? size : 1);
    }
    void deallocate(void* p) override { std::free(p); }
    std::vector<XMLSize_t> sizes;
};

}  // namespace

TEST_F(DOMTest, BuildingATreeAllocatesBlocksOnly) {
    CountingManager counting;
    DOMDocument* d = impl->createDocument(&counting);
    DOMElement* root = d->createElement(u"root");
    d->appendChild(root);
    const int kElements = 20000;
    for (int i = 0; i < kElements; ++i) {
        DOMElement* e = d->createElement(u"item");
        e->setAttribute(u"id", u"i");
        e->setAttribute(u"class", u"c");
        e->appendChild(d->createTextNode(u"some text"));
        root->appendChild(e);
    }
    // Besides the document and its name table, every request is a heap
    // block: nothing per node.
    EXPECT_LT(counting.sizes.size(), 60u);
    int small = 0;
    for (XMLSize_t s : counting.sizes)
        if (s < 4096) ++small;
    EXPECT_LE(small, 2);
    XMLSize_t total = 0;
    for (XMLSize_t s : counting.sizes) total += s;
    EXPECT_LT(total / kElements, 700u) << "bytes per element";

    // The tree is all there.
    int count = 0;
    for (DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
        ASSERT_EQ(c->getAttributes()->getLength(), 2u);
        EXPECT_EQ(str(static_cast<DOMElement*>(c)->getAttribute(u"class")), u"c");
        EXPECT_EQ(str(c->getFirstChild()->getNodeValue()), u"some text");
        ++count;
    }
    EXPECT_EQ(count, kElements);
    d->release();
}
