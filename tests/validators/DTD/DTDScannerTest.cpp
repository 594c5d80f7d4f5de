// The DTD scanner driven directly: a well-formedness scanner provides the
// reader manager and error pipeline, the subsets are given as bytes, and a
// recording DocTypeHandler, entity handler and validator note what happens.
#include <gtest/gtest.h>

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLBufferMgr.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/internal/ReaderMgr.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/DTDScanner.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// One instance is registered at namespace scope, before main runs, and GoogleTest takes ownership
// of it; its hooks then bracket the whole test program, not a single suite.
class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override { XMLPlatformUtils::Initialize(); }
    void TearDown() override { XMLPlatformUtils::Terminate(); }
};
::testing::Environment* const gPlatformEnv = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

std::string narrow(const XMLCh* s, XMLSize_t len = static_cast<XMLSize_t>(-1)) {
    std::string out;
    // A marker of its own keeps an absent string apart from an empty one in the expected values.
    if (!s) return "(null)";
    for (XMLSize_t i = 0; i < len && s[i]; ++i) {
        const XMLCh c = s[i];
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

// Widens byte by byte without decoding, which is right for the ASCII names used here.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Codes come from two enumerations, XMLErrs and XMLValid, so the number alone is ambiguous;
// validity tells which one to read it by.
struct Error {
    unsigned int code;
    bool validity;
};

/// Records the DOCTYPE callbacks, errors and input-source events in order.
class Recorder : public DocTypeHandler, public XMLErrorReporter, public XMLEntityHandler {
public:
    // Each entry is a kind, a colon and the details; tests compare the entire vector, so an extra
    // or misplaced callback fails them too.
    std::vector<std::string> events;
    std::vector<Error> errors;
    std::map<std::string, std::string> entities;  // system id -> bytes
    bool recordSpace = true;

    // DocTypeHandler
    void attDef(const DTDElementDecl& e, const DTDAttDef& a, const bool ignoring) override {
        // Element and attribute are joined by a dot, as in "a.x". The suffix marks a definition
        // that was reported although an earlier one stays in force.
        events.push_back("attDef:" + narrow(e.getFullName()) + "." + narrow(a.getFullName()) +
                         (ignoring ? " ignored" : ""));
    }
    void doctypeComment(const XMLCh* const c) override { events.push_back("comment:" + narrow(c)); }
    void doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool,
                     const bool) override {
        events.push_back("doctypeDecl");
    }
    void doctypePI(const XMLCh* const t, const XMLCh* const d) override {
        events.push_back("pi:" + narrow(t) + "|" + narrow(d));
    }
    void doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        // Keeps the number of characters alone, which is enough to tell one padding space from
        // two.
        if (recordSpace) events.push_back("ws:" + std::to_string(length));
        (void)chars;
    }
    void elementDecl(const DTDElementDecl& d, const bool isIgnored) override {
        events.push_back("elementDecl:" + narrow(d.getFullName()) + (isIgnored ? " ignored" : ""));
    }
    void endAttList(const DTDElementDecl& e) override { events.push_back("endAttList:" + narrow(e.getFullName())); }
    void endIntSubset() override { events.push_back("endIntSubset"); }
    void endExtSubset() override { events.push_back("endExtSubset"); }
    void entityDecl(const DTDEntityDecl& d, const bool isPE, const bool isIgnored) override {
        // The percent sign separates parameter entities from general ones, which may share a name.
        events.push_back(std::string("entityDecl:") + (isPE ? "%" : "") + narrow(d.getName()) +
                         (isIgnored ? " ignored" : ""));
    }
    void resetDocType() override {}
    void notationDecl(const XMLNotationDecl& n, const bool isIgnored) override {
        events.push_back("notationDecl:" + narrow(n.getName()) + (isIgnored ? " ignored" : ""));
    }
    void startAttList(const DTDElementDecl& e) override {
        events.push_back("startAttList:" + narrow(e.getFullName()));
    }
    void startIntSubset() override { events.push_back("startIntSubset"); }
    void startExtSubset() override { events.push_back("startExtSubset"); }
    void TextDecl(const XMLCh* const v, const XMLCh* const e) override {
        events.push_back("textDecl:" + narrow(v) + "|" + narrow(e));
    }

    // XMLErrorReporter
    void error(unsigned int code, const XMLCh* domain, ErrTypes, const XMLCh*, const XMLCh*, const XMLCh*,
               XMLFileLoc, XMLFileLoc) override {
        // Whatever does not come from the validity domain counts as a well-formedness error, so it
        // shows up in wfCodes.
        errors.push_back({code, XMLString::equals(domain, XMLUni::fgValidityDomain)});
    }
    void resetErrors() override { errors.clear(); }

    // XMLEntityHandler
    void endInputSource(const InputSource& src) override { events.push_back("endInput:" + narrow(src.getSystemId())); }
    bool expandSystemId(const XMLCh* const, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    // Serves entities from the map by system id. Null for an unknown id leaves the scanner to its
    // default resolution, which configure switches off.
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        const auto it = entities.find(narrow(id->getSystemId()));
        if (it == entities.end()) return nullptr;
        // The bytes are copied because the input source adopts its array (the final true) and may
        // be read long after this call. The extra byte keeps the allocation from being empty for
        // an empty entity.
        XMLByte* bytes = new XMLByte[it->second.size() + 1];
        std::copy(it->second.begin(), it->second.end(), bytes);
        return new MemBufInputSource(bytes, it->second.size(), id->getSystemId(), true);
    }
    void startInputSource(const InputSource& src) override {
        events.push_back("startInput:" + narrow(src.getSystemId()));
    }

    // Keeps the order of reporting, so comparing against a list also proves that nothing else of
    // this kind was reported.
    std::vector<unsigned int> wfCodes() const {
        std::vector<unsigned int> out;
        for (const auto& e : errors)
            if (!e.validity) out.push_back(e.code);
        return out;
    }
    std::vector<unsigned int> validityCodes() const {
        std::vector<unsigned int> out;
        for (const auto& e : errors)
            if (e.validity) out.push_back(e.code);
        return out;
    }
    // For cases where the code of interest may come with follow-up errors that the test does not
    // pin down.
    bool has(unsigned int code, bool validity = false) const {
        for (const auto& e : errors)
            if (e.code == code && e.validity == validity) return true;
        return false;
    }
};

/// A validator that only carries the error pipeline for the DTD scanner's
/// validity reports.
class StubValidator : public XMLValidator {
public:
    // Accepts whatever it is given, so the stub adds no validity errors of its own to those of the
    // DTD scanner.
    bool checkContent(XMLElementDecl* const, QName** const, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef*, const XMLCh* const, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }
};

/// A key for the end-of-entity signal of the external subset.
class SubsetEntity : public DTDEntityDecl {
public:
    // Marked external because it stands for a subset read from its own source; externalSubset
    // pushes it together with the reader.
    SubsetEntity() : DTDEntityDecl(u"[dtd]") { setIsExternal(true); }
};

// A test calls internalSubset or externalSubset with text, then inspects what the recorder noted
// and what the grammar holds. Calling configure again starts over with a new scanner and grammar,
// which tests use to repeat an input without validation or to run a table of cases.
class DTDScannerTest : public ::testing::Test {
protected:
    // Declaration order matters, since members are destroyed in reverse: dtd goes before the
    // grammar, buffer manager and scanner it was given pointers to, and the recorder outlives the
    // scanner that reports to it.
    Recorder rec;
    std::unique_ptr<WFXMLScanner> scanner;
    std::unique_ptr<XMLBufferMgr> bufMgr;
    std::unique_ptr<DTDGrammar> grammar;
    std::unique_ptr<DTDScanner> dtd;
    SubsetEntity subsetEntity;

    void SetUp() override { configure(true); }

