/*
 * Converts UTF-8 bytes to UTF-16 units and back, block by block. Both decoding entry points share
 * one template, which copies ASCII runs in bulk, decodes well-formed two- and three-byte sequences
 * directly and sends the rest down a table-driven path that raises the errors. A sequence that is
 * cut off by the end of the block, or whose output does not fit, is not consumed. Nothing is kept
 * between calls, so the caller has to present the unconsumed input again, starting at the reported
 * count.
 */
#include <tavrin/util/XMLUTF8Transcoder.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/UTFDataFormatException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrinc_3_3 {

namespace {

// Trailing bytes that follow a lead byte. Bytes below C2 have none: ASCII is
// handled before the table is consulted, and 80 to C1 (stray trailing bytes
// and overlong two-byte leads) then fail the lead-byte test.
const XMLByte gUTFBytes[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Mask and expected value of a lead byte, by its trailing count.
const XMLByte gLeadMask[6] = {0x80, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
// A lead is accepted when lead & mask equals the value: E2 has 2 trailing bytes, and E2 & F0 = E0
// passes. 80 has none, and 80 & 80 = 80 is not 00, so it fails.
const XMLByte gLeadValue[6] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
// Bits of the lead byte that belong to the value, by trailing count.
const XMLByte gLeadBits[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

// Copies the run of bytes below 80 hex at the start of src (at most count
// bytes) to dst, with a character size of 1 each when kSizes; returns its
// length.
template <bool kSizes>
inline XMLSize_t copyASCIIRun(const XMLByte* const src, const XMLSize_t count, XMLCh* const dst,
                              unsigned char* const sizes) {
    // The loops below share i, each going on where the one before it stopped, from the widest step
    // to single bytes. A block is stored only when it lies wholly within count, so dst needs room
    // for count units even if the run turns out shorter.
    XMLSize_t i = 0;
#if defined(__SSE2__)
    if (XMLPlatformUtils::fgSSE2ok && count >= 16) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i ones = _mm_set1_epi8(1);
        // All the units of a block fit in the room: store them all, and
        // count only those before the first non-ASCII byte. The rest is
        // rewritten by whatever decodes next. One test per block, so a run
        // ends with one unpredictable branch.
        for (; i + 32 <= count; i += 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
            // Interleaving with zero bytes widens each byte to a 16-bit unit: on this
            // little-endian platform 41 followed by 00 is 0041 hex.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(a, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(a, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), _mm_unpacklo_epi8(b, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 24), _mm_unpackhi_epi8(b, zero));
            if (kSizes) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sizes + i), ones);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sizes + i + 16), ones);
            }
            // One bit per byte, set where the byte is 80 hex or above, with block b in the upper
            // half. The lowest set bit is the offset of the first non-ASCII byte: if that is byte
            // 4 of b, bit 20 is set and the run ends at i + 20. The zero test has to come first,
            // as __builtin_ctz is undefined for 0.
            const unsigned int mask = static_cast<unsigned int>(_mm_movemask_epi8(a)) |
                                      (static_cast<unsigned int>(_mm_movemask_epi8(b)) << 16);
            if (mask != 0) return i + static_cast<XMLSize_t>(__builtin_ctz(mask));
        }
        // Fewer than 32 bytes are left here, so this loop runs at most once.
        for (; i + 16 <= count; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const int mask = _mm_movemask_epi8(a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(a, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(a, zero));
            if (kSizes) _mm_storeu_si128(reinterpret_cast<__m128i*>(sizes + i), ones);
            if (mask != 0) return i + static_cast<XMLSize_t>(__builtin_ctz(static_cast<unsigned int>(mask)));
        }
    }
#endif
    for (; i + 16 <= count; i += 16) {
        XMLUInt64 word[2];
        std::memcpy(word, src + i, 16);
        // Tests the top bits of all 16 bytes at once. On a hit nothing has been stored and i still
        // marks the block's start, so the narrower loops find the exact end of the run.
        if ((word[0] | word[1]) & 0x8080808080808080ULL) break;
        for (XMLSize_t k = 0; k < 16; ++k) dst[i + k] = src[i + k];
        if (kSizes) std::memset(sizes + i, 1, 16);
    }
    for (; i + 8 <= count; i += 8) {
        XMLUInt64 word;
        std::memcpy(&word, src + i, 8);
        if (word & 0x8080808080808080ULL) break;
        for (XMLSize_t k = 0; k < 8; ++k) dst[i + k] = src[i + k];
        if (kSizes) std::memset(sizes + i, 1, 8);
    }
    // At most seven bytes are copied here: either fewer than eight remain, or one of the next
    // eight is not ASCII.
    while (i < count && src[i] < 0x80) {
        dst[i] = src[i];
        if (kSizes) sizes[i] = 1;
        ++i;
    }
    return i;
}

