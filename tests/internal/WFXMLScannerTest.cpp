/*
 * Feeds small in-memory documents to the well-formedness scanner and compares the outcome with
 * expected lists: event strings for what was delivered, numeric codes for what was rejected.
 * WFFixture bundles a scanner, a recorder and a URI pool, and takes false to switch namespace
 * processing off. Tests that need a counting memory manager or a recorder of their own build the
 * scanner by hand and give it the pool before scanning. Many cases repeat an element or parse
 * twice with one scanner, because what is kept from earlier tags must not show in later results.
 */
#include "internal/ScannerTestSupport.hpp"

#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;
using namespace scannertest;

namespace {

class WFXMLScannerTest : public ::testing::Test {
protected:
    // The platform must be up before a scanner, pool or recorder exists and may go down only after
    // they are gone, hence once around the whole suite.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

TEST_F(WFXMLScannerTest, SimpleDocumentEvents) {
    WFFixture f;
    // The declaration gives neither encoding nor standalone, so those fields of the xmldecl event
    // are empty and only the sensed UTF-8 follows. The line end before the root yields no event,
    // and the empty element b yields a start event without an end.
    f.parse("<?xml version='1.0'?>\n<a x='1'>hi<b/>&amp;<!--c--><?p d?></a>");
    EXPECT_TRUE(f.rec.errors.empty());
    const std::vector<std::string> expected = {
        "startDocument", "xmldecl:1.0|||UTF-8", "start:a{} x{}=1 root", "chars:hi", "start:b{} empty",
        "chars:&", "comment:c", "pi:p|d", "end:a{} root", "endDocument"};
    EXPECT_EQ(f.rec.events, expected);
}

// Matches a whole event string, not a part of one, so an expected event must spell out its URI,
// attributes and flags.
bool contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// The codes are in the order of reporting, and an empty list means the document must pass without
// an error.
struct NsCase {
    const char* doc;
    std::vector<unsigned int> codes;
};

// The lists also fix how often an error appears. Two p:c elements after the scope of p has closed
// give 248 twice, once for each tag, while two xmlns:a elements give 269 once. Two attributes
// called n give 221 twice, but p:n and q:n bound to one URI give it once, since only their
// expanded names are equal.
TEST_F(WFXMLScannerTest, NamespaceErrors) {
    const NsCase cases[] = {
        {"<p:a/>", {248}},
        {"<a p:x='1'/>", {248}},
        {"<a xmlns:p='urn:p' p:x='1'><p:b/></a>", {}},
        {"<a xmlns:p=''/>", {264}},
        {"<?xml version='1.1'?><a xmlns:p=''/>", {}},
        {"<?xml version='1.1'?><a xmlns:p='urn:p'><b xmlns:p=''><p:c/></b></a>", {248}},
        {"<?xml version='1.1'?><a xmlns:p='urn:p'><b xmlns:p='' p:x='1'/></a>", {}},
        // An element type seen before resolves its prefix again in each scope.
        {"<a xmlns:p='urn:p'><p:c/><p:c/></a>", {}},
        {"<a><b xmlns:p='urn:p'><p:c/></b><p:c/><p:c/></a>", {248, 248}},
        {"<?xml version='1.1'?><a xmlns:p='urn:p'><p:c/><b xmlns:p=''><p:c/><p:c/></b><p:c/></a>", {248, 248}},
        {"<xml:a><xml:a/></xml:a>", {}},
        {"<a xmlns='http://www.w3.org/2000/xmlns/'/>", {266}},
        {"<a xmlns='http://www.w3.org/XML/1998/namespace'/>", {268}},
        {"<a xmlns:xml='http://www.w3.org/XML/1998/namespace'/>", {}},
        {"<a xmlns:xml='urn:other'/>", {267}},
        {"<a xmlns:xmlns='urn:other'/>", {265}},
        // Another prefix bound to the XML namespace or the xmlns namespace.
        {"<a xmlns:p='http://www.w3.org/XML/1998/namespace'/>", {268}},
        {"<a xmlns:p='http://www.w3.org/2000/xmlns/'/>", {266}},
        {"<xmlns:a xmlns:xmlns='urn:x'/>", {269, 265}},
        {"<r><xmlns:a/><xmlns:a/></r>", {269}},
        {"<a xmlns:p='urn:x' xmlns:q='urn:x' p:n='1' q:n='2'/>", {221}},
        {"<a n='1' n='2'/>", {221, 221}},
        {"<a xml:lang='en' xml:space='preserve'/>", {}},
        {"<?pi:x?><a/>", {258}},
    };
    for (const NsCase& c : cases) {
        WFFixture f;
        // Scanning must go on after a fatal error, or the lists with more than one code could not
        // be filled.
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
    }
    // Without namespaces the same raw name is reported once and colons mean nothing.
    WFFixture plain(false);
    plain.scanner->setExitOnFirstFatal(false);
    plain.parse("<p:a n='1' n='2' q:x='3'/>");
    EXPECT_EQ(plain.rec.codes(), std::vector<unsigned int>{221});
}

TEST_F(WFXMLScannerTest, NamespaceUrisAndBindings) {
    WFFixture f;
    // Attribute y has no namespace although urn:d is the default, because a default covers element
    // names only. The empty declaration on c takes that element out of urn:d, and d is back in it
    // since the change ended with c.
    f.parse("<a xmlns='urn:d' xmlns:p='urn:p' p:x='1' y='2'><p:b/><c xmlns=''/><d p:z='3' xmlns:p='urn:q'/></a>");
    EXPECT_TRUE(f.rec.errors.empty());
    const std::vector<std::string> expected = {
        "startDocument",
        "start:a{urn:d} xmlns{}=urn:d xmlns:p{http://www.w3.org/2000/xmlns/}=urn:p p:x{urn:p}=1 y{}=2 root",
        "start:p:b{urn:p} prefix=p empty",
        "start:c{} xmlns{}= empty",
        // A binding later in the same tag applies to earlier attributes.
        "start:d{urn:d} p:z{urn:q}=3 xmlns:p{http://www.w3.org/2000/xmlns/}=urn:q empty",
        "end:a{urn:d} root",
        "endDocument"};
    EXPECT_EQ(f.rec.events, expected);

    // A rebinding ends with its element; repeated lookups see each scope.
    WFFixture nested;
    // The names p:d and p:e come in pairs so that the second of each is looked up as an element
    // type already seen. After c closes, p must mean urn:1 again, which the negative check below
    // confirms for p:e.
    nested.parse("<p:a xmlns:p='urn:1'><p:b/><c xmlns:p='urn:2'><p:d/><p:d/></c><p:e/><p:e/></p:a>");
    EXPECT_TRUE(nested.rec.errors.empty());
    for (const char* event : {"start:p:b{urn:1} prefix=p empty", "start:p:d{urn:2} prefix=p empty",
                              "start:p:e{urn:1} prefix=p empty"})
        EXPECT_TRUE(contains(nested.rec.events, event)) << event;
    EXPECT_FALSE(contains(nested.rec.events, "start:p:e{urn:2} prefix=p empty"));

    // With namespaces off, xmlns:p is an ordinary attribute and p:b one plain name, so its event
    // carries no URI and no prefix.
    WFFixture plain(false);
    plain.parse("<p:a xmlns:p='urn:p'><p:b/></p:a>");
    EXPECT_TRUE(plain.rec.errors.empty());
    EXPECT_TRUE(contains(plain.rec.events, "start:p:b empty"));
}

// The records of an element type are reused from tag to tag and keep what
// they learnt about their prefix; the URI must still follow each binding in
// scope, also after a binding has gone, in the next document and when the
// record changes its name.
TEST_F(WFXMLScannerTest, ReusedAttributeRecordsFollowEachBinding) {
    WFFixture f;
    f.scanner->setExitOnFirstFatal(false);
    const std::string doc =
        "<r xmlns:p='urn:1'><e p:x='1'/><s xmlns:p='urn:2'><e p:x='2'/><e p:x='3'/></s><e p:x='4'/>"
        "<e q:x='5'/><e q:x='6' xmlns:q='urn:q'/><e p:y='7'/><e p:x='8'/></r>";
    // The second round starts with the records the first one left behind, so its first tag already
    // meets a record that last stood for p:x under urn:1 and must give the same events.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.rec.events.clear();
        f.rec.errors.clear();
        f.parse(doc);
        // The one error comes from q:x='5', where q is not bound yet; the next tag binds q itself
        // and resolves.
        EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{248});
        for (const char* event : {"start:e{} p:x{urn:1}=1 empty", "start:e{} p:x{urn:2}=2 empty",
                                  "start:e{} p:x{urn:2}=3 empty", "start:e{} p:x{urn:1}=4 empty",
                                  "start:e{} q:x{urn:q}=6 xmlns:q{http://www.w3.org/2000/xmlns/}=urn:q empty",
                                  "start:e{} p:y{urn:1}=7 empty", "start:e{} p:x{urn:1}=8 empty"})
            EXPECT_TRUE(contains(f.rec.events, event)) << event;
    }
    // The other pool of a new scanner gives other ids; nothing is shared.
    WFFixture other;
    other.parse("<r xmlns:z='urn:z' xmlns:p='urn:3'><e p:x='1'/></r>");
    EXPECT_TRUE(contains(other.rec.events, "start:e{} p:x{urn:3}=1 empty"));
}

