/*
 * Runs the document-level DOM operations against the fixture's doc and impl: creating nodes,
 * editing the tree, adopting and renaming, looking up features and reading exception texts. A call
 * expected to fail sits in a lambda passed to codeOf, which yields the DOMException code, or 0
 * when the call goes through. After a refused edit, several tests look at the tree again, because
 * a refusal must leave parents and children as they were. Tests build their own trees from doc,
 * and second documents are released by the test that made them.
 */
#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/DOMImplementationList.hpp>
#include <tavrin/dom/DOMImplementationRegistry.hpp>
#include <tavrin/dom/DOMLSException.hpp>
#include <tavrin/dom/DOMRangeException.hpp>
#include <tavrin/dom/DOMXPathException.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

using namespace domtest;

namespace {
const XMLCh kNS[] = u"urn:example";
const XMLCh kXmlNS[] = u"http://www.w3.org/XML/1998/namespace";
const XMLCh kXmlnsNS[] = u"http://www.w3.org/2000/xmlns/";
}  // namespace

TEST_F(DOMTest, CreationChecksNames) {
    EXPECT_EQ(codeOf([&] { doc->createElement(u"1a"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createElement(nullptr); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createAttribute(u"a b"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createProcessingInstruction(u"", u"x"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createEntityReference(u"&x"); }), DOMException::INVALID_CHARACTER_ERR);
    // The two results differ because the whole name is checked before its parts. "1p:e" starts
    // with a digit and so is no XML name at all. "p:1" is a legal XML name, since a digit may
    // follow the first character, but after the split at the colon the local part "1" cannot start
    // a name, which is a namespace error.
    EXPECT_EQ(codeOf([&] { doc->createElementNS(kNS, u"1p:e"); }), DOMException::INVALID_CHARACTER_ERR);
    EXPECT_EQ(codeOf([&] { doc->createElementNS(kNS, u"p:1"); }), DOMException::NAMESPACE_ERR);
    // Text-like nodes take any data.
    EXPECT_EQ(codeOf([&] { doc->createTextNode(u"<&>"); doc->createComment(u"--"); doc->createCDATASection(u"]]>"); }), 0);
    DOMElement* e = doc->createElement(u"_ok.name-1");
    EXPECT_EQ(str(e->getTagName()), u"_ok.name-1");
    // createElement knows nothing of namespaces, so the local name stays null instead of repeating
    // the tag name.
    EXPECT_EQ(e->getLocalName(), nullptr);
}

TEST_F(DOMTest, NamespaceChecksOnCreation) {
    // One creation call: attribute picks createAttributeNS over createElementNS, and expected is
    // the exception code, with 0 for success.
    struct Case {
        const XMLCh* ns;
        const XMLCh* qname;
        bool attribute;
        short expected;
    };
    // The rows cover three rules. The name xmlns, alone or as a prefix, needs the xmlns namespace,
    // and the prefix xml needs the XML one. Any prefix needs a namespace, and an empty URI counts
    // as none, so u"" with "p:e" fails just as null does. A qualified name holds at most one
    // colon, with text on both sides, so "a:b:c", ":a" and "a:" fail even with a valid URI.
    const Case cases[] = {
        {nullptr, u"xmlns", true, DOMException::NAMESPACE_ERR},
        {kNS, u"xmlns", true, DOMException::NAMESPACE_ERR},
        {kXmlnsNS, u"xmlns", true, 0},
        {kXmlnsNS, u"xmlns:p", true, 0},
        {kNS, u"xmlns:p", true, DOMException::NAMESPACE_ERR},
        {u"", u"p:e", false, DOMException::NAMESPACE_ERR},
        {nullptr, u"p:e", false, DOMException::NAMESPACE_ERR},
        {nullptr, u"p:a", true, DOMException::NAMESPACE_ERR},
        {kNS, u"xml:e", false, DOMException::NAMESPACE_ERR},
        {kXmlNS, u"xml:e", false, 0},
        {kXmlNS, u"xml:lang", true, 0},
        {kNS, u"p:e", false, 0},
        {kNS, u"a:b:c", false, DOMException::NAMESPACE_ERR},
        {kNS, u":a", false, DOMException::NAMESPACE_ERR},
        {kNS, u"a:", false, DOMException::NAMESPACE_ERR},
        {nullptr, u"plain", false, 0},
        {u"", u"plain", true, 0},
    };
    for (const Case& c : cases) {
        const short got = codeOf([&] {
            if (c.attribute)
                doc->createAttributeNS(c.ns, c.qname);
            else
                doc->createElementNS(c.ns, c.qname);
        });
        // The name is narrowed character by character for the failure message, which works because
        // the qnames in the table are plain ASCII.
        EXPECT_EQ(got, c.expected) << "qname " << std::string(c.qname, c.qname + XMLString::stringLen(c.qname));
    }
    DOMElement* e = doc->createElementNS(kNS, u"p:e");
    EXPECT_EQ(str(e->getPrefix()), u"p");
    EXPECT_EQ(str(e->getLocalName()), u"e");
    EXPECT_EQ(str(e->getNamespaceURI()), kNS);
    // An empty namespace is stored as null, so callers have one value to test for "no namespace".
    EXPECT_EQ(doc->createElementNS(u"", u"plain")->getNamespaceURI(), nullptr);
}

TEST_F(DOMTest, IndexOfQualifiedName) {
    // The result is the index of the colon, 0 when there is none, and -1 for a malformed name.
    // Zero is unambiguous because a leading colon is itself malformed: ":a" gives -1, "abc" gives
    // 0 and "ab:c" gives 2.
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u""), -1);
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u":a"), -1);
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u"a:"), -1);
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u"a:b:c"), -1);
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u"abc"), 0);
    EXPECT_EQ(DOMDocumentImpl::indexofQualifiedName(u"ab:c"), 2);
}

