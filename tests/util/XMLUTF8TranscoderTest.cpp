/*
 * Tests UTF-8 decoding and encoding through a transcoder that the fixture creates anew for each
 * test. Decoding is checked for the text, the bytes used per unit and the total consumed, and for
 * how it ends: malformed sequences throw, while incomplete ones and characters that do not fit the
 * output are left for the next call. The ASCII path is run with the global SSE2 switch as found
 * and switched off, and decoding without sizes is compared with the sized form. Encoding is
 * checked for the same stopping rules and for unpaired surrogates.
 */
#include "TranscodeTestSupport.hpp"

#include <tavrin/util/XMLUTF8Transcoder.hpp>

using namespace transcode_test;

namespace {

class XMLUTF8TranscoderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests may use fTrans
    // without checking it.
    void SetUp() override { fTrans = makeTranscoder(u"UTF-8"); ASSERT_TRUE(fTrans); }
    TranscoderPtr fTrans;
};

}  // namespace

TEST_F(XMLUTF8TranscoderTest, DecodesWithCharacterSizes) {
    // "A", e-acute, euro, U+1F600
    const Bytes in = {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80};
    const Decoded d = decode(*fTrans, in);
    EXPECT_EQ(Units(u"A\u00E9\u20AC\U0001F600"), d.text);
    // The four bytes of U+1F600 are booked on its high surrogate and the low one gets 0; the sum 1
    // + 2 + 3 + 4 equals the bytes eaten.
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3, 4, 0}), d.sizes);
    EXPECT_EQ(in.size(), d.eaten);
}

TEST_F(XMLUTF8TranscoderTest, ErrorMatrix) {
    struct Case {
        Bytes bytes;
        XMLExcepts::Codes code;
    };
    // Some cases have well-placed bytes but a bad value: E0 80 80 would be U+0000 in three bytes,
    // ED A0 80 is D800, and F4 90 80 80 is 0x110000. The five- and six-byte forms are rejected for
    // their length once they are complete.
    const Case utfCases[] = {
        {{0xC0, 0x80}, XMLExcepts::InvalidBytePositionByteSequence},        // overlong lead
        {{0x80}, XMLExcepts::InvalidBytePositionByteSequence},              // stray trailing byte
        {{0xC3, 0x41}, XMLExcepts::InvalidBytePositionByteSequence},        // bad second byte
        {{0xE2, 0x82, 0x41}, XMLExcepts::InvalidBytePositionByteSequence},  // bad third byte
        {{0xFE, 0x80, 0x80, 0x80, 0x80, 0x80}, XMLExcepts::InvalidBytePositionByteSequence},
        {{0xE0, 0x80, 0x80}, XMLExcepts::InvalidBytes3ByteSequence},
        {{0xED, 0xA0, 0x80}, XMLExcepts::IrregularBytes3ByteSequence},  // surrogate code point
        {{0xF0, 0x80, 0x80, 0x80}, XMLExcepts::InvalidBytes4ByteSequence},
        {{0xF4, 0x90, 0x80, 0x80}, XMLExcepts::InvalidBytes4ByteSequence},
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, XMLExcepts::ExceededByteLimitByteByteSequence},
        {{0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}, XMLExcepts::ExceededByteLimitByteByteSequence},
    };
    for (const Case& c : utfCases) {
        EXPECT_EQ(c.code, codeOf<UTFDataFormatException>([&] { decode(*fTrans, c.bytes); }))
            << "first byte " << std::hex << unsigned(c.bytes[0]);
    }
    // F5 leads decode to a value above 10FFFF.
    EXPECT_EQ(XMLExcepts::InvalidMultiByteSequence,
              codeOf<TranscodingException>([&] { decode(*fTrans, {0xF5, 0x80, 0x80, 0x80}); }));
}

TEST_F(XMLUTF8TranscoderTest, MessageNamesPositionAndLength) {
    try {
        decode(*fTrans, {0xC3, 0x41});
        FAIL() << "no exception";
    } catch (const UTFDataFormatException& e) {
        const Units msg(e.getMessage());
        // Positions count from 1 at the lead byte, so the 0x41 after 0xC3 is at position 2.
        EXPECT_NE(Units::npos, msg.find(u"at position 2 of a 2-byte sequence")) << std::string(msg.begin(), msg.end());
    }
}

TEST_F(XMLUTF8TranscoderTest, PartialTailsAreLeftUnconsumed) {
    struct Case {
        Bytes bytes;
        Units text;
        XMLSize_t eaten;
    };
    // The inputs end inside a character, which is no error: eaten points at its lead byte so that
    // the caller can add more input and try again. Four bytes of a five-byte form also wait, while
    // ErrorMatrix shows the complete form throwing.
    const Case cases[] = {
        {{0xC3}, u"", 0},
        {{0xE2, 0x82}, u"", 0},
        {{0x41, 0xE2, 0x82}, u"A", 1},
        {{0x41, 0xF0, 0x9F, 0x98}, u"A", 1},
        {{0xF8}, u"", 0},                    // lone five-byte lead at the end: no error yet
        {{0x41, 0xF8, 0x88, 0x80}, u"A", 1},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(*fTrans, c.bytes);
        EXPECT_EQ(c.text, d.text);
        EXPECT_EQ(c.eaten, d.eaten);
    }
}

