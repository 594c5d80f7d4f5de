// The DTD validator on grammars built in code, hosted by a well-formedness
// scanner that supplies the ID table and the error pipeline.
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/internal/ValidationContextImpl.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/InvalidDatatypeValueException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/DTDValidator.hpp>

#include "../../internal/ScannerTestSupport.hpp"

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using scannertest::narrow;
using scannertest::Recorder;

namespace {

// Fixture for checking one attribute value at a time against a hand-built grammar. Errors reach
// the recorder through the scanner, and tests compare the recorded code numbers in order. The ID
// table lives in the scanner, so IDs and references pile up across checks within one test but
// start empty in the next.
class DTDValidatorTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the platform is up before the first SetUp allocates a
    // grammar and goes down only after the last fixture is destroyed.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // The validator has to exist before the scanner that adopts it, and gets its grammar last. The
    // grammar takes the raw element pointer, so elem is only a borrowed handle and must not be
    // deleted here.
    void SetUp() override {
        grammar.reset(new DTDGrammar());
        validator = new DTDValidator(&rec);
        scanner.reset(new WFXMLScanner(nullptr, nullptr, nullptr, &rec, validator, nullptr));
        validator->setGrammar(grammar.get());
        elem = new DTDElementDecl(u"e", 0, DTDElementDecl::Any);
        // Marked as declared so that this element adds no warning of its own to the code list
        // expected in PreContentValidationOfTheDtd.
        elem->setCreateReason(XMLElementDecl::Declared);
        grammar->putElemDecl(elem);
    }

    // The parameter order differs from the DTDAttDef constructor: type and default kind come first
    // here because the value and the enumeration are often left out. The returned pointer is not
    // for the caller to delete.
    DTDAttDef* addAtt(DTDElementDecl* onto, const XMLCh* name, XMLAttDef::AttTypes type,
                      XMLAttDef::DefAttTypes defType = XMLAttDef::Implied, const XMLCh* value = nullptr,
                      const XMLCh* enumeration = nullptr) {
        DTDAttDef* def = new DTDAttDef(name, value, type, defType, enumeration);
        onto->addAttDef(def);
        return def;
    }
    // A null notation gives an internal entity with replacement text. Otherwise the result is an
    // external unparsed entity, the only sort that the ENTITY and ENTITIES checks accept.
    void addEntity(const XMLCh* name, const XMLCh* notation) {
        DTDEntityDecl* ent = new DTDEntityDecl(name, false);
        if (notation) {
            ent->setNotationName(notation);
            ent->setSystemId(u"x.bin");
            ent->setIsExternal(true);
        } else {
            ent->setValue(u"text");
        }
        grammar->putEntityDecl(ent);
    }
    void addNotation(const XMLCh* name) { grammar->putNotationDecl(new XMLNotationDecl(name, nullptr, u"n")); }

    // Clears earlier errors, so the returned codes belong to this call alone, while rec.errors
    // stays readable afterwards for checks on message text. The ID table is not cleared. Passing
    // true for pre takes the path used for declared defaults.
    std::vector<unsigned int> check(const XMLAttDef* def, const XMLCh* value, bool pre = false) {
        rec.errors.clear();
        validator->validateAttrValue(def, value, pre, elem);
        return rec.codes();
    }
    // Gives null when the name was never entered in the table, either as an ID or as a reference.
    XMLRefInfo* ref(const XMLCh* name) { return scanner->getIDRefList()->get(name); }

    // Members are destroyed in reverse order, so the scanner and its adopted validator go before
    // the grammar and the recorder they point to. Keep both declared above the scanner.
    Recorder rec;
    std::unique_ptr<DTDGrammar> grammar;
    DTDValidator* validator = nullptr;  // adopted by the scanner
    std::unique_ptr<WFXMLScanner> scanner;
    DTDElementDecl* elem = nullptr;
};

using Codes = std::vector<unsigned int>;

TEST_F(DTDValidatorTest, Interface) {
    EXPECT_TRUE(validator->handlesDTD());
    EXPECT_FALSE(validator->handlesSchema());
    EXPECT_FALSE(validator->requiresNamespaces());
    EXPECT_EQ(grammar.get(), validator->getGrammar());
}

