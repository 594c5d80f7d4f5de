/*
 * Checks a grammar pool: which grammars it accepts, what locking changes, and whether its grammars
 * survive being written to a stream and loaded into another pool. The round-trip cases build
 * grammars with makeGrammar or makeRichGrammar, pass them through serialize() and
 * deserializeGrammars(), and compare the text that describe() makes of both sides. The
 * corrupt-stream cases write the stream by hand through craft(), which mirrors the layout of a
 * real one, and expect loadCrafted() to report an XSerializationException and an empty, unlocked
 * pool. Streams can be read once, so each load gets a VectorInStream of its own.
 */
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>
#include <tavrin/framework/XMLSchemaDescription.hpp>
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XSerializationException.hpp>
#include <tavrin/validators/DTD/DTDAttDefList.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

#include <support/GrammarStreamSupport.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace tavrinc_3_3;
using tavrin_test::Bytes;
using tavrin_test::narrow;
using tavrin_test::VectorInStream;
using tavrin_test::VectorOutStream;

namespace {

class XMLGrammarPoolImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// The system id in the description is the key under which the pool later finds the grammar. The
// caller owns the result until cacheGrammar() accepts it; a refused grammar stays with the caller.
DTDGrammar* makeGrammar(XMLGrammarPool& pool, const XMLCh* systemId) {
    DTDGrammar* const grammar = pool.createDTDGrammar();
    grammar->setGrammarDescription(pool.createDTDDescription(systemId));
    return grammar;
}

// A grammar with elements, attributes, content models, entities and notations.
DTDGrammar* makeRichGrammar(XMLGrammarPool& pool, const XMLCh* systemId) {
    DTDGrammar* const grammar = makeGrammar(pool, systemId);
    // The description from makeGrammar() has only a system id. The root name is added so that a
    // round trip has to carry it too.
    static_cast<XMLDTDDescription*>(grammar->getGrammarDescription())->setRootName(u"doc");
    DTDElementDecl* const doc = new DTDElementDecl(u"doc", 1, DTDElementDecl::Children);
    doc->setCreateReason(XMLElementDecl::Declared);
    grammar->putElemDecl(doc);
    QName b(u"p:b", 1);
    // Leaves made from declarations, as the DTD scanner makes them; "a" is
    // declared after "doc".
    DTDElementDecl* const forward = new DTDElementDecl(u"a", 1, DTDElementDecl::Mixed_Simple);
    // The model is (a, p:b*): a sequence whose first leaf comes from a declaration and whose
    // second part repeats a leaf made from a plain name. The two kinds of leaf have to find their
    // declarations again after loading.
    doc->setContentSpec(new ContentSpecNode(
        ContentSpecNode::Sequence, new ContentSpecNode(forward),
        new ContentSpecNode(ContentSpecNode::ZeroOrMore, new ContentSpecNode(&b), nullptr)));
    doc->addAttDef(new DTDAttDef(u"id", XMLAttDef::ID, XMLAttDef::Required));
    doc->addAttDef(new DTDAttDef(u"kind", u"x", XMLAttDef::Enumeration, XMLAttDef::Default, u"x y z"));
    doc->addAttDef(new DTDAttDef(u"ver", u"1", XMLAttDef::CData, XMLAttDef::Fixed));
    // Five more attributes bring the total to eight, which GrammarsRoundTrip counts again after
    // loading. With several entries, the table's order can differ from the order of declaration,
    // and that order is checked there as well.
    for (const XMLCh* extra : {u"e1", u"e2", u"e3", u"e4", u"e5"})
        doc->addAttDef(new DTDAttDef(extra, XMLAttDef::NmTokens, XMLAttDef::Implied));

    // This is the same object that the leaf in doc's model already points to. It enters the pool
    // only now, after doc, which makes the reference in doc a forward one.
    DTDElementDecl* const mixed = forward;
    mixed->setExternalElemDeclaration(true);
    grammar->putElemDecl(mixed);
    QName pcdata(XMLElementDecl::fgPCDataElemName, XMLElementDecl::fgPCDataElemId);
    // The model is (#PCDATA | p:b), in keeping with the Mixed_Simple type given to the element
    // above.
    mixed->setContentSpec(new ContentSpecNode(ContentSpecNode::Choice, new ContentSpecNode(&pcdata),
                                              new ContentSpecNode(&b)));
    DTDElementDecl* const empty = new DTDElementDecl(u"p:b", 1, DTDElementDecl::Empty);
    empty->setCreateReason(XMLElementDecl::InContentModel);
    grammar->putElemDecl(empty);
    // A faulted-in element is not stored.
    bool added = false;
    grammar->findOrAddElemDecl(1, u"z", nullptr, u"z", 0, added);

    // The entities cover different sets of filled and null fields: one with a replacement text,
    // one external with all its ids, one tied to a notation, and one parameter entity. describe()
    // prints null fields as such, so a null that came back as an empty string would show.
    DTDEntityDecl* const internal = new DTDEntityDecl(u"int", u"replacement text", true);
    grammar->putEntityDecl(internal);
    DTDEntityDecl* const external = new DTDEntityDecl(u"ext", false);
    external->setSystemId(u"ext.ent");
    external->setPublicId(u"-//ext");
    external->setBaseURI(u"file:///base/");
    external->setIsExternal(true);
    grammar->putEntityDecl(external);
    DTDEntityDecl* const unparsed = new DTDEntityDecl(u"pic", false);
    unparsed->setSystemId(u"pic.gif");
    // The name refers to the notation that is added to the grammar further down.
    unparsed->setNotationName(u"gif");
    grammar->putEntityDecl(unparsed);
    DTDEntityDecl* const param = new DTDEntityDecl(u"pe", u"<!ELEMENT x ANY>", true);
    param->setIsParameter(true);
    grammar->putEntityDecl(param);
    XMLNotationDecl* const gif = new XMLNotationDecl(u"gif", u"-//gif", u"viewer", u"file:///");
    // A namespace id is set explicitly so that describe() can show whether the stream keeps it.
    gif->setNameSpaceId(4);
    grammar->putNotationDecl(gif);
    grammar->setValidated(true);
    return grammar;
}

// Text is quoted and a null pointer is not, so an empty string prints as '' and stays distinct
// from null.
std::string str(const XMLCh* text) { return text ? "'" + narrow(text) + "'" : "null"; }

// A text picture of everything a DTD grammar holds, for comparison.
std::string describe(DTDGrammar& grammar) {
    // Elements, entities and notations are listed in the order their enumerators give, together
    // with their ids, so two grammars compare equal only if that order and the ids agree as well.
    // Attributes alone are sorted before they are printed.
    std::string out = "validated=" + std::to_string(grammar.getValidated());
    XMLDTDDescription* const desc = static_cast<XMLDTDDescription*>(grammar.getGrammarDescription());
    out += " sys=" + str(desc->getSystemId()) + " root=" + str(desc->getRootName()) + "\n";
    NameIdPoolEnumerator<DTDElementDecl> elems = grammar.getElemEnumerator();
    while (elems.hasMoreElements()) {
        DTDElementDecl& elem = elems.nextElement();
        out += "element " + str(elem.getFullName()) + " uri=" + std::to_string(elem.getURI()) +
               " id=" + std::to_string(elem.getId()) + " reason=" + std::to_string(elem.getCreateReason()) +
               " ext=" + std::to_string(elem.isExternal()) + " model=" + std::to_string(elem.getModelType()) +
               " model=" + str(elem.getFormattedContentModel()) + "\n";
        // Attributes by name (the list order may differ after loading).
        std::map<std::string, std::string> atts;
        if (elem.hasAttDefs()) {
            XMLAttDefList& list = elem.getAttDefList();
            for (XMLSize_t index = 0; index < list.getAttDefCount(); ++index) {
                const DTDAttDef& att = static_cast<const DTDAttDef&>(list.getAttDef(index));
                // The map sorts by full name, which makes the text independent of the list's
                // order. The ids of the attribute and of its element are part of the value, so a
                // wrong link back to the element shows.
                atts[narrow(att.getFullName())] =
                    "type=" + std::to_string(att.getType()) + " def=" + std::to_string(att.getDefaultType()) +
                    " value=" + str(att.getValue()) + " enum=" + str(att.getEnumeration()) +
                    " elem=" + std::to_string(att.getElemId()) + " id=" + std::to_string(att.getId());
            }
        }
        for (const auto& att : atts) out += "  att " + att.first + " " + att.second + "\n";
    }
    NameIdPoolEnumerator<DTDEntityDecl> ents = grammar.getEntityEnumerator();
    while (ents.hasMoreElements()) {
        DTDEntityDecl& ent = ents.nextElement();
        out += "entity " + str(ent.getName()) + " id=" + std::to_string(ent.getId()) + " value=" +
               str(ent.getValue()) + " len=" + std::to_string(ent.getValueLen()) + " sys=" + str(ent.getSystemId()) +
               " pub=" + str(ent.getPublicId()) + " base=" + str(ent.getBaseURI()) + " not=" +
               str(ent.getNotationName()) + " ext=" + std::to_string(ent.isExternal()) +
               " int=" + std::to_string(ent.getDeclaredInIntSubset()) + " pe=" + std::to_string(ent.getIsParameter()) +
               " special=" + std::to_string(ent.getIsSpecialChar()) + "\n";
    }
    NameIdPoolEnumerator<XMLNotationDecl> nots = grammar.getNotationEnumerator();
    while (nots.hasMoreElements()) {
        XMLNotationDecl& no = nots.nextElement();
        out += "notation " + str(no.getName()) + " ns=" + std::to_string(no.getNameSpaceId()) + " pub=" +
               str(no.getPublicId()) + " sys=" + str(no.getSystemId()) + " base=" + str(no.getBaseURI()) + "\n";
    }
    return out;
}

// An exception from serializeGrammars() passes through, which lets a caller wrap this function in
// failure().
Bytes serialize(XMLGrammarPoolImpl& pool) {
    VectorOutStream out;
    pool.serializeGrammars(&out);
    return out.fBytes;
}

// The result is the message of the XSerializationException, or an empty string if body returned
// normally. Exceptions of other types are not caught, so a loader that fails in another way fails
// the test.
template <class F>
std::string failure(F body) {
    try {
        body();
    } catch (const XSerializationException& e) {
        return narrow(e.getMessage());
    }
    return "";
}

// This is the state that a failed load has to leave behind: no lock, no grammars and no URI
// strings, even if the stream had delivered some of them before the error.
void expectEmptyAndUnlocked(XMLGrammarPoolImpl& pool) {
    EXPECT_FALSE(pool.isLocked());
    EXPECT_FALSE(pool.getGrammarEnumerator().hasMoreElements());
    EXPECT_EQ(0u, pool.getURIStringPool()->getStringCount());
}

TEST_F(XMLGrammarPoolImplTest, CachingRules) {
    XMLGrammarPoolImpl pool;
    EXPECT_FALSE(pool.cacheGrammar(nullptr));
    DTDGrammar* const first = makeGrammar(pool, u"a.dtd");
    EXPECT_TRUE(pool.cacheGrammar(first));
    DTDGrammar* const duplicate = makeGrammar(pool, u"a.dtd");
    // The key "a.dtd" is taken, so the pool refuses and duplicate still belongs to the test. It is
    // offered again below, once while the pool is locked and once after the first grammar has
    // left.
    EXPECT_FALSE(pool.cacheGrammar(duplicate));
    XMLDTDDescription* const desc = pool.createDTDDescription(u"a.dtd");
    EXPECT_EQ(first, pool.retrieveGrammar(desc));
    EXPECT_EQ(nullptr, pool.retrieveGrammar(nullptr));

    // Locked: every change is refused, lookups still work.
    XMLStringPool* const plain = pool.getURIStringPool();
    pool.lockPool();
    EXPECT_TRUE(pool.isLocked());
    // While locked, the pool hands out a different string pool, and after unlocking it returns the
    // former one again. Pointers fetched before a change of state therefore should not be mixed
    // with later ones.
    EXPECT_NE(plain, pool.getURIStringPool());
    EXPECT_FALSE(pool.cacheGrammar(duplicate));
    EXPECT_EQ(nullptr, pool.orphanGrammar(u"a.dtd"));
    EXPECT_FALSE(pool.clear());
    EXPECT_EQ(first, pool.retrieveGrammar(desc));
    // The flag starts as true, so the check proves that getXSModel() wrote false to it.
    bool changed = true;
    pool.getXSModel(changed);
    EXPECT_FALSE(changed);
    pool.unlockPool();
    EXPECT_EQ(plain, pool.getURIStringPool());

    // Orphaning hands the grammar over.
    Grammar* const orphan = pool.orphanGrammar(u"a.dtd");
    EXPECT_EQ(first, orphan);
    EXPECT_EQ(nullptr, pool.retrieveGrammar(desc));
    EXPECT_EQ(nullptr, pool.orphanGrammar(u"a.dtd"));
    // After orphanGrammar() the pool no longer knows the grammar, and the caller has to delete it.
    delete orphan;
    // The key is free again, so the grammar that was refused twice is now accepted and passes to
    // the pool.
    EXPECT_TRUE(pool.cacheGrammar(duplicate));
    EXPECT_TRUE(pool.clear());
    EXPECT_EQ(nullptr, pool.retrieveGrammar(desc));
    // Descriptions made by the pool's create calls belong to the caller when they serve only as
    // lookup keys; one given to a grammar by setGrammarDescription() is not deleted by these
    // tests.
    delete desc;

    XMLSchemaDescription* const schemaDesc = pool.createSchemaDescription(u"urn:ns");
    EXPECT_EQ("urn:ns", narrow(schemaDesc->getGrammarKey()));
    delete schemaDesc;
}

TEST_F(XMLGrammarPoolImplTest, LockedPoolSharesUrisThroughTheSynchronizedPool) {
    XMLGrammarPoolImpl pool;
    const unsigned int before = pool.getURIStringPool()->addOrFind(u"urn:first");
    pool.lockPool();
    XMLStringPool* const shared = pool.getURIStringPool();
    // An id handed out before locking has to mean the same string in the pool used while locked.
    EXPECT_EQ(before, shared->getId(u"urn:first"));
    const unsigned int added = shared->addOrFind(u"urn:second");
    EXPECT_EQ("urn:second", narrow(shared->getValueForId(added)));
    pool.unlockPool();
    // Strings added while locked do not reach the plain pool; getId() answers 0 for a string it
    // does not hold.
    EXPECT_EQ(0u, pool.getURIStringPool()->getId(u"urn:second"));
}

TEST_F(XMLGrammarPoolImplTest, EmptyAndNonEmptyPreconditions) {
    XMLGrammarPoolImpl pool;
    // Writing needs at least one cached grammar. Strings in the URI pool are not what this check
    // is about, and none are present.
    EXPECT_EQ("grammar pool is empty", failure([&] { serialize(pool); }));

    XMLGrammarPoolImpl source;
    source.cacheGrammar(makeRichGrammar(source, u"a.dtd"));
    const Bytes bytes = serialize(source);

    XMLGrammarPoolImpl holding;
    holding.cacheGrammar(makeGrammar(holding, u"x.dtd"));
    EXPECT_EQ("grammar pool is not empty", failure([&] {
                  VectorInStream in(bytes);
                  holding.deserializeGrammars(&in);
              }));

    XMLGrammarPoolImpl strings;
    // Five strings are one more than a loading pool may hold; the case with four follows below.
    for (const XMLCh* uri : {u"1", u"2", u"3", u"4", u"5"}) strings.getURIStringPool()->addOrFind(uri);
    EXPECT_EQ("string pool is not empty", failure([&] {
                  VectorInStream in(bytes);
                  strings.deserializeGrammars(&in);
              }));
    // Four strings are flushed and replaced.
    XMLGrammarPoolImpl four;
    for (const XMLCh* uri : {u"1", u"2", u"3", u"4"}) four.getURIStringPool()->addOrFind(uri);
    VectorInStream in(bytes);
    four.deserializeGrammars(&in);
    EXPECT_EQ(0u, four.getURIStringPool()->getId(u"4"));
}

TEST_F(XMLGrammarPoolImplTest, GrammarsRoundTrip) {
    XMLGrammarPoolImpl source;
    // The empty string takes id 1, so "urn:one" gets 2 and "urn:two" gets 3. The loaded pool has
    // to repeat these numbers, because elements refer to their URI by id.
    source.getURIStringPool()->addOrFind(u"");
    source.getURIStringPool()->addOrFind(u"urn:one");
    source.getURIStringPool()->addOrFind(u"urn:two");
    DTDGrammar* const g1 = makeRichGrammar(source, u"one.dtd");
    DTDGrammar* const g2 = makeGrammar(source, u"two.dtd");
    g2->putElemDecl(new DTDElementDecl(u"only", 2, DTDElementDecl::Any));
    ASSERT_TRUE(source.cacheGrammar(g1));
    ASSERT_TRUE(source.cacheGrammar(g2));
    const Bytes bytes = serialize(source);
    // The stream is written in whole blocks of 8192 bytes, the last one padded to its full length.
    EXPECT_EQ(0u, bytes.size() % 8192);

    XMLGrammarPoolImpl target;
    VectorInStream in(bytes);
    target.deserializeGrammars(&in);
    EXPECT_FALSE(target.isLocked());
    EXPECT_EQ(2u, target.getURIStringPool()->getId(u"urn:one"));
    EXPECT_EQ(3u, target.getURIStringPool()->getStringCount());

    for (const XMLCh* key : {u"one.dtd", u"two.dtd"}) {
        XMLDTDDescription* const desc = target.createDTDDescription(key);
        DTDGrammar* const loaded = static_cast<DTDGrammar*>(target.retrieveGrammar(desc));
        XMLDTDDescription* const sourceDesc = source.createDTDDescription(key);
        DTDGrammar* const original = static_cast<DTDGrammar*>(source.retrieveGrammar(sourceDesc));
        // The descriptions are needed only for the lookups. They are deleted before the ASSERT,
        // which would leave the function on failure and leak them.
        delete desc;
        delete sourceDesc;
        ASSERT_NE(nullptr, loaded);
        EXPECT_EQ(describe(*original), describe(*loaded));
    }
    // The faulted-in element is left behind.
    {
        XMLDTDDescription* const desc = target.createDTDDescription(u"one.dtd");
        // The element was added by findOrAddElemDecl() in makeRichGrammar(). The source still
        // finds it, so its absence from the target comes from the stream.
        EXPECT_EQ(nullptr, target.retrieveGrammar(desc)->getElemDecl(0, nullptr, u"z", 0));
        EXPECT_NE(nullptr, source.retrieveGrammar(desc)->getElemDecl(0, nullptr, u"z", 0));
        delete desc;
    }

    // The reloaded attribute list follows the table's order.
    XMLDTDDescription* const desc = target.createDTDDescription(u"one.dtd");
    DTDGrammar* const loaded = static_cast<DTDGrammar*>(target.retrieveGrammar(desc));
    delete desc;
    DTDElementDecl* const doc = static_cast<DTDElementDecl*>(loaded->getElemDecl(0, nullptr, u"doc", 0));
    XMLAttDefList& list = doc->getAttDefList();
    const DTDAttDefList& dtdList = static_cast<const DTDAttDefList&>(list);
    // The enumerator walks the table itself, and comparing addresses proves that list and table
    // share the same attribute objects in the same order.
    RefHashTableOfEnumerator<DTDAttDef, StringHasher> table(const_cast<RefHashTableOf<DTDAttDef>*>(dtdList.getTable()));
    for (XMLSize_t index = 0; index < list.getAttDefCount(); ++index) {
        ASSERT_TRUE(table.hasMoreElements());
        EXPECT_EQ(&table.nextElement(), &list.getAttDef(index));
    }
    EXPECT_EQ(8u, list.getAttDefCount());
    // Leaves point to the loaded grammar's own declarations again, and the
    // source grammar's leaves are as they were.
    EXPECT_EQ(loaded->getElemDecl(0, nullptr, u"a", 0), doc->getContentSpec()->getFirst()->getElementDecl());
    EXPECT_EQ(loaded->getElemDecl(0, nullptr, u"p:b", 0),
              doc->getContentSpec()->getSecond()->getFirst()->getElementDecl());
    {
        XMLDTDDescription* const sourceKey = source.createDTDDescription(u"one.dtd");
        DTDGrammar* const original = static_cast<DTDGrammar*>(source.retrieveGrammar(sourceKey));
        delete sourceKey;
        DTDElementDecl* const sourceDoc = static_cast<DTDElementDecl*>(original->getElemDecl(0, nullptr, u"doc", 0));
        // Saving must not disturb the grammar being saved, so the source's leaf still has to point
        // to the source's own declaration.
        EXPECT_EQ(original->getElemDecl(0, nullptr, u"a", 0), sourceDoc->getContentSpec()->getFirst()->getElementDecl());
    }
    // The content model is built from the loaded tree.
    QName a(u"a", 1);
    QName* kids[] = {&a};
    XMLSize_t failing = 0;
    // One child "a" satisfies (a, p:b*), since p:b may occur zero times.
    EXPECT_TRUE(doc->getContentModel()->matchChildren(kids, 1, 1, &failing));

    // The loaded pool writes a stream that loads to the same grammars (the
    // bytes may differ: table entries come back in another order).
    const Bytes again = serialize(target);
    XMLGrammarPoolImpl third;
    VectorInStream in2(again);
    third.deserializeGrammars(&in2);
    XMLDTDDescription* const key = third.createDTDDescription(u"one.dtd");
    EXPECT_EQ(describe(*static_cast<DTDGrammar*>(target.retrieveGrammar(key))),
              describe(*static_cast<DTDGrammar*>(third.retrieveGrammar(key))));
    delete key;
}

TEST_F(XMLGrammarPoolImplTest, SmallPoolIsOneBlockAndTruncationIsAShortRead) {
    XMLGrammarPoolImpl source;
    source.cacheGrammar(makeGrammar(source, u"small.dtd"));
    Bytes bytes = serialize(source);
    // A pool with one bare grammar fits a single block, which makes the expected sizes in the
    // message below exact: 8191 read of 8192 required.
    ASSERT_EQ(8192u, bytes.size());
    {
        XMLGrammarPoolImpl target;
        VectorInStream in(bytes);
        target.deserializeGrammars(&in);
        XMLDTDDescription* const desc = target.createDTDDescription(u"small.dtd");
        EXPECT_NE(nullptr, target.retrieveGrammar(desc));
        delete desc;
    }
    // The full stream has just loaded, so the missing last byte is the only possible cause of the
    // failure. That byte is padding or data alike: the block is refused for its length.
    bytes.pop_back();
    XMLGrammarPoolImpl target;
    EXPECT_EQ("InputStream read '8191' is less than required '8192'", failure([&] {
                  VectorInStream in(bytes);
                  target.deserializeGrammars(&in);
              }));
    expectEmptyAndUnlocked(target);
}

TEST_F(XMLGrammarPoolImplTest, StorerLevelMustMatch) {
    XMLGrammarPoolImpl source;
    source.cacheGrammar(makeGrammar(source, u"small.dtd"));
    Bytes bytes = serialize(source);
    // The stream opens with the storer level as four bytes, lowest first. Changing the first byte
    // from 7 to 8 therefore turns the level into 8 and leaves the rest valid.
    EXPECT_EQ(Bytes({7, 0, 0, 0}), Bytes(bytes.begin(), bytes.begin() + 4));
    bytes[0] = 8;
    XMLGrammarPoolImpl target;
    EXPECT_EQ("storer level '8' does not match loader level '7'", failure([&] {
                  VectorInStream in(bytes);
                  target.deserializeGrammars(&in);
              }));
    expectEmptyAndUnlocked(target);
}

// A stream written by a locked pool loads locked, with the synchronized
// string pool in place.
TEST_F(XMLGrammarPoolImplTest, LoadedLockedFlagLocksThePool) {
    XMLGrammarPoolImpl source;
    source.getURIStringPool()->addOrFind(u"urn:a");
    source.cacheGrammar(makeRichGrammar(source, u"a.dtd"));
    source.lockPool();
    const Bytes bytes = serialize(source);
    // The locked flag is the byte right after the four bytes of the level.
    EXPECT_EQ(1, bytes[4]);

    XMLGrammarPoolImpl target;
    VectorInStream in(bytes);
    target.deserializeGrammars(&in);
    EXPECT_TRUE(target.isLocked());
    XMLStringPool* const uris = target.getURIStringPool();
    ASSERT_NE(nullptr, uris);
    EXPECT_EQ(1u, uris->getId(u"urn:a"));
    // The lock concerns grammars; new URI strings can still be added through the synchronized
    // pool.
    const unsigned int added = uris->addOrFind(u"urn:new");
    EXPECT_EQ("urn:new", narrow(uris->getValueForId(added)));
    DTDGrammar* const refused = makeGrammar(target, u"refused.dtd");
    EXPECT_FALSE(target.cacheGrammar(refused));
    delete refused;
    target.unlockPool();
    // clear() is refused while the pool is locked, so its success also proves that unlocking
    // worked on a pool that was locked by loading.
    EXPECT_TRUE(target.clear());
}

TEST_F(XMLGrammarPoolImplTest, GrammarReferencedTwiceIsWrittenOnce) {
    XMLGrammarPoolImpl pool;
    DTDGrammar* const grammar = makeRichGrammar(pool, u"g.dtd");
    VectorOutStream out;
    {
        XSerializeEngine eng(&out, &pool, 8192);
        eng.write(grammar);
        eng.write(grammar);
        // The marker follows the second reference directly. If the grammar were written out twice,
        // the reader would find other data in its place.
        eng << 0x5A5A5A5Au;
    }
    VectorInStream in(out.fBytes);
    XSerializeEngine eng(&in, &pool, 8192);
    Grammar* const first = static_cast<Grammar*>(eng.read(&DTDGrammar::classDTDGrammar));
    ASSERT_NE(nullptr, first);
    // The second reference is the tag alone: the marker follows at once.
    EXPECT_EQ(first, eng.readShared(&DTDGrammar::classDTDGrammar));
    unsigned int marker = 0;
    eng >> marker;
    EXPECT_EQ(0x5A5A5A5Au, marker);
    EXPECT_EQ(describe(*grammar), describe(*static_cast<DTDGrammar*>(first)));
    eng.finishLoading();
    delete first;
    // This grammar was never cached, so the pool does not own it and the test deletes it.
    delete grammar;
}

// ---------------------------------------------------------------------------
// Crafted corrupt streams
// ---------------------------------------------------------------------------

// An object that writes whatever its body writes, under another class's
// identity.
class Impostor : public XSerializable, public XMemory {
public:
    // The engine asks getProtoType() which class to record and then calls serialize(), so the
    // loader creates a real object of the class named by proto and feeds it the fields that body
    // wrote. The body runs during the write and may use references to the caller's locals.
    Impostor(XProtoType* proto, std::function<void(XSerializeEngine&)> body) : fProto(proto), fBody(body) {}
    bool isSerializable() const override { return true; }
    XProtoType* getProtoType() const override { return fProto; }
    void serialize(XSerializeEngine& eng) override { fBody(eng); }
    XProtoType* fProto;
    std::function<void(XSerializeEngine&)> fBody;
};

// A pool stream with one DTD grammar whose element pool holds a real first
// element (with one attribute) and a second element written by the caller.
Bytes craft(const std::function<void(XSerializeEngine&, DTDElementDecl&)>& secondElement, bool locked = false) {
    XMLGrammarPoolImpl pool;
    // The first element is written by its own serialize(), so its name, attribute and attribute
    // table are known to the engine by address. A secondElement callback that writes one of them
    // again produces a back reference, which is what several corrupt streams below rely on.
    DTDElementDecl first(u"first", 1, DTDElementDecl::Any);
    first.addAttDef(new DTDAttDef(u"att", XMLAttDef::CData, XMLAttDef::Implied));
    first.getAttDefList();
    Impostor grammar(&DTDGrammar::classDTDGrammar, [&](XSerializeEngine& eng) {
        // The address of this local stands for the element pool. The engine has not met it before,
        // so it must ask for the content to be stored.
        int elementPool = 0;
        ASSERT_TRUE(eng.needToStoreObject(&elementPool));
        // The count covers first and the element from the callback. A callback has to write
        // exactly one element, or the fields after it are read at the wrong place.
        eng << 2u;
        first.serialize(eng);
        secondElement(eng, first);
        eng << 0u;  // null entity pool
        eng << 0u;  // null notation pool
        // This is the system id under which CraftedStreamThatIsValidLoads looks the grammar up.
        eng.writeString(u"crafted.dtd");
        // The cast gives the null pointer a type, and a null string is written.
        eng.writeString(static_cast<const XMLCh*>(nullptr));
        eng << false;
    });
    VectorOutStream out;
    {
        XSerializeEngine eng(&out, &pool, 8192);
        // From here on the order matches a stream from serializeGrammars(): the level 7 in four
        // bytes, the locked flag, the URI strings and then the grammars.
        eng << 7u;
        eng << locked;
        pool.getURIStringPool()->serialize(eng);
        int registry = 0;
        eng.needToStoreObject(&registry);
        eng.writeSize(29);
        // One entry follows, the grammar written by the impostor.
        eng.writeSize(1);
        eng << 0;
        eng.write(&grammar);
    }
    return out.fBytes;
}

// The header of a DTD element up to its attribute table.
void elementHead(XSerializeEngine& eng, QName& name) {
    // The loader reads these fields in this order. The caller must go on with the attribute table,
    // the attribute list and the content-model tree, each written as 0u when null. Tests that
    // corrupt one of the head's own fields write the whole head themselves.
    eng.write(&name);
    eng << 1;
    eng.writeSize(2);
    eng << false;
    eng << 1;  // ANY
}

// An empty result means that the stream loaded, and then the check for an empty pool fails too.
// This function is therefore meant for streams that must be refused.
std::string loadCrafted(const Bytes& bytes) {
    XMLGrammarPoolImpl target;
    const std::string message = failure([&] {
        VectorInStream in(bytes);
        target.deserializeGrammars(&in);
    });
    expectEmptyAndUnlocked(target);
    return message;
}

TEST_F(XMLGrammarPoolImplTest, CraftedStreamThatIsValidLoads) {
    // This is the counterpart to the corrupt streams: the same layout without a defect loads, so a
    // refusal in the tests below comes from the one field they change.
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl&) {
        QName name(u"second", 1);
        elementHead(eng, name);
        eng << 0u;  // no attribute table
        eng << 0u;  // no list
        eng << 0u;  // no content-model tree
    });
    XMLGrammarPoolImpl target;
    VectorInStream in(bytes);
    target.deserializeGrammars(&in);
    XMLDTDDescription* const desc = target.createDTDDescription(u"crafted.dtd");
    DTDGrammar* const grammar = static_cast<DTDGrammar*>(target.retrieveGrammar(desc));
    delete desc;
    ASSERT_NE(nullptr, grammar);
    EXPECT_NE(nullptr, grammar->getElemDecl(0, nullptr, u"second", 0));
    EXPECT_NE(nullptr, static_cast<DTDElementDecl*>(grammar->getElemDecl(0, nullptr, u"first", 0))->getAttDef(u"att"));
}

