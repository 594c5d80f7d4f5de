#include "internal/ReaderTestSupport.hpp"

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/UTFDataFormatException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <random>

using namespace reader_test;

namespace {

// Runs of units are scanned in vector blocks on hosts with SSE2 and unit by
// unit elsewhere; tests take both ways, and the host's setting comes back at
// the end.
class BlockScans {
public:
    BlockScans() : fHost(XMLPlatformUtils::fgSSE2ok) {}
    ~BlockScans() { XMLPlatformUtils::fgSSE2ok = fHost; }
    BlockScans(const BlockScans&) = delete;
    BlockScans& operator=(const BlockScans&) = delete;
    void use(const bool blocks) { XMLPlatformUtils::fgSSE2ok = blocks && fHost; }

private:
    bool fHost;
};

Units bufText(const XMLBuffer& b) { return Units(b.getRawBuffer(), b.getLen()); }

bool skipWS(XMLReader& r, bool inDecl = false) {
    bool skipped = false;
    return r.skipSpaces(skipped, inDecl);
}

// ---------------------------------------------------------------------------
// Encoding sensing and switching
// ---------------------------------------------------------------------------

struct FamilyCase {
    const char* label;
    Bytes bytes;
    const XMLCh* sensedName;   // encoding string right after construction
    const XMLCh* declared;     // what the declaration names
    const XMLCh* switchedName; // encoding string after setEncoding
};

TEST(XMLReaderTest, SensesEachFamilyAndSwitchesAtTheDeclaration) {
    const Units body = u"<a>\u00E9\u4E2D\U00010000</a>";
    auto decl = [](const char* enc) {
        return Units(u"<?xml version=\"1.0\" encoding=\"") + Units(enc, enc + std::strlen(enc)) + u"\"?>";
    };
    // Code page 037: the declaration, then <a>e-acute</a>.
    Bytes ebcdic;
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"IBM037\"?><a>")) {
        const unsigned char ascii037[128] = {
            0x00, 0x01, 0x02, 0x03, 0x37, 0x2D, 0x2E, 0x2F, 0x16, 0x05, 0x25, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
            0x10, 0x11, 0x12, 0x13, 0x3C, 0x3D, 0x32, 0x26, 0x18, 0x19, 0x3F, 0x27, 0x1C, 0x1D, 0x1E, 0x1F,
            0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D, 0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61,
            0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F,
            0x7C, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
            0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xBA, 0xE0, 0xBB, 0xB0, 0x6D,
            0x79, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96,
            0x97, 0x98, 0x99, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xC0, 0x4F, 0xD0, 0xA1, 0x07};
        ebcdic.push_back(ascii037[static_cast<unsigned char>(c)]);
    }
    ebcdic.push_back(0x51);  // e-acute
    for (XMLByte b : {0x4C, 0x61, 0x81, 0x6E}) ebcdic.push_back(b);  // </a>

    const FamilyCase cases[] = {
        {"UTF-8", utf8(decl("UTF-8") + body), u"UTF-8", u"UTF-8", u"UTF-8"},
        {"UTF-8 with mark", Bytes{0xEF, 0xBB, 0xBF} + utf8(decl("utf-8") + body), u"UTF-8", u"utf-8", u"UTF-8"},
        {"UTF-16LE", utf16(decl("UTF-16") + body, false), u"UTF-16 (LE)", u"UTF-16", u"UTF-16 (LE)"},
        {"UTF-16BE", utf16(decl("UTF-16") + body, true), u"UTF-16 (BE)", u"UTF-16", u"UTF-16 (BE)"},
        {"UTF-16LE with mark", Bytes{0xFF, 0xFE} + utf16(decl("UTF-16") + body, false), u"UTF-16 (LE)",
         u"UTF-16", u"UTF-16 (LE)"},
        {"UTF-16BE with mark", Bytes{0xFE, 0xFF} + utf16(decl("UTF-16") + body, true), u"UTF-16 (BE)", u"UTF-16",
         u"UTF-16 (BE)"},
        {"UCS-4LE", ucs4(decl("UCS-4") + body, false), u"UCS-4 (LE)", u"UCS-4", u"UCS-4 (LE)"},
        {"UCS-4BE", ucs4(decl("UCS-4") + body, true), u"UCS-4 (BE)", u"UCS-4", u"UCS-4 (BE)"},
        {"UCS-4BE with mark", Bytes{0, 0, 0xFE, 0xFF} + ucs4(decl("UCS-4") + body, true), u"UCS-4 (BE)",
         u"UCS-4", u"UCS-4 (BE)"},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (XMLSize_t chunk : {XMLSize_t(0), XMLSize_t(1), XMLSize_t(7)}) {
            ReaderPtr r = sensedReader(c.bytes, [&] {
                ReaderOptions o;
                o.chunk = chunk;
                return o;
            }());
            EXPECT_EQ(Units(c.sensedName), Units(r->getEncodingStr()));
            const Units first = readPastDecl(*r);
            EXPECT_TRUE(r->setEncoding(c.declared));
            EXPECT_EQ(Units(c.switchedName), Units(r->getEncodingStr()));
            EXPECT_EQ(first + drain(*r), decl(narrow(Units(c.declared)).c_str()) + body);
        }
    }

    // EBCDIC: only the first line is decoded before the declaration.
    ReaderPtr r = sensedReader(ebcdic);
    EXPECT_EQ(Units(u"EBCDIC"), Units(r->getEncodingStr()));
    EXPECT_EQ(Units(u"<?xml version=\"1.0\" encoding=\"IBM037\"?>"), readPastDecl(*r));
    EXPECT_TRUE(r->setEncoding(u"IBM037"));
    EXPECT_EQ(Units(u"<a>\u00E9</a>"), drain(*r));
}

TEST(XMLReaderTest, EbcdicWithoutDeclarationFailsAtTheFirstRefresh) {
    const Bytes bytes = {0x4C, 0x6F, 0xA7, 0x94, 0x93, 0x40, 0xA5, 0x6E, 0x4C, 0x81, 0x6E};
    ReaderPtr r = sensedReader(bytes);
    EXPECT_EQ(Units(u"<?xml v>"), readPastDecl(*r));
    XMLCh ch;
    EXPECT_EQ(XMLExcepts::EBCDICFileProvideEncodingDeclaration, codeOf([&] { r->getNextChar(ch); }));
}

TEST(XMLReaderTest, ContradictingUnicodeFamilyIsRefused) {
    // A UTF-8 document declaring UTF-16 or UCS-4 stays UTF-8.
    for (const XMLCh* name : {u"UTF-16", u"ucs-2", u"UTF-32", u"UCS-4"}) {
        ReaderPtr r = sensedReader(utf8(u"<?xml version=\"1.0\"?><a>\u00E9</a>"));
        readPastDecl(*r);
        EXPECT_FALSE(r->setEncoding(name));
        EXPECT_EQ(Units(u"UTF-8"), Units(r->getEncodingStr()));
        EXPECT_EQ(Units(u"<a>\u00E9</a>"), drain(*r));
    }
    // A UTF-16 document declaring UCS-4 keeps UTF-16.
    ReaderPtr r = sensedReader(utf16(u"<?xml version=\"1.0\"?><a/>", false));
    readPastDecl(*r);
    EXPECT_FALSE(r->setEncoding(u"UCS-4"));
    EXPECT_EQ(Units(u"<a/>"), drain(*r));
}

TEST(XMLReaderTest, IconvServedEncodingAfterTheDeclaration) {
    const Bytes bytes = ascii("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><a>") + Bytes{0xA1, 0xF9} +
                        ascii("</a>");
    ReaderPtr r = sensedReader(bytes);
    readPastDecl(*r);
    EXPECT_TRUE(r->setEncoding(u"iso-8859-2"));
    EXPECT_EQ(Units(u"ISO-8859-2"), Units(r->getEncodingStr()));
    EXPECT_EQ(Units(u"<a>\u0104\u016F</a>"), drain(*r));
}

