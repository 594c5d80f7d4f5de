// An attribute's value is its children. A value set as a plain string is
// kept as one until the children are looked at; these tests check that
// every way of reaching the children sees the one text child it stands for,
// and that names are checked whatever the pool already holds.
#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/DOMUserDataHandler.hpp>
#include <tavrin/dom/impl/DOMAttrImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>

#include <vector>

using namespace domtest;

namespace {

// Checks that an attribute's string value and its child nodes stay in step, and that names and
// text survive awkward input. SetUp puts one element with one attribute into the document, set
// through a plain string, so every test starts with the value still pending. The first request for
// a child turns that value into a text node, so the order of calls within a test matters. Later
// tests leave the attribute aside and cover name checks against the string pool, insertion of
// ancestors, and text edited from its own buffer.
class DOMAttrValueTest : public DOMTest {
protected:
    void SetUp() override {
        DOMTest::SetUp();
        el = doc->createElement(u"e");
        doc->appendChild(el);
        el->setAttribute(u"a", u"value");
        attr = el->getAttributeNode(u"a");
        // A fatal failure in SetUp keeps the test body from running, so tests can use attr without
        // checking it.
        ASSERT_NE(attr, nullptr);
    }
    // Both pointers refer to nodes in the document's tree, so the fixture does not release them
    // itself.
    DOMElement* el = nullptr;
    DOMAttr* attr = nullptr;
};

// Notes the type of each deleted node in the order of the calls. The node's type is stored and not
// its pointer, which would be of no use once the node is gone. Other operations, such as cloning,
// are ignored.
class CountingHandler : public DOMUserDataHandler {
public:
    void handle(DOMOperationType operation, const XMLCh*, void*, const DOMNode* src, DOMNode*) override {
        if (operation == NODE_DELETED) deleted.push_back(src ? src->getNodeType() : 0);
    }
    std::vector<short> deleted;
};

}  // namespace

TEST_F(DOMAttrValueTest, ValueIsOneStableTextChild) {
    // Nothing has asked for a child yet, so this must be answered from the pending string.
    EXPECT_TRUE(attr->hasChildNodes());
    EXPECT_EQ(str(attr->getValue()), u"value");
    EXPECT_EQ(str(attr->getTextContent()), u"value");
    DOMNode* text = attr->getFirstChild();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getNodeType(), DOMNode::TEXT_NODE);
    EXPECT_EQ(str(text->getNodeValue()), u"value");
    EXPECT_EQ(text->getParentNode(), attr);
    EXPECT_EQ(text->getOwnerDocument(), doc);
    EXPECT_EQ(text->getPreviousSibling(), nullptr);
    EXPECT_EQ(text->getNextSibling(), nullptr);
    // Asking again must give the same node, since callers may hold on to the pointer and edit
    // through it.
    EXPECT_EQ(attr->getFirstChild(), text);
    EXPECT_EQ(attr->getLastChild(), text);
    EXPECT_EQ(attr->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(attr->getChildNodes()->item(0), text);
    // The value now reads through the child.
    static_cast<DOMText*>(text)->setData(u"other");
    EXPECT_EQ(str(attr->getValue()), u"other");
    EXPECT_EQ(str(el->getAttribute(u"a")), u"other");
}

TEST_F(DOMAttrValueTest, ChildListSeesTheValueFirst) {
    // Asking the list, not the attribute, is another way in.
    DOMNodeList* kids = attr->getChildNodes();
    // The length is asked for before getFirstChild, so the list itself has to bring the child into
    // being.
    EXPECT_EQ(kids->getLength(), 1u);
    ASSERT_NE(kids->item(0), nullptr);
    EXPECT_EQ(str(kids->item(0)->getNodeValue()), u"value");
    EXPECT_EQ(kids->item(0), attr->getFirstChild());
    // And the parts the library reaches by node type.
    DOMAttr* b = doc->createAttribute(u"b");
    b->setValue(u"bv");
    // This goes to the implementation's parent part and not through the DOMAttr interface, so that
    // route must also produce the child.
    ASSERT_NE(castToParentImpl(b)->getFirstChild(), nullptr);
    EXPECT_EQ(str(castToParentImpl(b)->getFirstChild()->getNodeValue()), u"bv");
    b->release();
}

