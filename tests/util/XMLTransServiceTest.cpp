/*
 * Tests how transcoders are found by name or by recognizer slot, and how they convert between
 * bytes and UTF-16. Requests go through the shared transcoding service, which answers with a
 * transcoder and a result code. The conversions then run through decode and encode, which report
 * the text or bytes made, the input consumed and, for decoding, the size of each character. Later
 * tests cover the whole-string helpers and the local code page transcoder, where the caller also
 * has to free what it is given.
 */
#include "TranscodeTestSupport.hpp"

#include <tavrin/util/EncodingValidator.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/TranscodeFromStr.hpp>
#include <tavrin/util/TranscodeToStr.hpp>
#include <tavrin/util/Transcoders/IConv/IConvTransService.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XML88591Transcoder.hpp>

#include <cstring>

using namespace transcode_test;

namespace {

XMLTransService& service() { return *XMLPlatformUtils::fgTransService; }

Units nameOf(const TranscoderPtr& t) { return Units(t->getEncodingName()); }

// Restores the strict-IANA switch after a test.
struct StrictIANA {
    explicit StrictIANA(bool on) { XMLPlatformUtils::strictIANAEncoding(on); }
    // Running in the destructor, this also happens when a failed ASSERT leaves the test early. It
    // sets the switch to false and not to a saved value, so a nested guard would end strict mode
    // for the outer one too.
    ~StrictIANA() { XMLPlatformUtils::strictIANAEncoding(false); }
};

}  // namespace

TEST(XMLTransServiceTest, ServiceIdentity) {
    EXPECT_EQ(Units(u"IConv"), Units(service().getId()));
    EXPECT_TRUE(service().supportsSrcOfs());
    EXPECT_EQ(0, service().compareIString(u"utf-8", u"UTF-8"));
    // The first ten characters differ only in case; x and y sit at index 10. A limit of 10
    // therefore compares equal and a limit of 11 does not.
    EXPECT_EQ(0, service().compareNIString(u"ISO-8859-1x", u"iso-8859-1y", 10));
    EXPECT_NE(0, service().compareNIString(u"ISO-8859-1x", u"iso-8859-1y", 11));
    // The array gives a writable copy, because the case functions change the text in place.
    XMLCh buf[] = u"Latin-\u00E9";
    service().upperCase(buf);
    EXPECT_EQ(Units(u"LATIN-\u00C9"), Units(buf));
    service().lowerCase(buf);
    EXPECT_EQ(Units(u"latin-\u00E9"), Units(buf));
}

TEST(XMLTransServiceTest, BuiltInNamesIgnoreCase) {
    struct Case {
        const XMLCh* asked;
        const XMLCh* mapName;
    };
    const Case cases[] = {
        {u"utf-8", u"UTF-8"},          {u"Utf8", u"UTF8"},
        {u"us-ascii", u"US-ASCII"},    {u"ascii", u"ASCII"},
        {u"iso-8859-1", u"ISO-8859-1"}, {u"Latin1", u"LATIN1"},
        {u"l1", u"L1"},                {u"cp819", u"CP819"},
        {u"utf-16le", u"UTF-16LE"},    {u"utf-16 (be)", u"UTF-16 (BE)"},
        {u"ucs-2", u"UCS-2"},          {u"utf-32", u"UTF-32"},
        {u"ucs-4le", u"UCS-4LE"},      {u"ebcdic-cp-us", u"EBCDIC-CP-US"},
        {u"ibm1047", u"IBM1047"},      {u"cp01140", u"CP01140"},
        {u"windows-1252", u"WINDOWS-1252"}, {u"tavrin-xmlch", u"TAVRIN-XMLCH"},
    };
    for (const Case& c : cases) {
        // Starting from a failure value proves that the call itself writes Success.
        XMLTransService::Codes code = XMLTransService::ServiceFailure;
        TranscoderPtr t = makeTranscoder(c.asked, &code);
        ASSERT_TRUE(t) << std::string(c.mapName, c.mapName + XMLString::stringLen(c.mapName));
        EXPECT_EQ(XMLTransService::Success, code);
        // The transcoder reports the registered spelling, not the one asked for: "Utf8" comes back
        // as "UTF8".
        EXPECT_EQ(Units(c.mapName), nameOf(t));
    }
}

