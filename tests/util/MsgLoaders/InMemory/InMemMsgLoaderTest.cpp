// Message loaders: catalog contents, lookup rules, parameters, truncation,
// unknown domains and the locale/NLS home settings.
#include <tavrin/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMLDOMMsg.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLValid.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tavrinc_3_3;

namespace {

// One platform initialization serves the whole suite. The panic handler and the locale are
// process-wide, so a test that changes them has to put them back for the tests that follow.
class InMemMsgLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }

    // The constructor resolves the domain, and a name it does not know goes to the panic handler,
    // so only a test that has installed its own handler should pass one.
    static std::unique_ptr<InMemMsgLoader> make(const XMLCh* domain) {
        return std::unique_ptr<InMemMsgLoader>(new InMemMsgLoader(domain));
    }
};

enum Domain { ErrD, ValD, ExcD, DomD };

const XMLCh* domainName(Domain d) {
    switch (d) {
        case ErrD: return XMLUni::fgXMLErrDomain;
        case ValD: return XMLUni::fgValidityDomain;
        case ExcD: return XMLUni::fgExceptDomain;
        case DomD: return XMLUni::fgXMLDOMMsgDomain;
    }
    return nullptr;
}

// The buffer has maxChars + 1 units because the limit does not count the terminator. It starts
// full of '#', so a missing terminator shows up as trailing '#' in the result. A failed load
// becomes the text "<false>", which lets callers check success and content in one comparison.
std::u16string load(InMemMsgLoader& l, unsigned int code, XMLSize_t maxChars = 1023) {
    std::u16string buf(maxChars + 1, u'#');
    if (!l.loadMsg(code, &buf[0], maxChars)) return u"<false>";
    return std::u16string(buf.c_str());
}

TEST_F(InMemMsgLoaderTest, DomainNamesShareTheVendorPrefix) {
    // A loader picks its catalog by comparing against these strings, so they are pinned character
    // by character.
    EXPECT_EQ(std::u16string(XMLUni::fgXMLErrDomain), u"http://tavrin.invalid/xml/messages/XMLErrors");
    EXPECT_EQ(std::u16string(XMLUni::fgValidityDomain), u"http://tavrin.invalid/xml/messages/XMLValidity");
    EXPECT_EQ(std::u16string(XMLUni::fgExceptDomain), u"http://tavrin.invalid/xml/messages/OrvandErrors");
    EXPECT_EQ(std::u16string(XMLUni::fgXMLDOMMsgDomain), u"http://tavrin.invalid/xml/messages/XMLDOMMsg");
    EXPECT_EQ(std::u16string(XMLUni::fgDefErrMsg), u"Could not load message");
    EXPECT_EQ(std::u16string(XMLUni::fgTavrincDefaultLocale), u"en_US");
    auto l = make(XMLUni::fgValidityDomain);
    EXPECT_EQ(std::u16string(l->getMsgDomain()), std::u16string(XMLUni::fgValidityDomain));
}

