// The parts every scanner shares: prolog and declarations, processing
// instructions, comments, character references, the trailing section, the
// error pipeline and progressive parsing.
#include "internal/ScannerTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

using namespace tavrinc_3_3;
using namespace scannertest;

namespace {

// The fixture holds no state of its own. Each test builds its scanner, recorder and input as
// locals, so these are gone before the suite tears the platform down.
class XMLScannerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite rather than per test, so the tests share one initialised
    // platform and none of them may terminate it.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Compares whole event strings, not substrings. "chars:text" therefore matches a run that is
// exactly "text" and not a longer run holding it.
bool contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// ---------------------------------------------------------------------------
// Prolog and declarations
// ---------------------------------------------------------------------------
struct DeclCase {
    const char* doc;
    // Compared with exact equality, so order and repeats count, and an empty list means that
    // nothing at all may be reported, warnings included.
    std::vector<unsigned int> codes;  // every error, with exit-on-first-fatal off
};

TEST_F(XMLScannerTest, PrologAndDeclarationErrors) {
    // Neighbouring rows mark the edges of a rule. Version 1.7 passes, while 2.0, "1." and "1.0 "
    // with a trailing blank give 168. A repeated version gives 240, a misplaced one 241 and an
    // absent one 255. The spelling of the target matters too: "XML" gives 243, but "Xml" gives
    // 253.
    const DeclCase cases[] = {
        {"<?xml version='1.0'?><a/>", {}},
        {"<!--c--><?xml version='1.0'?><a/>", {254}},
        {"<?xml-stylesheet href='s'?><a/>", {}},
        {"<?XML version='1.0'?><a/>", {243}},
        {"<?Xml version='1.0'?><a/>", {253}},
        {"<?xml encoding='UTF-8' version='1.0'?><a/>", {241}},
        {"<?xml version='1.0' standalone='yes' encoding='UTF-8'?><a/>", {241}},
        {"<?xml version='1.7'?><a/>", {}},
        {"<?xml version='2.0'?><a/>", {168}},
        {"<?xml version='1.0 '?><a/>", {168}},
        {"<?xml version='1.'?><a/>", {168}},
        {"<?xml encoding='UTF-8'?><a/>", {255}},
        {"<?xml version='1.0' version='1.0'?><a/>", {240}},
        {"<?xml version='1.0'encoding='UTF-8'?><a/>", {185}},
        {"<?xml version='1.0' bogus='x'?><a/>", {166}},
        {"<?xml version='1.0' encoding='U TF'?><a/>", {170, XMLExcepts::UnableCreateConverterEncoding}},
        {"<?xml version='1.0' standalone='maybe'?><a/>", {171}},
        {"<?xml version='1.0' standalone='YES'?><a/>", {171}},
        {"<?xml version='1.0'><a/>", {169}},
        {"<?xml version=1.0?><a/>", {187}},
        {"<?xml version '1.0'?><a/>", {162}},
        {"<a/><?xml version='1.0'?>", {182}},
        {"<a/>text", {184}},
        {"<a/><b/>", {184}},
        {"text<a/>", {165, 250}},  // skipping past ">" takes the root along
        {"<!DOCTYPE a><!DOCTYPE a><a/>", {275}},
        {"", {250}},
        {"<!-- only a comment -->", {250}},
        {"<!-- a -- b --><a/>", {235}},
        {"<?pi data", {174, 43}},
        {"<!-- open", {172, 43}},
        {"<? pi?><a/>", {173}},
        {"<?xml:pi?><a/>", {258}},
    };
    for (const DeclCase& c : cases) {
        // A new fixture per row keeps scanner state and recorded errors of one document from
        // reaching the next.
        WFFixture f;
        // Has to come before the parse. With the default setting the first fatal error would end
        // it, and rows with two codes, such as 174 followed by 43, would show just the first.
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
    }
}

TEST_F(XMLScannerTest, DeclarationCallbacksAndSettings) {
    WFFixture f;
    f.scanner->setExitOnFirstFatal(false);
    f.parse("<!--c--><?xml version='1.0' standalone='YES'?><a/>");
    // The fields of the event are the version, the declared encoding, the standalone text and the
    // encoding in use. A field missing from the declaration stays empty, here the declared
    // encoding.
    EXPECT_TRUE(contains(f.rec.events, "xmldecl:1.0||YES|UTF-8"));  // still processed after 254
    // The spelling YES is an error (171 in the table above), yet after reporting it the scanner
    // takes the value as yes and hands the handler the text as written.
    EXPECT_TRUE(f.scanner->getStandalone());

    f.parse("<?XML version='1.1'?><a/>");
    // The upper-case target is reported as an error but still handled as a declaration, so its
    // version takes effect.
    EXPECT_TRUE(contains(f.rec.events, "xmldecl:1.1|||UTF-8"));
    EXPECT_EQ(f.scanner->getXMLVersion(), XMLReader::Version1_1);

    // The version does not stay with the scanner for the next document.
    f.parse("<a>&#1;</a>");
    EXPECT_EQ(f.scanner->getXMLVersion(), XMLReader::Version1_0);
    // The reference to character 1 is allowed in XML 1.1 and gives 199 in 1.0. This single code
    // thus proves that 1.0 rules are back, and that errors of earlier parses are no longer in the
    // recorder.
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{199});