TEST_F(DOMAttrValueTest, EmptyAndNullValues) {
    attr->setValue(u"");
    // An empty string is still a value and stands for one text child without characters.
    EXPECT_TRUE(attr->hasChildNodes());
    ASSERT_NE(attr->getFirstChild(), nullptr);
    EXPECT_EQ(str(attr->getFirstChild()->getNodeValue()), u"");
    EXPECT_EQ(str(attr->getValue()), u"");
    attr->setValue(nullptr);
    // Null removes the children altogether. The value reads as empty in both cases, so only the
    // children tell null from an empty string.
    EXPECT_FALSE(attr->hasChildNodes());
    EXPECT_EQ(attr->getFirstChild(), nullptr);
    EXPECT_EQ(str(attr->getValue()), u"");
    // A fresh attribute has no children at all.
    DOMAttr* fresh = doc->createAttribute(u"f");
    EXPECT_FALSE(fresh->hasChildNodes());
    EXPECT_EQ(str(fresh->getValue()), u"");
    fresh->release();
}

TEST_F(DOMAttrValueTest, SettingTheValueItAlreadyHas) {
    // Before and after the value became a child, the string passed in may
    // be the attribute's own storage.
    attr->setValue(attr->getValue());
    EXPECT_EQ(str(attr->getValue()), u"value");
    // Asking for the child moves the attribute from its pending form to its child form, so the
    // next setValue is tested against the other kind of storage.
    ASSERT_NE(attr->getFirstChild(), nullptr);
    attr->setValue(attr->getValue());
    EXPECT_EQ(str(attr->getValue()), u"value");
    EXPECT_EQ(str(attr->getFirstChild()->getNodeValue()), u"value");
    el->setAttribute(u"a", el->getAttribute(u"a"));
    EXPECT_EQ(str(el->getAttribute(u"a")), u"value");
}

TEST_F(DOMAttrValueTest, TextSetToItsOwnData) {
    DOMText* t = doc->createTextNode(u"abcdef");
    t->setData(t->getData());
    EXPECT_EQ(str(t->getData()), u"abcdef");
    EXPECT_EQ(t->getLength(), 6u);
    // The source lies inside the buffer being replaced: two characters into "abcdef" leaves
    // "cdef", length 4. The copy has to cope with the overlap.
    t->setNodeValue(t->getNodeValue() + 2);
    EXPECT_EQ(str(t->getData()), u"cdef");
    EXPECT_EQ(t->getLength(), 4u);
    t->release();
}

TEST_F(DOMAttrValueTest, ChildrenChangeTheValue) {
    // The pending string must become a child before the new one is added, or "value" would be lost
    // and only "-more" remain.
    attr->appendChild(doc->createTextNode(u"-more"));
    EXPECT_EQ(attr->getChildNodes()->getLength(), 2u);
    EXPECT_EQ(str(attr->getValue()), u"value-more");
    DOMNode* first = attr->getFirstChild();
    // removeChild hands back a detached node, which is then the caller's to release.
    attr->removeChild(first)->release();
    EXPECT_EQ(str(attr->getValue()), u"-more");

    DOMAttr* b = doc->createAttribute(u"b");
    b->setValue(u"x");
    b->insertBefore(doc->createTextNode(u"w"), b->getFirstChild());
    EXPECT_EQ(str(b->getValue()), u"wx");
    b->release();

    DOMAttr* c = doc->createAttribute(u"c");
    c->setValue(u"old");
    // The old child comes back with its own data intact, although the attribute no longer holds
    // it.
    DOMNode* replaced = c->replaceChild(doc->createTextNode(u"new"), c->getFirstChild());
    EXPECT_EQ(str(replaced->getNodeValue()), u"old");
    replaced->release();
    EXPECT_EQ(str(c->getValue()), u"new");
    c->release();
}

