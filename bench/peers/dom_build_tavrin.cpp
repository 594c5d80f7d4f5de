// The tree-building run with this library's DOM (createElement,
// setAttribute, createTextNode, appendChild), for side-by-side figures with
// the peer programs; see dom_build_common.h.
#include "dom_build_common.h"

#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdlib>
#include <new>

using namespace tavrinc_3_3;

namespace {

// Builds a document, walks it and releases it, timing the three phases one after another.
// CountingMemoryManager is installed as the platform's memory manager and adds to g_counts on each
// allocation. main copies those totals once the platform is up and subtracts the copy after the
// build, so start-up allocations stay out of the reported figures. The walk supplies a node count
// and a checksum for the report.
dom_build_counts g_counts;

// Counts the calls and bytes that reach the allocator.
class CountingMemoryManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override {
        ++g_counts.calls;
        g_counts.bytes += size;
        // malloc(0) may return null, which the next line would take for exhausted memory, so an
        // empty request asks for one byte. The byte counter still adds 0.
        void* p = std::malloc(size ? size : 1);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void deallocate(void* p) override { std::free(p); }
};

// Recurses one level per element and does not count parent itself; attributes count as nodes. One
// item gives 4 nodes (element, two attributes, text) and adds 3 * 'i' + 2 * 'c' + 's' = 628 to the
// checksum.
void walk(const DOMNode* parent, unsigned long& nodes, unsigned long& checksum) {
    for (const DOMNode* c = parent->getFirstChild(); c; c = c->getNextSibling()) {
        ++nodes;
        if (c->getNodeType() == DOMNode::ELEMENT_NODE) {
            checksum += c->getNodeName()[0];
            const DOMNamedNodeMap* attrs = c->getAttributes();
            const XMLSize_t count = attrs->getLength();
            for (XMLSize_t i = 0; i < count; ++i) {
                const DOMNode* a = attrs->item(i);
                ++nodes;
                checksum += a->getNodeName()[0];
                checksum += a->getNodeValue()[0];
            }
            walk(c, nodes, checksum);
        } else if (c->getNodeType() == DOMNode::TEXT_NODE) {
            checksum += c->getNodeValue()[0];
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long elements = dom_build_elements(argc, argv);
    // Static storage keeps the manager alive past Terminate, which may still hand memory back to
    // it.
    static CountingMemoryManager manager;
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &manager);
    const long rssBase = dom_build_max_rss_kb();
    const dom_build_counts before = g_counts;

    double t0 = dom_build_now_ms();
    DOMDocument* doc = DOMImplementation::getImplementation()->createDocument();
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* row = nullptr;
    for (long i = 0; i < elements; ++i) {
        // True at i = 0, so row is set before its first use.
        if (i % DOM_BUILD_FANOUT == 0) {
            row = doc->createElement(u"row");
            root->appendChild(row);
        }
        DOMElement* e = doc->createElement(u"item");
        e->setAttribute(u"id", u"i");
        e->setAttribute(u"class", u"c");
        e->appendChild(doc->createTextNode(u"some text"));
        row->appendChild(e);
    }
    double t1 = dom_build_now_ms();
    // Taken before the walk, so allocations made while traversing are not charged to the build.
    dom_build_counts build = {g_counts.calls - before.calls, g_counts.bytes - before.bytes};

    unsigned long nodes = 0, checksum = 0;
    walk(doc, nodes, checksum);
    double t2 = dom_build_now_ms();
    const long rssPeak = dom_build_max_rss_kb();

    // Must come before Terminate, while the platform and its memory manager are still in use.
    doc->release();
    double t3 = dom_build_now_ms();

    dom_build_report("tavrin", elements, t1 - t0, t2 - t1, t3 - t2, rssBase, rssPeak, build, nodes,
                     checksum);
    XMLPlatformUtils::Terminate();
    return 0;
}