    // An encoding of another family than the sensed one is a warning.
    f.parse("<?xml version='1.0' encoding='UTF-16'?><a/>");
    // An assertion rather than an expectation, because the next line indexes the first error.
    ASSERT_EQ(f.rec.codes(), std::vector<unsigned int>{4});
    EXPECT_EQ(f.rec.errors[0].type, XMLErrorReporter::ErrType_Warning);
    EXPECT_EQ(f.scanner->getErrorCount(), 0u);
    // The handler sees the declared name UTF-16, while the last field shows that reading went on
    // in the sensed UTF-8.
    EXPECT_TRUE(contains(f.rec.events, "xmldecl:1.0|UTF-16||UTF-8"));

    // The lone byte E9 is a complete character in ISO-8859-1 but not in UTF-8. Getting U+00E9
    // without an error shows that the reader changed encoding before it reached the content.
    f.parse("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>");
    EXPECT_TRUE(f.rec.errors.empty());
    EXPECT_TRUE(contains(f.rec.events, "chars:\\u00E9"));
}

TEST_F(XMLScannerTest, LineEndAfterDeclarationKeyword) {
    // A line end right after "<?xml" is accepted and counted once.
    for (const char* doc : {"<?xml\nversion='1.0'?>\n<a>&bad;</a>", "<?xml\r\nversion='1.0'?>\n<a>&bad;</a>",
                            "<?xml\rversion='1.0'?>\r<a>&bad;</a>"}) {
        WFFixture f;
        f.parse(doc);
        ASSERT_EQ(f.rec.codes(), std::vector<unsigned int>{202}) << doc;
        EXPECT_EQ(f.rec.errors[0].line, 3u) << doc;
        // The text "<a>&bad;" is eight characters long, so column 9 is the position just after the
        // semicolon of the reference.
        EXPECT_EQ(f.rec.errors[0].col, 9u) << doc;
    }
    // Not at the very start of the document: error 254 once, positions intact.
    WFFixture f;
    // Needed so that the parse survives error 254 and gets as far as the undefined entity, whose
    // position is the point of this check.
    f.scanner->setExitOnFirstFatal(false);
    f.parse("\n<?xml version='1.0'?>\n<a>&bad;</a>");
    ASSERT_EQ(f.rec.codes(), (std::vector<unsigned int>{254, 202}));
    EXPECT_EQ(f.rec.errors[1].line, 3u);
}

TEST_F(XMLScannerTest, DisableDTDEnvironmentVariable) {
    WFFixture f;
    // The variable is set after the scanner was built and still takes effect, so it cannot be a
    // value fixed at construction. The last argument allows overwriting, which the second setenv
    // call relies on.
    setenv("TAVRIN_DISABLE_DTD", "1", 1);
    f.parse("<!DOCTYPE a><a/>");
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{165});
    // A value other than "1" does not switch DTDs off: "yes" leaves the same document free of
    // errors.
    setenv("TAVRIN_DISABLE_DTD", "yes", 1);
    f.parse("<!DOCTYPE a><a/>");
    EXPECT_TRUE(f.rec.errors.empty());
    // The environment belongs to the whole process, so a variable left behind would change later
    // tests. Removing it here also means that the next check depends on the scanner's own setting
    // alone.
    unsetenv("TAVRIN_DISABLE_DTD");

    f.scanner->setDisallowDTD(true);
    f.parse("<!DOCTYPE a [<!ENTITY e 'x'>]><a/>");
    // The setting reports the same code as the variable. It is also the code for stray text before
    // the root, as in the row "text<a/>" above.
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{165});
}

