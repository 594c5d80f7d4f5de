/*
 * Drives SAX2XMLReaderImpl through whole documents and compares the recorded events, and looks at
 * the scanner behind it to see that features, properties and handlers arrive there. The fixture
 * gives each test a new reader with one recorder for content, error and lexical events; parse()
 * runs a text and returns the events so far. Local handler classes add what the recorder does not
 * show, such as attribute lookups or raw scanner events. The DTD part calls the DOCTYPE interface
 * directly first and then repeats the checks with real documents.
 */
#include "parsers/SAXTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/internal/VecAttributesImpl.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/SAXNotRecognizedException.hpp>
#include <tavrin/sax/SAXNotSupportedException.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/sax/XMLReaderFactory.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace saxtest;

namespace {

class SAX2XMLReaderImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // The recorder covers content, errors and lexical events from the start. Declaration and DTD
    // handlers are left out, so a test that wants those events must install them itself.
    void SetUp() override {
        reader.reset(new SAX2XMLReaderImpl());
        reader->setContentHandler(&rec);
        reader->setErrorHandler(&rec);
        reader->setLexicalHandler(&rec);
    }

    // Returns a copy of everything recorded so far, not just the events of this text. A test that
    // parses twice has to clear rec.events in between.
    std::vector<std::string> parse(const std::string& text) {
        DocSource src(text);
        reader->parse(src);
        return rec.events;
    }

    // Declared before the reader, so it is destroyed after it: the reader never holds a pointer to
    // a recorder that is already gone.
    SAX2Recorder rec;
    std::unique_ptr<SAX2XMLReaderImpl> reader;
};

