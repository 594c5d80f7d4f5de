// The validating scanners on whole documents: DTD reading, attribute typing,
// normalization and defaulting, content checks, references, standalone
// checks, entity expansion limits, grammar loading and reuse.
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/internal/DGXMLScanner.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/DTDValidator.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include "ScannerTestSupport.hpp"
#include <support/FileTestSupport.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace tavrinc_3_3;
using scannertest::narrow;
using scannertest::Recorder;

namespace {

using Codes = std::vector<unsigned int>;

/// Records the attributes of each start tag with type and specified flag.
class AttRecorder : public Recorder {
public:
    // One entry for each attribute, gathered over all start tags of a document in the order they
    // are reported, such as "a=[dflt] CDATA default". The last word is there only when the value
    // was not specified in the tag.
    std::vector<std::string> atts;
    /// prefix|local part of each attribute.
    std::vector<std::string> parts;
    // Lets the base class note the event first, then adds one entry to each of the two lists. An
    // attribute thus has the same index in both, which tests use when they drop entries from the
    // front.
    void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        Recorder::startElement(decl, uriId, prefix, attrs, attrCount, isEmpty, isRoot);
        // The count decides how many records belong to this tag. Records are reused from tag to
        // tag, so the vector's own size is not the number to go by.
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* a = attrs.elementAt(i);
            atts.push_back(narrow(a->getQName()) + "=[" + narrow(a->getValue()) + "] " +
                           narrow(XMLAttDef::getAttTypeString(a->getType())) + (a->getSpecified() ? "" : " default"));
            parts.push_back(narrow(a->getPrefix()) + "|" + narrow(a->getName()));
        }
    }
    // Clears the lists at the start of a document, so that a test reading them after several
    // parses sees the last document alone.
    void resetDocument() override {
        Recorder::resetDocument();
        atts.clear();
        parts.clear();
    }
};

class IGXMLScannerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // Each test gets a new resolver and scanner, so cached grammars and changed settings do not
    // reach the next one. The resolver comes first because the scanner is given a pointer to it.
    void SetUp() override {
        resolver.reset(new GrammarResolver(nullptr));
        scanner.reset(new IGXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, resolver.get()));
        scanner->setURIStringPool(&uriPool);
        scanner->setValidationScheme(XMLScanner::Val_Always);
        // Scanning stops at the first fatal error, which is why a document that is not well-formed
        // can be expected to give a single code. Tests that want to see what follows turn this
        // off.
        scanner->setExitOnFirstFatal(true);
        rec.scanner = scanner.get();
        // Ignorable white space is noted as "ws:" events, apart from the "chars:" events of
        // character data.
        rec.recordWhitespace = true;
    }

    Codes parse(const std::string& doc, const char* sysId = "test.xml") {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), sysId);
        scanner->scanDocument(src);
        return rec.codes();
    }
    // Scans by path, so that relative system identifiers in the document are found next to it in
    // the temporary directory.
    Codes parseFile(const std::string& path) {
        scanner->scanDocument(path.c_str());
        return rec.codes();
    }
    bool hasEvent(const std::string& e) const {
        return std::find(rec.events.begin(), rec.events.end(), e) != rec.events.end();
    }
    // Text of the first error with this code in the last document, or an empty string when there
    // is none. A missing error then shows up as a difference in the compared text.
    std::string errorText(unsigned int code) const {
        for (const auto& e : rec.errors)
            if (e.code == code) return e.text;
        return "";
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // scanner goes before the resolver, the pool and the recorder it points to.
    AttRecorder rec;
    XMLStringPool uriPool;
    std::unique_ptr<GrammarResolver> resolver;
    std::unique_ptr<IGXMLScanner> scanner;
    tavrintest::TempDir dir;
};