TEST_F(DOMAttrValueTest, ClonesAndImportsCarryTheValue) {
    DOMAttr* copy = static_cast<DOMAttr*>(attr->cloneNode(true));
    EXPECT_EQ(str(copy->getValue()), u"value");
    EXPECT_TRUE(attr->isEqualNode(copy));
    ASSERT_NE(copy->getFirstChild(), nullptr);
    // The copy needs a text node of its own; with a shared one, the edit on the next line would
    // change the original too.
    EXPECT_NE(copy->getFirstChild(), attr->getFirstChild());
    static_cast<DOMText*>(copy->getFirstChild())->setData(u"changed");
    EXPECT_EQ(str(attr->getValue()), u"value");
    EXPECT_FALSE(attr->isEqualNode(copy));
    copy->release();

    // An element clone copies its attributes' values.
    el->setAttribute(u"b", u"bee");
    // A shallow clone leaves out child nodes but still copies the attributes, so equality holds
    // while el has no children.
    DOMElement* elCopy = static_cast<DOMElement*>(el->cloneNode(false));
    EXPECT_EQ(str(elCopy->getAttribute(u"b")), u"bee");
    EXPECT_TRUE(el->isEqualNode(elCopy));
    elCopy->release();

    DOMDocument* other = impl->createDocument();
    // Even with deep set to false the value must come along, because an attribute's children are
    // its value.
    DOMAttr* imported = static_cast<DOMAttr*>(other->importNode(el->getAttributeNode(u"b"), false));
    EXPECT_EQ(imported->getOwnerDocument(), other);
    EXPECT_EQ(str(imported->getValue()), u"bee");
    ASSERT_NE(imported->getFirstChild(), nullptr);
    // The child must belong to the importing document, whether it was made during the import or on
    // this first request.
    EXPECT_EQ(imported->getFirstChild()->getOwnerDocument(), other);
    EXPECT_TRUE(imported->getSpecified());
    DOMElement* importedEl = static_cast<DOMElement*>(other->importNode(el, true));
    EXPECT_EQ(str(importedEl->getAttribute(u"a")), u"value");
    EXPECT_EQ(str(importedEl->getAttribute(u"b")), u"bee");
    other->release();
}

TEST_F(DOMAttrValueTest, EqualityAndRenaming) {
    DOMAttr* twin = doc->createAttribute(u"a");
    twin->appendChild(doc->createTextNode(u"value"));
    EXPECT_TRUE(attr->isEqualNode(twin));
    // Compared both ways, so that the pending side is once the receiver and once the argument.
    EXPECT_TRUE(twin->isEqualNode(attr));
    twin->release();
    // Comparing plain values leaves them as they are.
    DOMAttr* plain = doc->createAttribute(u"a");
    plain->setValue(u"value");
    EXPECT_TRUE(attr->isEqualNode(plain));
    // This also shows that the two comparisons with twin, which had a real child, did not force
    // attr to build one.
    EXPECT_TRUE(static_cast<DOMAttrImpl*>(attr)->hasPendingValue());
    EXPECT_TRUE(static_cast<DOMAttrImpl*>(plain)->hasPendingValue());
    plain->setValue(u"other");
    EXPECT_FALSE(attr->isEqualNode(plain));
    // The same value split over two children is a different tree.
    DOMAttr* split = doc->createAttribute(u"a");
    split->appendChild(doc->createTextNode(u"val"));
    split->appendChild(doc->createTextNode(u"ue"));
    EXPECT_EQ(str(split->getValue()), u"value");
    // The strings match, but one child "value" is set against the two children "val" and "ue", and
    // isEqualNode compares the trees.
    EXPECT_FALSE(attr->isEqualNode(split));
    EXPECT_FALSE(split->isEqualNode(attr));
    split->release();
    plain->release();

    // The DOM allows renaming to return a new node, so the checks use the result and not attr.
    DOMNode* renamed = doc->renameNode(attr, u"urn:x", u"p:a");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(str(static_cast<DOMAttr*>(renamed)->getValue()), u"value");
    ASSERT_NE(renamed->getFirstChild(), nullptr);
    // Whether or not the node was replaced, its child must point to the node now in use.
    EXPECT_EQ(renamed->getFirstChild()->getParentNode(), renamed);
    EXPECT_EQ(str(el->getAttributeNS(u"urn:x", u"a")), u"value");
}

