/*
 * Checks the content models against small tables of child lists, then the structure of the
 * automaton, counted particles, wildcards, all-groups, constructor errors and very large trees. A
 * typical test builds a tree, constructs a model from it while the tree is still alive, and passes
 * child lists through run(), which folds the verdict and the failing index into one number. When a
 * list stops too early, the expected index is the number of children, one past the last of them.
 * The tests share no model; what they have in common is the platform set up once for the suite.
 */
#include "validators/common/CMTestSupport.hpp"

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/AllContentModel.hpp>
#include <tavrin/validators/common/CMAny.hpp>
#include <tavrin/validators/common/CMBinaryOp.hpp>
#include <tavrin/validators/common/CMLeaf.hpp>
#include <tavrin/validators/common/CMUnaryOp.hpp>
#include <tavrin/validators/common/ContentLeafNameTypeVector.hpp>
#include <tavrin/validators/common/DFAContentModel.hpp>
#include <tavrin/validators/common/MixedContentModel.hpp>
#include <tavrin/validators/common/SimpleContentModel.hpp>
#include <tavrin/validators/common/TavrinElementWildcard.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace cmtest;

namespace {

// The platform is started once before the first test and shut down after the last, so names, nodes
// and models may be created only inside test bodies, not as globals.
class ContentModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// No index is negative, so one long can hold either success or a failing position.
const long kValid = -1;

// Runs a model; kValid when the children fit, else the failing index.
long run(const XMLContentModel& model, Children& children) {
    // Starts at a value no test expects, so a model that rejects the children without writing an
    // index shows up as a mismatch.
    XMLSize_t failing = 999999;
    const bool ok = model.matchChildren(children.data(), children.size(), 1, &failing);
    if (ok) return kValid;
    return static_cast<long>(failing);
}

// The simple model a DTD declaration would choose for this tree, or null.
std::unique_ptr<SimpleContentModel> simpleFor(ContentSpecNode* top) {
    // Three shapes qualify: a lone leaf, a choice or sequence of two leaves, and a repetition of
    // one leaf. "(a)?" gives a model with one name, while "(a,b?)" gives null because its right
    // operand is not a leaf.
    const auto type = top->getType();
    if (type == ContentSpecNode::Leaf)
        return std::make_unique<SimpleContentModel>(true, top->getElement(), nullptr, type);
    if ((type == ContentSpecNode::Choice || type == ContentSpecNode::Sequence) &&
        top->getFirst()->getType() == ContentSpecNode::Leaf && top->getSecond() &&
        top->getSecond()->getType() == ContentSpecNode::Leaf)
        return std::make_unique<SimpleContentModel>(true, top->getFirst()->getElement(),
                                                    top->getSecond()->getElement(), type);
    if ((type == ContentSpecNode::ZeroOrOne || type == ContentSpecNode::ZeroOrMore ||
         type == ContentSpecNode::OneOrMore) &&
        top->getFirst()->getType() == ContentSpecNode::Leaf)
        return std::make_unique<SimpleContentModel>(true, top->getFirst()->getElement(), nullptr, type);
    // Null tells the caller to test the DFA alone.
    return nullptr;
}

}  // namespace

