#include "dom/DOMTestSupport.hpp"

#include <tavrin/dom/impl/DOMDocumentImpl.hpp>

using namespace domtest;

TEST_F(DOMTest, Smoke) {
    DOMElement* root = doc->createElement(u"root");
    doc->appendChild(root);
    root->setAttribute(u"a", u"1");
    root->appendChild(doc->createTextNode(u"hi"));
    EXPECT_EQ(str(root->getAttribute(u"a")), u"1");
    EXPECT_EQ(str(root->getTextContent()), u"hi");
    EXPECT_EQ(doc->getDocumentElement(), root);
}
