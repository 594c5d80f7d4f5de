// The DTD-only scanner against the integrated one where schema processing
// makes a difference: undeclared xmlns and xmlns:* attributes.
#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLPScanToken.hpp>
#include <tavrin/internal/DGXMLScanner.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include "ScannerTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tavrinc_3_3;
using scannertest::Recorder;

namespace {

using Codes = std::vector<unsigned int>;

// The expected lists below hold this code once for each undeclared attribute, so comparing them
// checks the number of errors as well as their kind.
const unsigned int kNotDeclared = XMLValid::AttributeNotDeclaredElement;

// The recorder, the URI pool and the resolver are members because the scanners built by
// makeScanner are given pointers to them. The scanners themselves are locals of the test bodies,
// so they are destroyed before the objects they point to.
class DGXMLScannerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    /// A validating scanner of the given kind with namespaces and schema
    /// processing set as given.
    std::unique_ptr<XMLScanner> makeScanner(bool dg, bool namespaces, bool schema) {
        std::unique_ptr<XMLScanner> scanner;
        if (dg)
            scanner.reset(new DGXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, &resolver));
        else
            scanner.reset(new IGXMLScanner(&rec, nullptr, nullptr, &rec, nullptr, &resolver));
        scanner->setURIStringPool(&uriPool);
        scanner->setValidationScheme(XMLScanner::Val_Always);
        scanner->setDoNamespaces(namespaces);
        scanner->setDoSchema(schema);
        // The recorder holds a raw pointer to the scanner made last. A test that uses two scanners
        // therefore has to finish parsing with the first before it makes the second, as the loops
        // below do.
        rec.scanner = scanner.get();
        return scanner;
    }

    // Scans the whole document in one call and returns the codes noted for it. One recorder serves
    // several scans, so the result relies on the recorder starting over with each document: a
    // second scan in the same test may expect an empty list after a first one that had errors.
    Codes parse(XMLScanner& scanner, const std::string& doc) {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
        scanner.scanDocument(src);
        return rec.codes();
    }

    Recorder rec;
    XMLStringPool uriPool;
    GrammarResolver resolver{nullptr};
};

// The attribute list declares a on y and nothing else, so xmlns on x and xmlns:foo on y are the
// two undeclared attributes, while a='1' is fine. A scanner that checks them all reports exactly
// two errors.
const char* const kUndeclaredNamespaceAttributes =
    "<!DOCTYPE x [<!ELEMENT x (y)><!ELEMENT y EMPTY><!ATTLIST y a CDATA #IMPLIED>]>"
    "<x xmlns='urn:d'><y xmlns:foo='urn:f' a='1'/></x>";

TEST_F(DGXMLScannerTest, UndeclaredNamespaceAttributesAreValidityErrorsWhateverTheSchemaSetting) {
    for (const bool namespaces : {true, false}) {
        for (const bool schema : {true, false}) {
            SCOPED_TRACE(std::string("namespaces ") + (namespaces ? "on" : "off") + ", schema " +
                         (schema ? "on" : "off"));
            std::unique_ptr<XMLScanner> scanner = makeScanner(true, namespaces, schema);
            EXPECT_EQ((Codes{kNotDeclared, kNotDeclared}), parse(*scanner, kUndeclaredNamespaceAttributes));
            EXPECT_EQ(schema, scanner->getDoSchema());  // the setting itself is kept

            // The integrated scanner takes them as given with namespaces
            // and schema processing on.
            std::unique_ptr<XMLScanner> ig = makeScanner(false, namespaces, schema);
            // Of the four combinations only the one with both settings on gives no errors. With
            // either setting off, the integrated scanner reports the same two errors as the
            // DTD-only one.
            EXPECT_EQ(namespaces && schema ? Codes{} : (Codes{kNotDeclared, kNotDeclared}),
                      parse(*ig, kUndeclaredNamespaceAttributes));
        }
    }
}