TEST(XMLReaderTest, UnknownEncodingNames) {
    EXPECT_EQ(XMLExcepts::UnableCreateConverterEncoding,
              codeOf([] { forcedReader(ascii("<a/>"), u"X-NO-SUCH-CODE"); }));
    ReaderPtr r = sensedReader(ascii("<?xml version='1.0'?><a/>"));
    readPastDecl(*r);
    EXPECT_EQ(XMLExcepts::UnableCreateConverterEncoding, codeOf([&] { r->setEncoding(u"X-NO-SUCH-CODE"); }));
}

TEST(XMLReaderTest, ForcedEncodingSkipsTheMarkAndIgnoresTheDeclaration) {
    struct Case {
        const char* label;
        Bytes bytes;
        const XMLCh* name;
    };
    const Units text = u"<a>\u00E9</a>";
    const Case cases[] = {
        {"UTF-8", Bytes{0xEF, 0xBB, 0xBF} + utf8(text), u"utf-8"},
        {"UTF-16LE", Bytes{0xFF, 0xFE} + utf16(text, false), u"UTF-16LE"},
        {"UTF-16BE", Bytes{0xFE, 0xFF} + utf16(text, true), u"UTF-16BE"},
        {"UCS-4BE", Bytes{0, 0, 0xFE, 0xFF} + ucs4(text, true), u"UCS-4BE"},
        {"Latin-1", Bytes{0x3C, 0x61, 0x3E, 0xE9, 0x3C, 0x2F, 0x61, 0x3E}, u"latin1"},
        // Names without a byte order follow the mark, in either order.
        {"UTF-16 marked BE", Bytes{0xFE, 0xFF} + utf16(text, true), u"UTF-16"},
        {"UTF-16 marked LE", Bytes{0xFF, 0xFE} + utf16(text, false), u"utf-16"},
        {"UCS-2 marked BE", Bytes{0xFE, 0xFF} + utf16(text, true), u"UCS-2"},
        {"UCS-4 marked BE", Bytes{0, 0, 0xFE, 0xFF} + ucs4(text, true), u"UCS-4"},
        {"UTF-32 marked LE", Bytes{0xFF, 0xFE, 0, 0} + ucs4(text, false), u"UTF-32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReaderPtr r = forcedReader(c.bytes, c.name);
        EXPECT_TRUE(r->setEncoding(u"UTF-16"));  // forced: nothing changes
        EXPECT_EQ(text, drain(*r));
    }
}

// A declaration whose first separator is a tab or a line end decodes its
// first line by itself like one with a space, so the declared encoding
// applies to everything after it.
TEST(XMLReaderTest, FirstLinePassForEveryDeclarationSeparator) {
    for (const char* sep : {" ", "\t", "\n", "\r"}) {
        SCOPED_TRACE(int(sep[0]));
        const std::string decl = std::string("<?xml") + sep + "version=\"1.0\" encoding=\"ISO-8859-1\"?>";
        // Latin-1 e-acute: not valid UTF-8, so decoding it in the sensed family would fail.
        const Bytes bytes = ascii(decl + "<a>") + Bytes{0xE9} + ascii("</a>");
        Units normalized(decl.begin(), decl.end());
        if (normalized[5] == u'\r') normalized[5] = u'\n';
        // Also from a stream that hands out a few bytes per read.
        for (XMLSize_t chunk : {XMLSize_t(0), XMLSize_t(1), XMLSize_t(5)}) {
            ReaderOptions o;
            o.chunk = chunk;
            ReaderPtr r = sensedReader(bytes, o);
            EXPECT_EQ(normalized, readPastDecl(*r));
            EXPECT_TRUE(r->setEncoding(u"ISO-8859-1"));
            EXPECT_EQ(Units(u"<a>\u00E9</a>"), drain(*r));
        }

        // Without a byte-order mark the wide families are sensed from the
        // declaration with any of the separators too.
        const Units wide = Units(decl.begin(), decl.end()) + u"<a>\u4E2D</a>";
        for (bool big : {false, true}) {
            ReaderPtr w = sensedReader(utf16(wide, big));
            EXPECT_EQ(Units(big ? u"UTF-16 (BE)" : u"UTF-16 (LE)"), Units(w->getEncodingStr()));
            readPastDecl(*w);
            EXPECT_TRUE(w->setEncoding(u"UTF-16"));
            EXPECT_EQ(Units(u"<a>\u4E2D</a>"), drain(*w));
            ReaderPtr u = sensedReader(ucs4(wide, big));
            EXPECT_EQ(Units(big ? u"UCS-4 (BE)" : u"UCS-4 (LE)"), Units(u->getEncodingStr()));
        }
    }
}

TEST(XMLReaderTest, FirstLineErrors) {
    // A non-ASCII byte inside the UTF-8 declaration.
    EXPECT_EQ(XMLExcepts::UnableDecodeFirstLineEntity,
              codeOf([] { sensedReader(ascii("<?xml version='1.0' x='") + Bytes{0xC3, 0xA9} + ascii("'?>")); }));
    // A UCS-4 character beyond the BMP in the first line ends the pass; the
    // transcoder decodes it as a pair.
    for (bool big : {true, false}) {
        const Units doc = u"<?xml version='1.0'?><\U00010000 a='\U00010001'>";
        ReaderPtr r = sensedReader(ucs4(doc, big));
        EXPECT_EQ(doc, drain(*r));
        ReaderPtr n = sensedReader(ucs4(u"<?xml \U00010000?>", big));
        EXPECT_EQ(Units(u"<?xml \U00010000?>"), drain(*n));
    }
    // A first line that fills the buffer without a '>'.
    EXPECT_EQ(XMLExcepts::UnableDecodeFirstLineEntity,
              codeOf([] { sensedReader(ascii("<?xml " + std::string(20000, 'a'))); }));
}

// ---------------------------------------------------------------------------
// Line ends, lines and columns
// ---------------------------------------------------------------------------

TEST(XMLReaderTest, LineEndsOfXml10) {
    ReaderPtr r = sensedReader(ascii("a\r\nb\rc\nd\r"));
    struct Step {
        XMLCh ch;
        XMLFileLoc line, col;  // after the character
    };
    const Step steps[] = {{u'a', 1, 2}, {0x0A, 2, 1}, {u'b', 2, 2}, {0x0A, 3, 1}, {u'c', 3, 2},
                          {0x0A, 4, 1}, {u'd', 4, 2}, {0x0A, 5, 1}};
    for (const Step& s : steps) {
        XMLCh ch = 0;
        ASSERT_TRUE(r->getNextChar(ch));
        EXPECT_EQ(s.ch, ch);
        EXPECT_EQ(s.line, r->getLineNumber());
        EXPECT_EQ(s.col, r->getColumnNumber());
    }
    XMLCh ch;
    EXPECT_FALSE(r->getNextChar(ch));
    EXPECT_TRUE(r->getNoMoreFlag());

    // NEL and LINE SEPARATOR are ordinary characters in XML 1.0.
    ReaderPtr n = sensedReader(utf8(u"a\u0085b\u2028c"));
    EXPECT_EQ(Units(u"a\u0085b\u2028c"), drain(*n));
    EXPECT_EQ(1u, n->getLineNumber());

    // In an internal entity CR stays CR (and still counts a line).
    ReaderPtr i = internalReader(u"a\r\nb");
    EXPECT_EQ(Units(u"a\r\nb"), drain(*i));
    EXPECT_EQ(3u, i->getLineNumber());
}

TEST(XMLReaderTest, LineEndsOfXml11) {
    ReaderOptions o;
    o.version = XMLReader::Version1_1;
    ReaderPtr r = sensedReader(utf8(u"a\u0085b\u2028c\r\u0085d\r\ne"), o);
    EXPECT_TRUE(r->getNELFlag());
    EXPECT_EQ(Units(u"a\nb\nc\nd\ne"), drain(*r));
    EXPECT_EQ(5u, r->getLineNumber());
    EXPECT_EQ(2u, r->getColumnNumber());

    // The white-space functions normalize them as well.
    ReaderPtr s = sensedReader(utf8(u" \u0085\u2028\r\u0085\tx"), o);
    XMLBuffer buf;
    EXPECT_TRUE(s->getSpaces(buf));
    EXPECT_EQ(Units(u" \n\n\n\t"), bufText(buf));
    EXPECT_EQ(4u, s->getLineNumber());
    EXPECT_EQ(2u, s->getColumnNumber());

    // Switching to 1.1 after the declaration takes effect from there on.
    ReaderPtr v = sensedReader(utf8(u"<?xml version='1.1'?>\u0085x"));
    readPastDecl(*v);
    v->setXMLVersion(XMLReader::Version1_1);
    EXPECT_EQ(Units(u"\nx"), drain(*v));
}

TEST(XMLReaderTest, NelInsideAnXml11DeclarationIsAnError) {
    ReaderOptions o;
    o.version = XMLReader::Version1_1;
    // (A UTF-8 first line is ASCII only; UTF-16 shows the line-end rule.)
    ReaderPtr r = sensedReader(utf16(u"<?xml version='1.1'\u0085?>", false), o);
    XMLBuffer buf;
    r->skippedString(u"<?xml");
    EXPECT_TRUE(skipWS(*r, true));
    EXPECT_TRUE(r->getUpToCharOrWS(buf, u'?'));
    EXPECT_EQ(Units(u"version='1.1'"), bufText(buf));
    bool skipped = false;
    EXPECT_EQ(XMLExcepts::XMLTEXTDeclarationCannotHaveNELOrLsep, codeOf([&] { r->skipSpaces(skipped, true); }));
    // Outside a declaration it is a line end.
    ReaderPtr s = sensedReader(utf8(u"\u0085x"), o);
    EXPECT_TRUE(s->skipSpaces(skipped, false));
    EXPECT_TRUE(skipped);
    EXPECT_EQ(2u, s->getLineNumber());
}

// Lines and columns over several buffer refills, with CR LF pairs split by
// every kind of boundary: stream reads, raw buffer refills and character
// buffer refills.
TEST(XMLReaderTest, PositionsAcrossBlockBoundaries) {
    Units text;
    for (int i = 0; text.size() < 70000; ++i) {
        text.append(static_cast<std::size_t>(i % 97), u'x');
        text.append(i % 3 == 0 ? u"\r\n" : (i % 3 == 1 ? u"\r" : u"\n"));
        if (i % 5 == 0) text.push_back(u'\u00E9');
    }
    // Place a CR as the very last character of the first character buffer.
    text[XMLReader::kCharBufSize - 1] = u'\r';
    text[XMLReader::kCharBufSize] = u'\n';

    // The reference, computed from the text.
    Units expected;
    std::vector<std::pair<XMLFileLoc, XMLFileLoc>> where;
    XMLFileLoc line = 1, col = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        XMLCh c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            c = u'\n';
        }
        if (c == u'\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
        expected.push_back(c);
        where.emplace_back(line, col);
    }

    for (XMLSize_t chunk : {XMLSize_t(0), XMLSize_t(1000), XMLSize_t(4093)}) {
        SCOPED_TRACE(chunk);
        ReaderOptions o;
        o.chunk = chunk;
        ReaderPtr r = sensedReader(utf8(text), o);
        XMLCh ch;
        std::size_t n = 0;
        while (r->getNextChar(ch)) {
            ASSERT_LT(n, expected.size());
            ASSERT_EQ(expected[n], ch) << n;
            ASSERT_EQ(where[n].first, r->getLineNumber()) << n;
            ASSERT_EQ(where[n].second, r->getColumnNumber()) << n;
            ++n;
        }
        EXPECT_EQ(expected.size(), n);
    }
}