// In these rows 9 means no token at all, 25 more than one token where one is allowed, 24 a
// malformed name or token, 19 an unknown entity and 18 an entity that is not unparsed. A leading
// digit suits NMTOKEN but not IDREF, so "1abc" passes the first and gives 24 for the second.
TEST_F(DTDValidatorTest, ValuesByType) {
    struct Case {
        XMLAttDef::AttTypes type;
        const XMLCh* value;
        // Compared as a sequence, so order counts. "pic nope parsed" gives 19 then 18, showing
        // that the list is checked past a failing token, and "1pic" gives 24 then 19, showing that
        // a malformed name is still looked up.
        Codes expected;
    } cases[] = {
        {XMLAttDef::CData, u"", {}},
        {XMLAttDef::CData, u" any <thing> ", {}},
        {XMLAttDef::NmToken, u"", {9}},
        {XMLAttDef::NmToken, u"1abc", {}},
        {XMLAttDef::NmToken, u"a b", {25}},
        {XMLAttDef::NmToken, u"a$b", {24}},
        {XMLAttDef::NmTokens, u"  a   b  ", {}},
        {XMLAttDef::NmTokens, u"   ", {9}},
        {XMLAttDef::NmTokens, u"a b$", {24}},
        // A tab left in the value came from a character reference.
        {XMLAttDef::NmTokens, u"a\tb", {24}},
        {XMLAttDef::IDRef, u"1abc", {24}},
        {XMLAttDef::IDRef, u"abc def", {25}},
        {XMLAttDef::Entity, u"nope", {19}},
        {XMLAttDef::Entity, u"parsed", {18}},
        {XMLAttDef::Entity, u"pic", {}},
        {XMLAttDef::Entities, u"pic pic2", {}},
        {XMLAttDef::Entities, u"pic nope parsed", {19, 18}},
        {XMLAttDef::Entities, u"1pic", {24, 19}},
    };
    // Needed before the loop: without these three, the accepted rows for "pic" and "pic2" would
    // report 19, as "nope" does.
    addEntity(u"parsed", nullptr);
    addEntity(u"pic", u"gif");
    addEntity(u"pic2", u"gif");
    for (const Case& c : cases) {
        DTDAttDef def(u"a", c.type, XMLAttDef::Implied);
        EXPECT_EQ(c.expected, check(&def, c.value)) << "type " << c.type << " value '" << narrow(c.value) << "'";
    }
}

TEST_F(DTDValidatorTest, EnumerationAndNotationMatchOneTokenWhole) {
    DTDAttDef enumDef(u"size", nullptr, XMLAttDef::Enumeration, XMLAttDef::Implied, u"small medium large");
    EXPECT_EQ(Codes{}, check(&enumDef, u"medium"));
    EXPECT_EQ(Codes{}, check(&enumDef, u"large"));
    EXPECT_EQ(Codes{23}, check(&enumDef, u"huge"));
    // A tail of "small" must not match, which a plain substring search of the declared list would
    // allow.
    EXPECT_EQ(Codes{23}, check(&enumDef, u"mall"));
    // Two declared tokens are not one declared value.
    EXPECT_EQ(Codes{23}, check(&enumDef, u"small large"));
    EXPECT_EQ(Codes{23}, check(&enumDef, u"small  medium"));
    // The comma expression runs the check first and then reads the message it left in the
    // recorder. Its outer parentheses keep the macro from seeing an extra argument.
    EXPECT_EQ("value 'small large' for attribute 'size' does not match its type's defined enumeration or "
              "notation list",
              (check(&enumDef, u"small large"), rec.errors.at(0).text));
    // Also checked while validating declared defaults.
    EXPECT_EQ(Codes{23}, check(&enumDef, u"huge", true));

    DTDAttDef notDef(u"fmt", nullptr, XMLAttDef::Notation, XMLAttDef::Implied, u"gif png");
    EXPECT_EQ(Codes{}, check(&notDef, u"png"));
    EXPECT_EQ(Codes{23}, check(&notDef, u"gif png"));
    EXPECT_EQ(Codes{23}, check(&notDef, u"jpeg"));
    // Only 24 is reported: once the name is malformed, no 23 follows for its absence from the
    // list.
    EXPECT_EQ(Codes{24}, check(&notDef, u"1gif"));
}