// Message parameters: a byte as a one-character string, a small number as
// one digit.
struct ByteText {
    // Holds the byte itself, not its hex digits.
    explicit ByteText(const XMLByte b) { fText[0] = static_cast<char>(b); fText[1] = 0; }
    char fText[2];
};
struct DigitText {
    // Valid for 0 to 9 only. The callers pass positions and sequence lengths, which do not exceed
    // 6.
    explicit DigitText(const unsigned int d) { fText[0] = static_cast<char>('0' + d); fText[1] = 0; }
    char fText[2];
};

// position counts from 1, with the lead byte as 1; seqLen includes the lead byte.
[[noreturn]] void throwBadByte(const unsigned int position, const XMLByte b, const unsigned int seqLen,
                               MemoryManager* const manager) {
    const DigitText pos(position);
    const ByteText byte(b);
    const DigitText len(seqLen);
    ThrowXMLwithMemMgr3(UTFDataFormatException, XMLExcepts::InvalidBytePositionByteSequence, pos.fText,
                        byte.fText, len.fText, manager);
}

// For pairs where the second byte is out of range only because of the lead before it, such as E0
// 80 or F4 90.
[[noreturn]] void throwBytePair(const XMLExcepts::Codes code, const XMLByte b1, const XMLByte b2,
                                MemoryManager* const manager) {
    const ByteText byte1(b1);
    const ByteText byte2(b2);
    ThrowXMLwithMemMgr2(UTFDataFormatException, code, byte1.fText, byte2.fText, manager);
}

// The trailing bytes of a sequence must each be 80 to BF hex.
inline void checkTrailingBytes(const XMLByte* const seq, const unsigned int trailingBytes,
                               MemoryManager* const manager) {
    // The caller must already know that all the trailing bytes lie inside the block. For E2 41 AC
    // the test fails at i = 1, since 41 & C0 = 40, and position 2 of 3 is reported.
    for (unsigned int i = 1; i <= trailingBytes; ++i) {
        if ((seq[i] & 0xC0) != 0x80) throwBadByte(i + 1, seq[i], trailingBytes + 1, manager);
    }
}

}  // namespace

XMLUTF8Transcoder::XMLUTF8Transcoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                     MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager) {}

XMLUTF8Transcoder::~XMLUTF8Transcoder() {}

XMLSize_t XMLUTF8Transcoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                           XMLCh* const toFill, const XMLSize_t maxChars,
                                           XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    // charSizes needs room for maxChars entries, one for each unit written.
    return decode<true>(srcData, srcCount, toFill, maxChars, bytesEaten, charSizes);
}

XMLSize_t XMLUTF8Transcoder::transcodeFromUnsized(const XMLByte* const srcData, const XMLSize_t srcCount,
                                                  XMLCh* const toFill, const XMLSize_t maxChars,
                                                  XMLSize_t& bytesEaten) {
    // The null array is never touched, because each access to the sizes is under kSizes.
    return decode<false>(srcData, srcCount, toFill, maxChars, bytesEaten, nullptr);
}