TEST_F(XMLGrammarPoolImplTest, CraftedSecondOwnerOfAnAttributeIsRefused) {
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl& first) {
        QName name(u"second", 1);
        elementHead(eng, name);
        int table = 0;
        eng.needToStoreObject(&table);
        eng.writeSize(29);
        eng.writeSize(1);
        // Only a back reference is written, as the engine already knows the attribute. Accepting
        // it would put one attribute into two tables.
        eng.write(first.getAttDef(u"att"));  // already owned by the first table
        eng << 0u;
        eng << 0u;
    });
    EXPECT_NE("", loadCrafted(bytes));
}

TEST_F(XMLGrammarPoolImplTest, CraftedBackReferenceOfTheWrongClassIsRefused) {
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl& first) {
        // The reference is valid in itself and leads to an object already loaded, so only the
        // comparison of classes can catch it.
        eng.write(first.getAttDef(u"att"));  // a DTDAttDef where the name (QName) goes
        eng << 1;
        eng.writeSize(2);
        eng << false;
        eng << 1;
        eng << 0u;
        eng << 0u;
        eng << 0u;
    });
    EXPECT_EQ("ProtoType name 'DTDAttDef' differs from expected 'QName'", loadCrafted(bytes));
}

TEST_F(XMLGrammarPoolImplTest, CraftedCollectionTagNamingAnObjectIsRefused) {
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl& first) {
        QName name(u"second", 1);
        elementHead(eng, name);
        // The name was stored with the first element, so this writes a bare reference. The loader
        // expects a collection here and must compare what the reference names with the table's
        // type.
        eng.write(first.getElementName());  // an object's tag where the table goes
        eng << 0u;
        eng << 0u;
    });
    EXPECT_EQ("ProtoType name 'QName' differs from expected 'RefHashTableOf<DTDAttDef>'", loadCrafted(bytes));
}