// ---------------------------------------------------------------------------
// Character references
// ---------------------------------------------------------------------------
struct RefCase {
    const char* doc;
    std::string chars;
    std::vector<unsigned int> codes;
};

TEST_F(XMLScannerTest, CharacterReferences) {
    // A reference above U+FFFF arrives as a surrogate pair: 10000 becomes D800 DC00 and 10FFFF
    // becomes DBFF DFFF. A surrogate named by itself is refused with 199. In "&#6a5;" the bad
    // digit is reported and skipped, which leaves 65, the letter A.
    const RefCase cases[] = {
        {"<a>&#x10000;</a>", "\\uD800\\uDC00", {}},
        {"<a>&#x10FFFF;</a>", "\\uDBFF\\uDFFF", {}},
        {"<a>&#X41;</a>", "A", {239}},
        {"<a>&#65;&#x42;</a>", "AB", {}},
        {"<a>&#1;</a>", "", {199}},
        {"<?xml version='1.1'?><a>&#1;</a>", "\x01", {}},
        {"<a>&#xFFFE;</a>", "", {199}},
        {"<a>&#xD800;</a>", "", {199}},
        {"<a>&#x110000;</a>", "", {199}},
        {"<a>&#6a5;</a>", "A", {245}},
        {"<a>&#;</a>", "", {199}},
        {"<a>&#x;</a>", "", {199}},
        {"<a>&#q;</a>", "", {232}},
        {"<a>&#65 ;</a>", "", {200}},
    };
    for (const RefCase& c : cases) {
        WFFixture f;
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
        std::string chars;
        // Content may reach the handler in several calls, so the runs are joined before comparing
        // and the test does not depend on how the scanner splits them.
        for (const std::string& run : f.rec.charRuns) chars += run;
        // Content is compared for clean rows and for 239 and 245, after which the scanner recovers
        // and still delivers the character. For other codes the chars column is not looked at. The
        // empty test must come first, because codes[0] needs an element.
        if (c.codes.empty() || c.codes[0] == 239 || c.codes[0] == 245) {
            EXPECT_EQ(chars, c.chars) << c.doc;
        }
    }
}

struct EntityTextCase {
    const char* doc;
    std::vector<unsigned int> codes;
    std::string event;  // an event that must be recorded ("" for none)
};

// The replacement text of an internal entity holds what character
// references in its value produced: XML 1.1 controls are data there, and a
// NEL or line separator in an attribute value is not white space. Literal
// controls stay errors wherever they stand. (Entity declarations need a
// scanner that reads the DTD: the integrated one, not validating.)
TEST_F(XMLScannerTest, CharactersFromEntityValues) {
    // In the row with 9, 10 and 13 each character turns into a space, so the value is "x y z " and
    // the event has two spaces before "root". U+0085 and U+2028 stay as they are. When editing,
    // note that a hex escape runs on over every hex digit: "\x7Fx" ends at the x, but a letter
    // from a to f there would become part of the escape.
    const EntityTextCase cases[] = {
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e '&#xC;'>]><a>&e;</a>", {}, "chars:\x0C"},
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e '&#x7F;x'>]><a b='&e;'/>", {}, "start:a b=\x7Fx root"},
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e '<!--&#x1;-->'>]><a>&e;</a>", {}, "comment:\x01"},
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e 'x&#x85;y&#x2028;z'>]><a b='&e;'/>", {},
         "start:a b=x\\u0085y\\u2028z root"},
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e 'x&#9;y&#10;z&#13;'>]><a b='&e;'/>", {},
         "start:a b=x y z  root"},
        {"<!DOCTYPE a [<!ENTITY e 'x&#x85;y'>]><a b='&e;'/>", {}, "start:a b=x\\u0085y root"},
        {"<?xml version='1.1'?><a>\x0C</a>", {175}, ""},
        {"<?xml version='1.1'?><a b='\x0C'/>", {193}, ""},
        {"<?xml version='1.1'?><!DOCTYPE a [<!ENTITY e 'x\x0Cy'>]><a>&e;</a>", {175, 244}, ""},
    };
    for (const EntityTextCase& c : cases) {
        // The scanner is given raw pointers to the recorder, the pool and the resolver. They are
        // declared first so that they are destroyed after it.
        Recorder rec;
        XMLStringPool uriPool;
        GrammarResolver resolver(nullptr);
        IGXMLScanner scanner(&rec, nullptr, nullptr, &rec, nullptr, &resolver);
        scanner.setURIStringPool(&uriPool);
        scanner.setExitOnFirstFatal(false);
        // Recorder and scanner refer to each other, so this half of the link can be made only once
        // both exist.
        rec.scanner = &scanner;
        const std::string doc(c.doc);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
        scanner.scanDocument(src);
        EXPECT_EQ(rec.codes(), c.codes) << c.doc;
        if (!c.event.empty()) {
            // Collects the recorded events for the failure message, since a failed search alone
            // would not show what was reported instead.
            std::string all;
            for (const std::string& e : rec.events) all += "\n  " + e;
            EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), c.event), rec.events.end()) << c.doc << all;
        }
    }
}

