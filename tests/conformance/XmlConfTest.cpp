// Runs the whole XML conformance suite through the integrated validating
// scanner with external entities and the external DTD loaded:
//  - not-wf: a fatal error without validation;
//  - valid: no error with validation always on, and none with it off;
//  - invalid: at least one validity error with validation always on, and no
//    error with it off.
// Namespace processing follows each test's NAMESPACE attribute; the tests
// are those of an XML 1.0 Fifth Edition and XML 1.1 processor (EDITION and
// VERSION). Every external entity is loaded, which serves every ENTITIES
// value. Known failures are listed with their reason in xmlconf.expected
// next to this file; counts go out per category and per contributor.
#include "internal/ScannerTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace tavrinc_3_3;
using namespace scannertest;

namespace {

// Finds the suite's tests by pattern matching, scans each one and compares the outcome with a list
// of known failures. loadCatalogue follows the entity declarations of xmlconf.xml to the files
// holding TEST tags, and applies filters those tags before they become ConfTest records. The test
// body picks one of two ConfScanner objects by the record's namespace flag. Each parse refills
// that scanner's recorder, so firstError must be read before the same scanner parses again. Paths
// start with this root, which contributorOf relies on.
const std::string kSuite = TAVRIN_SHARED_DIR "/conformance/xmlconf";
// The list is looked up beside this source file by cutting __FILE__ after its last slash. With no
// slash, rfind gives npos, npos + 1 wraps to 0 and the bare file name is left.
std::string expectedFile() {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind('/') + 1) + "xmlconf.expected";
}

struct ConfTest {
    std::string id;
    std::string type;
    std::string path;
    // True unless the NAMESPACE attribute is exactly "no"; it decides which scanner gets the
    // document.
    bool namespaces;
};