TEST_F(XMLGrammarPoolImplTest, CraftedAttributeListOverAnotherTableIsRefused) {
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl& first) {
        QName name(u"second", 1);
        elementHead(eng, name);
        eng << 0u;  // no table of its own
        RefHashTableOf<DTDAttDef>* const firstTable =
            const_cast<RefHashTableOf<DTDAttDef>*>(static_cast<DTDAttDefList&>(first.getAttDefList()).getTable());
        Impostor list(&DTDAttDefList::classDTDAttDefList, [&](XSerializeEngine& inner) {
            // The table was stored with the first element, so only its reference goes out and no
            // content follows. A list loaded this way would belong to the second element and run
            // over the first element's attributes.
            inner.needToStoreObject(firstTable);  // the first element's table
            inner.writeSize(1);
        });
        eng.write(&list);
        eng << 0u;
    });
    EXPECT_NE("", loadCrafted(bytes));
}

TEST_F(XMLGrammarPoolImplTest, CraftedBufferLengthNotAboveStringLengthIsRefused) {
    const Bytes bytes = craft([](XSerializeEngine& eng, DTDElementDecl&) {
        Impostor name(&QName::classQName, [](XSerializeEngine& inner) {
            // A buffer has to hold the string and its terminator, so "pre" needs a length of at
            // least 4. The name after it, 5 units in 9, is valid, which leaves this one as the
            // cause; the message reports the string length 3.
            inner.writeString(u"pre", 2, XSerializeEngine::toWriteBufferLen);  // 3 units in 2
            inner.writeString(u"local", 9, XSerializeEngine::toWriteBufferLen);
            inner << 1u;
        });
        eng.write(&name);
        eng << 1;
        eng.writeSize(2);
        eng << false;
        eng << 1;
        eng << 0u;
        eng << 0u;
        eng << 0u;
    });
    EXPECT_EQ("load buffer violation 'string length not below its buffer length', '3'", loadCrafted(bytes));
}