TEST(XMLReaderTest, SourceOffsets) {
    // One-, two-, three- and four-byte characters around the refills.
    Units text;
    while (text.size() < 40000) text += u"ab\u00E9\u4E2D\U00010000\n";
    const Bytes bytes = Bytes{0xEF, 0xBB, 0xBF} + utf8(text);
    ReaderOptions o;
    o.chunk = 5000;
    ReaderPtr r = forcedReader(bytes, u"UTF-8", o);
    XMLFilePos expect = 3;
    XMLCh ch;
    std::size_t i = 0;
    ASSERT_EQ(expect, r->getSrcOffset());
    while (r->getNextChar(ch)) {
        const XMLCh c = text[i++];
        if (c < 0x80)
            expect += 1;
        else if (c < 0x800)
            expect += 2;
        else if (c >= 0xD800 && c <= 0xDBFF)
            expect += 4;
        else if (c >= 0xDC00 && c <= 0xDFFF)
            expect += 0;
        else
            expect += 3;
        ASSERT_EQ(expect, r->getSrcOffset()) << i;
    }
    EXPECT_EQ(bytes.size(), r->getSrcOffset());

    ReaderOptions off;
    off.calcOffsets = false;
    ReaderPtr n = sensedReader(ascii("<a/>"), off);
    EXPECT_EQ(XMLExcepts::CurrentTranscodingServiceDoesNotSupportSource, codeOf([&] { n->getSrcOffset(); }));
}

// ---------------------------------------------------------------------------
// Bad input
// ---------------------------------------------------------------------------

// A file cut inside a multi-byte character is an error, wherever the cut
// falls relative to the buffers; every character before it is delivered
// and the reader stands on the broken character when it throws.
TEST(XMLReaderTest, TruncatedSequenceAtTheEndIsAnError) {
    const std::size_t boundaries[] = {XMLReader::kRefillChars / 2, XMLReader::kRefillChars, XMLReader::kRawReadSize,
                                      XMLReader::kCharBufSize, XMLReader::kRawBufSize};
    const Bytes tails[] = {{0xC3}, {0xE4, 0xB8}, {0xF0, 0x90, 0x80}, {0xE4}};
    for (std::size_t boundary : boundaries) {
        for (int delta = -3; delta <= 3; ++delta) {
            for (const Bytes& tail : tails) {
                const std::size_t lead = boundary + delta - tail.size();
                SCOPED_TRACE(testing::Message() << "boundary " << boundary << " delta " << delta << " tail "
                                                << tail.size());
                Bytes bytes(lead, 'a');
                bytes[lead / 2] = '\n';
                bytes = bytes + tail;
                // Stream chunk size and source offsets (without them UTF-8
                // is decoded without character sizes).
                const std::pair<XMLSize_t, bool> settings[] = {{0, true}, {1023, true}, {0, false}};
                for (const auto& setting : settings) {
                    ReaderOptions o;
                    o.chunk = setting.first;
                    o.calcOffsets = setting.second;
                    ReaderPtr r = sensedReader(bytes, o);
                    XMLCh ch;
                    std::size_t n = 0;
                    const XMLExcepts::Codes code = codeOf([&] {
                        while (r->getNextChar(ch)) ++n;
                    });
                    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence, code);
                    EXPECT_EQ(lead, n);
                    EXPECT_EQ(2u, r->getLineNumber());
                    EXPECT_EQ(lead - lead / 2, r->getColumnNumber());
                }
            }
        }
    }
    // UTF-16 with an odd last byte, UCS-4 with a partial last unit.
    for (std::size_t extra : {std::size_t(0), std::size_t(1)}) {
        Bytes b16 = utf16(u"<a>" + Units(XMLReader::kCharBufSize + extra, u'x'), false) + Bytes{0x41};
        ReaderPtr r = forcedReader(b16, u"UTF-16LE");
        XMLCh ch;
        EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence, codeOf([&] {
                      while (r->getNextChar(ch)) {
                      }
                  }));
        Bytes b32 = ucs4(u"<a>" + Units(100 + extra, u'x'), true) + Bytes{0, 0};
        ReaderPtr u = forcedReader(b32, u"UCS-4BE");
        EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence, codeOf([&] {
                      while (u->getNextChar(ch)) {
                      }
                  }));
    }
}

