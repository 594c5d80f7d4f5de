// The fixed-width and table transcoders, checked against the C library's
// iconv where it knows the encoding.
#include "TranscodeTestSupport.hpp"

#include <cerrno>
#include <iconv.h>

using namespace transcode_test;

namespace {

// Decodes one byte with iconv; -1 when iconv rejects it.
long iconvDecodeByte(iconv_t cd, XMLByte b) {
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof(out);
    // The call with null buffers returns the descriptor to its initial state, so a byte rejected
    // earlier cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv lowers ol by the bytes it writes. One UTF-32 unit takes 4 of the 8, so any other
    // remainder means the byte did not give exactly one character.
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || ol != 4) return -1;
    const unsigned char* u = reinterpret_cast<unsigned char*>(out);
    // The shifts assume the descriptor writes UTF-32LE: the bytes AC 20 00 00 become 0x20AC.
    return long(u[0]) | (long(u[1]) << 8) | (long(u[2]) << 16) | (long(u[3]) << 24);
}

// Encodes one BMP character with iconv to a single byte; -1 otherwise.
int iconvEncodeChar(iconv_t cd, unsigned ch) {
    // Only the two low bytes of the UTF-32LE unit are filled, so ch must be below 0x10000; higher
    // bits would be dropped silently.
    unsigned char in[4] = {static_cast<unsigned char>(ch), static_cast<unsigned char>(ch >> 8), 0, 0};
    char out[8];
    char* ip = reinterpret_cast<char*>(in);
    char* op = out;
    size_t il = 4, ol = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || sizeof(out) - ol != 1) return -1;
    // The cast keeps bytes from 0x80 up positive, so that 0x9F comes back as 159 and cannot be
    // mistaken for the -1 result.
    return static_cast<unsigned char>(out[0]);
}

// One code page and its agreed exceptions. Bytes and characters are listed apart because the two
// directions may differ: several characters can encode to one byte that decodes to only one of
// them.
struct TableCase {
    const XMLCh* name;
    const char* iconvName;
    // Bytes whose decoding deliberately differs from iconv's.
    std::vector<XMLByte> ownBytes;
    // Characters whose byte deliberately differs from (or is unknown to) iconv.
    std::vector<unsigned> ownChars;
    // Characters with a non-zero byte in the reverse table.
    unsigned encodable;
};

// The counts exceed 255 because characters share bytes, as A and fullwidth A share 0xC1 in IBM037.
// The bytes and characters exempted here are pinned to fixed results in CodePageSpecials instead.
const TableCase gTables[] = {
    {u"IBM037", "IBM037", {}, {}, 351},
    {u"IBM1047", "IBM1047", {0x15}, {0x85}, 351},
    {u"IBM1140", "IBM1140", {}, {}, 350},
    {u"windows-1252", "CP1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}, {0x81, 0x8D, 0x8F, 0x90, 0x9D}, 349},
};

// The value arrives as unsigned and the stored byte is widened for the comparison, so a value such
// as 0x115 does not match 0x15.
bool contains(const std::vector<XMLByte>& v, unsigned x) {
    for (XMLByte b : v) if (b == x) return true;
    return false;
}
bool contains(const std::vector<unsigned>& v, unsigned x) {
    for (unsigned c : v) if (c == x) return true;
    return false;
}

}  // namespace

