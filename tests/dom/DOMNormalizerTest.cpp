/*
 * Checks namespace fix-up by normalizeDocument and what prefix changes do to an element's
 * attributes. In both cases attributes can get new names, so the tests also look them up by name
 * to see that the map is still in order.
 */
#include "dom/DOMTestSupport.hpp"

using namespace domtest;

namespace {
const XMLCh kNS[] = u"urn:a";
const XMLCh kNS2[] = u"urn:b";
const XMLCh kXmlnsNS[] = u"http://www.w3.org/2000/xmlns/";
}  // namespace

TEST_F(DOMTest, NormalizeDocumentDeclaresNamespaces) {
    DOMElement* root = doc->createElementNS(kNS, u"p:root");
    doc->appendChild(root);
    DOMElement* kid = doc->createElementNS(kNS, u"p:kid");
    root->appendChild(kid);
    // No prefix, so kNS2 must become the default namespace here, although root binds it to "q".
    DOMElement* other = doc->createElementNS(kNS2, u"other");
    root->appendChild(other);
    DOMElement* none = doc->createElementNS(nullptr, u"none");
    other->appendChild(none);
    root->setAttributeNS(kNS2, u"q:att", u"v");
    // Default namespaces do not apply to attributes, so this one needs a prefix; "p" is in scope
    // for kNS.
    kid->setAttributeNS(kNS, u"att", u"w");  // no prefix yet
    root->appendChild(doc->createTextNode(u"a"));
    root->appendChild(doc->createTextNode(u"b"));

    doc->normalizeDocument();

    EXPECT_EQ(str(root->getAttributeNS(kXmlnsNS, u"p")), kNS);
    EXPECT_EQ(str(root->getAttributeNS(kXmlnsNS, u"q")), kNS2);
    EXPECT_FALSE(kid->hasAttributeNS(kXmlnsNS, u"p"));  // already in scope
    EXPECT_EQ(str(other->getAttributeNS(kXmlnsNS, u"xmlns")), kNS2);
    // Checked for presence first, because a missing attribute would also read as empty in the next
    // line.
    EXPECT_TRUE(none->hasAttributeNS(kXmlnsNS, u"xmlns"));  // undeclares the default
    EXPECT_EQ(str(none->getAttributeNS(kXmlnsNS, u"xmlns")), u"");
    DOMAttr* att = kid->getAttributeNodeNS(kNS, u"att");
    ASSERT_NE(att, nullptr);
    EXPECT_EQ(str(att->getPrefix()), u"p");
    EXPECT_EQ(str(att->getName()), u"p:att");
    EXPECT_EQ(kid->getAttributeNode(u"p:att"), att);  // found by name: the map stays sorted
    // The pass merges neighbouring text as well.
    EXPECT_EQ(str(root->getLastChild()->getNodeValue()), u"ab");
    // A second pass changes nothing.
    const XMLSize_t before = root->getAttributes()->getLength();
    doc->normalizeDocument();
    EXPECT_EQ(root->getAttributes()->getLength(), before);
}

TEST_F(DOMTest, SetPrefixKeepsAttributesSorted) {
    DOMElement* e = doc->createElement(u"e");
    e->setAttribute(u"m", u"1");
    DOMAttr* a = doc->createAttributeNS(kNS, u"a:x");
    e->setAttributeNodeNS(a);
    e->setAttribute(u"b", u"2");
    // Renames the attribute while it is in the map: "a:x" was first, "z:x" belongs last, so it has
    // to move.
    a->setPrefix(u"z");
    DOMNamedNodeMap* attrs = e->getAttributes();
    ASSERT_EQ(attrs->getLength(), 3u);
    EXPECT_EQ(str(attrs->item(0)->getNodeName()), u"b");
    EXPECT_EQ(str(attrs->item(1)->getNodeName()), u"m");
    EXPECT_EQ(str(attrs->item(2)->getNodeName()), u"z:x");
    EXPECT_EQ(e->getAttributeNode(u"z:x"), a);
    EXPECT_EQ(e->getAttributeNode(u"b"), attrs->item(0));
}

TEST_F(DOMTest, SetAttributeNSTakesTheNewPrefix) {
    DOMElement* e = doc->createElement(u"e");
    e->setAttributeNS(kNS, u"a:x", u"1");
    // Same namespace and local name, so this updates the existing attribute, prefix included, and
    // adds none.
    e->setAttributeNS(kNS, u"b:x", u"2");
    ASSERT_EQ(e->getAttributes()->getLength(), 1u);
    DOMAttr* a = e->getAttributeNodeNS(kNS, u"x");
    EXPECT_EQ(str(a->getName()), u"b:x");
    EXPECT_EQ(str(a->getValue()), u"2");
    EXPECT_EQ(e->getAttributeNode(u"b:x"), a);
}
