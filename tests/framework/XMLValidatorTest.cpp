/*
 * Exercises the error path that XMLValidator gives its subclasses: how emitError builds a message,
 * passes it to the error reporter, counts it on the host and decides whether to throw the code. A
 * do-nothing validator makes the base class usable, a fake host supplies the position and the
 * flags behind the decision, and a recording reporter keeps what arrives. Tests attach these
 * through setErrorReporter and setScannerInfo before emitting; the last one attaches neither. The
 * host is passed by pointer, so a flag changed on it between two calls affects the second.
 */
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <support/GrammarStreamSupport.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrinc_3_3;
using tavrin_test::narrow;

namespace {

class XMLValidatorTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test, so the tests share one
    // initialized platform.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// One call to the reporter, with the strings narrowed into std::string so that they can be
// compared after emitError has returned.
struct Report {
    unsigned int code;
    std::string domain;
    XMLErrorReporter::ErrTypes type;
    std::string text;
    std::string systemId;
    XMLFileLoc line;
    XMLFileLoc column;
};

class RecordingReporter : public XMLErrorReporter {
public:
    void error(unsigned int errCode, const XMLCh* errDomain, ErrTypes type, const XMLCh* errorText,
               const XMLCh* systemId, const XMLCh*, XMLFileLoc lineNum, XMLFileLoc colNum) override {
        fReports.push_back({errCode, narrow(errDomain), type, narrow(errorText), narrow(systemId), lineNum, colNum});
    }
    void resetErrors() override {}
    std::vector<Report> fReports;
};

// Stands in for the scanner. The defaults are one step from a throw: exit-on-first-fatal is on, so
// a fatal code is thrown unless a test turns that flag off or sets fInException.
class FakeHost : public XMLValidatorHost {
public:
    void incrementErrorCount() override { ++fErrors; }
    bool getValidationConstraintFatal() const override { return fConstraintFatal; }
    bool getExitOnFirstFatal() const override { return fExitOnFirstFatal; }
    bool getInException() const override { return fInException; }
    void getLastExtEntityInfo(const XMLCh*& systemId, const XMLCh*& publicId, XMLFileLoc& line,
                              XMLFileLoc& column) const override {
        // Fixed values that the first test expects to find unchanged in the report, which shows
        // that the position comes from the host.
        systemId = u"doc.xml";
        publicId = nullptr;
        line = 12;
        column = 34;
    }
    int fErrors = 0;
    bool fConstraintFatal = false;
    bool fExitOnFirstFatal = true;
    bool fInException = false;
};

// The overrides have no influence on the tests; what is tested is emitError and
// emitErrorWillThrowException, both inherited from XMLValidator.
class TestValidator : public XMLValidator {
public:
    bool checkContent(XMLElementDecl* const, QName** const, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef*, const XMLCh* const, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }
};

// The tests rely on how the validator classes these two values: 80 must be neither counted nor
// thrown, while 82 must be counted, and thrown even when validity errors are not fatal. If the
// code table changes, both casts have to be checked again.
const XMLValid::Codes kWarning = static_cast<XMLValid::Codes>(80);
const XMLValid::Codes kFatal = static_cast<XMLValid::Codes>(82);

TEST_F(XMLValidatorTest, ReportsTextDomainAndPosition) {
    RecordingReporter reporter;
    FakeHost host;
    TestValidator validator;
    validator.setErrorReporter(&reporter);
    validator.setScannerInfo(nullptr, nullptr, nullptr, &host);
    // With this off none of the calls below can throw, so all four reports arrive and can be
    // checked together.
    host.fExitOnFirstFatal = false;

    validator.emitError(XMLValid::NoDeclarationFoundElement, u"root");
    // Passes a narrow string, so this goes through a different overload from the call above, yet
    // the parameter must land in the text in the same way.
    validator.emitError(XMLValid::NoDeclarationFoundAttribute, "att");
    validator.emitError(XMLValid::E_Start);
    validator.emitError(XMLValid::NoDeclarationFoundElement, XMLExcepts::NULLPointer, u"x");
    ASSERT_EQ(4u, reporter.fReports.size());
    const Report& first = reporter.fReports[0];
    EXPECT_EQ(XMLValid::NoDeclarationFoundElement, first.code);
    EXPECT_EQ(narrow(XMLUni::fgValidityDomain), first.domain);
    EXPECT_EQ(XMLErrorReporter::ErrType_Error, first.type);
    EXPECT_EQ("no declaration found for element 'root'", first.text);
    EXPECT_EQ("doc.xml", first.systemId);
    EXPECT_EQ(12u, first.line);
    EXPECT_EQ(34u, first.column);
    EXPECT_EQ("no declaration found for attribute 'att'", reporter.fReports[1].text);
    EXPECT_EQ("E_Start", reporter.fReports[2].text);
    // The exception-code form: the validity text under the exception code.
    EXPECT_EQ(static_cast<unsigned int>(XMLExcepts::NULLPointer), reporter.fReports[3].code);
    EXPECT_EQ(narrow(XMLUni::fgExceptDomain), reporter.fReports[3].domain);
    EXPECT_EQ("no declaration found for element 'x'", reporter.fReports[3].text);
    // The form with an exception code raises the count like the others, hence four and not three.
    EXPECT_EQ(4, host.fErrors);
}

TEST_F(XMLValidatorTest, WarningsAreNotCounted) {
    FakeHost host;
    TestValidator validator;
    validator.setScannerInfo(nullptr, nullptr, nullptr, &host);
    // Exit-on-first-fatal is still on here, so this also shows that a warning does not throw.
    validator.emitError(kWarning);
    EXPECT_EQ(0, host.fErrors);
    host.fExitOnFirstFatal = false;
    // No reporter is attached, so the count of 1 shows that counting does not depend on one.
    validator.emitError(kFatal);
    EXPECT_EQ(1, host.fErrors);
}

TEST_F(XMLValidatorTest, WhenTheCodeIsThrown) {
    // The rows amount to this rule: a code is thrown only if exit-on-first-fatal is on, no
    // exception is already in progress, and the code is either fatal or an error while constraints
    // are fatal. The second row meets it with constraintFatal; the fourth differs only in
    // inException and does not throw. The warning in the last row stays unthrown although
    // constraintFatal is set.
    const struct {
        XMLValid::Codes code;
        bool constraintFatal, exitOnFirstFatal, inException, throws;
    } cases[] = {
        {XMLValid::NoDeclarationFoundElement, false, true, false, false},
        {XMLValid::NoDeclarationFoundElement, true, true, false, true},
        {XMLValid::NoDeclarationFoundElement, true, false, false, false},
        {XMLValid::NoDeclarationFoundElement, true, true, true, false},
        {kFatal, false, true, false, true},
        {kFatal, false, false, false, false},
        {kFatal, true, true, true, false},
        {kWarning, true, true, false, false},
    };
    for (const auto& c : cases) {
        // New objects for each row, so the single report expected at the end belongs to this row
        // alone.
        FakeHost host;
        host.fConstraintFatal = c.constraintFatal;
        host.fExitOnFirstFatal = c.exitOnFirstFatal;
        host.fInException = c.inException;
        RecordingReporter reporter;
        TestValidator validator;
        validator.setErrorReporter(&reporter);
        validator.setScannerInfo(nullptr, nullptr, nullptr, &host);
        // The prediction is asked for first and must match what emitError then does, since both
        // are compared with c.throws.
        EXPECT_EQ(c.throws, validator.emitErrorWillThrowException(c.code));
        bool thrown = false;
        try {
            validator.emitError(c.code, u"a", u"b");
        } catch (const XMLValid::Codes code) {
            thrown = true;
            EXPECT_EQ(c.code, code);
        }
        EXPECT_EQ(c.throws, thrown) << c.code << c.constraintFatal << c.exitOnFirstFatal << c.inException;
        // Reported before it is thrown.
        EXPECT_EQ(1u, reporter.fReports.size());
    }
}

TEST_F(XMLValidatorTest, WithoutReporterOrHostNothingHappens) {
    TestValidator validator;
    validator.emitError(XMLValid::NoDeclarationFoundElement);
    validator.emitError(kFatal);
    // Without a host there are no flags to consult, so even a fatal code is predicted not to
    // throw, and the emitError calls above must return normally.
    EXPECT_FALSE(validator.emitErrorWillThrowException(kFatal));
}

}  // namespace
