// Content-model benchmarks: validating child sequences against DFA models of
// realistic size (a few dozen leaves with choices and repetition), the
// mixed and simple models, and compiling the models.

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/DFAContentModel.hpp>
#include <tavrin/validators/common/MixedContentModel.hpp>
#include <tavrin/validators/common/SimpleContentModel.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Times the matching of child sequences and the construction of content models. Reader turns
// DTD-style text into a ContentSpecNode tree, the DFA and mixed models are compiled from such a
// tree, and ChildList supplies the QName pointers that matchChildren takes. The matching
// benchmarks prepare all this before the loop, while the build benchmarks keep just the tree
// outside it and construct and destroy a model per iteration. Platform, through the global
// gPlatform, brings the library up before main and down after it. Each tree is declared before its
// model and so outlives it.
struct Platform {
    Platform() { XMLPlatformUtils::Initialize(); }
    ~Platform() { XMLPlatformUtils::Terminate(); }
};
Platform gPlatform;

// Turns each char into one code unit without decoding, so it suits ASCII names but not multi-byte
// UTF-8.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Returns a new leaf that the caller must take over. #PCDATA gets the id fgPCDataElemId in place
// of uri, as it does in ChildList, so text in the model and text among the children carry the same
// id.
ContentSpecNode* leaf(const std::string& name, unsigned int uri) {
    if (name == "#PCDATA") {
        QName q(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId);
        return new ContentSpecNode(&q);
    }
    const std::u16string w = widen(name);
    QName q(w.c_str(), uri);
    return new ContentSpecNode(&q);
}

// Reads DTD content-model text into a right-leaning tree.
class Reader {
public:
    Reader(const std::string& t, unsigned int uri) : fText(t), fPos(0), fUri(uri) {}
    // Parses one particle at fPos by recursive descent and leaves fPos just past it and its
    // optional ?, * or +. The text has to be well formed and free of spaces, since a space would
    // become part of a name.
    ContentSpecNode* particle() {
        ContentSpecNode* n;
        if (fText[fPos] == '(') {
            ++fPos;
            std::vector<ContentSpecNode*> items{particle()};
            char sep = 0;
            while (fText[fPos] == ',' || fText[fPos] == '|') {
                // The last separator read decides the type of the whole group, so one group must
                // not mix ',' and '|'.
                sep = fText[fPos++];
                items.push_back(particle());
            }
            ++fPos;  // ')'
            n = items.back();
            const auto type = sep == '|' ? ContentSpecNode::Choice : ContentSpecNode::Sequence;
            // Folds from the right: (a,b,c) starts with n = c, then makes (b,c), then (a,(b,c)). A
            // group of one, such as (refentry+), skips the loop and yields its item without an
            // extra node.
            for (size_t i = items.size() - 1; i-- > 0;) n = new ContentSpecNode(type, items[i], n);
        } else {
            const size_t start = fPos;
            while (fPos < fText.size() && std::string("(),|?*+").find(fText[fPos]) == std::string::npos) ++fPos;
            n = leaf(fText.substr(start, fPos - start), fUri);
        }
        // Reached by groups and names alike, so a suffix wraps whatever n holds by now. The bounds
        // test covers a particle that ends the text.
        if (fPos < fText.size()) {
            const char c = fText[fPos];
            if (c == '?' || c == '*' || c == '+') {
                ++fPos;
                n = new ContentSpecNode(c == '?'   ? ContentSpecNode::ZeroOrOne
                                        : c == '*' ? ContentSpecNode::ZeroOrMore
                                                   : ContentSpecNode::OneOrMore,
                                        n, nullptr);
            }
        }
        return n;
    }

private:
    std::string fText;
    size_t fPos;
    unsigned int fUri;
};

// A chapter-like model: 36 leaves, nested choices and repetition.
const char* const kChapterModel =
    "(title,subtitle?,titleabbrev?,(author|editor|othercredit)*,abstract?,"
    "(para|simpara|formalpara|itemizedlist|orderedlist|variablelist|table|informaltable|figure|"
    "example|programlisting|screen|note|warning|caution|tip|important|blockquote|epigraph|sidebar)+,"
    "(sect1|(refentry+)|(qandaset,para*))*,"
    "(glossary|bibliography|index)*,colophon?)";