TEST_F(XMLUTF8TranscoderTest, FourByteCharacterNeedsTwoUnitsOfRoom) {
    const Bytes smiley = {0xF0, 0x9F, 0x98, 0x80};
    // Nothing is written or consumed, because half a surrogate pair must not be handed out.
    Decoded d = decode(*fTrans, smiley, 1);
    EXPECT_EQ(0u, d.text.size());
    EXPECT_EQ(0u, d.eaten);

    // The A uses one of the two units, and the one left over is too small for the pair.
    d = decode(*fTrans, {0x41, 0xF0, 0x9F, 0x98, 0x80}, 2);
    EXPECT_EQ(Units(u"A"), d.text);
    EXPECT_EQ(1u, d.eaten);

    d = decode(*fTrans, smiley, 2);
    EXPECT_EQ(Units(u"\U0001F600"), d.text);
    EXPECT_EQ(4u, d.eaten);
}

TEST_F(XMLUTF8TranscoderTest, ValueAboveLimitAfterManyCharactersStopsFirst) {
    Bytes in(40, 'a');
    // The same four bytes throw when they come first, as in ErrorMatrix. After 40 characters the
    // call returns those and leaves the bytes unconsumed.
    in.insert(in.end(), {0xF5, 0x80, 0x80, 0x80});
    const Decoded d = decode(*fTrans, in);
    EXPECT_EQ(40u, d.text.size());
    EXPECT_EQ(40u, d.eaten);
}

// The ASCII fast path must stop exactly at the first non-ASCII byte and at
// the output room, wherever they fall relative to the vector width.
TEST_F(XMLUTF8TranscoderTest, AsciiRunsAtEveryAlignment) {
    // The switch is global, so its value is kept here and put back at the end for the tests that
    // follow. Where it is already off, the loop runs the portable copy twice.
    const bool sse2 = XMLPlatformUtils::fgSSE2ok;
    // Both the vector and the portable copy.
    for (const bool useSSE2 : {sse2, false}) {
        XMLPlatformUtils::fgSSE2ok = useSSE2;
        for (XMLSize_t pos = 0; pos < 80; ++pos) {
            Bytes in;
            // The values run from 0x30 to 0x6F: plain ASCII, never 0xC3, and varied enough that a
            // block copied to the wrong place would show.
            for (XMLSize_t i = 0; i < 100; ++i) in.push_back(static_cast<XMLByte>('0' + i % 64));
            in[pos] = 0xC3;
            // One ASCII byte becomes C3 A9, so 101 bytes decode to 100 units and the two-byte
            // character is unit number pos.
            in.insert(in.begin() + pos + 1, 0xA9);
            Units expected;
            for (XMLSize_t i = 0; i < in.size(); ++i) {
                if (in[i] == 0xC3) {
                    expected += u'\u00E9';
                    // Steps over the 0xA9 that belongs to the same character.
                    ++i;
                } else {
                    expected += static_cast<XMLCh>(in[i]);
                }
            }
            const Decoded d = decode(*fTrans, in);
            ASSERT_EQ(expected, d.text) << pos;
            ASSERT_EQ(in.size(), d.eaten);
            std::vector<unsigned> sizes(expected.size(), 1);
            sizes[pos] = 2;
            ASSERT_EQ(sizes, d.sizes) << pos;

            // The room ends right after the two-byte character: pos single bytes plus 2 are
            // consumed. With pos 0 that is one unit from two bytes.
            const Decoded limited = decode(*fTrans, in, pos + 1);
            ASSERT_EQ(expected.substr(0, pos + 1), limited.text) << pos;
            ASSERT_EQ(pos + 2, limited.eaten);
        }
    }
    XMLPlatformUtils::fgSSE2ok = sse2;
}