TEST_F(DOMTest, XmlVersionAndNameRules) {
    EXPECT_EQ(codeOf([&] { doc->setXmlVersion(u"1.2"); }), DOMException::NOT_SUPPORTED_ERR);
    doc->setXmlVersion(u"1.0");
    // This compares addresses, not text: a recognised version is kept as the shared constant
    // rather than as a copy of the argument.
    EXPECT_EQ(doc->getXmlVersion(), DOMDocumentImpl::fgXML10);
    // A name made of a surrogate pair is valid only under XML 1.1 rules.
    const XMLCh pairName[] = {0xD800, 0xDC00, 0};
    // The same name is tried before and after the switch to 1.1, so name checks must follow the
    // document's current version instead of one fixed at creation. The pair 0xD800, 0xDC00 encodes
    // the single character U+10000.
    EXPECT_EQ(codeOf([&] { doc->createElement(pairName); }), DOMException::INVALID_CHARACTER_ERR);
    doc->setXmlVersion(u"1.1");
    EXPECT_EQ(codeOf([&] { doc->createElement(pairName); }), 0);
    // Null is accepted and clears the version, unlike "1.2", which is refused.
    doc->setXmlVersion(nullptr);
    EXPECT_EQ(doc->getXmlVersion(), nullptr);
}

TEST_F(DOMTest, DocumentUriIsFixed) {
    doc->setDocumentURI(u"/tmp/a.xml");
    EXPECT_EQ(str(doc->getDocumentURI()), u"file:///tmp/a.xml");
    doc->setDocumentURI(u"");
    EXPECT_EQ(doc->getDocumentURI(), nullptr);
}

TEST_F(DOMTest, DocumentHoldsOneElementAndOneDoctype) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    // Creating the second element is fine; only attaching it breaks the one-element rule.
    EXPECT_EQ(codeOf([&] { doc->appendChild(doc->createElement(u"second")); }), DOMException::HIERARCHY_REQUEST_ERR);
    doc->appendChild(doc->createComment(u"c"));
    doc->appendChild(doc->createProcessingInstruction(u"pi", u"d"));
    // Text directly under the document is accepted when it is only white space; the "x" below is
    // refused.
    doc->appendChild(doc->createTextNode(u" \n\t"));
    EXPECT_EQ(codeOf([&] { doc->appendChild(doc->createTextNode(u"x")); }), DOMException::HIERARCHY_REQUEST_ERR);
    DOMDocumentType* dt = doc->createDocumentType(u"root");
    // The document type goes in before root, as XML requires it ahead of the document element. Its
    // slot is separate from the element's, so a document that already has a root still takes it.
    doc->insertBefore(dt, root);
    EXPECT_EQ(doc->getDoctype(), dt);
    EXPECT_EQ(codeOf([&] { doc->appendChild(doc->createDocumentType(u"other")); }),
              DOMException::HIERARCHY_REQUEST_ERR);
    doc->removeChild(root);
    // Removal has to empty the slot as well as unlink the node, or the append of other below would
    // be refused as a second element.
    EXPECT_EQ(doc->getDocumentElement(), nullptr);
    DOMElement* other = doc->createElement(u"other");
    doc->appendChild(other);
    EXPECT_EQ(doc->getDocumentElement(), other);
    // Replacing the element frees its slot first.
    DOMElement* third = doc->createElement(u"third");
    EXPECT_EQ(doc->replaceChild(third, other), other);
    EXPECT_EQ(doc->getDocumentElement(), third);
}

