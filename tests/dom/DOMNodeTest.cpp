/*
 * Builds small DOM trees and checks the returned nodes, the strings and the exception codes,
 * casting to the Impl classes where a test has to plant declarations or read internal flags.
 * Exceptions are compared through codeOf, which yields the DOMException code, or 0 when nothing is
 * thrown. User data notifications are collected by RecordingHandler, whose list keeps them in the
 * order they arrive. Tests that need a declared default attribute get it from setUpDefaults. A
 * second document made inside a test is released by that same test, and its nodes must not be used
 * after that.
 */
#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/DOMUserDataHandler.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tavrin/dom/impl/DOMElementImpl.hpp>
#include <tavrin/dom/impl/DOMEntityImpl.hpp>
#include <tavrin/dom/impl/DOMNamedNodeMapImpl.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMAttrImpl.hpp>

#include <vector>

using namespace domtest;

namespace {
const XMLCh kNS[] = u"urn:example";
// The namespace reserved for namespace declarations; an xmlns attribute set under another URI
// would not count as one.
const XMLCh kXmlnsNS[] = u"http://www.w3.org/2000/xmlns/";

// Snapshot of one notification, taken during the callback. The key is held as a string of its own,
// so it stays readable whatever happens to the caller's buffer.
struct Call {
    DOMUserDataHandler::DOMOperationType op;
    std::u16string key;
    void* data;
    const DOMNode* src;
    DOMNode* dst;
    // Read while src is still alive. After a NODE_DELETED call src may only be compared as a
    // pointer, so the type has to be saved here.
    short srcType;
};

// Nodes are given a pointer to this handler, so a test with a local one must release the node or
// clear its user data before the handler is destroyed.
class RecordingHandler : public DOMUserDataHandler {
public:
    void handle(DOMOperationType operation, const XMLCh* key, void* data, const DOMNode* src, DOMNode* dst) override {
        // A null src is stored as type 0, which is no DOM node type. The cast is needed because
        // the conditional has type int, and the braces do not allow narrowing to short.
        calls.push_back({operation, str(key), data, src, dst, static_cast<short>(src ? src->getNodeType() : 0)});
    }
    std::vector<Call> calls;
};

// A document type whose element "e" declares a default attribute a="x".
DOMElement* setUpDefaults(DOMDocument* doc) {
    // The Impl type is needed for getElements, which gives access to the element definitions.
    DOMDocumentTypeImpl* dt = static_cast<DOMDocumentTypeImpl*>(doc->createDocumentType(u"e"));
    doc->appendChild(dt);
    DOMElementImpl* def = static_cast<DOMElementImpl*>(doc->createElement(u"e"));
    DOMAttr* a = doc->createAttribute(u"a");
    a->setValue(u"x");
    // Comes after setValue, because by the DOM rules giving an attribute a value marks it as
    // specified.
    static_cast<DOMAttrImpl*>(a)->setSpecified(false);  // as the parser leaves declared defaults
    def->setAttributeNode(a);
    // The definition is an ordinary element found by its name, so it must be called "e" like the
    // elements it serves.
    static_cast<DOMNamedNodeMapImpl*>(dt->getElements())->setNamedItemInternal(def);
    // Created last, when the doctype is in the document and the definition is in its map, so that
    // there is a default to find.
    DOMElement* e = doc->createElement(u"e");
    doc->appendChild(e);
    return e;
}
}  // namespace

// Follows one attribute from the default "x" to an explicit "y" and back to "x". Removing an
// attribute that has a declared default never leaves the element without it here.
TEST_F(DOMTest, DefaultAttributesComeBack) {
    DOMElement* e = setUpDefaults(doc);
    DOMAttr* a = e->getAttributeNode(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->getSpecified());
    EXPECT_EQ(str(a->getValue()), u"x");
    e->removeAttribute(u"a");
    // Fetched again, since the pointer from before the removal no longer stands for the element's
    // attribute.
    a = e->getAttributeNode(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->getSpecified());
    EXPECT_EQ(str(a->getValue()), u"x");
    // Setting a value explicitly turns the default into a specified attribute, even though the
    // name is the same.
    e->setAttribute(u"a", u"y");
    EXPECT_TRUE(e->getAttributeNode(u"a")->getSpecified());
    EXPECT_EQ(str(e->getAttribute(u"a")), u"y");
    // The node with "y" is handed back without an owner, and the caller has to release it. The
    // element meanwhile answers with the default "x" again.
    DOMAttr* removed = e->removeAttributeNode(e->getAttributeNode(u"a"));
    EXPECT_EQ(str(removed->getValue()), u"y");
    EXPECT_EQ(removed->getOwnerElement(), nullptr);
    EXPECT_EQ(str(e->getAttribute(u"a")), u"x");
    removed->release();
    // Other elements have no defaults.
    EXPECT_FALSE(doc->createElement(u"f")->hasAttributes());
}

// Insertion order is c, a, b, but the map lists a, b, c: the index follows the node name.
TEST_F(DOMTest, AttributesAreSortedAndMissingOnesAreEmpty) {
    DOMElement* e = doc->createElement(u"e");
    e->setAttribute(u"c", u"3");
    e->setAttribute(u"a", u"1");
    e->setAttribute(u"b", u"2");
    DOMNamedNodeMap* attrs = e->getAttributes();
    ASSERT_EQ(attrs->getLength(), 3u);
    EXPECT_EQ(str(attrs->item(0)->getNodeName()), u"a");
    EXPECT_EQ(str(attrs->item(1)->getNodeName()), u"b");
    EXPECT_EQ(str(attrs->item(2)->getNodeName()), u"c");
    // With three entries the valid indexes are 0 to 2; the first one past the end gives null and
    // does not throw.
    EXPECT_EQ(attrs->item(3), nullptr);
    EXPECT_EQ(str(e->getAttribute(u"zz")), u"");
    EXPECT_EQ(str(e->getAttributeNS(kNS, u"zz")), u"");
    // An element without attributes still returns a map, so callers can ask for its length without
    // a null check.
    EXPECT_EQ(doc->createElement(u"x")->getAttributes()->getLength(), 0u);
    e->removeAttribute(u"nothing");  // no such attribute: nothing happens
    EXPECT_EQ(attrs->getLength(), 3u);
}