/// Serves one text for every external entity.
class TextEntityHandler : public Recorder, public XMLEntityHandler {
public:
    // Must be set before the scan and left unchanged while it runs, because resolveEntity passes
    // on a pointer into this string.
    std::string text;
    void endInputSource(const InputSource&) override {}
    bool expandSystemId(const XMLCh* const, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        // Each call makes a new source and the handler keeps no pointer to it, so deleting it
        // falls to the caller. The entity's own system id names the source.
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(text.data()), text.size(), id->getSystemId());
    }
    void startInputSource(const InputSource&) override {}
};

// A processing instruction or comment that begins in an entity and runs on
// past its end goes on in the parent entity, whose characters are checked
// by the parent's rules (the entity's reader is gone by then).
TEST_F(XMLScannerTest, MarkupRunningPastTheEndOfAnEntity) {
    // In each case the entity supplies the opening and the document the end. "<?pi in" followed by
    // " out?>" gives the target "pi" with the data "in out". In the comment cases the blank after
    // "<!--" is kept, hence "comment: in out".
    struct Case {
        const char* entityText;  // external when not null, else internal
        const char* doc;
        std::string event;
    } cases[] = {
        {"<?pi in", "<!DOCTYPE r [<!ENTITY e SYSTEM 'e.xml'>]><r>&e; out?></r>", "pi:pi|in out"},
        {"<!-- in", "<!DOCTYPE r [<!ENTITY e SYSTEM 'e.xml'>]><r>&e; out--></r>", "comment: in out"},
        {nullptr, "<!DOCTYPE r [<!ENTITY e '&#60;?pi in'>]><r>&e; out?></r>", "pi:pi|in out"},
        {nullptr, "<!DOCTYPE r [<!ENTITY e '&#60;!-- in'>]><r>&e; out--></r>", "comment: in out"},
    };
    for (const Case& c : cases) {
        TextEntityHandler rec;
        // A std::string cannot be built from a null pointer, so internal cases get an empty text.
        // Their documents declare no external entity that would ask for it.
        rec.text = c.entityText ? c.entityText : "";
        XMLStringPool uriPool;
        GrammarResolver resolver(nullptr);
        // Unlike in the test above, the recorder is also passed as the entity handler, so that the
        // text for "e.xml" comes from resolveEntity and no such file has to exist.
        IGXMLScanner scanner(&rec, nullptr, &rec, &rec, nullptr, &resolver);
        scanner.setURIStringPool(&uriPool);
        scanner.setExitOnFirstFatal(false);
        scanner.setDisableDefaultEntityResolution(true);
        rec.scanner = &scanner;
        const std::string doc(c.doc);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
        scanner.scanDocument(src);
        std::string all;
        for (const std::string& e : rec.events) all += "\n  " + e;
        EXPECT_TRUE(contains(rec.events, c.event)) << c.doc << all;
        EXPECT_TRUE(contains(rec.events, "endDocument")) << c.doc << all;
        // Partial markup in an entity.
        const std::vector<unsigned int> codes = rec.codes();
        // Searched for rather than compared with the full list, so the test holds whether or not
        // other errors accompany 206.
        EXPECT_NE(std::find(codes.begin(), codes.end(), 206u), codes.end()) << c.doc;
    }
}

