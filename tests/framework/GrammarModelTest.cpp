/*
 * Pins down the small objects that hold grammar data: attribute definitions and records, element,
 * entity and notation declarations, reference marks and grammar descriptions. The tests build them
 * on the stack, change them through setters and read them back through getters. The stress is on
 * exact strings, numeric ids and enum values, default states, and when an object copies or reuses
 * storage. The tests share no objects, just the library, which is initialized once for the suite.
 */
#include <tavrin/framework/XMLAttDef.hpp>
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tavrin/validators/schema/XMLSchemaDescriptionImpl.hpp>

#include <support/GrammarStreamSupport.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using tavrin_test::narrow;

namespace {

class GrammarModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(GrammarModelTest, AttributeTypeStrings) {
    // The index is the enum's number. Numbers 10 to 13 have no string of their own and answer
    // "CDATA".
    const char* const expected[] = {"CDATA",    "ID",       "IDREF",       "IDREFS", "ENTITY",
                                    "ENTITIES", "NMTOKEN",  "NMTOKENS",    "NOTATION", "ENUMERATION",
                                    "CDATA",    "CDATA",    "CDATA",       "CDATA"};
    for (int type = 0; type <= 13; ++type)
        EXPECT_EQ(expected[type], narrow(XMLAttDef::getAttTypeString(static_cast<XMLAttDef::AttTypes>(type))))
            << type;
    // 14 is the first number past the table and -1 the last one before it, so both edges of the
    // range check are covered. The cast is needed to pass numbers outside the valid range.
    for (const int bad : {14, -1, 100}) {
        try {
            XMLAttDef::getAttTypeString(static_cast<XMLAttDef::AttTypes>(bad));
            // Reached only when nothing was thrown; without this line a missing range check would
            // go unnoticed.
            ADD_FAILURE() << bad;
        } catch (const ArrayIndexOutOfBoundsException& e) {
            EXPECT_EQ("invalid AttType value", narrow(e.getMessage()));
        }
    }
}

TEST_F(GrammarModelTest, DefaultTypeStrings) {
    // From 3 to 8 the answer is "#IMPLIED" throughout, so the string alone doesn't tell these
    // default types apart.
    const char* const expected[] = {"#DEFAULT", "#FIXED",   "#REQUIRED", "#IMPLIED", "#IMPLIED",
                                    "#IMPLIED", "#IMPLIED", "#IMPLIED",  "#IMPLIED"};
    for (int type = 0; type <= 8; ++type)
        EXPECT_EQ(expected[type],
                  narrow(XMLAttDef::getDefAttTypeString(static_cast<XMLAttDef::DefAttTypes>(type))))
            << type;
    try {
        XMLAttDef::getDefAttTypeString(static_cast<XMLAttDef::DefAttTypes>(9));
        ADD_FAILURE();
    } catch (const ArrayIndexOutOfBoundsException& e) {
        EXPECT_EQ("invalid DefAttType value", narrow(e.getMessage()));
    }
}

TEST_F(GrammarModelTest, ReservedIdsAndEnumerationValues) {
    // The two reserved ids are the highest 32-bit values, and attributes use the same invalid id
    // as elements. Ordinary ids must stay below both.
    EXPECT_EQ(0xFFFFFFFEu, XMLElementDecl::fgInvalidElemId);
    EXPECT_EQ(0xFFFFFFFFu, XMLElementDecl::fgPCDataElemId);
    EXPECT_EQ("#PCDATA", narrow(XMLElementDecl::fgPCDataElemName));
    EXPECT_EQ(0xFFFFFFFEu, XMLAttDef::fgInvalidAttrId);
    // Element object types and grammar types are numbered the other way round.
    EXPECT_EQ(0, XMLElementDecl::Schema);
    // A number from one enum must not be cast to the other: 0 is Schema for elements but DTD for
    // grammars. Of the values compared here, just UnKnown, 2, agrees.
    EXPECT_EQ(1, XMLElementDecl::DTD);
    EXPECT_EQ(0, Grammar::DTDGrammarType);
    EXPECT_EQ(1, Grammar::SchemaGrammarType);
    EXPECT_EQ(2, Grammar::UnKnown);
    EXPECT_EQ(2, XMLElementDecl::UnKnown);

    // A fresh definition is an implied CDATA attribute whose own id and element id are both the
    // invalid one.
    DTDAttDef attDef;
    EXPECT_EQ(XMLAttDef::CData, attDef.getType());
    EXPECT_EQ(XMLAttDef::Implied, attDef.getDefaultType());
    // Widened without sign extension.
    EXPECT_EQ(4294967294u, attDef.getId());
    // 4294967294 is 0xFFFFFFFE, the invalid id. With sign extension, a 64-bit result would be a
    // far larger number and no longer equal to the constant.
    EXPECT_EQ(4294967294u, attDef.getElemId());
    DTDElementDecl elem;
    EXPECT_EQ(4294967294u, elem.getId());
    EXPECT_EQ(DTDElementDecl::Any, elem.getModelType());
    EXPECT_EQ(XMLElementDecl::NoReason, elem.getCreateReason());
    EXPECT_FALSE(elem.isDeclared());
    // isDeclared follows the create reason: it is false while that is NoReason and true once it is
    // Declared.
    elem.setCreateReason(XMLElementDecl::Declared);
    EXPECT_TRUE(elem.isDeclared());
}

TEST_F(GrammarModelTest, ElementNamesAreOverwrittenInPlace) {
    DTDElementDecl elem;
    EXPECT_EQ("", narrow(elem.getFullName()));
    // There is no name object until a name is set, so code that asks for it early has to expect
    // null.
    EXPECT_EQ(nullptr, elem.getElementName());
    elem.setElementName(u"p", u"local", 7);
    // Later setters write into this same object. A pointer taken here therefore stays valid, but
    // it shows the newest name and not the one it was taken for.
    const QName* const held = elem.getElementName();
    EXPECT_EQ("p:local", narrow(elem.getFullName()));
    EXPECT_EQ("local", narrow(elem.getBaseName()));
    EXPECT_EQ(7u, elem.getURI());
    // A raw name is split at the colon, which leaves "other" as the base name.
    elem.setElementName(u"q:other", 8);
    EXPECT_EQ(held, elem.getElementName());
    EXPECT_EQ("other", narrow(elem.getBaseName()));
    QName copy(u"third", 9);
    // The content of the passed QName is copied over; the declaration keeps its own object and
    // doesn't hold on to the caller's.
    elem.setElementName(&copy);
    EXPECT_EQ(held, elem.getElementName());
    EXPECT_EQ("third", narrow(elem.getFullName()));
    EXPECT_EQ(9u, elem.getURI());
}

TEST_F(GrammarModelTest, EntityDeclarations) {
    // This constructor turns a single character into a value of length 1. The two true arguments
    // show up as the internal-subset and special-character flags.
    DTDEntityDecl oneChar(u"lt", u'<', true, true);
    EXPECT_EQ("<", narrow(oneChar.getValue()));
    EXPECT_EQ(1u, oneChar.getValueLen());
    EXPECT_TRUE(oneChar.getDeclaredInIntSubset());
    EXPECT_TRUE(oneChar.getIsSpecialChar());
    EXPECT_FALSE(oneChar.getIsParameter());
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, oneChar.getMemoryManager());

