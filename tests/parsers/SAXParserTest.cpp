/*
 * Drives a SAXParser with short documents and direct calls, then compares what its handlers
 * receive and its getters return with fixed expectations. Document text goes through a DocSource
 * into the parser, whose scanner produces events that a recorder keeps as strings such as
 * "start:b". Several tests also look at the scanner behind the parser, because handlers, resolvers
 * and validators are attached there and must be carried over, refused or dropped when something is
 * replaced. Small helper classes count validators, resolver calls and elements, so ownership and
 * delivery can be checked by number. The platform has to be initialised before the first parser is
 * built and terminated after the last is gone.
 */
#include "parsers/SAXTestSupport.hpp"
#include "support/NullDocumentHandler.hpp"

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/parsers/SAXParser.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace saxtest;

namespace {

// Each test gets its own fixture object, so settings, recorded events and the replaced scanner of
// one test don't carry over to the next.
class SAXParserTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any fixture creates its parser; the matching Terminate
    // runs after the last fixture has been destroyed.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // The recorder is both document handler and error handler. No DTD handler or entity resolver
    // is set, so tests that need one install it themselves.
    void SetUp() override {
        parser.reset(new SAXParser());
        parser->setDocumentHandler(&rec);
        parser->setErrorHandler(&rec);
    }

    // Clears the recorded events first, so the result holds one document's events even when a test
    // parses twice. rec.errors is not cleared and keeps growing. The list is returned by value and
    // stays unchanged if rec records more later.
    std::vector<std::string> parse(const std::string& text) {
        rec.events.clear();
        DocSource src(text);
        parser->parse(src);
        return rec.events;
    }

    // Declared before the parser so that it is destroyed after it: the parser holds a plain
    // pointer to this recorder.
    SAX1Recorder rec;
    std::unique_ptr<SAXParser> parser;
};

// Fixes the values that a parser has when nothing but its handlers has been set. Other tests rely
// on them: EntityHandler and option tests start from here, and UseScannerKeepsSettingsAndHandlers
// picks values that differ from these.
TEST_F(SAXParserTest, DefaultsAreTheScannersOwn) {
    EXPECT_EQ(parser->getValidationScheme(), SAXParser::Val_Never);
    EXPECT_FALSE(parser->getDoNamespaces());
    EXPECT_FALSE(parser->getDoSchema());
    EXPECT_FALSE(parser->getValidationSchemaFullChecking());
    EXPECT_TRUE(parser->getIdentityConstraintChecking());
    EXPECT_TRUE(parser->getExitOnFirstFatalError());
    EXPECT_FALSE(parser->getValidationConstraintFatal());
    EXPECT_EQ(parser->getExternalSchemaLocation(), nullptr);
    EXPECT_EQ(parser->getExternalNoNamespaceSchemaLocation(), nullptr);
    EXPECT_EQ(parser->getSecurityManager(), nullptr);
    EXPECT_EQ(parser->getLowWaterMark(), 100u);
    EXPECT_TRUE(parser->getLoadExternalDTD());
    EXPECT_TRUE(parser->getLoadSchema());
    EXPECT_FALSE(parser->isCachingGrammarFromParse());
    EXPECT_FALSE(parser->isUsingCachedGrammarInParse());
    EXPECT_FALSE(parser->getCalculateSrcOfs());
    EXPECT_FALSE(parser->getStandardUriConformant());
    EXPECT_FALSE(parser->getGenerateSyntheticAnnotations());
    EXPECT_FALSE(parser->getValidateAnnotations());
    EXPECT_FALSE(parser->getIgnoreCachedDTD());
    EXPECT_FALSE(parser->getIgnoreAnnotations());
    EXPECT_FALSE(parser->getDisableDefaultEntityResolution());
    EXPECT_FALSE(parser->getSkipDTDValidation());
    EXPECT_FALSE(parser->getHandleMultipleImports());
    EXPECT_FALSE(parser->getDisallowDoctype());
    EXPECT_EQ(parser->getErrorCount(), 0u);
}