    /// A fresh scanner; validating means validation scheme "always".
    void configure(bool validating, bool exitOnFatal = false) {
        // The DTD scanner goes first, because it still refers to the scanner and grammar that are
        // replaced below.
        dtd.reset();
        grammar.reset();
        // The same recorder is passed as DOCTYPE handler, entity handler and error reporter, so
        // callbacks from all three roles end up in one ordered list.
        scanner.reset(new WFXMLScanner(nullptr, this->dtdHandler(), &rec, &rec, nullptr, nullptr));
        scanner->setValidator(new StubValidator);
        // With Val_Never the validity reports stay away, which lets a test look at the
        // well-formedness codes alone.
        scanner->setValidationScheme(validating ? XMLScanner::Val_Always : XMLScanner::Val_Never);
        // When set, a fatal error leaves the scan as an exception instead of being noted and
        // passed over.
        scanner->setExitOnFirstFatal(exitOnFatal);
        // Keeps the tests from opening files or addresses: an entity the recorder cannot supply
        // stays unresolved.
        scanner->setDisableDefaultEntityResolution(true);
        scanner->setHasNoDTD(false);  // as after a DOCTYPE
        bufMgr.reset(new XMLBufferMgr);
        grammar.reset(new DTDGrammar);
        // The entities map is not cleared, so texts registered before a further configure remain
        // available after it.
        rec.events.clear();
        rec.errors.clear();
    }
    DocTypeHandler* dtdHandler() { return &rec; }

    // Belongs to the current scanner; do not keep the reference across configure, which destroys
    // that scanner.
    ReaderMgr& mgr() { return *scanner->getReaderMgr(); }

    void pushBytes(const std::string& bytes, const XMLCh* sysId, XMLEntityDecl* entity, bool throwAtEnd) {
        // The final false leaves the bytes with the caller's string, so they have to stay alive
        // while the reader works through them.
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), sysId, false);
        XMLReader* reader = mgr().createReader(src, false, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                               XMLReader::ExternalSource);
        ASSERT_NE(reader, nullptr);
        // The external subset asks for an exception at its end, the means by which the scan
        // notices that this entity, and not the document, has run out.
        reader->setThrowAtEnd(throwAtEnd);
        // A failed ASSERT returns from this helper but not from the test that called it.
        ASSERT_TRUE(mgr().pushReader(reader, entity));
    }

    void makeDTDScanner() {
        // The parameter entities live in this object, so a new scanner begins without any. The
        // grammar is not renewed here: reading a second subset without configure adds to the
        // declarations already present.
        dtd.reset(new DTDScanner(grammar.get(), &rec, XMLPlatformUtils::fgMemoryManager,
                                 XMLPlatformUtils::fgMemoryManager));
        // Must precede any scan, since this connects the scanner to the readers, the buffers and
        // the error pipeline.
        dtd->setScannerInfo(scanner.get(), &mgr(), bufMgr.get());
    }

    /// Reads text as an internal subset (after the "[" of the DOCTYPE).
    bool internalSubset(const std::string& text) {
        // Drops readers left from an earlier scan. The text has to bring its own closing bracket;
        // without one the input just ends and the result is false.
        mgr().reset();
        pushBytes(text, u"doc.xml", nullptr, false);
        makeDTDScanner();
        return dtd->scanInternalSubset();
    }

    /// Reads text as an external subset pushed over a document.
    void externalSubset(const std::string& text) {
        // The order of the pushes builds the stack: the document goes below and the subset on top,
        // so the subset is read first and the document's reader is current again once it ends.
        mgr().reset();
        pushBytes("<r/>", u"doc.xml", nullptr, false);
        makeDTDScanner();
        pushBytes(text, u"ext.dtd", &subsetEntity, true);
        dtd->scanExtSubsetDecl(false, true);
    }

    DTDElementDecl* elem(const char* name) {
        // Looks up by raw name and gives null for a name the subset did not mention. A name met
        // just in a content model or an attribute list is found as well, so a non-null result does
        // not prove a declaration.
        return static_cast<DTDElementDecl*>(
            grammar->getElemDecl(0, nullptr, widen(name).c_str(), Grammar::TOP_LEVEL_SCOPE));
    }
    // Answers with a marker for a missing element, so that a failed lookup shows as a mismatch
    // instead of a crash.
    std::string model(const char* name) {
        DTDElementDecl* d = elem(name);
        return d ? narrow(d->getFormattedContentModel()) : "(none)";
    }
    const DTDEntityDecl* entity(const char* name) { return grammar->getEntityDecl(widen(name).c_str()); }
    // Tells three kinds of absence apart: no element, no attribute, and an attribute without
    // default, which narrow prints as "(null)".
    std::string attValue(const char* el, const char* att) {
        DTDElementDecl* d = elem(el);
        if (!d) return "(no element)";
        const DTDAttDef* a = d->getAttDef(widen(att).c_str());
        return a ? narrow(a->getValue()) : "(no attribute)";
    }
};

using Codes = std::vector<unsigned int>;

// ---------------------------------------------------------------------------
// Callbacks and the grammar
// ---------------------------------------------------------------------------
TEST_F(DTDScannerTest, InternalSubsetCallbacksInOrder) {
    // Covers each kind of declaration once, plus a comment and a processing instruction; the
    // closing bracket ends the subset and makes the result true.
    EXPECT_TRUE(internalSubset(
        "<!ELEMENT a (b,c)>\n<!ATTLIST a x CDATA #IMPLIED y (p|q) 'p'>"
        "<!ENTITY e 'v'><!ENTITY % p 'w'><!NOTATION n SYSTEM 'n.bin'><!-- c --><?pi data?>]>"));
    // The first ws:1 is the newline between the two declarations, the next two are the spaces
    // before x and before y. Spaces within one attribute definition, or inside the element and
    // entity declarations, raise no event.
    const std::vector<std::string> expected = {
        "startIntSubset", "elementDecl:a", "ws:1", "startAttList:a", "ws:1", "attDef:a.x", "ws:1",
        "attDef:a.y", "endAttList:a", "entityDecl:e", "entityDecl:%p", "notationDecl:n", "comment: c ",
        "pi:pi|data", "endIntSubset"};
    EXPECT_EQ(rec.events, expected);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(model("a"), "(b,c)");
    // Nothing declares b; being named in the model of a is enough to create an entry, and the
    // reason recorded there tells the two apart.
    EXPECT_EQ(elem("b")->getCreateReason(), XMLElementDecl::InContentModel);
    EXPECT_EQ(elem("a")->getCreateReason(), XMLElementDecl::Declared);
    EXPECT_FALSE(elem("a")->isExternal());
    EXPECT_EQ(narrow(entity("e")->getValue()), "v");
    EXPECT_EQ(attValue("a", "y"), "p");
    // The values of an enumeration are stored as one string, separated by single spaces.
    EXPECT_EQ(narrow(elem("a")->getAttDef(u"y")->getEnumeration()), "p q");
    EXPECT_EQ(entity("p"), nullptr);  // parameter entities stay out of the grammar
    // The pool belongs to the DTD scanner, so it has to be queried before configure or another
    // subset replaces that scanner.
    ASSERT_NE(dtd->getPEntityDeclPool()->getByKey(u"p"), nullptr);
    const XMLNotationDecl* n = grammar->getNotationDecl(u"n");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(narrow(n->getSystemId()), "n.bin");
    // An id that was not written is null, not an empty string.
    EXPECT_EQ(n->getPublicId(), nullptr);
}

TEST_F(DTDScannerTest, InternalSubsetEnds) {
    // Input that ends between declarations gives false without an exception; the last event is the
    // element, so no end of the subset is signalled.
    EXPECT_FALSE(internalSubset("<!ELEMENT a EMPTY>"));  // end of input
    EXPECT_EQ(rec.events.back(), "elementDecl:a");
    // Runs on the same recorder and grammar as the call above. The stray x is reported and passed
    // over, whereas the stray ">" is reported and also ends the subset.
    EXPECT_FALSE(internalSubset("<!ELEMENT a EMPTY> x <!ELEMENT b EMPTY> > <!ELEMENT c ANY>]"));
    EXPECT_EQ(rec.wfCodes(), (Codes{XMLErrs::InvalidCharacter0xInternalSubset,
                                     XMLErrs::InvalidCharacter0xInternalSubset}));
    EXPECT_EQ(rec.events.back(), "endIntSubset");
    EXPECT_NE(elem("b"), nullptr);
    // This declaration comes after the stray ">" and is not read any more, although the end event
    // was still sent.
    EXPECT_EQ(elem("c"), nullptr);
}