// Lists children in an order the chapter model accepts: 6 leading names, bodyLength names cycled
// from body, and 10 closing ones, so 100 gives 116. bodyLength must be at least 1, because the
// model's body group is marked + and sect1 cannot directly follow abstract.
std::vector<std::string> chapterChildren(int bodyLength) {
    static const char* const body[] = {"para", "itemizedlist", "para", "programlisting", "note", "para",
                                       "table", "figure", "para", "screen", "warning", "orderedlist"};
    std::vector<std::string> out{"title", "subtitle", "author", "author", "editor", "abstract"};
    for (int i = 0; i < bodyLength; ++i) out.push_back(body[i % 12]);
    for (int i = 0; i < 4; ++i) out.push_back("sect1");
    out.push_back("refentry");
    out.push_back("refentry");
    out.push_back("qandaset");
    out.push_back("para");
    out.push_back("bibliography");
    out.push_back("index");
    return out;
}

// Keeps the names in two parallel lists: owned holds the QName objects, and ptrs holds their
// addresses in the same order, as the contiguous array matchChildren takes. Each QName is
// allocated on its own, so its address stays valid when owned grows.
struct ChildList {
    ChildList(const std::vector<std::string>& names, unsigned int uri) {
        for (const auto& n : names) {
            const std::u16string w = widen(n);
            if (n == "#PCDATA")
                owned.emplace_back(new QName(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId));
            else
                owned.emplace_back(new QName(w.c_str(), uri));
            ptrs.push_back(owned.back().get());
            // Asking for the raw name here keeps its first construction out of the timed loops.
            ptrs.back()->getRawName();  // as the scanner's names, built once
        }
    }
    std::vector<std::unique_ptr<QName>> owned;
    std::vector<QName*> ptrs;
};

void BM_DFA_DTD_Chapter(benchmark::State& state) {
    std::unique_ptr<ContentSpecNode> tree(Reader(kChapterModel, 0).particle());
    DFAContentModel model(true, tree.get());
    ChildList kids(chapterChildren(static_cast<int>(state.range(0))), 0);
    XMLSize_t failing = 0;
    for (auto _ : state) {
        const bool ok = model.matchChildren(kids.ptrs.data(), kids.ptrs.size(), 1, &failing);
        benchmark::DoNotOptimize(ok);
        // Marks the run as failed, so the time of an early rejection does not pass for a valid
        // result.
        if (!ok) state.SkipWithError("children rejected");
    }
    // Counts children, not sequences: Arg(10) means 26 items per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kids.ptrs.size()));
    state.counters["states"] = model.getStateCount();
    state.counters["entries"] = static_cast<double>(model.getElemMapSize());
}
BENCHMARK(BM_DFA_DTD_Chapter)->Arg(10)->Arg(100)->Arg(1000);

// The same model compared by URI id and local name.
void BM_DFA_Schema_Chapter(benchmark::State& state) {
    std::unique_ptr<ContentSpecNode> tree(Reader(kChapterModel, 7).particle());
    // Passes false where the DTD run passes true. Tree and children must both use the same URI id,
    // here 7, or the names would not match.
    DFAContentModel model(false, tree.get());
    ChildList kids(chapterChildren(static_cast<int>(state.range(0))), 7);
    XMLSize_t failing = 0;
    for (auto _ : state) {
        const bool ok = model.matchChildren(kids.ptrs.data(), kids.ptrs.size(), 1, &failing);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("children rejected");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kids.ptrs.size()));
}
BENCHMARK(BM_DFA_Schema_Chapter)->Arg(100);

// With a wildcard in the map every child tries the entries in map order.
void BM_DFA_Schema_WithWildcard(benchmark::State& state) {
    ContentSpecNode* tree = Reader(kChapterModel, 7).particle();
    QName wild(u"", u"", 9);
    ContentSpecNode* any = new ContentSpecNode(&wild);
    // The node starts as a leaf made from wild and becomes a wildcard through its type.
    any->setType(ContentSpecNode::Any_Other_Lax);
    // Puts the wildcard after the chapter under ZeroOrMore, so it may match nothing and the
    // unchanged chapter children still form a complete sequence.
    std::unique_ptr<ContentSpecNode> top(new ContentSpecNode(
        ContentSpecNode::Sequence, tree, new ContentSpecNode(ContentSpecNode::ZeroOrMore, any, nullptr)));
    DFAContentModel model(false, top.get());
    std::vector<std::string> names = chapterChildren(static_cast<int>(state.range(0)));
    ChildList kids(names, 7);
    XMLSize_t failing = 0;
    for (auto _ : state) {
        const bool ok = model.matchChildren(kids.ptrs.data(), kids.ptrs.size(), 1, &failing);
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("children rejected");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kids.ptrs.size()));
}
BENCHMARK(BM_DFA_Schema_WithWildcard)->Arg(100);