TEST_F(XMLGrammarPoolImplTest, CraftedDuplicateElementAndBadEnumAreRefused) {
    const Bytes duplicate = craft([](XSerializeEngine& eng, DTDElementDecl&) {
        // The name repeats that of the first element, which is already in the element pool when
        // this one is read.
        QName name(u"first", 1);
        elementHead(eng, name);
        eng << 0u;
        eng << 0u;
        eng << 0u;
    });
    EXPECT_NE("", loadCrafted(duplicate));
    const Bytes badModel = craft([](XSerializeEngine& eng, DTDElementDecl&) {
        QName name(u"second", 1);
        eng.write(&name);
        eng << 1;
        eng.writeSize(2);
        eng << false;
        eng << 7;  // no such model type
        eng << 0u;
        eng << 0u;
        eng << 0u;
    });
    EXPECT_NE("", loadCrafted(badModel));
}

TEST_F(XMLGrammarPoolImplTest, CraftedLockedStreamThatFailsLeavesPoolUnlocked) {
    const Bytes bytes = craft(
        [](XSerializeEngine& eng, DTDElementDecl& first) {
            // The reference to an attribute stands where the name belongs, as in the wrong-class
            // test. By then the locked flag has been read as true, and the failure must still
            // leave the pool unlocked.
            eng.write(first.getAttDef(u"att"));
        },
        true);
    EXPECT_NE("", loadCrafted(bytes));
}