// One row of the option table: a setter and its getter as member function pointers, plus a label
// that appears in the failure message.
struct BoolOption {
    const char* name;
    void (SAXParser::*set)(const bool);
    bool (SAXParser::*get)() const;
};

TEST_F(SAXParserTest, OptionsRoundTrip) {
    const BoolOption options[] = {
        {"doSchema", &SAXParser::setDoSchema, &SAXParser::getDoSchema},
        {"fullChecking", &SAXParser::setValidationSchemaFullChecking, &SAXParser::getValidationSchemaFullChecking},
        {"identity", &SAXParser::setIdentityConstraintChecking, &SAXParser::getIdentityConstraintChecking},
        {"namespaces", &SAXParser::setDoNamespaces, &SAXParser::getDoNamespaces},
        {"exitOnFatal", &SAXParser::setExitOnFirstFatalError, &SAXParser::getExitOnFirstFatalError},
        {"constraintFatal", &SAXParser::setValidationConstraintFatal, &SAXParser::getValidationConstraintFatal},
        {"loadExternalDTD", &SAXParser::setLoadExternalDTD, &SAXParser::getLoadExternalDTD},
        {"loadSchema", &SAXParser::setLoadSchema, &SAXParser::getLoadSchema},
        {"srcOfs", &SAXParser::setCalculateSrcOfs, &SAXParser::getCalculateSrcOfs},
        {"uriConformant", &SAXParser::setStandardUriConformant, &SAXParser::getStandardUriConformant},
        {"synthetic", &SAXParser::setGenerateSyntheticAnnotations, &SAXParser::getGenerateSyntheticAnnotations},
        {"validateAnnotations", &SAXParser::setValidateAnnotations, &SAXParser::getValidateAnnotations},
        {"ignoreCachedDTD", &SAXParser::setIgnoreCachedDTD, &SAXParser::getIgnoreCachedDTD},
        {"ignoreAnnotations", &SAXParser::setIgnoreAnnotations, &SAXParser::getIgnoreAnnotations},
        {"noDefaultResolution", &SAXParser::setDisableDefaultEntityResolution,
         &SAXParser::getDisableDefaultEntityResolution},
        {"skipDTD", &SAXParser::setSkipDTDValidation, &SAXParser::getSkipDTDValidation},
        {"multipleImports", &SAXParser::setHandleMultipleImports, &SAXParser::getHandleMultipleImports},
        {"disallowDoctype", &SAXParser::setDisallowDoctype, &SAXParser::getDisallowDoctype},
    };
    // Each option is flipped from whatever it starts as instead of being set to true. An option
    // that starts true, such as loadSchema, is therefore really changed too. Putting the initial
    // value back keeps one row from influencing the next.
    for (const BoolOption& o : options) {
        SCOPED_TRACE(o.name);
        const bool initial = (parser.get()->*o.get)();
        (parser.get()->*o.set)(!initial);
        EXPECT_EQ((parser.get()->*o.get)(), !initial);
        (parser.get()->*o.set)(initial);
        EXPECT_EQ((parser.get()->*o.get)(), initial);
    }

    parser->setValidationScheme(SAXParser::Val_Always);
    EXPECT_EQ(parser->getValidationScheme(), SAXParser::Val_Always);
    EXPECT_TRUE(parser->getScanner()->getValidate());
    parser->setValidationScheme(SAXParser::Val_Auto);
    EXPECT_EQ(parser->getValidationScheme(), SAXParser::Val_Auto);
    parser->setValidationScheme(static_cast<SAXParser::ValSchemes>(7));
    EXPECT_EQ(parser->getValidationScheme(), SAXParser::Val_Auto);

    // Each location is set twice, once as a narrow and once as a wide string, with different text.
    // The second check would fail if the wide overload left the earlier value in place.
    parser->setExternalSchemaLocation("urn:a a.xsd");
    EXPECT_EQ(narrow(parser->getExternalSchemaLocation()), "urn:a a.xsd");
    parser->setExternalSchemaLocation(u"urn:b b.xsd");
    EXPECT_EQ(narrow(parser->getExternalSchemaLocation()), "urn:b b.xsd");
    parser->setExternalNoNamespaceSchemaLocation("n.xsd");
    EXPECT_EQ(narrow(parser->getExternalNoNamespaceSchemaLocation()), "n.xsd");
    parser->setExternalNoNamespaceSchemaLocation(u"m.xsd");
    EXPECT_EQ(narrow(parser->getExternalNoNamespaceSchemaLocation()), "m.xsd");

    SecurityManager manager;
    parser->setSecurityManager(&manager);
    // The getter must hand back the same address, so the parser refers to the caller's manager and
    // not to a copy.
    EXPECT_EQ(parser->getSecurityManager(), &manager);
    parser->setLowWaterMark(512);
    EXPECT_EQ(parser->getLowWaterMark(), 512u);

    // Caching grammars implies using them: switching caching on also switches use on, and a
    // request to stop using them has no effect while caching stays on. That is why caching is
    // switched off first before use can be cleared.
    parser->cacheGrammarFromParse(true);
    EXPECT_TRUE(parser->isUsingCachedGrammarInParse());
    parser->useCachedGrammarInParse(false);
    EXPECT_TRUE(parser->isUsingCachedGrammarInParse());
    parser->cacheGrammarFromParse(false);
    parser->useCachedGrammarInParse(false);
    EXPECT_FALSE(parser->isUsingCachedGrammarInParse());
}