TEST_F(DTDValidatorTest, FixedValues) {
    DTDAttDef fixed(u"v", u"1.0", XMLAttDef::CData, XMLAttDef::Fixed);
    EXPECT_EQ(Codes{}, check(&fixed, u"1.0"));
    EXPECT_EQ(Codes{26}, check(&fixed, u"2.0"));
    // Still reads the error from the "2.0" check above, because only another call to check clears
    // the recorder.
    EXPECT_EQ("attribute 'v' has value '2.0' that does not match its #FIXED value '1.0'", rec.errors.at(0).text);
    // Declared defaults are checked in advance without comparison.
    EXPECT_EQ(Codes{}, check(&fixed, u"2.0", true));
}

TEST_F(DTDValidatorTest, IdsAndReferences) {
    DTDAttDef id(u"id", XMLAttDef::ID, XMLAttDef::Implied);
    DTDAttDef idref(u"r", XMLAttDef::IDRef, XMLAttDef::Implied);
    DTDAttDef idrefs(u"rs", XMLAttDef::IDRefs, XMLAttDef::Implied);

    EXPECT_EQ(Codes{}, check(&id, u"a1"));
    // The same value again, now already declared in the scanner's table, so the second ID is a
    // duplicate.
    EXPECT_EQ(Codes{12}, check(&id, u"a1"));
    EXPECT_EQ("ID value 'a1' has already been used", rec.errors.at(0).text);
    EXPECT_EQ(Codes{}, check(&idref, u"a1"));
    // Leading, trailing and doubled spaces are skipped, leaving the references a1 and b2. Neither
    // gives an error, although b2 is never declared as an ID.
    EXPECT_EQ(Codes{}, check(&idrefs, u" a1  b2 "));
    EXPECT_EQ(Codes{}, check(&idref, u"c3", true));  // defaults are not entered

    ASSERT_NE(nullptr, ref(u"a1"));
    EXPECT_TRUE(ref(u"a1")->getDeclared());
    EXPECT_TRUE(ref(u"a1")->getUsed());
    ASSERT_NE(nullptr, ref(u"b2"));
    // A reference alone creates an entry that is used but not declared. That pair of flags is what
    // marks a dangling reference.
    EXPECT_FALSE(ref(u"b2")->getDeclared());
    EXPECT_TRUE(ref(u"b2")->getUsed());
    EXPECT_EQ(nullptr, ref(u"c3"));

    // A reference before its ID is fine.
    EXPECT_EQ(Codes{}, check(&idref, u"late"));
    // The entry already exists from the reference, yet no 12 is reported: a duplicate means
    // already declared, not merely present.
    EXPECT_EQ(Codes{}, check(&id, u"late"));
    EXPECT_TRUE(ref(u"late")->getDeclared());
}

TEST_F(DTDValidatorTest, LongValuesAreCheckedWhole) {
    std::u16string longTokens;
    // Each round adds four characters and two spaces, so the value is 360 characters long,
    // starting "toka  tokb  ".
    for (int i = 0; i < 60; ++i) longTokens += u"tok" + std::u16string(1, u'a' + i % 26) + u"  ";
    DTDAttDef nmtokens(u"n", XMLAttDef::NmTokens, XMLAttDef::Implied);
    EXPECT_EQ(Codes{}, check(&nmtokens, longTokens.c_str()));
    // The bad token is the very last character, so 24 appears only if checking reaches the end of
    // the value.
    std::u16string bad = longTokens + u"$";
    EXPECT_EQ(Codes{24}, check(&nmtokens, bad.c_str()));
    std::u16string longId(300, u'x');
    DTDAttDef id(u"id", XMLAttDef::ID, XMLAttDef::Implied);
    EXPECT_EQ(Codes{}, check(&id, longId.c_str()));
    // Looking up all 300 characters shows that the ID was stored without being cut short.
    EXPECT_NE(nullptr, ref(longId.c_str()));
}