TEST_F(DTDScannerTest, ExternalSubsetWithTextDeclAndExternalParameterEntity) {
    // Gives no version, which an entity's text declaration may omit; the event then carries an
    // empty version.
    rec.entities["pe.ent"] = "<?xml encoding='UTF-8'?><!ELEMENT inner EMPTY>";
    externalSubset("<?xml version='1.0' encoding='UTF-8'?><!ENTITY % pe SYSTEM 'pe.ent'>%pe;<!ELEMENT after ANY>");
    // The padding spaces of the entity and its text declaration.
    std::vector<std::string> got = rec.events;
    EXPECT_EQ(got, (std::vector<std::string>{"startExtSubset", "textDecl:1.0|UTF-8", "entityDecl:%pe",
                                             "startInput:pe.ent", "textDecl:|UTF-8", "elementDecl:inner",
                                             "ws:1", "endInput:pe.ent", "elementDecl:after", "endExtSubset"}))
        << ::testing::PrintToString(got);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_TRUE(elem("inner")->isExternal());
    EXPECT_TRUE(elem("after")->isExternal());
    const DTDEntityDecl* pe = dtd->getPEntityDeclPool()->getByKey(u"pe");
    EXPECT_TRUE(pe->isExternal());
    // The base is the source that contains the declaration, not the document, because a relative
    // system id is resolved against the place where it was written.
    EXPECT_EQ(narrow(pe->getBaseURI()), "ext.dtd");
}

TEST_F(DTDScannerTest, EndInputSourceAlsoWhenTheEntityEndsByAnException) {
    // The second argument turns the first fatal error into an exception, which has to unwind
    // through the entity that is open at that moment.
    configure(true, true);
    rec.entities["bad.ent"] = "<!ELEMENT ok EMPTY><!BOGUS>";
    mgr().reset();
    pushBytes("<r/>", u"doc.xml", nullptr, false);
    makeDTDScanner();
    // Reader numbers are noted before and after the subset is pushed, so that the current reader
    // can be identified once the exception has passed.
    const XMLSize_t docReader = mgr().getCurrentReaderNum();
    // Built by hand instead of through externalSubset, because the test needs the number of the
    // subset's reader.
    pushBytes("<!ENTITY % bad SYSTEM 'bad.ent'>\n%bad;<!ELEMENT never EMPTY>", u"ext.dtd", &subsetEntity, true);
    const XMLSize_t extReader = mgr().getCurrentReaderNum();
    bool thrown = false;
    try {
        dtd->scanExtSubsetDecl(false, true);
    } catch (const XMLErrs::Codes code) {
        // The fatal error arrives as a bare error code, not as an exception object, hence the type
        // in the catch clause.
        thrown = true;
        EXPECT_EQ(code, XMLErrs::MarkupDeclarationExpected);
    }
    EXPECT_TRUE(thrown);
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.back(), "endInput:bad.ent");
    // The entity's reader is gone when the handler hears of its end.
    EXPECT_EQ(mgr().getCurrentReaderNum(), extReader);
    // Confirms that the numbers differ; otherwise the comparison above would prove nothing about
    // which reader is current.
    EXPECT_NE(docReader, extReader);
    // The declaration before the error was stored, while the one after the reference was not
    // reached.
    EXPECT_NE(elem("ok"), nullptr);
    EXPECT_EQ(elem("never"), nullptr);
}

TEST_F(DTDScannerTest, ExternalParameterEntityEndingInItsTextDeclaration) {
    // Stops before the closing "?>", so the entity runs out while its text declaration is still
    // being read.
    rec.entities["t.ent"] = "<?xml encoding='UTF-8'";
    externalSubset("<!ENTITY % t SYSTEM 't.ent'>%t;<!ELEMENT after EMPTY>");
    EXPECT_TRUE(rec.has(XMLErrs::PartialMarkupEntityValue));
    // The subset goes on after the reference, so damage inside one entity does not swallow the
    // declarations behind it.
    EXPECT_NE(elem("after"), nullptr);
    EXPECT_EQ(rec.events.back(), "endExtSubset");
}

TEST_F(DTDScannerTest, UnresolvableExternalParameterEntityThrows) {
    // The recorder has no text for this id and default resolution is off, so nothing is left to
    // open.
    EXPECT_THROW(externalSubset("<!ENTITY % pe SYSTEM 'missing.ent'>%pe;"), RuntimeException);
}

// ---------------------------------------------------------------------------
// Malformed declarations: the exact codes
// ---------------------------------------------------------------------------
struct ErrorCase {
    // For an internal case the loop adds the closing bracket itself; an external one is used as it
    // stands. The codes in wf are complete and in order of reporting.
    const char* text;
    bool internal;
    Codes wf;
};

