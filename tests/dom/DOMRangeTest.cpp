/*
 * Checks ranges over a small tree: how boundary points are set, ordered and collapsed, how they
 * move when the tree or its text is edited, and how content is copied, cut out, inserted and
 * wrapped. The fixture adds three elements, two texts and one range to the document of the shared
 * base fixture. Expected failures go through helpers that turn a thrown exception into a number.
 * The steps inside a test build on each other, because the range and the tree keep what earlier
 * steps did to them.
 */
#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/DOMRange.hpp>
#include <tavrin/dom/DOMRangeException.hpp>

#include <functional>

using namespace domtest;

namespace {
class DOMRangeTest : public DOMTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it initializes the library and creates the
        // document that makes the nodes and the range.
        DOMTest::SetUp();
        // <root><p>hello</p><q>world</q><r/></root>
        root = doc->createElement(u"root");
        doc->appendChild(root);
        p = doc->createElement(u"p");
        q = doc->createElement(u"q");
        r = doc->createElement(u"r");
        root->appendChild(p);
        root->appendChild(q);
        root->appendChild(r);
        hello = doc->createTextNode(u"hello");
        world = doc->createTextNode(u"world");
        p->appendChild(hello);
        q->appendChild(world);
        range = doc->createRange();
    }
    void TearDown() override {
        // The range goes before the base tear-down, which releases its document and then
        // terminates the library.
        range->release();
        DOMTest::TearDown();
    }
    DOMElement *root, *p, *q, *r;
    DOMText *hello, *world;
    DOMRange* range;
};

// Returns a range exception's code as it is and a DOM exception's code negated, so equal numbers
// from the two kinds can't be mistaken for each other; 0 means nothing was thrown.
short rangeCodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DOMRangeException& e) {
        return e.code;
    } catch (const DOMException& e) {
        return static_cast<short>(-e.code);
    }
    return 0;
}
}  // namespace

TEST_F(DOMRangeTest, BoundariesAndCollapse) {
    EXPECT_EQ(range->getStartContainer(), doc);
    EXPECT_TRUE(range->getCollapsed());
    // Offsets in a text count characters: "ello" from offset 1 of hello and "wor" up to offset 3
    // of world join to "ellowor". The nearest node above both texts is root.
    range->setStart(hello, 1);
    range->setEnd(world, 3);
    EXPECT_FALSE(range->getCollapsed());
    EXPECT_EQ(range->getCommonAncestorContainer(), root);
    EXPECT_EQ(str(range->toString()), u"ellowor");
    // An end before the start collapses the range.
    range->setEnd(hello, 0);
    EXPECT_TRUE(range->getCollapsed());
    // The start was at 1, behind the new end, and has been pulled back to 0 with it.
    EXPECT_EQ(range->getStartOffset(), 0u);
    // An offset may equal the text length, so 5 is still valid in "hello" and 6 is the first to
    // fail.
    EXPECT_EQ(codeOf([&] { range->setStart(hello, 6); }), DOMException::INDEX_SIZE_ERR);
    // Selecting a node places both points in its parent, around the node: q is child 1 of root, so
    // the range runs from 1 to 2.
    range->selectNode(q);
    EXPECT_EQ(range->getStartContainer(), root);
    EXPECT_EQ(range->getStartOffset(), 1u);
    EXPECT_EQ(range->getEndOffset(), 2u);
    // Selecting contents places the points inside the node instead, from 0 to its length.
    range->selectNodeContents(hello);
    EXPECT_EQ(range->getEndOffset(), 5u);
    EXPECT_EQ(rangeCodeOf([&] { range->selectNode(doc); }), DOMRangeException::INVALID_NODE_TYPE_ERR);
    DOMDocumentType* dt = doc->createDocumentType(u"root");
    doc->insertBefore(dt, root);
    EXPECT_EQ(rangeCodeOf([&] { range->setStart(dt, 0); }), DOMRangeException::INVALID_NODE_TYPE_ERR);
}

TEST_F(DOMRangeTest, CompareBoundaryPoints) {
    range->setStart(hello, 1);
    range->setEnd(world, 2);
    DOMRange* other = doc->createRange();
    other->selectNode(q);
    EXPECT_EQ(range->compareBoundaryPoints(DOMRange::START_TO_START, other), -1);
    EXPECT_EQ(range->compareBoundaryPoints(DOMRange::END_TO_END, other), -1);
    // The constants name the other range's point first. START_TO_END sets this range's end,
    // (world, 2), against the other's start, (root, 1); world lies inside q and so after that
    // point, giving 1. END_TO_START sets (hello, 1) against (root, 2) and gives -1.
    EXPECT_EQ(range->compareBoundaryPoints(DOMRange::START_TO_END, other), 1);
    EXPECT_EQ(range->compareBoundaryPoints(DOMRange::END_TO_START, other), -1);
    other->release();
}