    DTDEntityDecl ext(u"ext", false);
    EXPECT_EQ(nullptr, ext.getValue());
    EXPECT_FALSE(ext.isUnparsed());
    ext.setSystemId(u"file.ent");
    ext.setNotationName(u"gif");
    // The notation name decides this: setting one makes the entity unparsed and clearing it with
    // null undoes that, although the system id is still there.
    EXPECT_TRUE(ext.isUnparsed());
    EXPECT_EQ("ext", narrow(ext.getKey()));
    ext.setValue(u"abcd");
    EXPECT_EQ(4u, ext.getValueLen());
    ext.setNotationName(nullptr);
    EXPECT_FALSE(ext.isUnparsed());
}

TEST_F(GrammarModelTest, AttributeRecordBufferOnlyGrows) {
    XMLAttr attr(3, u"name", u"pre", u"abc", XMLAttDef::ID, true);
    EXPECT_EQ("name", narrow(attr.getName()));
    EXPECT_EQ("pre", narrow(attr.getPrefix()));
    EXPECT_EQ("pre:name", narrow(attr.getQName()));
    EXPECT_EQ(3u, attr.getURIId());
    EXPECT_EQ("abc", narrow(attr.getValue()));
    // The buffer is sized with 8 spare places, so 3 + 8 = 11 here.
    EXPECT_EQ(11u, attr.getValueBufSz());  // length + 8
    attr.setValue(u"0123456789");          // 10 fits in 11
    EXPECT_EQ(11u, attr.getValueBufSz());
    attr.setValue(u"0123456789AB");  // 12 does not
    EXPECT_EQ(20u, attr.getValueBufSz());
    // The buffer had grown to 12 + 8 = 20 and keeps that size for a one-character value, so the
    // size says nothing about the length of the current value.
    attr.setValue(u"x");
    EXPECT_EQ(20u, attr.getValueBufSz());
    EXPECT_EQ("x", narrow(attr.getValue()));

    // The flag was true from the constructor. Clearing it first shows that the call to set below
    // leaves it alone.
    attr.setSpecified(false);
    attr.set(4, u"a:b", u"v", XMLAttDef::NmToken);
    EXPECT_FALSE(attr.getSpecified());
    EXPECT_EQ("a", narrow(attr.getPrefix()));
    EXPECT_EQ(XMLAttDef::NmToken, attr.getType());
    EXPECT_EQ(4u, attr.getURIId());

    XMLAttr empty;
    EXPECT_EQ(nullptr, empty.getValue());
    // Null is accepted even on a record that has no value yet, and the value then reads as empty.
    empty.setValue(nullptr);
    EXPECT_EQ("", narrow(empty.getValue()));
}