// DTD content models against child lists. Every model is compiled as a DFA;
// where a DTD declaration would pick the simple model, that one must give
// the same answer.
TEST_F(ContentModelTest, DTDModelsTable) {
    struct Case {
        const char* model;
        const char* children;
        long expected;
    };
    // Expected numbers are zero-based. For (a,b), "b a" fails at 0 because b cannot come first, "a
    // b c" fails at 2 on the surplus child, and "a" fails at 1, the child count, because b is
    // still missing.
    const Case cases[] = {
        {"(a,b)", "a b", kValid},
        {"(a,b)", "a b c", 2},
        {"(a,b)", "a", 1},
        {"(a,b)", "", 0},
        {"(a,b)", "b a", 0},
        {"(a,b)", "a a", 1},
        {"(a|b)", "a", kValid},
        {"(a|b)", "b", kValid},
        {"(a|b)", "a b", 1},
        {"(a|b)", "c", 0},
        {"(a|b)", "", 0},
        {"(a)", "a", kValid},
        {"(a)", "", 0},
        {"(a)", "b", 0},
        {"(a)", "a a", 1},
        {"(a)?", "", kValid},
        {"(a)?", "a", kValid},
        {"(a)?", "a a", 1},
        {"(a)?", "b", 0},
        {"(a)*", "", kValid},
        {"(a)*", "a a a", kValid},
        {"(a)*", "a a b", 2},
        {"(a)+", "", 0},
        {"(a)+", "a", kValid},
        {"(a)+", "a a b", 2},
        {"(a,(b|c)*,d?)", "a", kValid},
        {"(a,(b|c)*,d?)", "a b c b d", kValid},
        {"(a,(b|c)*,d?)", "a d b", 2},
        {"(a,(b|c)*,d?)", "a d d", 2},
        {"(a,(b|c)*,d?)", "b", 0},
        {"(a,(b|c)*,d?)", "", 0},
        {"((a,b)+,c)", "a b a b c", kValid},
        {"((a,b)+,c)", "a b a c", 3},
        {"((a,b)+,c)", "a b", 2},
        {"(a,b?,c*)", "a c c", kValid},
        {"(a,b?,c*)", "a b b", 2},
        {"((a|b)*,c)", "c", kValid},
        {"((a|b)*,c)", "a b a c", kValid},
        {"((a|b)*,c)", "a b", 2},
        {"((a|b)*,c)", "", 0},
        {"(head,(p|list|table)*,(foot|(sig,date)))", "head p table p foot", kValid},
        {"(head,(p|list|table)*,(foot|(sig,date)))", "head sig date", kValid},
        {"(head,(p|list|table)*,(foot|(sig,date)))", "head sig foot", 2},
        {"(head,(p|list|table)*,(foot|(sig,date)))", "head list", 2},
        {"(x:a,x:b)", "x:a x:b", kValid},
        {"(x:a,x:b)", "x:a y:b", 1},
        {"((a,b)|(a,c))", "a c", kValid},  // not deterministic as text, the automaton still decides
        {"((a,b)|(a,c))", "a d", 1},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(std::string(c.model) + " with [" + c.children + "]");
        auto top = modelTree(c.model);
        DFAContentModel dfa(true, top.get());
        Children kids(c.children);
        EXPECT_EQ(run(dfa, kids), c.expected);
        // Both models get the same children and must agree on the index as well as on the verdict.
        if (auto simple = simpleFor(top.get())) {
            EXPECT_EQ(run(*simple, kids), c.expected) << "simple model";
        }
    }
}