// The XML declaration, the comment and the line breaks outside the root leave no event. The CDATA
// text arrives as its own "chars:c" and is not joined to the "t" before it, and the empty element
// b gives a start and an end.
TEST_F(SAXParserTest, EventsWithoutNamespaces) {
    const auto events = parse("<?xml version='1.0'?><!--c-->\n<p:a xmlns:p='urn:p' x='1'>t<![CDATA[c]]><b/><?pi d?></p:a>\n");
    EXPECT_EQ(events, (std::vector<std::string>{"resetDocument", "locator", "startDocument",
                                                "start:p:a xmlns:p=urn:p x=1", "chars:t", "chars:c", "start:b",
                                                "end:b", "pi:pi|d", "end:p:a", "endDocument"}));
}

// Turning namespaces on must not change what this interface reports: names keep their prefix as
// written, q shows no trace of its default namespace, and the xmlns declarations stay in the
// attribute list.
TEST_F(SAXParserTest, EventsWithNamespaces) {
    parser->setDoNamespaces(true);
    const auto events = parse("<p:a xmlns:p='urn:p' xmlns='urn:d'><q/></p:a>");
    EXPECT_EQ(events, (std::vector<std::string>{"resetDocument", "locator", "startDocument",
                                                "start:p:a xmlns:p=urn:p xmlns=urn:d", "start:q", "end:q",
                                                "end:p:a", "endDocument"}));
}

