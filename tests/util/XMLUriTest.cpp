/*
 * Exercises URI parsing, relative resolution, setters and validity checks. Text goes through a
 * constructor, and the parts and the rebuilt text are read back through small helpers that turn
 * null into visible text and exceptions into comparable values. Tables drive the grammar cases,
 * while the setter test walks one object through a chain of states where each step relies on the
 * last. Absent parts are null or a port of -1, which differs from parts that are present but
 * empty. The platform has to be initialized before the tests run.
 */
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUri.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;
using tavrintest::narrow;

namespace {

// The platform is started once for the whole suite and shut down after its last test, so XMLUri
// objects belong inside the test bodies: a static one would outlive Terminate.
class XMLUriTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// The defaults mean that nothing was thrown, so a call that wrongly succeeds shows up as NoError
// with an empty message.
struct Caught {
    XMLExcepts::Codes code = XMLExcepts::NoError;
    std::string message;
};

// Runs f and copies the code and message out while the exception is still alive. Other exception
// types are not caught here and fail the test through the framework.
template <class F>
Caught uriError(F&& f) {
    Caught c;
    try {
        f();
    } catch (const MalformedURLException& e) {
        c.code = e.getCode();
        c.message = narrow(e.getMessage());
    }
    return c;
}

// Keeps an absent part apart from an empty one: null gives <null>, while an empty host gives an
// empty string.
std::string str(const XMLCh* s) { return s ? narrow(s) : std::string("<null>"); }

// The result is a copied string, because both XMLUri objects are destroyed on return.
std::string resolved(const char16_t* base, const char16_t* ref) {
    XMLUri b(base);
    XMLUri r(&b, ref);
    return str(r.getUriText());
}

}  // namespace

TEST_F(XMLUriTest, PartsOfAnAbsoluteURI) {
    // Blanks around the text are dropped, as the rebuilt text shows. The user info ends at '@',
    // the port is the number after the last colon of the authority, and the host keeps its capital
    // H.
    XMLUri uri(u"  ftp://user;x@Host.example:2121/pub/f.txt?k=v#top \n");
    EXPECT_EQ("ftp", str(uri.getScheme()));
    EXPECT_EQ("user;x", str(uri.getUserInfo()));
    EXPECT_EQ("Host.example", str(uri.getHost()));
    EXPECT_EQ(2121, uri.getPort());
    EXPECT_EQ(nullptr, uri.getRegBasedAuthority());
    EXPECT_EQ("/pub/f.txt", str(uri.getPath()));
    EXPECT_EQ("k=v", str(uri.getQueryString()));
    EXPECT_EQ("top", str(uri.getFragment()));
    EXPECT_EQ("ftp://user;x@Host.example:2121/pub/f.txt?k=v#top", str(uri.getUriText()));

    // The scheme is lowercased, unlike the host above. Without "//" there is no authority, so the
    // rest is all path and the port is -1.
    XMLUri upper(u"HTTP:x");
    EXPECT_EQ("http", str(upper.getScheme()));
    EXPECT_EQ("x", str(upper.getPath()));
    EXPECT_EQ(-1, upper.getPort());

    XMLUri opaque(u"a:b");
    EXPECT_EQ("a", str(opaque.getScheme()));
    EXPECT_EQ("b", str(opaque.getPath()));
    EXPECT_EQ("a:b", str(opaque.getUriText()));

    // Nothing stands between "//" and the next slash, so the host is empty but present, which is
    // why the rebuilt text keeps all three slashes.
    XMLUri emptyAuthority(u"file:///etc/x.xml");
    EXPECT_EQ("", str(emptyAuthority.getHost()));
    EXPECT_EQ("/etc/x.xml", str(emptyAuthority.getPath()));
    EXPECT_EQ("file:///etc/x.xml", str(emptyAuthority.getUriText()));

    // The brackets stay part of the host, and only the colon after "]" starts the port. Six groups
    // plus a dotted address, which fills two, make the full eight.
    XMLUri v6(u"http://[1:2:3:4:5:6:1.2.3.4]:80/x");
    EXPECT_EQ("[1:2:3:4:5:6:1.2.3.4]", str(v6.getHost()));
    EXPECT_EQ(80, v6.getPort());

    // an empty fragment is absent
    EXPECT_EQ(nullptr, XMLUri(u"http://h/p#").getFragment());

    XMLUri copy(uri);
    EXPECT_EQ(str(uri.getUriText()), str(copy.getUriText()));
    XMLUri assigned;
    assigned = opaque;
    EXPECT_EQ("a:b", str(assigned.getUriText()));
}