TEST_F(DTDScannerTest, MalformedDeclarationCodes) {
    // Several rows list a chain: "<!ENTITY e>" lacks the space after the name, then an id keyword,
    // then a value, and each step reports its own code. An empty list means that nothing is
    // expected, as for the undeclared &nope;, which is a matter of validity and stays silent here
    // because validation is off.
    const ErrorCase cases[] = {
        {"<!- x>", true, {XMLErrs::CommentStart}},
        {"<![INCLUDE[ ]]>", true, {XMLErrs::ConditionalSectionInternalSubset}},
        {"<![FOO[ ]]>", false, {XMLErrs::ExpectedINCLUDEIGNOREPoint}},
        {"<![INCLUDE <!ELEMENT a EMPTY>]]>", false, {XMLErrs::ExpectedFollowINCLUDEIGNORE}},
        {"<!FOO>", true, {XMLErrs::MarkupDeclarationExpected}},
        {"<x>", true, {XMLErrs::MarkupDeclarationExpected}},
        {"<?xml version='1.0' encoding='UTF-8'?>", true, {XMLErrs::TEXTDeclarationIllegalPoint}},
        {"<!ELEMENT>", true, {XMLErrs::WhitespaceExpected, XMLErrs::ElementNameExpected}},
        {"<!ELEMENT a (b) x>", true, {XMLErrs::UnterminatedElementDeclaration}},
        {"<!ELEMENT a b>", true, {XMLErrs::ExpectedContentSpecificationElement}},
        {"<!ELEMENT a (#PCDATA|b)>", true, {XMLErrs::Expected}},
        {"<!ELEMENT a (#PCDATA*)>", true, {XMLErrs::IllegalRepetitionElementsMixedContentModel}},
        {"<!ELEMENT a (#PCDATA|b*)*>", true, {XMLErrs::IllegalRepetitionElementsMixedContentModel}},
        {"<!ELEMENT a (#PCDATA|b,c)*>", true, {XMLErrs::MixedContentModelNotTerminatedProperly}},
        {"<!ELEMENT a (#PCDATA|)>", true, {XMLErrs::ElementNameExpected}},
        {"<!ELEMENT a (b,c|d)>", true, {XMLErrs::Expected3}},
        {"<!ELEMENT a (b|c,d)>", true, {XMLErrs::ExpectedContentModelElement}},
        {"<!ELEMENT a (b c)>", true, {XMLErrs::Expected2}},
        {"<!ELEMENT a (b *)>", true, {XMLErrs::UnexpectedWhitespace}},
        {"<!ELEMENT a ()>", true, {XMLErrs::ElementNameExpected}},
        {"<!ATTLIST>", true, {XMLErrs::WhitespaceExpected}},
        {"<!ATTLIST a 1 CDATA #IMPLIED>", true, {XMLErrs::AttributeNameExpected}},
        {"<!ATTLIST a b FOO #IMPLIED>", true, {XMLErrs::ExpectedTypeAttributeElement}},
        {"<!ATTLIST a b ENTITX #IMPLIED>", true, {XMLErrs::ExpectedTypeAttributeElement}},
        {"<!ATTLIST a b NOTATION x) #IMPLIED>", true, {XMLErrs::Expected5}},
        {"<!ATTLIST a b (x|) #IMPLIED>", true, {XMLErrs::ExpectedEnumerationValueAttribute}},
        {"<!ATTLIST a b (x y) #IMPLIED>", true, {XMLErrs::Expected4}},
        {"<!ATTLIST a b CDATA x>", true, {XMLErrs::DefaultAttributeDeclarationExpected}},
        {"<!ATTLIST a b CDATA 'x<y'>", true, {XMLErrs::LessThanInAttributeValue}},
        {"<!ATTLIST a b CDATA '&nope;'>", true, {}},
        {"<!ATTLIST a b CDATA '&#;'>", true, {XMLErrs::InvalidCharacterReference}},
        {"<!ATTLIST a b CDATA '&#x;'>", true, {XMLErrs::InvalidCharacterReference}},
        {"<!ATTLIST a b CDATA '&#65a;'>", true, {XMLErrs::NotValidDigitForRadix}},
        {"<!ATTLIST a b CDATA '&#1 ;'>", true, {XMLErrs::UnterminatedCharacterReference}},
        {"<!ATTLIST a b CDATA '&# ;'>", true, {XMLErrs::ExpectedFollowedNumericCharacterValue}},
        {"<!ATTLIST a b CDATA '&;'>", true, {XMLErrs::ExpectedEntityNameReference}},
        {"<!ATTLIST a b CDATA '&amp'>", true, {XMLErrs::UnterminatedEntityReference}},
        {"<!ENTITY>", true, {XMLErrs::WhitespaceExpected, XMLErrs::ParameterEntityNameExpected}},
        {"<!ENTITY e>", true, {XMLErrs::WhitespaceExpected, XMLErrs::SystemPublicIdExpected,
                               XMLErrs::ExpectedLiteralEntityValuePublicSystem}},
        {"<!ENTITY e 'v' x>", true, {XMLErrs::UnterminatedEntityDeclaration}},
        {"<!ENTITY e SYSTEM 'u' NDATA>", true, {XMLErrs::WhitespaceExpected, XMLErrs::NotationNameExpected,
                                                XMLErrs::ExpectedLiteralEntityValuePublicSystem}},
        {"<!ENTITY e SYSTEM 'u' FOO n>", true, {XMLErrs::NDATAExpected,
                                                XMLErrs::ExpectedLiteralEntityValuePublicSystem}},
        {"<!ENTITY % e SYSTEM 'u' NDATA n>", true, {XMLErrs::NDATAIllegalParameterEntities,
                                                    XMLErrs::ExpectedLiteralEntityValuePublicSystem}},
        {"<!ENTITY e PUBLIC 'p'>", true, {XMLErrs::QuotedStringExpected,
                                          XMLErrs::ExpectedLiteralEntityValuePublicSystem}},
        {"<!ENTITY e PUBLIC 'p{' 's'>", true, {XMLErrs::InvalidCharacter0xPublicId}},
        {"<!ENTITY e PUBLIC 'p''s'>", true, {XMLErrs::WhitespaceExpected}},
        {"<!ENTITY e '&#1;'>", true, {XMLErrs::InvalidCharacterReference}},
        {"<!ENTITY e '&;'>", true, {XMLErrs::ExpectedEntityNameReference}},
        {"<!ENTITY e '&x'>", true, {XMLErrs::UnterminatedEntityReference}},
        {"<!NOTATION>", true, {XMLErrs::WhitespaceExpected}},
        {"<!NOTATION n>", true, {XMLErrs::WhitespaceExpected, XMLErrs::SystemPublicIdExpected}},
        {"<!NOTATION n PUBLIC 'p' x>", true, {XMLErrs::UnterminatedNotationDeclaration}},
        {"<!NOTATION n SYSTEM 's'><!NOTATION n SYSTEM 't'>", true, {XMLErrs::NotationAlreadyBeenDeclared}},
        {"<!-- a -- b -->", true, {XMLErrs::SequenceIllegalComment}},
        {"<? x?>", true, {XMLErrs::ProcessingInstructionNameExpected}},
        {"<?XmL x?>", true, {XMLErrs::PINameCannotStartWithXml}},
        {"<?pi?x>", true, {XMLErrs::UnterminatedProcessingInstruction}},
        {"%;", true, {XMLErrs::ParameterEntityNameExpected}},
        {"%pe", true, {XMLErrs::UnterminatedEntityReference}},
        {"<?xml encoding='UTF-8'?>", false, {}},
        {"<?xml version='2.0' encoding='UTF-8'?>", false, {XMLErrs::UnsupportedXMLVersion}},
        {"<?xml version='1.1' encoding='UTF-8'?>", false, {XMLErrs::UnsupportedXMLVersion}},
        {"<?xml version='1.0'?>", false, {XMLErrs::EncodingDeclarationRequiredTEXTDeclaration}},
        {"<?xml version '1.0'?>", false, {XMLErrs::EqualSignExpected}},
        {"<?xml version=1.0?>", false, {XMLErrs::InvalidXMLVersionDeclaration}},
        {"<?xml encoding='#'?>", false, {XMLErrs::InvalidXMLEncodingDeclaration}},
        {"<?xml encoding='UTF-8' ?", false, {XMLErrs::UnterminatedXMLDeclaration, XMLErrs::PartialMarkupEntityValue}},
        {"<!ELEMENT a EMPTY><?xml encoding='UTF-8'?>", false, {XMLErrs::TEXTDeclarationIllegalPoint}},
        {"x<!ELEMENT a EMPTY>", false, {XMLErrs::InvalidDocumentStructure}},
        {"]]>", false, {XMLErrs::InvalidDocumentStructure, XMLErrs::InvalidDocumentStructure}},
        {"<![INCLUDE[<!ELEMENT a EMPTY>]>", false, {XMLErrs::ExpectedSequenceEndConditionalSection}},
    };
    for (const ErrorCase& c : cases) {
        // A new scanner for each row, as declarations or errors left from the row before would
        // change the codes.
        configure(false);
        // Catching here turns an exception into a failure naming the row, and the remaining rows
        // still run.
        try {
            if (c.internal)
                internalSubset(std::string(c.text) + "]");
            else
                externalSubset(c.text);
        } catch (...) {
            ADD_FAILURE() << "exception from " << c.text;
        }
        EXPECT_EQ(rec.wfCodes(), c.wf) << c.text;
    }
}

TEST_F(DTDScannerTest, UnexpectedEndOfInputInsideConstructsThrows) {
    // No bracket is added and each text breaks off inside a construct. That throws, unlike input
    // that ends between two declarations.
    const char* const cases[] = {"<!ATTLIST a b CDATA #IMPLIED", "<!ATTLIST a b CDATA 'x", "<!-- x",
                                 "<?pi x",                      "<!ENTITY e 'v",         "<!NOTATION n SYSTEM 'x",
                                 "<!ATTLIST a b CDATA '&#12"};
    for (const char* text : cases) {
        configure(false);
        EXPECT_THROW(internalSubset(text), UnexpectedEOFException) << text;
    }
    // At the end of an entity rather than of all input.
    configure(false);
    // The inner "]]>" closes just the nested section, so the ignored one is still open when the
    // subset ends. The document below still has input, so this is an error code and not an
    // end-of-input exception.
    externalSubset("<![IGNORE[ <![ x ]]> ");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::PartialMarkupEntityValue});
}

// ---------------------------------------------------------------------------
// Edge cases of the declarations
// ---------------------------------------------------------------------------
TEST_F(DTDScannerTest, ElementDeclaredTwiceKeepsTheFirstModel) {
    // The second declaration is parsed in full although its model is thrown away.
    internalSubset("<!ELEMENT a (b)><!ELEMENT a (c|d)*>]");
    EXPECT_EQ(model("a"), "(b)");
    // Index 0 is the start of the subset and 1 the first declaration, so 2 is the repeated one.
    EXPECT_EQ(rec.events[2], "elementDecl:a ignored");
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::ElementAlreadyBeenDeclared});
    EXPECT_NE(elem("c"), nullptr);  // names in the dropped model are still noted
}

TEST_F(DTDScannerTest, EntityDeclaredTwiceFirstBinds) {
    // Repeating an entity is no error of any kind: the first declaration binds, and lt is bound
    // from the start by the predefined entities.
    internalSubset("<!ENTITY e 'one'><!ENTITY e 'two'><!ENTITY lt 'LT'><!ENTITY % p 'a'><!ENTITY % p 'b'>]");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(narrow(entity("e")->getValue()), "one");
    EXPECT_TRUE(entity("lt")->getIsSpecialChar());
    EXPECT_EQ(narrow(entity("lt")->getValue()), "<");
    EXPECT_EQ(narrow(dtd->getPEntityDeclPool()->getByKey(u"p")->getValue()), "a");
    // Dropped declarations are still reported, with the ignored flag, so a handler sees what the
    // text contained.
    const std::vector<std::string> expected = {"startIntSubset",       "entityDecl:e", "entityDecl:e ignored",
                                               "entityDecl:lt ignored", "entityDecl:%p", "entityDecl:%p ignored",
                                               "endIntSubset"};
    EXPECT_EQ(rec.events, expected);
}