TEST_F(DTDValidatorTest, ColonsWithNamespaces) {
    // The validator consults this scanner setting at check time, so switching it between checks
    // changes the outcome for the same definition.
    scanner->setDoNamespaces(true);
    DTDAttDef id(u"id", XMLAttDef::ID, XMLAttDef::Implied);
    EXPECT_EQ(Codes{20}, check(&id, u"a:b"));
    DTDAttDef nm(u"n", XMLAttDef::NmToken, XMLAttDef::Implied);
    EXPECT_EQ(Codes{}, check(&nm, u"a:b"));
    scanner->setDoNamespaces(false);
    // A new value rather than "a:b", so the result cannot depend on whether the rejected ID was
    // entered in the table.
    EXPECT_EQ(Codes{}, check(&id, u"c:d"));
}

TEST_F(DTDValidatorTest, CheckContentByModelType) {
    // Starts at a value no call here should produce, so the 0 expected below has to come from
    // checkContent.
    XMLSize_t failing = 99;
    QName child(u"c", 0);
    QName* children[] = {&child};
    DTDElementDecl empty(u"x", 0, DTDElementDecl::Empty);
    // The count decides, not the array: with a count of 0 the child in the array is ignored and
    // EMPTY is satisfied.
    EXPECT_TRUE(validator->checkContent(&empty, children, 0, &failing));
    EXPECT_FALSE(validator->checkContent(&empty, children, 1, &failing));
    EXPECT_EQ(0u, failing);
    DTDElementDecl any(u"y", 0, DTDElementDecl::Any);
    EXPECT_TRUE(validator->checkContent(&any, children, 1, &failing));
    EXPECT_THROW(validator->checkContent(nullptr, children, 0, &failing), RuntimeException);
}

TEST_F(DTDValidatorTest, FaultInAttr) {
    DTDAttDef def(u"p:a", u"dflt", XMLAttDef::NmToken, XMLAttDef::Default);
    XMLAttr attr;
    attr.setSpecified(true);
    validator->faultInAttr(attr, def);
    EXPECT_EQ("p:a", narrow(attr.getQName()));
    EXPECT_EQ("dflt", narrow(attr.getValue()));
    EXPECT_EQ(XMLAttDef::NmToken, attr.getType());
    // The prefix in "p:a" is not resolved here; the attribute ends up with URI id 0.
    EXPECT_EQ(0u, attr.getURIId());
    // The flag set beforehand survives, so a caller that wants the attribute marked as defaulted
    // must clear it itself.
    EXPECT_TRUE(attr.getSpecified());
}

// Each element below triggers its own group of codes, and the expected list follows the order in
// which elements and attributes are added. Moving a declaration changes that list.
TEST_F(DTDValidatorTest, PreContentValidationOfTheDtd) {
    DTDElementDecl* two = new DTDElementDecl(u"two", 0, DTDElementDecl::Any);
    two->setCreateReason(XMLElementDecl::Declared);
    grammar->putElemDecl(two);
    addAtt(two, u"i1", XMLAttDef::ID);
    addAtt(two, u"i2", XMLAttDef::ID);
    addAtt(two, u"bad", XMLAttDef::NmToken, XMLAttDef::Default, u"$$");  // skipped after error 11

    DTDElementDecl* notes = new DTDElementDecl(u"notes", 0, DTDElementDecl::Any);
    notes->setCreateReason(XMLElementDecl::Declared);
    grammar->putElemDecl(notes);
    // The repeated "gif" gives 77 and the unknown token gives 14. The repeat is reported first,
    // although "undeclared" stands before the second "gif".
    addAtt(notes, u"n1", XMLAttDef::Notation, XMLAttDef::Implied, nullptr, u"gif undeclared gif");
    addAtt(notes, u"n2", XMLAttDef::Notation);

    DTDElementDecl* emptyNote = new DTDElementDecl(u"en", 0, DTDElementDecl::Empty);
    emptyNote->setCreateReason(XMLElementDecl::Declared);
    grammar->putElemDecl(emptyNote);
    addAtt(emptyNote, u"n", XMLAttDef::Notation, XMLAttDef::Implied, nullptr, u"gif");

    DTDElementDecl* inAttList = new DTDElementDecl(u"al", 0, DTDElementDecl::Any);
    inAttList->setCreateReason(XMLElementDecl::AttList);
    grammar->putElemDecl(inAttList);
    // Two faults in one definition: "a" is listed twice, giving 77, and the default "z" is not
    // among the tokens, giving 23.
    addAtt(inAttList, u"e", XMLAttDef::Enumeration, XMLAttDef::Default, u"z", u"a b a");

    DTDElementDecl* inModel = new DTDElementDecl(u"cm", 0, DTDElementDecl::Any);
    inModel->setCreateReason(XMLElementDecl::InContentModel);
    grammar->putElemDecl(inModel);

    // Added after the attributes that name it, which works because notations are looked up when
    // validation runs, not when attributes are added.
    addNotation(u"gif");
    addEntity(u"pic", u"gif");
    addEntity(u"vid", u"mpeg");

    rec.errors.clear();
    validator->preContentValidation(false, true);
    EXPECT_TRUE(grammar->getValidated());
    // 11 (two IDs), 77 and 14 (token list of n1), 76 (second NOTATION),
    // 74 (NOTATION on EMPTY), warning 6 then 77 and 23 (default not in
    // list), warning 5, then 4 for the entity of an undeclared notation.
    EXPECT_EQ((Codes{11, 77, 14, 76, 74, 6, 77, 23, 5, 4}), rec.codes());
    // Index 5 is the code 6 entry in the list above, the first of the two warnings for elements
    // that were never declared.
    EXPECT_EQ(XMLErrorReporter::ErrType_Warning, rec.errors.at(5).type);
    EXPECT_EQ("element 'al' is referenced in an ATTLIST but was never declared", rec.errors.at(5).text);
    EXPECT_EQ("notation 'mpeg' is referenced but was never declared", rec.errors.back().text);

    // Added only now, because an element with this reason makes the call throw when the first
    // argument is false. The two calls below differ in that argument alone.
    DTDElementDecl* faulted = new DTDElementDecl(u"f", 0, DTDElementDecl::Any);
    faulted->setCreateReason(XMLElementDecl::JustFaultIn);
    grammar->putElemDecl(faulted);
    EXPECT_NO_THROW(validator->preContentValidation(true, false));
    EXPECT_THROW(validator->preContentValidation(false, false), RuntimeException);
}