// Malformed bytes in the middle of a block: the characters in front of them
// are delivered first, so the error is raised at their line and column.
TEST(XMLReaderTest, MalformedBytesArePositioned) {
    struct Case {
        Bytes bad;
        XMLExcepts::Codes code;
    };
    const Case cases[] = {
        {{0xFF}, XMLExcepts::InvalidBytePositionByteSequence},
        {{0xC3, 0x41}, XMLExcepts::InvalidBytePositionByteSequence},
        {{0xE0, 0x80, 0x80}, XMLExcepts::InvalidBytes3ByteSequence},
        {{0xED, 0xA0, 0x80}, XMLExcepts::IrregularBytes3ByteSequence},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, XMLExcepts::ExceededByteLimitByteByteSequence},
    };
    for (const Case& c : cases) {
        for (std::size_t at : {std::size_t(10), std::size_t(XMLReader::kRawReadSize - 5), std::size_t(20000),
                               std::size_t(XMLReader::kRawBufSize - 1)}) {
            for (const bool offsets : {true, false}) {
                SCOPED_TRACE(testing::Message() << at << " offsets " << offsets);
                Bytes bytes = ascii("<a>\n") + Bytes(at, 'b') + c.bad + ascii("</a>\n\n\n\n\n");
                ReaderOptions o;
                o.calcOffsets = offsets;
                ReaderPtr r = sensedReader(bytes, o);
                XMLCh ch;
                std::size_t n = 0;
                EXPECT_EQ(c.code, codeOf([&] {
                              while (r->getNextChar(ch)) ++n;
                          }));
                EXPECT_EQ(at + 4, n);
                EXPECT_EQ(2u, r->getLineNumber());
                EXPECT_EQ(at + 1, r->getColumnNumber());
            }
        }
    }
    // A byte outside a declared US-ASCII, early and late in a block.
    for (std::size_t at : {std::size_t(5), std::size_t(3000)}) {
        Bytes bytes = ascii("<?xml version='1.0' encoding='US-ASCII'?>\n") + Bytes(at, 'c') + Bytes{0xC9} +
                      ascii("</a>");
        ReaderPtr r = sensedReader(bytes);
        readPastDecl(*r);
        ASSERT_TRUE(r->setEncoding(u"US-ASCII"));
        XMLCh ch;
        std::size_t n = 0;
        EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding, codeOf([&] {
                      while (r->getNextChar(ch)) ++n;
                  }));
        EXPECT_EQ(at + 1, n);
        EXPECT_EQ(2u, r->getLineNumber());
        EXPECT_EQ(at + 1, r->getColumnNumber());
    }

    // The same in a declared encoding served by the platform.
    Bytes bytes = ascii("<?xml version='1.0' encoding='ISO-2022-JP'?>\nab") + Bytes{0x1B, 0x24, 0x42, 0xFF, 0xFF};
    ReaderPtr r = sensedReader(bytes);
    readPastDecl(*r);
    ASSERT_TRUE(r->setEncoding(u"ISO-2022-JP"));
    XMLCh ch;
    std::size_t n = 0;
    EXPECT_NE(XMLExcepts::NoError, codeOf([&] {
                  while (r->getNextChar(ch)) ++n;
              }));
    EXPECT_EQ(3u, n);
    EXPECT_EQ(2u, r->getLineNumber());
    EXPECT_EQ(3u, r->getColumnNumber());
}

// Supplementary characters whose two units straddle the character buffer,
// and a UTF-16 text that ends inside a pair.
TEST(XMLReaderTest, SurrogatePairsAtBufferBoundaries) {
    for (int delta = -2; delta <= 1; ++delta) {
        SCOPED_TRACE(delta);
        const std::size_t lead = XMLReader::kCharBufSize + delta;
        Units text = Units(lead, u'a') + u"\U00010000" + u"z";
        // UTF-8: the decoder never splits a pair.
        ReaderPtr r = sensedReader(utf8(text));
        EXPECT_EQ(text, drain(*r));
        // UTF-16: the pair is split across two buffers; a name still gets both.
        Units nameText = Units(lead - 1, u' ') + u"n\U00010000m x";
        ReaderPtr n = forcedReader(utf16(nameText, false), u"UTF-16LE");
        skipWS(*n);
        XMLBuffer name;
        EXPECT_TRUE(n->getName(name, false));
        EXPECT_EQ(Units(u"n\U00010000m"), bufText(name));
    }
    // A name starting with a pair split across two buffers.
    Units startText = Units(XMLReader::kCharBufSize - 1, u' ') + u"\U00010000m x";
    ReaderPtr s = forcedReader(utf16(startText, false), u"UTF-16LE");
    skipWS(*s);
    XMLBuffer name;
    EXPECT_TRUE(s->getName(name, false));
    EXPECT_EQ(Units(u"\U00010000m"), bufText(name));

    // UTF-16 that ends on a high surrogate at each side of the buffer end,
    // read as a name and as characters.
    for (int delta = -2; delta <= 2; ++delta) {
        SCOPED_TRACE(delta);
        const Units cut = Units(XMLReader::kCharBufSize + delta, u'n') + XMLCh(0xD800);
        ReaderPtr c = forcedReader(utf16(cut, false), u"UTF-16LE");
        XMLBuffer nb;
        EXPECT_TRUE(c->getName(nb, false));
        EXPECT_EQ(cut.size() - 1, nb.getLen());
        EXPECT_EQ(Units(1, XMLCh(0xD800)), drain(*c));
        ReaderPtr d = forcedReader(utf16(cut, false), u"UTF-16LE");
        EXPECT_EQ(cut, drain(*d));
    }

    // UTF-16 that ends on a high surrogate: the unit is delivered and the
    // scanner judges it; a name stops before it.
    ReaderPtr h = forcedReader(utf16(u"ab\xD800", false), u"UTF-16LE");
    XMLBuffer hb;
    EXPECT_TRUE(h->getName(hb, false));
    EXPECT_EQ(Units(u"ab"), bufText(hb));
    XMLCh ch;
    EXPECT_TRUE(h->getNextChar(ch));
    EXPECT_EQ(0xD800, ch);
    EXPECT_FALSE(h->getNextChar(ch));
}

TEST(XMLReaderTest, CharacterClassesFollowTheVersion) {
    ReaderPtr r10 = sensedReader(ascii("x"));
    ReaderOptions o;
    o.version = XMLReader::Version1_1;
    ReaderPtr r11 = sensedReader(ascii("x"), o);
    EXPECT_FALSE(r10->isXMLChar(0x01));
    EXPECT_TRUE(r11->isControlChar(0x01));
    EXPECT_TRUE(r10->isXMLChar(0x85));
    EXPECT_FALSE(r11->isXMLChar(0x85) && !r11->isWhitespace(0x85));
    EXPECT_FALSE(r10->isWhitespace(0x2028));
    EXPECT_TRUE(r11->isWhitespace(0x2028));
    EXPECT_FALSE(r10->isXMLChar(0xFFFE));
    EXPECT_FALSE(r11->isXMLChar(0xFFFE));
    EXPECT_TRUE(r10->isFirstNameChar(u':'));
    EXPECT_FALSE(r10->isFirstNCNameChar(u':'));
    EXPECT_FALSE(r10->isXMLLetter(u'_'));
    EXPECT_TRUE(r10->isPublicIdChar(u'-'));
    EXPECT_TRUE(r10->isAllSpaces(u" \t\n", 3));
    EXPECT_FALSE(r10->isAllSpaces(u" x", 2));
    EXPECT_TRUE(r10->containsWhiteSpace(u"a b", 3));
}

// ---------------------------------------------------------------------------
// Scanning primitives
// ---------------------------------------------------------------------------

