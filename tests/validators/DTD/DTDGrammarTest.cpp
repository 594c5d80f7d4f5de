/*
 * Checks the in-memory form of a DTD: the grammar's pools of elements, entities and notations, the
 * attribute definitions an element holds, and the content models derived from trees of spec nodes.
 * The tests build declarations by hand, give them to a grammar or an element, and read them back
 * through the lookup methods. One test also sends a grammar through a pool's serialized bytes and
 * compares what arrives on the other side. Objects made with new are mostly handed straight to
 * their new holder, so few deletes appear here.
 */
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/DTD/DTDAttDefList.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>
#include <tavrin/validators/schema/XMLSchemaDescriptionImpl.hpp>

#include <support/GrammarStreamSupport.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tavrinc_3_3;
using tavrin_test::narrow;

namespace {

class DTDGrammarTest : public ::testing::Test {
protected:
    // Static, so it runs once for the suite, while GoogleTest makes a new fixture object for each
    // test; the platform state is global and has to outlive them all.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// The name is a local that dies on return, so this depends on the node keeping its own copy. The
// default URI 1 is the one the matching test gives its QName children; PCDATA leaves pass their
// reserved id instead.
ContentSpecNode* leaf(const XMLCh* name, unsigned int uri = 1) {
    QName qname(name, uri);
    return new ContentSpecNode(&qname);
}

// Leave second null for the one-operand types such as ZeroOrMore. The tests pass finished trees to
// setContentSpec and do not delete them afterwards.
ContentSpecNode* node(ContentSpecNode::NodeTypes type, ContentSpecNode* first, ContentSpecNode* second = nullptr) {
    return new ContentSpecNode(type, first, second);
}

TEST_F(DTDGrammarTest, KindAndDescription) {
    DTDGrammar grammar;
    EXPECT_EQ(Grammar::DTDGrammarType, grammar.getGrammarType());
    EXPECT_EQ("", narrow(grammar.getTargetNamespace()));
    ASSERT_NE(nullptr, grammar.getGrammarDescription());
    EXPECT_EQ("[dtd]", narrow(grammar.getGrammarDescription()->getGrammarKey()));

    // A schema description or none leaves the description alone.
    XMLGrammarDescription* const before = grammar.getGrammarDescription();
    // Lives on the stack, which works only because the grammar declines a description of the wrong
    // kind instead of keeping the pointer.
    XMLSchemaDescriptionImpl schemaDesc(u"urn:x");
    grammar.setGrammarDescription(&schemaDesc);
    grammar.setGrammarDescription(nullptr);
    EXPECT_EQ(before, grammar.getGrammarDescription());

    // Made with new and not deleted here: unlike the schema description above, this one is
    // accepted and stays with the grammar.
    XMLDTDDescriptionImpl* const desc = new XMLDTDDescriptionImpl(u"other.dtd");
    grammar.setGrammarDescription(desc);
    EXPECT_EQ(desc, grammar.getGrammarDescription());
    EXPECT_FALSE(grammar.getValidated());
    grammar.setValidated(true);
    EXPECT_TRUE(grammar.getValidated());
}

// An element lands either in the declared pool, where it has an id usable for lookup, or among the
// undeclared ones, which are found by name while getElemId answers fgInvalidElemId. Here a and c
// go to the first, b and d to the second.
TEST_F(DTDGrammarTest, DeclaredAndFaultedInElements) {
    DTDGrammar grammar;
    // Named in an ATTLIST: goes to the main pool.
    XMLElementDecl* const attList = grammar.putElemDecl(1, u"a", u"", u"a", Grammar::TOP_LEVEL_SCOPE);
    attList->setCreateReason(XMLElementDecl::AttList);
    // Ids count from 1 in the declared pool. The next declared element, c, gets 2 although b is
    // faulted in between, so undeclared elements use up no declared ids.
    EXPECT_EQ(1u, attList->getId());
    // The element was put with URI 1 and is found with URI 0 and no base name: the raw name alone
    // decides.
    EXPECT_EQ(attList, grammar.getElemDecl(0, nullptr, u"a", 0));
    EXPECT_EQ(1u, grammar.getElemId(0, nullptr, u"a", 0));
    EXPECT_EQ(attList, grammar.getElemDecl(1u));
    // Until a real declaration supplies a content model, the new element accepts any content.
    EXPECT_EQ(DTDElementDecl::Any, static_cast<DTDElementDecl*>(attList)->getModelType());

    // Met at a start tag without declaration: only found by name.
    bool added = false;
    XMLElementDecl* const faulted = grammar.findOrAddElemDecl(1, u"b", u"", u"b", 0, added);
    EXPECT_TRUE(added);
    EXPECT_EQ(faulted, grammar.getElemDecl(0, nullptr, u"b", 0));
    EXPECT_EQ(XMLElementDecl::fgInvalidElemId, grammar.getElemId(0, nullptr, u"b", 0));
    // The element does carry an id, but lookup by id covers the declared pool, where that number
    // means another element or none.
    EXPECT_NE(faulted, grammar.getElemDecl(static_cast<unsigned int>(faulted->getId())));
    // The second call for the same name must hand back the existing element and clear the flag, or
    // each start tag would add a duplicate.
    XMLElementDecl* const again = grammar.findOrAddElemDecl(1, u"b", u"", u"b", 0, added);
    EXPECT_FALSE(added);
    EXPECT_EQ(faulted, again);

    DTDElementDecl* const decl = new DTDElementDecl(u"c", 1, DTDElementDecl::Empty);
    EXPECT_EQ(2u, grammar.putElemDecl(decl));
    EXPECT_EQ(2u, decl->getId());
    DTDElementDecl* const undeclared = new DTDElementDecl(u"d", 1, DTDElementDecl::Any);
    // The second argument sends the element to the undeclared ones, whatever its model type.
    grammar.putElemDecl(undeclared, true);
    EXPECT_EQ(XMLElementDecl::fgInvalidElemId, grammar.getElemId(0, nullptr, u"d", 0));

    // The enumerator covers the declared pool only.
    NameIdPoolEnumerator<DTDElementDecl> elems = grammar.getElemEnumerator();
    int count = 0;
    while (elems.hasMoreElements()) {
        elems.nextElement();
        ++count;
    }
    EXPECT_EQ(2, count);

    grammar.setValidated(true);
    // Empties both pools and clears the validated flag, yet the grammar keeps a description, as
    // the last check shows.
    grammar.reset();
    EXPECT_FALSE(grammar.getValidated());
    EXPECT_EQ(nullptr, grammar.getElemDecl(0, nullptr, u"a", 0));
    EXPECT_EQ(nullptr, grammar.getElemDecl(0, nullptr, u"b", 0));
    EXPECT_EQ("[dtd]", narrow(grammar.getGrammarDescription()->getGrammarKey()));
}

TEST_F(DTDGrammarTest, PredefinedEntitiesComeFirst) {
    DTDGrammar grammar;
    // A document may redeclare a predefined name; the lookups below must still give the built-in
    // character, not this text.
    grammar.putEntityDecl(new DTDEntityDecl(u"amp", u"not this", true));
    grammar.putEntityDecl(new DTDEntityDecl(u"mine", u"text", false));
    const struct {
        const XMLCh* name;
        const char* value;
    } predefined[] = {{u"amp", "&"}, {u"lt", "<"}, {u"gt", ">"}, {u"quot", "\""}, {u"apos", "'"}};
    for (const auto& p : predefined) {
        const DTDEntityDecl* const decl = grammar.getEntityDecl(p.name);
        ASSERT_NE(nullptr, decl);
        EXPECT_EQ(p.value, narrow(decl->getValue()));
        // The value is the character itself, not a reference to it, so each length is 1.
        EXPECT_EQ(1u, decl->getValueLen());
        EXPECT_TRUE(decl->getIsSpecialChar());
        EXPECT_TRUE(decl->getDeclaredInIntSubset());
    }
    EXPECT_EQ("text", narrow(grammar.getEntityDecl(u"mine")->getValue()));
    EXPECT_EQ(nullptr, grammar.getEntityDecl(u"none"));
    // Static, so no grammar is needed to reach the built-in table. It holds 5 entries even after
    // amp and mine were added to a grammar, so those went elsewhere.
    ASSERT_NE(nullptr, DTDGrammar::getDefaultEntities());
    EXPECT_EQ(5u, DTDGrammar::getDefaultEntities()->getIdCount());
}

TEST_F(DTDGrammarTest, Notations) {
    DTDGrammar grammar;
    // A missing public id is passed as null. The return value is the id in the notation pool,
    // again starting at 1.
    EXPECT_EQ(1u, grammar.putNotationDecl(new XMLNotationDecl(u"gif", nullptr, u"viewer")));
    EXPECT_EQ("viewer", narrow(grammar.getNotationDecl(u"gif")->getSystemId()));
    EXPECT_EQ(nullptr, grammar.getNotationDecl(u"png"));
}

TEST_F(DTDGrammarTest, AttributeDefinitions) {
    DTDElementDecl elem(u"e", 1, DTDElementDecl::Children);
    // Set before any attribute is added, because addAttDef stamps the element's current id on the
    // definition, which the check for 5 below reads back.
    elem.setId(5);
    EXPECT_FALSE(elem.hasAttDefs());
    EXPECT_EQ(nullptr, elem.getAttDef(u"x"));
    EXPECT_TRUE(elem.getAttDefList().isEmpty());
    // Deliberately not in alphabetical order, so that the index loop below proves the list keeps
    // the order of insertion.
    const char* const names[] = {"z", "a", "m"};
    for (const char* name : names) {
        // The buffer is gone after each round, yet the names are read later, so the definition has
        // to hold its own copy.
        XMLCh wide[2] = {static_cast<XMLCh>(name[0]), 0};
        elem.addAttDef(new DTDAttDef(wide, XMLAttDef::NmToken, XMLAttDef::Required));
    }
    EXPECT_TRUE(elem.hasAttDefs());
    EXPECT_EQ(5u, elem.getAttDef(u"a")->getElemId());
    XMLAttDefList& list = elem.getAttDefList();
    ASSERT_EQ(3u, list.getAttDefCount());
    for (int index = 0; index < 3; ++index) EXPECT_EQ(names[index], narrow(list.getAttDef(index).getFullName()));
    // Both overloads match by name alone; neither the namespace string nor the number 42
    // influences the result.
    EXPECT_EQ(elem.getAttDef(u"m"), list.findAttDef(u"urn:ignored", u"m"));
    EXPECT_EQ(elem.getAttDef(u"m"), list.findAttDef(42u, u"m"));
    EXPECT_EQ(nullptr, list.findAttDef(42u, u"q"));
    // With 3 attributes the valid indexes are 0 to 2, so 3 is the first one refused. The catch
    // block is spelled out to compare the message, and ADD_FAILURE covers the case that nothing is
    // thrown.
    try {
        list.getAttDef(3);
        ADD_FAILURE();
    } catch (const ArrayIndexOutOfBoundsException& e) {
        EXPECT_EQ("index is beyond maximum attribute index", narrow(e.getMessage()));
    }
}

TEST_F(DTDGrammarTest, DefinitionsKnowTheirNameAndValueLengths) {
    DTDAttDef bare;
    EXPECT_EQ(0u, bare.getNameLen());
    EXPECT_EQ(-1, bare.getNameColonPos());
    EXPECT_EQ(0u, bare.getValueLen());
    // Traced by hand: "p:name" has 6 characters with its colon at index 1, and "value" has 5.
    DTDAttDef def(u"p:name", u"value", XMLAttDef::CData, XMLAttDef::Default);
    EXPECT_EQ(6u, def.getNameLen());
    EXPECT_EQ(1, def.getNameColonPos());
    EXPECT_EQ(5u, def.getValueLen());
    // The first colon counts, so "a:b:c" gives 1; a leading colon gives 0, and a name without one
    // gives -1. The same definition is renamed in each round, so setName has to recompute both
    // numbers.
    const struct {
        const XMLCh* name;
        XMLSize_t len;
        int colon;
    } names[] = {{u"plain", 5, -1}, {u"a:b:c", 5, 1}, {u":x", 2, 0}, {u"x:", 2, 1}, {u"", 0, -1}};
    for (const auto& n : names) {
        def.setName(n.name);
        EXPECT_EQ(n.len, def.getNameLen()) << narrow(n.name);
        EXPECT_EQ(n.colon, def.getNameColonPos()) << narrow(n.name);
    }
    // A null value and an empty one both have length 0, and the length must also shrink again
    // after a longer value.
    def.setValue(nullptr);
    EXPECT_EQ(0u, def.getValueLen());
    def.setValue(u"xy");
    EXPECT_EQ(2u, def.getValueLen());
    def.setValue(u"");
    EXPECT_EQ(0u, def.getValueLen());
}

TEST_F(DTDGrammarTest, DefinitionArrayInListOrderAlsoAfterLoading) {
    XMLGrammarPoolImpl source;
    DTDGrammar* const grammar = source.createDTDGrammar();
    // The system id is the key under which the loaded grammar is looked up in the second pool
    // further down.
    grammar->setGrammarDescription(source.createDTDDescription(u"a.dtd"));
    DTDElementDecl* const elem = new DTDElementDecl(u"e", 1, DTDElementDecl::Any);
    // Starts at a wrong number so that the 0 below shows the method wrote it, even when it returns
    // no array.
    XMLSize_t count = 7;
    EXPECT_EQ(nullptr, elem->getAttDefArray(count));
    EXPECT_EQ(0u, count);
    grammar->putElemDecl(elem);
    elem->addAttDef(new DTDAttDef(u"id", XMLAttDef::ID, XMLAttDef::Required));
    elem->addAttDef(new DTDAttDef(u"xml:lang", u"en", XMLAttDef::NmToken, XMLAttDef::Default));
    elem->addAttDef(new DTDAttDef(u"note", u"a longer default", XMLAttDef::CData, XMLAttDef::Fixed));
    DTDAttDef* const* defs = elem->getAttDefArray(count);
    ASSERT_EQ(3u, count);
    // Compares addresses: the array points at the very definitions the list hands out, not at
    // copies.
    for (XMLSize_t i = 0; i < count; ++i) EXPECT_EQ(&elem->getAttDefList().getAttDef(i), defs[i]);
    ASSERT_TRUE(source.cacheGrammar(grammar));

    tavrin_test::VectorOutStream out;
    source.serializeGrammars(&out);
    // A second, empty pool, so whatever is found in it came out of the bytes.
    XMLGrammarPoolImpl target;
    tavrin_test::VectorInStream in(out.fBytes);
    target.deserializeGrammars(&in);
    // Serves as a lookup key and is deleted straight after the search.
    XMLDTDDescription* const desc = target.createDTDDescription(u"a.dtd");
    DTDGrammar* const loaded = static_cast<DTDGrammar*>(target.retrieveGrammar(desc));
    delete desc;
    ASSERT_NE(nullptr, loaded);
    DTDElementDecl* const loadedElem =
        static_cast<DTDElementDecl*>(loaded->getElemDecl(1, nullptr, u"e", Grammar::TOP_LEVEL_SCOPE));
    ASSERT_NE(nullptr, loadedElem);
    defs = loadedElem->getAttDefArray(count);
    ASSERT_EQ(3u, count);
    // Sorted by name because the order after loading is not prescribed; the loop only demands that
    // array and list agree with each other.
    std::map<std::string, std::string> seen;
    for (XMLSize_t i = 0; i < count; ++i) {
        EXPECT_EQ(&loadedElem->getAttDefList().getAttDef(i), defs[i]);
        EXPECT_EQ(defs[i], loadedElem->getAttDef(defs[i]->getFullName()));
        // Joins name length, colon index and value length. For xml:lang with default "en" that is
        // "8 3 2"; for note, "a longer default" gives 16.
        seen[narrow(defs[i]->getFullName())] = std::to_string(defs[i]->getNameLen()) + " " +
                                               std::to_string(defs[i]->getNameColonPos()) + " " +
                                               std::to_string(defs[i]->getValueLen());
    }
    EXPECT_EQ((std::map<std::string, std::string>{{"id", "2 -1 0"}, {"xml:lang", "8 3 2"}, {"note", "4 -1 16"}}),
              seen);
}

TEST_F(DTDGrammarTest, CharDataOptionsByModelType) {
    const struct {
        DTDElementDecl::ModelTypes type;
        XMLElementDecl::CharDataOpts opts;
    } cases[] = {{DTDElementDecl::Empty, XMLElementDecl::NoCharData},
                 {DTDElementDecl::Children, XMLElementDecl::SpacesOk},
                 {DTDElementDecl::Any, XMLElementDecl::AllCharData},
                 {DTDElementDecl::Mixed_Simple, XMLElementDecl::AllCharData}};
    for (const auto& c : cases) {
        DTDElementDecl elem(u"e", 1, c.type);
        EXPECT_EQ(c.opts, elem.getCharDataOpts());
        EXPECT_EQ(XMLElementDecl::DTD, elem.getObjectType());
    }
}

TEST_F(DTDGrammarTest, FormattedContentModelFollowsTheSpec) {
    DTDElementDecl empty(u"e", 1, DTDElementDecl::Empty);
    EXPECT_EQ("EMPTY", narrow(empty.getFormattedContentModel()));
    DTDElementDecl any(u"e", 1, DTDElementDecl::Any);
    EXPECT_EQ("ANY", narrow(any.getFormattedContentModel()));

    DTDElementDecl elem(u"e", 1, DTDElementDecl::Children);
    // The starred choice prints two pairs of parentheses, one for the choice and one from the
    // repetition around a group.
    elem.setContentSpec(node(ContentSpecNode::Sequence, leaf(u"a"),
                             node(ContentSpecNode::ZeroOrMore, node(ContentSpecNode::Choice, leaf(u"b"), leaf(u"c")))));
    EXPECT_EQ("(a,((b|c))*)", narrow(elem.getFormattedContentModel()));
    // The text was already formatted once, so replacing the spec must also discard that earlier
    // result.
    elem.setContentSpec(node(ContentSpecNode::Choice, leaf(u"x"), leaf(u"y")));
    EXPECT_EQ("(x|y)", narrow(elem.getFormattedContentModel()));
}

TEST_F(DTDGrammarTest, ContentModelIsBuiltOnceAndByModelType) {
    DTDElementDecl children(u"e", 1, DTDElementDecl::Children);
    children.setContentSpec(node(ContentSpecNode::Sequence, leaf(u"a"), leaf(u"b")));
    XMLContentModel* const model = children.getContentModel();
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(model, children.getContentModel());
    QName a(u"a", 1), b(u"b", 1);
    QName* kids[] = {&a, &b};
    XMLSize_t failing = 99;
    EXPECT_TRUE(model->matchChildren(kids, 2, 1, &failing, XMLPlatformUtils::fgMemoryManager));
    // The same array with a count of 1 offers just a, which leaves the sequence a,b incomplete.
    EXPECT_FALSE(model->matchChildren(kids, 1, 1, &failing, XMLPlatformUtils::fgMemoryManager));

    // A new spec invalidates the built model, so the pointer in model is not used past this point
    // and the model is fetched again.
    children.setContentSpec(node(ContentSpecNode::Sequence, leaf(u"a"),
                                 node(ContentSpecNode::Choice, leaf(u"b"), leaf(u"c"))));
    ASSERT_NE(nullptr, children.getContentModel());
    EXPECT_TRUE(children.getContentModel()->matchChildren(kids, 2, 1, &failing, XMLPlatformUtils::fgMemoryManager));

    DTDElementDecl mixed(u"m", 1, DTDElementDecl::Mixed_Simple);
    mixed.setContentSpec(node(ContentSpecNode::Choice, leaf(XMLElementDecl::fgPCDataElemName,
                                                             XMLElementDecl::fgPCDataElemId),
                              leaf(u"a")));
    EXPECT_NE(nullptr, mixed.getContentModel());

    // Types without a children or mixed model have nothing to build, and a PCDATA leaf is refused
    // under Children although the mixed element above takes one.
    const struct {
        DTDElementDecl::ModelTypes type;
        ContentSpecNode* spec;
        const char* message;
    } failures[] = {
        {DTDElementDecl::Empty, nullptr, "content type must be mixed or children"},
        {DTDElementDecl::Any, nullptr, "content type must be mixed or children"},
        {DTDElementDecl::Children, nullptr, "unknown content spec type"},
        {DTDElementDecl::Children, leaf(XMLElementDecl::fgPCDataElemName, XMLElementDecl::fgPCDataElemId),
         "PCDATA node is illegal at this point"},
    };
    for (const auto& f : failures) {
        DTDElementDecl elem(u"f", 1, f.type);
        // Hands the table's node to the element, so each entry can be used for one element only.
        if (f.spec) elem.setContentSpec(f.spec);
        try {
            elem.getContentModel();
            ADD_FAILURE() << f.message;
        } catch (const RuntimeException& e) {
            EXPECT_EQ(f.message, narrow(e.getMessage()));
        }
    }
}

}  // namespace