// Every single-byte change of a valid stream either loads or fails with an
// XSerializationException, and a failure leaves the pool empty.
TEST_F(XMLGrammarPoolImplTest, ByteFlipsNeverBreakTheLoader) {
    XMLGrammarPoolImpl source;
    source.getURIStringPool()->addOrFind(u"urn:x");
    source.cacheGrammar(makeRichGrammar(source, u"f.dtd"));
    const Bytes bytes = serialize(source);
    // The padding at the end is cut off so that the loop spends its time on real data. The bound
    // of used + 8 still covers the first few zero bytes after it.
    std::size_t used = bytes.size();
    while (used > 0 && bytes[used - 1] == 0) --used;
    int failures = 0;
    for (std::size_t pos = 0; pos < used + 8; ++pos) {
        // The masks flip the lowest bit, the highest bit and all bits. The first byte, 7, becomes
        // 6, 135 and 248 in turn.
        for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
            // A fresh copy is changed each time, so a stream differs from the valid one in a
            // single byte.
            Bytes changed = bytes;
            changed[pos] ^= mask;
            XMLGrammarPoolImpl target;
            VectorInStream in(changed);
            try {
                target.deserializeGrammars(&in);
            } catch (const XSerializationException&) {
                ++failures;
                expectEmptyAndUnlocked(target);
            }
        }
    }
    // This guards against a loop that tests nothing: changes to the level byte alone have to be
    // refused.
    EXPECT_GT(failures, 0);
}

}  // namespace
