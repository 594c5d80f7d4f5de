// Runs the whole W3C XML conformance suite through the SAX 2 reader on the
// integrated validating scanner (IGXMLScanner), configured the way an application would:
// namespaces on or off per test, validation on or off, the external DTD and
// every external entity loaded.
//
//  - not-wf:  a fatal error without validation;
//  - valid:   no error with validation always on, and none with it off;
//  - invalid: at least one validity error (and no fatal error) with
//             validation always on, and no error with it off;
//  - error:   both parses run (they must not crash), nothing is scored.
//
// Test selection follows the suite's own runner: tests for an XML 1.0 Fifth
// Edition processor that also handles XML 1.1 (EDITION and VERSION
// attributes), NAMESPACE="no" tests parse with namespaces off, and every
// external entity is loaded whatever the ENTITIES attribute says (the
// runner's parse commands always load them).
//
// Known failures are listed with their reason in xmlconf-suite.expected
// next to this file. A test fails when a test that is not listed fails, and
// when a listed test passes, so the list stays accurate. There is one test
// per contributor folder, so that they can run in parallel.
#include "conformance/XmlConfCatalogue.hpp"

#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/sax/SAXException.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

using namespace tavrinc_3_3;
using xmlconf::catalogue;
using xmlconf::ConfTest;

namespace {

const std::string kSuite = xmlconf::suiteDir();
const char* const kFolders[] = {"xmltest", "sun", "oasis", "ibm", "eduni", "japanese"};

/// ID -> reason, from xmlconf-suite.expected next to this file.
const std::map<std::string, std::string>& expectations() {
    static const std::map<std::string, std::string> expected =
        xmlconf::readExpectations(xmlconf::besideSource(__FILE__, "xmlconf-suite.expected"));
    return expected;
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
std::string narrow(const XMLCh* s) {
    std::string out;
    for (; s && *s; ++s) {
        if (*s < 0x80) {
            out += static_cast<char>(*s);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*s));
            out += buf;
        }
    }
    return out;
}

struct Outcome {
    std::size_t warnings = 0;
    std::size_t errors = 0;  // errors and fatal errors
    std::size_t fatal = 0;
    std::size_t validity = 0;  // validity-domain errors
    std::string first;         // the first error or fatal error, for messages
};

/// A SAX 2 reader that also notes the domain of each error the scanner
/// reports (the SAX error handler only gets the text).
class ConfReader : public SAX2XMLReaderImpl {
public:
    Outcome* fOutcome = nullptr;

    void error(const unsigned int errCode, const XMLCh* const errDomain, const XMLErrorReporter::ErrTypes errType,
               const XMLCh* const errorText, const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc lineNum, const XMLFileLoc colNum) override {
        if (fOutcome && errType != XMLErrorReporter::ErrType_Warning) {
            if (XMLString::equals(errDomain, XMLUni::fgValidityDomain)) ++fOutcome->validity;
            if (fOutcome->first.empty()) {
                const std::string sys = narrow(systemId);
                fOutcome->first = (errType == XMLErrorReporter::ErrType_Fatal ? "fatal " : "error ") +
                                  std::to_string(errCode) + " " + narrow(errorText) + " at " +
                                  sys.substr(sys.rfind('/') + 1) + ":" + std::to_string(lineNum) + ":" +
                                  std::to_string(colNum);
            }
        }
        SAX2XMLReaderImpl::error(errCode, errDomain, errType, errorText, systemId, publicId, lineNum, colNum);
    }
};

/// Content, DTD, lexical and declaration events are taken and dropped, so
/// that the reader forwards every kind of event; errors are counted and
/// never thrown.
class CountingHandler : public DefaultHandler {
public:
    Outcome* fOutcome = nullptr;

    void warning(const SAXParseException&) override { ++fOutcome->warnings; }
    void error(const SAXParseException&) override { ++fOutcome->errors; }
    void fatalError(const SAXParseException&) override {
        ++fOutcome->errors;
        ++fOutcome->fatal;
    }
};

class Parser {
public:
    Parser() {
        // The integrated validating scanner, asked for by name as an
        // application would (whatever the reader's default is).
        fReader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgIGXMLScanner));
        fReader.setContentHandler(&fHandler);
        fReader.setErrorHandler(&fHandler);
        fReader.setDTDHandler(&fHandler);
        fReader.setLexicalHandler(&fHandler);
        fReader.setDeclarationHandler(&fHandler);
        fReader.setFeature(XMLUni::fgTavrinLoadExternalDTD, true);
    }

    std::string scannerName() const {
        return narrow(static_cast<const XMLCh*>(fReader.getProperty(XMLUni::fgTavrinScannerName)));
    }

    Outcome parse(const ConfTest& test, bool validate) {
        Outcome outcome;
        fHandler.fOutcome = &outcome;
        fReader.fOutcome = &outcome;
        fReader.setFeature(XMLUni::fgSAX2CoreNameSpaces, test.namespaces);
        fReader.setFeature(XMLUni::fgSAX2CoreValidation, validate);
        fReader.setFeature(XMLUni::fgTavrinDynamic, false);
        // Anything thrown out of the parse ends it like a fatal error (the
        // document or one of its entities could not be read).
        try {
            fReader.parse(test.path.c_str());
        } catch (const XMLException& e) {
            noteThrown(outcome, "exception: " + narrow(e.getMessage()));
        } catch (const SAXException& e) {
            noteThrown(outcome, "SAX exception: " + narrow(e.getMessage()));
        } catch (const std::exception& e) {
            noteThrown(outcome, std::string("std::exception: ") + e.what());
        }
        fHandler.fOutcome = nullptr;
        fReader.fOutcome = nullptr;
        return outcome;
    }