// Covers lookup by narrow name, by wide name and by index. With two attributes the valid indexes
// are 0 and 1, so index 2 is the first one past the end and must give null, as must the absent
// name z.
TEST_F(SAXParserTest, AttributeListLookups) {
    bool checked = false;
    struct Checker : SAX1Recorder {
        // Set by the callback and checked after the parse. Without it the test would pass with no
        // expectation run if startElement were never called.
        bool* done;
        void startElement(const XMLCh* const, AttributeList& attrs) override {
            EXPECT_EQ(attrs.getLength(), 2u);
            EXPECT_EQ(narrow(attrs.getValue("x")), "1");
            EXPECT_EQ(narrow(attrs.getValue(u"y")), "2");
            EXPECT_EQ(attrs.getValue("z"), nullptr);
            EXPECT_EQ(narrow(attrs.getType(u"x")), "CDATA");
            // The cast selects the index overload explicitly, next to the overloads that take a
            // name.
            EXPECT_EQ(narrow(attrs.getType(static_cast<XMLSize_t>(1))), "CDATA");
            EXPECT_EQ(attrs.getType(u"z"), nullptr);
            EXPECT_EQ(narrow(attrs.getName(1)), "y");
            EXPECT_EQ(attrs.getName(2), nullptr);
            EXPECT_EQ(attrs.getValue(static_cast<XMLSize_t>(2)), nullptr);
            EXPECT_EQ(attrs.getType(static_cast<XMLSize_t>(2)), nullptr);
            *done = true;
        }
    } checker;
    checker.done = &checked;
    parser->setDocumentHandler(&checker);
    DocSource src("<a x='1' y='2'/>");
    parser->parse(src);
    EXPECT_TRUE(checked);
}

// The same badly nested text is parsed twice. The recorder notes the fatal error and returns, so
// parse() ends normally with one error; HandlerBase throws from its fatal error callback, so the
// exception reaches the caller.
TEST_F(SAXParserTest, ErrorsAndTheDefaultFatalError) {
    parse("<a><b></a>");
    ASSERT_EQ(rec.errors.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // rest of the message is left open.
    EXPECT_EQ(rec.errors[0].rfind("fatal:", 0), 0u);
    EXPECT_EQ(parser->getErrorCount(), 1u);

    HandlerBase defaults;
    parser->setErrorHandler(&defaults);
    DocSource bad("<a><b></a>");
    EXPECT_THROW(parser->parse(bad), SAXParseException);
    // Leaving through an exception must still clear the in-progress state, otherwise this parser
    // would refuse later parses.
    EXPECT_FALSE(parser->isParsing());
}

// The parser is itself the DocTypeHandler and is attached to its scanner only while a DTD handler
// is set. The callbacks are called directly here, so no document is needed to reach each case.
TEST_F(SAXParserTest, DTDEventsReachOnlyTheDTDHandler) {
    parser->setDTDHandler(&rec);
    EXPECT_NE(parser->getScanner()->getDocTypeHandler(), nullptr);
    DocTypeHandler& dt = *parser;
    DTDElementDecl elem(u"e", 0, DTDElementDecl::Any);
    dt.doctypeDecl(elem, nullptr, u"x.dtd", true, true);
    dt.elementDecl(elem, false);
    DTDAttDef att(u"a");
    dt.attDef(elem, att, false);
    DTDEntityDecl parsed(u"p", u"v");
    // Of these declarations, the parsed entity p is not passed on, and neither is an entity or
    // notation whose last argument is true. One unparsed entity, one notation and the reset
    // remain, which makes three events; the doctype, element and attribute calls add none.
    dt.entityDecl(parsed, false, false);
    DTDEntityDecl unparsed(u"u");
    unparsed.setIsExternal(true);
    unparsed.setSystemId(u"u.gif");
    unparsed.setNotationName(u"gif");
    dt.entityDecl(unparsed, false, false);
    dt.entityDecl(unparsed, false, true);
    XMLNotationDecl notation(u"gif", nullptr, u"v");
    dt.notationDecl(notation, false);
    dt.notationDecl(notation, true);
    dt.resetDocType();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"unparsed:u|gif", "notation:gif", "resetDocType"}));
    parser->setDTDHandler(nullptr);
    EXPECT_EQ(parser->getScanner()->getDocTypeHandler(), nullptr);
}

