/*
 * Checks how the element stacks resolve namespace prefixes and keep per-element state while
 * elements open and close. Each case makes its own stack and calls reset first, which hands over
 * the ids of the empty, unknown, xml and xmlns namespaces; then it pushes levels, binds prefixes
 * on the top one and looks them up. A lookup returns a namespace id and sets a separate flag when
 * the prefix has no binding. The rule behind the expectations is that the innermost standing
 * binding counts and that popping its level uncovers the one below. The platform has to be
 * initialized before any stack is made, which the fixture does once.
 */
#include <tavrin/internal/ElemStack.hpp>
#include <tavrin/internal/WFElemStack.hpp>
#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

// Namespace ids as a new URI pool gives them: empty, unknown, xml, xmlns.
const unsigned int kEmpty = 1, kUnknown = 2, kXML = 3, kXMLNS = 4;

class ElemStackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(ElemStackTest, EmptyStackOperationsThrow) {
    ElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    EXPECT_THROW(stack.popTop(), EmptyStackException);
    EXPECT_THROW(stack.topElement(), EmptyStackException);
    // These three work on the top element, and none of them creates a level when there is none.
    EXPECT_THROW(stack.setElement(nullptr, 1), EmptyStackException);
    EXPECT_THROW(stack.addPrefix(u"p", 10), EmptyStackException);
    EXPECT_THROW(stack.addChild(nullptr, false), EmptyStackException);
    // EXPECT_THROW cannot look into the exception, so it is caught by hand to read its code. If
    // nothing were thrown this block would pass silently; the first check of the test covers that.
    try {
        stack.popTop();
    } catch (const EmptyStackException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::PopOperationRequestedEmptyStack);
    }
    stack.addLevel();
    // One level exists now, so the stack is not empty, but asking for the parent's child list
    // needs a second one. That case has an exception type of its own.
    EXPECT_THROW(stack.addChild(nullptr, true), NoSuchElementException);
}

TEST_F(ElemStackTest, LevelsStartFresh) {
    ElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    // The result is the zero-based index of the new level, and the second argument is the reader
    // number read back on the next line.
    EXPECT_EQ(stack.addLevel(nullptr, 7), 0u);
    EXPECT_EQ(stack.topElement()->fReaderNum, 7u);
    EXPECT_EQ(stack.getCurrentURI(), kUnknown);
    EXPECT_EQ(stack.getCurrentScope(), -2);
    // The level is given values that differ from the initial ones before it is popped. The next
    // push lands on index 0 again, so anything not cleared would show: URI 20 instead of 2, the
    // comment flag, or p still mapped to 30.
    stack.setCurrentURI(20);
    stack.setCommentOrPISeen();
    stack.addPrefix(u"p", 30);
    stack.popTop();
    EXPECT_EQ(stack.addLevel(), 0u);
    EXPECT_EQ(stack.getCurrentURI(), kUnknown);
    EXPECT_FALSE(stack.getCommentOrPISeen());
    bool unknown = false;
    stack.mapPrefixToURI(u"p", unknown);
    EXPECT_TRUE(unknown);
}

TEST_F(ElemStackTest, PrefixMapping) {
    ElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    bool unknown = false;
    EXPECT_EQ(stack.mapPrefixToURI(u"xml", unknown), kXML);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(stack.mapPrefixToURI(u"xmlns", unknown), kXMLNS);
    // An empty prefix without a binding is not an unknown one. It means no namespace, so it gives
    // the empty id and leaves the flag false.
    EXPECT_EQ(stack.mapPrefixToURI(u"", unknown), kEmpty);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(stack.mapPrefixToURI(u"never", unknown), kUnknown);
    EXPECT_TRUE(unknown);

    stack.addGlobalPrefix(u"g", 50);
    stack.addLevel();
    stack.addPrefix(u"p", 10);
    stack.addPrefix(u"", 11);
    // The lookups below have to pass through these levels. Afterwards p is bound to 12 on the top
    // level and to 10 on the first, 40 levels further down.
    for (int i = 0; i < 40; ++i) stack.addLevel();  // levels without bindings in between
    stack.addPrefix(u"p", 12);
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 12u);  // the innermost binding
    EXPECT_EQ(stack.mapPrefixToURI(u"", unknown), 11u);
    EXPECT_EQ(stack.mapPrefixToURI(u"g", unknown), 50u);
    EXPECT_FALSE(unknown);
    // Four bindings have been made: p to 12, p to 10, the empty prefix to 11 and g to 50. The
    // innermost comes first.
    EXPECT_EQ(stack.getNamespaceMap()->size(), 4u);
    EXPECT_EQ(stack.getNamespaceMap()->elementAt(0)->fURIId, 12u);
    // Of the 41 levels this leaves just the first, where p was bound to 10.
    for (int i = 0; i < 40; ++i) stack.popTop();
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 10u);

    // A reset drops the global bindings.
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    stack.mapPrefixToURI(u"g", unknown);
    EXPECT_TRUE(unknown);
}

