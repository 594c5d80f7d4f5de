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

TEST_F(DOMTest, ChildListsAreLiveAndOnePerNode) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMNodeList* docKids = doc->getChildNodes();
    EXPECT_EQ(docKids, doc->getChildNodes());
    EXPECT_EQ(docKids->getLength(), 1u);
    EXPECT_EQ(docKids->item(0), root);
    // Enough lists that the document's table of them grows a few times.
    std::vector<DOMElement*> elems;
    std::vector<DOMNodeList*> lists;
    for (int i = 0; i < 300; ++i) {
        DOMElement* e = doc->createElement(u"e");
        root->appendChild(e);
        elems.push_back(e);
        lists.push_back(e->getChildNodes());
        EXPECT_EQ(lists.back()->getLength(), 0u);
    }
    for (int i = 0; i < 300; ++i) {
        for (int k = 0; k < i % 3; ++k) elems[i]->appendChild(doc->createTextNode(u"t"));
        EXPECT_EQ(elems[i]->getChildNodes(), lists[i]);
    }
    for (int i = 0; i < 300; ++i) EXPECT_EQ(lists[i]->getLength(), static_cast<XMLSize_t>(i % 3)) << i;
    EXPECT_EQ(root->getChildNodes()->getLength(), 300u);
    EXPECT_EQ(root->getChildNodes()->item(299), elems[299]);
    // Attributes and fragments have lists too; a document type made outside
    // any document has none to show.
    DOMAttr* a = doc->createAttribute(u"a");
    a->setValue(u"v");
    EXPECT_EQ(a->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(a->getChildNodes(), a->getChildNodes());
    a->release();
    DOMDocumentFragment* frag = doc->createDocumentFragment();
    frag->appendChild(doc->createComment(u"c"));
    EXPECT_EQ(frag->getChildNodes()->getLength(), 1u);
    frag->release();
    DOMDocumentType* dt = impl->createDocumentType(u"d", nullptr, nullptr);
    EXPECT_EQ(dt->getChildNodes()->getLength(), 0u);
    EXPECT_EQ(dt->getChildNodes()->item(0), nullptr);
    DOMDocument* owner = impl->createDocument(nullptr, u"d", dt);
    EXPECT_EQ(dt->getChildNodes()->getLength(), 0u);
    owner->release();
    // Leaves answer an empty list.
    EXPECT_EQ(elems[1]->getFirstChild()->getChildNodes()->getLength(), 0u);
}