// The context keeps its own ID table and entity pool, apart from the scanner's, and signals bad
// values by throwing instead of reporting codes.
TEST_F(DTDValidatorTest, ValidationContext) {
    ValidationContextImpl context;
    context.addId(u"a");
    EXPECT_THROW(context.addId(u"a"), InvalidDatatypeValueException);
    context.addIdRef(u"b");
    EXPECT_TRUE(context.getIdRefList()->get(u"b")->getUsed());
    EXPECT_FALSE(context.getIdRefList()->get(u"b")->getDeclared());
    // While this is off, addIdRef drops the reference silently, so "c" never reaches the table.
    context.toCheckIdRefList(false);
    context.addIdRef(u"c");
    EXPECT_EQ(nullptr, context.getIdRefList()->get(u"c"));
    context.toCheckIdRefList(true);
    context.clearIdRefList();
    EXPECT_EQ(nullptr, context.getIdRefList()->get(u"a"));

    // With no entity pool set, every name is rejected; the same call succeeds once the pool
    // holding "pic" is installed.
    EXPECT_THROW(context.checkEntity(u"pic"), InvalidDatatypeValueException);
    addEntity(u"pic", u"gif");
    addEntity(u"txt", nullptr);
    EXPECT_EQ(nullptr, context.setEntityDeclPool(grammar->getEntityDeclPool()));
    EXPECT_NO_THROW(context.checkEntity(u"pic"));
    // The parsed entity is present in the pool but still rejected, matching code 18 in the
    // validator.
    EXPECT_THROW(context.checkEntity(u"txt"), InvalidDatatypeValueException);
    EXPECT_THROW(context.checkEntity(u"none"), InvalidDatatypeValueException);

    XMLCh xmlns[] = u"xmlns";
    XMLCh xml[] = u"xml";
    XMLCh other[] = u"p";
    // No prefix is bound in this test. Even so, only "xmlns" counts as unknown, while "p" does not
    // and simply yields an empty URI, so callers cannot take a false result as proof of a binding.
    EXPECT_TRUE(context.isPrefixUnknown(xmlns));
    EXPECT_FALSE(context.isPrefixUnknown(xml));
    EXPECT_FALSE(context.isPrefixUnknown(other));
    EXPECT_EQ("", narrow(context.getURIForPrefix(other)));
}

}  // namespace