template <bool kSizes>
XMLSize_t XMLUTF8Transcoder::decode(const XMLByte* const srcData, const XMLSize_t srcCount, XMLCh* const toFill,
                                    const XMLSize_t maxChars, XMLSize_t& bytesEaten,
                                    unsigned char* const charSizes) {
    // Set before the early return, and updated only at the normal end, so it remains 0 when an
    // exception leaves this method.
    bytesEaten = 0;
    if (srcCount == 0 || maxChars == 0) return 0;

    const XMLByte* srcPtr = srcData;
    const XMLByte* const srcEnd = srcData + srcCount;
    XMLCh* outPtr = toFill;
    XMLCh* const outEnd = toFill + maxChars;
    unsigned char* sizePtr = charSizes;
    MemoryManager* const manager = getMemoryManager();

    while (srcPtr < srcEnd && outPtr < outEnd) {
        if (*srcPtr < 0x80) {
            // One ASCII byte gives one unit, so the smaller of the two remainders bounds the run.
            // The run is at least 1 long, as the first byte has just been tested, and so the loop
            // advances.
            const XMLSize_t room = std::min(static_cast<XMLSize_t>(srcEnd - srcPtr),
                                            static_cast<XMLSize_t>(outEnd - outPtr));
            const XMLSize_t run = copyASCIIRun<kSizes>(srcPtr, room, outPtr, sizePtr);
            srcPtr += run;
            outPtr += run;
            if (kSizes) sizePtr += run;
            continue;
        }

        // From here on the lead is 80 hex or above. Leads C2 to DF cannot give a value below 80,
        // so the two-byte case needs no range test: C3 A9 gives (3 << 6) | 29 = E9.
        const XMLByte lead = *srcPtr;
        const XMLSize_t srcLeft = static_cast<XMLSize_t>(srcEnd - srcPtr);

        // Well-formed two- and three-byte sequences, the common case; any
        // irregularity is left to the checks below.
        if (lead >= 0xC2 && lead <= 0xDF && srcLeft >= 2 && (srcPtr[1] & 0xC0) == 0x80) {
            *outPtr++ = static_cast<XMLCh>((UCS4Ch(lead & 0x1F) << 6) | (srcPtr[1] & 0x3F));
            if (kSizes) *sizePtr++ = 2;
            srcPtr += 2;
            continue;
        }
        if ((lead & 0xF0) == 0xE0 && srcLeft >= 3 && (srcPtr[1] & 0xC0) == 0x80 && (srcPtr[2] & 0xC0) == 0x80) {
            // E2 82 AC gives 2000 + 80 + 2C = 20AC hex.
            const UCS4Ch v = (UCS4Ch(lead & 0x0F) << 12) | (UCS4Ch(srcPtr[1] & 0x3F) << 6) | (srcPtr[2] & 0x3F);
            // Values below 800 are overlong and D800 to DFFF are surrogates. Both fall through to
            // the checks below, which raise the matching error.
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                *outPtr++ = static_cast<XMLCh>(v);
                if (kSizes) *sizePtr++ = 3;
                srcPtr += 3;
                continue;
            }
        }

        // srcLeft is at least 1, so a count of 0 never passes for an incomplete sequence, and a
        // stray trailing byte is reported even at the very end of a block. For E2 82 at the end, 2
        // >= 2 stops the loop and both bytes stay unconsumed.
        const unsigned int trailingBytes = gUTFBytes[lead];

        // A sequence that is not complete in this block is left for the
        // next call.
        if (trailingBytes >= srcLeft) break;

        // This also rejects FE and FF, for which the table gives 5: FE & FE = FE, not FC.
        if ((lead & gLeadMask[trailingBytes]) != gLeadValue[trailingBytes])
            throwBadByte(1, lead, trailingBytes + 1, manager);

        UCS4Ch value = lead & gLeadBits[trailingBytes];
        switch (trailingBytes) {
        case 1:
            checkTrailingBytes(srcPtr, 1, manager);
            value = (value << 6) | (srcPtr[1] & 0x3F);
            break;
        case 2:
            // A second byte below A0 would make the value overlong, below 800. This runs before
            // the trailing check, so E0 41 is reported as a bad pair and not as a bad byte 2.
            if (lead == 0xE0 && srcPtr[1] < 0xA0)
                throwBytePair(XMLExcepts::InvalidBytes3ByteSequence, lead, srcPtr[1], manager);
            checkTrailingBytes(srcPtr, 2, manager);
            // ED A0 80 would decode to D800, a surrogate. The trailing check has run by now, so
            // the second byte is known to be A0 to BF.
            if (lead == 0xED && srcPtr[1] >= 0xA0)
                throwBytePair(XMLExcepts::IrregularBytes3ByteSequence, lead, srcPtr[1], manager);
            value = (value << 12) | (UCS4Ch(srcPtr[1] & 0x3F) << 6) | (srcPtr[2] & 0x3F);
            break;
        case 3:
            // F0 with a second byte below 90 would be overlong, below 10000; F4 with 90 or more
            // would reach 110000, past the last code point. Leads F5 to F7 are left to the value
            // test after the switch.
            if ((lead == 0xF0 && srcPtr[1] < 0x90) || (lead == 0xF4 && srcPtr[1] >= 0x90))
                throwBytePair(XMLExcepts::InvalidBytes4ByteSequence, lead, srcPtr[1], manager);
            checkTrailingBytes(srcPtr, 3, manager);
            // F0 9F 98 80 gives 1F000 + 600 = 1F600 hex.
            value = (value << 18) | (UCS4Ch(srcPtr[1] & 0x3F) << 12) | (UCS4Ch(srcPtr[2] & 0x3F) << 6) |
                    (srcPtr[3] & 0x3F);
            break;
        default: {
            // Five- and six-byte forms are not UTF-8.
            const ByteText byte(lead);
            const DigitText len(trailingBytes + 1);
            ThrowXMLwithMemMgr2(UTFDataFormatException, XMLExcepts::ExceededByteLimitByteByteSequence,
                                byte.fText, len.fText, manager);
        }
        }

        if (value > 0x10FFFF) {
            // Leads F5 to F7. Hand back a fair amount of output first; the
            // next call starts at this sequence and reports it.
            if (outPtr - toFill > 32) break;
            ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, manager);
        }

        if (value > 0xFFFF) {
            // A surrogate pair is written whole or not at all. With room for one unit only, the
            // sequence waits for the next call, so a caller must offer at least two units to be
            // sure of progress.
            if (outPtr + 1 >= outEnd) break;
            // For 1F600 this leaves F600: the upper ten bits, 3D, give D83D and the lower ten,
            // 200, give DE00.
            value -= 0x10000;
            *outPtr++ = static_cast<XMLCh>((value >> 10) + 0xD800);
            *outPtr++ = static_cast<XMLCh>((value & 0x3FF) + 0xDC00);
            // The pair's four bytes are all charged to the high half, so the sizes add up to
            // bytesEaten.
            if (kSizes) {
                *sizePtr++ = 4;
                *sizePtr++ = 0;
            }
        } else {
            *outPtr++ = static_cast<XMLCh>(value);
            if (kSizes) *sizePtr++ = static_cast<unsigned char>(trailingBytes + 1);
        }
        // Reached only once the output is stored. Each break above leaves srcPtr at the start of
        // its sequence, which is where the next call has to begin.
        srcPtr += trailingBytes + 1;
    }

    bytesEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