// With no children a DFA succeeds exactly when the content model is nullable.
TEST_F(ContentModelTest, NullableModelsWithNoChildren) {
    // A sequence is nullable when all its parts are, a choice when one branch is. So ((a?,b?)|c)
    // accepts nothing at all through its left branch, while ((a?,b?),c) still needs c.
    const struct {
        const char* model;
        bool nullable;
    } cases[] = {
        {"(a?,b*)", true},     {"((a|b)*)", true},  {"(a,b*)", false},     {"((a?,b?)|c)", true},
        {"((a?,b?),c)", false}, {"((a|b?)+)", true}, {"((a,b)*,c?)", true}, {"(a|(b,c))", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto top = modelTree(c.model);
        DFAContentModel dfa(true, top.get());
        EXPECT_EQ(dfa.isEmptyOk(), c.nullable);
        Children none;
        // Zero is the child count of an empty list, the usual index for content that ends too
        // soon.
        EXPECT_EQ(run(dfa, none), c.nullable ? kValid : 0);
    }
}

// Looks inside the compiled table. The model has the leaves a, b, c and a second a, so positions
// outnumber names: four leaves plus the end marker make five positions, but both a leaves share
// one entry in the element map.
TEST_F(ContentModelTest, DFAStructure) {
    auto top = modelTree("(a,(b|c)*,a?)");
    DFAContentModel dfa(true, top.get());
    // Names a, b, c and the end-of-content leaf; five positions.
    ASSERT_EQ(dfa.getElemMapSize(), 4u);
    // Map entries follow the first appearance of each name in the model, with the end-of-content
    // entry last. The transition checks below rely on these indexes.
    EXPECT_EQ(narrow(dfa.getElemMapName(0)->getRawName()), "a");
    EXPECT_EQ(narrow(dfa.getElemMapName(1)->getRawName()), "b");
    EXPECT_EQ(narrow(dfa.getElemMapName(2)->getRawName()), "c");
    EXPECT_EQ(dfa.getElemMapName(3)->getURI(), XMLContentModel::gEOCFakeId);
    EXPECT_EQ(dfa.getPositionCount(), 5u);
    EXPECT_EQ(dfa.getLeafNameTypes(), nullptr);  // no wildcard

    // State 0 --a--> 1; 1 --b--> s, 1 --c--> s.
    const unsigned int s1 = dfa.nextState(0, 0);
    // Stops here on failure, because s1 is used as a state number below.
    ASSERT_NE(s1, XMLContentModel::gInvalidTrans);
    EXPECT_EQ(dfa.nextState(0, 1), XMLContentModel::gInvalidTrans);
    // After the first a, both (b|c)* and a? may be empty, so content can end there. It cannot end
    // in state 0, where a is still required.
    EXPECT_TRUE(dfa.isFinalState(s1));
    EXPECT_FALSE(dfa.isFinalState(0));
    // The invalid state is accepted as input and leads to itself, unlike the first number past the
    // real states, which throws.
    EXPECT_EQ(dfa.nextState(XMLContentModel::gInvalidTrans, 0), XMLContentModel::gInvalidTrans);
    EXPECT_THROW(dfa.nextState(dfa.getStateCount(), 0), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(dfa.nextState(0, dfa.getElemMapSize()), ArrayIndexOutOfBoundsException);
}

// A mixed model checks membership and not order, unless it is built as ordered. Text entries still
// count towards the failing index.
TEST_F(ContentModelTest, MixedModels) {
    auto top = modelTree("(#PCDATA|a|b)*");
    MixedContentModel mixed(true, top.get());
    EXPECT_EQ(mixed.getLeafCount(), 3u);
    EXPECT_FALSE(mixed.hasDups());
    {
        Children kids("#PCDATA a #PCDATA b a");
        EXPECT_EQ(run(mixed, kids), kValid);
    }
    {
        Children kids("a #PCDATA c b");
        // The child c is not a leaf of the model. It stands at index 2 because the #PCDATA entry
        // before it is counted.
        EXPECT_EQ(run(mixed, kids), 2);
    }
    {
        Children none;
        EXPECT_EQ(run(mixed, none), kValid);
    }

    auto onlyText = modelTree("(#PCDATA)");
    MixedContentModel textOnly(true, onlyText.get());
    EXPECT_FALSE(textOnly.hasDups());  // a single leaf never has duplicates
    {
        Children kids("#PCDATA #PCDATA");
        // Text may repeat even though the model has a single leaf and no star.
        EXPECT_EQ(run(textOnly, kids), kValid);
    }
    {
        Children kids("#PCDATA a");
        // With text as the only leaf, the first element child is refused.
        EXPECT_EQ(run(textOnly, kids), 1);
    }

    auto dups = modelTree("(#PCDATA|a|b|a)*");
    // The leaf a appears twice in this choice, and the model reports it.
    MixedContentModel withDups(true, dups.get());
    EXPECT_TRUE(withDups.hasDups());

    // Schema mode compares URI ids and local names: x:a and y:a are the
    // same element when both prefixes map to one namespace.
    std::unique_ptr<ContentSpecNode> schemaTop(node(ContentSpecNode::Choice, leaf("x:a", 5), leaf("y:a", 5)));
    MixedContentModel schemaMixed(false, schemaTop.get());
    EXPECT_TRUE(schemaMixed.hasDups());
    // DTD mode compares the names as written, so with the same tree x:a and y:a stay different.
    MixedContentModel dtdMixed(true, schemaTop.get());
    EXPECT_FALSE(dtdMixed.hasDups());

    // Ordered: the n-th element matches the n-th leaf.
    std::unique_ptr<ContentSpecNode> seq(node(ContentSpecNode::Sequence, leaf("a"), leaf("b")));
    // The third argument asks for ordered matching.
    MixedContentModel ordered(true, seq.get(), true);
    {
        Children kids("#PCDATA a #PCDATA b");
        // Text is passed over without using up a leaf, so a meets the first leaf and b the second.
        EXPECT_EQ(run(ordered, kids), kValid);
    }
    {
        Children kids("b a");
        EXPECT_EQ(run(ordered, kids), 0);
    }
    {
        Children kids("a b a");
        // Both leaves are used after two children, so the third has nothing to match.
        EXPECT_EQ(run(ordered, kids), 2);
    }

    EXPECT_THROW(MixedContentModel(true, nullptr), RuntimeException);
}

namespace {

// A counted leaf as schema traversal writes it: type Loop with bounds,
// wrapped in one-or-more (minimum above 0) or zero-or-more.
ContentSpecNode* counted(ContentSpecNode* leafNode, int min, int max) {
    // The bounds sit on the inner Loop node, and the wrapper makes the leaf repeat. A minimum of 0
    // needs the zero-or-more wrapper so that empty content is allowed. A maximum of -1 means
    // unbounded.
    ContentSpecNode* loop = node(ContentSpecNode::Loop, leafNode);
    loop->setMinOccurs(min);
    loop->setMaxOccurs(max);
    return node(min > 0 ? ContentSpecNode::OneOrMore : ContentSpecNode::ZeroOrMore, loop);
}

}  // namespace

// Bounds are checked by counting in a repeating state, so a failure can come from the count even
// where the automaton has a transition. The blocks cover a range alone, a range followed by
// another element, an optional range, a large element map and an open maximum.
TEST_F(ContentModelTest, CountedLeaves) {
    {
        std::unique_ptr<ContentSpecNode> top(counted(leaf("a", 3), 2, 3));
        DFAContentModel dfa(false, top.get());
        Children two("a a", 3), three("a a a", 3), one("a", 3), four("a a a a", 3), none;
        EXPECT_EQ(run(dfa, two), kValid);
        EXPECT_EQ(run(dfa, three), kValid);
        // The list ends with the count at 1, below the minimum of 2.
        EXPECT_EQ(run(dfa, one), 1);  // the child count
        EXPECT_EQ(run(dfa, four), 3);  // the fourth child
        EXPECT_EQ(run(dfa, none), 0);
        // The repeating state carries the bounds.
        bool sawCounting = false;
        // Searches all states, since the number of the counting state is not part of what is
        // tested. States without bounds return null.
        for (unsigned int s = 0; s < dfa.getStateCount(); ++s) {
            if (const auto* cs = dfa.getCountingState(s)) {
                sawCounting = true;
                EXPECT_EQ(cs->fMinOccurs, 2);
                EXPECT_EQ(cs->fMaxOccurs, 3);
            }
        }
        EXPECT_TRUE(sawCounting);
    }
    {
        // (a{2,3}, b): leaving the counting state early fails at that child.
        std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::Sequence, counted(leaf("a", 3), 2, 3), leaf("b", 3)));
        DFAContentModel dfa(false, top.get());
        Children ok("a a b", 3), early("a b", 3), late("a a a a b", 3), noB("a a", 3);
        EXPECT_EQ(run(dfa, ok), kValid);
        // The b arrives when only one a has been counted, so b at index 1 is the failing child.
        EXPECT_EQ(run(dfa, early), 1);
        // The fourth a, at index 3, goes over the maximum; the b after it is not reached.
        EXPECT_EQ(run(dfa, late), 3);
        // Two a children satisfy the count, but b is still missing, so the index is the child
        // count.
        EXPECT_EQ(run(dfa, noB), 2);
    }
    {
        // a{0,2}: optional, at most two.
        std::unique_ptr<ContentSpecNode> top(counted(leaf("a", 3), 0, 2));
        DFAContentModel dfa(false, top.get());
        Children none, two("a a", 3), three("a a a", 3);
        EXPECT_EQ(run(dfa, none), kValid);
        EXPECT_EQ(run(dfa, two), kValid);
        // The third a, at index 2, is one more than the maximum allows.
        EXPECT_EQ(run(dfa, three), 2);
    }
    {
        // The same bounds with an element map large enough for compact rows.
        ContentSpecNode* padding = leaf("x0", 3);
        // Builds a choice of 70 names, x0 to x69. With a and the end marker the element map has 72
        // entries.
        for (int i = 1; i < 70; ++i) padding = node(ContentSpecNode::Choice, leaf("x" + std::to_string(i), 3), padding);
        std::unique_ptr<ContentSpecNode> top(
            node(ContentSpecNode::Sequence, counted(leaf("a", 3), 2, 3), node(ContentSpecNode::ZeroOrOne, padding)));
        DFAContentModel dfa(false, top.get());
        // Confirms that the checks below really run on compact rows.
        EXPECT_TRUE(dfa.hasCompactRows());
        Children two("a a", 3), three("a a a x5", 3), one("a", 3), four("a a a a", 3);
        EXPECT_EQ(run(dfa, two), kValid);
        // Three a children reach the maximum, then x5 leaves the counting state through the
        // optional choice.
        EXPECT_EQ(run(dfa, three), kValid);
        EXPECT_EQ(run(dfa, one), 1);
        EXPECT_EQ(run(dfa, four), 3);
    }
    {
        // Unbounded maximum.
        std::unique_ptr<ContentSpecNode> top(counted(leaf("a", 3), 3, -1));
        DFAContentModel dfa(false, top.get());
        Children two("a a", 3), many("a a a a a a a a a", 3);
        // Two children stay below the minimum of 3, so the child count is reported. The nine in
        // the next check pass because there is no upper limit.
        EXPECT_EQ(run(dfa, two), 2);
        EXPECT_EQ(run(dfa, many), kValid);
    }
}