TEST_F(DTDScannerTest, ParameterFlagFollowsThePercentSign) {
    // The repeated g follows a parameter entity and is then dropped; neither may change the flag
    // of the g that was stored first.
    internalSubset("<!ENTITY g 'x'><!ENTITY % p 'y'><!ENTITY g 'z'>]");
    EXPECT_FALSE(entity("g")->getIsParameter());
    EXPECT_TRUE(dtd->getPEntityDeclPool()->getByKey(u"p")->getIsParameter());
}

TEST_F(DTDScannerTest, MixedContent) {
    internalSubset("<!ELEMENT a (#PCDATA|b|c)><!ELEMENT d (#PCDATA)><!ELEMENT e (#PCDATA)*>"
                   "<!ELEMENT f ( #PCDATA | b | c )*>]");
    // One code for four declarations: with names in the group the closing "*" is required, so a is
    // at fault, while d and e hold #PCDATA alone and may go without or with it.
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::Expected});
    EXPECT_EQ(elem("a")->getModelType(), DTDElementDecl::Mixed_Simple);
    const ContentSpecNode* tree = elem("a")->getContentSpec();
    ASSERT_NE(tree, nullptr);
    // The tree of a is built as though the "*" had been there, which is why its model equals that
    // of f at the end of the test.
    EXPECT_EQ(tree->getType(), ContentSpecNode::ZeroOrMore);
    // A right-leaning chain: choice(#PCDATA, choice(b, c)).
    const ContentSpecNode* top = tree->getFirst();
    EXPECT_EQ(top->getType(), ContentSpecNode::Choice);
    // The #PCDATA leaf is recognised by its reserved id in the URI field.
    EXPECT_EQ(top->getFirst()->getElement()->getURI(), XMLElementDecl::fgPCDataElemId);
    EXPECT_EQ(top->getSecond()->getType(), ContentSpecNode::Choice);
    EXPECT_EQ(narrow(top->getSecond()->getFirst()->getElement()->getRawName()), "b");
    EXPECT_EQ(narrow(top->getSecond()->getSecond()->getElement()->getRawName()), "c");
    // No star was written, so no repetition node is put around the single leaf; e, with the star,
    // gets one.
    EXPECT_EQ(elem("d")->getContentSpec()->getType(), ContentSpecNode::Leaf);
    EXPECT_EQ(elem("e")->getContentSpec()->getType(), ContentSpecNode::ZeroOrMore);
    EXPECT_EQ(model("f"), model("a"));
}

// The same text is read twice: the validating scanner reports the repeated b once, the other
// reports nothing.
TEST_F(DTDScannerTest, DuplicateNamesInMixedContentAreAValidityError) {
    internalSubset("<!ELEMENT a (#PCDATA|b|b)*>]");
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::ElementTypesDuplicatedInMixedModel});
    configure(false);
    internalSubset("<!ELEMENT a (#PCDATA|b|b)*>]");
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(DTDScannerTest, ChildrenContentShapes) {
    // Together these cover plain sequences, repetition on groups and on names, redundant
    // parentheses and an explicit inner group.
    internalSubset("<!ELEMENT a (b,c,d)><!ELEMENT e ((b|c)+,d?)*><!ELEMENT f (((b)))><!ELEMENT g (b*)>"
                   "<!ELEMENT h ((b,c),d)>]");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(model("a"), "(b,c,d)");
    const ContentSpecNode* a = elem("a")->getContentSpec();
    // Flat lists lean to the right: (b,c,d) becomes sequence(b, sequence(c, d)), so first is a
    // leaf and second the rest of the list.
    EXPECT_EQ(a->getType(), ContentSpecNode::Sequence);
    EXPECT_EQ(a->getFirst()->getType(), ContentSpecNode::Leaf);
    EXPECT_EQ(a->getSecond()->getType(), ContentSpecNode::Sequence);
    EXPECT_EQ(a->getSecond()->getSecond()->getType(), ContentSpecNode::Leaf);
    // From the outside in: "*" around a sequence, whose first part is "+" around the choice and
    // whose second part is "?" around d.
    const ContentSpecNode* e = elem("e")->getContentSpec();
    EXPECT_EQ(e->getType(), ContentSpecNode::ZeroOrMore);
    EXPECT_EQ(e->getFirst()->getType(), ContentSpecNode::Sequence);
    EXPECT_EQ(e->getFirst()->getFirst()->getType(), ContentSpecNode::OneOrMore);
    EXPECT_EQ(e->getFirst()->getSecond()->getType(), ContentSpecNode::ZeroOrOne);
    // Parentheses around a single name leave no trace in the tree; three pairs still give a bare
    // leaf.
    EXPECT_EQ(elem("f")->getContentSpec()->getType(), ContentSpecNode::Leaf);
    EXPECT_EQ(elem("g")->getContentSpec()->getType(), ContentSpecNode::ZeroOrMore);
    // Here the written grouping decides: ((b,c),d) becomes sequence(sequence(b, c), d), the mirror
    // image of the flat list in a.
    const ContentSpecNode* h = elem("h")->getContentSpec();
    EXPECT_EQ(h->getType(), ContentSpecNode::Sequence);
    EXPECT_EQ(h->getFirst()->getType(), ContentSpecNode::Sequence);
    EXPECT_EQ(h->getSecond()->getType(), ContentSpecNode::Leaf);
    EXPECT_EQ(elem("a")->getModelType(), DTDElementDecl::Children);
}

TEST_F(DTDScannerTest, AttributeDefaultNormalization) {
    internalSubset(
        "<!ATTLIST a t NMTOKENS '  x   y\t\tz  ' c CDATA 'p\tq&#9;r' "
        "r CDATA 'a&#x10000;&amp;&lt;b' u CDATA '&#X41;' e CDATA '&g;!' i CDATA '\"' id ID #REQUIRED>"
        "<!ENTITY g 'G&#38;lt;'>]");
    // A tokenized type loses its outer spaces, and each inner run of blanks and tabs shrinks to
    // one space.
    EXPECT_EQ(attValue("a", "t"), "x y z");
    // In CDATA a literal tab becomes a space, but the tab written as &#9; survives, because
    // character references are exempt from this replacement.
    EXPECT_EQ(attValue("a", "c"), "p q\tr");
    // U+10000 does not fit one 16-bit unit and is stored as the surrogates 55296 and 56320; the
    // two predefined references after it become plain characters.
    EXPECT_EQ(attValue("a", "r"), "a\\u55296\\u56320&<b");
    // The capital X is reported, yet the number is still read as hexadecimal: 41 is 65, the letter
    // A.
    EXPECT_EQ(attValue("a", "u"), "A");
    EXPECT_EQ(attValue("a", "i"), "\"");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::HexRadixMustUseLowerX});
    // "g" is declared after the list: not found, a validity error.
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::EntityNotFound});
    EXPECT_EQ(elem("a")->getAttDef(u"id")->getDefaultType(), XMLAttDef::Required);
    EXPECT_EQ(elem("a")->getAttDef(u"id")->getType(), XMLAttDef::ID);

    configure(false);
    // This time g is declared first. Its &#38; is replaced when the entity is declared, which
    // leaves G&lt; as the stored value.
    internalSubset("<!ENTITY g 'G&#38;lt;'><!ATTLIST a e CDATA '&g;!' f NMTOKEN ' &g; '>]");
    // Expanding the stored G&lt; gives "G<". The "<" comes from a reference, so it does not count
    // as a literal one in the value, and no error is reported.
    EXPECT_EQ(attValue("a", "e"), "G<!");
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(DTDScannerTest, CharacterReferencesOutOfRange) {
    // U+10FFFF is the highest character, so the first is one too far. The next two are too large
    // for 32 bits and must not wrap round to a valid character; the rest are a lone surrogate, a
    // noncharacter and zero.
    const char* const refs[] = {"&#x110000;", "&#99999999999999999999;", "&#xFFFFFFFFFFFF;", "&#xD800;",
                                "&#xFFFE;", "&#0;"};
    for (const char* ref : refs) {
        configure(false);
        internalSubset(std::string("<!ATTLIST a b CDATA 'x") + ref + "y'>]");
        EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::InvalidCharacterReference}) << ref;
        // The bad reference contributes nothing, and the text on both sides of it is kept.
        EXPECT_EQ(attValue("a", "b"), "xy") << ref;
    }
}

