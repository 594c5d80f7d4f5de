/*
 * Puts a SAX2XMLFilterImpl between a real reader and a recorder and checks both directions: events
 * travel from the parent through the filter to the handlers set on it, while parse calls, features
 * and queries travel from the filter to the parent. One filter changes names on the way, one is
 * moved from parent to parent, and one has no parent at all and must answer with empty results.
 */
#include "parsers/SAXTestSupport.hpp"

#include <tavrin/parsers/SAX2XMLFilterImpl.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace saxtest;

namespace {

// Platform start and stop are shared by the whole suite, as readers and filters need the library
// initialized before they are built.
class SAX2XMLFilterImplTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

/// Upper-cases element local names on their way through.
class UpperFilter : public SAX2XMLFilterImpl {
public:
    using SAX2XMLFilterImpl::SAX2XMLFilterImpl;
    // Only start events are changed. End events keep the base behavior, so the recorded list shows
    // A at the start and a at the end of the same element.
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const Attributes& attrs) override {
        // Works on a copy, because the name belongs to the caller and is const. The copy lives
        // until the forwarding call below has returned.
        std::u16string upper(localname);
        for (auto& ch : upper)
            if (ch >= u'a' && ch <= u'z') ch = static_cast<XMLCh>(ch - u'a' + u'A');
        // The qualified call does the forwarding to the handler set on the filter; an unqualified
        // one would call this override again without end.
        SAX2XMLFilterImpl::startElement(uri, upper.c_str(), qname, attrs);
    }
};

TEST_F(SAX2XMLFilterImplTest, ForwardsEventsAndOperations) {
    SAX2XMLReaderImpl parent;
    UpperFilter filter(&parent);
    // Building the filter on a parent already installs it as the four basic handlers there, before
    // any handler is set on the filter itself.
    EXPECT_EQ(parent.getContentHandler(), static_cast<ContentHandler*>(&filter));
    EXPECT_EQ(parent.getErrorHandler(), static_cast<ErrorHandler*>(&filter));
    EXPECT_EQ(parent.getDTDHandler(), static_cast<DTDHandler*>(&filter));
    EXPECT_EQ(parent.getEntityResolver(), static_cast<EntityResolver*>(&filter));

    SAX2Recorder rec;
    filter.setContentHandler(&rec);
    filter.setErrorHandler(&rec);
    filter.setLexicalHandler(&rec);
    filter.setDeclarationHandler(&rec);
    // The filter does not take lexical or declaration handlers: the setters above have no effect,
    // and the comment in the document below leaves no event.
    EXPECT_EQ(filter.getLexicalHandler(), nullptr);
    EXPECT_EQ(filter.getDeclarationHandler(), nullptr);

    // Set on the filter, stored in the parent. It also makes the xmlns:p declaration appear as an
    // attribute in the events below.
    filter.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    EXPECT_TRUE(parent.getFeature(XMLUni::fgSAX2CoreNameSpacePrefixes));
    EXPECT_TRUE(filter.getFeature(XMLUni::fgSAX2CoreNameSpacePrefixes));
    EXPECT_EQ(filter.getProperty(XMLUni::fgTavrinScannerName), parent.getProperty(XMLUni::fgTavrinScannerName));

    DocSource src("<a xmlns:p='urn:p'><!--c--><p:b/></a>");
    filter.parse(src);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"locator", "startDocument", "startPrefix:p=urn:p",
                                                    "start:{}A(a) {http://www.w3.org/2000/xmlns/}p(xmlns:p)=urn:p",
                                                    "start:{urn:p}B(p:b)", "end:{urn:p}b(p:b)", "end:{}a(a)",
                                                    "endPrefix:p", "endDocument"}));

    rec.events.clear();
    DocSource bad("<a><b></a>");
    filter.parse(bad);
    ASSERT_EQ(rec.errors.size(), 1u);
    EXPECT_EQ(filter.getErrorCount(), 1u);
    EXPECT_EQ(filter.getURIText(1), parent.getURIText(1));

    DocSource again("<z/>");
    XMLPScanToken token;
    rec.events.clear();
    ASSERT_TRUE(filter.parseFirst(again, token));
    // The steps do their work inside the call; it returns false once the document is finished.
    while (filter.parseNext(token)) {
    }
    EXPECT_EQ(rec.events.back(), "endDocument");
    filter.installAdvDocHandler(nullptr);
    EXPECT_FALSE(filter.removeAdvDocHandler(nullptr));
}

TEST_F(SAX2XMLFilterImplTest, SetParentMovesTheConnection) {
    SAX2XMLReaderImpl first, second;
    SAX2XMLFilterImpl filter(&first);
    // Moving to another parent must clear the four handlers of the old one, or the old reader
    // would go on sending its events to this filter.
    filter.setParent(&second);
    EXPECT_EQ(first.getContentHandler(), nullptr);
    EXPECT_EQ(first.getErrorHandler(), nullptr);
    EXPECT_EQ(first.getDTDHandler(), nullptr);
    EXPECT_EQ(first.getEntityResolver(), nullptr);
    EXPECT_EQ(second.getContentHandler(), static_cast<ContentHandler*>(&filter));
    EXPECT_EQ(filter.getParent(), &second);
}

TEST_F(SAX2XMLFilterImplTest, WithoutParentEverythingIsEmpty) {
    SAX2XMLFilterImpl filter(nullptr);
    DocSource src("<a/>");
    // Without a parent the parse calls return at once; x.xml is never opened and nothing is
    // thrown.
    filter.parse(src);
    filter.parse(u"x.xml");
    filter.parse("x.xml");
    filter.setFeature(XMLUni::fgSAX2CoreValidation, true);
    // The feature set just before is not kept in the filter, so it still reads as false.
    EXPECT_FALSE(filter.getFeature(XMLUni::fgSAX2CoreValidation));
    EXPECT_EQ(filter.getProperty(XMLUni::fgTavrinScannerName), nullptr);
    EXPECT_EQ(filter.getValidator(), nullptr);
    EXPECT_EQ(filter.getErrorCount(), 0u);
    EXPECT_FALSE(filter.getExitOnFirstFatalError());
    EXPECT_EQ(filter.getGrammar(u""), nullptr);
    EXPECT_EQ(filter.getRootGrammar(), nullptr);
    EXPECT_EQ(filter.getURIText(1), nullptr);
    EXPECT_EQ(filter.getSrcOffset(), 0u);
    XMLPScanToken token;
    // False tells the caller not to go on with parseNext(), so a loop over the steps ends at once.
    EXPECT_FALSE(filter.parseFirst(src, token));
    EXPECT_FALSE(filter.parseNext(token));
    filter.parseReset(token);
    EXPECT_EQ(filter.loadGrammar(src, Grammar::DTDGrammarType), nullptr);
    filter.resetCachedGrammarPool();
    EXPECT_EQ(filter.resolveEntity(u"p", u"s"), nullptr);
    // Events without handlers go nowhere.
    filter.characters(u"x", 1);
    // Even a fatal error is dropped when no error handler is set; the filter does not throw by
    // itself.
    filter.fatalError(SAXParseException(u"m", nullptr, nullptr, 1, 1));
}

}  // namespace