// Decodes the 256 byte values in one call and compares them with iconv, then walks the BMP in the
// other direction. A change to a table needs its exception lists and its count here kept in step.
TEST(XMLTranscodersTest, CodePageTablesAgreeWithIConv) {
    for (const TableCase& tc : gTables) {
        SCOPED_TRACE(tc.iconvName);
        TranscoderPtr t = makeTranscoder(tc.name);
        ASSERT_TRUE(t);
        // Naming the byte order keeps iconv from writing a byte order mark, which would upset the
        // four-byte check in iconvDecodeByte.
        iconv_t dec = iconv_open("UTF-32LE", tc.iconvName);
        iconv_t enc = iconv_open(tc.iconvName, "UTF-32LE");
        // iconv_open reports failure as -1 cast to iconv_t, not as null.
        ASSERT_NE(reinterpret_cast<iconv_t>(-1), dec);
        ASSERT_NE(reinterpret_cast<iconv_t>(-1), enc);

        Bytes all(256);
        for (int b = 0; b < 256; ++b) all[b] = static_cast<XMLByte>(b);
        const Decoded d = decode(*t, all);
        // This has to be fatal, since the loop below indexes d.text by byte value.
        ASSERT_EQ(256u, d.text.size());
        for (int b = 0; b < 256; ++b) {
            EXPECT_EQ(1u, d.sizes[b]);
            // The size check comes first, so the exempted bytes must still be one byte wide.
            if (contains(tc.ownBytes, b)) continue;
            // When iconv rejects a byte the left side is -1, which no decoded unit equals. Such a
            // byte therefore fails unless ownBytes lists it.
            EXPECT_EQ(iconvDecodeByte(dec, static_cast<XMLByte>(b)), long(d.text[b])) << "byte " << b;
        }

        // Every BMP character: our byte, where there is one, matches iconv's.
        unsigned encodable = 0;
        // Starts at 1 because U+0000 counts as unrepresentable in these tables; surrogates are
        // skipped as they are not characters.
        for (unsigned ch = 1; ch < 0x10000; ++ch) {
            if (ch >= 0xD800 && ch <= 0xDFFF) continue;
            if (!t->canTranscodeTo(ch)) continue;
            ++encodable;
            const Encoded e = encode(*t, Units(1, XMLCh(ch)));
            ASSERT_EQ(1u, e.bytes.size());
            // These characters have been counted and encoded to one byte by now; only the
            // comparison with iconv is left out.
            if (contains(tc.ownChars, ch) || (ch >= 0xFF01 && ch <= 0xFF5E) || ch == 0x0110 || ch == 0x203E)
                continue;
            EXPECT_EQ(iconvEncodeChar(enc, ch), int(e.bytes[0])) << "U+" << std::hex << ch;
        }
        // The loop passes over characters the transcoder refuses, so a lost table entry would go
        // unseen without this total.
        EXPECT_EQ(tc.encodable, encodable);
        iconv_close(dec);
        iconv_close(enc);
    }
}

TEST(XMLTranscodersTest, CodePageSpecials) {
    TranscoderPtr ibm037 = makeTranscoder(u"IBM037");
    // These spellings differ from the names in gTables, so the lookup of aliases is tested along
    // the way.
    TranscoderPtr ibm1047 = makeTranscoder(u"IBM-1047");
    TranscoderPtr ibm1140 = makeTranscoder(u"CCSID01140");
    TranscoderPtr win1252 = makeTranscoder(u"WINDOWS-1252");
    ASSERT_TRUE(ibm037 && ibm1047 && ibm1140 && win1252);

    EXPECT_EQ(Bytes{0xC1}, encode(*ibm037, u"\uFF21").bytes);     // fullwidth A
    EXPECT_EQ(Bytes{0xAC}, encode(*ibm037, u"\u0110").bytes);
    EXPECT_EQ(Bytes{0xBC}, encode(*ibm037, u"\u203E").bytes);
    EXPECT_EQ(Bytes{0xAD}, encode(*ibm1047, u"\uFF3B").bytes);    // fullwidth [ follows 1047's [
    // Newline does not round trip from 0x15: that byte decodes to U+000A, which encodes as 0x25,
    // while 0x15 is what U+0085 encodes to.
    EXPECT_EQ(Bytes{0x25}, encode(*ibm1047, u"\n").bytes);
    EXPECT_EQ(Bytes{0x15}, encode(*ibm1047, u"\u0085").bytes);
    EXPECT_EQ(Units(u"\n\n"), decode(*ibm1047, {0x15, 0x25}).text);
    EXPECT_EQ(Bytes{0x9F}, encode(*ibm1140, u"\u20AC").bytes);
    EXPECT_EQ(Units(u"\u20AC"), decode(*ibm1140, {0x9F}).text);
    EXPECT_EQ(Bytes{0x80}, encode(*win1252, u"\u20AC").bytes);
    EXPECT_EQ(Units(u"\u0081\u008D\u008F\u0090\u009D"), decode(*win1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}).text);

    // Unrepresentable: "?" when replacing, else code 78. U+0000 has byte 0
    // and so counts as unrepresentable too.
    for (XMLTranscoder* t : {ibm037.get(), ibm1047.get(), ibm1140.get(), win1252.get()}) {
        EXPECT_EQ(Bytes{0x3F}, encode(*t, u"\u0100", XMLTranscoder::ReplaceUnrepresentable).bytes);
        EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
                  codeOf<TranscodingException>([&] { encode(*t, u"\u0100"); }));
        EXPECT_FALSE(t->canTranscodeTo(0));
        EXPECT_FALSE(t->canTranscodeTo(0x10000));
    }
}