TEST_F(DTDScannerTest, MoreThanAThousandGroupsAreRefused) {
    // Opens 1001 further groups, each inside the one before, after the first group has already
    // read a name.
    std::string nested = "<!ELEMENT a (b";
    for (int i = 0; i < 1001; ++i) nested += ",(b";
    for (int i = 0; i < 1001; ++i) nested += ")";
    nested += ")>]";
    internalSubset(nested);
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::UnterminatedDOCTYPEDeclaration});

    // The same number of groups side by side, none of them deeper than two levels. It is refused
    // as well, so the limit counts groups and not depth.
    std::string siblings = "<!ELEMENT a (b";
    for (int i = 0; i < 1001; ++i) siblings += ",(b)";
    siblings += ")>]";
    configure(false);
    internalSubset(siblings);
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::UnterminatedDOCTYPEDeclaration});

    // With 1000 further groups the declaration passes, which fixes the limit exactly between 1000
    // and 1001.
    std::string justUnder = "<!ELEMENT a (b";
    for (int i = 0; i < 1000; ++i) justUnder += "|(b)";
    justUnder += ")>]";
    configure(false);
    internalSubset(justUnder);
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(DTDScannerTest, XmlSpaceDeclarations) {
    // The attribute must be an enumeration made up of preserve and default, in either order or one
    // alone. CDATA or a third value breaks the rule, but as a matter of validity, so no row
    // expects a well-formedness code.
    struct Case {
        const char* decl;
        bool valid;
    } cases[] = {
        {"(preserve|default) 'preserve'", true}, {"(preserve) #IMPLIED", true},
        {"(default) #IMPLIED", true},            {"(default|preserve) #IMPLIED", true},
        {"CDATA #IMPLIED", false},               {"(preserve|other) #IMPLIED", false},
    };
    for (const Case& c : cases) {
        configure(true);
        internalSubset(std::string("<!ATTLIST a xml:space ") + c.decl + ">]");
        EXPECT_EQ(rec.validityCodes().empty(), c.valid) << c.decl;
        EXPECT_TRUE(rec.wfCodes().empty()) << c.decl;
    }
}

TEST_F(DTDScannerTest, AttributeValidityChecks) {
    // An ID attribute must be #IMPLIED or #REQUIRED, so the default 'x' on i is the fault; the
    // second ID, j, adds no code. The repeated b lies in a second list for the same element.
    internalSubset("<!ATTLIST a i ID 'x' j ID #IMPLIED><!ATTLIST a b CDATA #IMPLIED b CDATA 'dup'>]");
    // Two ID attributes are left to the validator (reported once, before content).
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::IDAttributeIMPLIEDREQUIRED});
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::AttributeAlreadyBeenDeclaredElement});
    // Counted from the back, since the end of the attribute list and the end of the subset follow
    // it.
    EXPECT_EQ(rec.events[rec.events.size() - 3], "attDef:a.b ignored");
    // The first b has no default, and the 'dup' of the dropped definition must not slip into it.
    EXPECT_EQ(elem("a")->getAttDef(u"b")->getValue(), nullptr);
    EXPECT_EQ(elem("a")->getCreateReason(), XMLElementDecl::AttList);
    // Each definition takes the next id.
    EXPECT_EQ(elem("a")->getAttDef(u"i")->getId() + 1, elem("a")->getAttDef(u"j")->getId());

    configure(false);
    internalSubset("<!ATTLIST a i ID 'x' j ID #IMPLIED>]");
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(DTDScannerTest, UnparsedAndExternalEntities) {
    // A notation may consist of a public id alone, whereas the external entity gives both ids. The
    // attribute refers to pic, whose content is not text.
    internalSubset("<!NOTATION gif PUBLIC 'image/gif'><!ENTITY pic SYSTEM 'p.gif' NDATA gif>"
                   "<!ENTITY ext PUBLIC '-//X//EN' 'x.ent'>"
                   "<!ATTLIST a b CDATA '&pic;'>]");
    const DTDEntityDecl* pic = entity("pic");
    ASSERT_NE(pic, nullptr);
    // The NDATA part is what makes the entity unparsed, and it names the notation.
    EXPECT_TRUE(pic->isUnparsed());
    EXPECT_EQ(narrow(pic->getNotationName()), "gif");
    EXPECT_EQ(narrow(entity("ext")->getPublicId()), "-//X//EN");
    EXPECT_EQ(narrow(entity("ext")->getSystemId()), "x.ent");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::UnparsedEntityReferenceInvalidPoint});
    EXPECT_EQ(narrow(grammar->getNotationDecl(u"gif")->getPublicId()), "image/gif");
    EXPECT_EQ(grammar->getNotationDecl(u"gif")->getSystemId(), nullptr);

    configure(false);
    rec.entities["x.ent"] = "<?xml encoding='UTF-8'?>X";
    internalSubset("<!ENTITY ext SYSTEM 'x.ent'><!ATTLIST a b CDATA '[&ext;]'>]");
    // Reporting the reference does not stop the expansion: the entity is still read, its text
    // declaration is dropped, and X lands between the brackets.
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::ExternalEntityInAttributeValue});
    EXPECT_EQ(attValue("a", "b"), "[X]");
}


TEST_F(DTDScannerTest, ExternalIdKinds) {
    // The kind decides how much must follow PUBLIC: External demands a system id, Either takes one
    // if present, and Public stops after the public id, leaving sys empty even when 's' is there.
    struct Case {
        const char* text;
        DTDScanner::IDTypes kind;
        bool ok;
        const char* pub;
        const char* sys;
        Codes wf;
    } cases[] = {
        {"SYSTEM 's'", DTDScanner::IDType_External, true, "", "s", {}},
        {"PUBLIC 'p' 's'", DTDScanner::IDType_External, true, "p", "s", {}},
        {"PUBLIC 'p'>", DTDScanner::IDType_External, false, "p", "", {XMLErrs::QuotedStringExpected}},
        {"PUBLIC 'p'>", DTDScanner::IDType_Either, true, "p", "", {}},
        {"PUBLIC 'p' 's'", DTDScanner::IDType_Either, true, "p", "s", {}},
        {"PUBLIC 'p' 's'", DTDScanner::IDType_Public, true, "p", "", {}},
        {"SYSTEM 's'", DTDScanner::IDType_Public, false, "", "", {XMLErrs::PublicIdExpected}},
        {"PUBLIC>", DTDScanner::IDType_Either, false, "", "", {XMLErrs::WhitespaceExpected}},
        {"OTHER 's'", DTDScanner::IDType_Either, false, "", "", {XMLErrs::SystemPublicIdExpected}},
    };
    for (const Case& c : cases) {
        configure(false);
        mgr().reset();
        // No subset is opened, because scanId is called directly at the start of the text. The ">"
        // in some rows gives it something to look at where an id is missing, instead of the end of
        // the input.
        pushBytes(c.text, u"doc.xml", nullptr, false);
        makeDTDScanner();
        XMLBuffer pub, sys;
        EXPECT_EQ(dtd->scanId(pub, sys, c.kind), c.ok) << c.text;
        EXPECT_EQ(narrow(pub.getRawBuffer()), c.pub) << c.text;
        EXPECT_EQ(narrow(sys.getRawBuffer()), c.sys) << c.text;
        EXPECT_EQ(rec.wfCodes(), c.wf) << c.text;
    }
}