TEST_F(DOMTest, FragmentIntoDocumentIsCheckedAsAWhole) {
    DOMDocumentFragment* frag = doc->createDocumentFragment();
    frag->appendChild(doc->createComment(u"c"));
    frag->appendChild(doc->createElement(u"a"));
    frag->appendChild(doc->createElement(u"b"));
    // The comment and the first element would each be allowed by themselves; only b breaks the
    // rule. The check must therefore cover the whole fragment before anything moves, or c and a
    // would already be in the document when b is refused.
    EXPECT_EQ(codeOf([&] { doc->appendChild(frag); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(doc->getFirstChild(), nullptr);
    EXPECT_EQ(frag->getChildNodes()->getLength(), 3u);
    // With an element already present, a fragment bringing one more fails too.
    doc->appendChild(doc->createElement(u"root"));
    DOMDocumentFragment* one = doc->createDocumentFragment();
    one->appendChild(doc->createComment(u"c"));
    one->appendChild(doc->createElement(u"x"));
    EXPECT_EQ(codeOf([&] { doc->appendChild(one); }), DOMException::HIERARCHY_REQUEST_ERR);
    // Only root is left under the document, so the harmless comment at the front of the fragment
    // was held back too.
    EXPECT_EQ(doc->getChildNodes()->getLength(), 1u);
    EXPECT_EQ(one->getChildNodes()->getLength(), 2u);
}

TEST_F(DOMTest, InsertBeforeRules) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"a");
    DOMElement* b = doc->createElement(u"b");
    root->appendChild(a);
    a->appendChild(b);
    // A null reference child means "append", but a null new child is an error.
    EXPECT_EQ(codeOf([&] { root->insertBefore(nullptr, nullptr); }), DOMException::HIERARCHY_REQUEST_ERR);
    // A node may go neither below itself nor, as the next call shows, below one of its
    // descendants: root is an ancestor of b, and the move would close a loop.
    EXPECT_EQ(codeOf([&] { a->insertBefore(a, nullptr); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(codeOf([&] { b->appendChild(root); }), DOMException::HIERARCHY_REQUEST_ERR);
    // The reference must be a direct child. Here b lies inside root, but its parent is a.
    EXPECT_EQ(codeOf([&] { root->insertBefore(doc->createElement(u"x"), b); }), DOMException::NOT_FOUND_ERR);
    EXPECT_EQ(codeOf([&] { root->appendChild(doc->createAttribute(u"x")); }), DOMException::HIERARCHY_REQUEST_ERR);
    DOMDocument* other = impl->createDocument();
    // Nodes are not imported silently: an element made by another document is refused even though
    // its type would fit here.
    EXPECT_EQ(codeOf([&] { root->appendChild(other->createElement(u"x")); }), DOMException::WRONG_DOCUMENT_ERR);
    other->release();
    // insertBefore(n, n) with n a child changes nothing.
    EXPECT_EQ(root->insertBefore(a, a), a);
    EXPECT_EQ(root->getFirstChild(), a);
    // Moving a node takes it from its old parent.
    root->appendChild(b);
    // appendChild on an attached node is a move, so both sides are checked: a has lost b, and root
    // has gained it after a.
    EXPECT_EQ(a->getFirstChild(), nullptr);
    EXPECT_EQ(root->getLastChild(), b);
    EXPECT_EQ(b->getPreviousSibling(), a);
    // The first child has to report null here, including after the list has been relinked by a
    // move.
    EXPECT_EQ(a->getPreviousSibling(), nullptr);
    DOMElement* c = doc->createElement(u"c");
    root->insertBefore(c, a);
    EXPECT_EQ(root->getFirstChild(), c);
    EXPECT_EQ(a->getPreviousSibling(), c);
    // The order is now c, a, b, so index 2 is the last child and index 3, equal to the length,
    // gives null instead of throwing.
    EXPECT_EQ(root->getChildNodes()->item(2), b);
    EXPECT_EQ(root->getChildNodes()->item(3), nullptr);
    // Leaves have no children.
    DOMText* t = doc->createTextNode(u"t");
    EXPECT_EQ(codeOf([&] { t->appendChild(doc->createTextNode(u"u")); }), DOMException::HIERARCHY_REQUEST_ERR);
    // On a leaf, adding a child is a hierarchy error, while removing one reports that the node was
    // not found.
    EXPECT_EQ(codeOf([&] { t->removeChild(a); }), DOMException::NOT_FOUND_ERR);
    t->release();
}

TEST_F(DOMTest, ReplaceChildWithItselfLeavesTreeUnchanged) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"a");
    DOMElement* b = doc->createElement(u"b");
    root->appendChild(a);
    root->appendChild(b);
    // Old and new child are the same node, so handling this as a plain insert followed by a remove
    // would take a out of the tree. The node must come back still attached and in its old
    // position.
    EXPECT_EQ(root->replaceChild(a, a), a);
    EXPECT_EQ(a->getParentNode(), root);
    EXPECT_EQ(root->getFirstChild(), a);
    EXPECT_EQ(root->getLastChild(), b);
    // The same case one level up, where the one-element rule must not count root against itself.
    EXPECT_EQ(doc->replaceChild(root, root), root);
    EXPECT_EQ(doc->getDocumentElement(), root);
    DOMElement* x = doc->createElement(u"x");
    // Passing the same node twice does not skip the membership check: x is not a child of root
    // yet.
    EXPECT_EQ(codeOf([&] { root->replaceChild(x, x); }), DOMException::NOT_FOUND_ERR);
    // A real replacement returns the old child detached.
    EXPECT_EQ(root->replaceChild(x, a), a);
    EXPECT_EQ(a->getParentNode(), nullptr);
    EXPECT_EQ(root->getFirstChild(), x);
    a->release();
}

TEST_F(DOMTest, FragmentMovesChildrenOrMovesNothing) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMDocumentFragment* frag = doc->createDocumentFragment();
    frag->appendChild(doc->createElement(u"a"));
    frag->appendChild(doc->createTextNode(u"t"));
    root->appendChild(frag);
    // The fragment itself is not inserted. Its two children move over and it is left empty.
    EXPECT_EQ(frag->getFirstChild(), nullptr);
    EXPECT_EQ(root->getChildNodes()->getLength(), 2u);
    // A fragment with an attribute-only child cannot go below an attribute.
    DOMAttr* attr = doc->createAttribute(u"x");
    DOMDocumentFragment* bad = doc->createDocumentFragment();
    bad->appendChild(doc->createTextNode(u"ok"));
    bad->appendChild(doc->createElement(u"e"));
    // Text may go below an attribute but an element may not. The allowed text comes first, so it
    // would have moved already if children were checked one at a time.
    EXPECT_EQ(codeOf([&] { attr->appendChild(bad); }), DOMException::HIERARCHY_REQUEST_ERR);
    EXPECT_EQ(bad->getChildNodes()->getLength(), 2u);
    EXPECT_EQ(attr->getFirstChild(), nullptr);
}

TEST_F(DOMTest, RemoveChild) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"a");
    root->appendChild(a);
    // A node with no parent and a null pointer are both reported as not found.
    EXPECT_EQ(codeOf([&] { root->removeChild(doc->createElement(u"z")); }), DOMException::NOT_FOUND_ERR);
    EXPECT_EQ(codeOf([&] { root->removeChild(nullptr); }), DOMException::NOT_FOUND_ERR);
    EXPECT_EQ(root->removeChild(a), a);
    EXPECT_EQ(a->getParentNode(), nullptr);
    // Removal cuts only the parent link; the node still belongs to the document that made it.
    EXPECT_EQ(a->getOwnerDocument(), doc);
    EXPECT_FALSE(root->hasChildNodes());
    a->release();
}