TEST(XMLTransServiceTest, StrictIANAUsesExactRegistryNames) {
    ASSERT_NE(nullptr, EncodingValidator::instance());
    EXPECT_EQ(791u, EncodingValidator::fgEncodingNameCount);
    EXPECT_TRUE(EncodingValidator::instance()->isValidEncoding(u"UTF-8"));
    EXPECT_TRUE(EncodingValidator::instance()->isValidEncoding(u""));
    EXPECT_TRUE(EncodingValidator::instance()->isValidEncoding(u"Extended_UNIX_Code_Packed_Format_for_Japanese"));
    EXPECT_FALSE(EncodingValidator::instance()->isValidEncoding(u"utf-8"));
    EXPECT_FALSE(EncodingValidator::instance()->isValidEncoding(nullptr));

    // Confirms that strict mode is off at this point, so the checks below see the effect of the
    // guard.
    EXPECT_FALSE(XMLPlatformUtils::isStrictIANAEncoding());
    StrictIANA strict(true);
    EXPECT_TRUE(XMLPlatformUtils::isStrictIANAEncoding());
    EXPECT_TRUE(XMLTransService::isStrictIANAEncoding());

    XMLTransService::Codes code = XMLTransService::ServiceFailure;
    EXPECT_TRUE(makeTranscoder(u"UTF-8", &code));
    EXPECT_EQ(XMLTransService::Success, code);
    // Strict mode compares names exactly. The same lower-case name is accepted by
    // BuiltInNamesIgnoreCase, where the switch is off.
    EXPECT_FALSE(makeTranscoder(u"utf-8", &code));
    EXPECT_EQ(XMLTransService::EncodingNotSupported, code);
    // Registered with the registry's spelling, served by iconv.
    EXPECT_TRUE(makeTranscoder(u"Shift_JIS", &code));
    EXPECT_FALSE(makeTranscoder(u"SHIFT_JIS", &code));
    EXPECT_EQ(XMLTransService::EncodingNotSupported, code);
}

TEST(XMLTransServiceTest, UnknownAndOverlongNames) {
    XMLTransService::Codes code = XMLTransService::Success;
    EXPECT_FALSE(makeTranscoder(u"X-NO-SUCH-ENCODING", &code));
    EXPECT_EQ(XMLTransService::EncodingNotSupported, code);

    const Units huge(3000, u'A');
    EXPECT_FALSE(makeTranscoder(huge.c_str(), &code));
    // A name of 3000 units gives ServiceFailure, a different code from the one for a name that is
    // merely unknown.
    EXPECT_EQ(XMLTransService::ServiceFailure, code);

    // This overload takes a narrow name, and the block size passed in must be kept by the
    // transcoder.
    TranscoderPtr fromChar(service().makeNewTranscoderFor("latin-1", code, 512));
    ASSERT_TRUE(fromChar);
    EXPECT_EQ(512u, fromChar->getBlockSize());
}

