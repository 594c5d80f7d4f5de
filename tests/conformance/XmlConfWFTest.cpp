// Runs every test of the XML conformance suite whose document has no
// DOCTYPE through the well-formedness scanner: a not-wf document must give
// a fatal error, any other document no error. Known failures are listed
// with their reason in xmlconf-wf.expected next to this file.
#include "conformance/XmlConfCatalogue.hpp"
#include "internal/ScannerTestSupport.hpp"

#include <tavrin/framework/LocalFileInputSource.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tavrinc_3_3;
using namespace scannertest;
using xmlconf::ConfTest;

namespace {

/// True when the bytes hold "<!DOCTYPE" in a one-byte or a two-byte form.
bool hasDocType(const std::string& bytes) {
    if (bytes.find("<!DOCTYPE") != std::string::npos) return true;
    const std::string le("<\0!\0D\0O\0C\0T\0Y\0P\0E\0", 18);
    const std::string be("\0<\0!\0D\0O\0C\0T\0Y\0P\0E", 18);
    return bytes.find(le) != std::string::npos || bytes.find(be) != std::string::npos;
}

/// The scored tests of the catalogue (those of type error are left out).
std::vector<ConfTest> loadCatalogue() {
    std::vector<ConfTest> tests;
    for (const ConfTest& test : xmlconf::catalogue())
        if (test.type != "error") tests.push_back(test);
    return tests;
}

class XmlConfWFTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(XmlConfWFTest, DocumentsWithoutDocType) {
    const std::vector<ConfTest> tests = loadCatalogue();
    ASSERT_GT(tests.size(), 1000u);
    const std::map<std::string, std::string> expected =
        xmlconf::readExpectations(xmlconf::besideSource(__FILE__, "xmlconf-wf.expected"));

    WFFixture nsOn(true);
    WFFixture nsOff(false);
    std::set<std::string> failed;
    std::size_t run = 0;
    std::size_t notWf = 0;
    for (const ConfTest& test : tests) {
        const std::string bytes = xmlconf::readFile(test.path);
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