// An attribute belongs to at most one element. The calls below differ in how they treat one that
// is already owned, depending on the method and on who the owner is.
TEST_F(DOMTest, SetNamedItemOfAnAttributeAlreadyThere) {
    DOMElement* e = doc->createElement(u"e");
    DOMElement* other = doc->createElement(u"o");
    DOMAttr* a = doc->createAttributeNS(kNS, u"p:a");
    a->setValue(u"v");
    e->setAttributeNodeNS(a);
    // The same map: nothing changes and null comes back.
    EXPECT_EQ(e->getAttributes()->setNamedItem(a), nullptr);
    EXPECT_EQ(a->getOwnerElement(), e);
    EXPECT_EQ(e->getAttributes()->getLength(), 1u);
    EXPECT_EQ(str(e->getAttributeNS(kNS, u"a")), u"v");
    EXPECT_EQ(e->setAttributeNode(a), nullptr);
    EXPECT_EQ(a->getOwnerElement(), e);
    // The namespace variant is stricter than setNamedItem: it refuses the attribute even though it
    // already sits in this very map.
    EXPECT_EQ(codeOf([&] { e->getAttributes()->setNamedItemNS(a); }), DOMException::INUSE_ATTRIBUTE_ERR);
    EXPECT_EQ(codeOf([&] { other->setAttributeNode(a); }), DOMException::INUSE_ATTRIBUTE_ERR);
    // The map takes attributes only, so an element is refused because of its node type.
    EXPECT_EQ(codeOf([&] { e->getAttributes()->setNamedItem(doc->createElement(u"x")); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(codeOf([&] { e->setAttributeNode(reinterpret_cast<DOMAttr*>(doc->createTextNode(u"t"))); }),
              DOMException::WRONG_DOCUMENT_ERR);
    // Replacing by name returns the old one detached.
    DOMAttr* b = doc->createAttribute(u"p:a");
    // The match is by node name alone: b has no namespace, yet its name "p:a" equals that of a, so
    // a is the one replaced.
    DOMAttr* old = e->setAttributeNode(b);
    EXPECT_EQ(old, a);
    EXPECT_EQ(a->getOwnerElement(), nullptr);
    EXPECT_EQ(codeOf([&] { e->getAttributes()->removeNamedItem(u"none"); }), DOMException::NOT_FOUND_ERR);
}

// The lookup by ID must follow the attribute through value changes, removal, release and
// unmarking, or getElementById would return stale elements.
TEST_F(DOMTest, IdentifiersFollowValuesAndRemoval) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* e = doc->createElement(u"e");
    root->appendChild(e);
    e->setAttribute(u"id", u"one");
    // Only an attribute that exists can be marked as an ID; the call does not create one.
    EXPECT_EQ(codeOf([&] { e->setIdAttribute(u"nope", true); }), DOMException::NOT_FOUND_ERR);
    e->setIdAttribute(u"id", true);
    EXPECT_TRUE(e->getAttributeNode(u"id")->isId());
    EXPECT_EQ(doc->getElementById(u"one"), e);
    // Changing the value of a marked attribute moves the entry: "one" stops answering and "two"
    // takes over, with no new call to setIdAttribute.
    e->setAttribute(u"id", u"two");
    EXPECT_EQ(doc->getElementById(u"one"), nullptr);
    EXPECT_EQ(doc->getElementById(u"two"), e);
    // A removed ID attribute is forgotten.
    DOMAttr* id = e->removeAttributeNode(e->getAttributeNode(u"id"));
    EXPECT_EQ(doc->getElementById(u"two"), nullptr);
    // The ID mark is lost with the removal, so putting the same node back would not make it an ID
    // again by itself.
    EXPECT_FALSE(id->isId());
    id->release();
    // So is one released through removeAttribute.
    e->setAttribute(u"id", u"three");
    // The attribute set above is a new one that starts without the ID mark, so it has to be marked
    // again.
    e->setIdAttribute(u"id", true);
    EXPECT_EQ(doc->getElementById(u"three"), e);
    e->removeAttribute(u"id");
    EXPECT_EQ(doc->getElementById(u"three"), nullptr);
    // And one released with its element.
    DOMElement* f = doc->createElement(u"f");
    f->setAttribute(u"id", u"four");
    f->setIdAttribute(u"id", true);
    EXPECT_EQ(doc->getElementById(u"four"), f);  // the map answers with the owner, in the tree or not
    // Releasing the element takes its attributes along, and the entry for "four" has to go too, or
    // the map would keep a pointer to a dead element.
    f->release();
    EXPECT_EQ(doc->getElementById(u"four"), nullptr);
    e->setAttribute(u"id", u"five");
    e->setIdAttribute(u"id", true);
    // Unmarking drops the entry although the attribute and its value "five" stay on the element.
    e->setIdAttribute(u"id", false);
    EXPECT_EQ(doc->getElementById(u"five"), nullptr);
}

// Two rules run through these calls: an offset may equal the length but not exceed it, and a count
// that reaches past the end is cut off there.
TEST_F(DOMTest, CharacterDataBounds) {
    DOMText* t = doc->createTextNode(u"hello");
    EXPECT_EQ(t->getLength(), 5u);
    EXPECT_EQ(str(t->substringData(1, 3)), u"ell");
    // From offset 3 only two characters are left, so the count of 100 shrinks to 2.
    EXPECT_EQ(str(t->substringData(3, 100)), u"lo");
    // The length is 5, so offset 6 is out of range whatever the count.
    EXPECT_EQ(codeOf([&] { t->substringData(6, 1); }), DOMException::INDEX_SIZE_ERR);
    // Offset 5 equals the length, which makes this an append. Together with the insert at 0 the
    // text grows to seven characters.
    t->insertData(5, u"!");
    t->insertData(0, u">");
    EXPECT_EQ(str(t->getData()), u">hello!");
    // Offset 7 would still be an append; 8 is the first one refused.
    EXPECT_EQ(codeOf([&] { t->insertData(8, u"x"); }), DOMException::INDEX_SIZE_ERR);
    // Removes "he", the two characters after ">".
    t->deleteData(1, 2);
    EXPECT_EQ(str(t->getData()), u">llo!");
    // Keeps the first three characters and drops the rest, again with the count cut off.
    t->deleteData(3, 100);
    EXPECT_EQ(str(t->getData()), u">ll");
    // One character out and two in: ">ll" becomes "hell", so the replacement need not have the
    // length of what it replaces.
    t->replaceData(0, 1, u"he");
    EXPECT_EQ(str(t->getData()), u"hell");
    // Keeps "he" and replaces the remaining "ll" with "y".
    t->replaceData(2, 50, u"y");
    EXPECT_EQ(str(t->getData()), u"hey");
    // "hey" has length 3, so offset 4 is one too far even for a deletion.
    EXPECT_EQ(codeOf([&] { t->deleteData(4, 1); }), DOMException::INDEX_SIZE_ERR);
    t->setData(u"");
    EXPECT_EQ(t->getLength(), 0u);
    DOMComment* c = doc->createComment(u"note");
    c->appendData(u"s");
    EXPECT_EQ(str(c->getNodeValue()), u"notes");
    DOMProcessingInstruction* pi = doc->createProcessingInstruction(u"t", u"d");
    pi->setData(u"e");
    EXPECT_EQ(str(pi->getData()), u"e");
    EXPECT_EQ(str(pi->getTarget()), u"t");
}

// The node keeps the part before the offset; the rest goes into a new node placed right after it.
TEST_F(DOMTest, SplitText) {
    DOMElement* p = doc->createElement(u"p");
    DOMText* t = doc->createTextNode(u"abcdef");
    p->appendChild(t);
    DOMText* rest = t->splitText(2);
    EXPECT_EQ(str(t->getData()), u"ab");
    EXPECT_EQ(str(rest->getData()), u"cdef");
    EXPECT_EQ(t->getNextSibling(), rest);
    // "cdef" has length 4, so splitting there is allowed and yields an empty node that is still
    // put into the tree. Offset 5 is refused.
    DOMText* empty = rest->splitText(4);
    EXPECT_EQ(str(empty->getData()), u"");
    EXPECT_EQ(rest->getNextSibling(), empty);
    EXPECT_EQ(codeOf([&] { rest->splitText(5); }), DOMException::INDEX_SIZE_ERR);
    DOMCDATASection* cd = doc->createCDATASection(u"xy");
    p->appendChild(cd);
    // The new half has the type of the node that was split, so a CDATA section does not turn into
    // plain text.
    DOMText* cdRest = cd->splitText(1);
    EXPECT_EQ(cdRest->getNodeType(), DOMNode::CDATA_SECTION_NODE);
    // Splitting never changes the combined text: "ab", "cdef", an empty node, "x" and "y".
    EXPECT_EQ(str(p->getTextContent()), u"abcdefxy");
}

// A run of whole text consists of neighbouring text and CDATA nodes; the comment ends it, leaving
// "d" as a run of its own.
TEST_F(DOMTest, WholeText) {
    DOMElement* p = doc->createElement(u"p");
    doc->appendChild(p);
    p->appendChild(doc->createTextNode(u"a"));
    DOMText* mid = doc->createTextNode(u"b");
    p->appendChild(mid);
    p->appendChild(doc->createCDATASection(u"c"));
    p->appendChild(doc->createComment(u"stop"));
    DOMText* after = doc->createTextNode(u"d");
    p->appendChild(after);
    // The search goes both ways from the node: back to "a" and forward to the CDATA "c".
    EXPECT_EQ(str(mid->getWholeText()), u"abc");
    EXPECT_EQ(str(after->getWholeText()), u"d");
    // The node it is called on survives and takes the new text, while the others of its run are
    // removed. That is why mid becomes the first child and the comment its next sibling.
    DOMText* kept = mid->replaceWholeText(u"xyz");
    EXPECT_EQ(kept, mid);
    EXPECT_EQ(p->getFirstChild(), mid);
    EXPECT_EQ(str(mid->getData()), u"xyz");
    EXPECT_EQ(mid->getNextSibling()->getNodeType(), DOMNode::COMMENT_NODE);
    // Empty replacement text removes the run altogether, including the node itself, so there is
    // nothing to return.
    EXPECT_EQ(after->replaceWholeText(u""), nullptr);
    EXPECT_EQ(after->getParentNode(), nullptr);
    EXPECT_EQ(p->getLastChild()->getNodeType(), DOMNode::COMMENT_NODE);
}

// The result describes the argument as seen from the node that is asked. The bits are 0x02 for
// preceding, 0x04 for following, 0x08 for containing and 0x10 for contained.
TEST_F(DOMTest, CompareDocumentPosition) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"a");
    DOMElement* b = doc->createElement(u"b");
    root->appendChild(a);
    root->appendChild(b);
    DOMElement* a1 = doc->createElement(u"a1");
    a->appendChild(a1);
    a->setAttribute(u"x", u"1");
    DOMAttr* ax = a->getAttributeNode(u"x");
    EXPECT_EQ(a->compareDocumentPosition(a), 0);
    // An ancestor both contains the node and precedes it: 0x08 + 0x02. The opposite question gives
    // 0x10 + 0x04.
    EXPECT_EQ(a1->compareDocumentPosition(a), 0x0A);
    EXPECT_EQ(a->compareDocumentPosition(a1), 0x14);
    EXPECT_EQ(a->compareDocumentPosition(b), 0x04);
    EXPECT_EQ(b->compareDocumentPosition(a), 0x02);
    // The nodes are at different depths, so the order is decided by their ancestors a and b under
    // root.
    EXPECT_EQ(a1->compareDocumentPosition(b), 0x04);
    // For this purpose an attribute counts as contained in its owner element, though it is not
    // among the children.
    EXPECT_EQ(ax->compareDocumentPosition(a), 0x0A);
    EXPECT_EQ(ax->compareDocumentPosition(a1), 0x04);  // attributes come before the children
    EXPECT_EQ(a1->compareDocumentPosition(ax), 0x02);
    DOMDocument* other = impl->createDocument();
    DOMElement* o = other->createElement(u"o");
    const short pos = a->compareDocumentPosition(o);
    // Nodes of separate trees have no natural order. Disconnected (0x01) and implementation
    // specific (0x20) are set, plus either direction bit, giving 0x23 or 0x25.
    EXPECT_TRUE(pos == 0x23 || pos == 0x25);
    // Whichever direction was picked, asking from the other side must give the opposite one, so
    // that the order stays consistent.
    EXPECT_EQ(o->compareDocumentPosition(a), pos == 0x23 ? 0x25 : 0x23);
    other->release();
    DOMElement* loose = doc->createElement(u"loose");
    // Sharing a document is not enough: loose was never inserted, so it has no common root with
    // the tree.
    const short lp = loose->compareDocumentPosition(root);
    EXPECT_TRUE(lp & DOMNode::DOCUMENT_POSITION_DISCONNECTED);
}

