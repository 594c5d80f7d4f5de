/*
 * Tests how URL text is split into parts, resolved against a base, checked for errors and opened
 * as a stream. Failures are looked at in two forms: constructors and stream opening throw
 * MalformedURLException, which urlError turns into a code and message, while parse and setURL
 * return false. The suite shares one platform initialization, and the last test also swaps the
 * global net accessor, which must be null when it starts and is reset when it ends. The opening
 * tests work on files in temporary directories and read the streams back in small pieces.
 */
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/XMLNetAccessor.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLURL.hpp>

#include "support/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tavrinc_3_3;
using tavrintest::narrow;
using tavrintest::u16;

namespace {

class XMLURLTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, not per test, so global platform state carries over from one
    // test to the next.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// The code stays NoError when nothing was thrown, so a missing exception shows up as a plain
// mismatch.
struct Caught {
    XMLExcepts::Codes code = XMLExcepts::NoError;
    std::string message;
};

// Only MalformedURLException is caught; another exception type goes on to the test framework. The
// message is copied because the exception object ends with the handler.
template <class F>
Caught urlError(F&& f) {
    Caught c;
    try {
        f();
    } catch (const MalformedURLException& e) {
        c.code = e.getCode();
        c.message = narrow(e.getMessage());
    }
    return c;
}

// A null part becomes a visible marker, which keeps it apart from an empty one in the comparisons.
std::string str(const XMLCh* s) { return s ? narrow(s) : std::string("<null>"); }

std::string readAll(BinInputStream* s) {
    std::string r;
    // The buffer is kept smaller than the test files so that reading takes several calls: the 9
    // bytes of "<spaced/>" arrive as 7 and then 2, and a read of 0 ends the loop.
    XMLByte buf[7];
    for (XMLSize_t n; (n = s->readBytes(buf, sizeof buf)) > 0;) r.append(reinterpret_cast<char*>(buf), n);
    return r;
}

}  // namespace

TEST_F(XMLURLTest, FullHttpURLRoundTrips) {
    const char16_t text[] = u"http://user:pw@host.example:8080/dir/doc.xml?a=1&b=2#sec";
    XMLURL url(text);
    EXPECT_EQ(XMLURL::HTTPProtocol, url.getProtocol());
    EXPECT_EQ("http", str(url.getProtocolName()));
    EXPECT_EQ("user", str(url.getUser()));
    EXPECT_EQ("pw", str(url.getPassword()));
    EXPECT_EQ("host.example", str(url.getHost()));
    EXPECT_EQ(8080u, url.getPortNum());
    EXPECT_EQ("/dir/doc.xml", str(url.getPath()));
    EXPECT_EQ("a=1&b=2", str(url.getQuery()));
    EXPECT_EQ("sec", str(url.getFragment()));
    EXPECT_FALSE(url.isRelative());
    // the '#' of the fragment is not an invalid character
    EXPECT_FALSE(url.hasInvalidChar());
    EXPECT_EQ(std::u16string(text), url.getURLText());

    XMLURL copy(url);
    EXPECT_TRUE(copy == url);
    // The target has no user, password, query or fragment of its own, so the assignment has to
    // bring in parts that were absent before.
    XMLURL other(u"http://host.example/");
    EXPECT_TRUE(other != url);
    other = url;
    EXPECT_TRUE(other == url);
    EXPECT_EQ("pw", str(other.getPassword()));
}

TEST_F(XMLURLTest, HostOnlyURLs) {
    XMLURL url(u"http://host.example");
    // A URL with a host but no path gets "/", which makes it absolute and also shows up in the
    // rebuilt text.
    EXPECT_EQ("/", str(url.getPath()));
    EXPECT_FALSE(url.isRelative());
    EXPECT_EQ(80u, url.getPortNum());
    EXPECT_EQ("http://host.example/", str(url.getURLText()));

    XMLURL withPort(u"http://host.example:8080");
    EXPECT_EQ(8080u, withPort.getPortNum());
    EXPECT_EQ("http://host.example:8080/", str(withPort.getURLText()));

    // Without a port in the text the number comes from the protocol, and file has none, hence 0.
    // The last check is the highest port that fits 16 bits.
    EXPECT_EQ(21u, XMLURL(u"ftp://h/x").getPortNum());
    EXPECT_EQ(443u, XMLURL(u"HTTPS://h/x").getPortNum());
    EXPECT_EQ(0u, XMLURL(u"file:///x").getPortNum());
    EXPECT_EQ(65535u, XMLURL(u"http://h:65535/").getPortNum());

    // a bracketed IPv6 literal keeps its colons; the port follows the bracket
    XMLURL v6(u"http://[::1]:8081/x");
    EXPECT_EQ("[::1]", str(v6.getHost()));
    EXPECT_EQ(8081u, v6.getPortNum());
}