std::string toLower(const XMLCh* s) {
    std::string out = narrow(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A feature name with the value it has in a new reader.
struct FeatureCase {
    const XMLCh* name;
    bool defaultValue;
};

// The order of the rows matters. Turning on grammar caching also turns on the use of cached
// grammars, and that use cannot be turned off while caching is on. With the caching row first, a
// loop that restores the defaults switches caching off before it reaches the row for the use.
const FeatureCase kFeatures[] = {
    {XMLUni::fgSAX2CoreNameSpaces, true},
    {XMLUni::fgSAX2CoreValidation, false},
    {XMLUni::fgSAX2CoreNameSpacePrefixes, false},
    {XMLUni::fgTavrinDynamic, false},
    {XMLUni::fgTavrinSchema, true},
    {XMLUni::fgTavrinSchemaFullChecking, false},
    {XMLUni::fgTavrinIdentityConstraintChecking, true},
    {XMLUni::fgTavrinDisallowDoctype, false},
    {XMLUni::fgTavrinLoadExternalDTD, true},
    {XMLUni::fgTavrinLoadSchema, true},
    {XMLUni::fgTavrinContinueAfterFatalError, false},
    {XMLUni::fgTavrinValidationErrorAsFatal, false},
    {XMLUni::fgTavrinCacheGrammarFromParse, false},
    {XMLUni::fgTavrinUseCachedGrammarInParse, false},
    {XMLUni::fgTavrinCalculateSrcOfs, false},
    {XMLUni::fgTavrinStandardUriConformant, false},
    {XMLUni::fgTavrinGenerateSyntheticAnnotations, false},
    {XMLUni::fgTavrinValidateAnnotations, false},
    {XMLUni::fgTavrinIgnoreCachedDTD, false},
    {XMLUni::fgTavrinIgnoreAnnotations, false},
    {XMLUni::fgTavrinDisableDefaultEntityResolution, false},
    {XMLUni::fgTavrinSkipDTDValidation, false},
    {XMLUni::fgTavrinHandleMultipleImports, false},
};

// ---------------------------------------------------------------------------
// Features
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, FeatureDefaultsAndRoundTrip) {
    for (const FeatureCase& c : kFeatures) {
        SCOPED_TRACE(narrow(c.name));
        // Each feature is read, flipped, read and restored before the next one, so a feature that
        // disturbs another shows up when the other's default is checked.
        EXPECT_EQ(reader->getFeature(c.name), c.defaultValue);
        reader->setFeature(c.name, !c.defaultValue);
        EXPECT_EQ(reader->getFeature(c.name), !c.defaultValue);
        reader->setFeature(c.name, c.defaultValue);
        EXPECT_EQ(reader->getFeature(c.name), c.defaultValue);
        // Caching grammars also turned on their use; turn it off again.
        if (c.name == XMLUni::fgTavrinCacheGrammarFromParse)
            reader->setFeature(XMLUni::fgTavrinUseCachedGrammarInParse, false);
    }
}

TEST_F(SAX2XMLReaderImplTest, FeatureNamesIgnoreCase) {
    for (const FeatureCase& c : kFeatures) {
        SCOPED_TRACE(narrow(c.name));
        // Lower case first and then upper case below gives the name in capitals only, whatever mix
        // of cases the constant has.
        const std::string lower = toLower(c.name);
        // transcode() allocates the string; it is released at the end of the loop body.
        XMLCh* name = XMLString::transcode(lower.c_str());
        for (XMLCh* p = name; *p; ++p)
            if (*p >= u'a' && *p <= u'z') *p = static_cast<XMLCh>(*p - u'a' + u'A');
        reader->setFeature(name, !c.defaultValue);
        // Read back under both spellings, so that setting by the capital name cannot have created
        // a second entry.
        EXPECT_EQ(reader->getFeature(c.name), !c.defaultValue);
        EXPECT_EQ(reader->getFeature(name), !c.defaultValue);
        reader->setFeature(name, c.defaultValue);
        if (c.name == XMLUni::fgTavrinCacheGrammarFromParse)
            reader->setFeature(XMLUni::fgTavrinUseCachedGrammarInParse, false);
        XMLString::release(&name);
    }
}

TEST_F(SAX2XMLReaderImplTest, FeaturesReachTheScanner) {
    XMLScanner* const scanner = reader->getScanner();
    // Starting point: namespaces and schema are on in the scanner, and validation is off.
    EXPECT_TRUE(scanner->getDoNamespaces());
    EXPECT_TRUE(scanner->getDoSchema());
    EXPECT_EQ(scanner->getValidationScheme(), XMLScanner::Val_Never);

    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    EXPECT_EQ(scanner->getValidationScheme(), XMLScanner::Val_Always);
    reader->setFeature(XMLUni::fgTavrinDynamic, true);
    // Two features together choose the scheme. Validation off gives Val_Never whatever the dynamic
    // feature says; validation on gives Val_Auto with the dynamic feature and Val_Always without
    // it.
    EXPECT_EQ(scanner->getValidationScheme(), XMLScanner::Val_Auto);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    // The dynamic feature is still on here, but it has no effect without validation.
    EXPECT_EQ(scanner->getValidationScheme(), XMLScanner::Val_Never);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader->setFeature(XMLUni::fgTavrinDynamic, false);
    EXPECT_EQ(scanner->getValidationScheme(), XMLScanner::Val_Always);

    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    EXPECT_FALSE(scanner->getDoNamespaces());
    reader->setFeature(XMLUni::fgTavrinContinueAfterFatalError, true);
    // The scanner keeps the opposite sense: continuing after a fatal error means not leaving at
    // the first one.
    EXPECT_FALSE(scanner->getExitOnFirstFatal());
    EXPECT_FALSE(reader->getExitOnFirstFatalError());
    reader->setFeature(XMLUni::fgTavrinValidationErrorAsFatal, true);
    EXPECT_TRUE(reader->getValidationConstraintFatal());
    reader->setFeature(XMLUni::fgTavrinIgnoreCachedDTD, true);
    EXPECT_TRUE(scanner->getIgnoreCachedDTD());
    reader->setFeature(XMLUni::fgTavrinDisallowDoctype, true);
    EXPECT_TRUE(scanner->getDisallowDTD());
    reader->setFeature(XMLUni::fgTavrinCalculateSrcOfs, true);
    EXPECT_TRUE(scanner->getCalculateSrcOfs());
}

TEST_F(SAX2XMLReaderImplTest, CachingGrammarsImpliesUsingThem) {
    reader->setFeature(XMLUni::fgTavrinCacheGrammarFromParse, true);
    EXPECT_TRUE(reader->getFeature(XMLUni::fgTavrinUseCachedGrammarInParse));
    // Turning use off is ignored while caching is on.
    reader->setFeature(XMLUni::fgTavrinUseCachedGrammarInParse, false);
    EXPECT_TRUE(reader->getFeature(XMLUni::fgTavrinUseCachedGrammarInParse));
    reader->setFeature(XMLUni::fgTavrinCacheGrammarFromParse, false);
    // Turning caching off does not take the use back; the feature stays as it was and has to be
    // turned off by a call of its own.
    EXPECT_TRUE(reader->getFeature(XMLUni::fgTavrinUseCachedGrammarInParse));
    reader->setFeature(XMLUni::fgTavrinUseCachedGrammarInParse, false);
    EXPECT_FALSE(reader->getFeature(XMLUni::fgTavrinUseCachedGrammarInParse));
}

TEST_F(SAX2XMLReaderImplTest, UnknownNamesAreNotRecognized) {
    const XMLCh* const unknown = u"http://example.org/no-such-name";
    // Operations 0 and 1 are the feature calls, 2 and 3 the property calls. The check on the
    // message relies on this split at op < 2.
    for (int op = 0; op < 4; ++op) {
        SCOPED_TRACE(op);
        try {
            switch (op) {
                case 0: reader->getFeature(unknown); break;
                case 1: reader->setFeature(unknown, true); break;
                case 2: reader->getProperty(unknown); break;
                // A null value is passed on purpose: the unknown name has to be refused before the
                // value matters.
                default: reader->setProperty(unknown, nullptr); break;
            }
            // Reached only if the call did not throw. FAIL returns from the test, so the remaining
            // operations are then not tried.
            FAIL() << "no exception";
        } catch (const SAXNotRecognizedException& e) {
            EXPECT_EQ(narrow(e.getMessage()), op < 2 ? "Unknown Feature" : "Unknown Property");
        }
    }
    // A null name counts as unknown and is not dereferenced.
    EXPECT_THROW(reader->getFeature(nullptr), SAXNotRecognizedException);
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, PropertiesDefaultsAndRoundTrip) {
    EXPECT_EQ(reader->getProperty(XMLUni::fgTavrinSchemaExternalSchemaLocation), nullptr);
    EXPECT_EQ(reader->getProperty(XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation), nullptr);
    EXPECT_EQ(reader->getProperty(XMLUni::fgTavrinSecurityManager), nullptr);
    // Properties travel as untyped pointers. For the low water mark the pointer leads to an
    // XMLSize_t, so the caller has to know the type and read through it.
    EXPECT_EQ(*static_cast<XMLSize_t*>(reader->getProperty(XMLUni::fgTavrinLowWaterMark)), 100u);

    // A writable array, because setProperty() takes a non-const pointer and because the test
    // changes the text afterwards.
    XMLCh locations[] = u"urn:a a.xsd urn:b b.xsd";
    reader->setProperty(XMLUni::fgTavrinSchemaExternalSchemaLocation, locations);
    locations[0] = u'X';  // the reader keeps its own copy
    EXPECT_EQ(narrow(static_cast<XMLCh*>(reader->getProperty(XMLUni::fgTavrinSchemaExternalSchemaLocation))),
              "urn:a a.xsd urn:b b.xsd");
    XMLCh noNs[] = u"plain.xsd";
    reader->setProperty(XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation, noNs);
    EXPECT_EQ(narrow(static_cast<XMLCh*>(
                  reader->getProperty(XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation))),
              "plain.xsd");

    SecurityManager manager;
    reader->setProperty(XMLUni::fgTavrinSecurityManager, &manager);
    // The security manager is passed on by address, not copied: the reader and its scanner both
    // hold the caller's object, which must stay alive while they use it.
    EXPECT_EQ(reader->getProperty(XMLUni::fgTavrinSecurityManager), &manager);
    EXPECT_EQ(reader->getScanner()->getSecurityManager(), &manager);

    XMLSize_t mark = 4096;
    reader->setProperty(XMLUni::fgTavrinLowWaterMark, &mark);
    EXPECT_EQ(*static_cast<XMLSize_t*>(reader->getProperty(XMLUni::fgTavrinLowWaterMark)), 4096u);
    // The value must reach the scanner too, since that is where it is used; the next call shows
    // that a null pointer leaves it at 4096.
    EXPECT_EQ(reader->getScanner()->getLowWaterMark(), 4096u);
    reader->setProperty(XMLUni::fgTavrinLowWaterMark, nullptr);  // no value, no change
    EXPECT_EQ(reader->getScanner()->getLowWaterMark(), 4096u);
}

TEST_F(SAX2XMLReaderImplTest, ScannerNameProperty) {
    XMLScanner* const before = reader->getScanner();
    EXPECT_EQ(narrow(static_cast<XMLCh*>(reader->getProperty(XMLUni::fgTavrinScannerName))),
              narrow(before->getName()));

    // Every feature and property set before the switch survives it.
    for (const FeatureCase& c : kFeatures) reader->setFeature(c.name, !c.defaultValue);
    // Namespaces go back on because the parse at the end of the test checks namespace events. This
    // is the one feature the loop after the switch expects at its default.
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    XMLSize_t mark = 777;
    reader->setProperty(XMLUni::fgTavrinLowWaterMark, &mark);
    // Set before the switch so that the new scanner has a value to take over.
    reader->setInputBufferSize(4000);

    // An unknown name, or a known one in other case, keeps the scanner.
    reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(u"NoSuchScanner"));
    // Compares addresses: the same scanner object must still be in place, not just one of the same
    // kind.
    EXPECT_EQ(reader->getScanner(), before);
    // Feature names ignore case, scanner names do not.
    reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(u"wfxmlscanner"));
    EXPECT_EQ(reader->getScanner(), before);
    // The property name itself must match exactly.
    EXPECT_THROW(reader->getProperty(u"http://example.org/scannername"), SAXNotRecognizedException);

    // This creates a new scanner, so the pointer has to be fetched again; the earlier one must not
    // be used after this line.
    reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
    XMLScanner* const after = reader->getScanner();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(narrow(after->getName()), "WFXMLScanner");
    // Settings and handlers move to the new scanner.
    for (const FeatureCase& c : kFeatures) {
        SCOPED_TRACE(narrow(c.name));
        // Each feature should still be flipped, except namespaces, which were set back to true.
        EXPECT_EQ(reader->getFeature(c.name), c.name == XMLUni::fgSAX2CoreNameSpaces || !c.defaultValue);
    }
    // Validation and the dynamic feature are both on among the flipped features, and together they
    // give Val_Auto.
    EXPECT_EQ(after->getValidationScheme(), XMLScanner::Val_Auto);
    EXPECT_EQ(after->getLowWaterMark(), 777u);
    EXPECT_EQ(after->getInputBufferSize(), 4000u);
    // Back to the defaults before parsing, as flipped features would change the events expected
    // below.
    for (const FeatureCase& c : kFeatures) reader->setFeature(c.name, c.defaultValue);
    EXPECT_EQ(after->getDocHandler(), static_cast<XMLDocumentHandler*>(reader.get()));
    // The scanner must share the string pool of the grammar resolver, because a URI id means a
    // text only within the pool that gave it out.
    EXPECT_EQ(after->getURIStringPool(), reader->getGrammarResolver()->getStringPool());

    EXPECT_EQ(parse("<a xmlns='urn:x'><b/></a>"),
              (std::vector<std::string>{"locator", "startDocument", "startPrefix:=urn:x", "start:{urn:x}a(a)",
                                        "start:{urn:x}b(b)", "end:{urn:x}b(b)", "end:{urn:x}a(a)", "endPrefix:",
                                        "endDocument"}));
}

// ---------------------------------------------------------------------------
// Changes during a parse
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, ChangesDuringParseAreRefused) {
    std::vector<std::string> caught;
    // The callback runs inside startElement, so the calls in it happen while the reader is in the
    // middle of a parse.
    rec.onStartElement = [&]() {
        try {
            reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
        } catch (const SAXNotSupportedException& e) {
            caught.push_back(narrow(e.getMessage()));
        }
        try {
            reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
        } catch (const SAXNotSupportedException& e) {
            caught.push_back(narrow(e.getMessage()));
        }
        // These calls are refused with an IOException, unlike the feature and property setters
        // above, which throw SAXNotSupportedException.
        const std::function<void()> refusedOps[] = {
            [&]() { parse("<x/>"); },
            [&]() {
                XMLPScanToken token;
                DocSource src("<x/>");
                reader->parseFirst(src, token);
            },
            [&]() { reader->loadGrammar(u"g.dtd", Grammar::DTDGrammarType); },
            [&]() { reader->resetCachedGrammarPool(); },
            [&]() { reader->setValidator(nullptr); },
        };
        for (const auto& op : refusedOps) {
            try {
                op();
                // A call that was accepted leaves this text in the list, so the comparison after
                // the parse shows which one it was.
                caught.push_back("not refused");
            } catch (const IOException& e) {
                caught.push_back(narrow(e.getMessage()));
            }
        }
        // Unknown names are still reported as unknown during a parse.
        EXPECT_THROW(reader->getFeature(u"urn:unknown"), SAXNotRecognizedException);
    };
    parse("<a/>");
    // Two messages from the setters and five from the list of operations, in the order of the
    // calls. The exceptions were caught in the callback, so the outer parse went on to its end.
    EXPECT_EQ(caught, (std::vector<std::string>{"Feature modification is not supported during parse.",
                                                "Property modification is not supported during parse.",
                                                "parsing in progress", "parsing in progress",
                                                "parsing in progress", "parsing in progress",
                                                "parsing in progress"}));
    // The refused call must not have changed the setting before it threw.
    EXPECT_FALSE(reader->getFeature(XMLUni::fgSAX2CoreValidation));
    // After the parse everything may change again.
    rec.onStartElement = nullptr;
    reader->setFeature(XMLUni::fgSAX2CoreValidation, true);
    EXPECT_FALSE(reader->isParsing());
}