// First and last entry of every catalog, a sample of texts, and the first
// code past the end, which must fail and leave the buffer alone.
TEST_F(InMemMsgLoaderTest, CatalogEntries) {
    struct Case { Domain d; unsigned int code; const char16_t* text; };
    // No parameters are passed here, so placeholders such as {0} are expected back unreplaced.
    // Codes start at 1, and range markers such as W_Start and F_End take up codes of their own.
    const Case cases[] = {
        {ErrD, 1, u"W_Start"},
        {ErrD, 2, u"notation '{0}' has already been declared"},
        {ErrD, 11, u"W_End"},
        {ErrD, 12, u"E_Start"},
        {ErrD, 140, u"{0}"},
        {ErrD, 149, u"target namespace of attribute '{0}' cannot be http://www.w3.org/2001/XMLSchema-instance"},
        {ErrD, 154, u"E_End"},
        {ErrD, 155, u"F_Start"},
        {ErrD, 222, u"'<' character cannot be used in attribute value '{0}'; use &lt; instead"},
        {ErrD, 286, u"included entity '{0}' conflicts with entity already defined"},
        {ErrD, 287, u"F_End"},
        {ValD, 1, u"E_Start"},
        {ValD, 2, u"no declaration found for element '{0}'"},
        {ValD, 26, u"attribute '{0}' has value '{1}' that does not match its #FIXED value '{2}'"},
        {ValD, 78, u"content model of element '{0}' does not allow escaped whitespaces"},
        {ValD, 79, u"E_End"},
        {ExcD, 1, u"W_Start"},
        {ExcD, 2, u"unable to open primary document entity '{0}'"},
        {ExcD, 3, u"W_End"},
        {ExcD, 4, u"F_Start"},
        {ExcD, 14, u"NULL pointer"},
        {ExcD, 111, u"character in the U+0040-U+005f range must follow '\\c'"},
        {ExcD, 125, u"'\\ x{' must be closed with '}'"},
        {ExcD, 266, u"enabling NEL option can only be done once per process"},
        {ExcD, 267, u"out of memory"},
        {ExcD, 366, u"undefined prefix in QName value '{0}'"},
        {ExcD, 367, u"F_End"},
        {DomD, 1, u"F_Start"},
        {DomD, 2, u"dummy"},
        {DomD, 3, u"index or size is negative, or greater than the allowed value"},
        {DomD, 35, u"parsing failed"},
        {DomD, 36, u"F_End"},
    };
    for (const Case& c : cases) {
        auto l = make(domainName(c.d));
        EXPECT_EQ(load(*l, c.code), std::u16string(c.text)) << "domain " << c.d << " code " << c.code;
    }

    const struct { Domain d; unsigned int past; } ends[] = {{ErrD, 288}, {ValD, 80}, {ExcD, 368}, {DomD, 37}};
    for (const auto& e : ends) {
        auto l = make(domainName(e.d));
        // For the error domain this tries 0, 288 and 388. Zero matters because codes start at 1
        // and the type is unsigned: an index of code - 1 would wrap around to a huge value.
        for (unsigned int code : {0u, e.past, e.past + 100}) {
            XMLCh buf[16] = u"untouched";
            EXPECT_FALSE(l->loadMsg(code, buf, 15)) << "domain " << e.d << " code " << code;
            EXPECT_EQ(std::u16string(buf), u"untouched");
            // The u"a" and "a" arguments select the wide and the narrow overload. Both must refuse
            // the code before they write anything to the buffer.
            EXPECT_FALSE(l->loadMsg(code, buf, 15, u"a", nullptr, nullptr, nullptr, nullptr));
            EXPECT_FALSE(l->loadMsg(code, buf, 15, "a", nullptr, nullptr, nullptr, nullptr));
            EXPECT_EQ(std::u16string(buf), u"untouched");
        }
    }
}

// Every slot of every catalog loads and fits its slot.
TEST_F(InMemMsgLoaderTest, EveryCodeLoads) {
    // Each last code is one below the matching first failing code in CatalogEntries, for example
    // 287 against 288. When a catalog grows, both tables and the classification ranges need a
    // look.
    const struct { Domain d; unsigned int last; } doms[] = {{ErrD, 287}, {ValD, 79}, {ExcD, 367}, {DomD, 36}};
    for (const auto& dm : doms) {
        auto l = make(domainName(dm.d));
        for (unsigned int code = 1; code <= dm.last; ++code) {
            const std::u16string text = load(*l, code);
            EXPECT_NE(text, u"<false>") << code;
            EXPECT_FALSE(text.empty()) << code;
            // At most 127 units of text leave room for the terminator in 128.
            EXPECT_LT(text.size(), 128u) << code;
        }
    }
}