private:
    static void noteThrown(Outcome& outcome, const std::string& what) {
        ++outcome.errors;
        ++outcome.fatal;
        if (outcome.first.empty()) outcome.first = what;
    }

    ConfReader fReader;
    CountingHandler fHandler;
};

/// Runs one test; returns an empty string when it passes, else what went
/// wrong.
std::string runTest(Parser& parser, const ConfTest& test) {
    if (test.type == "not-wf") {
        const Outcome o = parser.parse(test, false);
        return o.fatal ? std::string() : "accepted without validation" + (o.errors ? ": " + o.first : "");
    }
    const Outcome v = parser.parse(test, true);
    const Outcome n = parser.parse(test, false);
    if (test.type == "error") return std::string();
    std::string problem;
    if (n.errors) problem = "not validating: " + n.first;
    if (test.type == "valid" && v.errors) {
        problem += (problem.empty() ? "" : "; ") + std::string("validating: ") + v.first;
    } else if (test.type == "invalid" && (v.fatal || v.validity == 0)) {
        problem += (problem.empty() ? "" : "; ") + std::string("validating: ") +
                   (v.errors ? v.first : std::string("no validity error"));
    }
    return problem;
}

// ---------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------
class XmlConfSuiteTest : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_P(XmlConfSuiteTest, Folder) {
    const std::string folder = GetParam();
    const std::map<std::string, std::string>& expected = expectations();
    // With XMLCONF_FAILURES set, every failure is also appended to that
    // file as "ID<TAB>type<TAB>folder<TAB>what went wrong", for keeping
    // the expectations file up to date.
    const char* const failureLog = std::getenv("XMLCONF_FAILURES");
    std::ofstream log;
    if (failureLog && *failureLog) log.open(failureLog, std::ios::app);

    Parser parser;
    ASSERT_EQ(parser.scannerName(), "IGXMLScanner");
    std::map<std::string, std::pair<std::size_t, std::size_t>> byType;  // passed, run
    std::size_t run = 0;
    std::size_t failures = 0;
    for (const ConfTest& test : catalogue()) {
        if (test.folder != folder) continue;
        ++run;
        const std::string problem = runTest(parser, test);
        auto& count = byType[test.type];
        ++count.second;
        if (problem.empty()) ++count.first;
        const bool listed = expected.count(test.id) != 0;
        if (!problem.empty()) {
            ++failures;
            if (log.is_open()) log << test.id << '\t' << test.type << '\t' << folder << '\t' << problem << '\n';
        }
        if (!problem.empty() && !listed)
            ADD_FAILURE() << test.id << " [" << test.type << "] " << test.path.substr(kSuite.size() + 1) << ": "
                          << problem;
        else if (problem.empty() && listed)
            ADD_FAILURE() << test.id << " [" << test.type << "] passes now but is listed in xmlconf-suite.expected";
    }
    ASSERT_GT(run, 0u) << "no test in folder " << folder;

    for (const auto& t : byType)
        std::printf("xmlconf %-8s %-7s %4zu of %4zu passed\n", folder.c_str(), t.first.c_str(), t.second.first,
                    t.second.second);
    std::printf("xmlconf %-8s %zu run, %zu failed\n", folder.c_str(), run, failures);
}

INSTANTIATE_TEST_SUITE_P(Contributors, XmlConfSuiteTest, ::testing::ValuesIn(kFolders),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

/// Every entry of the expectations file names a test that is run, so that a
/// mistyped or stale entry does not linger.
TEST(XmlConfSuiteExpectations, NameRunTests) {
    std::set<std::string> ids;
    for (const ConfTest& test : catalogue()) {
        if (test.type != "error") ids.insert(test.id);
        EXPECT_TRUE(std::find(std::begin(kFolders), std::end(kFolders), test.folder) != std::end(kFolders))
            << test.id << " is in an unknown folder " << test.folder;
    }
    EXPECT_GT(ids.size(), 2200u);
    for (const auto& entry : expectations()) {
        EXPECT_TRUE(ids.count(entry.first)) << entry.first << " in xmlconf-suite.expected is not a scored test";
        EXPECT_FALSE(entry.second.empty()) << entry.first << " in xmlconf-suite.expected has no reason";
    }
}

}  // namespace