// A bounded repetition unrolled into a left-deep chain of sequences whose
// right operand is one shared node: ((a,S),S),S with S = (b|c).
TEST_F(ContentModelTest, SharedRightOperandChain) {
    ContentSpecNode* shared = node(ContentSpecNode::Choice, leaf("b"), leaf("c"));
    // The first two levels do not adopt the shared node. Only the last one does, so deleting the
    // tree frees it once.
    ContentSpecNode* chain = node(ContentSpecNode::Sequence, leaf("a"), shared, true, false);
    chain = node(ContentSpecNode::Sequence, chain, shared, true, false);
    chain = node(ContentSpecNode::Sequence, chain, shared, true, true);  // the last level owns S
    std::unique_ptr<ContentSpecNode> top(chain);
    DFAContentModel dfa(true, top.get());
    // One position for a, two for each of the three uses of S, and one for the end marker, 8 in
    // all. A shared node therefore gets fresh positions wherever it is used.
    EXPECT_EQ(dfa.getPositionCount(), 1u + 3u * 2u + 1u);
    Children ok("a b c b"), shortList("a b b"), longList("a c c c c");
    EXPECT_EQ(run(dfa, ok), kValid);
    // Only two of the three S particles are present, so the failing index is the child count, 3.
    EXPECT_EQ(run(dfa, shortList), 3);
    // One c too many; the extra child is at index 4.
    EXPECT_EQ(run(dfa, longList), 4);

    // The copy owns every child, the shared one three times over.
    ContentSpecNode copy(*top);
    EXPECT_TRUE(copy.isSecondAdopted());
    EXPECT_TRUE(copy.getFirst()->isSecondAdopted());
    // In the original these two pointers are the same node. In the copy they must differ, because
    // each level now deletes its own child.
    EXPECT_NE(copy.getFirst()->getSecond(), copy.getSecond());
    DFAContentModel fromCopy(true, &copy);
    EXPECT_EQ(run(fromCopy, ok), kValid);
}

