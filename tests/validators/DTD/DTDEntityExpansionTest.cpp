// Entity expansions in the DTD against the limit of a security manager:
// parameter entities between declarations, inside markup and in entity
// values, and general entities in attribute defaults, counted with those of
// the document on one count per parse.
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include "internal/ScannerTestSupport.hpp"
#include <support/FileTestSupport.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

using Codes = std::vector<unsigned int>;

/// "<!ENTITY % name 'ref...ref'>" with count references to the entity ref.
std::string fanOut(const std::string& name, const std::string& ref, int count) {
    std::string decl = "<!ENTITY % " + name + " '";
    for (int i = 0; i < count; ++i) decl += ref;
    return decl + "'>\n";
}

class DTDEntityExpansionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    void SetUp() override {
        resolver.reset(new GrammarResolver(nullptr));
        scanner.reset(new IGXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, resolver.get()));
        scanner->setURIStringPool(&uriPool);
        scanner->setValidationScheme(XMLScanner::Val_Never);
        scanner->setLoadExternalDTD(true);
        scanner->setExitOnFirstFatal(true);
        rec.scanner = scanner.get();
        security.setEntityExpansionLimit(1000);
        scanner->setSecurityManager(&security);
    }
    void TearDown() override { scanner->setSecurityManager(nullptr); }

    /// Parses a document whose external subset ext.dtd holds dtd.
    Codes parseWithExternal(const std::string& dtd, const std::string& body = "<r/>") {
        dir.write("ext.dtd", dtd);
        const std::string doc = "<!DOCTYPE r SYSTEM 'ext.dtd'>" + body;
        dir.write("doc.xml", doc);
        scanner->scanDocument(dir.file("doc.xml").c_str());
        return rec.codes();
    }
    Codes parse(const std::string& doc) {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
        scanner->scanDocument(src);
        return rec.codes();
    }

    scannertest::Recorder rec;
    XMLStringPool uriPool;
    SecurityManager security;
    std::unique_ptr<GrammarResolver> resolver;
    std::unique_ptr<IGXMLScanner> scanner;
    tavrintest::TempDir dir;
};

TEST_F(DTDEntityExpansionTest, ExponentialParameterEntitiesInEntityValuesAreStopped) {
    // Seven levels of ten references, 4 * 10^7 characters in the end. The
    // references are expanded when each value is declared, or, with their
    // "%" written as a character reference, when the last one is.
    for (const char* percent : {"%", "&#37;"}) {
        SCOPED_TRACE(percent);
        std::string dtd = "<!ENTITY % a0 'xxxx'>\n";
        for (int i = 1; i <= 7; ++i)
            dtd += fanOut("a" + std::to_string(i), percent + ("a" + std::to_string(i - 1)) + ";", 10);
        dtd += "<!ENTITY big '%a7;'>\n";
        EXPECT_EQ(Codes{XMLErrs::ParserEncounteredMoreThanEntityExpansions}, parseWithExternal(dtd));
        ASSERT_TRUE(rec.hasFatal());
        EXPECT_NE(rec.errors[0].text.find("'1000'"), std::string::npos) << rec.errors[0].text;
    }
}

TEST_F(DTDEntityExpansionTest, ExponentialParameterEntitiesBetweenDeclarationsAreStopped) {
    // In the internal subset: replacement texts made of references through
    // character references.
    std::string doc = "<!DOCTYPE r [<!ENTITY % p0 '<!-- c -->'>";
    for (int i = 1; i <= 7; ++i) doc += fanOut("p" + std::to_string(i), "&#37;p" + std::to_string(i - 1) + ";", 10);
    doc += "%p7;]><r/>";
    EXPECT_EQ(Codes{XMLErrs::ParserEncounteredMoreThanEntityExpansions}, parse(doc));
}