TEST_F(SAX2XMLReaderImplTest, HandlerExceptionPassesOutAndEndsTheParseMark) {
    reader->setErrorHandler(nullptr);
    DefaultHandler defaults;
    reader->setErrorHandler(&defaults);
    DocSource bad("<a><b></a>");
    // DefaultHandler throws on a fatal error, and the exception passes through the reader to the
    // caller.
    EXPECT_THROW(reader->parse(bad), SAXParseException);
    // The parse mark has to be taken back on the way out of the exception too. If it stayed, every
    // later parse would be refused as being in progress.
    EXPECT_FALSE(reader->isParsing());
    // Drops the events of the broken document, so that the last event looked at belongs to the
    // next parse.
    rec.events.clear();
    EXPECT_EQ(parse("<a/>").back(), "endDocument");
}

// ---------------------------------------------------------------------------
// Content events
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, PrefixMappingsWithoutNamespacePrefixes) {
    // Prefix mappings open before the start event, in the order of the declarations, and close
    // after the end event in reverse order: p, default, then default, p. The declarations do not
    // appear among the attributes, as the namespace-prefixes feature is off.
    const auto events = parse("<p:a xmlns:p='urn:p' xmlns='urn:d' x='1'><b/></p:a>");
    EXPECT_EQ(events, (std::vector<std::string>{"locator", "startDocument", "startPrefix:p=urn:p",
                                                "startPrefix:=urn:d", "start:{urn:p}a(p:a) {}x(x)=1",
                                                "start:{urn:d}b(b)", "end:{urn:d}b(b)", "end:{urn:p}a(p:a)",
                                                "endPrefix:", "endPrefix:p", "endDocument"}));
}

TEST_F(SAX2XMLReaderImplTest, PrefixMappingsWithNamespacePrefixes) {
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    // With the feature on, the two declarations are reported twice: as prefix events and as
    // attributes in the xmlns namespace, in tag order before p:x.
    const auto events = parse("<a xmlns:p='urn:p' xmlns:q='urn:q' p:x='1'/>");
    // Locator, document start, two mappings, start, end, two mapping ends and document end make 9.
    // The check stops the test before the fixed indexes below can run past the list.
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[2], "startPrefix:p=urn:p");
    EXPECT_EQ(events[3], "startPrefix:q=urn:q");
    EXPECT_EQ(events[4],
              "start:{}a(a) {http://www.w3.org/2000/xmlns/}p(xmlns:p)=urn:p "
              "{http://www.w3.org/2000/xmlns/}q(xmlns:q)=urn:q {urn:p}x(p:x)=1");
    EXPECT_EQ(events[5], "end:{}a(a)");
    EXPECT_EQ(events[6], "endPrefix:q");
    EXPECT_EQ(events[7], "endPrefix:p");
}

TEST_F(SAX2XMLReaderImplTest, NestedMappingsEndWithTheirElement) {
    // The inner declaration of p hides the outer one only inside p:b. The sibling p:c must resolve
    // to urn:1 again.
    const auto events = parse("<a xmlns:p='urn:1'><p:b xmlns:p='urn:2'/><p:c/></a>");
    EXPECT_EQ(events, (std::vector<std::string>{"locator", "startDocument", "startPrefix:p=urn:1", "start:{}a(a)",
                                                "startPrefix:p=urn:2", "start:{urn:2}b(p:b)", "end:{urn:2}b(p:b)",
                                                "endPrefix:p", "start:{urn:1}c(p:c)", "end:{urn:1}c(p:c)",
                                                "end:{}a(a)", "endPrefix:p", "endDocument"}));
}

// Declarations after ordinary attributes, names that start like a
// declaration but are none, and siblings with and without declarations
// at the same depth, through both scanners (one reports empty-element
// tags as start and end, the other in one event).
TEST_F(SAX2XMLReaderImplTest, MappingsAndFilteredAttributesPerScanner) {
    // The names x, xa and xb begin like xmlns but are ordinary attributes, and xml:lang has a
    // prefix that is never declared. The second a stands at the same depth as the first and
    // declares nothing, so it must not close any mapping left over from the first.
    const std::string doc =
        "<r x='0' xa='1' xml:lang='en'>"
        "<a k='1' xmlns:p='urn:p' xb='2' xmlns='urn:d'><p:b xmlns:q='urn:q' q:c='3'/><c/></a>"
        "<a/><d xmlns:p='urn:e'><p:e/></d></r>";
    const std::vector<std::string> expected{"locator",
                                            "startDocument",
                                            "start:{}r(r) {}x(x)=0 {}xa(xa)=1 "
                                            "{http://www.w3.org/XML/1998/namespace}lang(xml:lang)=en",
                                            "startPrefix:p=urn:p",
                                            "startPrefix:=urn:d",
                                            "start:{urn:d}a(a) {}k(k)=1 {}xb(xb)=2",
                                            "startPrefix:q=urn:q",
                                            "start:{urn:p}b(p:b) {urn:q}c(q:c)=3",
                                            "end:{urn:p}b(p:b)",
                                            "endPrefix:q",
                                            "start:{urn:d}c(c)",
                                            "end:{urn:d}c(c)",
                                            "end:{urn:d}a(a)",
                                            "endPrefix:",
                                            "endPrefix:p",
                                            "start:{}a(a)",
                                            "end:{}a(a)",
                                            "startPrefix:p=urn:e",
                                            "start:{}d(d)",
                                            "start:{urn:e}e(p:e)",
                                            "end:{urn:e}e(p:e)",
                                            "end:{}d(d)",
                                            "endPrefix:p",
                                            "end:{}r(r)",
                                            "endDocument"};
    // The same expected list serves both scanners: the way a scanner reports an empty-element tag
    // must not be visible in the SAX events.
    for (const XMLCh* const scanner : {XMLUni::fgIGXMLScanner, XMLUni::fgWFXMLScanner}) {
        SCOPED_TRACE(narrow(scanner));
        reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(scanner));
        // Needed because parse() returns all the events recorded so far, also those of the scanner
        // tried before.
        rec.events.clear();
        EXPECT_EQ(parse(doc), expected);
        // A second parse starts from clean mapping state.
        rec.events.clear();
        EXPECT_EQ(parse(doc), expected);
    }
}

TEST_F(SAX2XMLReaderImplTest, WithoutNamespacesNamesAreRaw) {
    // Without namespaces an element has an empty URI and an empty local name, and only the
    // qualified name is filled. Attributes have their full name in both name fields, and xmlns:p
    // is one of them. No prefix events are sent.
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    const auto events = parse("<p:a xmlns:p='urn:p' p:x='1'><b/></p:a>");
    EXPECT_EQ(events, (std::vector<std::string>{"locator", "startDocument",
                                                "start:{}(p:a) {}xmlns:p(xmlns:p)=urn:p {}p:x(p:x)=1",
                                                "start:{}(b)", "end:{}(b)", "end:{}(p:a)", "endDocument"}));
}

TEST_F(SAX2XMLReaderImplTest, CharactersCDATACommentsAndPIs) {
    // Line ends outside the root element give no event. The CDATA section is reported as a
    // separate piece of text with its own brackets, so x, <y> and z arrive as three events, and an
    // instruction without data has an empty second part.
    const auto events = parse("<?xml version='1.0'?><!--before--><?p1 d1?>\n<a>x<![CDATA[<y>]]>z<!--in--><?p2?></a>\n");
    EXPECT_EQ(events, (std::vector<std::string>{"locator", "startDocument", "comment:before", "pi:p1|d1",
                                                "start:{}a(a)", "chars:x", "startCDATA", "chars:<y>", "endCDATA",
                                                "chars:z", "comment:in", "pi:p2|", "end:{}a(a)", "endDocument"}));
}