// A wildcard is a leaf whose type has been changed; the URI id in its name then says which
// namespace it refers to. The tests use id 5 as the target namespace and 1 for no namespace.
TEST_F(ContentModelTest, Wildcards) {
    const unsigned int targetNs = 5;
    // ##other: any namespace but the target one and but no namespace (id 1).
    {
        QName wild(u"", u"", targetNs);
        std::unique_ptr<ContentSpecNode> any(new ContentSpecNode(&wild));
        any->setType(ContentSpecNode::Any_Other);
        // release() hands the leaf to the new parent, which adopts it, so it has one owner.
        std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::ZeroOrMore, any.release()));
        DFAContentModel dfa(false, top.get());
        Children noNamespace("{1}x"), target("{5}x"), other("{7}x {9}y");
        // Ids 1 and 5 are both refused at the first child, while 7 and 9 pass.
        EXPECT_EQ(run(dfa, noNamespace), 0);
        EXPECT_EQ(run(dfa, target), 0);
        EXPECT_EQ(run(dfa, other), kValid);

        ContentLeafNameTypeVector* leaves = dfa.getLeafNameTypes();
        ASSERT_NE(leaves, nullptr);
        // The leaf types run parallel to the element map, so one index serves both.
        ASSERT_EQ(leaves->getLeafCount(), dfa.getElemMapSize());
        EXPECT_EQ(leaves->getLeafTypeAt(0), ContentSpecNode::Any_Other);
        EXPECT_EQ(leaves->getLeafNameAt(0)->getURI(), targetNs);
        EXPECT_THROW(leaves->getLeafNameAt(leaves->getLeafCount()), ArrayIndexOutOfBoundsException);
        EXPECT_THROW(leaves->getLeafTypeAt(leaves->getLeafCount()), ArrayIndexOutOfBoundsException);
        ContentLeafNameTypeVector copy(*leaves);
        // Compares pointers: copying the vector shares the name objects and does not duplicate
        // them.
        EXPECT_EQ(copy.getLeafNameAt(0), leaves->getLeafNameAt(0));

        // The mixed model tests ##other the same way.
        MixedContentModel mixed(false, top.get());
        EXPECT_EQ(run(mixed, noNamespace), 0);
        EXPECT_EQ(run(mixed, other), kValid);
    }
    // (a, ##targetNamespace lax, ##any skip)
    {
        QName ns(u"", u"", targetNs), anyName(u"", u"", 0);
        // Namespace 5 for the second child, then a wildcard that takes a child from any namespace,
        // here id 1.
        ContentSpecNode* nsNode = new ContentSpecNode(&ns);
        nsNode->setType(ContentSpecNode::Any_NS_Lax);
        ContentSpecNode* anyNode = new ContentSpecNode(&anyName);
        anyNode->setType(ContentSpecNode::Any_Skip);
        std::unique_ptr<ContentSpecNode> top(
            node(ContentSpecNode::Sequence, leaf("a", targetNs), node(ContentSpecNode::Sequence, nsNode, anyNode)));
        DFAContentModel dfa(false, top.get());
        Children ok("{5}a {5}q {1}z"), wrongNs("{5}a {6}q {1}z"), wrongLeaf("{6}a {5}q {1}z");
        EXPECT_EQ(run(dfa, ok), kValid);
        // The child a fits, but q is in namespace 6 and the first wildcard admits only 5, so index
        // 1 fails.
        EXPECT_EQ(run(dfa, wrongNs), 1);
        // The local name matches, but the leaf a is in namespace 5 and not 6.
        EXPECT_EQ(run(dfa, wrongLeaf), 0);
    }
    // The second argument is the wildcard's own namespace and the third the one being tested.
    EXPECT_TRUE(TavrinElementWildcard::wildcardAllowsNamespace(ContentSpecNode::Any_Other_Skip, 5, 7));
    EXPECT_FALSE(TavrinElementWildcard::wildcardAllowsNamespace(ContentSpecNode::Any_Other, 5, 1));
    EXPECT_FALSE(TavrinElementWildcard::wildcardAllowsNamespace(ContentSpecNode::Any_Other, 5, 5));
}

