/*
 * Converts between an encoding known to iconv and UTF-16, using UTF-32LE as the form in between.
 * Decoding offers iconv a small window of input and little output room, so that it normally yields
 * one character per round, then records how many source bytes each UTF-16 unit came from. Encoding
 * joins surrogates into a code point and passes it to encodeOne, which canTranscodeTo also uses as
 * its test. Both descriptors carry conversion state inside iconv, so the calls on one object
 * depend on each other and must not overlap.
 */
#include <tavrin/util/Transcoders/IConv/IConvTranscoder.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tavrinc_3_3 {

namespace {

inline iconv_t cd(void* p) { return static_cast<iconv_t>(p); }

// With all arguments null, iconv returns the descriptor to its initial shift state and writes
// nothing.
inline void resetState(void* p) { iconv(cd(p), nullptr, nullptr, nullptr, nullptr); }

// Assembles the value byte by byte, so neither host byte order nor alignment matters: 00 F6 01 00
// reads as 1F600.
inline UCS4Ch readLE32(const unsigned char* p) {
    return UCS4Ch(p[0]) | (UCS4Ch(p[1]) << 8) | (UCS4Ch(p[2]) << 16) | (UCS4Ch(p[3]) << 24);
}

inline void writeLE32(unsigned char* p, const UCS4Ch v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Distinct from 0, which encodeOne uses for a character the encoding lacks: this one means the
// caller should stop and come back with more room.
const XMLSize_t gBadRoom = static_cast<XMLSize_t>(-1);

}  // namespace

IConvTranscoder::IConvTranscoder(const XMLCh* const encodingName, const XMLSize_t blockSize,
                                 void* toUnicode, void* fromUnicode, MemoryManager* const manager)
    : XMLTranscoder(encodingName, blockSize, manager), fToUnicode(toUnicode), fFromUnicode(fromUnicode) {}

// Closes both descriptors, so a pair must not be shared between transcoders.
IConvTranscoder::~IConvTranscoder() {
    iconv_close(cd(fToUnicode));
    iconv_close(cd(fFromUnicode));
}

// Both toFill and charSizes need maxChars entries, since one size is stored for each unit.
// Unconsumed input is not an error: the caller sees it from bytesEaten and offers it again with
// more data or room.
XMLSize_t IConvTranscoder::transcodeFrom(const XMLByte* const srcData, const XMLSize_t srcCount,
                                         XMLCh* const toFill, const XMLSize_t maxChars,
                                         XMLSize_t& bytesEaten, unsigned char* const charSizes) {
    const XMLByte* srcPtr = srcData;
    const XMLByte* const srcEnd = srcData + srcCount;
    XMLCh* outPtr = toFill;
    XMLCh* const outEnd = toFill + maxChars;
    unsigned char* sizePtr = charSizes;
    // Bytes consumed without output (shift sequences) count towards the
    // next character.
    XMLSize_t pendingBytes = 0;
    // iconv sees a small window of the source at a time (its multi-step
    // converters walk all the input they are given); a character cut by the
    // window is looked at again through a wider one.
    const size_t kWindow = 16;
    size_t window = kWindow;

    while (srcPtr < srcEnd && outPtr < outEnd) {
        unsigned char cps[16];
        char* inBuf = reinterpret_cast<char*>(const_cast<XMLByte*>(srcPtr));
        size_t inLeft = std::min(static_cast<size_t>(srcEnd - srcPtr), window);
        // Room for one code point, so that iconv stops after one character.
        // A sequence that decodes to several code points needs more.
        size_t room = 4;
        size_t outLeft;
        size_t rc;
        // iconv moves its pointers and counters even when it fails, so each attempt sets them up
        // again from srcPtr.
        for (;;) {
            char* outBuf = reinterpret_cast<char*>(cps);
            outLeft = room;
            inBuf = reinterpret_cast<char*>(const_cast<XMLByte*>(srcPtr));
            inLeft = std::min(static_cast<size_t>(srcEnd - srcPtr), window);
            rc = iconv(cd(fToUnicode), &inBuf, &inLeft, &outBuf, &outLeft);
            // E2BIG with nothing written means the first character alone needs more than room, so
            // room grows from 4 to at most 16 bytes, or four code points. E2BIG after some output
            // is the normal stop after one character.
            if (rc == static_cast<size_t>(-1) && errno == E2BIG && outLeft == room && room < sizeof(cps)) {
                room += 4;
                continue;
            }
            break;
        }
        // errno is saved at once, because later library calls may overwrite it.
        const int err = (rc == static_cast<size_t>(-1)) ? errno : 0;
        // iconv leaves inBuf after the last input it converted, so the distance from srcPtr is the
        // exact byte count, including any shift sequence.
        const XMLSize_t consumed = static_cast<XMLSize_t>(reinterpret_cast<const XMLByte*>(inBuf) - srcPtr);
        const XMLSize_t produced = (room - outLeft) / 4;

        // Errors matter only when nothing was produced. If a good character precedes a bad byte,
        // the character is delivered now and the error shows up in a later round.
        if (produced == 0) {
            // The character may be cut by the window and not by the end of the source, so the
            // window doubles, 16 to 32 and so on, until it covers the rest. Shift bytes already
            // taken are kept as pending.
            if (err == EINVAL && window < static_cast<size_t>(srcEnd - srcPtr)) {
                srcPtr += consumed;
                pendingBytes += consumed;
                window *= 2;
                continue;
            }
            if (err == EILSEQ) {
                // A lone byte that iconv reports incomplete starts a longer
                // sequence; otherwise the byte itself is invalid.
                resetState(fToUnicode);
                char one = static_cast<char>(srcPtr[consumed]);
                char* oneBuf = &one;
                size_t oneLeft = 1;
                char* outBuf = reinterpret_cast<char*>(cps);
                size_t scratch = sizeof(cps);
                const size_t oneRc = iconv(cd(fToUnicode), &oneBuf, &oneLeft, &outBuf, &scratch);
                // errno has to be tested before resetState, which calls iconv again.
                const bool partial = oneRc == static_cast<size_t>(-1) && errno == EINVAL;
                resetState(fToUnicode);
                if (partial)
                    ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence,
                                       getMemoryManager());
                XMLCh tmpBuf[17];
                // Formats the offending byte in base 16 for the message.
                XMLString::binToText(static_cast<unsigned int>(srcPtr[consumed]), tmpBuf, 16, 16,
                                     getMemoryManager());
                ThrowXMLwithMemMgr2(TranscodingException, XMLExcepts::CodePoint0xInvalidEncoding, tmpBuf,
                                    getEncodingName(), getMemoryManager());
            }
            // Only a shift sequence, or an incomplete character at the end
            // of the source: keep what was consumed, stop at the rest.
            srcPtr += consumed;
            pendingBytes += consumed;
            // Without progress another round would repeat the same call forever, and an incomplete
            // character needs bytes from the next block.
            if (consumed == 0 || err == EINVAL) break;
            continue;
        }

        // Units needed for the code points.
        XMLSize_t unitsNeeded = 0;
        // Counted before anything is stored, so a surrogate pair or a group of code points is
        // never split across two calls.
        for (XMLSize_t i = 0; i < produced; ++i) {
            const UCS4Ch v = readLE32(cps + i * 4);
            unitsNeeded += (v > 0xFFFF) ? 2 : 1;
        }
        // Not enough room: leave the character for the next call.
        if (unitsNeeded > static_cast<XMLSize_t>(outEnd - outPtr)) break;

        XMLSize_t charBytes = consumed + pendingBytes;
        pendingBytes = 0;
        for (XMLSize_t i = 0; i < produced; ++i) {
            UCS4Ch v = readLE32(cps + i * 4);
            // A size entry is one byte wide, so longer runs of shift bytes are capped at 255.
            const unsigned char size = static_cast<unsigned char>(charBytes > 255 ? 255 : charBytes);
            // The whole byte count goes to the first unit and the rest get 0, so bytes are not
            // counted twice. A four-byte character above FFFF yields sizes 4 and 0.
            charBytes = 0;
            if (v > 0xFFFF) {
                v -= 0x10000;
                *outPtr++ = static_cast<XMLCh>((v >> 10) + 0xD800);
                *outPtr++ = static_cast<XMLCh>((v & 0x3FF) + 0xDC00);
                *sizePtr++ = size;
                *sizePtr++ = 0;
            } else {
                *outPtr++ = static_cast<XMLCh>(v);
                *sizePtr++ = size;
            }
        }
        srcPtr += consumed;
        // A widened window served one character only; the next starts small again.
        window = kWindow;
    }

    bytesEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

XMLSize_t IConvTranscoder::encodeOne(const unsigned int ch, XMLByte* const out, const XMLSize_t room) {
    // Each character is encoded on its own and followed by the sequence that
    // returns a stateful encoding to its initial state, so that no call
    // leaves a shift state behind for the next one.
    unsigned char in[4];
    writeLE32(in, ch);
    char tmp[64];
    char* inBuf = reinterpret_cast<char*>(in);
    size_t inLeft = 4;
    char* outBuf = tmp;
    size_t outLeft = sizeof(tmp);
    if (iconv(cd(fFromUnicode), &inBuf, &inLeft, &outBuf, &outLeft) == static_cast<size_t>(-1)) {
        // A failed conversion may leave the descriptor in the middle of a shift state, which would
        // affect the next character.
        resetState(fFromUnicode);
        return 0;
    }
    // Null input with a real output buffer makes iconv write the bytes that return to the initial
    // state. In ISO-2022-JP, U+3042 becomes three escape bytes, two character bytes and three
    // escape bytes, 8 in all.
    if (iconv(cd(fFromUnicode), nullptr, nullptr, &outBuf, &outLeft) == static_cast<size_t>(-1)) {
        resetState(fFromUnicode);
        return 0;
    }
    const XMLSize_t written = sizeof(tmp) - outLeft;
    // Nothing has been copied at this point and the descriptor is back in its initial state, so
    // the same character can simply be encoded again later.
    if (written > room) return gBadRoom;
    std::memcpy(out, tmp, written);
    return written;
}

XMLSize_t IConvTranscoder::transcodeTo(const XMLCh* const srcData, const XMLSize_t srcCount,
                                       XMLByte* const toFill, const XMLSize_t maxBytes,
                                       XMLSize_t& charsEaten, const UnRepOpts options) {
    const XMLCh* srcPtr = srcData;
    const XMLCh* const srcEnd = srcData + srcCount;
    XMLByte* outPtr = toFill;
    XMLByte* const outEnd = toFill + maxBytes;

    while (srcPtr < srcEnd && outPtr < outEnd) {
        UCS4Ch value = *srcPtr;
        XMLSize_t used = 1;
        bool unrepresentable = false;
        if (value >= 0xD800 && value <= 0xDBFF) {
            // The matching low surrogate may arrive with the next block, so the high one is left
            // uneaten.
            if (srcPtr + 1 == srcEnd) break;
            const XMLCh low = srcPtr[1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                value = ((value - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
                used = 2;
            } else {
                // Only the high surrogate is replaced, as used stays 1; the unit after it is
                // handled in its own round.
                unrepresentable = true;
            }
        } else if (value >= 0xDC00 && value <= 0xDFFF) {
            unrepresentable = true;
        }

        XMLSize_t written = 0;
        if (!unrepresentable) {
            written = encodeOne(value, outPtr, static_cast<XMLSize_t>(outEnd - outPtr));
            // srcPtr has not moved, so charsEaten excludes this character and the caller can
            // resume with it.
            if (written == gBadRoom) break;
            if (written == 0) unrepresentable = true;
        }
        if (unrepresentable) {
            // Covers unpaired surrogates as well as characters that encodeOne refused. Under the
            // other option, a refused surrogate pair becomes a single question mark because used
            // is 2.
            if (options == ThrowOnUnrepresentable) throwUnrepresentable(value);
            // The encoding's own question mark, or a plain 3F byte.
            written = encodeOne(u'?', outPtr, static_cast<XMLSize_t>(outEnd - outPtr));
            if (written == gBadRoom) break;
            // The loop condition guarantees at least one free byte for this fallback.
            if (written == 0) {
                *outPtr = 0x3F;
                written = 1;
            }
        }
        outPtr += written;
        srcPtr += used;
    }

    charsEaten = static_cast<XMLSize_t>(srcPtr - srcData);
    return static_cast<XMLSize_t>(outPtr - toFill);
}

bool IConvTranscoder::canTranscodeTo(const unsigned int toCheck) {
    // Surrogates and values past 10FFFF are not characters, so iconv is not asked. For the rest a
    // trial encoding decides, and encodeOne leaves the descriptor in its initial state.
    if (toCheck > 0x10FFFF || (toCheck >= 0xD800 && toCheck <= 0xDFFF)) return false;
    XMLByte scratch[64];
    const XMLSize_t written = encodeOne(toCheck, scratch, sizeof(scratch));
    return written != 0 && written != gBadRoom;
}

}  // namespace tavrinc_3_3
