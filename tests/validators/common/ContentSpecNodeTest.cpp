/*
 * Checks how ContentSpecNode trees are printed, owned, copied and measured. The tests build trees
 * either from DTD-like text through modelTree or from node and leaf calls, which let them set
 * occurrence bounds that the text form cannot spell. A root held on the stack or in a unique_ptr
 * frees the tree below it, so most tests delete nothing by hand. The fixture keeps the platform
 * initialized for the whole suite, since the library's objects are used in every test.
 */
#include "validators/common/CMTestSupport.hpp"

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace cmtest;

namespace {

class ContentSpecNodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::string format(const ContentSpecNode& n) {
    XMLBuffer buf;
    // Text is put in beforehand so that the comparison fails if formatSpec appends to the buffer
    // instead of replacing its contents.
    buf.append(u"stale");
    n.formatSpec(buf);
    return narrow(buf.getRawBuffer());
}

}  // namespace

TEST_F(ContentSpecNodeTest, FormatSpec) {
    // The expected text is not always the input. A sequence inside a sequence loses its
    // parentheses, so (a,(b,c)) prints as (a,b,c), while a repeated group inside another group
    // gains a pair, so (a,(b|c)*) prints as (a,((b|c))*).
    const struct {
        const char* model;
        const char* text;
    } cases[] = {
        {"(a,b,c)", "(a,b,c)"},
        {"(a)*", "(a)*"},
        {"(a,(b|c)*)", "(a,((b|c))*)"},
        {"((b|c))*", "(b|c)*"},
        {"(a,b*,c?)", "(a,b*,c?)"},
        {"(a)", "(a)"},
        {"(#PCDATA|a|b)*", "(#PCDATA|a|b)*"},
        {"(a,(b,c))", "(a,b,c)"},
        {"(a|(b,c)+)", "(a|((b,c))+)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The temporary tree lives until the end of the full expression, long enough for format to
        // use it by reference.
        EXPECT_EQ(format(*modelTree(c.model)), c.text);
    }

    // An all-group without a second child keeps its trailing comma.
    std::unique_ptr<ContentSpecNode> all(node(ContentSpecNode::All, leaf("a")));
    EXPECT_EQ(format(*all), "All(a,)");
    std::unique_ptr<ContentSpecNode> all2(node(ContentSpecNode::All, leaf("a"), leaf("b")));
    EXPECT_EQ(format(*all2), "All(a,b)");

    // Leaf occurrences.
    std::unique_ptr<ContentSpecNode> seq(node(ContentSpecNode::Sequence, leaf("a"), node(ContentSpecNode::Sequence, leaf("b"), leaf("c"))));
    // Minimum 0 with maximum -1, which means unbounded, prints as *. Below, minimum 0 with the
    // default maximum 1 prints as ?, and maximum 5 with the default minimum 1 prints as +, so the
    // exact bound 5 is lost in the text.
    seq->getFirst()->setMinOccurs(0);
    seq->getFirst()->setMaxOccurs(-1);
    seq->getSecond()->getFirst()->setMinOccurs(0);
    seq->getSecond()->getSecond()->setMaxOccurs(5);
    EXPECT_EQ(format(*seq), "(a*,b?,c+)");

    // Wildcards write nothing.
    QName w(u"", u"", 3);
    ContentSpecNode any(&w);
    // A node built from a name starts as a Leaf, so the wildcard type has to be set afterwards.
    any.setType(ContentSpecNode::Any_Lax);
    EXPECT_EQ(format(any), "");
}

TEST_F(ContentSpecNodeTest, ConstructorsAndChildren) {
    QName a(u"p:a", 4);
    ContentSpecNode copied(&a);
    EXPECT_NE(copied.getElement(), &a);
    EXPECT_EQ(narrow(copied.getElement()->getRawName()), "p:a");
    EXPECT_EQ(copied.getType(), ContentSpecNode::Leaf);
    EXPECT_EQ(copied.getMinOccurs(), 1);
    EXPECT_EQ(copied.getMaxOccurs(), 1);

    QName* owned = new QName(u"b", 4);
    // With false the node keeps the very pointer it was given and takes it over, so the name must
    // come from the heap and is not deleted here.
    ContentSpecNode adopting(owned, false);
    EXPECT_EQ(adopting.getElement(), owned);

    ContentSpecNode empty;
    EXPECT_EQ(empty.getElement(), nullptr);

    // A shared child survives its non-owning parent.
    ContentSpecNode* shared = leaf("s");
    {
        // The two flags cover the first and second child: x is freed with the parent, shared is
        // not. The copy clones both children and owns its clones, so shared can still be read
        // after the block has destroyed both parents.
        ContentSpecNode parent(ContentSpecNode::Sequence, leaf("x"), shared, true, false);
        EXPECT_FALSE(parent.isSecondAdopted());
        ContentSpecNode copy(parent);
        EXPECT_TRUE(copy.isSecondAdopted());
        EXPECT_NE(copy.getSecond(), shared);
        EXPECT_EQ(narrow(copy.getSecond()->getElement()->getRawName()), "s");
    }
    EXPECT_EQ(narrow(shared->getElement()->getRawName()), "s");

    ContentSpecNode holder(ContentSpecNode::Choice, leaf("x"), nullptr);
    holder.setSecond(shared);  // adopted from now on
    // Orphaning empties the slot and hands the child to the caller, which therefore has to delete
    // it.
    ContentSpecNode* orphan = holder.orphanFirst();
    EXPECT_EQ(holder.getFirst(), nullptr);
    delete orphan;
    holder.setFirst(leaf("y"));
    holder.setFirst(leaf("z"));  // deletes y
    EXPECT_EQ(narrow(holder.getFirst()->getElement()->getRawName()), "z");

    // The all-group is found through the ZeroOrOne node above it as well as on the group itself.
    std::unique_ptr<ContentSpecNode> allTop(node(ContentSpecNode::ZeroOrOne, node(ContentSpecNode::All, leaf("a"))));
    EXPECT_TRUE(allTop->hasAllContent());
    EXPECT_TRUE(allTop->getFirst()->hasAllContent());
    EXPECT_FALSE(modelTree("(a,b)")->hasAllContent());
}

TEST_F(ContentSpecNodeTest, TotalRanges) {
    // (a, (b{2,3} | c{0,unbounded}))
    std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::Sequence, leaf("a"), node(ContentSpecNode::Choice, leaf("b"), leaf("c"))));
    top->getSecond()->getFirst()->setMinOccurs(2);
    top->getSecond()->getFirst()->setMaxOccurs(3);
    top->getSecond()->getSecond()->setMinOccurs(0);
    top->getSecond()->getSecond()->setMaxOccurs(-1);
    // The minimum is 1 + min(2, 0) = 1. One unbounded branch is enough to make the maximum of the
    // whole tree -1.
    EXPECT_EQ(top->getMinTotalRange(), 1);
    EXPECT_EQ(top->getMaxTotalRange(), -1);

    top->getSecond()->getSecond()->setMaxOccurs(1);
    EXPECT_EQ(top->getMaxTotalRange(), 4);  // 1 * (1 + max(3, 1))
    top->setMinOccurs(2);
    top->setMaxOccurs(3);
    EXPECT_EQ(top->getMinTotalRange(), 2);   // 2 * (1 + min(2, 0))
    EXPECT_EQ(top->getMaxTotalRange(), 12);  // 3 * (1 + 3)

    // A group without a second child counts its first.
    std::unique_ptr<ContentSpecNode> single(node(ContentSpecNode::Sequence, leaf("a")));
    // The maximum is 2 * 4 = 8. Both minimums keep their default, which gives 1 * 1 = 1.
    single->getFirst()->setMaxOccurs(4);
    single->setMaxOccurs(2);
    EXPECT_EQ(single->getMaxTotalRange(), 8);
    EXPECT_EQ(single->getMinTotalRange(), 1);
}

// Deleting and copying chains far deeper than the call stack allows.
TEST_F(ContentSpecNodeTest, DeepChainsWithoutRecursion) {
    const int n = 200000;
    ContentSpecNode* tail = leaf("a");
    // Each step makes the chain so far the second child of a new node, so the depth grows with i.
    // The kinds alternate because a sequence directly inside a sequence would print without
    // parentheses of its own.
    for (int i = 1; i < n; ++i) tail = node(i % 2 ? ContentSpecNode::Sequence : ContentSpecNode::Choice, leaf("a"), tail);
    std::unique_ptr<ContentSpecNode> top(tail);
    std::unique_ptr<ContentSpecNode> copy(new ContentSpecNode(*top));
    XMLBuffer a, b;
    top->formatSpec(a);
    copy->formatSpec(b);
    EXPECT_EQ(narrow(a.getRawBuffer()), narrow(b.getRawBuffer()));
    // The n leaves and n - 1 separators alone take 2n - 1 characters, so the parentheses must push
    // the length past 2n.
    EXPECT_GT(a.getLen(), static_cast<XMLSize_t>(2 * n));
    EXPECT_EQ(copy->getMinTotalRange(), top->getMinTotalRange());
}