TEST_F(GrammarModelTest, DescriptionsAndTheirKeys) {
    XMLDTDDescriptionImpl dtd(u"sys.dtd");
    EXPECT_EQ(Grammar::DTDGrammarType, dtd.getGrammarType());
    // The key is the string the description was built with; the schema description below follows
    // the same rule.
    EXPECT_EQ("sys.dtd", narrow(dtd.getGrammarKey()));
    dtd.setRootName(u"root");
    EXPECT_EQ("root", narrow(dtd.getRootName()));

    XMLSchemaDescriptionImpl schema(u"urn:ns");
    EXPECT_EQ(Grammar::SchemaGrammarType, schema.getGrammarType());
    EXPECT_EQ(XMLSchemaDescription::CONTEXT_UNKNOWN, schema.getContextType());
    EXPECT_EQ(8, schema.getContextType());
    EXPECT_EQ("urn:ns", narrow(schema.getGrammarKey()));
    schema.setLocationHints(u"a.xsd");
    // Despite its name, the setter adds to a list: the second call leaves "a.xsd" at index 0 and
    // puts "b.xsd" at index 1.
    schema.setLocationHints(u"b.xsd");
    ASSERT_EQ(2u, schema.getLocationHints()->size());
    EXPECT_EQ("b.xsd", narrow(schema.getLocationHints()->elementAt(1)));
    QName trigger(u"t", 2);
    schema.setTriggeringComponent(&trigger);
    // The description holds a copy at an address of its own, so the caller's QName need not
    // outlive it.
    EXPECT_NE(&trigger, schema.getTriggeringComponent());
    EXPECT_EQ("t", narrow(schema.getTriggeringComponent()->getRawName()));
    schema.setContextType(XMLSchemaDescription::CONTEXT_IMPORT);
    EXPECT_EQ(2, schema.getContextType());
}

TEST_F(GrammarModelTest, RefInfoAndNotation) {
    XMLRefInfo ref(u"id1", true, false);
    EXPECT_EQ("id1", narrow(ref.getRefName()));
    EXPECT_TRUE(ref.getDeclared());
    EXPECT_FALSE(ref.getUsed());
    ref.setUsed(true);
    EXPECT_TRUE(ref.getUsed());

    XMLNotationDecl notation(u"gif", u"pub", u"sys", u"base");
    EXPECT_EQ("gif", narrow(notation.getKey()));
    EXPECT_EQ("pub", narrow(notation.getPublicId()));
    // Null is a permitted system id; it replaces the old string and is what the getter then
    // answers.
    notation.setSystemId(nullptr);
    EXPECT_EQ(nullptr, notation.getSystemId());
}

}  // namespace