// ---------------------------------------------------------------------------
// The error pipeline
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, ExitOnFirstFatal) {
    // The document holds three separate faults: "</c>" closing b gives 180, the undefined entity
    // 202, and the repeated attribute x accounts for both 221s.
    const char* doc = "<a><b></c>&undefined;<d x='1' x='2'/></a>";
    WFFixture on;
    on.parse(doc);
    EXPECT_EQ(on.rec.codes(), std::vector<unsigned int>{180});
    EXPECT_EQ(on.scanner->getErrorCount(), 1u);
    EXPECT_FALSE(contains(on.rec.events, "endDocument"));
    // Stopping early must still remove the open readers, or the next parse on this scanner would
    // start on top of leftover input.
    EXPECT_TRUE(on.scanner->getReaderMgr()->isEmpty());

    WFFixture off;
    off.scanner->setExitOnFirstFatal(false);
    off.parse(doc);
    EXPECT_EQ(off.rec.codes(), (std::vector<unsigned int>{180, 202, 221, 221}));
    EXPECT_EQ(off.scanner->getErrorCount(), 4u);
    // With the setting off, errors do not keep the document from being finished, even though four
    // were counted.
    EXPECT_TRUE(contains(off.rec.events, "endDocument"));
    EXPECT_TRUE(off.scanner->getReaderMgr()->isEmpty());

    // The same scanner parses again from a clean state.
    on.parse("<ok/>");
    EXPECT_TRUE(on.rec.errors.empty());
    EXPECT_EQ(on.scanner->getErrorCount(), 0u);
    EXPECT_TRUE(contains(on.rec.events, "endDocument"));
}

TEST_F(XMLScannerTest, WillThrowFollowsTheSettings) {
    WFFixture f;
    EXPECT_TRUE(f.scanner->emitErrorWillThrowException(XMLErrs::EmptyXMLDocument));
    // The answer depends on severity as well as on the setting: of these codes just the fatal one
    // would throw, and with the setting off it does not either.
    EXPECT_FALSE(f.scanner->emitErrorWillThrowException(XMLErrs::GenericError));
    EXPECT_FALSE(f.scanner->emitErrorWillThrowException(XMLErrs::GenericWarning));
    f.scanner->setExitOnFirstFatal(false);
    EXPECT_FALSE(f.scanner->emitErrorWillThrowException(XMLErrs::EmptyXMLDocument));

    // The bare code is what ends the parse.
    f.scanner->setExitOnFirstFatal(true);
    // What is thrown is the enum value itself, not an exception object, so a catch clause must
    // name XMLErrs::Codes. Outside a scan nothing in the scanner catches it.
    EXPECT_THROW(f.scanner->emitError(XMLErrs::EmptyXMLDocument), XMLErrs::Codes);
    EXPECT_NO_THROW(f.scanner->emitError(XMLErrs::GenericWarning, u"w"));
    // Two entries show that the fatal error reached the reporter before it was thrown.
    ASSERT_EQ(f.rec.errors.size(), 2u);
    EXPECT_EQ(f.rec.errors[0].text, "XML document cannot be empty");
    EXPECT_EQ(f.rec.errors[1].text, "w");
    EXPECT_EQ(f.scanner->getErrorCount(), 1u);  // the warning is not counted
}

TEST_F(XMLScannerTest, ExceptionsAreReportedUnderTheirCode) {
    WFFixture f;
    // End of input inside an attribute value.
    f.parse("<a b='1");
    ASSERT_EQ(f.rec.errors.size(), 1u);
    EXPECT_EQ(f.rec.errors[0].code, static_cast<unsigned int>(XMLExcepts::UnexpectedEndInput));
    // The recorder keeps codes as plain numbers, so the domain is what tells an XMLExcepts code
    // from an XMLErrs code.
    EXPECT_EQ(f.rec.errors[0].domain, narrow(XMLUni::fgExceptDomain));
    EXPECT_EQ(f.rec.errors[0].type, XMLErrorReporter::ErrType_Fatal);
    EXPECT_TRUE(f.scanner->getInException());

    // An end tag without an open element (the mismatched end tag popped it).
    f.scanner->setExitOnFirstFatal(false);
    f.parse("<a></b></a>");
    // The end tag "</b>" gives 180 and closes a, the only open element. "</a>" then finds nothing
    // to close, which gives 219 and the exception.
    ASSERT_EQ(f.rec.codes(), (std::vector<unsigned int>{180, 219, XMLExcepts::UnbalancedStartEndTags}));
    EXPECT_EQ(f.rec.errors[2].text, "unbalanced start/end tags");
    EXPECT_EQ(f.rec.errors[2].domain, narrow(XMLUni::fgExceptDomain));
    // Turning off exit-on-first-fatal does not help here: an exception ends the parse without
    // endDocument, whereas ordinary fatal errors let it finish.
    EXPECT_FALSE(contains(f.rec.events, "endDocument"));
}