TEST_F(DOMTest, AdoptAndRename) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    DOMElement* a = doc->createElement(u"a");
    root->appendChild(a);
    DOMDocument* other = impl->createDocument();
    DOMElement* foreign = other->createElement(u"f");
    other->appendChild(foreign);
    // A node from the other document is not taken over: the call returns null instead of throwing,
    // so callers must check the result. The node keeps its place in its own tree.
    EXPECT_EQ(doc->adoptNode(foreign), nullptr);
    EXPECT_EQ(foreign->getParentNode(), other);
    // Adopting a node the document already owns succeeds and detaches it from its parent.
    EXPECT_EQ(doc->adoptNode(a), a);
    EXPECT_EQ(a->getParentNode(), nullptr);
    EXPECT_EQ(codeOf([&] { doc->adoptNode(doc); }), DOMException::NOT_SUPPORTED_ERR);
    EXPECT_EQ(codeOf([&] { doc->renameNode(foreign, nullptr, u"g"); }), DOMException::WRONG_DOCUMENT_ERR);
    // The comment belongs to doc, so this failure comes from the node type and not from ownership.
    EXPECT_EQ(codeOf([&] { doc->renameNode(doc->createComment(u"c"), nullptr, u"g"); }),
              DOMException::NOT_SUPPORTED_ERR);
    // Renaming without a namespace keeps the node.
    EXPECT_EQ(doc->renameNode(a, nullptr, u"b"), a);
    EXPECT_EQ(str(a->getTagName()), u"b");
    // With a namespace the element is replaced in its place.
    root->appendChild(a);
    a->appendChild(doc->createTextNode(u"kid"));
    a->setAttribute(u"k", u"v");
    // This element was created without a namespace, so gaining one yields a new node. The parent,
    // the child text and the attribute are carried over, and callers must go on with the returned
    // pointer, as a no longer stands for the element in the tree.
    DOMNode* renamed = doc->renameNode(a, kNS, u"p:c");
    EXPECT_NE(renamed, a);
    EXPECT_EQ(renamed->getParentNode(), root);
    EXPECT_EQ(str(renamed->getNamespaceURI()), kNS);
    EXPECT_EQ(str(renamed->getTextContent()), u"kid");
    EXPECT_EQ(str(static_cast<DOMElement*>(renamed)->getAttribute(u"k")), u"v");
    other->release();
}