TEST(XMLReaderTest, Names) {
    struct Case {
        const XMLCh* text;
        bool ok;
        const XMLCh* name;
        int colon;
    };
    const Case qnames[] = {
        {u"a: ", false, u"a:", 1},
        {u"a ", true, u"a", -1},
        {u"p:l>", true, u"p:l", 1},
        {u"pre:lo:c", true, u"pre:lo", 3},
        {u"1a", false, u"", -1},
        {u":a", false, u"", -1},
    };
    for (const Case& c : qnames) {
        SCOPED_TRACE(narrow(c.text));
        ReaderPtr r = internalReader(c.text);
        XMLBuffer buf;
        int colon = 99;
        EXPECT_EQ(c.ok, r->getQName(buf, &colon));
        EXPECT_EQ(Units(c.name), bufText(buf));
        EXPECT_EQ(c.colon, colon);
    }

    // U+F0000 is DB80 DC00: outside the name characters.
    const Units bigPair = {XMLCh(0xDB80), XMLCh(0xDC00)};
    ReaderPtr r = internalReader(u"x\U00010000y " + bigPair + u" ab" + bigPair + u" -tok. :n:c");
    XMLBuffer buf;
    EXPECT_TRUE(r->getName(buf, false));
    EXPECT_EQ(Units(u"x\U00010000y"), bufText(buf));
    EXPECT_EQ(5u, r->getColumnNumber());
    skipWS(*r);
    buf.reset();
    EXPECT_FALSE(r->getName(buf, false));  // U+F0000 cannot start a name
    XMLCh ch;
    r->getNextChar(ch);
    r->getNextChar(ch);
    skipWS(*r);
    buf.reset();
    EXPECT_TRUE(r->getName(buf, false));
    EXPECT_EQ(Units(u"ab"), bufText(buf));  // ... nor continue one
    r->getNextChar(ch);
    r->getNextChar(ch);
    skipWS(*r);
    buf.reset();
    EXPECT_FALSE(r->getName(buf, false));
    EXPECT_TRUE(r->getName(buf, true));  // a name token may start with '-'
    EXPECT_EQ(Units(u"-tok."), bufText(buf));
    skipWS(*r);
    buf.reset();
    EXPECT_TRUE(r->getName(buf, false));
    EXPECT_EQ(Units(u":n:c"), bufText(buf));

    ReaderPtr nc = internalReader(u"a:b");
    buf.reset();
    EXPECT_TRUE(nc->getNCName(buf));
    EXPECT_EQ(Units(u"a"), bufText(buf));

    // A name longer than the character buffer arrives whole.
    const Units longName(3 * XMLReader::kCharBufSize + 5, u'n');
    ReaderPtr l = sensedReader(utf8(longName + u"="));
    buf.reset();
    EXPECT_TRUE(l->getName(buf, false));
    EXPECT_EQ(longName, bufText(buf));
    EXPECT_EQ(longName.size() + 1, l->getColumnNumber());
}

TEST(XMLReaderTest, SpacesQuotesAndStrings) {
    ReaderPtr r = sensedReader(ascii(" \t\r\n x='v'\"q\"<!DOCTYPE>rest"));
    XMLBuffer buf;
    EXPECT_TRUE(r->getSpaces(buf));
    EXPECT_EQ(Units(u" \t\n "), bufText(buf));
    EXPECT_EQ(2u, r->getLineNumber());
    EXPECT_EQ(2u, r->getColumnNumber());
    buf.reset();
    EXPECT_TRUE(r->getUpToCharOrWS(buf, u'='));
    EXPECT_EQ(Units(u"x"), bufText(buf));
    EXPECT_FALSE(r->skippedSpace());
    EXPECT_TRUE(r->skippedChar(u'='));
    XMLCh q = 0;
    EXPECT_TRUE(r->skipIfQuote(q));
    EXPECT_EQ(u'\'', q);
    EXPECT_FALSE(r->skipIfQuote(q));
    EXPECT_TRUE(r->skippedChar(u'v'));
    EXPECT_TRUE(r->skippedChar(u'\''));
    EXPECT_TRUE(r->skipIfQuote(q));
    EXPECT_EQ(u'"', q);
    XMLCh ch;
    EXPECT_FALSE(r->getNextCharIfNot(u'q', ch));
    EXPECT_EQ(u'q', ch);
    EXPECT_TRUE(r->skippedChar(u'q'));
    EXPECT_TRUE(r->skippedChar(u'"'));
    EXPECT_TRUE(r->peekString(u"<!DOCTYPE"));
    EXPECT_FALSE(r->skippedString(u"<!DOCTYPX"));
    EXPECT_TRUE(r->skippedString(u"<!DOCTYPE"));
    EXPECT_EQ(19u, r->getColumnNumber());
    EXPECT_TRUE(r->peekNextChar(ch));
    EXPECT_EQ(u'>', ch);
    EXPECT_FALSE(r->skippedString(u">restmore"));  // more than is left
    EXPECT_TRUE(r->skippedString(u">rest"));
    EXPECT_FALSE(r->peekNextChar(ch));
    EXPECT_EQ(0, ch);
    bool skipped = true;
    EXPECT_FALSE(r->skipSpaces(skipped));
    EXPECT_FALSE(skipped);

    // peekNextChar reports CR as LF in an external entity only.
    ReaderPtr e = sensedReader(ascii("\rx"));
    EXPECT_TRUE(e->peekNextChar(ch));
    EXPECT_EQ(0x0A, ch);
    ReaderPtr i = internalReader(u"\rx");
    EXPECT_TRUE(i->peekNextChar(ch));
    EXPECT_EQ(0x0D, ch);
}

TEST(XMLReaderTest, StringsAcrossBufferRefills) {
    for (int delta = -4; delta <= 0; ++delta) {
        SCOPED_TRACE(delta);
        const Units lead(XMLReader::kCharBufSize + delta, u' ');
        ReaderPtr r = sensedReader(utf8(lead + u"<![CDATA[x"));
        skipWS(*r);
        EXPECT_TRUE(r->peekString(u"<![CDATA["));
        EXPECT_TRUE(r->skippedString(u"<![CDATA["));
        XMLCh ch;
        EXPECT_TRUE(r->getNextChar(ch));
        EXPECT_EQ(u'x', ch);
    }
    // A string longer than the buffer, compared piece by piece.
    const Units big = Units(XMLReader::kCharBufSize * 2 + 3, u'k') + u"!";
    ReaderPtr r = sensedReader(utf8(Units(100, u' ') + big + u"tail"));
    skipWS(*r);
    EXPECT_TRUE(r->skippedStringLong(big.c_str()));
    EXPECT_EQ(Units(u"tail"), drain(*r));
    ReaderPtr m = sensedReader(utf8(big.substr(0, big.size() - 1) + u"?"));
    EXPECT_FALSE(m->skippedStringLong(big.c_str()));
}