TEST_F(DOMTest, EqualAndSameNodes) {
    // Makes separate but identical elements that differ only in the text passed in, so a failed
    // comparison can be traced to one cause.
    auto build = [&](const XMLCh* text) {
        DOMElement* e = doc->createElementNS(kNS, u"p:e");
        e->setAttribute(u"b", u"2");
        e->setAttribute(u"a", u"1");
        e->appendChild(doc->createTextNode(text));
        return e;
    };
    DOMElement* x = build(u"t");
    DOMElement* y = build(u"t");
    DOMElement* z = build(u"u");
    // Equality compares type, names, attributes and children, whereas isSameNode asks for the very
    // same node.
    EXPECT_TRUE(x->isEqualNode(y));
    EXPECT_FALSE(x->isSameNode(y));
    EXPECT_TRUE(x->isSameNode(x));
    EXPECT_FALSE(x->isEqualNode(z));
    // One extra attribute on either side is enough to break equality.
    y->setAttribute(u"c", u"3");
    EXPECT_FALSE(x->isEqualNode(y));
    EXPECT_FALSE(x->isEqualNode(nullptr));
    EXPECT_TRUE(doc->createTextNode(u"")->isEqualNode(doc->createTextNode(u"")));
    // The data matches, but a text node and a comment differ in type.
    EXPECT_FALSE(doc->createTextNode(u"a")->isEqualNode(doc->createComment(u"a")));
}