void BM_Mixed_DTD(benchmark::State& state) {
    std::unique_ptr<ContentSpecNode> tree(
        Reader("(#PCDATA|em|strong|code|a|abbr|cite|q|sub|sup|span|br|img|kbd|var|samp|dfn|small|b|i)*", 0)
            .particle());
    MixedContentModel model(true, tree.get());
    static const char* const inline_[] = {"#PCDATA", "em", "#PCDATA", "a", "#PCDATA", "code", "br", "span"};
    std::vector<std::string> names;
    // Cycles through the 8 names: Arg(100) gives 12 full rounds and 4 more, so 38 of the 100
    // children are #PCDATA. Each name used here also occurs in the model.
    for (int i = 0; i < state.range(0); ++i) names.push_back(inline_[i % 8]);
    ChildList kids(names, 0);
    XMLSize_t failing = 0;
    for (auto _ : state) {
        const bool ok = model.matchChildren(kids.ptrs.data(), kids.ptrs.size(), 1, &failing);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kids.ptrs.size()));
}
BENCHMARK(BM_Mixed_DTD)->Arg(100);

void BM_Simple_DTD_Star(benchmark::State& state) {
    QName item(u"item", 0);
    // This model needs no tree: it takes the single name, a null second name and the repetition
    // operator directly.
    SimpleContentModel model(true, &item, nullptr, ContentSpecNode::ZeroOrMore);
    ChildList kids(std::vector<std::string>(static_cast<size_t>(state.range(0)), "item"), 0);
    XMLSize_t failing = 0;
    for (auto _ : state) {
        const bool ok = model.matchChildren(kids.ptrs.data(), kids.ptrs.size(), 1, &failing);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kids.ptrs.size()));
}
BENCHMARK(BM_Simple_DTD_Star)->Arg(100);

// Compiling the chapter model.
void BM_Build_Chapter(benchmark::State& state) {
    std::unique_ptr<ContentSpecNode> tree(Reader(kChapterModel, 0).particle());
    for (auto _ : state) {
        DFAContentModel model(true, tree.get());
        benchmark::DoNotOptimize(&model);
    }
}
BENCHMARK(BM_Build_Chapter);

// Compiling (a,a,...,a) with n leaves.
void BM_Build_LongSequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ContentSpecNode* tail = leaf("a", 0);
    // Grows the tree from its last leaf towards the front, without recursion: n = 3 goes a, (a,a),
    // (a,(a,a)). Depth rises with n, so Arg(100000) nests 99,999 sequence nodes.
    for (int i = 1; i < n; ++i) tail = new ContentSpecNode(ContentSpecNode::Sequence, leaf("a", 0), tail);
    std::unique_ptr<ContentSpecNode> tree(tail);
    for (auto _ : state) {
        DFAContentModel model(true, tree.get());
        benchmark::DoNotOptimize(&model);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Build_LongSequence)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Compiling (e0,e1,...) with n distinct names: one transition per state.
void BM_Build_DistinctSequence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Starts with the highest index and counts down, because each step puts its leaf in front: n =
    // 3 goes e2, (e1,e2), (e0,(e1,e2)).
    ContentSpecNode* tail = leaf("e" + std::to_string(n - 1), 0);
    for (int i = n - 1; i-- > 0;)
        tail = new ContentSpecNode(ContentSpecNode::Sequence, leaf("e" + std::to_string(i), 0), tail);
    std::unique_ptr<ContentSpecNode> tree(tail);
    for (auto _ : state) {
        DFAContentModel model(true, tree.get());
        benchmark::DoNotOptimize(&model);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Build_DistinctSequence)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