// Names come from documents; nothing but a plain charset name reaches iconv.
TEST(XMLTransServiceTest, HostileNamesAreRejected) {
    // In common iconv implementations a // suffix selects conversion options, so such a name is
    // more than a charset name. Other entries hold a path, a trailing space or a non-ASCII letter.
    const XMLCh* const names[] = {u"UTF-8//TRANSLIT", u"ISO-8859-2//IGNORE", u"../x", u"/etc/passwd",
                                  u"KOI8-R ", u"", u"SJIS\u00E9",
                                  u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    for (const XMLCh* n : names) {
        XMLTransService::Codes code = XMLTransService::Success;
        EXPECT_FALSE(makeTranscoder(n, &code));
        EXPECT_EQ(XMLTransService::EncodingNotSupported, code);
        // The filter is asked directly as well, because an acceptable but unknown name would give
        // the same result code.
        EXPECT_FALSE(IConvTransService::isAcceptableName(n));
    }
    // Colons, underscores and parentheses occur in real charset names, so the filter has to let
    // them through.
    EXPECT_TRUE(IConvTransService::isAcceptableName(u"ISO_8859-1:1987"));
    EXPECT_TRUE(IConvTransService::isAcceptableName(u"NF_Z_62-010_(1973)"));
}

TEST(XMLTransServiceTest, RecognizerSlots) {
    // The order must match the enumerators of XMLRecognizer::Encodings, since the loop index is
    // cast to that type.
    const XMLCh* const names[] = {u"EBCDIC", u"UCS-4 (BE)", u"UCS-4 (LE)", u"US-ASCII",
                                  u"UTF-8", u"UTF-16 (BE)", u"UTF-16 (LE)", u"TAVRIN-XMLCH"};
    for (int i = 0; i < 8; ++i) {
        XMLTransService::Codes code = XMLTransService::ServiceFailure;
        TranscoderPtr t(service().makeNewTranscoderFor(XMLRecognizer::Encodings(i), code, 1024));
        ASSERT_TRUE(t) << i;
        EXPECT_EQ(XMLTransService::Success, code);
        EXPECT_EQ(Units(names[i]), nameOf(t));
    }
    TranscoderPtr ebcdic(nullptr);
    {
        XMLTransService::Codes code;
        ebcdic.reset(service().makeNewTranscoderFor(XMLRecognizer::Ebcdic, code, 64));
    }
    // In EBCDIC these five bytes spell the start of an XML declaration; read as ASCII they would
    // not.
    EXPECT_EQ(Units(u"<?xml"), decode(*ebcdic, {0x4C, 0x6F, 0xA7, 0x94, 0x93}).text);

    XMLTransService::Codes code = XMLTransService::Success;
    // Slot 8 lies one past the table above, and must give null with ServiceFailure.
    EXPECT_EQ(nullptr, service().makeNewTranscoderFor(XMLRecognizer::Encodings(8), code, 1024));
    EXPECT_EQ(XMLTransService::ServiceFailure, code);
}

TEST(XMLTransServiceTest, IConvServedEncodingsReportCharacterSizes) {
    struct Case {
        const XMLCh* name;
        Bytes bytes;
        Units text;
        // One entry for each UTF-16 unit, giving the bytes it came from. A surrogate pair puts the
        // whole size on its first unit and 0 on the second, as in the GB18030 row: 1, 4, 0. The
        // entries add up to the bytes eaten, here 5.
        std::vector<unsigned> sizes;
    };
    const Case cases[] = {
        // "A", hiragana a, halfwidth katakana a
        {u"Shift_JIS", {0x41, 0x82, 0xA0, 0xB1}, u"A\u3042\uFF71", {1, 2, 1}},
        // hiragana a, a JIS X 0212 character (three bytes), "B"
        {u"EUC-JP", {0xA4, 0xA2, 0x8F, 0xB0, 0xA1, 0x42}, u"\u3042\u4E02B", {2, 3, 1}},
        {u"ISO-8859-2", {0xA1, 0x41, 0xF9}, u"\u0104A\u016F", {1, 1, 1}},
        {u"KOI8-R", {0xC1, 0xE1, 0x20}, u"\u0430\u0410 ", {1, 1, 1}},
        {u"GB18030", {0x41, 0x90, 0x30, 0x81, 0x30}, u"A\U00010000", {1, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + XMLString::stringLen(c.name)));
        XMLTransService::Codes code = XMLTransService::ServiceFailure;
        TranscoderPtr t = makeTranscoder(c.name, &code);
        ASSERT_TRUE(t);
        EXPECT_EQ(XMLTransService::Success, code);
        EXPECT_EQ(Units(c.name), nameOf(t));

        const Decoded d = decode(*t, c.bytes);
        EXPECT_EQ(c.text, d.text);
        EXPECT_EQ(c.sizes, d.sizes);
        EXPECT_EQ(c.bytes.size(), d.eaten);

        // Encodes the expected text and not the decoded one, so a decoding error cannot spoil this
        // half. Here eaten counts UTF-16 units, not bytes.
        const Encoded e = encode(*t, c.text);
        EXPECT_EQ(c.bytes, e.bytes);
        EXPECT_EQ(c.text.size(), e.eaten);
    }
}

TEST(XMLTransServiceTest, IConvPartialAndMalformedInput) {
    TranscoderPtr sjis = makeTranscoder(u"Shift_JIS");
    ASSERT_TRUE(sjis);

    // A lead byte at the end is left for the next call.
    Decoded d = decode(*sjis, {0x41, 0x82});
    EXPECT_EQ(Units(u"A"), d.text);
    EXPECT_EQ(1u, d.eaten);
    // A two-byte character with one unit of room is fine; the next waits.
    d = decode(*sjis, {0x82, 0xA0, 0x82, 0xA2}, 1);
    EXPECT_EQ(Units(u"\u3042"), d.text);
    EXPECT_EQ(2u, d.eaten);

    // A lead byte with a bad trailing byte is a bad sequence; a byte that
    // cannot start a character is a bad code point.
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence,
              codeOf<TranscodingException>([&] { decode(*sjis, {0x82, 0x20}); }));
    EXPECT_EQ(XMLExcepts::CodePoint0xInvalidEncoding,
              codeOf<TranscodingException>([&] { decode(*sjis, {0x41, 0xFD}); }));

    TranscoderPtr koi = makeTranscoder(u"KOI8-R");
    ASSERT_TRUE(koi);
    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { encode(*koi, u"\u3042"); }));
    // With this option an unrepresentable character becomes a question mark and conversion
    // continues; the call above, without it, throws.
    Encoded e = encode(*koi, u"a\u3042b", XMLTranscoder::ReplaceUnrepresentable);
    EXPECT_EQ((Bytes{'a', '?', 'b'}), e.bytes);
    e = encode(*koi, Units(u"a") + XMLCh(0xDC00), XMLTranscoder::ReplaceUnrepresentable);
    EXPECT_EQ((Bytes{'a', '?'}), e.bytes);
    // Output room is respected.
    e = encode(*sjis, u"\u3042\u3044", XMLTranscoder::ThrowOnUnrepresentable, 3);
    EXPECT_EQ((Bytes{0x82, 0xA0}), e.bytes);
    EXPECT_EQ(1u, e.eaten);

    EXPECT_TRUE(koi->canTranscodeTo(0x0430));
    EXPECT_FALSE(koi->canTranscodeTo(0x3042));
}