// A declaration at the same place of the same element type may name
// another URI each time, and the pool may be emptied between documents: the
// binding always follows the value written.
TEST_F(WFXMLScannerTest, RepeatedDeclarationsFollowTheirValues) {
    // One element type e carries all six declarations, so each tag finds the record of the one
    // before: q goes from urn:a to urn:b and back, and the default from urn:d to none and back.
    WFFixture f;
    const std::string doc =
        "<r><e xmlns:q='urn:a' q:x='1'/><e xmlns:q='urn:b' q:x='2'/><e xmlns:q='urn:a' q:x='3'/>"
        "<e xmlns='urn:d'/><e xmlns=''/><e xmlns='urn:d'/></r>";
    const std::vector<std::string> expected = {
        "start:e{} xmlns:q{http://www.w3.org/2000/xmlns/}=urn:a q:x{urn:a}=1 empty",
        "start:e{} xmlns:q{http://www.w3.org/2000/xmlns/}=urn:b q:x{urn:b}=2 empty",
        "start:e{} xmlns:q{http://www.w3.org/2000/xmlns/}=urn:a q:x{urn:a}=3 empty",
        "start:e{urn:d} xmlns{}=urn:d empty",
        "start:e{} xmlns{}= empty",
        "start:e{urn:d} xmlns{}=urn:d empty"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.rec.events.clear();
        f.parse(doc);
        EXPECT_TRUE(f.rec.errors.empty());
        std::vector<std::string> starts;
        // A match at position 0 is a prefix test; it drops the events of r and of the document and
        // leaves the six start tags of e in order.
        for (const std::string& event : f.rec.events)
            if (event.rfind("start:e", 0) == 0) starts.push_back(event);
        EXPECT_EQ(starts, expected);
        // Other strings under the old ids for the next round.
        f.uriPool.flushAll();
        // In the first round urn:a entered the pool before urn:b. Here urn:b is present before the
        // next parse meets urn:a, so an id remembered from the first round would name the wrong
        // string.
        f.uriPool.addOrFind(u"urn:filler");
        f.uriPool.addOrFind(u"urn:b");
        f.scanner->setURIStringPool(&f.uriPool);
    }
}