// Calls that would swap or restart something the running scan depends on must throw. The hook runs
// inside startElement, and thus in the middle of a parse.
TEST_F(SAXParserTest, ReplacingPartsDuringParseIsRefused) {
    XMLScanner* const scanner = parser->getScanner();
    std::vector<std::string> caught;
    rec.onStartElement = [&]() {
        SecurityManager manager;
        const std::function<void()> ops[] = {
            [&]() { parser->useScanner(XMLUni::fgWFXMLScanner); },
            [&]() { parser->setValidator(nullptr); },
            [&]() { parser->resetCachedGrammarPool(); },
            [&]() { parser->setSecurityManager(&manager); },
            [&]() { parser->loadGrammar(u"g.dtd", Grammar::DTDGrammarType); },
            [&]() {
                DocSource src("<x/>");
                parser->parse(src);
            },
            [&]() {
                XMLPScanToken token;
                parser->parseFirst(u"x.xml", token);
            },
        };
        // The exception is caught inside the callback, so it doesn't unwind the outer parse, which
        // can then go on to the next element.
        for (const auto& op : ops) {
            try {
                op();
                caught.push_back("not refused");
            } catch (const IOException& e) {
                caught.push_back(narrow(e.getMessage()));
            }
        }
    };
    parse("<a><b/></a>");
    // Seven operations run for each of the two elements a and b, giving 14. The second round also
    // shows that a refused parse() or parseFirst() does not end the in-progress state of the outer
    // parse.
    EXPECT_EQ(caught.size(), 14u);
    EXPECT_EQ(std::count(caught.begin(), caught.end(), "parsing in progress"), 14);
    // A refused useScanner must leave the running scanner in place, and the document must still be
    // read to its end.
    EXPECT_EQ(parser->getScanner(), scanner);
    EXPECT_EQ(rec.events.back(), "endDocument");

    // Outside a parse the same calls work.
    rec.onStartElement = nullptr;
    parser->resetCachedGrammarPool();
    parser->useScanner(XMLUni::fgWFXMLScanner);
    EXPECT_NE(parser->getScanner(), scanner);
    EXPECT_EQ(parse("<a/>").back(), "endDocument");
}

TEST_F(SAXParserTest, UseScannerKeepsSettingsAndHandlers) {
    // Each value differs from its default, for example 300 against a low water mark of 100, so a
    // new scanner that merely started with defaults would be noticed.
    parser->setDoNamespaces(true);
    parser->setExitOnFirstFatalError(false);
    parser->setDisableDefaultEntityResolution(true);
    parser->setHandleMultipleImports(true);
    parser->setLowWaterMark(300);
    XMLScanner* const before = parser->getScanner();
    // An unknown scanner name is ignored without an exception, and the current scanner stays.
    parser->useScanner(u"NoSuchScanner");
    EXPECT_EQ(parser->getScanner(), before);
    parser->useScanner(XMLUni::fgWFXMLScanner);
    EXPECT_NE(parser->getScanner(), before);
    EXPECT_TRUE(parser->getDoNamespaces());
    EXPECT_FALSE(parser->getExitOnFirstFatalError());
    EXPECT_TRUE(parser->getDisableDefaultEntityResolution());
    EXPECT_TRUE(parser->getHandleMultipleImports());
    EXPECT_EQ(parser->getLowWaterMark(), 300u);
    // The new scanner must have received the document handler as well, or no events would be
    // recorded.
    EXPECT_EQ(parse("<p:a xmlns:p='urn:p'/>"),
              (std::vector<std::string>{"resetDocument", "locator", "startDocument", "start:p:a xmlns:p=urn:p",
                                        "end:p:a", "endDocument"}));
}