TEST_F(DOMAttrValueTest, ReadOnlyReachesTheValue) {
    // The value is still pending when the flag is set, so the text node created on the next line
    // must take over the read-only state. Otherwise it could be edited although its element is
    // locked.
    castToNodeImpl(el)->setReadOnly(true, true);
    DOMNode* text = attr->getFirstChild();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(codeOf([&] { text->setNodeValue(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { attr->setValue(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // Lifting the flag has to reach the text child as well, since the next line writes to it
    // directly.
    castToNodeImpl(el)->setReadOnly(false, true);
    text->setNodeValue(u"x");
    EXPECT_EQ(str(attr->getValue()), u"x");
}

TEST_F(DOMAttrValueTest, NormalizeKeepsTheValue) {
    // The value has not become a child yet, and normalizing must not drop it for lack of one.
    el->normalize();
    attr->normalize();
    EXPECT_EQ(str(attr->getValue()), u"value");
    attr->appendChild(doc->createTextNode(u"2"));
    // The two adjacent texts "value" and "2" are merged into a single child.
    attr->normalize();
    EXPECT_EQ(attr->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(attr->getValue()), u"value2");
}

TEST_F(DOMAttrValueTest, IdentifiersFollowTheValue) {
    el->setIdAttribute(u"a", true);
    EXPECT_EQ(doc->getElementById(u"value"), el);
    // A new value must move the identifier entry: the old key stops finding the element and the
    // new one starts to. Leaving out either half would break one of the two lookups.
    attr->setValue(u"v2");
    EXPECT_EQ(doc->getElementById(u"value"), nullptr);
    EXPECT_EQ(doc->getElementById(u"v2"), el);
}

TEST_F(DOMAttrValueTest, ReleasingTheDocumentTellsTheAttributes) {
    CountingHandler handler;
    static int data;
    // Only the address of data matters here. The handler is a local object, so the document has to
    // be released before this body ends.
    attr->setUserData(u"k", &data, &handler);
    el->setAttribute(u"b", u"b");
    // Asking for the child creates the text node that the user data is attached to; b itself gets
    // none.
    DOMNode* text = el->getAttributeNode(u"b")->getFirstChild();
    text->setUserData(u"k", &data, &handler);
    doc->release();
    // doc is a fixture member that outlives this body, so it must not go on pointing at the
    // released document.
    doc = nullptr;
    // The value child of b, then b... only the nodes with data are told;
    // the document itself has none.
    ASSERT_EQ(handler.deleted.size(), 2u);
    // The attribute entry comes from a and the text entry from the child of b, so attributes are
    // visited in the order a, b.
    EXPECT_EQ(handler.deleted[0], DOMNode::ATTRIBUTE_NODE);
    EXPECT_EQ(handler.deleted[1], DOMNode::TEXT_NODE);
}

TEST_F(DOMAttrValueTest, NamesAreCheckedWhateverThePoolHolds) {
    // This local hides the fixture's impl for the rest of the body.
    DOMDocumentImpl* impl = static_cast<DOMDocumentImpl*>(doc);
    // A string that is no name may sit in the pool.
    impl->getPooledString(u"1a");
    EXPECT_EQ(codeOf([&] { doc->createElement(u"1a"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createAttribute(u"1a"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { el->setAttribute(u"1a", u"v"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createElement(u""); }), DOMException::INVALID_CHARACTER_ERR);
    // A null name must raise the same exception as an empty one and not be dereferenced.
    EXPECT_EQ(codeOf([&] { doc->createElement(nullptr); }), DOMException::INVALID_CHARACTER_ERR);
    // A name valid only under XML 1.1 follows the version each time.
    const XMLCh onlyIn11[] = {0xD800, 0xDC00, 0};
    // The two units are the surrogate pair for U+10000, a single character. This call runs while
    // the document is still at version 1.0.
    EXPECT_EQ(codeOf([&] { doc->createElement(onlyIn11); }), DOMException::INVALID_CHARACTER_ERR);
    doc->setXmlVersion(u"1.1");
    // codeOf gives 0 when nothing is thrown.
    EXPECT_EQ(codeOf([&] { doc->createElement(onlyIn11)->release(); }), 0);
    EXPECT_EQ(codeOf([&] { doc->createAttribute(onlyIn11)->release(); }), 0);
    doc->setXmlVersion(u"1.0");
    // The name was accepted a moment ago under 1.1, so a check that took a pooled string as proof
    // of validity would wrongly let it through here.
    EXPECT_EQ(codeOf([&] { doc->createElement(onlyIn11); }), DOMException::INVALID_CHARACTER_ERR);
    // Names checked once are pooled once.
    EXPECT_EQ(doc->createElement(u"n")->getNodeName(), impl->getPooledString(u"n"));
}

TEST_F(DOMAttrValueTest, AncestorsStillCannotBeInserted) {
    DOMElement* child = doc->createElement(u"c");
    el->appendChild(child);
    DOMElement* grandchild = doc->createElement(u"g");
    child->appendChild(grandchild);
    // el is two levels above grandchild, so looking at the direct parent alone would miss the
    // cycle.
    EXPECT_EQ(codeOf([&] { grandchild->appendChild(el); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(codeOf([&] { grandchild->appendChild(grandchild); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(codeOf([&] { child->appendChild(child); }), DOMException::HIERARCHY_REQUEST_ERR);
    // A free subtree cannot go below itself either.
    DOMElement* top = doc->createElement(u"top");
    DOMElement* below = doc->createElement(u"below");
    top->appendChild(below);
    EXPECT_EQ(codeOf([&] { below->appendChild(top); }), DOMException::HIERARCHY_REQUEST_ERR);
    // A refused insertion must leave the tree as it was.
    EXPECT_EQ(below->getParentNode(), top);
    top->release();
}

TEST_F(DOMAttrValueTest, TextGrowsFromItsOwnData) {
    // Long enough that the storage is a separate object freed on growth.
    std::u16string longText(300, u'x');
    // A different first character makes a copy taken from the wrong offset visible.
    longText[0] = u'a';
    DOMText* t = doc->createTextNode(longText.c_str());
    // The source is the very buffer that has to grow, so its characters must be copied before the
    // old storage is freed.
    t->appendData(t->getData());
    EXPECT_EQ(t->getLength(), 600u);
    EXPECT_EQ(str(t->getData()), longText + longText);
    // Offset 599 of 600 is the last character, so one "x" goes in after the "a": the length
    // becomes 601 and the text starts "axx".
    t->insertData(1, t->getData() + 599);
    EXPECT_EQ(t->getLength(), 601u);
    EXPECT_EQ(str(t->substringData(0, 3)), u"axx");
    const std::u16string before = str(t->getData());
    // One character of 601 is replaced by the 600 after it, giving 601 - 1 + 600 = 1200. Deleting
    // first would shift the source before it was read.
    t->replaceData(0, 1, t->getData() + 1);
    EXPECT_EQ(t->getLength(), 1200u);
    EXPECT_EQ(str(t->getData()), before.substr(1) + before.substr(1));
    t->release();
}

TEST_F(DOMAttrValueTest, CheckedNamesShareThePool) {
    // Names of every length land in the same entries whichever way in.
    DOMDocumentImpl* impl = static_cast<DOMDocumentImpl*>(doc);
    const XMLCh* names[] = {u"x", u"ab", u"item", u"class", u"a-much-longer-name.with.dots", u"p:q"};
    // The bound is the number of entries in names, so the two must be changed together.
    for (int i = 0; i < 6; ++i) {
        const XMLCh* n = names[i];
        const XMLCh* pooled = doc->createElement(n)->getNodeName();
        // Both sides are pointers, so this compares addresses: equal text in a second pool entry
        // would fail.
        EXPECT_EQ(pooled, impl->getPooledString(n)) << i;
        EXPECT_EQ(pooled, impl->getPooledNString(n, XMLString::stringLen(n))) << i;
        EXPECT_EQ(pooled, doc->createAttribute(n)->getNodeName()) << i;
    }
}