TEST(XMLTranscodersTest, ASCIIAndLatin1) {
    TranscoderPtr ascii = makeTranscoder(u"US-ASCII");
    TranscoderPtr latin1 = makeTranscoder(u"latin1");
    ASSERT_TRUE(ascii && latin1);

    EXPECT_EQ(Units(u"abc"), decode(*ascii, {'a', 'b', 'c'}).text);
    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { decode(*ascii, {'a', 0x80}); }));
    // With more than 32 characters decoded the call stops before the byte.
    Bytes longer(40, 'x');
    // The byte 0xE9 follows 40 good characters, so the call returns those and leaves it
    // unconsumed. Above, 0x80 after a single character throws at once.
    longer.push_back(0xE9);
    const Decoded d = decode(*ascii, longer);
    EXPECT_EQ(40u, d.text.size());
    EXPECT_EQ(40u, d.eaten);

    // ASCII and Latin-1 replace with 0x1A, unlike the code page tables, which replace with 0x3F.
    EXPECT_EQ(Bytes{0x1A}, encode(*ascii, u"\u00E9", XMLTranscoder::ReplaceUnrepresentable).bytes);
    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { encode(*ascii, u"\u00E9"); }));
    EXPECT_TRUE(ascii->canTranscodeTo(0x7F));
    EXPECT_FALSE(ascii->canTranscodeTo(0x80));

    EXPECT_EQ(Units(u"\u00E9\u00FF"), decode(*latin1, {0xE9, 0xFF}).text);
    EXPECT_EQ(Bytes{0x1A}, encode(*latin1, u"\u0100", XMLTranscoder::ReplaceUnrepresentable).bytes);
    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { encode(*latin1, u"\u0100"); }));
    EXPECT_EQ(Bytes{0xFF}, encode(*latin1, u"\u00FF").bytes);
    EXPECT_TRUE(latin1->canTranscodeTo(0xFF));
    EXPECT_FALSE(latin1->canTranscodeTo(0x100));
}

TEST(XMLTranscodersTest, UTF16BothOrders) {
    TranscoderPtr be = makeTranscoder(u"UTF-16BE");
    TranscoderPtr le = makeTranscoder(u"UTF-16 (LE)");
    ASSERT_TRUE(be && le);
    // Three characters but four units, because U+1F600 is stored as the pair D83D DE00.
    const Units text = u"A\u20AC\U0001F600";
    const Bytes beBytes = {0x00, 0x41, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00};
    const Bytes leBytes = {0x41, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};

    Decoded d = decode(*be, beBytes);
    EXPECT_EQ(text, d.text);
    // Sizes are per unit, so both halves of the pair report their own two bytes.
    EXPECT_EQ((std::vector<unsigned>{2, 2, 2, 2}), d.sizes);
    EXPECT_EQ(text, decode(*le, leBytes).text);
    EXPECT_EQ(beBytes, encode(*be, text).bytes);
    EXPECT_EQ(leBytes, encode(*le, text).bytes);

    // An odd trailing byte is left; room limits the units.
    d = decode(*be, {0x00, 0x41, 0x00});
    EXPECT_EQ(Units(u"A"), d.text);
    EXPECT_EQ(2u, d.eaten);
    // Three units of room end between the halves of the pair: 2 + 2 + 2 = 6 bytes are eaten.
    // UTF-16 is copied unit by unit and a pair may be split, unlike in UCS-4 decoding.
    d = decode(*le, leBytes, 3);
    EXPECT_EQ(6u, d.eaten);
    // Five bytes hold two whole units; the fifth stays unused, since half a unit is not written.
    const Encoded e = encode(*be, text, XMLTranscoder::ThrowOnUnrepresentable, 5);
    EXPECT_EQ(2u, e.eaten);
    EXPECT_EQ(4u, e.bytes.size());
}