// The declarations sit on root alone, so lookups from kid and its text have to climb to find them.
TEST_F(DOMTest, NamespaceLookup) {
    DOMElement* root = doc->createElementNS(kNS, u"p:root");
    doc->appendChild(root);
    root->setAttributeNS(kXmlnsNS, u"xmlns:p", kNS);
    root->setAttributeNS(kXmlnsNS, u"xmlns", u"urn:default");
    root->setAttributeNS(kXmlnsNS, u"xmlns:q", u"urn:q");
    DOMElement* kid = doc->createElement(u"kid");
    root->appendChild(kid);
    DOMText* t = doc->createTextNode(u"t");
    kid->appendChild(t);
    EXPECT_EQ(str(root->lookupNamespaceURI(u"p")), kNS);
    EXPECT_EQ(str(t->lookupNamespaceURI(u"q")), u"urn:q");
    // A null prefix asks for the default namespace, found in root's xmlns attribute.
    EXPECT_EQ(str(kid->lookupNamespaceURI(nullptr)), u"urn:default");
    EXPECT_EQ(kid->lookupNamespaceURI(u"none"), nullptr);
    // A document has no declarations of its own and passes the question to its document element.
    EXPECT_EQ(str(doc->lookupNamespaceURI(u"p")), kNS);
    EXPECT_EQ(str(kid->lookupPrefix(u"urn:q")), u"q");
    EXPECT_EQ(str(root->lookupPrefix(kNS)), u"p");
    EXPECT_EQ(kid->lookupPrefix(nullptr), nullptr);
    EXPECT_EQ(kid->lookupPrefix(u"urn:unknown"), nullptr);
    // kid has no prefix, so its own namespace decides at once and the default declared on root is
    // not consulted.
    EXPECT_TRUE(kid->isDefaultNamespace(nullptr));  // its own (null) namespace
    EXPECT_FALSE(root->isDefaultNamespace(u"urn:q"));
    DOMElement* plain = doc->createElementNS(u"urn:default", u"plain");
    root->appendChild(plain);
    EXPECT_TRUE(plain->isDefaultNamespace(u"urn:default"));
    // An attribute has no parent node; the lookup goes through its owner element.
    EXPECT_TRUE(root->getAttributeNodeNS(kXmlnsNS, u"q")->lookupNamespaceURI(u"p") != nullptr);
    // A fragment has neither declarations nor an ancestor to ask.
    EXPECT_EQ(doc->createDocumentFragment()->lookupNamespaceURI(u"p"), nullptr);
}

// A new prefix rewrites the node name; the exceptions guard combinations that namespace rules
// forbid.
TEST_F(DOMTest, PrefixChanges) {
    DOMElement* e = doc->createElementNS(kNS, u"p:e");
    e->setPrefix(u"q");
    EXPECT_EQ(str(e->getNodeName()), u"q:e");
    // The prefix "xml" is bound to its own namespace and cannot go with another one.
    EXPECT_EQ(codeOf([&] { e->setPrefix(u"xml"); }), DOMException::NAMESPACE_ERR);
    // A null prefix drops the colon as well, leaving only the local name.
    e->setPrefix(nullptr);
    EXPECT_EQ(str(e->getNodeName()), u"e");
    // An element without a namespace cannot have a prefix, as there would be nothing to bind it
    // to.
    EXPECT_EQ(codeOf([&] { doc->createElement(u"plain")->setPrefix(u"p"); }), DOMException::NAMESPACE_ERR);
    DOMAttr* x = doc->createAttributeNS(kXmlnsNS, u"xmlns");
    EXPECT_EQ(codeOf([&] { x->setPrefix(u"p"); }), DOMException::NAMESPACE_ERR);
}