// Two particles conflict when some element could match both. The outer pointers are null in each
// call, so the node types and names alone decide.
TEST_F(ContentModelTest, WildcardConflicts) {
    QName a5(u"a", u"a", 5), b5(u"b", u"b", 5), a6(u"a", u"a", 6), w5(u"", u"", 5), w1(u"", u"", 1);
    using NT = ContentSpecNode;
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Leaf, &a5, NT::Leaf, &a5, nullptr));
    // Plain leaves conflict only when both local name and namespace agree; this pair differs in
    // name, the next in namespace.
    EXPECT_FALSE(TavrinElementWildcard::conflict(nullptr, NT::Leaf, &a5, NT::Leaf, &b5, nullptr));
    EXPECT_FALSE(TavrinElementWildcard::conflict(nullptr, NT::Leaf, &a5, NT::Leaf, &a6, nullptr));
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Leaf, &a5, NT::Any_Lax, &w1, nullptr));
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Any_NS, &w5, NT::Leaf, &a5, nullptr));
    // ##other with id 5 excludes namespace 5, so it cannot match this leaf. The leaf in namespace
    // 6 below does overlap.
    EXPECT_FALSE(TavrinElementWildcard::conflict(nullptr, NT::Any_Other, &w5, NT::Leaf, &a5, nullptr));
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Any_Other, &w5, NT::Leaf, &a6, nullptr));
    // Two ##other wildcards overlap even when they exclude different namespaces: an element in
    // namespace 7 fits both.
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Any_Other, &w5, NT::Any_Other_Skip, &w1, nullptr));
    // ##other excludes its own namespace and no namespace, so a wildcard limited to 5, or to 1 on
    // the next line, has nothing in common with it.
    EXPECT_FALSE(TavrinElementWildcard::conflict(nullptr, NT::Any_Other, &w5, NT::Any_NS, &w5, nullptr));
    EXPECT_FALSE(TavrinElementWildcard::conflict(nullptr, NT::Any_Other, &w5, NT::Any_NS, &w1, nullptr));
    // Lax processing does not matter here; the same namespace is enough for a conflict.
    EXPECT_TRUE(TavrinElementWildcard::conflict(nullptr, NT::Any_NS, &w1, NT::Any_NS_Lax, &w1, nullptr));
}