// Decoding without character sizes gives the same characters, stops at the
// same places and fails the same way.
TEST_F(XMLUTF8TranscoderTest, UnsizedDecodingMatchesSized) {
    // The unsized call is made through the concrete class. If the factory returned another type,
    // the reference cast would throw.
    XMLUTF8Transcoder& utf8 = dynamic_cast<XMLUTF8Transcoder&>(*fTrans);
    auto unsized = [&](const Bytes& in, XMLSize_t room) {
        std::vector<XMLCh> out(room + 1);
        Decoded d;
        const XMLSize_t n = utf8.transcodeFromUnsized(in.data(), in.size(), out.data(), room, d.eaten);
        d.text.assign(out.data(), n);
        return d;
    };
    Bytes mixed;
    // Adds a euro sign after i = 5, 42 and 79 and U+1F600 after 7, 48 and 89, so ASCII runs of
    // different lengths lie between the longer characters.
    for (XMLSize_t i = 0; i < 90; ++i) {
        mixed.push_back(static_cast<XMLByte>('a' + i % 26));
        if (i % 37 == 5) mixed.insert(mixed.end(), {0xE2, 0x82, 0xAC});
        if (i % 41 == 7) mixed.insert(mixed.end(), {0xF0, 0x9F, 0x98, 0x80});
    }
    const Bytes inputs[] = {
        mixed,
        Bytes(70, 'x'),
        {0x41, 0xC3, 0xA9, 0xE2, 0x82},  // partial tail
        {0x41, 0xF0, 0x9F, 0x98, 0x80},
    };
    for (const Bytes& in : inputs) {
        // The small rooms end inside runs or before a pair. The last one is more than the input
        // can fill, since a byte yields at most one unit.
        for (const XMLSize_t room : {XMLSize_t(1), XMLSize_t(2), XMLSize_t(17), XMLSize_t(33), in.size() + 2}) {
            const Decoded a = decode(*fTrans, in, room);
            const Decoded b = unsized(in, room);
            EXPECT_EQ(a.text, b.text) << in.size() << " room " << room;
            EXPECT_EQ(a.eaten, b.eaten) << in.size() << " room " << room;
        }
    }
    const Bytes bad[] = {{0x41, 0xC3, 0x41}, {0xED, 0xA0, 0x80}, {0x41, 0xF8, 0x88, 0x80, 0x80, 0x80}};
    for (const Bytes& in : bad) {
        // Only the error codes are compared here; ErrorMatrix fixes which code belongs to which
        // sequence.
        EXPECT_EQ(codeOf<UTFDataFormatException>([&] { decode(*fTrans, in); }),
                  codeOf<UTFDataFormatException>([&] { unsized(in, in.size() + 2); }));
    }
}

TEST_F(XMLUTF8TranscoderTest, Encodes) {
    const Encoded e = encode(*fTrans, u"A\u00E9\u20AC\U0001F600");
    EXPECT_EQ((Bytes{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), e.bytes);
    // Eaten counts units, not characters: the pair counts as two, giving 5 for four characters.
    EXPECT_EQ(5u, e.eaten);
}

TEST_F(XMLUTF8TranscoderTest, EncodeStopsBeforeWhatDoesNotFit) {
    // A high surrogate as the last unit waits for its partner.
    Encoded e = encode(*fTrans, Units(u"A") + XMLCh(0xD83D));
    EXPECT_EQ(Bytes{0x41}, e.bytes);
    EXPECT_EQ(1u, e.eaten);

    // After the A two bytes remain, but the euro sign needs three, so none of it is written.
    e = encode(*fTrans, u"A\u20AC", XMLTranscoder::ThrowOnUnrepresentable, 3);
    EXPECT_EQ(Bytes{0x41}, e.bytes);
    EXPECT_EQ(1u, e.eaten);
}

// Unpaired surrogates are not combined with whatever unit follows.
TEST_F(XMLUTF8TranscoderTest, UnpairedSurrogatesAreUnrepresentable) {
    const Units highThenA = Units(1, XMLCh(0xD800)) + u"A";
    const Units loneLow = Units(u"x") + XMLCh(0xDC00) + u"y";
    const Units highThenHigh = Units(1, XMLCh(0xD800)) + XMLCh(0xD801) + XMLCh(0xDC00);

    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { encode(*fTrans, highThenA); }));
    EXPECT_EQ(XMLExcepts::Char0xRepresentableEncoding,
              codeOf<TranscodingException>([&] { encode(*fTrans, loneLow); }));

    Encoded e = encode(*fTrans, highThenA, XMLTranscoder::ReplaceUnrepresentable);
    // The surrogate alone is replaced by a space; the A after it is kept and counted as eaten.
    EXPECT_EQ((Bytes{0x20, 0x41}), e.bytes);
    EXPECT_EQ(2u, e.eaten);
    e = encode(*fTrans, loneLow, XMLTranscoder::ReplaceUnrepresentable);
    EXPECT_EQ((Bytes{0x78, 0x20, 0x79}), e.bytes);
    e = encode(*fTrans, highThenHigh, XMLTranscoder::ReplaceUnrepresentable);
    // The first D800 becomes one space, and D801 is then paired afresh with DC00: U+10400, encoded
    // as F0 90 90 80.
    EXPECT_EQ((Bytes{0x20, 0xF0, 0x90, 0x90, 0x80}), e.bytes);
}

TEST_F(XMLUTF8TranscoderTest, CanTranscodeTo) {
    EXPECT_TRUE(fTrans->canTranscodeTo(0x41));
    // The highest code point is accepted, and the value right after it is refused.
    EXPECT_TRUE(fTrans->canTranscodeTo(0x10FFFF));
    EXPECT_FALSE(fTrans->canTranscodeTo(0x110000));
}