TEST_F(DGXMLScannerTest, DeclaredNamespaceAttributesAndProgressiveScans) {
    std::unique_ptr<XMLScanner> scanner = makeScanner(true, true, true);
    // The value in the tag has to equal the fixed default 'urn:d', or the declared xmlns would be
    // an error of its own and hide what is tested here.
    EXPECT_EQ(Codes{}, parse(*scanner,
                             "<!DOCTYPE x [<!ELEMENT x EMPTY><!ATTLIST x xmlns CDATA #FIXED 'urn:d' "
                             "xmlns:foo CDATA #IMPLIED>]><x xmlns='urn:d' xmlns:foo='urn:f'/>"));

    // Start tags read one token at a time are checked the same way.
    const std::string doc = kUndeclaredNamespaceAttributes;
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "test.xml");
    XMLPScanToken token;
    ASSERT_TRUE(scanner->scanFirst(src, token));
    // The loop needs no body: each call scans one more piece and reports to the recorder, and the
    // result turns false when there is nothing left to scan.
    while (scanner->scanNext(token)) {
    }
    // The codes are taken straight from the recorder because parse would scan the document in a
    // single call. The list starts afresh although the same scanner has already read another
    // document.
    EXPECT_EQ((Codes{kNotDeclared, kNotDeclared}), rec.codes());
    EXPECT_TRUE(scanner->getDoSchema());
}

/// A SAX 2 reader that notes the code and domain of each error.
class CodeReader : public SAX2XMLReaderImpl {
public:
    // One error as the reader reported it. The domain is kept as a flag next to the code because
    // codes are numbered within a domain, so the number alone does not show that the error is one
    // of validity.
    struct Reported {
        unsigned int code;
        bool validity;
        bool fatal;
    };
    std::vector<Reported> reported;

    void error(const unsigned int errCode, const XMLCh* const errDomain, const XMLErrorReporter::ErrTypes errType,
               const XMLCh* const errorText, const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc lineNum, const XMLFileLoc colNum) override {
        reported.push_back({errCode, XMLString::equals(errDomain, XMLUni::fgValidityDomain),
                            errType == XMLErrorReporter::ErrType_Fatal});
        // The base class still gets the error after it has been noted, so reporting goes on as it
        // would without this override.
        SAX2XMLReaderImpl::error(errCode, errDomain, errType, errorText, systemId, publicId, lineNum, colNum);
    }
};

TEST_F(DGXMLScannerTest, ConformanceTestsOfUndeclaredNamespaceAttributes) {
    // hst-bh-005 (xmlns:xml) and hst-bh-006 (xmlns:foo): invalid, since
    // a DTD declares namespace attributes like any other.
    const std::string dir = TAVRIN_SHARED_DIR "/conformance/xmlconf/eduni/misc/";
    DefaultHandler handler;
    for (const char* file : {"005.xml", "006.xml"}) {
        for (const bool schema : {true, false}) {
            SCOPED_TRACE(std::string(file) + (schema ? ", schema on" : ", schema off"));
            CodeReader reader;
            // The property is passed as an untyped, non-const pointer, so the cast takes the const
            // off the name. It has to be set before parsing for the DTD-only scanner to do the
            // work.
            reader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgDGXMLScanner));
            reader.setErrorHandler(&handler);
            reader.setFeature(XMLUni::fgTavrinSchema, schema);
            // Validation on together with dynamic validation off asks for every document to be
            // validated, not just those that name a grammar.
            reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
            reader.setFeature(XMLUni::fgTavrinDynamic, false);
            reader.parse((dir + file).c_str());
            // This must stop the test on failure, since the next lines read the first element.
            ASSERT_EQ(1u, reader.reported.size());
            EXPECT_EQ(kNotDeclared, reader.reported[0].code);
            EXPECT_TRUE(reader.reported[0].validity);
            EXPECT_FALSE(reader.reported[0].fatal);

            // The list belongs to this class and a new parse does not empty it. Without the clear,
            // the error of the validating parse would still be there for the last check.
            reader.reported.clear();
            // The same reader and document without validation: the error is purely one of
            // validity, so nothing is left to report.
            reader.setFeature(XMLUni::fgSAX2CoreValidation, false);
            reader.parse((dir + file).c_str());
            EXPECT_TRUE(reader.reported.empty());
        }
    }
}

}  // namespace