// A stateful encoding: every call's output ends in the initial state, and
// shift sequences count towards the character they introduce.
TEST(XMLTransServiceTest, IConvStatefulEncoding) {
    TranscoderPtr jis = makeTranscoder(u"ISO-2022-JP");
    ASSERT_TRUE(jis);
    // ESC $ B switches to the two-byte Japanese set and ESC ( B switches back to ASCII.
    const Bytes bytes = {'a', 0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'B', 'b'};
    const Encoded e = encode(*jis, u"a\u3042b");
    EXPECT_EQ(bytes, e.bytes);
    // Nothing follows the character, yet the closing ESC ( B must still be written.
    const Encoded one = encode(*jis, u"\u3042");
    EXPECT_EQ((Bytes{0x1B, '$', 'B', 0x24, 0x22, 0x1B, '(', 'B'}), one.bytes);

    const Decoded d = decode(*jis, bytes);
    EXPECT_EQ(Units(u"a\u3042b"), d.text);
    // The letter a takes 1 byte, the kana 3 for its escape plus 2, and b 3 for its escape plus 1,
    // which makes all 10 bytes.
    EXPECT_EQ((std::vector<unsigned>{1, 5, 4}), d.sizes);
    EXPECT_EQ(bytes.size(), d.eaten);
}