// ---------------------------------------------------------------------------
// Parameter entities
// ---------------------------------------------------------------------------
TEST_F(DTDScannerTest, ParameterEntitiesInsideAndOutsideLiterals) {
    // References inside declarations are permitted because this is an external subset; the next
    // test puts one into an internal subset, where it is an error.
    externalSubset("<!ENTITY % t 'CDATA'><!ENTITY % v \"'d'\"><!ENTITY % m 'b|c'>"
                   "<!ATTLIST a x %t; %v;><!ELEMENT a (%m;)*>"
                   "<!ENTITY % in 'i'><!ENTITY lit 'a%in;b'><!ENTITY % pre 'NMTOK'>"
                   "<!ATTLIST a y %pre;EN #IMPLIED>");
    // The stored value of v includes the apostrophes, so the delimiters of the default come from
    // the entity.
    EXPECT_EQ(attValue("a", "x"), "d");
    EXPECT_EQ(model("a"), "(b|c)*");
    // Inside a literal the replacement text has no padding; outside it has a
    // space on each side, so it cannot join with the name that follows.
    EXPECT_EQ(narrow(entity("lit")->getValue()), "aib");
    // Joined directly, %pre;EN would spell NMTOKEN. With the padding the scanner reads NMTOK
    // followed by a space, which is not an attribute type.
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::ExpectedTypeAttributeElement});
}

TEST_F(DTDScannerTest, ParameterEntityReferencesInInternalSubsetMarkup) {
    internalSubset("<!ENTITY % t 'CDATA'><!ATTLIST a x %t; #IMPLIED>]");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::PEReferenceInsideMarkupInInternalSubset});
    // The error does not stop the replacement, so the type from the entity still takes effect.
    EXPECT_EQ(elem("a")->getAttDef(u"x")->getType(), XMLAttDef::CData);
}

TEST_F(DTDScannerTest, ParameterEntitiesBetweenDeclarationsInInternalSubset) {
    // Between declarations a reference is permitted in an internal subset too, and it may bring in
    // whole declarations.
    internalSubset("<!ENTITY % decls '<!ELEMENT a EMPTY><!ELEMENT b ANY>'>%decls;<!ELEMENT c EMPTY>]");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_TRUE(elem("a")->isExternal());  // read from an entity
    EXPECT_FALSE(elem("c")->isExternal());
    EXPECT_NE(elem("b"), nullptr);
}

TEST_F(DTDScannerTest, UndeclaredParameterEntity) {
    // A matter of validity, so the same text reports nothing once validation is off.
    internalSubset("%nope;<!ELEMENT a EMPTY>]");
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::EntityNotFound});
    configure(false);
    internalSubset("%nope;<!ELEMENT a EMPTY>]");
    EXPECT_TRUE(rec.errors.empty());
}

TEST_F(DTDScannerTest, RecursiveParameterEntities) {
    // &#37; is the percent sign, so a holds the text "%b;" without any reference being followed at
    // declaration time. The loop shows up on use: a opens b, and b asks for a, which is still
    // open.
    internalSubset("<!ENTITY % a '&#37;b;'><!ENTITY % b '&#37;a;'>%a;<!ELEMENT after EMPTY>]");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::RecursiveEntityExpansion});
    // Only the reference that closes the circle is refused; reading continues behind it.
    EXPECT_NE(elem("after"), nullptr);

    configure(false);
    externalSubset("<!ENTITY % s '&#37;s;'><!ELEMENT a (%s;)>");
    // The refused reference leaves the group without a name, so further codes may follow and only
    // this one is looked for.
    EXPECT_TRUE(rec.has(XMLErrs::RecursiveEntityExpansion));

    configure(false);
    // The same circle through an external source: the file's whole content is a reference to
    // itself.
    rec.entities["self.ent"] = "%self;";
    externalSubset("<!ENTITY % self SYSTEM 'self.ent'>%self;<!ELEMENT after EMPTY>");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::RecursiveEntityExpansion});
    EXPECT_NE(elem("after"), nullptr);
    EXPECT_EQ(rec.events.back(), "endExtSubset");
}

TEST_F(DTDScannerTest, ReplacementTextThatBreaksNesting) {
    // A declaration that starts in the entity and ends outside it.
    internalSubset("<!ENTITY % open '<!ELEMENT a'>%open; EMPTY><!ELEMENT b EMPTY>]");
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::PartialMarkupParameterEntityReplacementText});
    // One that starts outside and ends in the entity: a validity error.
    configure(true);
    // The replacement supplies the ">" of a declaration opened outside it. This is the reverse of
    // the case above, and it breaks validity instead of well-formedness.
    externalSubset("<!ENTITY % close 'EMPTY>'><!ELEMENT a %close;<!ELEMENT b EMPTY>");
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::PartialMarkupParameterEntityReplacementText});
    EXPECT_TRUE(rec.wfCodes().empty());
    // An external entity that ends inside a declaration.
    configure(false);
    rec.entities["half.ent"] = "<!ELEMENT a ";
    externalSubset("<!ENTITY % half SYSTEM 'half.ent'>%half;EMPTY><!ELEMENT b EMPTY>");
    // Other codes may come from the stray "EMPTY>" left in the subset, so only this one is
    // required.
    EXPECT_TRUE(rec.has(XMLErrs::PartialMarkupEntityValue));
    EXPECT_NE(elem("b"), nullptr);
    // A group closed in another entity than the one that opened it.
    configure(true);
    externalSubset("<!ENTITY % g '(b'><!ELEMENT a %g;,c)>");
    EXPECT_EQ(rec.validityCodes(), Codes{XMLValid::PartialMarkupParameterEntityReplacementText});
    // Split across two entities, the group is reported but still yields a complete model.
    EXPECT_EQ(model("a"), "(b,c)");
}

// ---------------------------------------------------------------------------
// Conditional sections
// ---------------------------------------------------------------------------
TEST_F(DTDScannerTest, ConditionalSections) {
    // The keywords come from entities, and a section may sit inside another one. In the ignored
    // part the nested "]]>" must not end the outer section, and the extra "]" in front of the last
    // "]]>" must not hide it.
    externalSubset("<!ENTITY % on 'INCLUDE'><!ENTITY % off 'IGNORE'>"
                   "<![%on;[<!ELEMENT a EMPTY><![ INCLUDE [<!ELEMENT b EMPTY>]]>]]>"
                   "<![%off;[<!ELEMENT c EMPTY><![INCLUDE[<!ELEMENT d EMPTY>]]> ]]]>"
                   "<!ELEMENT e EMPTY>");
    EXPECT_TRUE(rec.errors.empty()) << ::testing::PrintToString(rec.wfCodes());
    EXPECT_NE(elem("a"), nullptr);
    EXPECT_NE(elem("b"), nullptr);
    EXPECT_EQ(elem("c"), nullptr);
    // The INCLUDE keyword has no effect here, because the section around it is ignored as plain
    // text.
    EXPECT_EQ(elem("d"), nullptr);
    EXPECT_NE(elem("e"), nullptr);
    EXPECT_EQ(rec.events.back(), "endExtSubset");
}