// An all-group takes its leaves in whatever order they come, each at most once, and then checks
// that the required ones were seen.
TEST_F(ContentModelTest, AllGroups) {
    // All(a, b?) in namespace 5.
    std::unique_ptr<ContentSpecNode> top(
        node(ContentSpecNode::All, leaf("a", 5), node(ContentSpecNode::ZeroOrOne, leaf("b", 5))));
    AllContentModel all(top.get(), false);
    EXPECT_EQ(all.getLeafCount(), 2u);
    // Only a counts as required, since b is wrapped in zero-or-one.
    EXPECT_EQ(all.getNumRequired(), 1u);
    const struct {
        const char* children;
        long expected;
    } cases[] = {{"a b", kValid}, {"b a", kValid}, {"a", kValid}, {"b", 1},
                 {"a a", 1},      {"c", 0},        {"", 0},       {"a b b", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        Children kids(c.children, 5);
        EXPECT_EQ(run(all, kids), c.expected);
    }
    // Makes the whole group optional. The change comes before the next model is constructed, and
    // that model must then accept an empty list.
    top->setMinOccurs(0);
    AllContentModel optional(top.get(), false);
    Children none;
    EXPECT_EQ(run(optional, none), kValid);

    // Mixed all-groups skip character data.
    AllContentModel mixed(top.get(), true);
    Children withText("#PCDATA {5}b #PCDATA {5}a");
    // Text entries use up no leaf, and b may still come before a.
    EXPECT_EQ(run(mixed, withText), kValid);

    // Zero-or-more is not allowed inside an all-group, so construction throws.
    std::unique_ptr<ContentSpecNode> bad(node(ContentSpecNode::All, leaf("a"), node(ContentSpecNode::ZeroOrMore, leaf("b"))));
    EXPECT_THROW(AllContentModel(bad.get(), false), RuntimeException);
    EXPECT_THROW(AllContentModel(nullptr, false), RuntimeException);
}

TEST_F(ContentModelTest, ConstructionErrors) {
    // Returns the exception text so that each check compares plain strings. If nothing is thrown,
    // the marker string makes the comparison fail visibly. Exceptions of unrelated types pass
    // through to the test framework.
    auto messageOf = [](auto&& fn) -> std::string {
        try {
            fn();
        } catch (const RuntimeException& e) {
            return narrow(e.getMessage());
        }
        return "<no exception>";
    };
    EXPECT_EQ(messageOf([] { CMAny any(ContentSpecNode::Choice, 0, 0, 4); }), "invalid spec type for 'CMAny'");
    // A choice needs two operands, so the unary node refuses it. As the constructor throws, the
    // destructor of op never runs and the child stays a plain local.
    EXPECT_EQ(messageOf([] {
                  CMLeaf child(nullptr, 0, false, 4);
                  CMUnaryOp op(ContentSpecNode::Choice, &child, 4);
              }),
              "unary operation node has binary node type");
    EXPECT_EQ(messageOf([] {
                  CMLeaf l(nullptr, 0, false, 4), r(nullptr, 1, false, 4);
                  CMBinaryOp op(ContentSpecNode::ZeroOrOne, &l, &r, 4);
              }),
              "binary operation node has unary node type");
    // All-groups have their own model, and the DFA builder does not take them.
    EXPECT_EQ(messageOf([] {
                  std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::All, leaf("a"), leaf("b")));
                  DFAContentModel dfa(true, top.get());
              }),
              "unknown content spec type");
    // The lambda also runs a match, so the check holds whether the type is refused at construction
    // or at first use.
    EXPECT_EQ(messageOf([] {
                  QName a(u"a", 0);
                  SimpleContentModel simple(true, &a, nullptr, ContentSpecNode::All);
                  Children kids("a");
                  XMLSize_t failing;
                  simple.matchChildren(kids.data(), kids.size(), 1, &failing);
              }),
              "unknown content spec type");
    EXPECT_EQ(messageOf([] { MixedContentModel mixed(true, nullptr); }), "parent element has no content spec node");

    // A leaf at position -2 matches the empty sequence and has no positions.
    CMLeaf epsilon(nullptr, CMLeaf::kEpsilonPosition, false, 4);
    EXPECT_TRUE(epsilon.isNullable());
    EXPECT_TRUE(epsilon.getFirstPos().isEmpty());
    // A wildcard at the epsilon position follows the same rule as the leaf above.
    CMAny anyEps(ContentSpecNode::Any_Lax, 0, CMLeaf::kEpsilonPosition, 4);
    EXPECT_TRUE(anyEps.isNullable());
}

namespace {

// (a,a,a,...) with n leaves, built as a DTD scanner builds it: a
// right-leaning chain of sequences.
ContentSpecNode* longSequence(size_t n, const char* name) {
    ContentSpecNode* tail = leaf(name);
    // Starts at 1 because the tail is already the last leaf. The chain grows from its end in a
    // loop, so building it needs no recursion.
    for (size_t i = 1; i < n; ++i) tail = node(ContentSpecNode::Sequence, leaf(name), tail);
    return tail;
}

}  // namespace

