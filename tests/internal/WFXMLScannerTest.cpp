#include "internal/ScannerTestSupport.hpp"

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace scannertest;

namespace {

class WFXMLScannerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(WFXMLScannerTest, SimpleDocumentEvents) {
    WFFixture f;
    f.parse("<?xml version='1.0'?>\n<a x='1'>hi<b/>&amp;<!--c--><?p d?></a>");
    EXPECT_TRUE(f.rec.errors.empty());
    const std::vector<std::string> expected = {
        "startDocument", "xmldecl:1.0|||UTF-8", "start:a{} x{}=1 root", "chars:hi", "start:b{} empty",
        "chars:&", "comment:c", "pi:p|d", "end:a{} root", "endDocument"};
    EXPECT_EQ(f.rec.events, expected);
}

}  // namespace