// An end tag's name and '>' are consumed together when both are buffered
// and match; otherwise nothing is consumed.
TEST(XMLReaderTest, NameAndCloseAreTakenTogetherOrNotAtAll) {
    struct Case {
        const char* text;
        const XMLCh* name;
        bool taken;
    };
    const Case cases[] = {
        {"abc>z", u"abc", true},  {"p:a>z", u"p:a", true}, {"abd>z", u"abc", false}, {"abc >z", u"abc", false},
        {"abcd>z", u"abc", false}, {"ab>z", u"abc", false},  {"abc", u"abc", false},   {"ab", u"abc", false},
        // Longer names go by groups of four units: a difference anywhere
        // in them counts.
        {"p:ab>z", u"p:ab", true}, {"p:ac>z", u"p:ab", false}, {"q:ab>z", u"p:ab", false},
        {"geo:pt>z", u"geo:pt", true}, {"geo:pu>z", u"geo:pt", false}, {"geo:qt>z", u"geo:pt", false},
        {"dc:title>z", u"dc:title", true}, {"dc:titld>z", u"dc:title", false}, {"dc:tItle>z", u"dc:title", false},
        {"p:discount>z", u"p:discount", true}, {"p:discounu>z", u"p:discount", false},
        {"p:discoXnt>z", u"p:discount", false}, {"p:discount >z", u"p:discount", false},
        {"p:discount", u"p:discount", false}, {"p:disc", u"p:discount", false},
        {"dc:identifier>z", u"dc:identifier", true}, {"dc:identifieR>z", u"dc:identifier", false},
        {"dc:Identifier>z", u"dc:identifier", false}, {"dc:identifier2>z", u"dc:identifier", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReaderPtr r = sensedReader(ascii(c.text));
        XMLCh ch;
        ASSERT_TRUE(r->peekNextChar(ch));
        const XMLSize_t len = XMLString::stringLen(c.name);
        EXPECT_EQ(c.taken, r->skippedNameAndClose(c.name, len));
        ASSERT_TRUE(r->peekNextChar(ch));
        EXPECT_EQ(c.taken ? u'z' : static_cast<XMLCh>(c.text[0]), ch);
        EXPECT_EQ(c.taken ? 1 + len + 1 : 1u, r->getColumnNumber());
    }
}

TEST(XMLReaderTest, PlainContentRuns) {
    ReaderPtr r = sensedReader(utf8(u"text \u00E9\t more&amp;<b>]]>\nx"));
    XMLBuffer buf;
    EXPECT_FALSE(r->movePlainContentChars(buf));  // nothing buffered yet
    XMLCh peek;
    EXPECT_TRUE(r->peekNextChar(peek));
    EXPECT_TRUE(r->movePlainContentChars(buf));
    EXPECT_EQ(Units(u"text \u00E9\t more"), bufText(buf));
    EXPECT_EQ(13u, r->getColumnNumber());
    EXPECT_FALSE(r->movePlainContentChars(buf));  // stops at '&'
    XMLCh ch;
    r->getNextChar(ch);
    EXPECT_TRUE(r->movePlainContentChars(buf));
    EXPECT_EQ(Units(u"text \u00E9\t moreamp;"), bufText(buf));
}

TEST(XMLReaderTest, PlainContentLinesTakeLineFeedsAlong) {
    ReaderPtr r = sensedReader(utf8(u"ab\n  cd\n\n e\r\nf&x"));
    XMLBuffer buf;
    XMLCh ch;
    ASSERT_TRUE(r->peekNextChar(ch));
    EXPECT_TRUE(r->movePlainContentLines(buf));
    EXPECT_EQ(Units(u"ab\n  cd\n\n e"), bufText(buf));
    EXPECT_EQ(4u, r->getLineNumber());
    EXPECT_EQ(3u, r->getColumnNumber());
    // A carriage return is left to the line-end handling.
    EXPECT_FALSE(r->movePlainContentLines(buf));
    ASSERT_TRUE(r->getNextChar(ch));
    EXPECT_EQ(u'\n', ch);
    EXPECT_EQ(5u, r->getLineNumber());
    EXPECT_TRUE(r->movePlainContentLines(buf));
    EXPECT_EQ(2u, r->getColumnNumber());
    ASSERT_TRUE(r->getNextChar(ch));
    EXPECT_EQ(u'&', ch);
}

// Indentation is scanned eight units at a time: wherever the line feeds,
// spaces and tabs fall in such a block, and however long the run, the run
// must end at the markup, every line feed must count, and the column must
// start again after the last one. Runs of text between them go along.
TEST(XMLReaderTest, PlainContentLinesCountLinesInAnyIndentation) {
    BlockScans scans;
    const char16_t* const runs[] = {
        u"\n", u"\n  ", u"\n    ", u"  \n", u"\n\n\n", u"\t\n \t\n ", u"\n        ", u"\n                 ",
        u"\n\n \n  \n   \n    ", u"text\n  more\n", u" a\n\t\tb \n", u"\n       \n x\n\n\n\n\n\n\n\n y",
    };
    for (const bool blocks : {true, false}) {
        scans.use(blocks);
        for (std::size_t which = 0; which < sizeof(runs) / sizeof(runs[0]); ++which) {
            const char16_t* const run = runs[which];
            // At every offset against the blocks, and with the markup both
            // far from and right at the buffer's end.
            for (std::size_t lead = 0; lead < 9; ++lead) {
                for (const bool tail : {true, false}) {
                    const Units body = Units(lead, u'a') + run;
                    const Units text = body + (tail ? u"<x/>0123456789" : u"<");
                    SCOPED_TRACE(testing::Message() << (blocks ? "blocks" : "units") << " run " << which << " lead "
                                                    << lead << (tail ? " tail" : " end"));
                    ReaderPtr r = internalReader(text);
                    XMLBuffer buf;
                    XMLCh ch;
                    ASSERT_TRUE(r->peekNextChar(ch));
                    ASSERT_TRUE(r->movePlainContentLines(buf));
                    EXPECT_EQ(body, bufText(buf));
                    XMLFileLoc line = 1, col = 1;
                    for (const XMLCh u : body) {
                        if (u == u'\n') {
                            ++line;
                            col = 1;
                        } else {
                            ++col;
                        }
                    }
                    EXPECT_EQ(line, r->getLineNumber());
                    EXPECT_EQ(col, r->getColumnNumber());
                    ASSERT_TRUE(r->getNextChar(ch));
                    EXPECT_EQ(u'<', ch);
                }
            }
        }
    }
}

TEST(XMLReaderTest, PlainAttributesAreTakenWholeOrNotAtAll) {
    struct Case {
        const char16_t* text;
        bool qualified;
        bool plain;
        const char16_t* name;
        int colon;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"a=\"v\"/>", true, true, u"a", -1, u"v"},
        {u"p:a='x y]'>", true, true, u"p:a", 1, u"x y]"},
        {u"a=\"it's\" b", false, true, u"a", -1, u"it's"},
        {u"n.m-1_=\"\"", false, true, u"n.m-1_", -1, u""},
        {u"\u00E9t\u00E9='\u4E2D'", true, true, u"\u00E9t\u00E9", -1, u"\u4E2D"},
        {u"p:a=\"v\"", false, false, nullptr, 0, nullptr},  // colon without namespaces
        {u"a =\"v\"", true, false, nullptr, 0, nullptr},
        {u"a= \"v\"", true, false, nullptr, 0, nullptr},
        {u"a=\"x&amp;\"", true, false, nullptr, 0, nullptr},
        {u"a=\"x\ty\"", true, false, nullptr, 0, nullptr},
        {u"a=\"x\ny\"", true, false, nullptr, 0, nullptr},
        {u"a=\"x\ry\"", true, false, nullptr, 0, nullptr},
        {u"a=\"<\"", true, false, nullptr, 0, nullptr},
        {u"a=\"\U00010000\"", true, false, nullptr, 0, nullptr},
        {u"a=\"v", true, false, nullptr, 0, nullptr},  // no closing quote
        {u"a=v", true, false, nullptr, 0, nullptr},
        {u"1a=\"v\"", true, false, nullptr, 0, nullptr},
        {u"a:=\"v\"", true, false, nullptr, 0, nullptr},
        {u"a:b:c=\"v\"", true, false, nullptr, 0, nullptr},
        {u"\U00010000=\"v\"", true, false, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        const Units text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        ReaderPtr r = sensedReader(utf8(Units(u" ") + c.text));
        ASSERT_TRUE(skipWS(*r));
        const XMLFileLoc col = r->getColumnNumber();
        XMLReader::PlainAttribute att{};
        ASSERT_EQ(c.plain, r->peekPlainAttribute(c.qualified, att));
        EXPECT_EQ(col, r->getColumnNumber());
        if (!c.plain) continue;
        EXPECT_EQ(Units(c.name), Units(att.name, att.nameLen));
        EXPECT_EQ(c.colon, att.colonPos);
        EXPECT_EQ(Units(c.value), Units(att.value, att.valueLen));
        EXPECT_EQ(att.nameLen + att.valueLen + 3, att.length);
        r->skipBufferedUnits(att.length);
        EXPECT_EQ(col + att.length, r->getColumnNumber());
        EXPECT_EQ(text.substr(att.length), drain(*r));
    }
    // An attribute cut by the end of the buffered characters is left alone.
    const Units value(XMLReader::kCharBufSize, u'v');
    ReaderPtr r = sensedReader(utf8(u"a='" + value + u"'"));
    XMLCh ch;
    ASSERT_TRUE(r->peekNextChar(ch));
    XMLReader::PlainAttribute att{};
    EXPECT_FALSE(r->peekPlainAttribute(true, att));
}

// Content and name runs are scanned several units at a time; wherever a unit
// stands in such a block, the run must end exactly where the version's table
// says, and the column must count every unit of it.
TEST(XMLReaderTest, RunsEndWhereTheTablesSay) {
    // Both the block tests and the unit-by-unit loops that serve hosts
    // without SSE2.
    BlockScans scans;
    for (const bool blocks : {true, false})
    for (const XMLReader::XMLVersion version : {XMLReader::Version1_0, XMLReader::Version1_1}) {
        scans.use(blocks);
        SCOPED_TRACE(blocks ? "blocks" : "units");
        SCOPED_TRACE(version);
        ReaderOptions o;
        o.version = version;
        const bool v11 = version == XMLReader::Version1_1;

        // Every unit, after 0 to 10 plain characters.
        Units text;
        for (unsigned u = 0; u <= 0xFFFF; ++u) {
            text.append(u % 11, u'a');
            text.push_back(static_cast<XMLCh>(u));
        }
        ReaderPtr r = internalReader(text, o);
        XMLBuffer buf;
        Units got;
        std::vector<bool> stoppedAt;
        XMLFileLoc col = r->getColumnNumber();
        for (;;) {
            if (!r->charsLeftInBuffer() && !r->refreshCharBuffer()) break;
            buf.reset();
            if (r->movePlainContentChars(buf)) {
                got += bufText(buf);
                // No line end is plain, so the column moves by the run.
                ASSERT_EQ(col + buf.getLen(), r->getColumnNumber());
                col = r->getColumnNumber();
                continue;
            }
            XMLCh ch;
            ASSERT_TRUE(r->getNextChar(ch));
            stoppedAt.resize(got.size() + 1);
            stoppedAt[got.size()] = true;
            got.push_back(ch);
            col = r->getColumnNumber();
        }
        ASSERT_EQ(text, got);
        stoppedAt.resize(got.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool plain = v11 ? XMLChar1_1::isPlainContentChar(text[i]) : XMLChar1_0::isPlainContentChar(text[i]);
            ASSERT_NE(plain, stoppedAt[i]) << "unit " << std::hex << text[i];
        }

        // Names: every unit but the surrogates after a start and 0 to 10
        // name characters, then a space.
        Units names;
        std::vector<XMLCh> tails;
        for (unsigned u = 0; u <= 0xFFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            names.push_back(u'n');
            names.append(tails.size() % 11, u'b');
            names.push_back(static_cast<XMLCh>(u));
            names.push_back(u' ');
            tails.push_back(static_cast<XMLCh>(u));
        }
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind);
            ReaderPtr nr = internalReader(names, o);
            for (std::size_t k = 0; k < tails.size(); ++k) {
                const XMLCh u = tails[k];
                buf.reset();
                const XMLFileLoc before = nr->getColumnNumber();
                bool ok;
                bool inName;
                if (kind == 0) {
                    ok = nr->getName(buf, false);
                    inName = v11 ? XMLChar1_1::isNameChar(u) : XMLChar1_0::isNameChar(u);
                } else if (kind == 1) {
                    ok = nr->getNCName(buf);
                    inName = v11 ? XMLChar1_1::isNCNameChar(u) : XMLChar1_0::isNCNameChar(u);
                } else {
                    int colon = 0;
                    ok = nr->getQName(buf, &colon);
                    inName = v11 ? XMLChar1_1::isNCNameChar(u) : XMLChar1_0::isNCNameChar(u);
                    if (u == u':') {
                        // "nbb:" followed by a space: no local part.
                        EXPECT_FALSE(ok) << k;
                        EXPECT_EQ(static_cast<int>(1 + k % 11), colon) << k;
                        inName = true;
                        ok = true;
                    } else {
                        EXPECT_EQ(-1, colon) << k;
                    }
                }
                ASSERT_TRUE(ok) << k;
                const std::size_t expectLen = 1 + k % 11 + (inName ? 1 : 0);
                ASSERT_EQ(expectLen, buf.getLen()) << "unit " << std::hex << u;
                ASSERT_EQ(before + expectLen, nr->getColumnNumber()) << k;
                // Past the rest of the item: the unit if it was left, and the space.
                XMLCh ch;
                if (!inName) {
                    ASSERT_TRUE(nr->getNextChar(ch));
                }
                ASSERT_TRUE(nr->getNextChar(ch));
                ASSERT_EQ(u' ', ch) << k;
            }
        }
    }
}