// Builds one empty element with two declarations and count attributes. Both prefixes name urn:x,
// so a final q:n0 differs from p:n0 as written but equals it once expanded. The repeat needs a
// count of at least 2: with 1 the only attribute would be q:n0 itself.
std::string manyAttributes(int count, bool lastRepeatsFirst) {
    std::string doc = "<a xmlns:p='urn:x' xmlns:q='urn:x'";
    for (int i = 0; i < count; ++i) {
        if (lastRepeatsFirst && i == count - 1)
            doc += " q:n0='dup'";
        else
            doc += " p:n" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    return doc + "/>";
}

TEST_F(WFXMLScannerTest, DuplicateAttributesBelowAndAboveOneHundred) {
    // 2 declarations + n attributes: 98 and 99 stay at or below 100, 100 goes above.
    for (int n : {3, 98, 99, 100, 150}) {
        WFFixture f;
        f.scanner->setExitOnFirstFatal(false);
        f.parse(manyAttributes(n, true));
        // Exactly one 221, because the raw names all differ and only the comparison of expanded
        // names can find the repeat.
        ASSERT_EQ(f.rec.codes(), std::vector<unsigned int>{221}) << n;
        EXPECT_EQ(f.rec.errors[0].text, "attribute 'n0' is already specified for element 'a'") << n;
        // The same scanner then takes a tag of the same size without a repeat; names left over
        // from the failed tag would be reported here.
        f.parse(manyAttributes(n, false));
        EXPECT_TRUE(f.rec.errors.empty()) << n;
    }
    // The registry is reused by a later, larger tag.
    WFFixture f;
    f.scanner->setExitOnFirstFatal(false);
    // Replacing the character at index 1 renames the element from a to b or c. Both tags use p:n0
    // to p:n119 under the same URI, so entries of b that survived into c would add errors to the
    // single one that q:n0 causes.
    f.parse("<r>" + manyAttributes(120, false).replace(1, 1, "b") + manyAttributes(400, true).replace(1, 1, "c") +
            "</r>");
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{221});
}