TEST_F(SAX2XMLReaderImplTest, AttributesLookups) {
    // Set by the handler. The checks sit inside startElement, so without this flag the test would
    // pass when the event never came.
    bool checked = false;
    struct Checker : SAX2Recorder {
        bool* done;
        void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                          const Attributes& attrs) override {
            EXPECT_EQ(attrs.getLength(), 2u);
            EXPECT_EQ(narrow(attrs.getValue(u"p:x")), "1");
            EXPECT_EQ(narrow(attrs.getValue(u"urn:p", u"x")), "1");
            // The empty string and null both stand for no namespace in these lookups.
            EXPECT_EQ(narrow(attrs.getValue(u"", u"y")), "2");
            EXPECT_EQ(narrow(attrs.getValue(nullptr, u"y")), "2");
            EXPECT_EQ(attrs.getValue(u"urn:other", u"x"), nullptr);
            EXPECT_EQ(attrs.getValue(u"xmlns:p"), nullptr);  // declarations are not attributes here
            // y has index 1 because xmlns:p is left out of the list; p:x is 0.
            EXPECT_EQ(attrs.getIndex(u"y"), 1);
            EXPECT_EQ(attrs.getIndex(u"nope"), -1);
            EXPECT_EQ(attrs.getIndex(u"urn:p", u"x"), 0);
            // A start value that is no valid index shows that the call below really writes 0.
            XMLSize_t index = 99;
            EXPECT_TRUE(attrs.getIndex(u"urn:p", u"x", index));
            EXPECT_EQ(index, 0u);
            EXPECT_FALSE(attrs.getIndex(u"q", index));
            // The cast is needed: a plain 0 is also a null pointer constant, so the call would be
            // ambiguous between the index and the name form.
            EXPECT_EQ(narrow(attrs.getType(static_cast<XMLSize_t>(0))), "CDATA");
            EXPECT_EQ(narrow(attrs.getType(u"y")), "CDATA");
            EXPECT_EQ(narrow(attrs.getType(u"urn:p", u"x")), "CDATA");
            EXPECT_EQ(attrs.getType(u"nope"), nullptr);
            // The list has two attributes, so 2 is the first index past its end; the getters must
            // answer null there.
            EXPECT_EQ(attrs.getValue(static_cast<XMLSize_t>(2)), nullptr);
            EXPECT_EQ(attrs.getQName(2), nullptr);
            EXPECT_EQ(attrs.getURI(2), nullptr);
            EXPECT_EQ(attrs.getLocalName(2), nullptr);
            EXPECT_EQ(attrs.getType(static_cast<XMLSize_t>(2)), nullptr);
            *done = true;
        }
    } checker;
    checker.done = &checked;
    reader->setContentHandler(&checker);
    DocSource src("<a xmlns:p='urn:p' p:x='1' y='2'/>");
    reader->parse(src);
    EXPECT_TRUE(checked);
}

TEST_F(SAX2XMLReaderImplTest, AttributesTellDefaultedFromWritten) {
    // The view handed to startElement is the reader's own; it tells the
    // attributes written in the tag from those the DTD added.
    std::vector<std::string> seen;
    struct Checker : SAX2Recorder {
        std::vector<std::string>* out;
        void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                          const Attributes& attrs) override {
            // isSpecified() is not part of the Attributes interface, so the test needs the
            // concrete class the reader hands out.
            const auto* const view = dynamic_cast<const VecAttributesImpl*>(&attrs);
            ASSERT_NE(view, nullptr);
            std::string line;
            // Runs one step past the last attribute on purpose. That extra index has no name and
            // is written as "-", and isSpecified() must answer false for it.
            for (XMLSize_t i = 0; i <= attrs.getLength(); ++i)
                line += (i < attrs.getLength() ? narrow(attrs.getQName(i)) : std::string("-")) + "=" +
                        (view->isSpecified(i) ? "w " : "d ");
            out->push_back(line);
        }
    } checker;
    checker.out = &seen;
    reader->setContentHandler(&checker);
    // Defaults from the DTD are added whether or not validation is on, so both rounds must give
    // the same lines.
    for (const bool validate : {false, true}) {
        reader->setFeature(XMLUni::fgSAX2CoreValidation, validate);
        DocSource src("<!DOCTYPE a [<!ELEMENT a (b)*><!ATTLIST a x CDATA 'dx' y CDATA #FIXED 'fy' z CDATA #IMPLIED>"
                      "<!ELEMENT b EMPTY><!ATTLIST b x CDATA 'bx'>]><a z='1' x='2'><b/><b x='3'/></a>");
        reader->parse(src);
    }
    // For the tag <a z='1' x='2'> the written z and x come first in tag order, and then y is added
    // from its fixed value. The first b gets its x from the DTD, the second has it written. Each
    // line ends with the entry for the index past the end.
    const std::vector<std::string> once = {"z=w x=w y=d -=d ", "x=d -=d ", "x=w -=d "};
    std::vector<std::string> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(SAX2XMLReaderImplTest, ErrorsReachTheErrorHandler) {
    // The end tag that does not match stands on the second line, which the recorded error must
    // show.
    parse("<a>\n<b></a>");
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(rec.errors[0].rfind("fatal:2:", 0), 0u) << rec.errors[0];
    EXPECT_EQ(reader->getErrorCount(), 1u);
    // A fatal error ends the parse, so no document end is sent.
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "endDocument"), 0);

    // Without an error handler the errors are only counted.
    reader->setErrorHandler(nullptr);
    // Removing the handler also disconnects the reader from the scanner's error reports.
    EXPECT_EQ(reader->getScanner()->getErrorReporter(), nullptr);
    rec.errors.clear();
    parse("<a><b></a>");
    EXPECT_TRUE(rec.errors.empty());
    // Still 1 and not 2: the count starts again with each parse, and the scanner keeps it even
    // when nobody receives the errors.
    EXPECT_EQ(reader->getErrorCount(), 1u);

    // Continuing after fatal errors reports every one.
    reader->setErrorHandler(&rec);
    reader->setFeature(XMLUni::fgTavrinContinueAfterFatalError, true);
    // Two independent errors, a repeated attribute and an end tag that does not match. At least
    // two are expected and not an exact number, since one mistake can lead to further reports.
    parse("<a x='1' x='2'><b></a>");
    EXPECT_GE(rec.errors.size(), 2u);
}

TEST_F(SAX2XMLReaderImplTest, ProgressiveParse) {
    DocSource src("<a><b/>text<c/></a>");
    XMLPScanToken token;
    ASSERT_TRUE(reader->parseFirst(src, token));
    // Between the steps the reader does not count as parsing; the mark is held only while a call
    // is running.
    EXPECT_FALSE(reader->isParsing());
    int steps = 0;
    while (reader->parseNext(token)) ++steps;
    // Makes sure that the document really came in several steps and was not finished in the first
    // ones.
    EXPECT_GT(steps, 2);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"locator", "startDocument", "start:{}a(a)", "start:{}b(b)",
                                                    "end:{}b(b)", "chars:text", "start:{}c(c)", "end:{}c(c)",
                                                    "end:{}a(a)", "endDocument"}));

    // A reset token is illegal afterwards.
    DocSource again("<a><b/></a>");
    ASSERT_TRUE(reader->parseFirst(again, token));
    // Gives up the started parse. The token stays in the caller's hands but is no longer valid, so
    // using it must throw.
    reader->parseReset(token);
    EXPECT_ANY_THROW(reader->parseNext(token));
}

TEST_F(SAX2XMLReaderImplTest, LoadGrammarThroughTheReader) {
    // The load is bracketed as a parse and leaves the reader usable.
    DocSource src("<!ELEMENT a EMPTY>", "loaded.dtd");
    Grammar* const grammar = reader->loadGrammar(src, Grammar::DTDGrammarType, true);
    ASSERT_NE(grammar, nullptr);
    EXPECT_EQ(grammar->getGrammarType(), Grammar::DTDGrammarType);
    const XMLElementDecl* const decl = grammar->getElemDecl(0, u"a", u"a", Grammar::TOP_LEVEL_SCOPE);
    ASSERT_NE(decl, nullptr);
    // The cast is good because the grammar type was checked to be a DTD above, whose element
    // declarations are DTDElementDecl objects.
    EXPECT_EQ(static_cast<const DTDElementDecl*>(decl)->getModelType(), DTDElementDecl::Empty);
    // The text after << is evaluated only if the check fails, and then the list has a first entry.
    EXPECT_TRUE(rec.errors.empty()) << rec.errors[0];
    EXPECT_FALSE(reader->isParsing());
    EXPECT_EQ(reader->getRootGrammar(), reader->getScanner()->getRootGrammar());
    // A namespace for which nothing was loaded gives null and not an error.
    EXPECT_EQ(reader->getGrammar(u"urn:none"), nullptr);
    // A grammar type that is neither DTD nor schema loads nothing.
    EXPECT_EQ(reader->loadGrammar(src, Grammar::UnKnown, false), nullptr);
    // Throws during a parse, so this call also shows that the load has given up its parse mark.
    reader->resetCachedGrammarPool();
    EXPECT_FALSE(reader->isParsing());

    // Leaves only the events of the following document in the list.
    rec.events.clear();
    EXPECT_EQ(parse("<a/>"),
              (std::vector<std::string>{"locator", "startDocument", "start:{}a(a)", "end:{}a(a)", "endDocument"}));
}