// Takes one node with user data through clone, import, adoption and deletion, checking which
// operation the handler is told and which destination it gets.
TEST_F(DOMTest, CloneAndImportCallHandlers) {
    RecordingHandler handler;
    int payload = 7;
    DOMElement* e = doc->createElement(u"e");
    e->setAttribute(u"a", u"1");
    e->appendChild(doc->createTextNode(u"kid"));
    // The return value is the data stored before under that key, so the first call gives null.
    EXPECT_EQ(e->setUserData(u"k", &payload, &handler), nullptr);
    EXPECT_EQ(e->getUserData(u"k"), &payload);
    EXPECT_EQ(e->getUserData(u"never"), nullptr);

    // A shallow copy leaves out the children but still carries the attributes.
    DOMNode* shallow = e->cloneNode(false);
    EXPECT_EQ(shallow->getFirstChild(), nullptr);
    EXPECT_EQ(str(static_cast<DOMElement*>(shallow)->getAttribute(u"a")), u"1");
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_CLONED);
    EXPECT_EQ(handler.calls[0].key, u"k");
    EXPECT_EQ(handler.calls[0].data, &payload);
    EXPECT_EQ(handler.calls[0].src, e);
    EXPECT_EQ(handler.calls[0].dst, shallow);
    EXPECT_EQ(shallow->getUserData(u"k"), nullptr);  // user data is not copied

    DOMNode* deep = e->cloneNode(true);
    EXPECT_EQ(str(deep->getTextContent()), u"kid");

    DOMDocument* other = impl->createDocument();
    DOMNode* imported = other->importNode(e, true);
    EXPECT_EQ(imported->getOwnerDocument(), other);
    EXPECT_EQ(str(imported->getTextContent()), u"kid");
    EXPECT_EQ(str(static_cast<DOMElement*>(imported)->getAttribute(u"a")), u"1");
    // Looks at the last call, so the notifications of the earlier clones need not be counted.
    EXPECT_EQ(handler.calls.back().op, DOMUserDataHandler::NODE_IMPORTED);
    EXPECT_EQ(handler.calls.back().dst, imported);
    DOMNode* importedShallow = other->importNode(e, false);
    EXPECT_EQ(importedShallow->getFirstChild(), nullptr);
    // Documents and document types cannot be imported, not even into a document that has none.
    EXPECT_EQ(codeOf([&] { other->importNode(doc, true); }), DOMException::NOT_SUPPORTED_ERR);
    EXPECT_EQ(codeOf([&] { other->importNode(doc->createDocumentType(u"d"), true); }), DOMException::NOT_SUPPORTED_ERR);

    doc->appendChild(e);
    // Adopting within the same document keeps the node, so source and destination are both e. It
    // also takes e out of the tree, without which the release below would throw.
    EXPECT_EQ(doc->adoptNode(e), e);
    EXPECT_EQ(handler.calls.back().op, DOMUserDataHandler::NODE_ADOPTED);
    EXPECT_EQ(handler.calls.back().src, e);
    EXPECT_EQ(handler.calls.back().dst, e);

    // Deleting the node tells the handler with no destination.
    handler.calls.clear();
    // The attribute and the text child go too, but only e carries user data, hence a single call.
    e->release();
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_DELETED);
    EXPECT_EQ(handler.calls[0].dst, nullptr);
    other->release();
}

TEST_F(DOMTest, ImportSkipsDefaultedAttributesAndKeepsIds) {
    DOMElement* e = setUpDefaults(doc);
    e->setAttribute(u"id", u"i1");
    e->setIdAttribute(u"id", true);
    DOMDocument* other = impl->createDocument();
    DOMElement* imported = static_cast<DOMElement*>(other->importNode(e, true));
    // The unspecified "a" is left behind, and the target has no doctype that could supply a
    // default in its place.
    EXPECT_EQ(imported->getAttributeNode(u"a"), nullptr);
    other->appendChild(imported);
    // The ID mark travels with the imported attribute; nothing here marks it again in the new
    // document.
    EXPECT_EQ(other->getElementById(u"i1"), imported);
    // Cloning the whole document keeps defaulted attributes too.
    DOMDocument* copy = static_cast<DOMDocument*>(doc->cloneNode(true));
    ASSERT_NE(copy->getDocumentElement(), nullptr);
    // Unlike an import, a document clone brings the doctype along, so the default still has its
    // declaration.
    EXPECT_NE(copy->getDocumentElement()->getAttributeNode(u"a"), nullptr);
    ASSERT_NE(copy->getDoctype(), nullptr);
    EXPECT_EQ(str(copy->getDoctype()->getName()), u"e");
    copy->release();
    other->release();
}

// The flag must be up exactly while at least one key holds data. Setting null data removes the
// key.
TEST_F(DOMTest, UserDataFlag) {
    DOMElement* e = doc->createElement(u"e");
    DOMNodeImpl* ni = castToNodeImpl(e);
    // Removing a key that was never set is harmless: null comes back and the flag stays down.
    EXPECT_EQ(e->setUserData(u"k", nullptr, nullptr), nullptr);
    EXPECT_FALSE(ni->hasUserData());
    int a = 1, b = 2;
    e->setUserData(u"k", &a, nullptr);
    EXPECT_TRUE(ni->hasUserData());
    EXPECT_EQ(e->setUserData(u"k", &b, nullptr), &a);
    e->setUserData(u"j", &a, nullptr);
    // Removing "k" returns its last value, but "j" is still there, so the flag may not drop yet.
    EXPECT_EQ(e->setUserData(u"k", nullptr, nullptr), &b);
    EXPECT_TRUE(ni->hasUserData());
    EXPECT_EQ(e->setUserData(u"j", nullptr, nullptr), &a);
    EXPECT_FALSE(ni->hasUserData());
}