TEST_F(XMLScannerTest, MissingDocument) {
    WFFixture f;
    XMLCh* missing = XMLString::transcode("/nonexistent/dir/doc.xml");
    {
        // The inner block destroys the source before the string it was built from is released.
        LocalFileInputSource src(missing);
        f.scanner->scanDocument(src);
        ASSERT_EQ(f.rec.errors.size(), 1u);
        EXPECT_EQ(f.rec.errors[0].code, static_cast<unsigned int>(XMLExcepts::UnableOpenPrimaryDocumentEntity2));
        EXPECT_EQ(f.rec.errors[0].type, XMLErrorReporter::ErrType_Fatal);

        // The choice sits on the input source, not on the scanner. The same missing file is now a
        // warning with a different code.
        src.setIssueFatalErrorIfNotFound(false);
        f.scanner->scanDocument(src);
        // The count is one again, not two, because the recorder starts over with each document.
        ASSERT_EQ(f.rec.errors.size(), 1u);
        EXPECT_EQ(f.rec.errors[0].code, static_cast<unsigned int>(XMLExcepts::UnableOpenPrimaryDocumentEntity));
        EXPECT_EQ(f.rec.errors[0].type, XMLErrorReporter::ErrType_Warning);
        EXPECT_FALSE(contains(f.rec.events, "startDocument"));
        EXPECT_FALSE(contains(f.rec.events, "endDocument"));
    }
    XMLString::release(&missing);
}

TEST_F(XMLScannerTest, DocumentBySystemId) {
    const std::string path = ::testing::TempDir() + "scanner_by_id.xml";
    {
        // The block closes the stream, and so writes out its buffer, before the scanner opens the
        // file. Binary mode keeps the line ends as written.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version='1.0'?>\n<doc a='1'>text</doc>\n";
    }
    WFFixture f;
    f.scanner->scanDocument(path.c_str());
    EXPECT_TRUE(f.rec.errors.empty());
    EXPECT_TRUE(contains(f.rec.events, "chars:text"));
    EXPECT_TRUE(contains(f.rec.events, "endDocument"));
    // This scanner has no grammar to hand back, so the result is null even though the file exists
    // and parses cleanly.
    EXPECT_EQ(f.scanner->loadGrammar(path.c_str(), Grammar::DTDGrammarType), nullptr);

    // In standard URI mode a relative id is not read as a file.
    f.scanner->setStandardUriConformant(true);
    f.scanner->scanDocument("relative/doc.xml");
    ASSERT_EQ(f.rec.errors.size(), 1u);
    EXPECT_EQ(f.rec.errors[0].code, static_cast<unsigned int>(XMLExcepts::MissingProtocolPrefix));
    std::remove(path.c_str());
}

class ThrowingHandler : public Recorder {
public:
    void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t count, const bool isEmpty,
                      const bool isRoot) override {
        Recorder::startElement(decl, uriId, prefix, attrs, count, isEmpty, isRoot);
        // Throws after recording, and not for the root, so the exception comes in the middle of
        // the document while its reader is still open.
        if (!isRoot) throw std::runtime_error("stop");
    }
};

TEST_F(XMLScannerTest, HandlerExceptionsPassOnAndReadersAreReset) {
    ThrowingHandler handler;
    XMLStringPool pool;
    WFXMLScanner scanner(&handler, nullptr, nullptr, &handler, nullptr, nullptr);
    scanner.setURIStringPool(&pool);
    const std::string doc = "<a><b/></a>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    // The handler's exception must arrive with its own type, neither swallowed nor turned into a
    // reported error.
    EXPECT_THROW(scanner.scanDocument(src), std::runtime_error);
    EXPECT_TRUE(scanner.getReaderMgr()->isEmpty());

    XMLPScanToken token;
    // The same source is scanned a second time. The next scanNext delivers the root and returns
    // normally, and the one after it meets "<b/>" and throws.
    ASSERT_TRUE(scanner.scanFirst(src, token));
    EXPECT_TRUE(scanner.scanNext(token));
    EXPECT_THROW(scanner.scanNext(token), std::runtime_error);
    EXPECT_TRUE(scanner.getReaderMgr()->isEmpty());
}

