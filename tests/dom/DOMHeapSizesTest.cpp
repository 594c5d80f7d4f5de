// The three heap sizes given to XMLPlatformUtils::Initialize shape every
// document heap. Kept in its own program: the sizes stay for the process.
#include <gtest/gtest.h>

#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdlib>
#include <vector>

using namespace tavrinc_3_3;

namespace {
class RecordingManager : public MemoryManager {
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

TEST(DOMHeapSizes, InitializeSetsTheHeapShape) {
    XMLPlatformUtils::Initialize(4096, 16384, 128);
    {
        RecordingManager manager;
        DOMDocumentImpl* doc =
            static_cast<DOMDocumentImpl*>(DOMImplementation::getImplementation()->createDocument(&manager));
        EXPECT_EQ(doc->getMemoryAllocationBlockSize(), 4096u);
        manager.sizes.clear();
        doc->allocate(200);  // above the largest shared request
        ASSERT_EQ(manager.sizes.size(), 1u);
        EXPECT_EQ(manager.sizes[0], 200u + 8u);
        for (int i = 0; i < 1000; ++i) doc->allocate(128);
        std::vector<XMLSize_t> blocks;
        for (XMLSize_t s : manager.sizes)
            if (s >= 4096) blocks.push_back(s);
        ASSERT_GE(blocks.size(), 4u);
        EXPECT_EQ(blocks[0], 4096u);
        EXPECT_EQ(blocks[1], 8192u);
        EXPECT_EQ(blocks[2], 16384u);
        EXPECT_EQ(blocks[3], 16384u);
        // A setting at or below the largest shared request is ignored.
        doc->setMemoryAllocationBlockSize(128);
        EXPECT_EQ(doc->getMemoryAllocationBlockSize(), 16384u);
        doc->setMemoryAllocationBlockSize(129);
        EXPECT_EQ(doc->getMemoryAllocationBlockSize(), 129u);
        doc->release();
    }
    XMLPlatformUtils::Terminate();
}