// A grammar load reads a DTD outside any document: the lexical handler
// sees no DOCTYPE or "[dtd]" entity bracket for it (the scanner reports the
// subset's start but, with no document around it, not always its end), while
// the declarations and comments still come. A parse afterwards has its own
// balanced brackets.
TEST_F(SAX2XMLReaderImplTest, LoadGrammarSendsNoDTDBrackets) {
    // Both scanners that read DTDs are tried, because the brackets around the subset depend on
    // what the scanner reports.
    for (const XMLCh* const scanner : {XMLUni::fgIGXMLScanner, XMLUni::fgDGXMLScanner}) {
        SCOPED_TRACE(narrow(scanner));
        reader->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(scanner));
        reader->setDeclarationHandler(&rec);
        // Clears what the round with the other scanner has left in the shared recorder.
        rec.events.clear();
        DocSource dtd("<!ELEMENT a EMPTY><!--c--><!ENTITY e 'x'>", "loaded.dtd");
        ASSERT_NE(reader->loadGrammar(dtd, Grammar::DTDGrammarType, false), nullptr);
        // The three declarations arrive in the order of the text, with no startDTD, endDTD or
        // entity event around them.
        EXPECT_EQ(rec.events, (std::vector<std::string>{"elementDecl:a|EMPTY", "comment:c", "internalEntity:e|x"}));
        EXPECT_TRUE(rec.errors.empty());

        rec.events.clear();
        // A missing end from the load before would show here as an extra or a lost bracket; the
        // list must hold exactly one startDTD and one endDTD.
        EXPECT_EQ(parse("<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>"),
                  (std::vector<std::string>{"locator", "startDocument", "startDTD:a|(null)|(null)",
                                            "elementDecl:a|EMPTY", "endDTD", "start:{}a(a)", "end:{}a(a)",
                                            "endDocument"}));
    }
}

// ---------------------------------------------------------------------------
// Handler installation
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, ScannerConnectionsFollowTheHandlers) {
    // Uses a reader of its own, because the one in the fixture already has handlers installed.
    SAX2XMLReaderImpl fresh;
    XMLScanner* const scanner = fresh.getScanner();
    // A new reader connects itself to the scanner only when a handler needs the events, so all
    // four connections start out empty.
    EXPECT_EQ(scanner->getDocHandler(), nullptr);
    EXPECT_EQ(scanner->getDocTypeHandler(), nullptr);
    EXPECT_EQ(scanner->getEntityHandler(), nullptr);
    EXPECT_EQ(scanner->getErrorReporter(), nullptr);

    SAX2Recorder handler;
    fresh.setContentHandler(&handler);
    EXPECT_NE(scanner->getDocHandler(), nullptr);
    // Taking the last content handler away must break the connection again, so that the scanner
    // sends no document events to a reader that has no use for them.
    fresh.setContentHandler(nullptr);
    EXPECT_EQ(scanner->getDocHandler(), nullptr);

    fresh.setErrorHandler(&handler);
    EXPECT_NE(scanner->getErrorReporter(), nullptr);
    // The scanner gets the user's handler itself here, besides the reader as its error reporter.
    EXPECT_EQ(scanner->getErrorHandler(), &handler);
}

TEST_F(SAX2XMLReaderImplTest, DocTypeHandlerStaysWhileAnyDTDHandlerIsSet) {
    SAX2XMLReaderImpl fresh;
    XMLScanner* const scanner = fresh.getScanner();
    SAX2Recorder handler;
    // Lexical, DTD and declaration handlers share a single connection to the scanner. They are
    // removed one after the other below, and the connection may go only with the last of them.
    fresh.setLexicalHandler(&handler);
    fresh.setDTDHandler(&handler);
    fresh.setDeclarationHandler(&handler);
    EXPECT_NE(scanner->getDocTypeHandler(), nullptr);
    fresh.setDeclarationHandler(nullptr);
    EXPECT_NE(scanner->getDocTypeHandler(), nullptr);
    fresh.setLexicalHandler(nullptr);
    EXPECT_NE(scanner->getDocTypeHandler(), nullptr);
    fresh.setDTDHandler(nullptr);
    EXPECT_EQ(scanner->getDocTypeHandler(), nullptr);
    // The connection must also come back when a handler is set after all had been removed.
    fresh.setDeclarationHandler(&handler);
    EXPECT_NE(scanner->getDocTypeHandler(), nullptr);
    EXPECT_EQ(fresh.getDeclarationHandler(), &handler);
    EXPECT_EQ(fresh.getLexicalHandler(), nullptr);
}

// Answers both resolver interfaces with the same text from memory and counts the calls, so a test
// can tell which resolver was asked and that no file was needed.
class MemResolver : public EntityResolver, public XMLEntityResolver {
public:
    explicit MemResolver(const char* doc) : fDoc(doc) {}
    int calls = 0;
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return make(); }
    InputSource* resolveEntity(XMLResourceIdentifier*) override { return make(); }

private:
    InputSource* make() {
        ++calls;
        // Creates a new source for each call, which then belongs to the caller. The source gets
        // the address of the text, so the text must outlive it; the tests pass string literals.
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(fDoc), std::strlen(fDoc), "resolved", false);
    }
    const char* fDoc;
};

TEST_F(SAX2XMLReaderImplTest, EntityResolversReplaceEachOther) {
    SAX2XMLReaderImpl fresh;
    XMLScanner* const scanner = fresh.getScanner();
    MemResolver saxResolver("<a/>");
    MemResolver xmlResolver("<b/>");

    fresh.setEntityResolver(&saxResolver);
    EXPECT_NE(scanner->getEntityHandler(), nullptr);
    // The two kinds of resolver exclude each other: setting one clears the other, so there is
    // never a question which of them is asked.
    fresh.setXMLEntityResolver(&xmlResolver);
    EXPECT_EQ(fresh.getEntityResolver(), nullptr);
    EXPECT_EQ(fresh.getXMLEntityResolver(), &xmlResolver);

    // Clearing the resolver that is not installed keeps the installed one.
    fresh.setEntityResolver(nullptr);
    EXPECT_NE(scanner->getEntityHandler(), nullptr);
    // The resolver ignores what it is asked for; the identifier is needed only to make the call.
    XMLResourceIdentifier id(XMLResourceIdentifier::ExternalEntityResource, u"x.ent");
    // The reader passes the request on to the installed resolver, and the test takes over the
    // source it gets back.
    std::unique_ptr<InputSource> resolved(fresh.resolveEntity(&id));
    EXPECT_NE(resolved, nullptr);
    EXPECT_EQ(xmlResolver.calls, 1);

    fresh.setEntityResolver(&saxResolver);
    EXPECT_EQ(fresh.getXMLEntityResolver(), nullptr);
    // Clearing the kind that is not installed must not touch the scanner connection, which serves
    // the other one.
    fresh.setXMLEntityResolver(nullptr);
    EXPECT_NE(scanner->getEntityHandler(), nullptr);
    resolved.reset(fresh.resolveEntity(&id));
    EXPECT_EQ(saxResolver.calls, 1);

    // This time the installed resolver itself is cleared, and the connection goes with it.
    fresh.setEntityResolver(nullptr);
    EXPECT_EQ(scanner->getEntityHandler(), nullptr);
    EXPECT_EQ(fresh.resolveEntity(&id), nullptr);
}