TEST_F(XMLUriTest, MalformedTexts) {
    struct Case {
        const char16_t* text;
        XMLExcepts::Codes code;
        const char* message;
    };
    // Blank text counts as empty. A cut-off escape is quoted as far as it goes, so a%2 reports
    // '%2' and not three characters. An authority such as h^h fails as a server and then as a
    // registry name, so the error names RegName, the last form tried.
    const Case cases[] = {
        {u"", XMLExcepts::UnableConstructURINULLEmpty, "unable to construct URI with NULL/empty parameters"},
        {u" \t", XMLExcepts::UnableConstructURINULLEmpty, "unable to construct URI with NULL/empty parameters"},
        {u":a", XMLExcepts::NoSchemeFoundURI, "no scheme found in URI"},
        {u"rel/path", XMLExcepts::NoSchemeFoundURI, "no scheme found in URI"},
        {u"x:", XMLExcepts::UnableConstructURINULLEmpty, "unable to construct URI with NULL/empty path"},
        {u"x:#f", XMLExcepts::UnableConstructURINULLEmpty, "unable to construct URI with NULL/empty path"},
        {u"1x:y", XMLExcepts::NotConformant, "'1x' is not conformant to scheme"},
        {u"http://h/a b", XMLExcepts::ContainsInvalidCharacter, "path contains invalid character ' '"},
        {u"http://h/a%zz", XMLExcepts::ContainsInvalidEscapeSequence, "path contains invalid escape sequence '%zz'"},
        {u"http://h/a%2", XMLExcepts::ContainsInvalidEscapeSequence, "path contains invalid escape sequence '%2'"},
        {u"http://h/a?q^", XMLExcepts::ContainsInvalidCharacter, "query contains invalid character '^'"},
        {u"http://h/a#f#g", XMLExcepts::ContainsInvalidCharacter, "fragment contains invalid character '#'"},
        {u"http://h^h/", XMLExcepts::NotConformant, "'h^h' is not conformant to RegName"},
        {u"urn:a b", XMLExcepts::ContainsInvalidCharacter, "path contains invalid character ' '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        const Caught e = uriError([&] { XMLUri uri(c.text); });
        EXPECT_EQ(c.code, e.code);
        EXPECT_EQ(c.message, e.message);
        // The check must refuse the same texts as the constructor. Its first argument says that
        // there is no base to resolve against.
        EXPECT_FALSE(XMLUri::isValidURI(false, c.text));
    }
}

// Each authority breaks one server rule: a port of letters, an octet above 255, a port above
// 65535, an underscore in a host name, and a sign before the digits. All of their characters are
// still allowed in a registry name.
TEST_F(XMLUriTest, AuthorityFallsBackToRegistryName) {
    // not a server (the port is not a number, the host is no address), but a
    // valid registry-based authority
    for (const char16_t* text : {u"http://h:xx/p", u"http://256.1.1.1/p", u"http://h:99999/p", u"http://a_b/p",
                                 u"http://h:+80/p"}) {
        SCOPED_TRACE(narrow(text));
        XMLUri uri(text);
        // The server parts stay unset when the fallback is taken, and the original text must still
        // come back unchanged.
        EXPECT_EQ(nullptr, uri.getHost());
        EXPECT_EQ(-1, uri.getPort());
        EXPECT_NE(nullptr, uri.getRegBasedAuthority());
        EXPECT_EQ(narrow(text), str(uri.getUriText()));
    }
    // The whole authority is kept as one piece, colon included.
    EXPECT_EQ("h:xx", str(XMLUri(u"http://h:xx/p").getRegBasedAuthority()));

    // an empty port is no port
    XMLUri noPort(u"http://h:/p");
    EXPECT_EQ("h", str(noPort.getHost()));
    EXPECT_EQ(-1, noPort.getPort());
}

TEST_F(XMLUriTest, ValidityChecksDoNotThrow) {
    EXPECT_TRUE(XMLUri::isValidURI(false, u"http://h:xx/p"));
    // '^' is allowed in neither form of authority, so the fallback can't rescue this one, unlike
    // h:xx.
    EXPECT_FALSE(XMLUri::isValidURI(false, u"http://h:x^x/p"));
    EXPECT_FALSE(XMLUri::isValidURI(false, u"http://h:99999999999999999999/p^"));
    // Twelve digits are far above 65535, so the authority is taken as a registry name and the URI
    // stays valid.
    EXPECT_TRUE(XMLUri::isValidURI(false, u"http://h:123456789012/p"));
    // ten digits overflow the number parser; the check still gives an answer
    EXPECT_TRUE(XMLUri::isValidURI(false, u"http://h:9999999999/p"));
    EXPECT_EQ("h:9999999999", str(XMLUri(u"http://h:9999999999/p").getRegBasedAuthority()));

    EXPECT_FALSE(XMLUri::isValidURI(false, u"a b"));
    // The last argument decides whether spaces are tolerated; the next calls show that this covers
    // path, query and fragment alike.
    EXPECT_FALSE(XMLUri::isValidURI(true, u"a b", false));
    EXPECT_TRUE(XMLUri::isValidURI(true, u"a b", true));
    EXPECT_TRUE(XMLUri::isValidURI(false, u"http://h/a b?c d#e f", true));
    EXPECT_FALSE(XMLUri::isValidURI(false, u"http://h/a b?c d#e f", false));

    // Empty text needs a base to refer to. Two blanks trim to the same empty text and pass once a
    // base is said to exist. A lone fragment passes even without one, but a relative path does
    // not.
    EXPECT_FALSE(XMLUri::isValidURI(false, u""));
    EXPECT_TRUE(XMLUri::isValidURI(true, u"  "));
    EXPECT_FALSE(XMLUri::isValidURI(false, nullptr));
    EXPECT_TRUE(XMLUri::isValidURI(false, u"#frag"));
    EXPECT_FALSE(XMLUri::isValidURI(false, u"rel/path"));
    EXPECT_TRUE(XMLUri::isValidURI(true, u"rel/path"));
    EXPECT_TRUE(XMLUri::isValidURI(false, u"urn:isbn:0-395-36341-1"));

    const XMLUri base(u"http://a/b");
    EXPECT_TRUE(XMLUri::isValidURI(&base, u"c/d"));
    // A null base counts as no base, so the reference accepted on the line above is refused.
    EXPECT_FALSE(XMLUri::isValidURI(static_cast<const XMLUri*>(nullptr), u"c/d"));
}

// RFC 2396, Appendix C, with the base http://a/b/c/d;p?q.
TEST_F(XMLUriTest, ResolvesTheRFCExamples) {
    struct Case {
        const char16_t* ref;
        const char* expected;
    };
    // A relative path replaces what follows the last slash of the base path: /b/c/d;p is cut to
    // /b/c/, so ../../g becomes /b/c/../../g and then /g. One more ".." has nothing left to remove
    // and stays, giving /../g. A reference that starts with a slash is taken as it is, so /./g
    // keeps its dot. Dots after '?' or '#' are not path segments and stay. A reference with its
    // own scheme, even http:g, ignores the base.
    const Case cases[] = {
        // normal examples
        {u"g:h", "g:h"},
        {u"g", "http://a/b/c/g"},
        {u"./g", "http://a/b/c/g"},
        {u"g/", "http://a/b/c/g/"},
        {u"/g", "http://a/g"},
        {u"//g", "http://g"},
        // the query replaces only the base's query: the base path is kept
        {u"?y", "http://a/b/c/d;p?y"},
        {u"g?y", "http://a/b/c/g?y"},
        {u"#s", "http://a/b/c/d;p?q#s"},
        {u"g#s", "http://a/b/c/g#s"},
        {u"g?y#s", "http://a/b/c/g?y#s"},
        {u";x", "http://a/b/c/;x"},
        {u"g;x", "http://a/b/c/g;x"},
        {u"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {u".", "http://a/b/c/"},
        {u"./", "http://a/b/c/"},
        {u"..", "http://a/b/"},
        {u"../", "http://a/b/"},
        {u"../g", "http://a/b/g"},
        {u"../..", "http://a/"},
        {u"../../", "http://a/"},
        {u"../../g", "http://a/g"},
        // abnormal examples
        {u"", "http://a/b/c/d;p?q"},
        {u"../../../g", "http://a/../g"},
        {u"../../../../g", "http://a/../../g"},
        {u"/./g", "http://a/./g"},
        {u"/../g", "http://a/../g"},
        {u"g.", "http://a/b/c/g."},
        {u".g", "http://a/b/c/.g"},
        {u"g..", "http://a/b/c/g.."},
        {u"..g", "http://a/b/c/..g"},
        {u"./../g", "http://a/b/g"},
        {u"./g/.", "http://a/b/c/g/"},
        {u"g/./h", "http://a/b/c/g/h"},
        {u"g/../h", "http://a/b/c/h"},
        {u"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {u"g;x=1/../y", "http://a/b/c/y"},
        {u"g?y/./x", "http://a/b/c/g?y/./x"},
        {u"g?y/../x", "http://a/b/c/g?y/../x"},
        {u"g#s/./x", "http://a/b/c/g#s/./x"},
        {u"g#s/../x", "http://a/b/c/g#s/../x"},
        {u"http:g", "http:g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.ref));
        EXPECT_EQ(c.expected, resolved(u"http://a/b/c/d;p?q", c.ref));
    }
}

// Looks at the separate parts, so a wrong split can't hide behind a correct full text.
TEST_F(XMLUriTest, ResolvedPaths) {
    const XMLUri base(u"x://a/b/c/d;p?q");
    struct Case {
        const char16_t* ref;
        const char* path;
        const char* query;
    };
    // The base query q is dropped once the reference brings a path, hence <null>. With ?y the path
    // is kept and only the query changes. For g/.., the merged /b/c/g/.. loses g and its "..",
    // leaving /b/c/.
    const Case cases[] = {
        {u"../g", "/b/g", "<null>"},
        {u"./g", "/b/c/g", "<null>"},
        {u"g/..", "/b/c/", "<null>"},
        {u"?y", "/b/c/d;p", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.ref));
        XMLUri r(&base, c.ref);
        EXPECT_EQ("x", str(r.getScheme()));
        EXPECT_EQ("a", str(r.getHost()));
        EXPECT_EQ(c.path, str(r.getPath()));
        EXPECT_EQ(c.query, str(r.getQueryString()));
    }

    // a base with a registry-based authority lends it to the reference
    const XMLUri reg(u"x://a_b/c/d");
    XMLUri r(&reg, u"e");
    // The underscore makes a_b a registry name, and the path /c/d is cut to /c/ before e is added.
    EXPECT_EQ("a_b", str(r.getRegBasedAuthority()));
    EXPECT_EQ("x://a_b/c/e", str(r.getUriText()));
}

TEST_F(XMLUriTest, HostsMustBeWellFormed) {
    // Covers names, with or without a final dot, dotted addresses, and bracketed addresses where
    // "::" stands for the left-out groups. An empty host is accepted too.
    const char16_t* good[] = {u"www.example.com", u"example.com.", u"a", u"a-b.c", u"1.2.3.4", u"255.255.255.255",
                              u"[::1]", u"[::]", u"[1:2:3:4:5:6:1.2.3.4]", u"[1:2:3:4:5:6:7:8]", u"[1::8]",
                              u"[fe80::1:2]", u"[::ffff:10.0.0.1]", u"x1.y2", u""};
    // A last label that starts with a digit calls for a full four-part address, so 1.2.3 fails.
    // Labels can't be empty or begin or end with a hyphen. Bracketed addresses allow one "::", at
    // most four hex digits a group and eight groups in all: seven groups plus a dotted address
    // would make nine.
    const char16_t* bad[] = {u"256.1.1.1", u"1.2.3", u"1.2.3.4.5", u"1..2.3", u"a-.b", u"-a", u"a-", u".a", u"a..b",
                             u"a_b", u"[1:2:3:4:5:6:7:8:9]", u"[1:2:3]", u"[1::2::3]", u"[12345::]",
                             u"[1:2:3:4:5:6:7:1.2.3.4]", u"[::1", u"[:1]", u"[1:]"};
    for (const char16_t* h : good) {
        SCOPED_TRACE(narrow(h));
        XMLUri uri(u"http://x/p");
        EXPECT_NO_THROW(uri.setHost(h));
        EXPECT_EQ(narrow(h), str(uri.getHost()));
    }
    for (const char16_t* h : bad) {
        SCOPED_TRACE(narrow(h));
        XMLUri uri(u"http://x/p");
        const Caught e = uriError([&] { uri.setHost(h); });
        EXPECT_EQ(XMLExcepts::NotConformant, e.code);
        EXPECT_EQ("'" + narrow(h) + "' is not conformant to host", e.message);
        // A refused host leaves the old one in place, so the value is checked before anything is
        // stored.
        EXPECT_EQ("x", str(uri.getHost()));
    }

    // A label may have 63 characters but not 64; the pair tests both sides of that limit.
    const std::u16string label63(63, u'a');
    const std::u16string label64(64, u'a');
    XMLUri uri(u"http://x/p");
    EXPECT_NO_THROW(uri.setHost((label63 + u".com").c_str()));
    EXPECT_EQ(XMLExcepts::NotConformant, uriError([&] { uri.setHost((label64 + u".com").c_str()); }).code);
    // Blocks of 8 characters reach 256 after 32 rounds, and the ending makes 259. Each label is
    // short and valid, so only the total length can cause the refusal.
    std::u16string longName;
    while (longName.size() < 256) longName += u"abcdefg.";
    longName += u"com";
    EXPECT_EQ(XMLExcepts::NotConformant, uriError([&] { uri.setHost(longName.c_str()); }).code);
}

// One object is carried through the whole test, so the order of the steps matters: later texts
// contain values set earlier, and they also prove that refused calls changed nothing.
TEST_F(XMLUriTest, SettersCheckTheirValues) {
    XMLUri uri(u"http://u@h:8080/p?q#f");

    EXPECT_EQ("scheme cannot be NULL", uriError([&] { uri.setScheme(nullptr); }).message);
    EXPECT_EQ("'9z' is not conformant to scheme", uriError([&] { uri.setScheme(u"9z"); }).message);
    uri.setScheme(u"HTTPS");
    EXPECT_EQ("https", str(uri.getScheme()));

    EXPECT_EQ("port number '70000' must be in the (0,65535) range",
              uriError([&] { uri.setPort(70000); }).message);
    EXPECT_EQ(XMLExcepts::PortNumber065535Range, uriError([&] { uri.setPort(-2); }).code);
    // -1 is accepted although it lies outside the range quoted in the message, because it means no
    // port; -2 is refused.
    uri.setPort(-1);
    EXPECT_EQ(-1, uri.getPort());
    uri.setPort(65535);
    EXPECT_EQ("https://u@h:65535/p?q#f", str(uri.getUriText()));

    EXPECT_EQ("userinfo contains invalid character '/'", uriError([&] { uri.setUserInfo(u"a/b"); }).message);
    EXPECT_EQ("userinfo contains invalid escape sequence '%4'", uriError([&] { uri.setUserInfo(u"a%4"); }).message);
    uri.setUserInfo(u"me:pw");
    EXPECT_EQ("me:pw", str(uri.getUserInfo()));

    // The path setter also splits off a query and a fragment and replaces the old ones, q and f.
    uri.setPath(u"/a/b?x=1#y");
    EXPECT_EQ("/a/b", str(uri.getPath()));
    EXPECT_EQ("x=1", str(uri.getQueryString()));
    EXPECT_EQ("y", str(uri.getFragment()));
    EXPECT_EQ(XMLExcepts::ContainsInvalidCharacter, uriError([&] { uri.setPath(u"/a b"); }).code);
    uri.setQueryString(u"z");
    uri.setFragment(u"w");
    EXPECT_EQ("https://me:pw@h:65535/a/b?z#w", str(uri.getUriText()));
    EXPECT_EQ("query contains invalid character ' '", uriError([&] { uri.setQueryString(u"a b"); }).message);
    EXPECT_EQ("fragment contains invalid character '#'", uriError([&] { uri.setFragment(u"a#b"); }).message);

    // A registry name and a server authority exclude each other, so setting one clears host, user
    // info and port.
    uri.setRegBasedAuthority(u"reg:name");
    EXPECT_EQ(nullptr, uri.getHost());
    EXPECT_EQ(nullptr, uri.getUserInfo());
    EXPECT_EQ(-1, uri.getPort());
    EXPECT_EQ("https://reg:name/a/b?z#w", str(uri.getUriText()));
    EXPECT_EQ("'' is not conformant to RegName", uriError([&] { uri.setRegBasedAuthority(u""); }).message);
    EXPECT_EQ("'a b' is not conformant to RegName", uriError([&] { uri.setRegBasedAuthority(u"a b"); }).message);

    // no host now
    EXPECT_EQ("port '80' may not be specified if host is not specified",
              uriError([&] { uri.setPort(80); }).message);
    EXPECT_EQ("userinfo 'u' may not be specified if host is not specified",
              uriError([&] { uri.setUserInfo(u"u"); }).message);
    // Refused although the URI already holds z: with a registry authority it no longer counts as
    // generic. The existing query and fragment survive, as the text after the next host change
    // shows.
    EXPECT_EQ("query 'z' can only be set for a generic URI", uriError([&] { uri.setQueryString(u"z"); }).message);
    EXPECT_EQ("fragment 'w' can only be set for a generic URI", uriError([&] { uri.setFragment(u"w"); }).message);

    // Setting a host removes the registry name, and it has to come before the port and user info,
    // which are refused without one.
    uri.setHost(u"h2");
    EXPECT_EQ(nullptr, uri.getRegBasedAuthority());
    uri.setPort(81);
    uri.setUserInfo(u"v");
    EXPECT_EQ("https://v@h2:81/a/b?z#w", str(uri.getUriText()));
    // Query and fragment depend on the path and go with it.
    uri.setPath(nullptr);
    EXPECT_EQ(nullptr, uri.getQueryString());
    EXPECT_EQ(nullptr, uri.getFragment());
    EXPECT_EQ("query 'z' may not be specified if path is not specified",
              uriError([&] { uri.setQueryString(u"z"); }).message);
    // Dropping the host takes user info and port along, which leaves only the scheme and its
    // colon.
    uri.setHost(nullptr);
    EXPECT_EQ(nullptr, uri.getUserInfo());
    EXPECT_EQ(-1, uri.getPort());
    EXPECT_EQ("https:", str(uri.getUriText()));
}

TEST_F(XMLUriTest, URIStringsAndNormalization) {
    EXPECT_FALSE(XMLUri::isURIString(nullptr));
    EXPECT_FALSE(XMLUri::isURIString(u""));
    // Reserved and unreserved marks pass as they are, and '%' only with two hex digits after it.
    // '#' is refused because it separates the fragment from the URI, and a letter outside ASCII
    // has to be escaped.
    EXPECT_TRUE(XMLUri::isURIString(u"a%20b;/?:@&=+$,[]-_.!~*'()"));
    EXPECT_FALSE(XMLUri::isURIString(u"a b"));
    EXPECT_FALSE(XMLUri::isURIString(u"a%2"));
    EXPECT_FALSE(XMLUri::isURIString(u"a%2g"));
    EXPECT_FALSE(XMLUri::isURIString(u"a#b"));
    EXPECT_FALSE(XMLUri::isURIString(u"\u00e9"));

    XMLBuffer buf;
    // Only a complete %20 is decoded: both become spaces, while the cut-off %2 and the valid %41
    // are copied unchanged.
    XMLUri::normalizeURI(u"a%20b%2%20%41", buf);
    EXPECT_EQ("a b%2 %41", str(buf.getRawBuffer()));
    // The buffer still holds the previous result, so getting a single space shows that each call
    // starts it afresh.
    XMLUri::normalizeURI(u"%20", buf);
    EXPECT_EQ(" ", str(buf.getRawBuffer()));
}