TEST(XMLTransServiceTest, AddEncodingRegistersAName) {
    // The name stays registered after this test, which neither removes it nor frees the mapping
    // object. A new name should therefore not clash with one used elsewhere.
    XMLTransService::addEncoding(u"X-MY-LATIN", new ENameMapFor<XML88591Transcoder>(u"X-MY-LATIN"));
    XMLTransService::Codes code = XMLTransService::ServiceFailure;
    TranscoderPtr t = makeTranscoder(u"x-my-latin", &code);
    ASSERT_TRUE(t);
    EXPECT_EQ(Units(u"X-MY-LATIN"), nameOf(t));
    EXPECT_EQ(Units(u"\u00E9"), decode(*t, {0xE9}).text);
}

TEST(XMLTransServiceTest, TranscodeToStr) {
    TranscodeToStr utf8(u"h\u00E9llo", "UTF-8");
    ASSERT_EQ(6u, utf8.length());
    // The accented letter takes two bytes, giving a length of 6. The comparison covers four more
    // zero bytes, which terminate the result even when read as 32-bit units and are not part of
    // the length.
    EXPECT_EQ(0, std::memcmp(utf8.str(), "h\xC3\xA9llo\0\0\0\0", 10));

    // The explicit length of 1 stops after the first letter, so b must not appear in the output.
    TranscodeToStr utf16(u"ab", 1, "UTF-16LE");
    ASSERT_EQ(2u, utf16.length());
    EXPECT_EQ(0, std::memcmp(utf16.str(), "a\0\0\0\0\0", 6));

    // Output that outgrows twice the input length.
    const Units cjk(50, u'\u3042');
    TranscodeToStr grown(cjk.c_str(), "UTF-8");
    EXPECT_EQ(150u, grown.length());

    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([] { TranscodeToStr bad(u"\u00E9", "US-ASCII"); }));
    EXPECT_EQ(XMLExcepts::UnableCreateConverterEncoding,
              codeOf<TranscodingException>([] { TranscodeToStr bad(u"x", "X-NO-SUCH-ENCODING"); }));
    // A trailing high surrogate can never be finished.
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence, codeOf<TranscodingException>([] {
                  const XMLCh text[] = {u'a', 0xD800, 0};
                  TranscodeToStr bad(text, "UTF-8");
              }));

    TranscodeToStr adopted(u"xyz", "ISO-8859-1");
    // After adopt the object no longer holds the buffer, and the caller must return it to the
    // platform memory manager. The zero bytes at the end are still there.
    XMLByte* bytes = adopted.adopt();
    EXPECT_EQ(nullptr, adopted.str());
    EXPECT_EQ(0, std::memcmp(bytes, "xyz\0\0\0\0", 7));
    XMLPlatformUtils::fgMemoryManager->deallocate(bytes);
}

TEST(XMLTransServiceTest, TranscodeFromStr) {
    const XMLByte utf8[] = {'h', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80};
    TranscodeFromStr text(utf8, sizeof(utf8), "UTF-8");
    EXPECT_EQ(Units(u"h\u00E9\U0001F600"), Units(text.str()));
    // Length counts UTF-16 units: one each for the first two characters and two for the emoji,
    // whose four bytes become a surrogate pair.
    EXPECT_EQ(4u, text.length());

    const XMLByte ucs4[] = {0, 0, 0, 0x41, 0, 0x01, 0xF6, 0x00, 0, 0x01, 0xF6, 0x01};
    TranscodeFromStr wide(ucs4, sizeof(ucs4), "UCS-4BE");
    EXPECT_EQ(Units(u"A\U0001F600\U0001F601"), Units(wide.str()));

    TranscodeFromStr empty(utf8, 0, "UTF-8");
    EXPECT_EQ(0u, empty.length());
    // Empty input must still give a terminated string, as a null pointer could not be turned into
    // Units.
    EXPECT_EQ(Units(), Units(empty.str()));

    // The last two bytes begin a three-byte character. A block decoder can leave them for its next
    // call, but here the input is complete, so they are an error.
    const XMLByte truncated[] = {'a', 0xE2, 0x82};
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence, codeOf<TranscodingException>([&] {
                  TranscodeFromStr bad(truncated, sizeof(truncated), "UTF-8");
              }));

    TranscodeFromStr adopted(utf8, 1, "UTF-8");
    XMLCh* owned = adopted.adopt();
    EXPECT_EQ(Units(u"h"), Units(owned));
    // The release call takes the address of the pointer, unlike the deallocate call used for
    // adopted bytes.
    XMLString::release(&owned);
}