// Bindings hide the ones below them only while their level stands: every
// pop brings back exactly what was in scope before, also for prefixes bound
// on many levels, twice on one level, above a global binding, by the id
// lookup, after a reset and for more prefixes than fit the first tables.
TEST_F(ElemStackTest, BindingsComeBackAsLevelsGo) {
    ElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    bool unknown = false;
    stack.addGlobalPrefix(u"g", 50);
    stack.addLevel();
    stack.addPrefix(u"p", 10);
    stack.addLevel();
    stack.addPrefix(u"g", 60);
    stack.addPrefix(u"p", 20);
    stack.addPrefix(u"p", 21);  // a second binding on one level: the first counts
    stack.addPrefix(u"", 22);
    stack.addPrefix(u"xml", 23);  // the xml prefix keeps its namespace
    EXPECT_EQ(stack.mapPrefixToURI(u"xml", unknown), kXML);
    EXPECT_EQ(stack.mapPrefixIdToURI(stack.getPrefixId(u"xml"), unknown), kXML);
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 20u);
    EXPECT_EQ(stack.mapPrefixToURI(u"g", unknown), 60u);
    EXPECT_EQ(stack.mapEmptyPrefixToURI(), 22u);
    // The id stands for the prefix name and not for one binding, so it is fetched once and used
    // again after pops and a reset. Zero would mean that the name is not known.
    const unsigned int pId = stack.getPrefixId(u"p");
    ASSERT_NE(pId, 0u);
    EXPECT_EQ(stack.mapPrefixIdToURI(pId, unknown), 20u);
    EXPECT_FALSE(unknown);
    stack.addLevel();
    stack.addPrefix(u"q", 30);
    EXPECT_EQ(stack.mapPrefixToURI(u"q", unknown), 30u);
    stack.popTop();
    stack.mapPrefixToURI(u"q", unknown);
    EXPECT_TRUE(unknown);
    // This takes away five bindings at once, two of them for p. The lookup must go back to 10 from
    // the level below and not stop at 20, the first of the two.
    stack.popTop();
    EXPECT_EQ(stack.mapPrefixIdToURI(pId, unknown), 10u);
    EXPECT_EQ(stack.mapPrefixToURI(u"g", unknown), 50u);
    EXPECT_EQ(stack.mapEmptyPrefixToURI(), kEmpty);
    stack.popTop();
    stack.mapPrefixIdToURI(pId, unknown);
    EXPECT_TRUE(unknown);

    // Many prefixes, every second one rebound on a deeper level.
    const auto prefixName = [](const unsigned int i) {
        // The two letters count in base 26, so each number below 676 has a name of its own: 0
        // gives naa, 27 gives nbb and 199 gives nrh.
        return u"n" + std::u16string(1, static_cast<XMLCh>(u'a' + i % 26)) +
               std::u16string(1, static_cast<XMLCh>(u'a' + i / 26));
    };
    stack.addLevel();
    for (unsigned int i = 0; i < 200; ++i) stack.addPrefix(prefixName(i).c_str(), 100 + i);
    stack.addLevel();
    for (unsigned int i = 0; i < 200; i += 2) stack.addPrefix(prefixName(i).c_str(), 1000 + i);
    // The first round sees both levels, then the inner one is popped. The name for 2 goes from
    // 1002 back to 102, while the one for 3 is 103 in both rounds.
    for (const bool inner : {true, false}) {
        for (unsigned int i = 0; i < 200; ++i)
            EXPECT_EQ(stack.mapPrefixToURI(prefixName(i).c_str(), unknown), (inner && i % 2 == 0 ? 1000u : 100u) + i)
                << i;
        if (inner) stack.popTop();
    }

    // A reset forgets the levels left standing.
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    stack.mapPrefixToURI(u"na", unknown);
    EXPECT_TRUE(unknown);
    stack.addLevel();
    stack.mapPrefixIdToURI(pId, unknown);
    EXPECT_TRUE(unknown);
}

TEST_F(ElemStackTest, ChildrenAndDeepStacks) {
    ElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    for (int i = 0; i < 1000; ++i) stack.addLevel();
    EXPECT_EQ(stack.getLevel(), 1000u);
    QName a(u"a", kEmpty), b(u"b", kEmpty);
    EXPECT_EQ(stack.addChild(&a, false), 0u);
    // With true the child goes to the parent's list, which is still empty, so its index is 0 as
    // well. The count of 41 below is made up of the children added to the top level alone.
    EXPECT_EQ(stack.addChild(&b, true), 0u);
    for (int i = 0; i < 40; ++i) stack.addChild(&a, false);
    EXPECT_EQ(stack.topElement()->fChildCount, 41u);
    stack.setCurrentSchemaElemName(u"a-rather-long-element-name");
    EXPECT_EQ(std::u16string(stack.getCurrentSchemaElemName()), u"a-rather-long-element-name");
}

TEST_F(ElemStackTest, WFElemStackMostRecentBindingWins) {
    WFElemStack stack;
    stack.reset(kEmpty, kUnknown, kXML, kXMLNS);
    EXPECT_THROW(stack.popTop(), EmptyStackException);
    // The second argument is the length of the name and has to match it: 4 for root, 24 for the
    // long name further down.
    stack.addLevel(u"root", 4, 1);
    stack.addPrefix(u"p", 10);
    stack.addLevel(u"child", 5, 1);
    stack.addPrefix(u"p", 11);
    bool unknown = false;
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 11u);
    stack.popTop();
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 10u);
    // The new level takes the place of child, whose binding of p to 11 must not come back with it.
    stack.addLevel(u"sibling-with-a-long-name", 24, 1);
    EXPECT_EQ(stack.mapPrefixToURI(u"p", unknown), 10u);
    EXPECT_EQ(std::u16string(stack.topElement()->fThisElement), u"sibling-with-a-long-name");
    EXPECT_EQ(stack.mapPrefixToURI(u"", unknown), kEmpty);
    EXPECT_EQ(stack.mapPrefixToURI(u"q", unknown), kUnknown);
    EXPECT_TRUE(unknown);
}

}  // namespace