// Attribute value runs hold the characters a value keeps as they are: no
// closing quote, reference, '<', tab or line end, surrogate or character the
// version rejects; the space and ']' belong to them.
TEST(XMLReaderTest, AttributeValueRunsEndAtEachSpecialCharacter) {
    BlockScans scans;
    for (const bool blocks : {true, false})
    for (const XMLReader::XMLVersion version : {XMLReader::Version1_0, XMLReader::Version1_1})
    for (const XMLCh quote : {u'"', u'\''}) {
        scans.use(blocks);
        SCOPED_TRACE(blocks ? "blocks" : "units");
        SCOPED_TRACE(version);
        SCOPED_TRACE(static_cast<char>(quote));
        ReaderOptions o;
        o.version = version;
        const bool v11 = version == XMLReader::Version1_1;
        const auto expectPlain = [&](const XMLCh u) {
            if (u == u' ') return true;
            const bool xmlChar = v11 ? XMLChar1_1::isXMLChar(u) : XMLChar1_0::isXMLChar(u);
            const bool space = v11 ? XMLChar1_1::isWhitespace(u) : XMLChar1_0::isWhitespace(u);
            return xmlChar && !space && u != u'&' && u != u'<' && u != quote && u != 0x85 && u != 0x2028 &&
                   !(u >= 0xD800 && u <= 0xDFFF);
        };

        // Every unit, after 0 to 10 plain characters.
        Units text;
        for (unsigned u = 0; u <= 0xFFFF; ++u) {
            text.append(u % 11, u % 3 ? u'a' : u' ');
            text.push_back(static_cast<XMLCh>(u));
        }
        ReaderPtr r = internalReader(text, o);
        XMLBuffer buf;
        Units got;
        std::vector<bool> stoppedAt;
        for (;;) {
            if (!r->charsLeftInBuffer() && !r->refreshCharBuffer()) break;
            buf.reset();
            const XMLFileLoc col = r->getColumnNumber();
            if (r->movePlainAttChars(buf, quote)) {
                got += bufText(buf);
                ASSERT_EQ(col + buf.getLen(), r->getColumnNumber());
                continue;
            }
            EXPECT_EQ(0u, buf.getLen());
            XMLCh ch;
            ASSERT_TRUE(r->getNextChar(ch));
            stoppedAt.resize(got.size() + 1);
            stoppedAt[got.size()] = true;
            got.push_back(ch);
        }
        ASSERT_EQ(text, got);
        stoppedAt.resize(got.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            ASSERT_NE(expectPlain(text[i]), stoppedAt[i]) << "unit " << std::hex << text[i];
    }
}

TEST(XMLReaderTest, AttributeValueRunsStopAtTheBufferEnd) {
    const Units value = Units(XMLReader::kCharBufSize * 2 + 5, u'v') + u"] w";
    ReaderPtr r = sensedReader(utf8(u"'" + value + u"'/>"));
    XMLCh ch;
    ASSERT_TRUE(r->skipIfQuote(ch));
    XMLBuffer buf;
    int runs = 0;
    for (;;) {
        const XMLSize_t before = buf.getLen();
        if (r->movePlainAttChars(buf, u'\'')) {
            ++runs;
            ASSERT_GT(buf.getLen(), before);
            // A run ends at the quote or where the buffered characters end.
            if (r->charsLeftInBuffer()) {
                XMLCh next;
                ASSERT_TRUE(r->peekNextChar(next));
                EXPECT_EQ(u'\'', next);
            }
            continue;
        }
        // Nothing buffered, or the quote: one character, refilling if need be.
        ASSERT_TRUE(r->getNextChar(ch));
        if (ch == u'\'') break;
        buf.append(ch);
    }
    EXPECT_EQ(value, bufText(buf));
    EXPECT_GE(runs, 3);
    EXPECT_EQ(1u, r->getLineNumber());
    EXPECT_EQ(value.size() + 3, r->getColumnNumber());
    EXPECT_EQ(Units(u"/>"), drain(*r));
    // Nothing moves at the quote itself or at the end of the entity.
    ReaderPtr q = sensedReader(utf8(u"\"x\"'"));
    ASSERT_TRUE(q->skipIfQuote(ch));
    EXPECT_TRUE(q->movePlainAttChars(buf, u'"'));
    EXPECT_FALSE(q->movePlainAttChars(buf, u'"'));
    ASSERT_TRUE(q->getNextChar(ch));
    EXPECT_TRUE(q->movePlainAttChars(buf, u'"'));  // the other quote is data
    EXPECT_FALSE(q->movePlainAttChars(buf, u'"'));
    EXPECT_FALSE(q->getNextChar(ch));
}

TEST(XMLReaderTest, ParameterEntityOutsideALiteralIsPaddedWithSpaces) {
    ReaderOptions o;
    o.type = XMLReader::ParameterEntity;
    o.refFrom = XMLReader::OutsideLiteral;
    ReaderPtr r = internalReader(u"<!ENTITY>", o);
    EXPECT_EQ(Units(u" <!ENTITY> "), drain(*r));
    // An external one, with a text declaration decoded by itself first.
    ReaderPtr e = sensedReader(ascii("<?xml encoding='UTF-8'?><!ELEMENT>"), o);
    EXPECT_EQ(Units(u" <?xml encoding='UTF-8'?>"), readPastDecl(*e));
    EXPECT_TRUE(e->setEncoding(u"UTF-8"));
    EXPECT_EQ(Units(u"<!ELEMENT> "), drain(*e));
    // Inside a literal there is no padding.
    o.refFrom = XMLReader::InsideLiteral;
    ReaderPtr l = internalReader(u"v", o);
    EXPECT_EQ(Units(u"v"), drain(*l));
}

TEST(XMLReaderTest, IdentityAndSettings) {
    ReaderPtr r = sensedReader(ascii("<a/>"));
    EXPECT_EQ(Units(u"pub"), Units(r->getPublicId()));
    EXPECT_EQ(Units(u"sys.xml"), Units(r->getSystemId()));
    EXPECT_EQ(XMLReader::ExternalSource, r->getSource());
    EXPECT_EQ(XMLReader::GeneralEntity, r->getType());
    EXPECT_EQ(XMLReader::OutsideLiteral, r->getRefFrom());
    EXPECT_FALSE(r->getThrowAtEnd());
    r->setThrowAtEnd(true);
    EXPECT_TRUE(r->getThrowAtEnd());
    r->setReaderNum(7);
    EXPECT_EQ(7u, r->getReaderNum());
    EXPECT_EQ(1u, r->getLineNumber());
    EXPECT_EQ(1u, r->getColumnNumber());
    // Empty input: no characters at all.
    ReaderPtr e = sensedReader(Bytes());
    XMLCh ch;
    EXPECT_FALSE(e->getNextChar(ch));
    EXPECT_TRUE(e->getNoMoreFlag());
}

// Random text, random stream pieces and a random mix of primitives, with
// now and then a bad byte inside or a cut at the end: any exception may
// come, but nothing may read outside the buffers (the sanitizers watch) and
// lines only move forward.
TEST(XMLReaderTest, RandomInputAndPrimitivesStayInBounds) {
    std::mt19937 rng(20261220);
    const std::vector<Bytes> tokens = {
        ascii("<"), ascii(">"), ascii("a"), ascii("name"), ascii(":"), ascii(" "), ascii("="), ascii("'"),
        ascii("\""), ascii("&"), ascii(";"), ascii("\r"), ascii("\n"), ascii("\r\n"), ascii("\t"),
        ascii("<?xml"), ascii("version"), utf8(u"\u00E9"), utf8(u"\u4E2D"), utf8(u"\U00010000"),
        utf8(u"\u0085"), utf8(u"\u2028"), utf8(u"\uFFFD")};
    const std::size_t sizes[] = {1, 7, 100, XMLReader::kCharBufSize - 1, XMLReader::kCharBufSize + 3,
                                 XMLReader::kRawBufSize + 1};
    int completed = 0;
    for (int round = 0; round < 60; ++round) {
        const std::size_t size = sizes[round % 6] + rng() % 5;
        Bytes bytes;
        if (round % 3 == 0) bytes = ascii("<?xml version='1.0'?>");
        while (bytes.size() < size) {
            const Bytes& t = tokens[rng() % tokens.size()];
            bytes.insert(bytes.end(), t.begin(), t.end());
        }
        if (round % 5 == 1) bytes[rng() % bytes.size()] = 0xFF;
        if (round % 5 == 2) bytes = bytes + Bytes{0xF0, 0x90};
        ReaderOptions o;
        o.chunk = (round % 4 == 0) ? 0 : 1 + rng() % 5000;
        o.version = (round % 2) ? XMLReader::Version1_1 : XMLReader::Version1_0;
        o.type = (round % 7 == 0) ? XMLReader::ParameterEntity : XMLReader::GeneralEntity;
        SCOPED_TRACE(round);
        const XMLExcepts::Codes code = codeOf([&] {
            ReaderPtr r = sensedReader(bytes, o);
            XMLBuffer buf;
            XMLCh ch;
            XMLFileLoc lastLine = 1;
            for (int step = 0; step < 200000 && !r->getNoMoreFlag(); ++step) {
                buf.reset();
                int colon = 0;
                bool skipped = false;
                XMLReader::PlainAttribute att{};
                switch (rng() % 14) {
                    case 12:
                        if (r->peekPlainAttribute(rng() % 2, att)) {
                            ASSERT_LE(att.length, r->charsLeftInBuffer());
                            r->skipBufferedUnits(att.length);
                        }
                        break;
                    case 13: r->movePlainContentLines(buf); break;
                    case 0: r->getName(buf, rng() % 2); break;
                    case 1: r->getQName(buf, &colon); break;
                    case 2: r->getSpaces(buf); break;
                    case 3: r->skipSpaces(skipped, false); break;
                    case 4: r->getUpToCharOrWS(buf, u'='); break;
                    case 5: r->movePlainContentChars(buf); break;
                    case 6: r->skippedString(u"<?xml"); break;
                    case 7: r->peekString(u"version"); break;
                    case 8: r->skippedChar(u'\''); break;
                    case 9: r->skipIfQuote(ch); break;
                    case 10: r->peekNextChar(ch); break;
                    default:
                        for (int k = 0; k < 50; ++k) r->getNextChar(ch);
                        break;
                }
                ASSERT_GE(r->getLineNumber(), lastLine);
                lastLine = r->getLineNumber();
                r->getSrcOffset();
            }
        });
        if (code == XMLExcepts::NoError) ++completed;
    }
    // Most rounds hold no bad bytes and run to their end.
    EXPECT_GE(completed, 30);
}

}  // namespace