TEST_F(IGXMLScannerTest, ResolverNames) {
    for (const XMLCh* name : {XMLUni::fgIGXMLScanner, XMLUni::fgDGXMLScanner, XMLUni::fgWFXMLScanner}) {
        // Both overloads are asked for each name, the short one here and the one with handlers
        // below. The caller owns the result, hence the deletes.
        XMLScanner* s = XMLScannerResolver::resolveScanner(name, nullptr, nullptr);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(narrow(name), narrow(s->getName()));
        delete s;
        s = XMLScannerResolver::resolveScanner(name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(narrow(name), narrow(s->getName()));
        delete s;
    }
    // An unknown name gives null rather than a fallback scanner.
    EXPECT_EQ(nullptr, XMLScannerResolver::resolveScanner(u"XGXMLScanner", nullptr, nullptr));
}

TEST_F(IGXMLScannerTest, AttributeDefaultingAndNormalizationByType) {
    // Each attribute type gets a value with surplus white space. For CDATA a tab or line end turns
    // into a space and nothing else changes, so " c\td\n" becomes " c d ". For the other types the
    // ends are trimmed as well and runs shrink to one space, which holds even for the spaces
    // written as character references in nm.
    const Codes codes = parse(
        "<!DOCTYPE e [<!ELEMENT e ANY>\n"
        "<!ATTLIST e cd CDATA '  a\tb  ' nm NMTOKEN 'x' nms NMTOKENS #IMPLIED id ID #IMPLIED\n"
        "  ref IDREF #IMPLIED refs IDREFS #IMPLIED en (one|two) 'two' fx CDATA #FIXED 'f'\n"
        "  ent ENTITY #IMPLIED ents ENTITIES #IMPLIED nt NOTATION (gif) #IMPLIED>\n"
        "<!NOTATION gif SYSTEM 'gif'><!ENTITY pic SYSTEM 'p.gif' NDATA gif>]>\n"
        "<e cd=' c\td\n' nms='  a \n b  ' id=' i1 ' ref='i1 ' refs=' i1  i1 ' ent=' pic ' ents=' pic  pic'"
        " nt=' gif ' nm='&#32;y&#32;'/>");
    // Validity here also depends on the values after normalization: ref and refs must find the ID
    // i1 of the same tag, and pic must be an unparsed entity.
    EXPECT_EQ(Codes{}, codes);
    const std::vector<std::string> expected = {
        "cd=[ c d ] CDATA",        "nms=[a b] NMTOKENS",   "id=[i1] ID",      "ref=[i1] IDREF",
        "refs=[i1 i1] IDREFS",     "ent=[pic] ENTITY",     "ents=[pic pic] ENTITIES",
        "nt=[gif] NOTATION",       "nm=[y] NMTOKEN",       "en=[two] ENUMERATION default",
        "fx=[f] CDATA default",
    };
    // Specified attributes come first, in the order of the tag, and defaults follow in the order
    // of their declarations. That is why en and fx stand last although they are declared before
    // ent.
    EXPECT_EQ(expected, rec.atts);
}

TEST_F(IGXMLScannerTest, DefaultedValuesWithoutValidation) {
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // Defaults are supplied even when nothing is validated. The required attribute b is missing,
    // which is neither reported nor made up for by an entry.
    EXPECT_EQ(Codes{}, parse("<!DOCTYPE e [<!ATTLIST e a CDATA 'dflt' b CDATA #REQUIRED>]><e/>"));
    EXPECT_EQ(std::vector<std::string>{"a=[dflt] CDATA default"}, rec.atts);
}

TEST_F(IGXMLScannerTest, AttributeValidityErrors) {
    // The entity txt is a parsed one, so an attribute of type ENTITY may not name it. It gives a
    // different code from a name that is not declared at all.
    const std::string dtd =
        "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT x EMPTY>"
        "<!ATTLIST x req CDATA #REQUIRED fx CDATA #FIXED 'one' en (a|b) #IMPLIED nm NMTOKEN #IMPLIED"
        " ent ENTITY #IMPLIED><!ENTITY txt 'text'>]>";
    // Apart from the first, each tag breaks one rule, so each list has one code. The tags with
    // another fault still give req, or the error for a missing required attribute would come on
    // top; its empty value shows that being present is enough.
    struct Case {
        const char* tag;
        Codes expected;
    } cases[] = {
        {"<x req=''/>", {}},
        {"<x/>", {6}},
        {"<x req='' fx='two'/>", {26}},
        {"<x req='' en='c'/>", {23}},
        {"<x req='' en='a b'/>", {23}},
        {"<x req='' nm='a b'/>", {25}},
        {"<x req='' ent='txt'/>", {18}},
        {"<x req='' ent='none'/>", {19}},
        {"<x req='' undeclared='1'/>", {17}},
        {"<x req='' xmlns:p='urn:p'/>", {17}},
        {"<y/>", {2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, parse(dtd + "<r>" + c.tag + "</r>")) << c.tag;
    }
    // Both elements are declared and their content is allowed, which leaves the root not matching
    // the name in the DOCTYPE as the one error.
    EXPECT_EQ(Codes{5}, parse("<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT q ANY>]><q/>"));
}

TEST_F(IGXMLScannerTest, IdsAndReferencesAtTheEnd) {
    const std::string dtd =
        "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT x EMPTY>"
        "<!ATTLIST x id ID #IMPLIED ref IDREF #IMPLIED refs IDREFS #IMPLIED>]>";
    // The first x refers to b before any element carries that ID. This is valid, so references
    // cannot be judged before the whole document has been read.
    EXPECT_EQ(Codes{}, parse(dtd + "<r><x ref='b'/><x id='a'/><x id='b' refs='a b'/></r>"));
    EXPECT_EQ(Codes{12}, parse(dtd + "<r><x id='a'/><x id='a'/></r>"));
    EXPECT_EQ("ID value 'a' has already been used", errorText(12));

    // The name missing is referenced twice but reported once, since the check goes over the names
    // and not over their uses.
    EXPECT_EQ(Codes{13}, parse(dtd + "<r><x id='a'/><x refs='a missing'/><x refs='a missing'/></r>"));
    EXPECT_EQ("ID attribute 'missing' is referenced but was never declared", errorText(13));
    // Reported after the root element ended.
    EXPECT_EQ("end:r root", rec.events.at(rec.events.size() - 2));

    // Without validation a dangling reference is no error.
    scanner->setValidationScheme(XMLScanner::Val_Never);
    EXPECT_EQ(Codes{}, parse(dtd + "<r><x refs='missing'/></r>"));
}

TEST_F(IGXMLScannerTest, ContentChecksAtEndTags) {
    // r takes exactly one a and then perhaps b, a takes nothing, and b is mixed. The cases can
    // thus tell element, empty and mixed content apart.
    const std::string dtd =
        "<!DOCTYPE r [<!ELEMENT r (a,b?)><!ELEMENT a EMPTY><!ELEMENT b (#PCDATA|a)*>]>";
    // Character data is judged when it is met and the content model at the end tag, so text in the
    // empty element a gives 22 and then 75. A comment there gives just 75. Between the children of
    // r, plain white space is fine, but the same space written as a character reference gives 78,
    // and a CDATA section gives 22 even when it holds a single space. In the mixed element b that
    // section is allowed.
    struct Case {
        const char* body;
        Codes expected;
    } cases[] = {
        {"<r><a/></r>", {}},
        {"<r>\n  <a/>\n  <b>text<a/></b>\n</r>", {}},
        {"<r></r>", {16}},
        {"<r><b/></r>", {7}},
        {"<r><a/><a/></r>", {7}},
        {"<r><a>x</a></r>", {22, 75}},
        {"<r><a><!-- c --></a></r>", {75}},
        {"<r><a> </a></r>", {22, 75}},
        {"<r>text<a/></r>", {22}},
        {"<r>&#32;<a/></r>", {78}},
        {"<r><![CDATA[x]]><a/></r>", {22}},
        {"<r><![CDATA[ ]]><a/></r>", {22}},
        {"<r><a/><b><![CDATA[ ]]></b></r>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, parse(dtd + c.body)) << c.body;

    // The loop ended on another document, so the bad ones are parsed again to read their messages.
    parse(dtd + "<r><b/></r>");
    EXPECT_EQ("element 'b' is not allowed for content model '(a,b?)'", errorText(7));
    parse(dtd + "<r></r>");
    EXPECT_EQ("empty content is not valid for content model '(a,b?)'", errorText(16));
}

TEST_F(IGXMLScannerTest, WhitespaceInElementContentIsIgnorable) {
    // r has element content and a has character content, so white space directly in r is ignorable
    // while the spaces around t inside a belong to the text.
    const std::string doc =
        "<!DOCTYPE r [<!ELEMENT r (a)*><!ELEMENT a (#PCDATA)>]>\n<r>\n <a> t </a>\t</r>";
    EXPECT_EQ(Codes{}, parse(doc));
    const std::vector<std::string> expected = {"ws:\n ", "start:a", "chars: t ", "end:a", "ws:\t"};
    // The DOCTYPE may cause events of its own before this one, so the comparison starts from the
    // root's start tag.
    auto first = std::find(rec.events.begin(), rec.events.end(), "start:r root");
    // The next line counts on from this position, which would run past the end if the tag had not
    // been found.
    ASSERT_NE(rec.events.end(), first);
    EXPECT_EQ(expected, std::vector<std::string>(first + 1, first + 1 + expected.size()));

    // Not validating, the same text is character data.
    scanner->setValidationScheme(XMLScanner::Val_Never);
    EXPECT_EQ(Codes{}, parse(doc));
    EXPECT_TRUE(hasEvent("chars:\n "));
}

TEST_F(IGXMLScannerTest, AutoValidationNeedsASubset) {
    scanner->setValidationScheme(XMLScanner::Val_Auto);
    // A DOCTYPE with neither an internal nor an external subset declares nothing, so automatic
    // validation stays off and the undeclared element passes.
    EXPECT_EQ(Codes{}, parse("<!DOCTYPE r><r><undeclared/></r>"));
    EXPECT_FALSE(scanner->getValidate());
    EXPECT_EQ(Codes{2}, parse("<!DOCTYPE r [<!ELEMENT r ANY>]><r><undeclared/></r>"));
    // The document before was validated. Without a DOCTYPE the choice is made anew and validation
    // is off again.
    EXPECT_EQ(Codes{}, parse("<r><undeclared/></r>"));
}

TEST_F(IGXMLScannerTest, EntityReferencesInContentAndAttributes) {
    // The text declaration at the start of an external entity is not part of its content, so the
    // reference brings in just the element b.
    const std::string ext = dir.write("ext.ent", "<?xml version='1.0' encoding='UTF-8'?><b>ext</b>");
    const std::string doc =
        "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT b ANY><!ATTLIST r a CDATA #IMPLIED>"
        "<!ENTITY in 'in <b>side</b>'><!ENTITY av 'x&#9;y\tz'><!ENTITY ext SYSTEM 'ext.ent'>]>"
        "<r a='&av;'>&in;|&ext;</r>";
    // The document goes to a file as well, since the relative name ext.ent has to be found beside
    // it.
    const std::string path = dir.write("doc.xml", doc);
    EXPECT_EQ(Codes{}, parseFile(path));
        // A character reference in the entity's literal is a tab of its
    // replacement text, and white space there becomes a space.
    EXPECT_EQ(std::vector<std::string>{"a=[x y z] CDATA"}, rec.atts);
    EXPECT_TRUE(hasEvent("chars:in "));
    EXPECT_TRUE(hasEvent("chars:side"));
    EXPECT_TRUE(hasEvent("chars:ext"));
    // Three entities are referenced, but the one in the attribute value causes no events. The two
    // are in and ext.
    EXPECT_EQ(2, std::count(rec.events.begin(), rec.events.end(), "startEntity"));
    EXPECT_EQ(2, std::count(rec.events.begin(), rec.events.end(), "endEntity"));

    // Errors: undeclared, external in an attribute, unparsed, recursive.
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // Validation is off from here on, so the codes that follow concern well-formedness alone. A
    // reference without any declaration is fatal.
    EXPECT_TRUE(!parse("<r>&nope;</r>").empty());
    EXPECT_TRUE(rec.hasFatal());
    // The file x.ent is never written: a reference to an external entity in an attribute value is
    // an error whether or not the entity could be read.
    parse("<!DOCTYPE r [<!ENTITY e SYSTEM 'x.ent'>]><r a='&e;'/>");
    EXPECT_EQ(Codes{242}, rec.codes());
    parse("<!DOCTYPE r [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>]><r>&u;</r>");
    EXPECT_EQ(Codes{203}, rec.codes());
    // The entities refer to each other. The loop is noticed when the reference to a comes up again
    // while a is still being expanded.
    parse("<!DOCTYPE r [<!ENTITY a '&b;'><!ENTITY b '&a;'>]><r>&a;</r>");
    EXPECT_EQ(Codes{205}, rec.codes());
}

TEST_F(IGXMLScannerTest, EntityExpansionLimitStopsBlowUps) {
    // The scanner is handed a pointer to this local object, so the pointer has to be taken back at
    // the end of the test.
    SecurityManager security;
    security.setEntityExpansionLimit(1000);
    scanner->setSecurityManager(&security);
    scanner->setValidationScheme(XMLScanner::Val_Never);

    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 'ha'>";
    // Each entity is made of ten references to the one before, so l9 stands for a thousand million
    // copies of the first text. A reference to l2 takes 1 + 10 + 100 = 111 expansions and stays
    // below the limit of 1000, while one to l3 would take 1111 and go over it.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "<!ATTLIST r a CDATA #IMPLIED>]>";
    // Exponential expansion in content and in an attribute value.
    EXPECT_EQ(Codes{156}, parse(laughs + "<r>&l9;</r>"));
    EXPECT_EQ(Codes{156}, parse(laughs + "<r a='&l9;'/>"));
    EXPECT_TRUE(rec.hasFatal());

    // Quadratic: one large entity referenced many times.
    std::string quad = "<!DOCTYPE r [<!ENTITY big '" + std::string(2000, 'x') + "'>]><r>";
    // There is no nesting here, just 1500 references against a limit of 1000. Expanded in full
    // they would give three million characters from a short document.
    for (int i = 0; i < 1500; ++i) quad += "&big;";
    quad += "</r>";
    EXPECT_EQ(Codes{156}, parse(quad));

    // Below the limit the same kind of document is fine.
    EXPECT_EQ(Codes{}, parse(laughs.substr(0, laughs.find("<!ENTITY l3")) + "]><r>&l2;</r>"));

    // Predefined entities and character references are not expansions.
    std::string escapes = "<r>";
    // That makes 6000 references, six times the limit, and the document still passes.
    for (int i = 0; i < 3000; ++i) escapes += "&amp;&#65;";
    EXPECT_EQ(Codes{}, parse(escapes + "</r>"));
    // The manager ends with this test body while the scanner lives on until the fixture is
    // destroyed.
    scanner->setSecurityManager(nullptr);
}

TEST_F(IGXMLScannerTest, NamespaceDeclarationChecks) {
    // These rules hold only when names are read as namespace names. Validation is off because the
    // documents have no DTD and each element would be an error of its own.
    scanner->setDoNamespaces(true);
    scanner->setValidationScheme(XMLScanner::Val_Never);
    struct Case {
        const char* doc;
        unsigned int code;
    } cases[] = {
        {"<r xmlns:p=''/>", 264},
        {"<r xmlns:xmlns='urn:x'/>", 265},
        {"<r xmlns:p='http://www.w3.org/2000/xmlns/'/>", 266},
        {"<r xmlns:xml='urn:x'/>", 267},
        {"<r xmlns:p='http://www.w3.org/XML/1998/namespace'/>", 268},
        {"<r xmlns='http://www.w3.org/XML/1998/namespace'/>", 268},
        {"<xmlns:r xmlns:xmlns='urn:x'/>", 269},
    };
    for (const Case& c : cases) {
        parse(c.doc);
        ASSERT_FALSE(rec.errors.empty()) << c.doc;
        // Only the first error is compared, as the rule is that the bad declaration is reported
        // before anything that may follow from it.
        EXPECT_EQ(c.code, rec.errors.front().code) << c.doc;
        EXPECT_TRUE(rec.hasFatal()) << c.doc;
    }
    // Binding the xml prefix is allowed as long as it gets its own namespace, unlike the cases
    // above that bind it to another one or give its namespace to another prefix.
    EXPECT_EQ(Codes{}, parse("<r xmlns:xml='http://www.w3.org/XML/1998/namespace' xmlns:p='urn:p' p:a='1'/>"));
}

TEST_F(IGXMLScannerTest, NamespacesWithDefaultedAttributes) {
    scanner->setDoNamespaces(true);
    const std::string dtd = "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'x' b CDATA 'y' c CDATA #IMPLIED>]>";
    EXPECT_EQ(Codes{}, parse(dtd + "<r c='1'/>"));
    EXPECT_EQ(Codes{}, parse(dtd + "<r/>"));
    // The same scanner reads tags with one, no and two specified attributes. The list checked next
    // is that of this last tag: b is the one default left, since a is given and c has none.
    EXPECT_EQ(Codes{}, parse(dtd + "<r a='1' c='2'/>"));
    EXPECT_EQ((std::vector<std::string>{"a=[1] CDATA", "c=[2] CDATA", "b=[y] CDATA default"}), rec.atts);
}

TEST_F(IGXMLScannerTest, NamespacesWithDefaultedDeclarations) {
    scanner->setDoNamespaces(true);
    // The prefix p of the element itself is bound by nothing but a defaulted declaration. Defaults
    // must therefore be added before the prefixes of the element and its attributes are resolved,
    // or p would be unbound.
    EXPECT_EQ(Codes{}, parse("<!DOCTYPE p:r [<!ELEMENT p:r EMPTY>"
                             "<!ATTLIST p:r xmlns:p CDATA #FIXED 'urn:p' p:a CDATA 'v'>]><p:r/>"));
    EXPECT_TRUE(hasEvent("start:p:r{urn:p} prefix=p xmlns:p{http://www.w3.org/2000/xmlns/}=urn:p p:a{urn:p}=v root"));
    EXPECT_TRUE(hasEvent("end:p:r{urn:p} root prefix=p"));
}

TEST_F(IGXMLScannerTest, DefaultedDeclarationOfTheDefaultNamespace) {
    // "xmlns" has no colon and still binds; "xmlnsx" is a plain name.
    scanner->setDoNamespaces(true);
    scanner->setValidationScheme(XMLScanner::Val_Never);
    EXPECT_EQ(Codes{}, parse("<!DOCTYPE r [<!ATTLIST r a CDATA 'x' xmlns CDATA #FIXED 'urn:d' xmlnsx CDATA 'y'>]>"
                             "<r a='1'><r/></r>"));
    // The default namespace applies to the element r but not to attributes without a prefix, hence
    // the empty braces after their names. In the outer tag a is specified and comes before the
    // defaults, and in the inner one all three are defaults in declared order.
    EXPECT_EQ((std::vector<std::string>{"startDocument", "start:r{urn:d} a{}=1 xmlns{}=urn:d xmlnsx{}=y root",
                                        "start:r{urn:d} a{}=x xmlns{}=urn:d xmlnsx{}=y", "end:r{urn:d}",
                                        "end:r{urn:d} root", "endDocument"}),
              rec.events);
}

TEST_F(IGXMLScannerTest, DefaultedAttributesNextToDuplicates) {
    // The namespace pass sees specified and defaulted records together,
    // and reports the duplicate raw name again.
    scanner->setExitOnFirstFatal(false);
    // Both a and b have defaults and c has none, so the duplicate c has to leave the two defaults
    // untouched.
    const std::string dtd =
        "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'x' b CDATA 'y' c CDATA #IMPLIED>]>";
    for (const bool namespaces : {false, true}) {
        scanner->setDoNamespaces(namespaces);
        // With namespaces off the repeated name is found once by its raw name. With them on the
        // later pass finds it again, so the same code comes twice.
        const Codes duplicate = namespaces ? Codes{221, 221} : Codes{221};
        EXPECT_EQ(duplicate, parse(dtd + "<r c='1' c='2'/>")) << namespaces;
        EXPECT_EQ((std::vector<std::string>{"c=[1] CDATA", "c=[2] CDATA", "a=[x] CDATA default",
                                            "b=[y] CDATA default"}),
                  rec.atts)
            << namespaces;
        // The duplicates are not next to each other here, and the attribute between them takes the
        // place of its default.
        EXPECT_EQ(duplicate, parse(dtd + "<r c='1' a='2' c='3'/>")) << namespaces;
        EXPECT_EQ((std::vector<std::string>{"c=[1] CDATA", "a=[2] CDATA", "c=[3] CDATA", "b=[y] CDATA default"}),
                  rec.atts)
            << namespaces;
    }
}

TEST_F(IGXMLScannerTest, DefaultsInReusedAttributeRecords) {
    // The records of one tag serve the next: a default lands on a record
    // that held another attribute, the same default or the same name split
    // differently.
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // The elements share the name b with different defaults, and c has another type than the rest.
    // A record that kept its old value or type would show in the list.
    const std::string dtd =
        "<!DOCTYPE r [<!ATTLIST r p:a CDATA 'pa' b CDATA 'b0'><!ATTLIST s b CDATA 'b1' c NMTOKEN 'c1'>]>";
    // The tags alternate between specified and defaulted attributes, with one or two of them and
    // in both orders, so the same record holds different attributes in turn.
    const std::string doc = dtd + "<r><s b='x' c='y'/><s/><s c='z'/><r p:a='1' b='2'/><s/><r/></r>";
    const std::vector<std::string> atts = {
        "p:a=[pa] CDATA default", "b=[b0] CDATA default", "b=[x] CDATA", "c=[y] NMTOKEN",
        "b=[b1] CDATA default",   "c=[c1] NMTOKEN default", "c=[z] NMTOKEN", "b=[b1] CDATA default",
        "p:a=[1] CDATA",          "b=[2] CDATA",          "b=[b1] CDATA default", "c=[c1] NMTOKEN default",
        "p:a=[pa] CDATA default", "b=[b0] CDATA default",
    };
    // The third round turns namespaces off again after names have been split at the colon, so
    // records must go back to unsplit names as well.
    for (const bool namespaces : {false, true, false}) {
        scanner->setDoNamespaces(namespaces);
        // The declaration of p has to go into the root tag when namespaces are on. The substring
        // skips the two characters of "<r" after the DTD, and the new start tag takes their place.
        const std::string nsDoc = namespaces ? dtd + "<r xmlns:p='urn:p'" + doc.substr(dtd.size() + 2) : doc;
        EXPECT_EQ(Codes{}, parse(nsDoc)) << namespaces;
        std::vector<std::string> got = rec.atts;
        std::vector<std::string> parts = rec.parts;
        if (namespaces) {
            ASSERT_FALSE(got.empty());
            EXPECT_EQ("xmlns:p=[urn:p] CDATA", got.front());
            // The added declaration is the first attribute of the document. Without it both kinds
            // of rounds can be compared with the same lists.
            got.erase(got.begin());
            parts.erase(parts.begin());
        }
        EXPECT_EQ(atts, got) << namespaces;
        // With namespaces on, p:a is split into prefix and local part. With them off the whole
        // name counts as the local part and the prefix is empty.
        const std::string pa = namespaces ? "p|a" : "|p:a";
        const std::vector<std::string> expectedParts = {pa,   "|b", "|b", "|c", "|b", "|c", "|c",
                                                        "|b", pa,   "|b", "|b", "|c", pa,   "|b"};
        EXPECT_EQ(expectedParts, parts) << namespaces;
    }
}

TEST_F(IGXMLScannerTest, DefinitionsFoundInAnyOrderAmongFewOrMany) {
    // Even definitions are NMTOKENs with a default, odd ones CDATA without
    // one. The tag names some of them backwards and one that is not
    // declared; the defaults of the others follow in the order of the
    // definitions.
    for (const int count : {3, 8, 64, 65, 100}) {
        // With 3 definitions the list reads a0 NMTOKEN 'd0' a1 CDATA #IMPLIED a2 NMTOKEN 'd2'.
        std::string dtd = "<!DOCTYPE e [<!ELEMENT e EMPTY><!ATTLIST e";
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            dtd += i % 2 ? " a" + n + " CDATA #IMPLIED" : " a" + n + " NMTOKEN 'd" + n + "'";
        }
        dtd += ">]>";
        std::vector<int> named = {count - 1, 1, 0};
        // The middle definition is named too, unless it is one of the three already there, since a
        // repeated attribute would be a fatal error. For 3 definitions the tag names 2, 1, 0, and
        // for 8 it names 7, 4, 1, 0.
        if (count / 2 > 1 && count / 2 < count - 1) named.insert(named.begin() + 1, count / 2);
        std::string tag = "<e";
        // The spaces around each value show which definition was found: an even one, being a
        // NMTOKEN, loses them and an odd one keeps them.
        for (const int i : named) tag += " a" + std::to_string(i) + "=' v" + std::to_string(i) + " '";
        tag += " zz='z'/>";
        std::vector<std::string> expected;
        for (const int i : named) {
            const std::string n = std::to_string(i);
            expected.push_back(i % 2 ? "a" + n + "=[ v" + n + " ] CDATA" : "a" + n + "=[v" + n + "] NMTOKEN");
        }
        // An attribute without a definition is passed on as CDATA, and when validating it is also
        // the single error of the document.
        expected.push_back("zz=[z] CDATA");
        // Only even definitions have a default, and those named in the tag drop out. For 8
        // definitions 2 and 6 are left.
        for (int i = 0; i < count; i += 2)
            if (std::find(named.begin(), named.end(), i) == named.end())
                expected.push_back("a" + std::to_string(i) + "=[d" + std::to_string(i) + "] NMTOKEN default");
        for (const bool validate : {false, true}) {
            scanner->setValidationScheme(validate ? XMLScanner::Val_Always : XMLScanner::Val_Never);
            for (const bool namespaces : {false, true}) {
                scanner->setDoNamespaces(namespaces);
                EXPECT_EQ(validate ? Codes{17} : Codes{}, parse(dtd + tag)) << count << validate << namespaces;
                EXPECT_EQ(expected, rec.atts) << count << validate << namespaces;
            }
        }
    }
}

TEST_F(IGXMLScannerTest, DefaultedNameRepeatsAPrefixedOneInNoNamespace) {
    // XML 1.1 unbinds a prefix with an empty value; a name with that
    // prefix then has the expanded name of a defaulted one without it.
    scanner->setDoNamespaces(true);
    // Both clashes are to be seen, so the scan has to go on after the first.
    scanner->setExitOnFirstFatal(false);
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // The second r unbinds p, so p:c and p:a have no namespace and clash with the defaults c and
    // a. In the third r the binding of the outer element is in force again, so p:a is in urn:p and
    // clashes with nothing.
    const std::string doc =
        "<?xml version='1.1'?><!DOCTYPE r [<!ATTLIST r a CDATA 'x' b CDATA 'y' c CDATA 'z'>]>"
        "<r xmlns:p='urn:p'><r xmlns:p='' p:c='1' p:a='2'/><r p:a='3'/></r>";
    const Codes codes = parse(doc);
    // The errors come in the order of the defaults, a and then c, although the tag gives p:c
    // first. The size is asserted because both entries are read next.
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ((std::vector<std::string>{"attribute 'a' is already specified for element 'r'",
                                        "attribute 'c' is already specified for element 'r'"}),
              (std::vector<std::string>{rec.errors[0].text, rec.errors[1].text}));
    // A default that clashes is still delivered next to the attribute it clashes with.
    const std::vector<std::string> atts = {
        "xmlns:p=[urn:p] CDATA", "a=[x] CDATA default", "b=[y] CDATA default", "c=[z] CDATA default",
        "xmlns:p=[] CDATA",      "p:c=[1] CDATA",       "p:a=[2] CDATA",       "a=[x] CDATA default",
        "b=[y] CDATA default",   "c=[z] CDATA default", "p:a=[3] CDATA",       "a=[x] CDATA default",
        "b=[y] CDATA default",   "c=[z] CDATA default",
    };
    EXPECT_EQ(atts, rec.atts);
}

TEST_F(IGXMLScannerTest, DefaultsOfNamesSharingACacheKey) {
    // Same length, first, second and last character: the names take turns
    // in the scanner's cache of declarations.
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // The names isbn, issn and isan collide, and each has its own default for k. The value
    // therefore tells whose declaration was used: a hit that did not compare the whole name would
    // give issn the value b.
    EXPECT_EQ(Codes{}, parse("<!DOCTYPE r [<!ATTLIST isbn k CDATA 'b'><!ATTLIST issn k CDATA 's'>"
                             "<!ATTLIST isan k CDATA 'a'>]>"
                             "<r><isbn/><issn/><isbn/><isan/><issn/><isbn/><isan/><isan k='x'/><isbn/></r>"));
    EXPECT_EQ((std::vector<std::string>{"k=[b] CDATA default", "k=[s] CDATA default", "k=[b] CDATA default",
                                        "k=[a] CDATA default", "k=[s] CDATA default", "k=[b] CDATA default",
                                        "k=[a] CDATA default", "k=[x] CDATA", "k=[b] CDATA default"}),
              rec.atts);
}

// Declarations are looked up by raw name for every start tag; the scanner
// keeps recent ones, which must never outlive the grammar they came from
// nor stand in for another name.
TEST_F(IGXMLScannerTest, EachDocumentUsesItsOwnDeclarations) {
    for (const bool validate : {false, true}) {
        scanner->setValidationScheme(validate ? XMLScanner::Val_Always : XMLScanner::Val_Never);
        // The nested e makes the second lookup of the name within one document, so a kept
        // declaration is used as well as a newly found one.
        EXPECT_EQ(Codes{}, parse("<!DOCTYPE e [<!ELEMENT e ANY><!ATTLIST e a CDATA 'one'>]><e><e/></e>"));
        EXPECT_EQ((std::vector<std::string>{"a=[one] CDATA default", "a=[one] CDATA default"}), rec.atts);
        // The same element name now has another attribute. A declaration left over from the
        // document before would give a=[one] here.
        EXPECT_EQ(Codes{}, parse("<!DOCTYPE e [<!ELEMENT e ANY><!ATTLIST e b CDATA 'two'>]><e><e/></e>"));
        EXPECT_EQ((std::vector<std::string>{"b=[two] CDATA default", "b=[two] CDATA default"}), rec.atts);
        // Without a DOCTYPE nothing is declared: every use of an element is
        // an undeclared one.
        EXPECT_EQ(validate ? (Codes{2, 2, 2}) : Codes{}, parse("<e><e/><e/></e>"));
        // No default may come from the earlier documents when this one declares nothing.
        EXPECT_TRUE(rec.atts.empty());
        EXPECT_EQ(Codes{}, parse("<!DOCTYPE e [<!ELEMENT e ANY><!ATTLIST e a CDATA 'three'>]><e/>"));
        EXPECT_EQ(std::vector<std::string>{"a=[three] CDATA default"}, rec.atts);
    }
}

TEST_F(IGXMLScannerTest, UndeclaredElementsAreReportedAtEveryUse) {
    // The codes are bare numbers without their domain. The 6 here is the warning for an attribute
    // list of an element that is not declared, while in AttributeValidityErrors the same number is
    // given for a missing required attribute.
    const Codes codes = parse("<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST u a CDATA 'd'>]><r><u/><u/><v/><v/></r>");
    // The warning of the subset, then one error per undeclared start tag.
    EXPECT_EQ((Codes{6, 2, 2, 2, 2}), codes);
    // An attribute list alone makes no declaration, yet it defaults.
    EXPECT_EQ((std::vector<std::string>{"a=[d] CDATA default", "a=[d] CDATA default"}), rec.atts);
}

TEST_F(IGXMLScannerTest, ManyElementNamesKeepTheirOwnDeclarations) {
    // More names than the scanner keeps at hand, and names alike in length,
    // first, second and last character.
    std::vector<std::string> names;
    // The digit after e repeats the last digit of the number, so e7x17y and e7x27y agree in length
    // and in first, second and last character but are different elements.
    for (int i = 0; i < 300; ++i) names.push_back("e" + std::to_string(i % 10) + "x" + std::to_string(i) + "y");
    for (const char* n : {"axxb", "ayxb", "azxb", "p:a", "q:a", "a", "b"}) names.push_back(n);
    // The root declares the two namespace attributes because validation is on: in the round with
    // namespaces they appear in its tag and would otherwise be errors.
    std::string dtd =
        "<!DOCTYPE root [<!ELEMENT root ANY><!ATTLIST root xmlns:p CDATA #IMPLIED xmlns:q CDATA #IMPLIED>";
    for (const std::string& n : names)
        dtd += "<!ELEMENT " + n + " EMPTY><!ATTLIST " + n + " n CDATA '" + n + "'>";
    dtd += "]>";
    std::string body = "<root>";
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // There are 307 names, a number that shares no factor with 7, so steps of 7 reach each
            // name once a round in scattered order. The round shifts the starting point, which
            // gives 921 elements in all.
            const std::string& n = names[(i * 7 + static_cast<std::size_t>(round)) % names.size()];
            body += "<" + n + "/>";
            expected.push_back("n=[" + n + "] CDATA default");
        }
    }
    body += "</root>";
    // For the second round the start tag of the body, five characters without its closing bracket,
    // is replaced by one that binds both prefixes.
    for (const bool namespaces : {false, true}) {
        scanner->setDoNamespaces(namespaces);
        // The prefixes p and q are bound for the namespace pass.
        const std::string doc =
            namespaces ? dtd + "<root xmlns:p='urn:p' xmlns:q='urn:q'" + body.substr(5) : dtd + body;
        EXPECT_EQ(Codes{}, parse(doc)) << namespaces;
        std::vector<std::string> atts = rec.atts;
        // The two namespace declarations of the root come first in the list and are not part of
        // the expected entries.
        if (namespaces) atts.erase(atts.begin(), atts.begin() + 2);
        EXPECT_EQ(expected, atts) << namespaces;
    }
}

TEST_F(IGXMLScannerTest, StandaloneChecks) {
    // All declarations are in an external file, so a document that says it is standalone must not
    // depend on them for defaults, normalization or white space.
    dir.write("ext.dtd",
              "<!ELEMENT r (x)*><!ELEMENT x EMPTY>"
              "<!ATTLIST x d CDATA 'dflt' t NMTOKENS #IMPLIED><!ENTITY e 'text'>"
              "<!ATTLIST r a CDATA #IMPLIED>");
    const std::string head = "<?xml version='1.0' standalone='yes'?><!DOCTYPE r SYSTEM 'ext.dtd'>";
    // Giving d keeps its default out of play, so that each other case shows one dependence: 48 for
    // a default that is used, 49 for a value changed by normalization, either at its end or
    // inside, and 50 for white space in element content.
    struct Case {
        const char* body;
        Codes expected;
    } cases[] = {
        {"<r><x d='1'/></r>", {}},
        {"<r><x/></r>", {48}},
        {"<r><x d='1' t=' a'/></r>", {49}},
        {"<r><x d='1' t='a  b'/></r>", {49}},
        {"<r> <x d='1'/></r>", {50}},
        // A reference to an entity declared outside is not well-formed.
        {"<r a='&e;'><x d='1'/></r>", {262}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and the external DTD is found in the same directory.
        const std::string path = dir.write("sa.xml", head + c.body);
        EXPECT_EQ(c.expected, parseFile(path)) << c.body;
    }
    // Not standalone: no such errors.
    const std::string path = dir.write("nsa.xml", "<!DOCTYPE r SYSTEM 'ext.dtd'><r> <x t=' a'/></r>");
    // The document has white space in element content, a value that needs trimming and a default,
    // so it would break three of the rules if it were standalone.
    EXPECT_EQ(Codes{}, parseFile(path));
}

TEST_F(IGXMLScannerTest, ParameterEntitiesOfTheInternalSubsetServeTheExternalOne) {
    // The section depends on a parameter entity that the external file does not declare. The
    // internal subset is read first, so its value INCLUDE is known by then and the attribute list
    // takes effect.
    dir.write("pe.dtd", "<!ELEMENT r EMPTY><![ %switch; [<!ATTLIST r a CDATA 'included'>]]>");
    const std::string path = dir.write("pe.xml", "<!DOCTYPE r SYSTEM 'pe.dtd' [<!ENTITY % switch 'INCLUDE'>]><r/>");
    EXPECT_EQ(Codes{}, parseFile(path));
    EXPECT_EQ(std::vector<std::string>{"a=[included] CDATA default"}, rec.atts);
}

// A subset that stops early leaves parameter-entity readers on the stack;
// they must be gone before the declarations they refer to are freed, also
// when the scan goes on after fatal errors.
TEST_F(IGXMLScannerTest, SubsetEndingInsideAParameterEntity) {
    scanner->setExitOnFirstFatal(false);
    // In both documents the replacement text of xx starts with the character that ends a DOCTYPE,
    // so the subset breaks off while the entity is still being read. The first one also stops
    // right after the reference, without its semicolon.
    for (const std::string& doc : {std::string("<!DOCTYPE t[<!ENTITY % xx '>>;'>%xx"),
                                  std::string("<!DOCTYPE t [<!ENTITY % xx '>>;'> %xx;]><t/>")}) {
        const Codes codes = parse(doc);
        // Which errors come is left open. What counts is that the scan reports one and ends, and
        // that the same scanner can read the next document.
        EXPECT_FALSE(codes.empty()) << doc;
    }
    dir.write("d.dtd", std::string("<!ENTITY % e1 SYSTEM 'x.ent'>%e1;"));
    // The count of 14 takes in the whole declaration up to its last quote, and a null character is
    // added after it. It has to be added as a separate string, since a plain literal would end
    // there. The declaration is thus never closed, and it sits in an entity that is called from
    // the external subset.
    dir.write("x.ent", std::string("<!ENTITY a 'b'", 14) + std::string(1, '\0'));
    const std::string path = dir.write("d.xml", "<!DOCTYPE d SYSTEM 'd.dtd'><d/>");
    EXPECT_FALSE(parseFile(path).empty());
}

TEST_F(IGXMLScannerTest, ExternalSubsetReadOnlyWhenAskedFor) {
    dir.write("e.dtd", "<!ATTLIST r a CDATA 'fromdtd'>");
    const std::string path = dir.write("d.xml", "<!DOCTYPE r SYSTEM 'e.dtd'><r/>");
    scanner->setValidationScheme(XMLScanner::Val_Never);
    // The file exists, so the missing default can come only from its not being read. Validation is
    // off because the element would otherwise count as undeclared.
    scanner->setLoadExternalDTD(false);
    EXPECT_EQ(Codes{}, parseFile(path));
    EXPECT_TRUE(rec.atts.empty());
    scanner->setLoadExternalDTD(true);
    // The second parse shows that the setting is looked at for each document and not just when the
    // scanner is made.
    EXPECT_EQ(Codes{}, parseFile(path));
    EXPECT_EQ(std::vector<std::string>{"a=[fromdtd] CDATA default"}, rec.atts);
}

TEST_F(IGXMLScannerTest, LoadGrammarAndReuseItFromThePool) {
    const std::string dtdPath =
        dir.write("g.dtd", "<!ELEMENT r (x+)><!ELEMENT x EMPTY><!ATTLIST x a CDATA 'pooled'>");
    LocalFileInputSource dtdSrc(tavrintest::u16(dtdPath).c_str());
    // The last argument asks for the grammar to be put into the pool, where the parse below finds
    // it.
    Grammar* grammar = scanner->loadGrammar(dtdSrc, Grammar::DTDGrammarType, true);
    ASSERT_NE(nullptr, grammar);
    EXPECT_EQ(Grammar::DTDGrammarType, grammar->getGrammarType());
    EXPECT_TRUE(rec.errors.empty());
    // The scanner loads no schema grammar from this source and says so with null.
    EXPECT_EQ(nullptr, scanner->loadGrammar(dtdSrc, Grammar::SchemaGrammarType, false));

    // The file goes away: a document naming it is validated with the
    // grammar from the pool.
    std::remove(dtdPath.c_str());
    scanner->useCachedGrammarInParse(true);
    const std::string doc = dir.write("d.xml", "<!DOCTYPE r SYSTEM 'g.dtd'><r><x/></r>");
    EXPECT_EQ(Codes{}, parseFile(doc));
    EXPECT_EQ(std::vector<std::string>{"a=[pooled] CDATA default"}, rec.atts);
    const std::string bad = dir.write("bad.xml", "<!DOCTYPE r SYSTEM 'g.dtd'><r/>");
    // The error for empty content shows that the pooled grammar serves for validation as well as
    // for defaults.
    EXPECT_EQ(Codes{16}, parseFile(bad));
    // Parsed twice; the same grammar both times.
    EXPECT_EQ(Codes{}, parseFile(doc));
}

TEST_F(IGXMLScannerTest, LoadingTheSameGrammarTwiceKeepsTheCachedOne) {
    const std::string dtdPath = dir.write("twice.dtd", "<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'one'>");
    LocalFileInputSource dtdSrc(tavrintest::u16(dtdPath).c_str());
    ASSERT_NE(nullptr, scanner->loadGrammar(dtdSrc, Grammar::DTDGrammarType, true));
    // The file gets another default under the same name, so the value seen later tells which of
    // the two loads is in the pool.
    dir.write("twice.dtd", "<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'two'>");
    ASSERT_NE(nullptr, scanner->loadGrammar(dtdSrc, Grammar::DTDGrammarType, true));
    scanner->useCachedGrammarInParse(true);
    const std::string doc = dir.write("twice.xml", "<!DOCTYPE r SYSTEM 'twice.dtd'><r/>");
    // The second load did return a grammar, yet the document gets the default of the first: an
    // entry already in the pool is not replaced.
    EXPECT_EQ(Codes{}, parseFile(doc));
    EXPECT_EQ(std::vector<std::string>{"a=[one] CDATA default"}, rec.atts);
    // A grammar that fails to load is not returned.
    const std::string broken = dir.write("broken.dtd", "<!ELEMENT r (a,>");
    LocalFileInputSource brokenSrc(tavrintest::u16(broken).c_str());
    // The content model is cut off, which is a fatal error, so there is no grammar to return even
    // though pooling was asked for.
    EXPECT_EQ(nullptr, scanner->loadGrammar(brokenSrc, Grammar::DTDGrammarType, true));
    EXPECT_TRUE(rec.hasFatal());
}

TEST_F(IGXMLScannerTest, ExternalSubsetsDoNotPileUpAcrossParses) {
    dir.write("e.dtd", "<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA 'd'>");
    const std::string doc = dir.write("e.xml", "<!DOCTYPE r SYSTEM 'e.dtd'><r>t</r>");
    // Counts the memory blocks in use. It is declared outside the inner block because everything
    // in there has to give its memory back before the last check.
    scannertest::CountingManager manager;
    {
        AttRecorder r;
        XMLStringPool pool(109, &manager);
        GrammarResolver res(nullptr, &manager);
        IGXMLScanner s(&r, nullptr, nullptr, &r, nullptr, &res, &manager);
        s.setURIStringPool(&pool);
        s.setValidationScheme(XMLScanner::Val_Always);
        // Two parses come before the count is taken, so that memory the scanner gets once and
        // keeps does not look like growth.
        s.scanDocument(doc.c_str());
        s.scanDocument(doc.c_str());
        const long settled = manager.live;
        // Each parse reads the external subset again. If one of them kept its grammar or reader,
        // the count would rise with the number of rounds.
        for (int i = 0; i < 20; ++i) s.scanDocument(doc.c_str());
        EXPECT_EQ(settled, manager.live);
        EXPECT_TRUE(r.errors.empty());
    }
    // The scanner, the resolver and the pool have been destroyed by now, in that order, and
    // nothing of theirs may be left.
    EXPECT_EQ(0, manager.live);
}

TEST_F(IGXMLScannerTest, GrammarCachedFromOneParseServesTheNext) {
    const std::string dtdPath = dir.write("c.dtd", "<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'cached'>");
    const std::string doc = dir.write("d.xml", "<!DOCTYPE r SYSTEM 'c.dtd'><r/>");
    // The two settings are separate: the first puts the grammar of a parsed document into the pool
    // and the second lets a later document use it.
    scanner->cacheGrammarFromParse(true);
    scanner->useCachedGrammarInParse(true);
    EXPECT_EQ(Codes{}, parseFile(doc));
    // With the file gone, the second parse can get the declaration from the pool alone.
    std::remove(dtdPath.c_str());
    EXPECT_EQ(Codes{}, parseFile(doc));
    EXPECT_EQ(std::vector<std::string>{"a=[cached] CDATA default"}, rec.atts);

    // An internal subset cannot be combined with reuse.
    const std::string withSubset = dir.write("i.xml", "<!DOCTYPE r SYSTEM 'c.dtd' [<!ELEMENT q ANY>]><r/>");
    // The pooled grammar was built without these internal declarations, so the combination is
    // reported as an error.
    parseFile(withSubset);
    EXPECT_FALSE(rec.errors.empty());
}

TEST_F(IGXMLScannerTest, CachingAfterADocumentWithoutDoctype) {
    dir.write("k.dtd", "<!ELEMENT r EMPTY><!ATTLIST r a CDATA 'k'>");
    const std::string plain = dir.write("plain.xml", "<r/>");
    const std::string doc = dir.write("k.xml", "<!DOCTYPE r SYSTEM 'k.dtd'><r/>");
    // With automatic validation the document without a DOCTYPE is not validated and its undeclared
    // root passes.
    scanner->setValidationScheme(XMLScanner::Val_Auto);
    scanner->cacheGrammarFromParse(true);
    // Caching is on here, but this document has no DTD grammar to offer. It goes first to show
    // that the next one is still cached properly.
    EXPECT_EQ(Codes{}, parseFile(plain));
    EXPECT_EQ(Codes{}, parseFile(doc));
    // The pool already has a grammar for k.dtd and is not yet used for parsing, so the file is
    // read again. Meeting the same entry a second time must not be an error.
    EXPECT_EQ(Codes{}, parseFile(doc));
    scanner->useCachedGrammarInParse(true);
    // A pooled grammar is used by documents that name its DTD. This one names none and stays
    // without validation.
    EXPECT_EQ(Codes{}, parseFile(plain));
    EXPECT_EQ(Codes{}, parseFile(doc));
    EXPECT_EQ(std::vector<std::string>{"a=[k] CDATA default"}, rec.atts);
    scanner->resetCachedGrammar();
    // The pool is empty now, but the file is still there, so the grammar is read from it once
    // more.
    EXPECT_EQ(Codes{}, parseFile(doc));
}

TEST_F(IGXMLScannerTest, ProgressiveScanning) {
    const std::string doc =
        "<!DOCTYPE r [<!ELEMENT r (x)*><!ELEMENT x EMPTY><!ATTLIST x r IDREF #IMPLIED>]>"
        "<r>\n<x r='nowhere'/>\n</r>";
    // The source and the token have to last until the loop is done, since each step goes on from
    // where the one before stopped.
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "p.xml");
    XMLPScanToken token;
    ASSERT_TRUE(scanner->scanFirst(src, token));
    int steps = 0;
    while (scanner->scanNext(token)) ++steps;
    // How the document is divided into steps is not fixed here. A lower bound is enough to show
    // that it was not read in one go.
    EXPECT_GE(steps, 4);
    // The check of ID references at the end also takes place when the document is read step by
    // step.
    EXPECT_EQ(Codes{13}, rec.codes());
    EXPECT_TRUE(hasEvent("ws:\n"));
    EXPECT_TRUE(hasEvent("endDocument"));
}

TEST_F(IGXMLScannerTest, DTDOnlyScannerValidatesTheSame) {
    Recorder dgRec;
    // This scanner has its own recorder, because the one of the fixture belongs to the scanner
    // made in SetUp. It gets neither a grammar resolver nor a URI pool from outside and has to
    // manage without them.
    DGXMLScanner dg(&dgRec, nullptr, nullptr, &dgRec, nullptr, nullptr);
    dg.setValidationScheme(XMLScanner::Val_Always);
    dgRec.scanner = &dg;
    const std::string doc = "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a (x|y) 'x'>]><r a='z'>t</r>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "dg.xml");
    dg.scanDocument(src);
    // The codes follow the order of the document: first the value z that is not in the list, then
    // the text in the empty element, and the content error at the end tag.
    EXPECT_EQ((Codes{23, 22, 75}), dgRec.codes());
    EXPECT_EQ("DGXMLScanner", narrow(dg.getName()));
}

/// A validator that handles no DTD.
class SchemaOnlyValidator : public DTDValidator {
public:
    // Inherits all the work of the DTD validator and changes just the two answers about what it
    // handles. The scanner has to go by these answers and not by the type.
    bool handlesDTD() const override { return false; }
    bool handlesSchema() const override { return true; }
};

TEST_F(IGXMLScannerTest, InstalledValidatorMustHandleDTDsWhenValidating) {
    Recorder r;
    // The scanner takes over the validator, so nothing here deletes it.
    IGXMLScanner s(&r, nullptr, nullptr, &r, new SchemaOnlyValidator, nullptr);
    s.setValidationScheme(XMLScanner::Val_Always);
    const std::string doc = "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r/>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "v.xml");
    s.scanDocument(src);
    // The size is asserted first because the next line reads the entry.
    ASSERT_EQ(1u, r.errors.size());
    EXPECT_NE(std::string::npos, r.errors[0].text.find("does not support DTD")) << r.errors[0].text;
    // The validator is needed only for validation. With it off the same scanner accepts the same
    // document, and the source can be scanned a second time from its start.
    s.setValidationScheme(XMLScanner::Val_Never);
    s.scanDocument(src);
    EXPECT_TRUE(r.errors.empty());
}

TEST_F(IGXMLScannerTest, DTDDeclarationWarningsAndErrors) {
    // The DTD has three faults and the document itself none: a content model that names an
    // undeclared element, an attribute list for an element that is never declared, and two ID
    // attributes on one element.
    parse("<!DOCTYPE r [<!ELEMENT r (undecl)?><!ATTLIST nowhere a CDATA #IMPLIED>"
          "<!ATTLIST r i ID #IMPLIED j ID #IMPLIED>]><r/>");
    const Codes codes = rec.codes();
    // The codes are looked for one by one, since neither their order nor further messages matter
    // here.
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), 11u));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), 5u));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), 6u));
}

}  // namespace
