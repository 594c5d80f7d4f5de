// Runs every test of the XML conformance suite whose document has no
// DOCTYPE through the well-formedness scanner: a not-wf document must give
// a fatal error, any other document no error. Known failures are listed
// with their reason in xmlconf-wf.expected next to this file.
#include "internal/ScannerTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>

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

const std::string kSuite = TAVRIN_SHARED_DIR "/conformance/xmlconf";
std::string expectedFile() {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind('/') + 1) + "xmlconf-wf.expected";
}

struct ConfTest {
    std::string id;
    std::string type;
    std::string path;
    bool namespaces;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string dirOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::map<std::string, std::string> attributesOf(const std::string& tag) {
    static const std::regex attRe("([A-Za-z:_-]+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::map<std::string, std::string> atts;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attRe), end; it != end; ++it)
        atts[(*it)[1]] = (*it)[3].matched ? (*it)[3].str() : (*it)[4].str();
    return atts;
}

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
    if (!editions.empty() && std::find(editions.begin(), editions.end(), "5") == editions.end()) return false;
    std::vector<std::string> versions = split(get("VERSION"));
    if (versions.empty() && !editions.empty()) versions.push_back("1.0");
    if (!versions.empty()) {
        bool any = false;
        for (const auto& v : versions) any = any || v == "1.0" || v == "1.1";
        if (!any) return false;
    }
    const std::string type = get("TYPE");
    return type == "not-wf" || type == "valid" || type == "invalid";
}

/// True when the bytes hold "<!DOCTYPE" in a one-byte or a two-byte form.
bool hasDocType(const std::string& bytes) {
    if (bytes.find("<!DOCTYPE") != std::string::npos) return true;
    const std::string le("<\0!\0D\0O\0C\0T\0Y\0P\0E\0", 18);
    const std::string be("\0<\0!\0D\0O\0C\0T\0Y\0P\0E", 18);
    return bytes.find(le) != std::string::npos || bytes.find(be) != std::string::npos;
}

std::vector<ConfTest> loadCatalogue() {
    std::vector<ConfTest> tests;
    const std::string top = readFile(kSuite + "/xmlconf.xml");
    static const std::regex entityRe("<!ENTITY\\s+([^\\s]+)\\s+SYSTEM\\s+\"([^\"]+)\"\\s*>");
    static const std::regex testRe("<TEST\\b[^>]*>");
    for (std::sregex_iterator it(top.begin(), top.end(), entityRe), end; it != end; ++it) {
        const std::string entityFile = kSuite + "/" + (*it)[2].str();
        if (entityFile.size() < 4 || entityFile.compare(entityFile.size() - 4, 4, ".xml") != 0) continue;
        const std::string base = dirOf(entityFile);
        const std::string text = readFile(entityFile);
        for (std::sregex_iterator t(text.begin(), text.end(), testRe), tend; t != tend; ++t) {
            const auto atts = attributesOf(t->str());
            if (!applies(atts)) continue;
            const auto ns = atts.find("NAMESPACE");
            tests.push_back({atts.at("ID"), atts.at("TYPE"), base + atts.at("URI"),
                             ns == atts.end() || ns->second != "no"});
        }
    }
    return tests;
}

std::map<std::string, std::string> loadExpected() {
    std::map<std::string, std::string> expected;
    std::ifstream in(expectedFile());
    EXPECT_TRUE(in.good()) << "cannot read " << expectedFile();
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string::size_type space = line.find_first_of(" \t");
        expected[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return expected;
}

class XmlConfWFTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(XmlConfWFTest, DocumentsWithoutDocType) {
    const std::vector<ConfTest> tests = loadCatalogue();
    ASSERT_GT(tests.size(), 1000u);
    const std::map<std::string, std::string> expected = loadExpected();

    WFFixture nsOn(true);
    WFFixture nsOff(false);
    std::set<std::string> failed;
    std::size_t run = 0;
    std::size_t notWf = 0;
    for (const ConfTest& test : tests) {
        const std::string bytes = readFile(test.path);
        if (bytes.empty() && test.type != "not-wf") continue;
        if (hasDocType(bytes)) continue;
        ++run;
        WFFixture& f = test.namespaces ? nsOn : nsOff;
        f.rec.errors.clear();
        XMLCh* path = XMLString::transcode(test.path.c_str());
        {
            LocalFileInputSource src(path);
            f.scanner->scanDocument(src);
        }
        XMLString::release(&path);
        bool ok;
        if (test.type == "not-wf") {
            ++notWf;
            ok = f.rec.hasFatal();
        } else {
            ok = f.scanner->getErrorCount() == 0 && !f.rec.hasFatal();
        }
        if (!ok) {
            failed.insert(test.id);
            if (!expected.count(test.id)) {
                std::string detail = f.rec.errors.empty() ? std::string("no error")
                                                          : std::to_string(f.rec.errors[0].code) + " " +
                                                                f.rec.errors[0].text;
                ADD_FAILURE() << test.id << " (" << test.type << ", " << test.path << "): " << detail;
            }
        }
    }
    for (const auto& entry : expected)
        if (!failed.count(entry.first)) ADD_FAILURE() << entry.first << " is listed as failing but passes";

    std::printf("xmlconf without DOCTYPE: %zu run (%zu not-wf), %zu passed, %zu expected failures\n", run, notWf,
                run - failed.size(), failed.size());
}

}  // namespace