/// A validator that checks nothing and counts its instances.
class CountingValidator : public XMLValidator {
public:
    // Goes up with each construction and down with each destruction. Back at 0 means the
    // validators created so far have been deleted; a leak would leave it above 0.
    static int live;
    CountingValidator() { ++live; }
    ~CountingValidator() override { --live; }
    // Accepts any content without reading the children or writing to the index argument.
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
int CountingValidator::live = 0;

// A validator belongs to the scanner it was given to. Settings move to a replacement scanner, but
// the validator is deleted with the old one, so a caller who still wants validation must set a new
// one afterwards.
TEST_F(SAXParserTest, ReplacedScannerTakesItsValidatorAlong) {
    {
        SAXParser withValidator(new CountingValidator());
        EXPECT_EQ(CountingValidator::live, 1);
        EXPECT_NE(withValidator.getValidator(), nullptr);
        withValidator.useScanner(XMLUni::fgWFXMLScanner);
        // The old scanner owned the validator; the new one does not share it.
        EXPECT_EQ(CountingValidator::live, 0);
        EXPECT_EQ(withValidator.getValidator(), nullptr);
        // This validator belongs to the new scanner and is deleted when the parser goes out of
        // scope at the end of the block.
        withValidator.setValidator(new CountingValidator());
        EXPECT_EQ(CountingValidator::live, 1);
    }
    EXPECT_EQ(CountingValidator::live, 0);
    {
        SAX2XMLReaderImpl reader;
        reader.setValidator(new CountingValidator());
        // The reader switches scanners through a property, whose value is passed as a pointer to
        // non-const data, hence the cast. The ownership rule is the same as for SAXParser.
        reader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
        EXPECT_EQ(CountingValidator::live, 0);
    }
    EXPECT_EQ(CountingValidator::live, 0);
}

// Implements both resolver interfaces with one shared body, so the same class can be installed
// either way and its call count shows which installed object was asked.
class OneDocResolver : public EntityResolver, public XMLEntityResolver {
public:
    int calls = 0;
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return make(); }
    InputSource* resolveEntity(XMLResourceIdentifier*) override { return make(); }

private:
    InputSource* make() {
        // The array is static because the returned source refers to it after this function has
        // returned. 4 is the length of the text without its terminating zero, and the final false
        // keeps the source from taking ownership of the array. The source itself belongs to the
        // caller.
        ++calls;
        static const char doc[] = "<r/>";
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(doc), 4, "r", false);
    }
};

// The two kinds of resolver exclude each other: setting one drops the other. The scanner keeps its
// entity handler until the resolver that is really in use is cleared.
TEST_F(SAXParserTest, EntityHandlerStaysWhileAResolverIsSet) {
    OneDocResolver sax, xml;
    XMLScanner* const scanner = parser->getScanner();
    parser->setXMLEntityResolver(&xml);
    // No plain EntityResolver is installed at this point, so clearing it must not detach the
    // handler that the XMLEntityResolver needs.
    parser->setEntityResolver(nullptr);
    EXPECT_NE(scanner->getEntityHandler(), nullptr);
    XMLResourceIdentifier id(XMLResourceIdentifier::ExternalEntityResource, u"e.xml");
    // The resolver's new source is handed through to the caller, who has to delete it.
    delete parser->resolveEntity(&id);
    EXPECT_EQ(xml.calls, 1);

    parser->setEntityResolver(&sax);
    EXPECT_EQ(parser->getXMLEntityResolver(), nullptr);
    // The mirror case: the XMLEntityResolver was already dropped by the line that set the other
    // one, so clearing it changes nothing.
    parser->setXMLEntityResolver(nullptr);
    EXPECT_NE(scanner->getEntityHandler(), nullptr);
    delete parser->resolveEntity(&id);
    EXPECT_EQ(sax.calls, 1);
    parser->setEntityResolver(nullptr);
    EXPECT_EQ(scanner->getEntityHandler(), nullptr);
}

// Counts element starts and comments. An empty element such as b counts once, like one with
// content.
class AdvCounter : public tavrintest::NullDocumentHandler {
public:
    int elements = 0, comments = 0;
    void docComment(const XMLCh* const) override { ++comments; }
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>&,
                      const XMLSize_t, const bool, const bool) override {
        ++elements;
    }
};