TEST_F(DTDEntityExpansionTest, WhatEachKindOfDTDExpansionCounts) {
    dir.write("pe.ent", "<!ELEMENT x EMPTY>");
    struct Case {
        const char* what;
        const char* dtd;
        XMLSize_t expansions;
    };
    const Case cases[] = {
        {"in entity values", "<!ENTITY % p 'v'><!ENTITY e '%p;%p;%p;'>", 3},
        {"inside markup", "<!ENTITY % t 'CDATA'><!ATTLIST r a %t; #IMPLIED b %t; #IMPLIED>", 2},
        {"between declarations", "<!ENTITY % d '<!-- d -->'>%d;%d;%d;<!ELEMENT r EMPTY>", 3},
        {"external parameter entities", "<!ENTITY % x SYSTEM 'pe.ent'>%x;%x;<!ENTITY e '%x;'>", 3},
        {"general entities in attribute defaults", "<!ENTITY g 'v'><!ATTLIST r a CDATA '&g;&g;'>", 2},
        {"references in a replacement text", "<!ENTITY % p 'v'><!ENTITY % q '&#37;p;&#37;p;'><!ENTITY e '%q;'>",
         3},
        // A value built from references counts them again when it is
        // copied into another value: 2 for q, then 1 + 2 for each copy.
        {"values built from values", "<!ENTITY % p 'v'><!ENTITY % q '%p;%p;'><!ENTITY e '%q;%q;'>", 8},
        {"values built from values, used in markup", "<!ENTITY % p 'a'><!ENTITY % q '%p;'><!ELEMENT %q; EMPTY>",
         2},
        {"the first declaration binds", "<!ENTITY % p 'v'><!ENTITY % q 'w'><!ENTITY % q '%p;%p;'><!ENTITY e '%q;'>",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        security.setEntityExpansionLimit(c.expansions);
        scanner->setSecurityManager(&security);
        EXPECT_EQ(Codes{}, parseWithExternal(c.dtd));
        security.setEntityExpansionLimit(c.expansions - 1);
        scanner->setSecurityManager(&security);
        EXPECT_EQ(Codes{XMLErrs::ParserEncounteredMoreThanEntityExpansions}, parseWithExternal(c.dtd));
    }
}

TEST_F(DTDEntityExpansionTest, WithoutExitOnFirstFatalACopiedValueReportsTheLimitOnce) {
    scanner->setExitOnFirstFatal(false);
    security.setEntityExpansionLimit(5);
    scanner->setSecurityManager(&security);
    // Three levels of ten built at declaration: each copy of a1 counts 11,
    // each copy of a2 111, the copy of a3 1111.
    std::string dtd = "<!ENTITY % a0 'x'>\n";
    for (int i = 1; i <= 3; ++i) dtd += fanOut("a" + std::to_string(i), "%a" + std::to_string(i - 1) + ";", 10);
    const Codes codes = parseWithExternal(dtd + "<!ENTITY e '%a3;'>");
    // The count passes the limit once in a1's ten single expansions; then
    // each copy passes it and reports once: 1 + 10 + 10 + 1.
    EXPECT_EQ(Codes(22, XMLErrs::ParserEncounteredMoreThanEntityExpansions), codes);
}

TEST_F(DTDEntityExpansionTest, TheDTDAndTheDocumentShareOneCountPerParse) {
    security.setEntityExpansionLimit(10);
    scanner->setSecurityManager(&security);
    const std::string dtd = "<!ENTITY % p 'v'><!ENTITY e '%p;%p;%p;%p;%p;%p;'><!ENTITY g 'w'>";
    // Six expansions in the DTD and four in the content reach the limit.
    EXPECT_EQ(Codes{}, parseWithExternal(dtd, "<r>&g;&g;&g;&g;</r>"));
    // The count starts again with each parse.
    EXPECT_EQ(Codes{}, parseWithExternal(dtd, "<r>&g;&g;&g;&g;</r>"));
    EXPECT_EQ(Codes{XMLErrs::ParserEncounteredMoreThanEntityExpansions},
              parseWithExternal(dtd, "<r>&g;&g;&g;&g;&g;</r>"));
}

TEST_F(DTDEntityExpansionTest, OrdinaryDTDsAreUnaffected) {
    const std::string dtd =
        "<!ENTITY % inline '#PCDATA|b|i'>\n"
        "<!ENTITY % attrs 'id ID #IMPLIED class CDATA #IMPLIED'>\n"
        "<!ENTITY % flag 'INCLUDE'>\n"
        "<!ELEMENT r (%inline;)*><!ELEMENT b (%inline;)*><!ELEMENT i (%inline;)*>\n"
        "<!ATTLIST r %attrs;><!ATTLIST b %attrs;><!ATTLIST i %attrs;>\n"
        "<![%flag;[<!ENTITY title 'A %flag; title'>]]>\n";
    const std::string body = "<r id='x'>&title; <b>&title;</b></r>";
    EXPECT_EQ(Codes{}, parseWithExternal(dtd, body));
    scanner->setValidationScheme(XMLScanner::Val_Always);
    EXPECT_EQ(Codes{}, parseWithExternal(dtd, body));
    // Without a security manager nothing is limited.
    scanner->setSecurityManager(nullptr);
    security.setEntityExpansionLimit(1);
    EXPECT_EQ(Codes{}, parseWithExternal(dtd, body));
}

}  // namespace