TEST_F(DOMRangeTest, BoundariesFollowMutations) {
    range->setStart(root, 1);
    range->setEnd(root, 3);
    // Insertion before the start shifts both points.
    root->insertBefore(doc->createElement(u"x"), p);
    EXPECT_EQ(range->getStartOffset(), 2u);
    EXPECT_EQ(range->getEndOffset(), 4u);
    // Removal of a node inside the range shrinks the end.
    root->removeChild(q);
    // The children were x, p, q, r, with q at index 2. A start of 2 lies in front of q and stays,
    // while the end drops from 4 to 3.
    EXPECT_EQ(range->getStartOffset(), 2u);
    EXPECT_EQ(range->getEndOffset(), 3u);
    // Text changes move offsets inside a text container.
    range->setStart(hello, 4);
    range->setEnd(hello, 5);
    hello->insertData(0, u">>");
    EXPECT_EQ(range->getStartOffset(), 6u);
    EXPECT_EQ(range->getEndOffset(), 7u);
    hello->deleteData(0, 6);
    // The text was ">>hello" and only "o" is left. The start at 6 falls back to the beginning of
    // the deleted stretch, and the end goes from 7 to 1.
    EXPECT_EQ(range->getStartOffset(), 0u);
    EXPECT_EQ(range->getEndOffset(), 1u);
    // Splitting moves a boundary beyond the split into the new node.
    hello->setData(u"abcdef");
    range->setStart(hello, 1);
    range->setEnd(hello, 5);
    // hello keeps "abc" and tail gets "def", so the end at 5 becomes 5 - 3 = 2 in tail, while the
    // start at 1 stays where it is.
    DOMText* tail = hello->splitText(3);
    EXPECT_EQ(range->getStartContainer(), hello);
    EXPECT_EQ(range->getEndContainer(), tail);
    EXPECT_EQ(range->getEndOffset(), 2u);
    // Removing a container puts the boundary at its old place in the parent.
    range->setStart(world, 1);
    range->setEnd(world, 2);
    q->removeChild(world);
    EXPECT_EQ(range->getStartContainer(), q);
    EXPECT_EQ(range->getStartOffset(), 0u);
    EXPECT_TRUE(range->getCollapsed());
}

TEST_F(DOMRangeTest, CloneExtractDelete) {
    range->setStart(hello, 2);
    range->setEnd(world, 3);
    // Both p and q are only partly covered, so the fragment holds copies of the two elements with
    // "llo" and "wor" in them.
    DOMDocumentFragment* clone = range->cloneContents();
    EXPECT_EQ(str(clone->getTextContent()), u"llowor");
    EXPECT_EQ(clone->getChildNodes()->getLength(), 2u);
    EXPECT_EQ(str(clone->getFirstChild()->getNodeName()), u"p");
    EXPECT_EQ(str(hello->getData()), u"hello");  // cloning changes nothing
    DOMDocumentFragment* extracted = range->extractContents();
    EXPECT_EQ(str(extracted->getTextContent()), u"llowor");
    EXPECT_EQ(str(hello->getData()), u"he");
    EXPECT_EQ(str(world->getData()), u"ld");
    EXPECT_TRUE(range->getCollapsed());
    // The two ends lay in different children of root, so the collapsed range ends up between them,
    // right after p.
    EXPECT_EQ(range->getStartContainer(), root);
    EXPECT_EQ(range->getStartOffset(), 1u);
    clone->release();
    extracted->release();
    range->selectNode(r);
    range->deleteContents();
    EXPECT_EQ(root->getChildNodes()->getLength(), 2u);
    // Within one text node.
    range->setStart(world, 0);
    range->setEnd(world, 1);
    range->deleteContents();
    EXPECT_EQ(str(world->getData()), u"d");
}

TEST_F(DOMRangeTest, InsertAndSurround) {
    range->setStart(hello, 2);
    // Inserting at a point within a text splits that text: p then holds "he", mark and "llo", and
    // its joined text is unchanged.
    range->insertNode(doc->createElement(u"mark"));
    EXPECT_EQ(str(hello->getData()), u"he");
    EXPECT_EQ(p->getChildNodes()->getLength(), 3u);
    EXPECT_EQ(str(p->getChildNodes()->item(1)->getNodeName()), u"mark");
    EXPECT_EQ(str(p->getTextContent()), u"hello");
    range->selectNodeContents(world);
    DOMElement* b = doc->createElement(u"b");
    range->surroundContents(b);
    EXPECT_EQ(b->getParentNode(), q);
    EXPECT_EQ(str(b->getTextContent()), u"world");
    // The range now starts in a text under p and ends in one under b, so wrapping it would cut
    // through elements; it is refused.
    range->setStart(hello, 1);
    range->setEnd(b->getFirstChild(), 1);
    EXPECT_EQ(rangeCodeOf([&] { range->surroundContents(doc->createElement(u"c")); }),
              DOMRangeException::BAD_BOUNDARYPOINTS_ERR);
    EXPECT_EQ(rangeCodeOf([&] { range->insertNode(doc->createAttribute(u"a")); }),
              DOMRangeException::INVALID_NODE_TYPE_ERR);
}

TEST_F(DOMRangeTest, DetachAndClone) {
    range->setStart(hello, 1);
    DOMRange* copy = range->cloneRange();
    EXPECT_EQ(copy->getStartContainer(), hello);
    EXPECT_EQ(copy->getStartOffset(), 1u);
    // Detaching makes the range refuse further use, even a second detach, but the object itself
    // still gets released.
    copy->detach();
    EXPECT_EQ(codeOf([&] { copy->getStartContainer(); }), DOMException::INVALID_STATE_ERR);
    EXPECT_EQ(codeOf([&] { copy->detach(); }), DOMException::INVALID_STATE_ERR);
    copy->release();
}