TEST_F(XMLURLTest, ProtocolLookupIgnoresASCIICase) {
    EXPECT_EQ(XMLURL::FileProtocol, XMLURL::lookupByName(u"FiLe"));
    EXPECT_EQ(XMLURL::HTTPProtocol, XMLURL::lookupByName(u"http"));
    EXPECT_EQ(XMLURL::FTPProtocol, XMLURL::lookupByName(u"FTP"));
    EXPECT_EQ(XMLURL::HTTPSProtocol, XMLURL::lookupByName(u"https"));
    // The whole name must match: one letter more or one letter less than "http" is unknown, and so
    // is null.
    EXPECT_EQ(XMLURL::UnknownProtocol, XMLURL::lookupByName(u"httpx"));
    EXPECT_EQ(XMLURL::UnknownProtocol, XMLURL::lookupByName(u"htt"));
    EXPECT_EQ(XMLURL::UnknownProtocol, XMLURL::lookupByName(nullptr));
}

// Tries the same texts through the throwing constructor and through parse, which must agree on
// what is malformed.
TEST_F(XMLURLTest, MalformedTextsAreRejected) {
    struct Case {
        const char16_t* text;
        XMLExcepts::Codes code;
        const char* message;
    };
    // A single letter before the colon is treated as a missing prefix and not as a protocol, which
    // covers drive letters. The large ports guard against truncation: 70000 cut to 16 bits would
    // pass as 4464, and 4294967295 as 65535.
    const Case cases[] = {
        {u"", XMLExcepts::MissingProtocolPrefix, "missing protocol prefix"},
        {u"   ", XMLExcepts::MissingProtocolPrefix, "missing protocol prefix"},
        {u"c:/dir/a.xml", XMLExcepts::MissingProtocolPrefix, "missing protocol prefix"},
        {u"C:\\dir\\a.xml", XMLExcepts::MissingProtocolPrefix, "missing protocol prefix"},
        {u"news:comp.text.xml", XMLExcepts::URLProtocolUnsupported, "URL protocol 'news' is unsupported"},
        {u"http:x", XMLExcepts::DoubleSlashExpectedAfterProtocol, "expected '//' after protocol"},
        {u"http://h:xx/a", XMLExcepts::PortField16BitDecimalNumber, "port field must be 16-bit decimal number"},
        {u"http://h:/a", XMLExcepts::PortField16BitDecimalNumber, "port field must be 16-bit decimal number"},
        {u"http://h:-1/a", XMLExcepts::PortField16BitDecimalNumber, "port field must be 16-bit decimal number"},
        // above 16 bits, although the text is a decimal number
        {u"http://h:70000/a", XMLExcepts::PortField16BitDecimalNumber, "port field must be 16-bit decimal number"},
        {u"http://h:65536/a", XMLExcepts::PortField16BitDecimalNumber, "port field must be 16-bit decimal number"},
        {u"http://h:4294967295/a", XMLExcepts::PortField16BitDecimalNumber,
         "port field must be 16-bit decimal number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        const Caught e = urlError([&] { XMLURL url(c.text); });
        EXPECT_EQ(c.code, e.code);
        EXPECT_EQ(c.message, e.message);

        XMLURL out;
        EXPECT_FALSE(XMLURL::parse(c.text, out));
        // Nothing of a failed parse may remain in the result, even where a host such as "h" came
        // before the bad port.
        EXPECT_EQ(nullptr, out.getHost());
        EXPECT_EQ(nullptr, out.getPath());
    }

    XMLURL out;
    EXPECT_TRUE(XMLURL::parse(u"ftp://h:21/x", out));
    EXPECT_EQ("/x", str(out.getPath()));
}

TEST_F(XMLURLTest, UnknownProtocolHasNoName) {
    XMLURL rel(u"dir/a.xml");
    EXPECT_EQ(XMLURL::UnknownProtocol, rel.getProtocol());
    EXPECT_TRUE(rel.isRelative());
    EXPECT_EQ("dir/a.xml", str(rel.getPath()));
    EXPECT_EQ(0u, rel.getPortNum());
    // Relative text is accepted by the constructor; the missing protocol becomes an error only
    // when its name is asked for.
    EXPECT_EQ(XMLExcepts::MissingProtocolPrefix, urlError([&] { rel.getProtocolName(); }).code);
    EXPECT_EQ("dir/a.xml", str(rel.getURLText()));

    // a known protocol with a path that is not absolute is still relative
    EXPECT_TRUE(XMLURL(u"file:a.xml").isRelative());
    EXPECT_FALSE(XMLURL(u"file:/a.xml").isRelative());
    EXPECT_TRUE(XMLURL(u"file://").isRelative());
}

TEST_F(XMLURLTest, RelativePathIsWovenOntoAFileBase) {
    XMLURL url(u"dir/a.xml");
    // Resolves in place: the URL takes over the protocol of the base, and its path is joined to
    // the directory of the base.
    url.makeRelativeTo(u"file:///C:/base/x.xml");
    // The path is compared both with weavePaths itself and with a literal, so a fault shared by
    // the two functions would still be seen. The caller owns the returned string and releases it
    // below.
    XMLCh* woven = XMLPlatformUtils::weavePaths(u"/C:/base/x.xml", u"dir/a.xml");
    EXPECT_EQ(XMLURL::FileProtocol, url.getProtocol());
    EXPECT_EQ(std::u16string(woven), url.getPath());
    EXPECT_EQ("/C:/base/dir/a.xml", str(url.getPath()));
    EXPECT_EQ("file:///C:/base/dir/a.xml", str(url.getURLText()));
    XMLString::release(&woven);

    // The last segment main.xml is dropped, ".." removes docs and "." vanishes: /home/u/docs/ plus
    // ../dtd/./doc.dtd gives /home/u/dtd/doc.dtd.
    XMLURL up(u"file:///home/u/docs/main.xml", u"../dtd/./doc.dtd");
    EXPECT_EQ("/home/u/dtd/doc.dtd", str(up.getPath()));
    EXPECT_FALSE(up.isRelative());

    // an absolute path keeps itself and takes the base's host
    XMLURL abs(u"http://h:81/a/b.xml", u"/c.xml");
    EXPECT_EQ("h", str(abs.getHost()));
    EXPECT_EQ(81u, abs.getPortNum());
    EXPECT_EQ("/c.xml", str(abs.getPath()));

    // a URL that has a protocol of its own is not touched
    XMLURL own(u"ftp://o/x.xml");
    own.makeRelativeTo(u"http://h/");
    EXPECT_EQ("ftp://o/x.xml", str(own.getURLText()));

    // "//host/..." keeps its own host against a file base with a host
    XMLURL net(u"file://h1/a/b.xml", u"//h2/c.xml");
    EXPECT_EQ("h2", str(net.getHost()));
    EXPECT_EQ("/c.xml", str(net.getPath()));

    // the base URL object form
    const XMLURL base(u"http://user@h/a/b.xml?bq#bf");
    XMLURL fromObj(base, u"c/d.xml");
    // User and host come from the base, but its query "bq" and fragment "bf" do not.
    EXPECT_EQ("http://user@h/a/c/d.xml", str(fromObj.getURLText()));
    XMLURL fromNarrow(base, "e.xml");
    EXPECT_EQ("/a/e.xml", str(fromNarrow.getPath()));
    XMLURL fromText(u"http://h/a/b.xml", "f.xml");
    EXPECT_EQ("/a/f.xml", str(fromText.getPath()));
}

TEST_F(XMLURLTest, FragmentOnlyReferenceTakesTheBaseDocument) {
    const XMLURL base(u"http://h/p?q");
    XMLURL ref(u"#frag");
    // Text with only a fragment has no path, so it counts as relative until it is resolved.
    EXPECT_TRUE(ref.isRelative());
    ref.makeRelativeTo(base);
    EXPECT_EQ(XMLURL::HTTPProtocol, ref.getProtocol());
    EXPECT_EQ("h", str(ref.getHost()));
    EXPECT_EQ("/p", str(ref.getPath()));
    EXPECT_EQ("frag", str(ref.getFragment()));
    // The path is taken over but the query "q" is not, so the rebuilt text has no "?".
    EXPECT_EQ(nullptr, ref.getQuery());
    EXPECT_EQ("http://h/p#frag", str(ref.getURLText()));
}

TEST_F(XMLURLTest, RelativeBaseIsAnError) {
    const char* msg = "base part of URL cannot be relative";
    Caught e = urlError([] { XMLURL url(u"dir/base.xml", u"a.xml"); });
    EXPECT_EQ(XMLExcepts::BasePartOfURLCannotBeRelative, e.code);
    EXPECT_EQ(msg, e.message);
    e = urlError([] { XMLURL url(XMLURL(u"dir/base.xml"), u"a.xml"); });
    EXPECT_EQ(XMLExcepts::BasePartOfURLCannotBeRelative, e.code);
    // As a base, an unsupported protocol gives the relative-base code. The same protocol in a URL
    // on its own gives URLProtocolUnsupported.
    e = urlError([] { XMLURL url(u"news:x", u"a.xml"); });
    EXPECT_EQ(XMLExcepts::BasePartOfURLCannotBeRelative, e.code);

    // an empty base leaves the URL relative
    XMLURL rel(u"", u"a.xml");
    EXPECT_TRUE(rel.isRelative());

    // the non-throwing form reports through its result
    XMLURL scratch, out;
    EXPECT_FALSE(scratch.setURL(u"dir/base.xml", u"a.xml", out));
    // Here the base is good and the second text is malformed; that too is reported as false.
    EXPECT_FALSE(scratch.setURL(u"file:///d/base.xml", u"http:x", out));
    EXPECT_TRUE(scratch.setURL(u"file:///d/base.xml", u"a.xml", out));
    EXPECT_EQ("file:///d/a.xml", str(out.getURLText()));
    // A null base behaves like the empty one above: the call succeeds and the result stays
    // relative.
    EXPECT_TRUE(scratch.setURL(nullptr, u"a.xml", out));
    EXPECT_TRUE(out.isRelative());

    // the URL may be its own result
    XMLURL self;
    EXPECT_TRUE(self.setURL(u"http://h/d/base.xml", u"e.xml", self));
    EXPECT_EQ("http://h/d/e.xml", str(self.getURLText()));
    EXPECT_FALSE(self.setURL(u"d/base.xml", u"e.xml", self));
    EXPECT_EQ(nullptr, self.getPath());
}

// A doubtful character only sets a flag; construction succeeds. A percent sign needs two hex
// digits after it, so "%2." is flagged and "%20" is not, and a second "#" is flagged while
// brackets in a query are not.
TEST_F(XMLURLTest, InvalidCharactersAreFlagged) {
    EXPECT_TRUE(XMLURL(u"file:///a b.xml").hasInvalidChar());
    EXPECT_TRUE(XMLURL(u"file:///a%2.xml").hasInvalidChar());
    EXPECT_TRUE(XMLURL(u"http://h/a#b#c").hasInvalidChar());
    EXPECT_FALSE(XMLURL(u"file:///a%20b.xml").hasInvalidChar());
    EXPECT_FALSE(XMLURL(u"http://h/p?x=[1]#f").hasInvalidChar());
}

// ---------------------------------------------------------------------------
//  Opening
// ---------------------------------------------------------------------------

TEST_F(XMLURLTest, FileURLOpensTheDecodedPath) {
    tavrintest::TempDir dir;
    dir.write("a b.xml", "<spaced/>");
    dir.write("plain.xml", "<plain/>");

    // The directory path must start with a slash, otherwise its first segment would be read as the
    // host.
    XMLURL spaced(u16("file://" + dir.path() + "/a%20b.xml").c_str());
    std::unique_ptr<BinInputStream> s(spaced.makeNewStream());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("<spaced/>", readAll(s.get()));
    // The position counts the bytes read, here the 9 of "<spaced/>".
    EXPECT_EQ(9u, s->curPos());

    // upper- and lower-case hex digits both decode
    XMLURL mixed(u16("file://" + dir.path() + "/%70l%61in.xml").c_str());
    s.reset(mixed.makeNewStream());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("<plain/>", readAll(s.get()));

    // The host name localhost means the local file system whatever its case; another host sends a
    // file URL to the net accessor, as RemoteURLsNeedANetAccessor shows.
    XMLURL local(u16("file://LocalHost" + dir.path() + "/plain.xml").c_str());
    s.reset(local.makeNewStream());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("<plain/>", readAll(s.get()));

    XMLURL missing(u16("file://" + dir.path() + "/none.xml").c_str());
    // A well-formed URL to a file that does not exist gives null and no exception.
    EXPECT_EQ(nullptr, missing.makeNewStream());
}

TEST_F(XMLURLTest, BadEscapesInAFilePathAreRejected) {
    tavrintest::TempDir dir;
    // This file must exist: if "/a%00.xml" were cut at the NUL, it would open this one and return
    // a stream instead of failing.
    dir.write("a", "cut here");
    struct Case {
        std::string tail;
        std::string seq;
    };
    const Case cases[] = {
        {"/a%2", "%2"},
        {"/a%", "%"},
        {"/a%zz.xml", "%zz"},
        {"/a%g0", "%g0"},
        // a NUL unit would cut the name at ".../a"
        {"/a%00.xml", "%00"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.path() + c.tail;
        SCOPED_TRACE(path);
        // Constructing the URL does not throw for a bad escape. The error comes when the path is
        // decoded for opening.
        XMLURL url(u16("file://" + path).c_str());
        // The delete frees the stream in case one is returned after all; on null it does nothing.
        const Caught e = urlError([&] { delete url.makeNewStream(); });
        EXPECT_EQ(XMLExcepts::ContainsInvalidEscapeSequence, e.code);
        // The message quotes the path undecoded and then the escape, at most three characters long
        // and shorter when the text ends early, as with "%2".
        EXPECT_EQ(path + " contains invalid escape sequence '" + c.seq + "'", e.message);
    }
}

TEST_F(XMLURLTest, RemoteURLsNeedANetAccessor) {
    // The expectations below hold only without an accessor, so one left behind by other code must
    // stop the test here.
    ASSERT_EQ(nullptr, XMLPlatformUtils::fgNetAccessor);
    // A file URL on a foreign host and a relative URL end in the same error as the network
    // protocols.
    const char16_t* remote[] = {u"http://h/a.xml", u"ftp://h/a.xml", u"https://h/a.xml", u"file://otherhost/a.xml",
                                u"dir/a.xml"};
    for (const char16_t* text : remote) {
        SCOPED_TRACE(narrow(text));
        XMLURL url(text);
        const Caught e = urlError([&] { delete url.makeNewStream(); });
        EXPECT_EQ(XMLExcepts::UnsupportedProtocolURL, e.code);
        EXPECT_EQ("unsupported protocol in URL", e.message);
    }

    // Stands in for the network: it notes the URL it was asked for and answers with a fixed
    // two-byte body.
    struct FakeAccessor : XMLNetAccessor {
        std::u16string lastURL;
        BinInputStream* makeNew(const XMLURL& url, const XMLNetHTTPInfo*) override {
            lastURL = url.getURLText();
            // Static storage keeps the bytes alive after makeNew returns; the stream is read only
            // later.
            static const XMLByte body[] = {'o', 'k'};
            return new BinMemInputStream(body, 2, BinMemInputStream::ReferenceBuffer);
        }
        const XMLCh* getId() const override { return u"fake"; }
    };
    FakeAccessor* accessor = new FakeAccessor;
    XMLPlatformUtils::fgNetAccessor = accessor;
    for (const char16_t* text : {u"http://h/a.xml", u"file://otherhost/a.xml"}) {
        XMLURL url(text);
        std::unique_ptr<BinInputStream> s(url.makeNewStream());
        ASSERT_NE(nullptr, s);
        EXPECT_EQ("ok", readAll(s.get()));
        EXPECT_EQ(std::u16string(text), accessor->lastURL);
    }
    // The global is cleared before the object is deleted, so it does not point to freed memory
    // when the suite terminates the platform.
    XMLPlatformUtils::fgNetAccessor = nullptr;
    delete accessor;
}