// Binary mode keeps line ends and encodings untouched. A file that cannot be opened gives an empty
// string and no error, so an unreadable xmlconf.xml shows up in the check on the number of tests.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Keeps the trailing slash so that a URI can be appended directly: "a/b/c.xml" gives "a/b/".
std::string dirOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::map<std::string, std::string> attributesOf(const std::string& tag) {
    // Group 3 is a double-quoted value and group 4 a single-quoted one, both without their quotes.
    // Only one takes part in a match, so testing "matched" also handles an empty value correctly.
    static const std::regex attRe("([A-Za-z:_-]+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::map<std::string, std::string> atts;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attRe), end; it != end; ++it)
        atts[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[4].str();
    return atts;
}

// Runs of white space count as one separator, and a blank string gives an empty list, which
// applies treats like an absent attribute.
std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

/// Whether the test applies to an XML 1.0 fifth edition and XML 1.1 processor.
bool applies(const std::map<std::string, std::string>& atts) {
    auto get = [&](const char* name) {
        auto it = atts.find(name);
        return it == atts.end() ? std::string() : it->second;
    };
    const std::vector<std::string> editions = split(get("EDITION"));
    // A test without EDITION fits every edition. "1 2 3 4" lacks "5" and is dropped, while "1 2 3
    // 4 5" stays.
    if (!editions.empty() && std::find(editions.begin(), editions.end(), "5") == editions.end()) return false;
    std::vector<std::string> versions = split(get("VERSION"));
    if (versions.empty() && !editions.empty()) versions.push_back("1.0");
    if (!versions.empty()) {
        bool any = false;
        // One accepted version is enough, so a list naming 1.1 beside an unknown version still
        // passes.
        for (const auto& v : versions) any = any || v == "1.0" || v == "1.1";
        if (!any) return false;
    }
    const std::string type = get("TYPE");
    // Type "error" is dropped here, which lets the test body treat whatever is neither not-wf nor
    // valid as invalid.
    return type == "not-wf" || type == "valid" || type == "invalid";
}

std::vector<ConfTest> loadCatalogue() {
    std::vector<ConfTest> tests;
    const std::string top = readFile(kSuite + "/xmlconf.xml");
    // Group 2 is the file's path relative to the suite. A parameter entity does not match, because
    // its "%" is taken as the name and SYSTEM does not follow.
    static const std::regex entityRe("<!ENTITY\\s+([^\\s]+)\\s+SYSTEM\\s+\"([^\"]+)\"\\s*>");
    // The word boundary keeps longer names such as TESTCASES out, and a tag may span several
    // lines.
    static const std::regex testRe("<TEST\\b[^>]*>");
    for (std::sregex_iterator it(top.begin(), top.end(), entityRe), end; it != end; ++it) {
        const std::string entityFile = kSuite + "/" + (*it)[2].str();
        // The length is tested first, because size() - 4 on a shorter string would wrap round and
        // make compare throw.
        if (entityFile.size() < 4 || entityFile.compare(entityFile.size() - 4, 4, ".xml") != 0) continue;
        // A test's URI is relative to the file that lists it, not to the suite's root.
        const std::string base = dirOf(entityFile);
        const std::string text = readFile(entityFile);
        for (std::sregex_iterator t(text.begin(), text.end(), testRe), tend; t != tend; ++t) {
            const auto atts = attributesOf(t->str());
            if (!applies(atts)) continue;
            const auto ns = atts.find("NAMESPACE");
            // A missing ID or URI makes at() throw, so a broken entry stops the run instead of
            // being skipped.
            tests.push_back({atts.at("ID"), atts.at("TYPE"), base + atts.at("URI"),
                             ns == atts.end() || ns->second != "no"});
        }
    }
    return tests;
}

// ASSERT macros need a void function, so an unreadable list is reported with EXPECT and an empty
// map is returned; every failing document is then reported too.
std::map<std::string, std::string> loadExpected() {
    std::map<std::string, std::string> expected;
    std::ifstream in(expectedFile());
    EXPECT_TRUE(in.good()) << "cannot read " << expectedFile();
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The ID ends at the first space or tab and the rest is the reason. A later line for the
        // same ID replaces the earlier one.
        const std::string::size_type space = line.find_first_of(" \t");
        expected[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return expected;
}

/// One scanner per namespace setting, reused across the documents.
struct ConfScanner {
    Recorder rec;
    XMLStringPool uriPool;
    GrammarResolver resolver{nullptr};
    // Declared last so that it is destroyed first, before the recorder, pool and resolver whose
    // addresses it was given.
    std::unique_ptr<IGXMLScanner> scanner;

    explicit ConfScanner(bool namespaces) {
        scanner.reset(new IGXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, &resolver));
        scanner->setURIStringPool(&uriPool);
        scanner->setDoNamespaces(namespaces);
        scanner->setLoadExternalDTD(true);
        rec.scanner = scanner.get();
    }

    /// Parses the file; returns (fatal seen, errors of any kind, validity
    /// errors).
    void parse(const std::string& path, XMLScanner::ValSchemes scheme, bool& fatal, std::size_t& errors,
               std::size_t& validity) {
        // Set on every call, because the same scanner alternates between validating and
        // non-validating runs.
        scanner->setValidationScheme(scheme);
        // Without this, errors from an earlier document would be counted again below.
        rec.errors.clear();
        XMLCh* xpath = XMLString::transcode(path.c_str());
        {
            // The inner block ends the source's life before the path it was built from is
            // released.
            LocalFileInputSource src(xpath);
            scanner->scanDocument(src);
        }
        XMLString::release(&xpath);
        const std::string validityDomain = narrow(XMLUni::fgValidityDomain);
        fatal = rec.hasFatal();
        errors = 0;
        validity = 0;
        for (const auto& e : rec.errors) {
            if (e.type == XMLErrorReporter::ErrType_Warning) continue;
            ++errors;
            // A fatal error, or an error of another domain, raises errors but not validity, so it
            // cannot make an invalid test pass.
            if (e.domain == validityDomain && e.type == XMLErrorReporter::ErrType_Error) ++validity;
        }
    }
    std::string firstError() const {
        for (const auto& e : rec.errors)
            if (e.type != XMLErrorReporter::ErrType_Warning) return std::to_string(e.code) + " " + e.text;
        return "no error";
    }
};

// The path must lie under kSuite: kSuite + "/sun/valid/a.xml" gives "sun".
std::string contributorOf(const std::string& path) {
    const std::string root = kSuite + "/";
    std::string rest = path.substr(root.size());
    return rest.substr(0, rest.find('/'));
}

// The scanners are locals of the test body, so they are gone before Terminate runs.
class XmlConfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(XmlConfTest, WholeSuiteThroughTheValidatingScanner) {
    const std::vector<ConfTest> tests = loadCatalogue();
    // Guards against an empty pass: if the patterns stopped matching, the loop would have nothing
    // to fail on.
    ASSERT_GT(tests.size(), 2000u);
    const std::map<std::string, std::string> expected = loadExpected();

    ConfScanner nsOn(true);
    ConfScanner nsOff(false);
    std::set<std::string> failed;
    std::map<std::string, std::pair<std::size_t, std::size_t>> byType;         // passed, run
    std::map<std::string, std::pair<std::size_t, std::size_t>> byContributor;  // passed, run
    for (const ConfTest& test : tests) {
        ConfScanner& f = test.namespaces ? nsOn : nsOff;
        bool fatal = false;
        std::size_t errors = 0, validity = 0;
        bool ok = true;
        std::string detail;
        if (test.type == "not-wf") {
            f.parse(test.path, XMLScanner::Val_Never, fatal, errors, validity);
            ok = fatal;
            if (!ok) detail = "accepted: " + f.firstError();
        } else {
            f.parse(test.path, XMLScanner::Val_Always, fatal, errors, validity);
            if (test.type == "valid") {
                ok = errors == 0;
            } else {
                // A fatal error fails an invalid test even when validity errors were also
                // reported.
                ok = !fatal && validity > 0;
            }
            if (!ok) detail = "validating: " + f.firstError();
            if (ok) {
                // Runs only if the validating parse passed, so detail describes the first parse
                // that went wrong. The call overwrites fatal, errors and validity.
                f.parse(test.path, XMLScanner::Val_Never, fatal, errors, validity);
                ok = errors == 0;
                if (!ok) detail = "not validating: " + f.firstError();
            }
        }
        auto& typeCount = byType[test.type];
        auto& contribCount = byContributor[contributorOf(test.path)];
        ++typeCount.second;
        ++contribCount.second;
        if (ok) {
            ++typeCount.first;
            ++contribCount.first;
            continue;
        }
        // Listed failures are recorded too and still lower the pass counts; only unlisted ones
        // fail the test.
        failed.insert(test.id);
        if (!expected.count(test.id)) ADD_FAILURE() << test.id << " (" << test.type << ", " << test.path << "): " << detail;
    }
    // A listed test that passes now is only noted: fixes elsewhere in the
    // library make them pass, and the list is then shortened.
    for (const auto& entry : expected)
        if (!failed.count(entry.first)) std::printf("note: %s is listed as failing but passes\n", entry.first.c_str());

    std::size_t passed = 0, run = 0;
    for (const auto& t : byType) {
        std::printf("xmlconf %-8s %4zu of %4zu\n", t.first.c_str(), t.second.first, t.second.second);
        // Totals come from the types alone, since the contributor table counts the same documents
        // a second time.
        passed += t.second.first;
        run += t.second.second;
    }
    for (const auto& c : byContributor)
        std::printf("xmlconf %-10s %4zu of %4zu\n", c.first.c_str(), c.second.first, c.second.second);
    std::printf("xmlconf total: %zu of %zu\n", passed, run);
}

}  // namespace
