/*
 * Checks two views laid over a vector of attribute records: each shows just the leading entries it
 * was told to count and deletes the vector only if it was passed the adopt flag. The cases build
 * the same three-entry vector and differ in who owns it afterwards. The platform is initialized
 * before the first test and terminated after the last.
 */
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/internal/VecAttrListImpl.hpp>
#include <tavrin/internal/VecAttributesImpl.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;

namespace {

class VecAttributesImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // The caller owns the returned vector, and the true flag makes the vector own its three
    // records, so deleting it frees everything.
    static RefVectorOf<XMLAttr>* makeVector() {
        auto* vec = new RefVectorOf<XMLAttr>(4, true);
        vec->addElement(new XMLAttr(0, u"a", u"1"));
        vec->addElement(new XMLAttr(0, u"b", u"2", XMLAttDef::Enumeration));
        vec->addElement(new XMLAttr(0, u"c", u"3", XMLAttDef::Simple));
        return vec;
    }
};

TEST_F(VecAttributesImplTest, ViewsOnlyTheCountedEntries) {
    std::unique_ptr<RefVectorOf<XMLAttr>> vec(makeVector());
    VecAttrListImpl list;
    EXPECT_EQ(list.getLength(), 0u);
    EXPECT_EQ(list.getName(0), nullptr);
    list.setVector(vec.get(), 2);
    EXPECT_EQ(list.getLength(), 2u);
    EXPECT_TRUE(XMLString::equals(list.getValue(u"b"), u"2"));
    EXPECT_EQ(list.getValue(u"c"), nullptr);  // past the count
    EXPECT_TRUE(XMLString::equals(list.getType(u"b"), u"ENUMERATION"));

    VecAttributesImpl attrs;
    attrs.setVector(vec.get(), 3, nullptr);
    // The entry of type Simple is reported as CDATA.
    EXPECT_TRUE(XMLString::equals(attrs.getType(static_cast<XMLSize_t>(2)), u"CDATA"));
    EXPECT_TRUE(XMLString::equals(attrs.getType(u"b"), u"ENUMERATION"));
    EXPECT_EQ(attrs.getURI(0), nullptr);  // no scanner to name the URI
    EXPECT_EQ(attrs.getIndex(u"c"), 2);
}

TEST_F(VecAttributesImplTest, AdoptedVectorsAreDeleted) {
    // Leak checking shows a vector that is not released.
    VecAttributesImpl attrs;
    attrs.setVector(makeVector(), 3, nullptr, true);
    attrs.setVector(makeVector(), 1, nullptr, true);
    EXPECT_EQ(attrs.getLength(), 1u);
    VecAttrListImpl list;
    list.setVector(makeVector(), 3, true);
    list.setVector(makeVector(), 2, true);
    // Declared after the list and so destroyed before it: the list, which got this vector without
    // adopting it, must not delete it again.
    std::unique_ptr<RefVectorOf<XMLAttr>> kept(makeVector());
    list.setVector(kept.get(), 1);
    EXPECT_EQ(list.getLength(), 1u);
}

}  // namespace