TEST(XMLTransServiceTest, LocalCodePageIsUTF8) {
    // The test owns the transcoder and deletes it at the end. Strings it returns come from the
    // memory manager passed in and are freed through that.
    XMLLCPTranscoder* lcp = service().makeNewLCPTranscoder(XMLPlatformUtils::fgMemoryManager);
    ASSERT_NE(nullptr, lcp);
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;

    char* narrow = lcp->transcode(u"h\u00E9\U0001F600", mm);
    EXPECT_STREQ("h\xC3\xA9\xF0\x9F\x98\x80", narrow);
    EXPECT_EQ(7u, lcp->calcRequiredSize(u"h\u00E9\U0001F600", mm));
    XMLCh* wide = lcp->transcode(narrow, mm);
    EXPECT_EQ(Units(u"h\u00E9\U0001F600"), Units(wide));
    // Both sizes leave out the terminator: 1+2+4 bytes for the narrow form, 1+1+2 units for the
    // wide one.
    EXPECT_EQ(4u, lcp->calcRequiredSize(narrow, mm));
    mm->deallocate(narrow);
    mm->deallocate(wide);

    // The cast picks the overload, since a bare nullptr would fit both. Null input gives null
    // back.
    EXPECT_EQ(nullptr, lcp->transcode(static_cast<const char*>(nullptr), mm));
    EXPECT_EQ(nullptr, lcp->transcode(static_cast<const XMLCh*>(nullptr), mm));

    // Malformed input and unpaired surrogates become U+FFFD.
    wide = lcp->transcode("a\xFF" "b\xE2\x82", mm);
    EXPECT_EQ(Units(u"a\uFFFDb\uFFFD\uFFFD"), Units(wide));
    mm->deallocate(wide);
    const XMLCh lone[] = {u'a', 0xD800, u'b', 0};
    narrow = lcp->transcode(lone, mm);
    EXPECT_STREQ("a\xEF\xBF\xBD" "b", narrow);
    mm->deallocate(narrow);

    // Buffer forms: whole characters only, false when the text is cut.
    char small[8];
    // The limit leaves out the terminator, so 7 is the largest value that suits this array of 8.
    EXPECT_TRUE(lcp->transcode(u"abc", small, 7, mm));
    EXPECT_STREQ("abc", small);
    // The two letters use 2 of the 4 bytes and the euro sign needs 3, so it is dropped whole and
    // the result is still terminated.
    EXPECT_FALSE(lcp->transcode(u"ab\u20AC", small, 4, mm));
    EXPECT_STREQ("ab", small);
    EXPECT_TRUE(lcp->transcode(u"", small, 4, mm));
    EXPECT_STREQ("", small);
    XMLCh wsmall[4];
    EXPECT_TRUE(lcp->transcode("xyz", wsmall, 3, mm));
    EXPECT_EQ(Units(u"xyz"), Units(wsmall));
    // The pair needs two units but only one is left after x, so neither half is written.
    EXPECT_FALSE(lcp->transcode("x\xF0\x9F\x98\x80", wsmall, 2, mm));
    EXPECT_EQ(Units(u"x"), Units(wsmall));
    delete lcp;
}