// A chain of 100,000 leaves compiles, validates, copies, formats and is
// deleted without deep recursion.
TEST_F(ContentModelTest, DeepSequenceChain) {
    const size_t n = 100000;
    std::unique_ptr<ContentSpecNode> top(longSequence(n, "a"));
    DFAContentModel dfa(true, top.get());
    // One position per leaf plus the end marker. Leaves that share a name still have separate
    // positions.
    EXPECT_EQ(dfa.getPositionCount(), n + 1);
    // The start state plus one state after each child, since the automaton has to remember how
    // many have been seen.
    EXPECT_EQ(dfa.getStateCount(), n + 1);

    Children exact;
    for (size_t i = 0; i < n; ++i) exact.add("a");
    EXPECT_EQ(run(dfa, exact), kValid);

    Children shortList;
    // Adds n - 1 children, so the list ends one short and the child count is the expected index.
    for (size_t i = 0; i + 1 < n; ++i) shortList.add("a");
    EXPECT_EQ(run(dfa, shortList), static_cast<long>(n - 1));

    Children longList;
    // Runs to n inclusive, which adds one child too many; it sits at index n.
    for (size_t i = 0; i <= n; ++i) longList.add("a");
    EXPECT_EQ(run(dfa, longList), static_cast<long>(n));

    // Copied on the stack, so both trees are destroyed at the end of the test and neither may hold
    // nodes of the other.
    ContentSpecNode copy(*top);
    XMLBuffer buf;
    copy.formatSpec(buf);
    EXPECT_EQ(buf.getLen(), 2 * n + 1);  // "(" + n names + (n-1) commas + ")"
    // Each leaf counts once in the sequence, so the minimum and maximum totals are both n.
    EXPECT_EQ(copy.getMinTotalRange(), static_cast<int>(n));
    EXPECT_EQ(copy.getMaxTotalRange(), static_cast<int>(n));
}

// A sequence of 20,000 distinct names: one transition per state, kept
// without a dense row per state.
TEST_F(ContentModelTest, LongSequenceOfDistinctNames) {
    const size_t n = 20000;
    ContentSpecNode* tail = leaf("e" + std::to_string(n - 1));
    // Starts from the last name and counts down from n - 2 to 0, so e0 ends up at the root.
    for (size_t i = n - 1; i-- > 0;) tail = node(ContentSpecNode::Sequence, leaf("e" + std::to_string(i)), tail);
    std::unique_ptr<ContentSpecNode> top(tail);
    DFAContentModel dfa(true, top.get());
    // Dense rows would need about 20,001 states times 20,001 names, some 400 million entries,
    // nearly all of them invalid.
    EXPECT_TRUE(dfa.hasCompactRows());
    EXPECT_EQ(dfa.getStateCount(), n + 1);
    Children all, swapped;
    for (size_t i = 0; i < n; ++i) all.add("e" + std::to_string(i));
    // Exchanges two neighbours: e501 arrives at index 500, where only e500 fits.
    for (size_t i = 0; i < n; ++i) swapped.add("e" + std::to_string(i == 500 ? 501 : i == 501 ? 500 : i));
    EXPECT_EQ(run(dfa, all), kValid);
    EXPECT_EQ(run(dfa, swapped), 500);
    EXPECT_EQ(dfa.nextState(0, 0), 1u);
    // Map index 1 is e1, which cannot come first.
    EXPECT_EQ(dfa.nextState(0, 1), XMLContentModel::gInvalidTrans);
}

// A right-leaning choice of 100,000 distinct names, under a star.
TEST_F(ContentModelTest, DeepChoiceChainOfDistinctNames) {
    const size_t n = 100000;
    ContentSpecNode* tail = leaf("e" + std::to_string(n - 1));
    for (size_t i = n - 1; i-- > 0;) tail = node(ContentSpecNode::Choice, leaf("e" + std::to_string(i)), tail);
    std::unique_ptr<ContentSpecNode> top(tail);
    // Compiled from the bare choice without a star, so exactly one child is valid. That is why "e1
    // e2" fails at 1 and an empty list at 0.
    DFAContentModel dfa(true, top.get());
    // One entry for each distinct name and one for the end marker.
    EXPECT_EQ(dfa.getElemMapSize(), n + 1);
    Children one("e54321"), two("e1 e2"), none, unknown("f");
    EXPECT_EQ(run(dfa, one), kValid);
    EXPECT_EQ(run(dfa, two), 1);
    EXPECT_EQ(run(dfa, none), 0);
    EXPECT_EQ(run(dfa, unknown), 0);

    // Uses a copy of the choice because the new parent adopts its children while top still owns
    // the original.
    std::unique_ptr<ContentSpecNode> mixedTop(node(ContentSpecNode::ZeroOrMore,
                                                   node(ContentSpecNode::Choice, leaf("#PCDATA"), new ContentSpecNode(*top))));
    MixedContentModel mixed(true, mixedTop.get());
    // Covers 100,001 leaves, all with different names.
    EXPECT_FALSE(mixed.hasDups());
    Children text("#PCDATA e7 #PCDATA e99999 e0");
    EXPECT_EQ(run(mixed, text), kValid);
}