TEST(XMLTranscodersTest, UCS4BothOrders) {
    TranscoderPtr be = makeTranscoder(u"UCS-4BE");
    TranscoderPtr le = makeTranscoder(u"UCS-4 (LE)");
    ASSERT_TRUE(be && le);
    const Bytes beBytes = {0, 0, 0, 0x41, 0, 0x01, 0xF6, 0x00};
    const Bytes leBytes = {0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0};

    Decoded d = decode(*be, beBytes);
    EXPECT_EQ(Units(u"A\U0001F600"), d.text);
    // The four bytes of U+1F600 are booked on the high surrogate and the low one gets 0, so the
    // sizes still add up to the 8 bytes consumed.
    EXPECT_EQ((std::vector<unsigned>{4, 4, 0}), d.sizes);
    EXPECT_EQ(Units(u"A\U0001F600"), decode(*le, leBytes).text);

    // A pair needs two units of room; a partial unit is left.
    d = decode(*be, beBytes, 2);
    EXPECT_EQ(Units(u"A"), d.text);
    EXPECT_EQ(4u, d.eaten);
    d = decode(*le, {0x41, 0, 0, 0, 0x42, 0});
    EXPECT_EQ(4u, d.eaten);

    EXPECT_EQ(beBytes, encode(*be, u"A\U0001F600").bytes);
    EXPECT_EQ(leBytes, encode(*le, u"A\U0001F600").bytes);
    // Lone low surrogate: written as is. High surrogate then non-low: 81.
    EXPECT_EQ((Bytes{0, 0, 0xDC, 0x00}), encode(*be, Units(1, XMLCh(0xDC00))).bytes);
    // Throws because the unit after D800 is present and wrong. With nothing after it, as below,
    // the call merely stops.
    EXPECT_EQ(XMLExcepts::LeadingSurrogateFollowedInvalidTrailingSurrogate,
              codeOf<TranscodingException>([&] { encode(*be, Units(1, XMLCh(0xD800)) + u"A"); }));
    // A high surrogate at the end waits.
    const Encoded e = encode(*be, Units(u"A") + XMLCh(0xD800));
    // Only the A counts as eaten, so a caller can pass the surrogate again together with its
    // partner.
    EXPECT_EQ(1u, e.eaten);
}

// Values above 10FFFF are not characters.
TEST(XMLTranscodersTest, UCS4RejectsValuesAboveUnicode) {
    TranscoderPtr be = makeTranscoder(u"UCS-4BE");
    TranscoderPtr le = makeTranscoder(u"UCS-4LE");
    ASSERT_TRUE(be && le);
    // The bytes read as 0x110000, one above the highest code point; the last check in this test
    // shows that 0x10FFFF still decodes.
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence,
              codeOf<TranscodingException>([&] { decode(*be, {0, 0x11, 0, 0}); }));
    // The bad value throws even though a good character was decoded before it in the same call.
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence,
              codeOf<TranscodingException>([&] { decode(*le, {0x41, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}); }));
    EXPECT_EQ(Units(u"\U0010FFFF"), decode(*be, {0, 0x10, 0xFF, 0xFF}).text);
}

TEST(XMLTranscodersTest, XMLChCopiesUnits) {
    TranscoderPtr t = makeTranscoder(u"TAVRIN-XMLCH");
    ASSERT_TRUE(t);
    const Units text = u"A\u20AC";
    // The bytes are taken from the units in memory, so the expectation follows the byte order of
    // the host. The factor 2 is the size of one XMLCh.
    Bytes raw(reinterpret_cast<const XMLByte*>(text.data()),
              reinterpret_cast<const XMLByte*>(text.data()) + text.size() * 2);
    const Decoded d = decode(*t, raw);
    EXPECT_EQ(text, d.text);
    EXPECT_EQ((std::vector<unsigned>{2, 2}), d.sizes);
    EXPECT_EQ(raw, encode(*t, text).bytes);
}