TEST_F(InMemMsgLoaderTest, TruncatesAtMaxChars) {
    auto l = make(XMLUni::fgExceptDomain);
    // "unable to open primary document entity '{0}'"
    XMLCh buf[12];
    // With a limit of 10, units 0 to 9 take text and unit 10 the terminator. Unit 11 must keep its
    // '#', which shows that no more than maxChars + 1 units are written.
    for (XMLCh& c : buf) c = u'#';
    ASSERT_TRUE(l->loadMsg(2, buf, 10));
    EXPECT_EQ(std::u16string(buf), u"unable to ");
    EXPECT_EQ(buf[10], 0);
    EXPECT_EQ(buf[11], u'#');

    XMLCh one[1] = {u'#'};
    // A limit of 0 still succeeds and writes the terminator, so even then the buffer needs room
    // for one unit.
    ASSERT_TRUE(l->loadMsg(2, one, 0));
    EXPECT_EQ(one[0], 0);

    // Parameters: the result is cut to the maximum, too.
    for (XMLCh& c : buf) c = u'#';
    // Message 28 begins with "unable to open file", and its first ten units are "unable to " with
    // the trailing space. The cut therefore falls before the placeholder, and none of the long
    // name may show up or spill over.
    ASSERT_TRUE(l->loadMsg(28, buf, 10, u"averyveryverylongname", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"unable to ");
    EXPECT_EQ(buf[11], u'#');
}

TEST_F(InMemMsgLoaderTest, ReplacesParameters) {
    auto err = make(XMLUni::fgXMLErrDomain);
    auto exc = make(XMLUni::fgExceptDomain);
    XMLCh buf[512];

    // "attribute '{0}' has already been declared for element '{1}'"
    ASSERT_TRUE(err->loadMsg(3, buf, 511, u"id", u"doc", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"attribute 'id' has already been declared for element 'doc'");
    // A placeholder whose argument is null turns into {null}; the load still succeeds and the rest
    // of the text is kept.
    ASSERT_TRUE(err->loadMsg(3, buf, 511, u"id", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"attribute 'id' has already been declared for element '{null}'");

    // Narrow parameters go through the local code page.
    ASSERT_TRUE(err->loadMsg(3, buf, 511, "x", "y", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"attribute 'x' has already been declared for element 'y'");

    // Three parameters, out of order in the text: "'{1}' is not conformant to {0}".
    ASSERT_TRUE(exc->loadMsg(244, buf, 511, u"URI", u"a b", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"'a b' is not conformant to URI");
    // "invalid byte '{1}' at position {0} of a {2}-byte sequence"
    ASSERT_TRUE(exc->loadMsg(90, buf, 511, "3", "0xC0", "2", nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"invalid byte '0xC0' at position 3 of a 2-byte sequence");

    // A "{" not starting a placeholder is copied: "'{' expected before category character".
    ASSERT_TRUE(exc->loadMsg(112, buf, 511, u"p", u"q", u"r", u"s", nullptr));
    EXPECT_EQ(std::u16string(buf), u"'{' expected before category character");
    // "'{0}' is invalid character range; use '\{1}' instead"
    ASSERT_TRUE(exc->loadMsg(120, buf, 511, u"a-", u"-", nullptr, nullptr, nullptr));
    // The backslash is ordinary message text and only {1} is replaced, so the second argument "-"
    // comes out as \-.
    EXPECT_EQ(std::u16string(buf), u"'a-' is invalid character range; use '\\-' instead");

    // Placeholder-like parameter values come through unchanged.
    ASSERT_TRUE(exc->loadMsg(28, buf, 511, u"{4}{x}{1}", u"second", nullptr, nullptr, nullptr));
    EXPECT_EQ(std::u16string(buf), u"unable to open file '{4}{x}{1}'");

    // A message without placeholders ignores the parameters.
    ASSERT_TRUE(exc->loadMsg(14, buf, 511, u"a", u"b", u"c", u"d", nullptr));
    EXPECT_EQ(std::u16string(buf), u"NULL pointer");
}

// Notes the reason and returns, so the test can carry on after a panic and look at the collected
// reasons at the end.
class RecordingPanicHandler : public PanicHandler {
public:
    void panic(const PanicReasons reason) override { fReasons.push_back(reason); }
    std::vector<PanicReasons> fReasons;
};

TEST_F(InMemMsgLoaderTest, UnknownDomainPanicsWithForeignMessageDomain) {
    RecordingPanicHandler handler;
    PanicHandler* const saved = XMLPlatformUtils::fgUserPanicHandler;
    // The global now points at a local object, so the saved handler must be back before this
    // function returns. Only EXPECT checks stand between the swap and the restore: a failing
    // ASSERT would return early and leave the pointer dangling.
    XMLPlatformUtils::fgUserPanicHandler = &handler;
    {
        // The last name is the error domain with a slash added, so a prefix match is not enough.
        // Empty and null names count as unknown as well.
        const XMLCh* names[] = {u"http://tavrin.invalid/xml/messages/Other", u"", nullptr,
                                u"http://tavrin.invalid/xml/messages/XMLErrors/"};
        for (const XMLCh* name : names) {
            auto l = make(name);
            // A handler that returns leaves a loader that serves nothing.
            XMLCh buf[8] = u"same";
            EXPECT_FALSE(l->loadMsg(1, buf, 7));
            EXPECT_EQ(std::u16string(buf), u"same");
        }
    }
    XMLPlatformUtils::fgUserPanicHandler = saved;
    // One panic for each of the four constructions. The failed loadMsg calls on these loaders must
    // not add more.
    ASSERT_EQ(handler.fReasons.size(), 4u);
    for (auto r : handler.fReasons) EXPECT_EQ(r, PanicHandler::ForeignMessageDomain);
}

TEST_F(InMemMsgLoaderTest, LoadMsgSetServesEveryDomain) {
    for (Domain d : {ErrD, ValD, ExcD, DomD}) {
        // The caller owns the returned loader, hence the delete below.
        XMLMsgLoader* l = XMLPlatformUtils::loadMsgSet(domainName(d));
        ASSERT_NE(l, nullptr);
        XMLCh buf[32];
        EXPECT_TRUE(l->loadMsg(1, buf, 31));
        delete l;
    }
}

TEST_F(InMemMsgLoaderTest, LocaleAndNLSHome) {
    // The locale is copied because the setLocale calls below replace the stored value. An empty
    // string stands for "no locale" and is turned back into null when the setting is restored.
    const std::string savedLocale = XMLMsgLoader::getLocale() ? XMLMsgLoader::getLocale() : "";
    // Two letters are accepted, alone or followed by an underscore and a country, and a suffix
    // such as .UTF-8 is kept. A third letter, a missing country, a hyphen, a single letter, empty
    // text and null all leave the locale null.
    const struct { const char* in; const char* stored; } cases[] = {
        {"en", "en"},     {"en_US", "en_US"}, {"de_CH.UTF-8", "de_CH.UTF-8"},
        {"eng", nullptr}, {"en_", nullptr},   {"en-US", nullptr},
        {"e", nullptr},   {"", nullptr},      {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        XMLMsgLoader::setLocale("fr");  // a stored value is replaced or cleared
        XMLMsgLoader::setLocale(c.in);
        if (c.stored) {
            ASSERT_NE(XMLMsgLoader::getLocale(), nullptr) << c.in;
            EXPECT_STREQ(XMLMsgLoader::getLocale(), c.stored);
            EXPECT_NE(XMLMsgLoader::getLocale(), c.in);  // a copy
        } else {
            EXPECT_EQ(XMLMsgLoader::getLocale(), nullptr) << (c.in ? c.in : "(null)");
        }
    }
    XMLMsgLoader::setLocale(savedLocale.empty() ? nullptr : savedLocale.c_str());

    XMLMsgLoader::setNLSHome("/opt/msgs");
    EXPECT_STREQ(XMLMsgLoader::getNLSHome(), "/opt/msgs");
    // The NLS home differs from the locale here: an empty string is stored as such, and null is
    // what clears it.
    XMLMsgLoader::setNLSHome("");
    EXPECT_STREQ(XMLMsgLoader::getNLSHome(), "");
    XMLMsgLoader::setNLSHome(nullptr);
    EXPECT_EQ(XMLMsgLoader::getNLSHome(), nullptr);

    // The in-memory catalogs are English whatever the locale.
    XMLMsgLoader::setLocale("de_DE");
    auto l = make(XMLUni::fgExceptDomain);
    EXPECT_EQ(load(*l, 267), u"out of memory");
    XMLMsgLoader::setLocale(savedLocale.empty() ? nullptr : savedLocale.c_str());
}

// Uses no fixture because it needs an initialization with its own arguments; under the fixture the
// platform would already be running. Terminate has to clear both settings, or they would carry
// over into a later initialization.
TEST(InMemMsgLoaderLifecycle, InitializeSetsAndTerminateClearsLocale) {
    XMLPlatformUtils::Initialize("en_GB", "/usr/share/msgs");
    EXPECT_STREQ(XMLMsgLoader::getLocale(), "en_GB");
    EXPECT_STREQ(XMLMsgLoader::getNLSHome(), "/usr/share/msgs");
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(XMLMsgLoader::getLocale(), nullptr);
    EXPECT_EQ(XMLMsgLoader::getNLSHome(), nullptr);
}

// Severity classification of the code enumerations, at the range edges.
TEST(MessageCodeClassification, RangesOfEachDomain) {
    using ET = XMLErrorReporter::ErrTypes;
    const ET W = XMLErrorReporter::ErrType_Warning, E = XMLErrorReporter::ErrType_Error,
             F = XMLErrorReporter::ErrType_Fatal, U = XMLErrorReporter::ErrTypes_Unknown;
    // The codes sit on both sides of each change: 0 and 1, 11 and 12, 154 and 155, 287 and 288.
    // Outside 1 to 287 the type is Unknown.
    const struct { int code; ET type; } errs[] = {{0, U},   {1, W},   {11, W},  {12, E}, {154, E},
                                                   {155, F}, {287, F}, {288, U}};
    for (const auto& c : errs) EXPECT_EQ(XMLErrs::errorType(XMLErrs::Codes(c.code)), c.type) << c.code;
    // Classification reaches further than the catalog. Codes 80 to 83 have a severity, although
    // the validity catalog ends at 79 and loadMsg fails for 80, so a known severity does not
    // promise a text.
    const struct { int code; ET type; } vals[] = {{0, U},  {1, E},  {79, E}, {80, W},
                                                  {81, W}, {82, F}, {83, F}, {84, U}};
    for (const auto& c : vals) EXPECT_EQ(XMLValid::errorType(XMLValid::Codes(c.code)), c.type) << c.code;
    // The same holds here: 368 and 369 are errors, but the last exception text is 367.
    const struct { int code; ET type; } excs[] = {{0, U},   {1, W},   {2, W},   {3, W},   {4, F},  {5, F},
                                                  {367, F}, {368, E}, {369, E}, {370, U}, {400, U}};
    for (const auto& c : excs) EXPECT_EQ(XMLExcepts::errorType(XMLExcepts::Codes(c.code)), c.type) << c.code;
    const struct { int code; ET type; } doms[] = {{0, U}, {1, F}, {36, F}, {37, U}};
    for (const auto& c : doms) EXPECT_EQ(XMLDOMMsg::errorType(XMLDOMMsg::Codes(c.code)), c.type) << c.code;

    EXPECT_TRUE(XMLErrs::isWarning(XMLErrs::GenericWarning));
    EXPECT_TRUE(XMLErrs::isError(XMLErrs::GenericError));
    EXPECT_TRUE(XMLErrs::isFatal(XMLErrs::GenericFatal));
    // These numbers are also catalog positions: 267 loads "out of memory" and 14 loads "NULL
    // pointer". An enumerator inserted ahead of them without a matching catalog entry would pair
    // codes with the wrong texts.
    EXPECT_EQ(int(XMLExcepts::OutOfMemory), 267);
    EXPECT_EQ(int(XMLExcepts::NULLPointer), 14);
}

}  // namespace