TEST_F(SAX2XMLReaderImplTest, ClearingTheOtherResolverKeepsGrammarLoadsResolved) {
    // A grammar loaded by system id is resolved through the installed
    // resolver, also after the other one has been cleared.
    MemResolver xmlResolver("<!ELEMENT a EMPTY>");
    reader->setXMLEntityResolver(&xmlResolver);
    // Clears the kind that is not installed; the load below would fail without a resolver, as the
    // directory does not exist.
    reader->setEntityResolver(nullptr);
    reader->loadGrammar(u"no-such-dir/never-opened.dtd", Grammar::DTDGrammarType);
    // Asked exactly once: the grammar is the only entity of this load.
    EXPECT_EQ(xmlResolver.calls, 1);
    EXPECT_TRUE(rec.errors.empty()) << rec.errors[0];

    MemResolver saxResolver("<!ELEMENT a EMPTY>");
    reader->setEntityResolver(&saxResolver);
    reader->setXMLEntityResolver(nullptr);
    // The narrow-character overload must take the same way through the resolver as the wide one
    // above.
    reader->loadGrammar("no-such-dir/never-opened.dtd", Grammar::DTDGrammarType);
    EXPECT_EQ(saxResolver.calls, 1);
    EXPECT_TRUE(rec.errors.empty()) << rec.errors[0];
}

// ---------------------------------------------------------------------------
// Advanced document handlers
// ---------------------------------------------------------------------------
class AdvRecorder : public XMLDocumentHandler {
public:
    // Several recorders can share one log. Each line starts with the recorder's name, so the order
    // in which the handlers are called can be read from it. The log is held by reference and must
    // outlive the recorder.
    AdvRecorder(std::vector<std::string>& log, const char* name) : fLog(log), fName(name) {}
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool) override {
        add("chars:" + narrow(chars, length));
    }
    void docComment(const XMLCh* const c) override { add("comment:" + narrow(c)); }
    void docPI(const XMLCh* const t, const XMLCh* const) override { add("pi:" + narrow(t)); }
    void endDocument() override { add("endDocument"); }
    // Notes the full name of the declaration, prefix included, since these events come from the
    // scanner before any SAX names are made.
    void endElement(const XMLElementDecl& decl, const unsigned int, const bool, const XMLCh* const) override {
        add("end:" + narrow(decl.getFullName()));
    }
    void endEntityReference(const XMLEntityDecl&) override { add("endEntity"); }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override { add("ws"); }
    void resetDocument() override { add("resetDocument"); }
    void startDocument() override { add("startDocument"); }
    void startElement(const XMLElementDecl& decl, const unsigned int, const XMLCh* const,
                      const RefVectorOf<XMLAttr>&, const XMLSize_t count, const bool isEmpty, const bool) override {
        // Writes the name, the number of attributes and a mark for a tag reported as empty, for
        // example "start:a/1" for a tag with one attribute.
        add("start:" + narrow(decl.getFullName()) + "/" + std::to_string(count) + (isEmpty ? " empty" : ""));
    }
    void startEntityReference(const XMLEntityDecl&) override { add("startEntity"); }
    void XMLDecl(const XMLCh* const v, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        add("xmldecl:" + narrow(v));
    }

private:
    void add(const std::string& event) { fLog.push_back(fName + " " + event); }
    std::vector<std::string>& fLog;
    std::string fName;
};

TEST_F(SAX2XMLReaderImplTest, AdvancedHandlersSeeRawEventsInOrder) {
    SAX2XMLReaderImpl fresh;
    std::vector<std::string> log;
    AdvRecorder h1(log, "1"), h2(log, "2"), h3(log, "3");
    fresh.installAdvDocHandler(&h1);
    fresh.installAdvDocHandler(&h2);
    fresh.installAdvDocHandler(&h3);
    EXPECT_NE(fresh.getScanner()->getDocHandler(), nullptr);
    // True when the handler was found and taken out, false when it is not in the list, as the
    // second call shows.
    EXPECT_TRUE(fresh.removeAdvDocHandler(&h2));
    EXPECT_FALSE(fresh.removeAdvDocHandler(&h2));

    DocSource src("<?xml version='1.0'?><a x='1'><!--c--> <b/></a>");
    fresh.parse(src);
    // Each event goes to handler 1 and then to handler 3, in the order of installation, and
    // removing the one between them leaves this order alone. The blank between the comment and b
    // is passed as ordinary text, and b comes as a start and an end without the empty mark.
    EXPECT_EQ(log, (std::vector<std::string>{"1 resetDocument", "3 resetDocument", "1 startDocument",
                                             "3 startDocument", "1 xmldecl:1.0", "3 xmldecl:1.0", "1 start:a/1",
                                             "3 start:a/1", "1 comment:c", "3 comment:c", "1 chars: ", "3 chars: ",
                                             "1 start:b/0", "3 start:b/0", "1 end:b", "3 end:b", "1 end:a",
                                             "3 end:a", "1 endDocument", "3 endDocument"}));

    EXPECT_TRUE(fresh.removeAdvDocHandler(&h1));
    // One handler is still installed, so the scanner must stay connected until the next removal.
    EXPECT_NE(fresh.getScanner()->getDocHandler(), nullptr);
    EXPECT_TRUE(fresh.removeAdvDocHandler(&h3));
    EXPECT_EQ(fresh.getScanner()->getDocHandler(), nullptr);
}

TEST_F(SAX2XMLReaderImplTest, AdvancedHandlerListGrows) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<AdvRecorder>> handlers;
    // 75 handlers make the list of the reader grow while the handlers already in it must be kept.
    // The unique_ptrs keep the addresses valid when the vector itself grows.
    for (int i = 0; i < 75; ++i) {
        handlers.emplace_back(new AdvRecorder(log, "h"));
        reader->installAdvDocHandler(handlers.back().get());
    }
    // The scanner reports an empty-element tag as a start and an end; the
    // content handler still sees the element once.
    EXPECT_EQ(parse("<a/>"),
              (std::vector<std::string>{"locator", "startDocument", "start:{}a(a)", "end:{}a(a)", "endDocument"}));
    // One entry per handler: nobody was lost or listed twice while the list grew.
    EXPECT_EQ(std::count(log.begin(), log.end(), "h start:a/0"), 75);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h end:a"), 75);
    // The content handler keeps the scanner connected after the last removal.
    for (auto& h : handlers) EXPECT_TRUE(reader->removeAdvDocHandler(h.get()));
    EXPECT_NE(reader->getScanner()->getDocHandler(), nullptr);
}

// A content handler alone gets most events on short paths; with an
// advanced handler installed every event takes the full path. Both must
// give the same events, for documents with many namespaces (more URI ids
// than the reader keeps texts for), prefixed and unprefixed names, empty
// tags, declarations at several depths, undeclared defaults, attributes
// and text of every kind, through both scanners and with and without
// namespace-prefixes.
TEST_F(SAX2XMLReaderImplTest, ShortAndFullPathsGiveTheSameEvents) {
    std::string doc = "<?xml version='1.0'?><r xmlns='urn:d' xmlns:p='urn:p' a='1' p:b='2'>";
    // Every round declares a prefix with a URI of its own, which brings up the number of URI ids.
    // Rounds divisible by 7 also take the default namespace away with xmlns='' and set a new one
    // inside, and rounds divisible by 5 declare p and the default again.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        doc += "<q" + n + ":e xmlns:q" + n + "='urn:q" + n + "' k='" + n + "'><p:x/><y p:z='" + n + "'>t" + n +
               "<![CDATA[c]]></y><q" + n + ":f/></q" + n + ":e>";
        if (i % 7 == 0) doc += "<u xmlns=''><v/><w xmlns='urn:w'><v a='b'/></w></u>";
        if (i % 5 == 0) doc += "<p:g xmlns:p='urn:p2' xmlns='urn:d2'><h>&amp;</h><p:h xml:lang='en'/></p:g>";
    }
    doc += "<empty/><p:empty xmlns:s='urn:s' s:a='1'/></r>";

    DocSource src(doc);
    for (const XMLCh* const scanner : {XMLUni::fgWFXMLScanner, XMLUni::fgIGXMLScanner}) {
        for (const bool prefixes : {false, true}) {
            SCOPED_TRACE(narrow(scanner) + (prefixes ? " with prefixes" : ""));
            // Both readers are new for each combination, so they differ in nothing but the
            // advanced handler.
            SAX2XMLReaderImpl shortReader;
            SAX2XMLReaderImpl fullReader;
            SAX2Recorder shortRec;
            SAX2Recorder fullRec;
            std::vector<std::string> advLog;
            AdvRecorder adv(advLog, "a");
            for (SAX2XMLReaderImpl* const r : {&shortReader, &fullReader}) {
                r->setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(scanner));
                r->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, prefixes);
            }
            shortReader.setContentHandler(&shortRec);
            shortReader.setErrorHandler(&shortRec);
            fullReader.setContentHandler(&fullRec);
            fullReader.setErrorHandler(&fullRec);
            // This handler is what puts the reader on the full path; its own log is not looked at.
            fullReader.installAdvDocHandler(&adv);
            // Twice, so that kept texts from the first parse do not leak
            // into the second.
            for (int pass = 0; pass < 2; ++pass) {
                shortRec.events.clear();
                fullRec.events.clear();
                shortReader.parse(src.get());
                fullReader.parse(src.get());
                EXPECT_TRUE(shortRec.errors.empty());
                // Guards against two lists that agree because both are nearly empty. The 40 rounds
                // give 12 events each, the 6 with xmlns='' another 12 and the 8 with the second p
                // another 11: 480 + 72 + 88 = 640, with the outer elements still to add.
                EXPECT_GT(shortRec.events.size(), 600u);
                EXPECT_EQ(shortRec.events, fullRec.events);
            }
        }
    }
}