TEST_F(WFXMLScannerTest, DuplicateUnprefixedAttributesWithNamespaces) {
    // In the last case the first 221 comes while the attributes are read and the second only after
    // the stray '<' has ended the tag, which is why 176 stands between them.
    struct DupCase {
        const char* doc;
        std::vector<unsigned int> codes;
    };
    // A repeated raw name is reported by the attribute scan and again as a
    // repeated expanded name; tags before and after it report nothing.
    const DupCase cases[] = {
        {"<a x='1' x='2'/>", {221, 221}},
        {"<a x='1' y='2' z='3' y='4'/>", {221, 221}},
        {"<a x='1' y='&lt;' x='&amp;'/>", {221, 221}},
        {"<r><a x='1' y='2'/><a x='1' x='2'/><a x='1' y='2'/></r>", {221, 221}},
        {"<r><a x='1' y='2'>t</a><a y='1' x='2'/></r>", {}},
        {"<r xmlns='urn:d'><a x='1' xmlns='urn:e' y='2'/></r>", {}},
        {"<r><a x='1' y='2' x='3' <b/></r>", {221, 176, 221, 180, 246}},
    };
    for (const DupCase& c : cases) {
        WFFixture f;
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
    }
}

TEST_F(WFXMLScannerTest, CharacterDataChunking) {
    const std::string text(40000, 'x');
    {
        WFFixture f;
        f.scanner->setInputBufferSize(16384);
        f.parse("<a>" + text + "</a>");
        // Delivered whenever the next piece would not fit: three runs, none larger.
        ASSERT_EQ(f.rec.charRuns.size(), 3u);
        std::size_t total = 0;
        for (const auto& run : f.rec.charRuns) {
            EXPECT_LE(run.size(), 16384u);
            total += run.size();
        }
        EXPECT_EQ(total, 40000u);
    }
    {
        WFFixture f;  // default size: one run
        f.parse("<a>" + text + "\n" + text + "</a>");
        ASSERT_EQ(f.rec.charRuns.size(), 1u);
        // Twice 40000 plus the line feed: a line end inside the text does not split the run.
        EXPECT_EQ(f.rec.charRuns[0].size(), 80001u);
    }
    {
        WFFixture f;  // a small size still bounds every run
        // Only the bound and the total are checked here, not the number of runs, which must be at
        // least 400.
        f.scanner->setInputBufferSize(100);
        f.parse("<a>" + text + "</a>");
        std::size_t total = 0;
        for (const auto& run : f.rec.charRuns) {
            EXPECT_LE(run.size(), 100u);
            total += run.size();
        }
        EXPECT_EQ(total, 40000u);
    }
    {
        // References and markup interrupt runs.
        WFFixture f;
        // A reference ends the run before it and its character opens the next one. The ampersand
        // is therefore joined by "two", while the exclamation mark stands alone because the tag of
        // b follows at once.
        f.parse("<a>one&amp;two&#33;<b/>three</a>");
        EXPECT_EQ(f.rec.charRuns, (std::vector<std::string>{"one", "&two", "!", "three"}));
    }
}

TEST_F(WFXMLScannerTest, CDataSectionInOneCall) {
    const std::string text(100000, 'c');
    WFFixture f;
    f.scanner->setInputBufferSize(16384);
    // Of the four brackets before the '>' the first two are data and the last two belong to the
    // terminator, so the run is the text plus "]]". It arrives whole although it is far longer
    // than the buffer size set above.
    f.parse("<a><![CDATA[" + text + "]]]]></a>");
    ASSERT_EQ(f.rec.charRuns.size(), 1u);
    EXPECT_EQ(f.rec.charRuns[0], text + "]]");
    // Index 2, since without an XML declaration only startDocument and the start of a come first.
    EXPECT_EQ(f.rec.events[2].substr(0, 6), "cdata:");

    f.scanner->setExitOnFirstFatal(false);
    // Both faults are reported and the content is still delivered: "before" stands outside the
    // root, and the second section has a space ahead of its bracket.
    f.parse("<![CDATA[before]]><a><![CDATA [x]]><![CDATA[<&>]]></a>");
    EXPECT_EQ(f.rec.codes(), (std::vector<unsigned int>{251, 233}));
    EXPECT_EQ(f.rec.charRuns, (std::vector<std::string>{"before", "x", "<&>"}));

    // A section cut off by the end of input gives two reports, its own and then the one for the
    // unexpected end.
    f.parse("<a><![CDATA[open");
    EXPECT_EQ(f.rec.codes(), (std::vector<unsigned int>{236, XMLExcepts::UnexpectedEndInput}));
}