// Deletion runs bottom up: an attribute before its element, a child before its parent, and the
// document last.
TEST_F(DOMTest, DocumentReleaseTellsEveryNode) {
    RecordingHandler handler;
    int x = 0;
    // A separate document is used so that its release happens while the handler is alive and the
    // calls can still be checked.
    DOMDocument* d = impl->createDocument();
    DOMElement* root = d->createElement(u"root");
    d->appendChild(root);
    DOMElement* kid = d->createElement(u"kid");
    root->appendChild(kid);
    kid->setAttribute(u"a", u"1");
    kid->getAttributeNode(u"a")->setUserData(u"k", &x, &handler);
    kid->setUserData(u"k", &x, &handler);
    root->setUserData(u"k", &x, &handler);
    d->setUserData(u"k", &x, &handler);
    d->release();
    ASSERT_EQ(handler.calls.size(), 4u);
    for (const Call& c : handler.calls) EXPECT_EQ(c.op, DOMUserDataHandler::NODE_DELETED);
    EXPECT_EQ(handler.calls[0].srcType, DOMNode::ATTRIBUTE_NODE);
    // The nodes are gone by now: src is compared but never followed, and for the types the saved
    // srcType is used.
    EXPECT_EQ(handler.calls[1].src, kid);
    EXPECT_EQ(handler.calls[2].src, root);
    EXPECT_EQ(handler.calls[3].srcType, DOMNode::DOCUMENT_NODE);
}

// A node may be released only when nothing holds it; a parent or an owner element makes release
// throw and leaves the node in place.
TEST_F(DOMTest, ReleaseRules) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* kid = doc->createElement(u"kid");
    root->appendChild(kid);
    EXPECT_EQ(codeOf([&] { kid->release(); }), DOMException::INVALID_ACCESS_ERR);
    root->setAttribute(u"a", u"1");
    EXPECT_EQ(codeOf([&] { root->getAttributeNode(u"a")->release(); }), DOMException::INVALID_ACCESS_ERR);
    // A doctype made by the implementation belongs to no document, and it refuses release with the
    // same code.
    DOMDocumentType* free = impl->createDocumentType(u"d", nullptr, nullptr);
    EXPECT_EQ(codeOf([&] { free->release(); }), DOMException::INVALID_ACCESS_ERR);
    // Once taken out of the tree, the same kid can be released, and codeOf gives 0.
    root->removeChild(kid);
    EXPECT_EQ(codeOf([&] { kid->release(); }), 0);
}