// ---------------------------------------------------------------------------
// Progressive parsing
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, ProgressiveParse) {
    WFFixture f;
    const std::string doc = "<?xml version='1.0'?><!--p--><a>x<b/><?t d?></a><!--after-->";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    XMLPScanToken token;
    ASSERT_TRUE(f.scanner->scanFirst(src, token));
    // scanFirst handles the prolog and stops before the root, so no element event may be here yet.
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"startDocument", "xmldecl:1.0|||UTF-8", "comment:p"}));
    // Counts the calls that return true. The final call, which returns false, ends the loop and is
    // not included.
    int calls = 0;
    while (f.scanner->scanNext(token)) ++calls;
    EXPECT_EQ(calls, 5);  // <a>, x, <b/>, the PI, </a> (with the trailing section)
    EXPECT_EQ(f.rec.events.back(), "endDocument");
    EXPECT_TRUE(contains(f.rec.events, "comment:after"));
    EXPECT_TRUE(f.scanner->getReaderMgr()->isEmpty());
    EXPECT_TRUE(f.rec.errors.empty());
}

TEST_F(XMLScannerTest, ProgressiveParseCutShort) {
    WFFixture f;
    const std::string doc = "<a><b>text";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    XMLPScanToken token;
    ASSERT_TRUE(f.scanner->scanFirst(src, token));
    while (f.scanner->scanNext(token)) {
    }
    // Two elements are open at the end of input but a single error is reported. It names the
    // innermost one, b.
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{246});
    EXPECT_NE(f.rec.errors[0].text.find("'b'"), std::string::npos);
    EXPECT_FALSE(contains(f.rec.events, "endDocument"));
    EXPECT_TRUE(f.scanner->getReaderMgr()->isEmpty());

    // The whole-document form still ends the document.
    f.scanner->setExitOnFirstFatal(false);
    f.parse(doc);
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{246});
    EXPECT_TRUE(contains(f.rec.events, "endDocument"));
}

TEST_F(XMLScannerTest, ProgressiveTokenRules) {
    WFFixture f;
    WFFixture other;
    const std::string doc = "<a><b/></a>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");

    XMLPScanToken defaultToken;
    // A token that no scanFirst has filled in belongs to no scan, so both calls reject it by
    // throwing instead of returning false.
    EXPECT_THROW(f.scanner->scanNext(defaultToken), RuntimeException);
    EXPECT_THROW(f.scanner->scanReset(defaultToken), RuntimeException);

    XMLPScanToken token;
    ASSERT_TRUE(f.scanner->scanFirst(src, token));
    EXPECT_EQ(token.getScannerId(), f.scanner->getScannerId());
    EXPECT_NE(f.scanner->getScannerId(), other.scanner->getScannerId());
    // The token carries the id of the scanner that issued it, which lets a different scanner
    // refuse it.
    EXPECT_THROW(other.scanner->scanNext(token), RuntimeException);

    XMLPScanToken copy(token);
    // A token is a plain value: the copy drives the scan just as the original would, and resetting
    // through the original afterwards ends that same scan.
    EXPECT_TRUE(f.scanner->scanNext(copy));
    f.scanner->scanReset(token);
    EXPECT_TRUE(f.scanner->getReaderMgr()->isEmpty());
    // Written out instead of using EXPECT_THROW because the code and message of the exception are
    // checked as well.
    try {
        f.scanner->scanNext(token);
        FAIL() << "a reset token stays illegal";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::CallScanNextIllegalPoint);
        EXPECT_EQ(narrow(e.getMessage()), "call to scanNext is illegal at this point");
    }

    // Another parse in between makes the outstanding token illegal.
    ASSERT_TRUE(f.scanner->scanFirst(src, token));
    f.parse("<x/>");
    EXPECT_THROW(f.scanner->scanNext(token), RuntimeException);

    // A fatal error in the prolog makes scanFirst fail and closes the input.
    const std::string bad = "junk";
    MemBufInputSource badSrc(reinterpret_cast<const XMLByte*>(bad.data()), bad.size(), "bad");
    EXPECT_FALSE(f.scanner->scanFirst(badSrc, token));
    EXPECT_TRUE(f.scanner->getReaderMgr()->isEmpty());
}