// Extra brackets in front do not hide the terminator, as in x]]]]>y, whereas a '>' written as a
// reference or a space between the brackets breaks it up.
TEST_F(WFXMLScannerTest, CDataEndInContent) {
    const NsCase cases[] = {
        {"<a>]]></a>", {234}},
        {"<a>x]]]]>y</a>", {234}},
        {"<a>]]&gt;</a>", {}},
        {"<a>] ]></a>", {}},
        {"<a>]]</a>", {}},
    };
    for (const NsCase& c : cases) {
        WFFixture f;
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
    }
}

// An entity declared in the internal subset is still unknown in content, because the document type
// declaration is skipped. Input that ends with both a and b open gives 246 once, not once for
// each. A '<' in an attribute value is an error only when written literally, not as a reference.
TEST_F(WFXMLScannerTest, ContentErrors) {
    const NsCase cases[] = {
        {"<a><b>x</a>", {180, 246}},
        {"<a><b>text", {246}},
        {"<a>&nope;</a>", {202}},
        {"<!DOCTYPE a [<!ENTITY nope 'x'>]><a>&nope;</a>", {202}},
        {"<a>& x</a>", {201}},
        {"<a>&amp</a>", {204}},
        {"<a x='<'/>", {222}},
        {"<a x=\"&amp;&lt;&#60;\"/>", {}},
        {"<a x='1'y='2'/>", {185}},
        {"<a x/>", {162}},
        {"<a x=/>", {177}},
        {"<a 'x'/>", {158}},
        // A dropped start tag leaves its element open.
        {"<a 1x='1'/>", {158, 246}},
        {"<a x:='1'/>", {273, 246}},
        {"<1a/>", {163}},
        {"<a:/>", {272}},
        {"<a/ >", {176, 184}},
        {"<a <b/>", {176, 246}},
        {"<a></a >", {}},
        {"<a></a x>", {178, 184}},
        {"<a>\x01</a>", {175}},
        {"<a x='\x01'/>", {193}},
        {"<a><!x></a>", {157}},
    };
    for (const NsCase& c : cases) {
        WFFixture f;
        f.scanner->setExitOnFirstFatal(false);
        f.parse(c.doc);
        EXPECT_EQ(f.rec.codes(), c.codes) << c.doc;
    }
}

TEST_F(WFXMLScannerTest, AttributeValueNormalization) {
    WFFixture f;
    // The literal tab, line feed and CR LF each become one space, the last because line ends are
    // reduced to a single character first. Characters written as references keep their value, so y
    // holds a real tab and line feed. The four-byte character in z arrives as two surrogate units,
    // which the recorder prints escaped.
    f.parse("<a x='a\tb\nc\r\nd' y='&#9;&#10;&#32;' z='\xF0\x9F\x99\x82'/>");
    EXPECT_TRUE(f.rec.errors.empty());
    EXPECT_EQ(f.rec.events[1], "start:a{} x{}=a b c d y{}=\t\n  z{}=\\uD83D\\uDE42 empty root");
}

TEST_F(WFXMLScannerTest, SurrogatesInContent) {
    WFFixture f;
    f.scanner->setExitOnFirstFatal(false);
    // A lone high surrogate cannot come from UTF-8; a UTF-16 document can hold one.
    const std::string doc("\xFF\xFE<\0a\0>\0\x00\xD8x\0<\0/\0a\0>\0", 20);
    // The bytes 00 D8 form the unit 0xD800 in little-endian order, and an x follows instead of a
    // low surrogate. The length of 20 has to be given because the zero bytes would end a plain C
    // string.
    f.parse(doc);
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{223});
}