TEST_F(DTDScannerTest, ConditionalSectionsSplitAcrossParameterEntities) {
    struct Case {
        const char* subset;
        bool improper;  // "<![", "[" and "]]>" not all in one entity
    };
    const Case cases[] = {
        // The keyword alone may come from an entity.
        {"<!ENTITY % e 'INCLUDE'><![ %e; [<!ATTLIST doc a1 CDATA 'v1'>]]>", false},
        {"<!ENTITY % e 'IGNORE'><![ %e; [<!ATTLIST doc a1 CDATA 'v1'>]]>", false},
        // So may a whole section.
        {"<!ENTITY % e '<![INCLUDE[<!ATTLIST doc a1 CDATA \"v1\">]]>'>%e;", false},
        {"<!ENTITY % e '<![IGNORE[<!ATTLIST doc a1 CDATA \"v1\">]]>'>%e;", false},
        // The keyword and the "[" in an entity, the "<![" and "]]>" outside.
        {"<!ENTITY % e 'INCLUDE['><![ %e; <!ATTLIST doc a1 CDATA 'v1'> ]]>", true},
        {"<!ENTITY % e 'IGNORE['><![ %e; <!ATTLIST doc a1 CDATA 'v1'> ]]>", true},
        // The "]]>" in an entity (an ignored section takes no references).
        {"<!ENTITY % e ']]>'><![INCLUDE[<!ATTLIST doc a1 CDATA 'v1'> %e;", true},
    };
    for (const Case& c : cases) {
        // Adds the subset to the message of any failure in this round, including failures raised
        // inside the helper.
        SCOPED_TRACE(c.subset);
        configure(true);
        // Ordinary declarations before and after the case show that the scan enters and leaves the
        // section cleanly enough to report nothing else.
        externalSubset(std::string("<!ELEMENT doc (#PCDATA)>") + c.subset + "<!ELEMENT end EMPTY>");
        EXPECT_TRUE(rec.wfCodes().empty()) << ::testing::PrintToString(rec.wfCodes());
        EXPECT_EQ(rec.validityCodes(),
                  c.improper ? Codes{XMLValid::PartialMarkupParameterEntityReplacementText} : Codes{});
        // Only a validating scanner reports it.
        configure(false);
        externalSubset(std::string("<!ELEMENT doc (#PCDATA)>") + c.subset + "<!ELEMENT end EMPTY>");
        EXPECT_TRUE(rec.errors.empty()) << ::testing::PrintToString(rec.wfCodes());
    }
    // The declarations of the improperly nested include section are read.
    configure(true);
    externalSubset("<!ELEMENT doc (#PCDATA)><!ENTITY % e 'INCLUDE['><![ %e; <!ATTLIST doc a1 CDATA 'v1'> ]]>");
    EXPECT_EQ(attValue("doc", "a1"), "v1");
    EXPECT_EQ(rec.events.back(), "endExtSubset");
}

TEST_F(DTDScannerTest, UnterminatedConditionalSections) {
    externalSubset("<![INCLUDE[<!ELEMENT a EMPTY>");
    // In an included section declarations are read as usual, so the missing "]]>" is noticed
    // between declarations and has a code of its own.
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::ExpectedSequenceEndConditionalSection});
    EXPECT_NE(elem("a"), nullptr);
    configure(false);
    externalSubset("<![IGNORE[<!ELEMENT a EMPTY>");
    // While ignoring, the scanner is still skipping text when the entity runs out, so the code is
    // the general one for markup cut off by the end of an entity.
    EXPECT_EQ(rec.wfCodes(), Codes{XMLErrs::PartialMarkupEntityValue});
    EXPECT_EQ(elem("a"), nullptr);
}

TEST_F(DTDScannerTest, DeeplyNestedConditionalSections) {
    // Deep enough to exhaust the stack if each nested section cost a level of recursion.
    const int depth = 100000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<![INCLUDE[";
    text += "<!ELEMENT a EMPTY>";
    for (int i = 0; i < depth; ++i) text += "]]>";
    externalSubset(text);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_NE(elem("a"), nullptr);

    configure(false);
    // One section is opened here and 100000 more in the loop; the last "]]>" below is the one that
    // closes the first. Had the count been off, b would be missing or errors would appear.
    std::string ignored = "<![IGNORE[";
    for (int i = 0; i < depth; ++i) ignored += "<![";
    for (int i = 0; i < depth; ++i) ignored += "]]>";
    ignored += "]]><!ELEMENT b EMPTY>";
    externalSubset(ignored);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_NE(elem("b"), nullptr);
}

// ---------------------------------------------------------------------------
// Huge and deep content models
// ---------------------------------------------------------------------------
TEST_F(DTDScannerTest, HugeSequenceOfLeaves) {
    // Large enough that recursing once per name could overflow the stack, whether in parsing,
    // formatting, building the model or destroying the tree.
    const size_t n = 100000;
    std::string text = "<!ELEMENT r (a";
    // Starts at 1 because the first a is already in the text.
    for (size_t i = 1; i < n; ++i) text += ",a";
    text += ")>]";
    configure(false);
    internalSubset(text);
    EXPECT_TRUE(rec.errors.empty());
    DTDElementDecl* r = elem("r");
    ASSERT_NE(r, nullptr);
    // Right-leaning: sequence(a, sequence(a, ... sequence(a, a))).
    const ContentSpecNode* node = r->getContentSpec();
    size_t leaves = 0;
    // Walks down in a loop, as the test itself should not recurse 100000 levels.
    while (node->getType() == ContentSpecNode::Sequence) {
        EXPECT_EQ(node->getFirst()->getType(), ContentSpecNode::Leaf);
        ++leaves;
        node = node->getSecond();
    }
    // The final second child is a leaf that the loop does not count, hence the added 1: for three
    // names there are two sequences and three leaves.
    EXPECT_EQ(leaves + 1, n);
    // One character for each of the n names, n - 1 commas and two parentheses make 2n + 1, here
    // 200001.
    EXPECT_EQ(narrow(r->getFormattedContentModel()).size(), 2 * n + 1);
    XMLContentModel* cm = r->getContentModel();
    EXPECT_NE(cm, nullptr);
}

TEST_F(DTDScannerTest, DeeplyNestedGroupsAtTheStart) {
    // "(" that open a group before its first name do not recurse.
    const size_t n = 100000;
    // For n = 2 the text is ((a,b),b). Groups opened before the first name also escape the limit
    // of a thousand that applies to later ones.
    std::string text = "<!ELEMENT r ";
    for (size_t i = 0; i < n; ++i) text += "(";
    text += "a";
    for (size_t i = 0; i < n; ++i) text += ",b)";
    text += ">]";
    configure(false);
    internalSubset(text);
    EXPECT_TRUE(rec.errors.empty());
    DTDElementDecl* r = elem("r");
    ASSERT_NE(r, nullptr);
    size_t depthSeen = 0;
    // The tree leans to the left, so the walk follows the first child, and each level stands for
    // one written group.
    for (const ContentSpecNode* node = r->getContentSpec(); node->getType() == ContentSpecNode::Sequence;
         node = node->getFirst())
        ++depthSeen;
    EXPECT_EQ(depthSeen, n);
    const std::string formatted = narrow(r->getFormattedContentModel());
    // Counting the letter b proves that each level was printed, without relying on the exact
    // parentheses. The cast matches the signed result of std::count.
    EXPECT_EQ(std::count(formatted.begin(), formatted.end(), 'b'), static_cast<long>(n));
}

TEST_F(DTDScannerTest, SubsetReadByItselfEndsForTheHandler) {
    // No document below the subset, as when a grammar is loaded: the end of
    // the input ends the subset.
    mgr().reset();
    makeDTDScanner();
    // Pushed directly onto an empty stack, unlike in externalSubset, so no other reader can take
    // over when this one ends.
    pushBytes("<!ELEMENT a EMPTY>", u"ext.dtd", &subsetEntity, true);
    dtd->scanExtSubsetDecl(false, true);
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"startExtSubset", "elementDecl:a", "endExtSubset"}));
}

TEST_F(DTDScannerTest, EntityThatEndsRightAfterAReferenceToAnInternalOne) {
    // The internal entity ends, and with it the entity that referred to it
    // last: the end of the outer one is still signalled.
    externalSubset("<!ENTITY % e '<!ELEMENT a EMPTY>'>%e;");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_NE(elem("a"), nullptr);
    EXPECT_EQ(rec.events.back(), "endExtSubset");
    // The subset's reader is gone as well, and the document beneath is next to be read.
    EXPECT_EQ(mgr().getCurrentReader()->getSystemId(), std::u16string(u"doc.xml"));
    configure(true);
    // The same situation one level further in: an external entity whose last characters are the
    // reference to an internal one.
    rec.entities["pe.ent"] = "<!ENTITY % e '<!ELEMENT a EMPTY>'>%e;";
    externalSubset("<!ENTITY % pe SYSTEM 'pe.ent'>%pe;<!ELEMENT b EMPTY>");
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_NE(elem("a"), nullptr);
    EXPECT_NE(elem("b"), nullptr);
    // The first two ws:1 are the spaces in front of the texts of pe and e. The ws:2 joins the two
    // spaces behind them, because both entities end at the same place; the end of pe.ent is
    // reported before b is declared.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"startExtSubset", "entityDecl:%pe", "startInput:pe.ent",
                                                    "ws:1", "entityDecl:%e", "ws:1", "elementDecl:a", "ws:2",
                                                    "endInput:pe.ent", "elementDecl:b", "endExtSubset"}));
}

}  // namespace