TEST_F(DOMTest, Features) {
    // Feature names ignore case and may carry a leading plus. A null or empty version matches any
    // version, while a given one must be supported for that feature: "3.0" is fine for core but
    // not for XML or Range.
    EXPECT_TRUE(impl->hasFeature(u"+core", u"3.0"));
    EXPECT_TRUE(impl->hasFeature(u"XML", nullptr));
    EXPECT_TRUE(impl->hasFeature(u"xml", u"2.0"));
    EXPECT_FALSE(impl->hasFeature(u"XML", u"3.0"));
    EXPECT_TRUE(impl->hasFeature(u"Range", u"2.0"));
    EXPECT_FALSE(impl->hasFeature(u"Range", u"3.0"));
    EXPECT_TRUE(impl->hasFeature(u"LS", u""));
    EXPECT_FALSE(impl->hasFeature(u"Events", nullptr));
    // The string is a list of features, each with an optional version: here XML at 1.0, then
    // Traversal at any version. One request that cannot be met gives null.
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"XML 1.0 Traversal"), impl);
    EXPECT_EQ(DOMImplementationRegistry::getDOMImplementation(u"XML 3.0"), nullptr);
    DOMImplementationList* list = DOMImplementationRegistry::getDOMImplementationList(u"Core");
    // Asserted rather than expected, because item(0) below relies on the entry being there.
    ASSERT_EQ(list->getLength(), 1u);
    EXPECT_EQ(list->item(0), impl);
    list->release();
    EXPECT_NE(doc->getFeature(u"DOMMemoryManager", nullptr), nullptr);
    // The feature comes back as an untyped pointer, so the expected value is first cast to
    // DOMDocumentImpl and then to void. Casting doc straight to void could give another address if
    // the base does not sit at the start of the object.
    EXPECT_EQ(doc->getFeature(u"DOMDocumentImpl", nullptr), static_cast<void*>(static_cast<DOMDocumentImpl*>(doc)));
    EXPECT_TRUE(doc->isSupported(u"+DOMMemoryManager", nullptr));
    // Support is per node: an element hands out no object even for Core.
    EXPECT_EQ(doc->createElement(u"e")->getFeature(u"Core", nullptr), nullptr);
}