TEST_F(WFXMLScannerTest, UTF16Document) {
    // "<a>é</a>" in UTF-16LE with a byte-order mark.
    const std::string doc("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18);
    // The 18 bytes are the mark and eight two-byte units. No encoding is named, so the scanner has
    // to choose UTF-16 from the bytes alone.
    WFFixture f;
    f.parse(doc);
    EXPECT_TRUE(f.rec.errors.empty());
    EXPECT_TRUE(contains(f.rec.events, "chars:\\u00E9"));
}

TEST_F(WFXMLScannerTest, EntityExpansionLimit) {
    SecurityManager security;
    security.setEntityExpansionLimit(2);
    WFFixture f;
    f.scanner->setExitOnFirstFatal(false);
    f.scanner->setSecurityManager(&security);
    // Built-in entities count too. With a limit of 2, the third of the six references reports an
    // error and restarts the count, and the sixth is again the third since then, hence two errors.
    f.parse("<a>&lt;&gt;&amp;&quot;&apos;&lt;</a>");
    // The third reference exceeds the limit; the count then starts again.
    ASSERT_EQ(f.rec.codes(), (std::vector<unsigned int>{156, 156}));
    // The message must quote the limit that was set, not the number of references reached.
    EXPECT_NE(f.rec.errors[0].text.find("'2'"), std::string::npos);
}

TEST_F(WFXMLScannerTest, DocTypeIsSkipped) {
    WFFixture f;
    // The external subset is not needed for the parse to succeed, and the default declared for x
    // is not applied: the start event shows no attribute.
    f.parse("<!DOCTYPE a SYSTEM 'none.dtd' [<!ELEMENT a ANY><!ATTLIST a x CDATA 'd'>]><a/>");
    EXPECT_TRUE(f.rec.errors.empty());
    EXPECT_TRUE(f.scanner->getHasNoDTD());
    EXPECT_TRUE(contains(f.rec.events, "start:a{} empty root"));
}

TEST_F(WFXMLScannerTest, ElementDeclarationsAreShared) {
    // Keeps the address of each declaration it is handed so that identity can be compared, then
    // passes the call on so that events are recorded as usual. The declarations belong to the
    // scanner, so the addresses are used only while it lives.
    struct DeclCollector : Recorder {
        std::vector<const XMLElementDecl*> decls;
        void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                          const RefVectorOf<XMLAttr>& attrs, const XMLSize_t count, const bool isEmpty,
                          const bool isRoot) override {
            decls.push_back(&decl);
            Recorder::startElement(decl, uriId, prefix, attrs, count, isEmpty, isRoot);
        }
    } rec;
    XMLStringPool pool;
    // The recorder is passed twice, to receive both the document events and the errors.
    WFXMLScanner scanner(&rec, nullptr, nullptr, &rec, nullptr, nullptr);
    scanner.setURIStringPool(&pool);
    scanner.setDoNamespaces(true);
    const std::string doc = "<r xmlns:p='urn:p'><p:x/><y/><p:x/></r>";
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem");
    scanner.scanDocument(src);
    ASSERT_EQ(rec.decls.size(), 4u);
    // Index 0 is r, 1 and 3 are the two p:x tags and 2 is y: the repeated name must yield the very
    // same object, another name a different one.
    EXPECT_EQ(rec.decls[1], rec.decls[3]);
    EXPECT_NE(rec.decls[1], rec.decls[2]);
    EXPECT_EQ(narrow(rec.decls[1]->getElementName()->getPrefix()), "p");
    EXPECT_EQ(narrow(rec.decls[1]->getBaseName()), "x");
    // A shared declaration cannot hold the URI of one scope, so it keeps the empty namespace id
    // even though p is bound; the resolved id reaches the handler as the uriId argument.
    EXPECT_EQ(rec.decls[1]->getURI(), scanner.getEmptyNamespaceId());
}

TEST_F(WFXMLScannerTest, NullCharacterIsNotTheEnd) {
    WFFixture f;
    // The explicit length keeps the zero byte in the string. It is reported as one bad character
    // in content; in front of the root, in the next parse, just a fatal error of some kind is
    // required.
    f.parse(std::string("<a>x\0y</a>", 10));
    EXPECT_EQ(f.rec.codes(), std::vector<unsigned int>{175});
    f.parse(std::string("\0<a/>", 5));
    EXPECT_TRUE(f.rec.hasFatal());
}