XMLSize_t XMLUTF8Transcoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                         XMLByte* const toFill, const XMLSize_t maxBytes,
                                         XMLSize_t& charsEaten, const UnRepOpts options) {
    const XMLCh* srcPtr = srcData;
    const XMLCh* const srcEnd = srcData + srcCount;
    XMLByte* outPtr = toFill;
    XMLByte* const outEnd = toFill + maxBytes;

    while (srcPtr < srcEnd && outPtr < outEnd) {
        // ASCII runs.
        if (*srcPtr < 0x80) {
            *outPtr++ = static_cast<XMLByte>(*srcPtr++);
            continue;
        }

        UCS4Ch value = *srcPtr;
        XMLSize_t used = 1;
        bool unrepresentable = false;
        if (value >= 0xD800 && value <= 0xDBFF) {
            // The low half may come with the next block, so the high surrogate is left unconsumed.
            // The caller has to pass it again together with the unit that follows.
            if (srcPtr + 1 == srcEnd) break;
            const XMLCh low = srcPtr[1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The constant removes both surrogate bases and adds the 10000 offset in one step:
                // (D800 << 10) + DC00 - 10000 = 35FDC00. D83D DE00 gives 360F400 + DE00 - 35FDC00
                // = 1F600.
                value = (value << 10) + low - 0x35FDC00;
                used = 2;
            } else {
                // A high surrogate without its low half encodes nothing;
                // the unit after it is encoded on its own.
                unrepresentable = true;
            }
        } else if (value >= 0xDC00 && value <= 0xDFFF) {
            // A low surrogate that belongs to a pair is consumed with its high half, so one met
            // here stands alone.
            unrepresentable = true;
        }

        if (unrepresentable) {
            // With any other option a space takes the unit's place. used is still 1 here, so only
            // the lone surrogate is skipped.
            if (options == ThrowOnUnrepresentable) throwUnrepresentable(value);
            *outPtr++ = 0x20;
            srcPtr += used;
            continue;
        }

        XMLSize_t encodedBytes;
        // ASCII has been dealt with, so two bytes are the least: E9 takes 2, 20AC takes 3 and
        // 1F600 takes 4.
        if (value < 0x800) encodedBytes = 2;
        else if (value < 0x10000) encodedBytes = 3;
        else encodedBytes = 4;
        // Checked before anything is written, so the output never ends in a partial sequence.
        if (encodedBytes > static_cast<XMLSize_t>(outEnd - outPtr)) break;

        switch (encodedBytes) {
        case 2:
            outPtr[0] = static_cast<XMLByte>(0xC0 | (value >> 6));
            outPtr[1] = static_cast<XMLByte>(0x80 | (value & 0x3F));
            break;
        case 3:
            // 20AC becomes E2 82 AC.
            outPtr[0] = static_cast<XMLByte>(0xE0 | (value >> 12));
            outPtr[1] = static_cast<XMLByte>(0x80 | ((value >> 6) & 0x3F));
            outPtr[2] = static_cast<XMLByte>(0x80 | (value & 0x3F));
            break;
        default:
            // 1F600 becomes F0 9F 98 80.
            outPtr[0] = static_cast<XMLByte>(0xF0 | (value >> 18));
            outPtr[1] = static_cast<XMLByte>(0x80 | ((value >> 12) & 0x3F));
            outPtr[2] = static_cast<XMLByte>(0x80 | ((value >> 6) & 0x3F));
            outPtr[3] = static_cast<XMLByte>(0x80 | (value & 0x3F));
            break;
        }
        outPtr += encodedBytes;
        srcPtr += used;
    }

    charsEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

// 10FFFF is also the largest value a surrogate pair can express, from DBFF DFFF.
bool XMLUTF8Transcoder::canTranscodeTo(const unsigned int toCheck) { return toCheck <= 0x10FFFF; }

}  // namespace tavrinc_3_3