TEST_F(DOMTest, CreateDocumentWithDoctypeAndRoot) {
    DOMDocumentType* dt = impl->createDocumentType(u"p:root", u"pub", u"sys");
    // A document type made by the implementation has no owner until createDocument takes it in.
    EXPECT_EQ(dt->getOwnerDocument(), nullptr);
    EXPECT_EQ(str(dt->getPublicId()), u"pub");
    EXPECT_EQ(codeOf([&] { impl->createDocumentType(u"1x", nullptr, nullptr); }), DOMException::INVALID_CHARACTER_ERR);
    DOMDocument* d = impl->createDocument(kNS, u"p:root", dt);
    EXPECT_EQ(d->getDoctype(), dt);
    EXPECT_EQ(dt->getOwnerDocument(), d);
    ASSERT_NE(d->getDocumentElement(), nullptr);
    EXPECT_EQ(str(d->getDocumentElement()->getLocalName()), u"root");
    // A namespace without a qualified name is refused, as there is no root element to put it on.
    EXPECT_EQ(codeOf([&] { impl->createDocument(kNS, nullptr, nullptr); }), DOMException::NAMESPACE_ERR);
    // A failed creation leaves the document type free.
    DOMDocumentType* dt2 = impl->createDocumentType(u"r", nullptr, nullptr);
    // The empty URI counts as no namespace, so the prefix p has nothing to bind to. The check
    // fails before dt2 is claimed, which leaves it usable for another document.
    EXPECT_EQ(codeOf([&] { impl->createDocument(u"", u"p:r", dt2); }), DOMException::NAMESPACE_ERR);
    EXPECT_EQ(dt2->getOwnerDocument(), nullptr);
    // dt now belongs to d, so doc refuses it. This must run before d is released, since dt goes
    // with its document.
    EXPECT_EQ(codeOf([&] { doc->appendChild(dt); }), DOMException::WRONG_DOCUMENT_ERR);
    d->release();
}

TEST_F(DOMTest, ExceptionMessages) {
    // Listed in the order of the exception codes, which start at 1, so the text for a code is at
    // index code - 1: code 8, for a node that was not found, reads texts[7].
    const char16_t* texts[] = {
        u"index or size is negative, or greater than the allowed value",
        u"specified range of text does not fit into DOMString",
        u"attempt is made to insert a node where it is not permitted",
        u"node is used in a different document than the one that created it",
        u"invalid or illegal XML character",
        u"node does not support storing data",
        u"attempt is made to modify an object where modifications are not allowed",
        u"attempt is made to reference a node in a context where it does not exist",
        u"implementation does not support the requested type of object or operation",
        u"attempt is made to add an attribute that is already in use elsewhere",
        u"attempt is made to use an object that is not or is no longer usable",
        u"invalid or illegal string",
        u"attempt is made to modify the type of the underlying object",
        u"attempt is made to create or change an object in a way which is incorrect with respect to namespaces",
        u"parameter or requested operation is not supported by the underlying object",
        u"call to a method such as insertBefore or removeChild would make the node invalid with respect to document grammar",
        u"type of an object is incompatible with the expected type of the parameter associated with the object",
    };
    for (short code = 1; code <= 17; ++code) {
        // Message code 0 asks the exception to derive its text from the exception code.
        DOMException e(code, 0);
        EXPECT_EQ(e.code, code);
        EXPECT_EQ(str(e.getMessage()), texts[code - 1]) << "code " << code;
    }
    EXPECT_EQ(str(DOMRangeException(DOMRangeException::BAD_BOUNDARYPOINTS_ERR).getMessage()),
              u"boundary points of a range do not meet specific requirements");
    EXPECT_EQ(str(DOMRangeException(DOMRangeException::INVALID_NODE_TYPE_ERR).getMessage()),
              u"container of a range boundary point is set to a node of an invalid type or to a node with an "
              u"ancestor of an invalid type");
    EXPECT_EQ(str(DOMLSException(DOMLSException::PARSE_ERR).getMessage()),
              u"failed to load a document or an XML fragment using DOMLSParser");
    EXPECT_EQ(str(DOMLSException(DOMLSException::SERIALIZE_ERR).getMessage()),
              u"failed to serialize a DOM node using DOMLSSerializer");
    EXPECT_EQ(str(DOMXPathException(DOMXPathException::INVALID_EXPRESSION_ERR).getMessage()),
              u"expression has incorrect syntax or contains XPath features not supported by the XML Schema XPath subset");
    EXPECT_EQ(str(DOMXPathException(DOMXPathException::TYPE_ERR).getMessage()), u"requested result type not supported");
    EXPECT_EQ(str(DOMXPathException(DOMXPathException::NO_RESULT_ERROR).getMessage()),
              u"no current result in the result object");
    // An explicit message code picks the catalog entry directly; unknown ones fall back.
    EXPECT_EQ(str(DOMException(8, 35).getMessage()), u"parsing failed");
    // Code 99 has no text of its own, so the generic message is returned and getMessage still
    // gives a usable string.
    EXPECT_EQ(str(DOMException(99, 0).getMessage()), u"Could not load message");
    DOMException copy(DOMException(8, 0));
    EXPECT_EQ(str(copy.getMessage()), u"attempt is made to reference a node in a context where it does not exist");
}
