/*
 * Checks how SAX exceptions hold their text and position, and what the default handlers do with
 * them. The static assertions fix the class hierarchy at compile time, while the tests compare
 * messages, identifiers and positions after construction, copying and assignment. Pointer
 * comparisons show that a copy has its own storage, and string comparisons show that the content
 * survived. The fixture brackets the tests with the platform's initialisation and termination,
 * because the exceptions are built at run time.
 */
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/sax/HandlerBase.hpp>
#include <tavrin/sax/Locator.hpp>
#include <tavrin/sax/SAXNotRecognizedException.hpp>
#include <tavrin/sax/SAXNotSupportedException.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using namespace tavrinc_3_3;

namespace {

// Initialize runs once before the first test of the suite and Terminate once after the last, so
// exceptions must not outlive a test body.
class SAXExceptionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// The loop moves s itself, yet the final test still works: a non-null pointer stays non-null when
// advanced, so "(null)" appears only for a null argument. Units are cut to char, which suits ASCII
// messages.
std::string narrow(const XMLCh* s) {
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s);
    return s ? out : "(null)";
}

// A handler for XMLException therefore cannot catch a SAX exception by accident.
static_assert(!std::is_base_of<XMLException, SAXException>::value, "SAX exceptions pass through parses");
static_assert(std::is_base_of<SAXException, SAXParseException>::value, "");
static_assert(std::is_base_of<SAXException, SAXNotSupportedException>::value, "");
static_assert(std::is_base_of<SAXException, SAXNotRecognizedException>::value, "");

TEST_F(SAXExceptionTest, MessagesAreOwnedCopies) {
    EXPECT_EQ(narrow(SAXException().getMessage()), "");
    EXPECT_EQ(narrow(SAXException("from char").getMessage()), "from char");
    // A null text yields an empty message, not a null one.
    EXPECT_EQ(narrow(SAXException(static_cast<const char*>(nullptr)).getMessage()), "");
    XMLCh text[] = u"wide";
    SAXException wide(text);
    // Changing the caller's buffer must leave the message alone, which shows that the constructor
    // copied it.
    text[0] = u'X';
    EXPECT_EQ(narrow(wide.getMessage()), "wide");

    SAXException copy(wide);
    EXPECT_NE(copy.getMessage(), wide.getMessage());
    EXPECT_EQ(narrow(copy.getMessage()), "wide");
    SAXException assigned("other");
    assigned = wide;
    // Self-assignment must keep the message; releasing the old text before copying would lose it.
    assigned = assigned;
    EXPECT_EQ(narrow(assigned.getMessage()), "wide");

    SAXNotSupportedException fromBase(wide);
    EXPECT_EQ(narrow(fromBase.getMessage()), "wide");
    SAXNotRecognizedException recognized(u"name");
    SAXNotRecognizedException recognizedCopy(recognized);
    EXPECT_EQ(narrow(recognizedCopy.getMessage()), "name");
    EXPECT_EQ(narrow(SAXNotSupportedException("narrow").getMessage()), "narrow");
}

class FixedLocator : public Locator {
public:
    const XMLCh* getPublicId() const override { return u"pub"; }
    const XMLCh* getSystemId() const override { return u"sys.xml"; }
    XMLFileLoc getLineNumber() const override { return 12; }
    XMLFileLoc getColumnNumber() const override { return 34; }
};

TEST_F(SAXExceptionTest, ParseExceptionKeepsPosition) {
    FixedLocator locator;
    SAXParseException fromLocator(u"bad", locator);
    EXPECT_EQ(narrow(fromLocator.getMessage()), "bad");
    EXPECT_EQ(narrow(fromLocator.getPublicId()), "pub");
    EXPECT_EQ(narrow(fromLocator.getSystemId()), "sys.xml");
    EXPECT_EQ(fromLocator.getLineNumber(), 12u);
    EXPECT_EQ(fromLocator.getColumnNumber(), 34u);

    // A null public identifier has to stay null rather than turn into an empty string.
    SAXParseException direct(u"worse", nullptr, u"doc.xml", 3, 4);
    EXPECT_EQ(direct.getPublicId(), nullptr);
    EXPECT_EQ(narrow(direct.getSystemId()), "doc.xml");

    SAXParseException copy(fromLocator);
    EXPECT_NE(copy.getSystemId(), fromLocator.getSystemId());
    EXPECT_EQ(narrow(copy.getSystemId()), "sys.xml");
    // The target held "pub" before, so this also checks that assigning a null identifier clears
    // the old one.
    copy = direct;
    EXPECT_EQ(copy.getPublicId(), nullptr);
    EXPECT_EQ(narrow(copy.getMessage()), "worse");
    EXPECT_EQ(copy.getLineNumber(), 3u);
    EXPECT_EQ(copy.getColumnNumber(), 4u);
}

TEST_F(SAXExceptionTest, DefaultHandlersDoNothingButThrowOnFatal) {
    SAXParseException exc(u"fatal one", u"p", u"s", 1, 2);
    DefaultHandler sax2;
    sax2.warning(exc);
    sax2.error(exc);
    EXPECT_EQ(sax2.resolveEntity(u"p", u"s"), nullptr);
    try {
        sax2.fatalError(exc);
        FAIL();
    } catch (const SAXParseException& thrown) {
        // Throwing copies the object, so the caught exception has another address but the same
        // content.
        EXPECT_NE(&thrown, &exc);
        EXPECT_EQ(narrow(thrown.getMessage()), "fatal one");
        EXPECT_EQ(thrown.getColumnNumber(), 2u);
    }
    HandlerBase sax1;
    sax1.warning(exc);
    sax1.error(exc);
    EXPECT_EQ(sax1.resolveEntity(u"p", u"s"), nullptr);
    EXPECT_THROW(sax1.fatalError(exc), SAXParseException);
}

}  // namespace