// One reader parses documents of different names in turn: the names and
// URI texts it keeps for the short paths belong to one document, as the
// scanners reuse their element declarations from one document to the next.
// Deep nesting with two declarations per level and a hundred URIs grows
// the reader's stacks and tables. Each document gives the events a reader
// on the full path gives.
TEST_F(SAX2XMLReaderImplTest, KeptNamesAndTextsLastOneDocument) {
    // The documents reuse the prefix p with other URIs, and the second has much longer names at
    // the same places. A name or URI text kept from the document before would show up in the
    // events.
    std::vector<std::string> docs = {
        "<p:a xmlns:p='urn:1' xmlns='urn:d'><p:b/><p:c>t</p:c><e p:k='v'/></p:a>",
        // Longer names than the first document's, in the same order.
        "<q:zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz xmlns:q='urn:2'><q:yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy/>"
        "<r:w xmlns:r='urn:3'><r:v/></r:w><e/></q:zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz>",
        "<p:a xmlns:p='urn:4'><p:c xmlns:p='urn:5'>u</p:c><p:b/></p:a>",
    };
    std::string deep = "<r>";
    // Each level opens two mappings, one for its own prefix and one for the default, so 80 are
    // open at the deepest point besides what the document starts with.
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        deep += "<x" + n + ":e xmlns:x" + n + "='urn:x" + n + "' xmlns='urn:y" + n + "' a='" + n + "'><f/>";
    }
    // Closes the levels from the inside out. The empty g before each end tag uses the prefix of
    // that level, which must still be mapped after the deeper levels are gone.
    for (int i = 39; i >= 0; --i) deep += "<x" + std::to_string(i) + ":g/></x" + std::to_string(i) + ":e>";
    // A hundred siblings with 50 different URIs, each used twice, so a URI comes back after many
    // others have been seen.
    for (int i = 0; i < 100; ++i) deep += "<u:h xmlns:u='urn:u" + std::to_string(i % 50) + "'><u:i/>t</u:h>";
    deep += "</r>";
    docs.push_back(deep);
    // The first document comes again at the end, after the large one has grown the tables.
    docs.push_back(docs[0]);

    for (const XMLCh* const scanner : {XMLUni::fgWFXMLScanner, XMLUni::fgIGXMLScanner}) {
        SCOPED_TRACE(narrow(scanner));
        // Lives across all the documents of the list, which is the point of the test.
        SAX2XMLReaderImpl shortReader;
        SAX2Recorder shortRec;
        shortReader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(scanner));
        shortReader.setContentHandler(&shortRec);
        shortReader.setErrorHandler(&shortRec);
        for (const std::string& doc : docs) {
            // New for every document, so nothing kept from an earlier one can influence the events
            // used for comparison.
            SAX2XMLReaderImpl fullReader;
            SAX2Recorder fullRec;
            std::vector<std::string> advLog;
            AdvRecorder adv(advLog, "a");
            fullReader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(scanner));
            fullReader.setContentHandler(&fullRec);
            fullReader.setErrorHandler(&fullRec);
            fullReader.installAdvDocHandler(&adv);
            DocSource src(doc);
            shortRec.events.clear();
            shortReader.parse(src.get());
            fullReader.parse(src.get());
            EXPECT_TRUE(shortRec.errors.empty());
            EXPECT_EQ(shortRec.events, fullRec.events);
        }
    }
}

// Installing and removing an advanced handler, or the content handler,
// during a parse moves the events between the short and the full paths
// without losing the element depth or the prefix mappings.
TEST_F(SAX2XMLReaderImplTest, HandlersChangedDuringParseKeepTheEvents) {
    std::vector<std::string> advLog;
    AdvRecorder adv(advLog, "a");
    int starts = 0;
    // Start events are counted: a is 1, p:b is 2, c is 3 and p:d is 4. The advanced handler is
    // thus installed within the start of p:b and removed within the start of p:d, and both
    // elements end on another path than the one they began on.
    rec.onStartElement = [&] {
        ++starts;
        if (starts == 2) reader->installAdvDocHandler(&adv);
        if (starts == 4) reader->removeAdvDocHandler(&adv);
    };
    const auto events = parse("<a xmlns:p='urn:p'><p:b><c/><p:d xmlns:p='urn:q'>x</p:d></p:b><e/></a>");
    // The same list as for a parse without any change. The p declared by p:d closes right after
    // that element, and the one of a stays until the end, so the mapping depth survived both
    // switches.
    EXPECT_EQ(events, (std::vector<std::string>{"locator", "startDocument", "startPrefix:p=urn:p", "start:{}a(a)",
                                                "start:{urn:p}b(p:b)", "start:{}c(c)", "end:{}c(c)",
                                                "startPrefix:p=urn:q", "start:{urn:q}d(p:d)", "chars:x",
                                                "end:{urn:q}d(p:d)", "endPrefix:p", "end:{urn:p}b(p:b)",
                                                "start:{}e(e)", "end:{}e(e)", "end:{}a(a)", "endPrefix:p",
                                                "endDocument"}));
}

// ---------------------------------------------------------------------------
// DTD events, driven directly through the DOCTYPE interface
// ---------------------------------------------------------------------------
TEST_F(SAX2XMLReaderImplTest, DoctypeBoundaries) {
    reader->setDeclarationHandler(&rec);
    reader->setDTDHandler(&rec);
    // Calls the reader through the interface the scanner uses, which allows sequences of events to
    // be tried without a document that produces them.
    DocTypeHandler& dt = *reader;
    DTDElementDecl root(u"root", 0, DTDElementDecl::Any);

    // With both flags false there is no subset and nothing is reported, so there must be no
    // startDTD that would lack its end.
    dt.doctypeDecl(root, nullptr, nullptr, false, false);
    EXPECT_TRUE(rec.events.empty());

    // Only the first flag is set, for an internal subset. Its end is therefore also the end of the
    // DTD, even though a system id is given.
    dt.doctypeDecl(root, u"pub", u"sys.dtd", true, false);
    dt.endIntSubset();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"startDTD:root|pub|sys.dtd", "endDTD"}));

    rec.events.clear();
    // With both flags set, endIntSubset() must not end the DTD yet. The external subset follows,
    // inside its own "[dtd]" entity brackets, and its end gives endDTD.
    dt.doctypeDecl(root, nullptr, u"ext.dtd", true, true);
    dt.endIntSubset();
    dt.doctypeComment(u"note");
    dt.startExtSubset();
    dt.endExtSubset();
    // Passed on to the DTD handler, and it clears the memory of the external subset, which the
    // next declaration below depends on.
    dt.resetDocType();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"startDTD:root|(null)|ext.dtd", "comment:note",
                                                    "startEntity:[dtd]", "endEntity:[dtd]", "endDTD",
                                                    "resetDocType"}));
    // After the reset, an internal subset ends the DTD again.
    rec.events.clear();
    dt.doctypeDecl(root, nullptr, nullptr, true, false);
    dt.endIntSubset();
    EXPECT_EQ(rec.events.back(), "endDTD");
}

