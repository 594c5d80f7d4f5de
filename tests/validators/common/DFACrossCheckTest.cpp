// Random DTD content models checked against a reference matcher over the
// expression tree: the DFA must accept the same child lists
// and report the same failing index (the first child after which no valid
// continuation exists, or the child count when the list ends too early).

#include "validators/common/CMTestSupport.hpp"

#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/DFAContentModel.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace tavrinc_3_3;
using namespace cmtest;

namespace {

class DFACrossCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Reference expressions.
struct Re;
using ReP = std::shared_ptr<const Re>;
struct Re {
    enum Kind { Empty, Eps, Sym, Seq, Alt, Star } kind;
    char sym = 0;
    ReP a, b;
};

ReP mk(Re::Kind k, char s = 0, ReP a = nullptr, ReP b = nullptr) {
    auto r = std::make_shared<Re>();
    r->kind = k;
    r->sym = s;
    r->a = std::move(a);
    r->b = std::move(b);
    return r;
}
ReP empty() { return mk(Re::Empty); }
ReP eps() { return mk(Re::Eps); }
ReP seq(ReP a, ReP b) {
    if (a->kind == Re::Empty || b->kind == Re::Empty) return empty();
    if (a->kind == Re::Eps) return b;
    if (b->kind == Re::Eps) return a;
    return mk(Re::Seq, 0, a, b);
}
ReP alt(ReP a, ReP b) {
    if (a->kind == Re::Empty) return b;
    if (b->kind == Re::Empty) return a;
    return mk(Re::Alt, 0, a, b);
}
ReP star(ReP a) {
    if (a->kind == Re::Empty || a->kind == Re::Eps) return eps();
    return mk(Re::Star, 0, a);
}

// Sets of child indexes as bit masks (child lists stay short).
// ends(r, i): the j such that children [i, j) is a word of r.
// prefixes(r, i): the j such that children [i, j) begins a word of r.
struct Matcher {
    const std::string& w;
    std::map<std::pair<const Re*, size_t>, uint32_t> endMemo, prefixMemo;
    explicit Matcher(const std::string& word) : w(word) {}

    template <class F>
    static void each(uint32_t set, F f) {
        for (size_t k = 0; set; ++k, set >>= 1)
            if (set & 1) f(k);
    }

    uint32_t ends(const Re* r, size_t i) {
        auto it = endMemo.find({r, i});
        if (it != endMemo.end()) return it->second;
        uint32_t out = 0;
        switch (r->kind) {
            case Re::Empty: break;
            case Re::Eps: out = 1u << i; break;
            case Re::Sym:
                if (i < w.size() && w[i] == r->sym) out = 1u << (i + 1);
                break;
            case Re::Seq: each(ends(r->a.get(), i), [&](size_t k) { out |= ends(r->b.get(), k); }); break;
            case Re::Alt: out = ends(r->a.get(), i) | ends(r->b.get(), i); break;
            case Re::Star: {
                out = 1u << i;
                uint32_t todo = out;
                while (todo) {
                    const size_t k = static_cast<size_t>(__builtin_ctz(todo));
                    todo &= todo - 1;
                    const uint32_t fresh = ends(r->a.get(), k) & ~out;
                    out |= fresh;
                    todo |= fresh;
                }
                break;
            }
        }
        endMemo[{r, i}] = out;
        return out;
    }

    uint32_t prefixes(const Re* r, size_t i) {
        auto it = prefixMemo.find({r, i});
        if (it != prefixMemo.end()) return it->second;
        uint32_t out = 0;
        switch (r->kind) {
            case Re::Empty: break;
            case Re::Eps: out = 1u << i; break;
            case Re::Sym:
                out = 1u << i;
                if (i < w.size() && w[i] == r->sym) out |= 1u << (i + 1);
                break;
            case Re::Seq:
                out = prefixes(r->a.get(), i);
                each(ends(r->a.get(), i), [&](size_t k) { out |= prefixes(r->b.get(), k); });
                break;
            case Re::Alt: out = prefixes(r->a.get(), i) | prefixes(r->b.get(), i); break;
            case Re::Star:
                each(ends(r, i), [&](size_t k) { out |= (1u << k) | prefixes(r->a.get(), k); });
                break;
        }
        prefixMemo[{r, i}] = out;
        return out;
    }
};

bool nullable(const ReP& r) {
    const std::string none;
    Matcher m(none);
    return (m.ends(r.get(), 0) & 1u) != 0;
}

// Builds a random model as DTD text and its reference expression.
struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::string particle(int depth, ReP& re) {
        std::string text;
        if (depth == 0 || pick(3) == 0) {
            const char c = "abc"[pick(3)];
            text = std::string(1, c);
            re = mk(Re::Sym, c);
            if (depth == 3) text = "(" + text + ")";  // a top-level leaf is written in parentheses
        } else {
            const int n = 2 + pick(3);
            const bool choice = pick(2) == 0;
            std::vector<ReP> parts(n);
            text = "(";
            for (int i = 0; i < n; ++i) {
                if (i) text += choice ? "|" : ",";
                text += particle(depth - 1, parts[i]);
            }
            text += ")";
            re = parts[n - 1];
            for (int i = n - 1; i-- > 0;) re = choice ? alt(parts[i], re) : seq(parts[i], re);
        }
        switch (pick(4)) {
            case 0: text += "?"; re = alt(re, eps()); break;
            case 1: text += "*"; re = star(re); break;
            case 2: text += "+"; re = seq(re, star(re)); break;
            default: break;
        }
        return text;
    }
};

long reference(const ReP& re, const std::string& word) {
    Matcher m(word);
    if (m.ends(re.get(), 0) & (1u << word.size())) return -1;
    // The longest viable prefix: the child count when the list ends too early.
    const uint32_t viable = m.prefixes(re.get(), 0);
    return 31 - __builtin_clz(viable);
}

}  // namespace

namespace {

void crossCheck(const unsigned seed, const bool padded) {
    Gen gen(seed);
    // Padding: a choice of 70 names that never occur among the children,
    // which makes the element map large enough for compact rows.
    std::string padding;
    for (int i = 0; i < 70; ++i) padding += (i ? "|x" : "(x") + std::to_string(i);
    padding += ")";
    for (int m = 0; m < 100; ++m) {
        ReP re;
        std::string text = gen.particle(3, re);
        if (padded) {
            text = "(" + text + "|" + padding + ")";
            re = alt(re, mk(Re::Sym, 'z'));
        }
        SCOPED_TRACE(text);
        std::unique_ptr<ContentSpecNode> top = modelTree(text);
        DFAContentModel dfa(true, top.get());
        ASSERT_EQ(dfa.hasCompactRows(), padded);
        EXPECT_EQ(dfa.isEmptyOk(), nullable(re));
        for (int w = 0; w < 40; ++w) {
            std::string word;
            const int len = gen.pick(8);
            for (int i = 0; i < len; ++i) word += "abc"[gen.pick(3)];
            Children kids;
            for (char c : word) kids.add(std::string(1, c));
            XMLSize_t failing = 12345;
            const bool ok = dfa.matchChildren(kids.data(), kids.size(), 1, &failing);
            const long got = ok ? -1 : static_cast<long>(failing);
            ASSERT_EQ(got, reference(re, word)) << "children " << word;
        }
    }
}

}  // namespace

TEST_F(DFACrossCheckTest, RandomModelsAgreeWithReference) {
    crossCheck(20261220, false);
    crossCheck(1220, false);
}

// The same with element maps above the dense-row limit.
TEST_F(DFACrossCheckTest, RandomModelsWithCompactRowsAgreeWithReference) { crossCheck(777, true); }