TEST_F(SAXParserTest, AdvancedHandlersAndProgressiveParse) {
    AdvCounter a, b, c;
    parser->installAdvDocHandler(&a);
    parser->installAdvDocHandler(&b);
    parser->installAdvDocHandler(&c);
    // Taking out the middle of three handlers must leave both neighbours installed. The result
    // tells whether the handler was found, so a second removal gives false.
    EXPECT_TRUE(parser->removeAdvDocHandler(&b));
    EXPECT_FALSE(parser->removeAdvDocHandler(&b));
    // With the document handler gone, the scanner must still report to the parser, because a and c
    // remain to be served.
    parser->setDocumentHandler(nullptr);
    EXPECT_NE(parser->getScanner()->getDocHandler(), nullptr);

    DocSource src("<a><!--x--><b/><c/></a>");
    XMLPScanToken token;
    ASSERT_TRUE(parser->parseFirst(src, token));
    // The work happens in the condition: each call scans a further piece with the token from
    // parseFirst, until it returns false.
    while (parser->parseNext(token)) {
    }
    // The document has the three elements a, b and c and one comment. The removed handler b and
    // the detached recorder must have seen nothing.
    EXPECT_EQ(a.elements, 3);
    EXPECT_EQ(c.elements, 3);
    EXPECT_EQ(b.elements, 0);
    EXPECT_EQ(a.comments, 1);
    EXPECT_TRUE(rec.events.empty());

    EXPECT_TRUE(parser->removeAdvDocHandler(&a));
    EXPECT_TRUE(parser->removeAdvDocHandler(&c));
    // Once the last advanced handler is removed and no document handler is set, the parser
    // detaches itself from the scanner.
    EXPECT_EQ(parser->getScanner()->getDocHandler(), nullptr);
}

// A document handler alone gets most events on short paths; with an
// advanced handler installed every event takes the full path. Both give the
// same events, through both scanners, with and without namespaces.
TEST_F(SAXParserTest, ShortAndFullPathsGiveTheSameEvents) {
    // Mixes cases that could differ between the paths: the prefix p rebound from urn:p to urn:q,
    // empty elements beside a start and end pair, text next to CDATA, and white space both inside
    // and outside the root.
    const std::string doc =
        " <r xmlns='urn:d' xmlns:p='urn:p' a='1'>t<p:a p:x='2'><b/><p:c/>u<![CDATA[v]]></p:a>"
        "<q xmlns:p='urn:q'><p:d/></q><e></e> </r> ";
    for (const XMLCh* const scanner : {XMLUni::fgWFXMLScanner, XMLUni::fgIGXMLScanner}) {
        for (const bool namespaces : {false, true}) {
            SCOPED_TRACE(narrow(scanner) + (namespaces ? " with namespaces" : ""));
            // New parsers and recorders are made for each of the four combinations, so the counts
            // below start from zero.
            SAXParser shortParser;
            SAXParser fullParser;
            SAX1Recorder shortRec;
            SAX1Recorder fullRec;
            AdvCounter adv;
            for (SAXParser* const p : {&shortParser, &fullParser}) {
                p->useScanner(scanner);
                p->setDoNamespaces(namespaces);
            }
            shortParser.setDocumentHandler(&shortRec);
            fullParser.setDocumentHandler(&fullRec);
            // This is the one difference in setup between the two parsers.
            fullParser.installAdvDocHandler(&adv);
            DocSource src(doc);
            shortParser.parse(src.get());
            fullParser.parse(src.get());
            // A fixed count keeps two equally wrong lists from passing: 3 opening events, 14 for
            // the starts and ends of 7 elements, 4 pieces of text (t, u, v and the space before
            // the root's end tag) and endDocument make 22. The spaces outside the root give none.
            EXPECT_EQ(shortRec.events.size(), 22u);
            EXPECT_EQ(shortRec.events, fullRec.events);
            EXPECT_EQ(adv.elements, 7);
        }
    }
}

}  // namespace