TEST_F(SAX2XMLReaderImplTest, DeclarationStrings) {
    reader->setDeclarationHandler(&rec);
    reader->setDTDHandler(&rec);
    DocTypeHandler& dt = *reader;
    DTDElementDecl elem(u"e", 0, DTDElementDecl::Empty);

    // One attribute declaration and the text the recorder should make of it. The enumeration is
    // the list as the declaration holds it, with blanks between the names.
    struct AttCase {
        XMLAttDef::AttTypes type;
        XMLAttDef::DefAttTypes defType;
        const XMLCh* enumeration;
        const XMLCh* value;
        const char* expected;
    };
    // The type string for an enumeration puts the names in brackets with bars, so "a b" becomes
    // (a|b); a notation type gets the word NOTATION in front. A plain default has no mode and is
    // passed as null, and a declaration without a value passes a null value.
    const AttCase cases[] = {
        {XMLAttDef::CData, XMLAttDef::Default, nullptr, u"v", "attributeDecl:e|a|CDATA|null|v"},
        {XMLAttDef::ID, XMLAttDef::Required, nullptr, nullptr, "attributeDecl:e|a|ID|#REQUIRED|(null)"},
        {XMLAttDef::NmTokens, XMLAttDef::Implied, nullptr, nullptr, "attributeDecl:e|a|NMTOKENS|#IMPLIED|(null)"},
        {XMLAttDef::Enumeration, XMLAttDef::Fixed, u"a b", u"a", "attributeDecl:e|a|(a|b)|#FIXED|a"},
        {XMLAttDef::Notation, XMLAttDef::Default, u"gif jpg png", u"gif",
         "attributeDecl:e|a|NOTATION (gif|jpg|png)|null|gif"},
    };
    for (const AttCase& c : cases) {
        DTDAttDef att(u"a", c.value, c.type, c.defType, c.enumeration);
        dt.attDef(elem, att, false);
        // The last argument marks a declaration to be ignored, as for a name that was already
        // declared.
        dt.attDef(elem, att, true);  // ignored declarations are not reported
    }
    // Ten calls were made, but only the five that are not ignored may leave an event.
    ASSERT_EQ(rec.events.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < rec.events.size(); ++i) EXPECT_EQ(rec.events[i], cases[i].expected);

    rec.events.clear();
    dt.elementDecl(elem, false);
    dt.elementDecl(elem, true);
    DTDEntityDecl internal(u"int", u"text");
    dt.entityDecl(internal, false, false);
    DTDEntityDecl param(u"pe", u"(a|b)");
    // A parameter entity is reported with a percent sign in front of its name, which keeps it
    // apart from a general entity of the same name.
    param.setIsParameter(true);
    dt.entityDecl(param, true, false);
    DTDEntityDecl external(u"ext");
    external.setIsExternal(true);
    external.setPublicId(u"-//P");
    external.setSystemId(u"ext.xml");
    dt.entityDecl(external, false, false);
    DTDEntityDecl unparsed(u"pic");
    unparsed.setIsExternal(true);
    unparsed.setSystemId(u"pic.gif");
    // The notation name makes the entity unparsed. It is then reported as an unparsed entity and
    // not as an external one.
    unparsed.setNotationName(u"gif");
    dt.entityDecl(unparsed, false, false);
    dt.entityDecl(unparsed, false, true);
    XMLNotationDecl notation(u"gif", u"-//GIF", u"viewer");
    dt.notationDecl(notation, false);
    dt.notationDecl(notation, true);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"elementDecl:e|EMPTY", "internalEntity:int|text",
                                                    "internalEntity:%pe|(a|b)", "externalEntity:ext|-//P|ext.xml",
                                                    "unparsed:pic|(null)|pic.gif|gif", "notation:gif|-//GIF|viewer"}));
}

TEST_F(SAX2XMLReaderImplTest, FactoryMakesReaders) {
    std::unique_ptr<SAX2XMLReader> made(XMLReaderFactory::createXMLReader());
    ASSERT_NE(made, nullptr);
    // The reader from the factory has the same default as one built directly.
    EXPECT_TRUE(made->getFeature(XMLUni::fgSAX2CoreNameSpaces));
    std::unique_ptr<SAX2XMLReader> other(XMLReaderFactory::createXMLReader(XMLPlatformUtils::fgMemoryManager, nullptr));
    EXPECT_NE(other, nullptr);
    try {
        // Asking for a reader by class name is not supported, whatever the name.
        XMLReaderFactory::createXMLReader(u"SomeClass");
        FAIL();
    } catch (const SAXNotSupportedException& e) {
        EXPECT_EQ(narrow(e.getMessage()), "");
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// DTD events from documents
// ---------------------------------------------------------------------------
namespace {

// Adds the declaration and DTD handlers to the basic fixture, so that the recorder gets every kind
// of DTD event from real documents.
class DTDDocumentTest : public SAX2XMLReaderImplTest {
protected:
    void SetUp() override {
        // The base version must run first, because it creates the reader used below.
        SAX2XMLReaderImplTest::SetUp();
        reader->setDeclarationHandler(&rec);
        reader->setDTDHandler(&rec);
    }
    bool has(const std::string& event) const {
        return std::find(rec.events.begin(), rec.events.end(), event) != rec.events.end();
    }
    // Gives -1 for an event that was not recorded. In an order check the missing right-hand event
    // therefore makes the comparison fail, as no index is below -1.
    long indexOf(const std::string& event) const {
        auto it = std::find(rec.events.begin(), rec.events.end(), event);
        return it == rec.events.end() ? -1 : static_cast<long>(it - rec.events.begin());
    }
};

TEST_F(DTDDocumentTest, DoctypeWithoutSubsetsGivesNoDTDEvents) {
    parse("<!DOCTYPE a><a/>");
    // rfind() with position 0 can match only at the start, so this counts the events that begin
    // with startDTD, whatever ids follow.
    EXPECT_EQ(std::count_if(rec.events.begin(), rec.events.end(),
                            [](const std::string& e) { return e.rfind("startDTD", 0) == 0 || e == "endDTD"; }),
              0);
}

TEST_F(DTDDocumentTest, InternalSubsetDeclarations) {
    parse("<!DOCTYPE a [\n"
          "<!ELEMENT a (#PCDATA)>\n"
          "<!ATTLIST a x (a|b) 'a' y CDATA #IMPLIED>\n"
          "<!ENTITY % pe 'text'>\n"
          "<!ENTITY ge 'value'>\n"
          "<!NOTATION n SYSTEM 'viewer'>\n"
          "<!--in dtd-->\n"
          "]><a>&ge;</a>");
    EXPECT_TRUE(rec.errors.empty()) << rec.errors[0];
    // The DOCTYPE first resets the DTD handler's view of the document type.
    EXPECT_EQ(indexOf("resetDocType"), 2);
    // Index 3 comes after the locator at 0, the document start at 1 and the reset at 2; the DTD
    // has to open before its first declaration.
    EXPECT_EQ(indexOf("startDTD:a|(null)|(null)"), 3);
    EXPECT_TRUE(has("elementDecl:a|(#PCDATA)"));
    EXPECT_TRUE(has("attributeDecl:a|x|(a|b)|null|a"));
    EXPECT_TRUE(has("attributeDecl:a|y|CDATA|#IMPLIED|(null)"));
    // The percent sign belongs to the name, as the parameter entity pe must not be mixed up with a
    // general one.
    EXPECT_TRUE(has("internalEntity:%pe|text"));
    EXPECT_TRUE(has("internalEntity:ge|value"));
    EXPECT_TRUE(has("notation:n|(null)|viewer"));
    EXPECT_TRUE(has("comment:in dtd"));
    EXPECT_LT(indexOf("comment:in dtd"), indexOf("endDTD"));
    // The declared default of x is passed on; y has none.
    EXPECT_LT(indexOf("endDTD"), indexOf("start:{}a(a) {}x(x)=a"));
    // The reference in the content is expanded: its text arrives between the start and the end of
    // the entity.
    EXPECT_LT(indexOf("startEntity:ge"), indexOf("chars:value"));
    EXPECT_LT(indexOf("chars:value"), indexOf("endEntity:ge"));
}

TEST_F(DTDDocumentTest, ExternalSubsetIsBracketedAsAnEntity) {
    MemResolver resolver("<!ELEMENT a EMPTY>");
    reader->setEntityResolver(&resolver);
    // The external subset declares the element and the internal one only an attribute. The system
    // id leads to the resolver, so ext.dtd is not opened as a file.
    parse("<!DOCTYPE a SYSTEM 'ext.dtd' [<!ATTLIST a z CDATA #FIXED 'f'>]><a/>");
    EXPECT_EQ(resolver.calls, 1);
    const long start = indexOf("startDTD:a|(null)|ext.dtd");
    const long entityStart = indexOf("startEntity:[dtd]");
    const long entityEnd = indexOf("endEntity:[dtd]");
    const long end = indexOf("endDTD");
    // Ensures that startDTD was found at all. The following comparisons then build a chain from
    // it, so none of the later events can be missing.
    EXPECT_GE(start, 0);
    EXPECT_LT(start, entityStart);
    EXPECT_LT(entityStart, indexOf("elementDecl:a|EMPTY"));
    EXPECT_LT(indexOf("elementDecl:a|EMPTY"), entityEnd);
    // Nothing may come between the end of the external subset and the end of the DTD.
    EXPECT_EQ(end, entityEnd + 1);
    EXPECT_TRUE(has("attributeDecl:a|z|CDATA|#FIXED|f"));
    // The end of the internal subset must not have sent an endDTD of its own.
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "endDTD"), 1);
}

}  // namespace