// ---------------------------------------------------------------------------
// Settings, ids and the resolver
// ---------------------------------------------------------------------------
TEST_F(XMLScannerTest, NamespaceIdsAndUriText) {
    WFFixture f;
    // The four ids are fixed by the order in which a scanner adds its namespaces to the pool, and
    // other checks in this test use them as bare numbers.
    EXPECT_EQ(f.scanner->getEmptyNamespaceId(), 1u);
    EXPECT_EQ(f.scanner->getUnknownNamespaceId(), 2u);
    EXPECT_EQ(f.scanner->getXMLNamespaceId(), 3u);
    EXPECT_EQ(f.scanner->getXMLNSNamespaceId(), 4u);
    EXPECT_EQ(narrow(f.scanner->getURIText(3)), "http://www.w3.org/XML/1998/namespace");
    EXPECT_EQ(narrow(f.scanner->getURIText(4)), "http://www.w3.org/2000/xmlns/");
    EXPECT_EQ(narrow(f.scanner->getURIText(999)), "");
    XMLBuffer buf;
    // The buffer form can tell an unknown id from the empty namespace: 999 returns false, while id
    // 1 returns true with no text. The string form gives an empty text for 999.
    EXPECT_FALSE(f.scanner->getURIText(999, buf));
    EXPECT_TRUE(f.scanner->getURIText(1, buf));
    EXPECT_EQ(buf.getLen(), 0u);
}

TEST_F(XMLScannerTest, SettingsDefaultsAndCopy) {
    WFFixture f;
    XMLScanner& s = *f.scanner;
    EXPECT_EQ(s.getValidationScheme(), XMLScanner::Val_Never);
    EXPECT_TRUE(s.getExitOnFirstFatal());
    EXPECT_TRUE(s.getIdentityConstraintChecking());
    EXPECT_TRUE(s.getLoadExternalDTD());
    EXPECT_TRUE(s.getLoadSchema());
    EXPECT_TRUE(s.getNormalizeData());
    EXPECT_FALSE(s.getDisallowDTD());
    EXPECT_EQ(s.getLowWaterMark(), 100u);
    EXPECT_EQ(s.getInputBufferSize(), 1048576u);
    EXPECT_EQ(s.getCurrentGrammarType(), Grammar::UnKnown);
    EXPECT_EQ(s.getEntityDeclPool(), nullptr);
    s.setValidationScheme(XMLScanner::Val_Always);
    EXPECT_TRUE(s.getValidate());
    s.setValidationScheme(XMLScanner::Val_Auto);
    // Val_Auto also switches off the validation that Val_Always had just turned on, so the order
    // of these calls matters.
    EXPECT_FALSE(s.getValidate());
    s.setExternalSchemaLocation("urn:a a.xsd");
    s.setExitOnFirstFatal(false);
    s.setLoadExternalDTD(false);

    WFFixture g(false);
    g.scanner->setParseSettings(&s);
    // The handler pointer is copied along with the settings, so g's scanner reports to f's
    // recorder. f is declared first and therefore outlives g.
    EXPECT_EQ(g.scanner->getDocHandler(), &f.rec);
    // Nothing in this test sets namespaces on s, so the value copied is the one its fixture
    // started with.
    EXPECT_TRUE(g.scanner->getDoNamespaces());
    EXPECT_FALSE(g.scanner->getExitOnFirstFatal());
    EXPECT_FALSE(g.scanner->getLoadExternalDTD());
    EXPECT_EQ(g.scanner->getValidationScheme(), XMLScanner::Val_Auto);
    EXPECT_EQ(narrow(g.scanner->getExternalSchemaLocation()), "urn:a a.xsd");
}

TEST_F(XMLScannerTest, ResolverByName) {
    XMLScanner* wf = XMLScannerResolver::resolveScanner(XMLUni::fgWFXMLScanner, nullptr, nullptr);
    ASSERT_NE(wf, nullptr);
    EXPECT_EQ(narrow(wf->getName()), "WFXMLScanner");
    // The resolver returns a raw pointer that the caller must delete. The name was read before
    // this because the scanner is gone afterwards.
    delete wf;
    // An unknown name gives null rather than an exception, so callers have to test the result
    // before using it.
    EXPECT_EQ(XMLScannerResolver::resolveScanner(u"NoSuchScanner", nullptr, nullptr), nullptr);
}

}  // namespace
