// Building, walking and releasing a DOM tree of 1,000,000 elements, each
// with two attributes and a text child.
#include <tavrin/dom/DOMAttr.hpp>
#include <tavrin/dom/DOMDocument.hpp>
#include <tavrin/dom/DOMElement.hpp>
#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/DOMNamedNodeMap.hpp>
#include <tavrin/dom/DOMText.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <benchmark/benchmark.h>

using namespace tavrinc_3_3;

namespace {

// Measures building, walking and releasing a large DOM tree, and also emptying and refilling one
// within the same document. buildTree makes the tree for each benchmark and hands over the
// document, which the benchmark ends with release(). PauseTiming and ResumeTiming keep steps that
// are not being measured out of the figures. ensurePlatform has to run before the DOM calls; its
// function-local Platform starts the library on the first call and shuts it down at program exit.
struct Platform {
    Platform() { XMLPlatformUtils::Initialize(); }
    ~Platform() { XMLPlatformUtils::Terminate(); }
};

void ensurePlatform() { static Platform platform; }

const int kElements = 1000000;
const int kFanOut = 1000;  // rows of 1,000 elements under the root

// A root holding kElements / kFanOut rows of kFanOut items each.
DOMDocument* buildTree(int elements) {
    DOMDocument* doc = DOMImplementation::getImplementation()->createDocument();
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* row = nullptr;
    for (int i = 0; i < elements; ++i) {
        // True at i = 0, so row is set before its first use, and then at each multiple of 1,000. A
        // count of 2,500 would give three rows, the last with 500 items.
        if (i % kFanOut == 0) {
            row = doc->createElement(u"row");
            root->appendChild(row);
        }
        DOMElement* e = doc->createElement(u"item");
        e->setAttribute(u"id", u"i");
        e->setAttribute(u"class", u"c");
        e->appendChild(doc->createTextNode(u"some text"));
        row->appendChild(e);
    }
    return doc;
}

// Counts the nodes below n and their attributes, but not n itself. An item adds 4 (itself, two
// attributes, its text), so the full tree gives 4,000,000 + 1,000 rows + 1 root = 4,001,001.
// Recursion goes only as deep as the tree, since siblings are handled by the loop.
XMLSize_t walk(const DOMNode* n) {
    XMLSize_t count = 0;
    for (DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        ++count;
        // Nodes other than elements, such as text, have no attribute map and give null.
        if (DOMNamedNodeMap* attrs = c->getAttributes()) count += attrs->getLength();
        count += walk(c);
    }
    return count;
}

void BM_Build(benchmark::State& state) {
    ensurePlatform();
    for (auto _ : state) {
        DOMDocument* doc = buildTree(kElements);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Walk(benchmark::State& state) {
    ensurePlatform();
    DOMDocument* doc = buildTree(kElements);
    // Each iteration walks the same tree; building and releasing it stay outside the loop.
    for (auto _ : state) benchmark::DoNotOptimize(walk(doc));
    state.SetItemsProcessed(state.iterations() * kElements);
    doc->release();
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReleaseDocument(benchmark::State& state) {
    ensurePlatform();
    for (auto _ : state) {
        state.PauseTiming();
        DOMDocument* doc = buildTree(kElements);
        state.ResumeTiming();
        doc->release();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ReleaseDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Releasing every element one by one, then rebuilding from the recycled storage.
void BM_ReleaseNodesAndReuse(benchmark::State& state) {
    ensurePlatform();
    for (auto _ : state) {
        state.PauseTiming();
        DOMDocument* doc = buildTree(kElements);
        state.ResumeTiming();
        // The loop below detaches the first row and releases it with its items still attached,
        // until no row is left after 1,000 rounds. The root itself stays and takes the new rows.
        DOMElement* root = doc->getDocumentElement();
        while (DOMNode* row = root->getFirstChild()) root->removeChild(row)->release();
        // Repeats the shape made by buildTree inside the timed part, so a change to the tree there
        // needs the same change here.
        for (int i = 0; i < kElements / kFanOut; ++i) {
            DOMElement* row = doc->createElement(u"row");
            root->appendChild(row);
            for (int j = 0; j < kFanOut; ++j) {
                DOMElement* e = doc->createElement(u"item");
                e->setAttribute(u"id", u"i");
                e->setAttribute(u"class", u"c");
                e->appendChild(doc->createTextNode(u"some text"));
                row->appendChild(e);
            }
        }
        state.PauseTiming();
        doc->release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_ReleaseNodesAndReuse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