TEST_F(WFXMLScannerTest, AttributeRecordsKeptBetweenTagsStayFew) {
    // Many element names, each with many attributes: the records kept for
    // the names after their tags are bounded, and a second parse adds none.
    std::string doc = "<r>";
    // The first two letters together encode e, so all 300 names are distinct and each is a new
    // element type for the scanner.
    for (int e = 0; e < 300; ++e) {
        // Names that differ in length and in their first, second and last
        // letters, so that they spread over the scanner's lists.
        const std::string name = std::string(1, char('a' + e % 26)) + char('a' + (e / 26) % 26) +
                                 std::string(e % 5, 'n') + char('a' + (e * 7) % 26);
        doc += "<" + name;
        for (int a = 0; a < 100; ++a) doc += " a" + std::to_string(a) + "='v'";
        doc += "/>";
    }
    doc += "</r>";
    CountingManager manager;
    {
        Recorder rec;
        // Pool, scanner and source all draw on the counting manager, while the recorder does not,
        // so the growth of its event list cannot disturb the count.
        XMLStringPool pool(109, &manager);
        WFXMLScanner scanner(&rec, nullptr, nullptr, &rec, nullptr, nullptr, &manager);
        scanner.setURIStringPool(&pool);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem", false, &manager);
        scanner.scanDocument(src);
        EXPECT_TRUE(rec.errors.empty());
        const long afterFirst = manager.live;
        // Keeping every record would be 300 names x 100 attributes, some
        // blocks each; a few dozen per name are kept at the most.
        EXPECT_LT(afterFirst, 60000);
        // The second parse meets only known names, so equal counts show that it works with the
        // records kept before and leaves no block behind.
        scanner.scanDocument(src);
        EXPECT_EQ(afterFirst, manager.live);
    }
    // Checked outside the inner scope, once the scanner, pool and source have been destroyed and
    // must have returned every block.
    EXPECT_EQ(0, manager.live);
}

TEST_F(WFXMLScannerTest, KeptEntitiesAreFreedForTheNextParse) {
    CountingManager manager;
    {
        Recorder rec;
        XMLStringPool pool(109, &manager);
        WFXMLScanner scanner(&rec, nullptr, nullptr, &rec, nullptr, nullptr, &manager);
        scanner.setURIStringPool(&pool);
        const std::string doc = "<a>text</a>";
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "mem", false, &manager);

        // An entity whose end was signalled is kept by the reader manager
        // until the next parse starts.
        auto endOneEntity = [&]() {
            ReaderMgr* const mgr = scanner.getReaderMgr();
            static const XMLCh base[] = u"base";
            static const XMLCh text[] = u"replacement";
            // A reader has to lie beneath the entity's own, so that the end of the entity is not
            // also the end of all input.
            mgr->pushReader(mgr->createIntEntReader(u"doc", XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                                    base, 4, false),
                            nullptr);
            // Allocated from the counting manager and handed over to the reader manager by the
            // push below, so an entity that is never freed shows up in the live count.
            DTDEntityDecl* const entity = new (&manager) DTDEntityDecl(u"ent", false, &manager);
            ASSERT_TRUE(mgr->pushReaderAdoptEntity(
                mgr->createIntEntReader(u"ent", XMLReader::OutsideLiteral, XMLReader::GeneralEntity, text, 11, false),
                entity, true));
            // Makes the end of the entity throw. Without it reading would run on into the base
            // text, return 0 at the very end and leave signalled false, so the check fails rather
            // than the loop hanging.
            mgr->setThrowEOE(true);
            bool signalled = false;
            try {
                while (mgr->getNextChar()) {
                }
            } catch (const EndOfEntityException& e) {
                signalled = &e.getEntity() == entity;
            }
            EXPECT_TRUE(signalled);
            // Removes the readers pushed here, so the next scan starts without them.
            mgr->reset();
        };

        scanner.scanDocument(src);
        endOneEntity();
        scanner.scanDocument(src);
        // The baseline is taken after one full cycle of entity and scan, when whatever the scanner
        // allocates once and keeps is already counted.
        const long afterFirst = manager.live;
        for (int i = 0; i < 50; ++i) {
            endOneEntity();
            scanner.scanDocument(src);
        }
        // One entity left behind per cycle would raise the count by at least 50 here, so equality
        // shows that each scan frees the entity kept before it.
        EXPECT_EQ(manager.live, afterFirst);
        EXPECT_TRUE(rec.errors.empty());
        EXPECT_TRUE(contains(rec.events, "chars:text"));
    }
    EXPECT_EQ(manager.live, 0);
}

}  // namespace