TEST_F(DOMTest, EntityReferencesAreReadOnly) {
    DOMDocumentTypeImpl* dt = static_cast<DOMDocumentTypeImpl*>(doc->createDocumentType(u"r"));
    doc->appendChild(dt);
    DOMEntityImpl* ent = static_cast<DOMEntityImpl*>(doc->createEntity(u"ent"));
    ent->appendChild(doc->createTextNode(u"content"));
    // Registers the entity past the read-only check that the next call runs into. This has to
    // precede createEntityReference, or the reference would stay empty like the unknown one below.
    static_cast<DOMNamedNodeMapImpl*>(dt->getEntities())->setNamedItemInternal(ent);
    EXPECT_EQ(codeOf([&] { dt->getEntities()->setNamedItem(doc->createEntity(u"x")); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    DOMElement* root = doc->createElement(u"r");
    doc->appendChild(root);
    DOMEntityReference* ref = doc->createEntityReference(u"ent");
    root->appendChild(ref);
    ASSERT_NE(ref->getFirstChild(), nullptr);
    EXPECT_EQ(str(ref->getFirstChild()->getNodeValue()), u"content");
    EXPECT_TRUE(castToNodeImpl(ref)->isReadOnly());
    // The read-only state covers the copied content, so the text inside cannot be edited through
    // the reference either.
    EXPECT_TRUE(castToNodeImpl(ref->getFirstChild())->isReadOnly());
    EXPECT_EQ(codeOf([&] { ref->appendChild(doc->createTextNode(u"x")); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { static_cast<DOMText*>(ref->getFirstChild())->appendData(u"x"); }),
              DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(str(root->getTextContent()), u"content");
    // An unknown entity gives an empty, writable reference.
    DOMEntityReference* unknown = doc->createEntityReference(u"nope");
    EXPECT_EQ(unknown->getFirstChild(), nullptr);
    EXPECT_FALSE(castToNodeImpl(unknown)->isReadOnly());
    // Element traversal sees through references.
    DOMElement* holder = doc->createElement(u"h");
    DOMEntityImpl* ent2 = static_cast<DOMEntityImpl*>(doc->createEntity(u"ent2"));
    ent2->appendChild(doc->createElement(u"inner"));
    static_cast<DOMNamedNodeMapImpl*>(dt->getEntities())->setNamedItemInternal(ent2);
    // The reference is the first child of holder, and the element "inner" sits one level below it.
    holder->appendChild(doc->createEntityReference(u"ent2"));
    holder->appendChild(doc->createElement(u"after"));
    ASSERT_NE(holder->getFirstElementChild(), nullptr);
    EXPECT_EQ(str(holder->getFirstElementChild()->getTagName()), u"inner");
    // From "inner" the step to the next sibling has to leave the reference first and then go on to
    // "after".
    EXPECT_EQ(str(holder->getFirstElementChild()->getNextElementSibling()->getTagName()), u"after");
    // Only "after" is a direct child element; "inner" is counted as if the reference were not
    // there.
    EXPECT_EQ(holder->getChildElementCount(), 2u);
    EXPECT_EQ(str(holder->getLastElementChild()->getPreviousElementSibling()->getTagName()), u"inner");
}

// Text is gathered in document order, including nested elements and CDATA, while comments and
// processing instructions are skipped: "a" and "b" give "ab".
TEST_F(DOMTest, TextContent) {
    DOMElement* e = doc->createElement(u"e");
    e->appendChild(doc->createTextNode(u"a"));
    e->appendChild(doc->createComment(u"skip"));
    DOMElement* inner = doc->createElement(u"i");
    inner->appendChild(doc->createCDATASection(u"b"));
    e->appendChild(inner);
    e->appendChild(doc->createProcessingInstruction(u"pi", u"skip"));
    EXPECT_EQ(str(e->getTextContent()), u"ab");
    // The four children are replaced by a single text node.
    e->setTextContent(u"new");
    EXPECT_EQ(e->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(str(e->getTextContent()), u"new");
    // Null clears the children without leaving an empty text node behind.
    e->setTextContent(nullptr);
    EXPECT_FALSE(e->hasChildNodes());
    EXPECT_EQ(str(doc->getTextContent()), u"");
    // A document has no text content of its own: setting it has no effect and does not throw.
    doc->setTextContent(u"ignored");
    EXPECT_EQ(doc->getFirstChild(), nullptr);
    DOMText* t = doc->createTextNode(u"x");
    t->setTextContent(u"y");
    EXPECT_EQ(str(t->getData()), u"y");
}

// Neighbouring text nodes are merged at each level, but not across an element. Three nodes become
// "abc" in front of inner, and "x" and "y" are joined within it.
TEST_F(DOMTest, NormalizeMergesText) {
    DOMElement* e = doc->createElement(u"e");
    e->appendChild(doc->createTextNode(u"a"));
    e->appendChild(doc->createTextNode(u"b"));
    e->appendChild(doc->createTextNode(u"c"));
    DOMElement* inner = doc->createElement(u"i");
    inner->appendChild(doc->createTextNode(u"x"));
    inner->appendChild(doc->createTextNode(u"y"));
    e->appendChild(inner);
    e->normalize();
    EXPECT_EQ(e->getChildNodes()->getLength(), 2u);
    EXPECT_EQ(str(e->getFirstChild()->getNodeValue()), u"abc");
    EXPECT_EQ(inner->getChildNodes()->getLength(), 1u);
}

// These lists are live and walk the whole subtree, unlike getChildNodes, which stays one level
// deep.
TEST_F(DOMTest, DeepNodeLists) {
    DOMElement* root = doc->createElement(u"e");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"e");
    root->appendChild(a);
    a->appendChild(doc->createElement(u"e"));
    root->appendChild(doc->createElementNS(kNS, u"p:e"));
    DOMNodeList* all = root->getElementsByTagName(u"*");
    // The starting element is not part of its own list: a, its child and p:e make three.
    EXPECT_EQ(all->getLength(), 3u);
    // Asking the same question twice gives the same list object.
    EXPECT_EQ(all, root->getElementsByTagName(u"*"));
    // Searched from the document, root is included. "p:e" is left out, since the match is on the
    // full node name.
    EXPECT_EQ(doc->getElementsByTagName(u"e")->getLength(), 3u);
    EXPECT_EQ(all->item(0), a);
    root->appendChild(doc->createElement(u"late"));
    // The list was obtained before "late" was added and still sees it, last in document order.
    EXPECT_EQ(all->getLength(), 4u);
    EXPECT_EQ(str(all->item(3)->getNodeName()), u"late");
    EXPECT_EQ(all->item(4), nullptr);
    EXPECT_EQ(root->getElementsByTagNameNS(kNS, u"e")->getLength(), 1u);
    // The wildcard accepts any namespace, but elements from createElement have no local name, so
    // only p:e matches.
    EXPECT_EQ(root->getElementsByTagNameNS(u"*", u"e")->getLength(), 1u);
    EXPECT_EQ(root->getElementsByTagNameNS(kNS, u"*")->getLength(), 1u);
    EXPECT_EQ(root->getChildNodes()->getLength(), 3u);
}

TEST_F(DOMTest, NamedNodeMapWithManyEntries) {
    DOMDocumentType* dt = doc->createDocumentType(u"r");
    doc->appendChild(dt);
    DOMNamedNodeMapImpl* map = static_cast<DOMNamedNodeMapImpl*>(dt->getNotations());
    for (int i = 0; i < 200; ++i) {
        // Two letters keep the names distinct: 0 gives "naa", 1 "nba", 26 "nab". They arrive out
        // of alphabetical order, so the map has to sort them in.
        std::u16string name = u"n" + std::u16string(1, u'a' + i % 26) + std::u16string(1, u'a' + i / 26);
        map->setNamedItemInternal(doc->createNotation(name.c_str()));
    }
    ASSERT_EQ(map->getLength(), 200u);
    for (XMLSize_t i = 0; i < 200; ++i) {
        DOMNode* n = map->item(i);
        ASSERT_NE(n, nullptr);
        // Each entry reached by index must also be found by name, which would fail if an insertion
        // had broken the order.
        EXPECT_EQ(map->getNamedItem(n->getNodeName()), n);
    }
    EXPECT_EQ(map->item(200), nullptr);
    // The name exists, so the refusal comes from the map being read-only and not from a missing
    // entry.
    EXPECT_EQ(codeOf([&] { map->removeNamedItem(u"naa"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
}

TEST_F(DOMTest, ReadOnlySubtrees) {
    DOMElement* e = doc->createElement(u"e");
    e->setAttribute(u"a", u"1");
    DOMElement* kid = doc->createElement(u"k");
    e->appendChild(kid);
    DOMText* t = doc->createTextNode(u"t");
    kid->appendChild(t);
    DOMEntityReference* ref = doc->createEntityReference(u"none");
    e->appendChild(ref);
    // The second argument makes the change deep: it reaches kid, the text below it and the
    // attribute.
    castToNodeImpl(e)->setReadOnly(true, true);
    EXPECT_EQ(codeOf([&] { e->appendChild(doc->createComment(u"c")); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { e->removeChild(kid); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { kid->appendChild(doc->createComment(u"c")); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { t->setData(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // Offset 0 is valid, so only the read-only state can cause the exception.
    EXPECT_EQ(codeOf([&] { t->splitText(0); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { e->setAttribute(u"b", u"2"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { e->removeAttribute(u"a"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // The attribute node is locked itself, so going around the element does not help.
    EXPECT_EQ(codeOf([&] { e->getAttributeNode(u"a")->setValue(u"2"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    EXPECT_EQ(codeOf([&] { e->setTextContent(u"x"); }), DOMException::NO_MODIFICATION_ALLOWED_ERR);
    // Entity references keep their own state.
    EXPECT_FALSE(castToNodeImpl(ref)->isReadOnly());
    // Unlocking is deep as well, which the text two levels down confirms.
    castToNodeImpl(e)->setReadOnly(false, true);
    EXPECT_EQ(codeOf([&] { t->setData(u"x"); }), 0);
}

// The text of an expanded reference belongs to the run around it, so both outer nodes see "a
// middle z".
TEST_F(DOMTest, WholeTextSeesThroughEntityReferences) {
    DOMDocumentTypeImpl* dt = static_cast<DOMDocumentTypeImpl*>(doc->createDocumentType(u"r"));
    doc->appendChild(dt);
    DOMEntityImpl* ent = static_cast<DOMEntityImpl*>(doc->createEntity(u"ent"));
    ent->appendChild(doc->createTextNode(u"middle"));
    static_cast<DOMNamedNodeMapImpl*>(dt->getEntities())->setNamedItemInternal(ent);
    DOMElement* p = doc->createElement(u"p");
    doc->appendChild(p);
    DOMText* first = doc->createTextNode(u"a ");
    p->appendChild(first);
    p->appendChild(doc->createEntityReference(u"ent"));
    DOMText* last = doc->createTextNode(u" z");
    p->appendChild(last);
    EXPECT_EQ(str(first->getWholeText()), u"a middle z");
    EXPECT_EQ(str(last->getWholeText()), u"a middle z");
    // The read-only text inside the reference stays; the rest is replaced.
    DOMText* kept = last->replaceWholeText(u"new");
    EXPECT_EQ(kept, last);
    EXPECT_EQ(first->getParentNode(), nullptr);
    EXPECT_EQ(str(p->getTextContent()), u"middlenew");
}

// A document clone must carry the XML declaration settings besides the nodes, and it reports to
// the handler like any other clone.
TEST_F(DOMTest, DocumentCloneKeepsPropertiesAndCallsHandlers) {
    RecordingHandler handler;
    int x = 0;
    doc->setXmlVersion(u"1.1");
    doc->setXmlStandalone(true);
    doc->appendChild(doc->createComment(u"c"));
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    root->setAttribute(u"a", u"1");
    doc->setUserData(u"k", &x, &handler);
    DOMDocument* copy = static_cast<DOMDocument*>(doc->cloneNode(true));
    EXPECT_EQ(str(copy->getXmlVersion()), u"1.1");
    EXPECT_TRUE(copy->getXmlStandalone());
    // The children are the comment and root; the attribute does not count.
    EXPECT_EQ(copy->getChildNodes()->getLength(), 2u);
    EXPECT_TRUE(copy->isEqualNode(doc));
    ASSERT_FALSE(handler.calls.empty());
    EXPECT_EQ(handler.calls.back().op, DOMUserDataHandler::NODE_CLONED);
    // Only the document has user data here, and the destination reported is the finished copy.
    EXPECT_EQ(handler.calls.back().dst, copy);
    DOMDocument* shallow = static_cast<DOMDocument*>(doc->cloneNode(false));
    EXPECT_FALSE(shallow->hasChildNodes());
    shallow->release();
    copy->release();
    // doc outlives this test's handler, so the entry is removed before the pointer to it goes
    // stale.
    doc->setUserData(u"k", nullptr, nullptr);
}

TEST_F(DOMTest, RenameCallsHandlersAndMovesUserData) {
    RecordingHandler handler;
    int x = 0;
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* e = doc->createElement(u"e");
    root->appendChild(e);
    e->setUserData(u"k", &x, &handler);
    // Without a namespace the element can take the new name in place, so the handler sees the same
    // node on both sides.
    DOMNode* same = doc->renameNode(e, nullptr, u"f");
    EXPECT_EQ(same, e);
    ASSERT_EQ(handler.calls.size(), 1u);
    EXPECT_EQ(handler.calls[0].op, DOMUserDataHandler::NODE_RENAMED);
    EXPECT_EQ(handler.calls[0].dst, e);
    // An element from createElement cannot take on a namespace, so a new one replaces it. Code
    // that holds the old pointer must switch to the returned node.
    DOMNode* renamed = doc->renameNode(e, kNS, u"p:g");
    ASSERT_EQ(handler.calls.size(), 2u);
    EXPECT_EQ(handler.calls[1].op, DOMUserDataHandler::NODE_RENAMED);
    EXPECT_EQ(handler.calls[1].src, e);
    EXPECT_EQ(handler.calls[1].dst, renamed);
    EXPECT_EQ(renamed->getUserData(u"k"), &x);
    // The data is moved, not shared, and the old element is left out of the tree.
    EXPECT_EQ(e->getUserData(u"k"), nullptr);
    EXPECT_EQ(e->getParentNode(), nullptr);
    // Attributes rename too.
    DOMElement* g = static_cast<DOMElement*>(renamed);
    g->setAttribute(u"a", u"1");
    // The renamed attribute keeps its value and its owner, and it is no longer found under the old
    // name.
    DOMNode* attr = doc->renameNode(g->getAttributeNode(u"a"), kNS, u"q:b");
    EXPECT_EQ(str(g->getAttributeNS(kNS, u"b")), u"1");
    EXPECT_EQ(g->getAttributeNodeNS(kNS, u"b"), attr);
    EXPECT_EQ(g->getAttributeNode(u"a"), nullptr);
    renamed->setUserData(u"k", nullptr, nullptr);  // the handler goes out of scope
}
