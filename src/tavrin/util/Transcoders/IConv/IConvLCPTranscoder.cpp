/*
 * Converts zero-terminated strings between UTF-16 and UTF-8 with its own arithmetic, making no
 * iconv call and keeping no state between calls. Each conversion runs the same loop: a reader
 * takes one code point from the source and advances the pointer, then a length helper measures it
 * or a writer stores it. The allocating overloads run that loop twice, first through
 * calcRequiredSize and then to write, so the length helpers and the writers must agree exactly.
 * The overloads that fill a caller's buffer run it once and check the room left before each
 * character.
 */
#include <tavrin/util/Transcoders/IConv/IConvLCPTranscoder.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

const XMLCh gReplacementChar = 0xFFFD;

// Decodes one code point from UTF-8 at src (srcEnd bounds it). Malformed
// input gives U+FFFD and consumes one byte.
inline UCS4Ch decodeOne(const unsigned char*& src, const unsigned char* const srcEnd) {
    // The caller guarantees src < srcEnd, so the lead byte can be read unchecked. Every path below
    // advances src by at least one byte, which is what ends the callers' loops.
    const unsigned char lead = *src;
    if (lead < 0x80) {
        ++src;
        return lead;
    }
    unsigned int trail;
    UCS4Ch value;
    UCS4Ch minValue;
    // The lead ranges leave out C0 and C1, which could only start overlong forms, and F5 upwards,
    // which would exceed 10FFFF. For E2 82 AC the lead gives 2, the next byte makes it 82 and the
    // last makes it 20AC.
    if (lead >= 0xC2 && lead <= 0xDF) { trail = 1; value = lead & 0x1F; minValue = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { trail = 2; value = lead & 0x0F; minValue = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { trail = 3; value = lead & 0x07; minValue = 0x10000; }
    else {
        ++src;
        return gReplacementChar;
    }
    // The sequence needs trail + 1 bytes, hence <= here. With two bytes left and trail 2, the
    // character is cut short and only its lead is consumed.
    if (static_cast<XMLSize_t>(srcEnd - src) <= trail) {
        ++src;
        return gReplacementChar;
    }
    for (unsigned int i = 1; i <= trail; ++i) {
        if ((src[i] & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh. E2
            // 41 gives U+FFFD and then 'A'.
            ++src;
            return gReplacementChar;
        }
        value = (value << 6) | (src[i] & 0x3F);
    }
    // The bit patterns alone still admit overlong forms, surrogates and values past the Unicode
    // range. E0 80 80, for example, decodes to 0, below the minimum of 800, and is rejected.
    if (value < minValue || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++src;
        return gReplacementChar;
    }
    src += trail + 1;
    return value;
}

// Reads one code point from UTF-16; an unpaired surrogate gives U+FFFD.
inline UCS4Ch readOne(const XMLCh*& src) {
    // Callers stop at the terminator, so the unit read here is not zero.
    const XMLCh ch = *src++;
    if (ch >= 0xD800 && ch <= 0xDBFF) {
        // Peeking stays inside the string: after a high surrogate there is at least the
        // terminator, which is not a low surrogate. D83D DE00 combines to F400 + 200 + 10000 =
        // 1F600. A unit that does not match is left for the next call.
        if (*src >= 0xDC00 && *src <= 0xDFFF) {
            const XMLCh low = *src++;
            return (UCS4Ch(ch - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
        }
        return gReplacementChar;
    }
    if (ch >= 0xDC00 && ch <= 0xDFFF) return gReplacementChar;
    return ch;
}

// Must give exactly the number of bytes that writeUTF8 stores, since buffers are sized from it.
inline unsigned int utf8Length(const UCS4Ch value) {
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

// Does no bounds check, so the caller must have made room. Returns the position after the last
// byte; 20AC is stored as E2 82 AC.
inline char* writeUTF8(char* out, const UCS4Ch value) {
    switch (utf8Length(value)) {
    case 1:
        *out++ = static_cast<char>(value);
        break;
    case 2:
        *out++ = static_cast<char>(0xC0 | (value >> 6));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
        break;
    case 3:
        *out++ = static_cast<char>(0xE0 | (value >> 12));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
        break;
    default:
        *out++ = static_cast<char>(0xF0 | (value >> 18));
        *out++ = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (value & 0x3F));
        break;
    }
    return out;
}

inline unsigned int utf16Length(const UCS4Ch value) { return value > 0xFFFF ? 2 : 1; }

// The inverse of readOne: 1F600 less 10000 is F600, whose top bits give D83D and whose low ten
// bits give DE00.
inline XMLCh* writeUTF16(XMLCh* out, const UCS4Ch value) {
    if (value > 0xFFFF) {
        *out++ = static_cast<XMLCh>(((value - 0x10000) >> 10) + 0xD800);
        *out++ = static_cast<XMLCh>(((value - 0x10000) & 0x3FF) + 0xDC00);
    } else {
        *out++ = static_cast<XMLCh>(value);
    }
    return out;
}

}  // namespace

// Returns the UTF-8 byte count without the terminator, so callers add one themselves. Null gives
// 0, the same as an empty string.
XMLSize_t IConvLCPTranscoder::calcRequiredSize(const XMLCh* const srcText, MemoryManager* const) {
    if (srcText == nullptr) return 0;
    XMLSize_t total = 0;
    const XMLCh* src = srcText;
    while (*src) total += utf8Length(readOne(src));
    return total;
}

// Returns UTF-16 units, not characters, again without the terminator. A code point above FFFF
// counts as two.
XMLSize_t IConvLCPTranscoder::calcRequiredSize(const char* const srcText, MemoryManager* const) {
    if (srcText == nullptr) return 0;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(srcText);
    const unsigned char* const srcEnd = src + std::strlen(srcText);
    XMLSize_t total = 0;
    while (src < srcEnd) total += utf16Length(decodeOne(src, srcEnd));
    return total;
}

char* IConvLCPTranscoder::transcode(const XMLCh* const toTranscode, MemoryManager* const manager) {
    if (toTranscode == nullptr) return nullptr;
    // The measuring pass and the writing pass use the same reader, so replaced surrogates are
    // counted at the size they are written. An empty string still yields a buffer holding just the
    // terminator.
    const XMLSize_t needed = calcRequiredSize(toTranscode, manager);
    char* const result = static_cast<char*>(manager->allocate(needed + 1));
    char* out = result;
    const XMLCh* src = toTranscode;
    while (*src) out = writeUTF8(out, readOne(src));
    *out = 0;
    return result;
}

XMLCh* IConvLCPTranscoder::transcode(const char* const toTranscode, MemoryManager* const manager) {
    if (toTranscode == nullptr) return nullptr;
    const XMLSize_t needed = calcRequiredSize(toTranscode, manager);
    // The size is in units and must be scaled to bytes for the manager. The caller receives the
    // buffer and has to release it through the same manager.
    XMLCh* const result = static_cast<XMLCh*>(manager->allocate((needed + 1) * sizeof(XMLCh)));
    XMLCh* out = result;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(toTranscode);
    const unsigned char* const srcEnd = src + std::strlen(toTranscode);
    while (src < srcEnd) out = writeUTF16(out, decodeOne(src, srcEnd));
    *out = 0;
    return result;
}

bool IConvLCPTranscoder::transcode(const XMLCh* const toTranscode, char* const toFill,
                                   const XMLSize_t maxBytes, MemoryManager* const) {
    if (toFill == nullptr) return false;
    if (toTranscode == nullptr || *toTranscode == 0 || maxBytes == 0) {
        toFill[0] = 0;
        return true;
    }
    // Whole characters only: a character that does not fit ends the output.
    char* out = toFill;
    // The limit does not include the terminator, so toFill needs maxBytes + 1 bytes. With a limit
    // of 4 and two U+20AC, the first takes 3 bytes, the second does not fit, and the result is
    // false.
    char* const outEnd = toFill + maxBytes;
    const XMLCh* src = toTranscode;
    while (*src) {
        const XMLCh* const before = src;
        const UCS4Ch value = readOne(src);
        if (utf8Length(value) > static_cast<XMLSize_t>(outEnd - out)) {
            // Stepping back matters when the last character is the one that does not fit: src
            // would otherwise stand at the terminator and the return below would report a complete
            // conversion.
            src = before;
            break;
        }
        out = writeUTF8(out, value);
    }
    *out = 0;
    return *src == 0;
}

bool IConvLCPTranscoder::transcode(const char* const toTranscode, XMLCh* const toFill,
                                   const XMLSize_t maxChars, MemoryManager* const) {
    if (toFill == nullptr) return false;
    if (toTranscode == nullptr || *toTranscode == 0 || maxChars == 0) {
        toFill[0] = 0;
        return true;
    }
    XMLCh* out = toFill;
    // As in the opposite direction, toFill needs one unit beyond maxChars. A surrogate pair is
    // written whole or not at all.
    XMLCh* const outEnd = toFill + maxChars;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(toTranscode);
    const unsigned char* const srcEnd = src + std::strlen(toTranscode);
    while (src < srcEnd) {
        const unsigned char* const before = src;
        const UCS4Ch value = decodeOne(src, srcEnd);
        if (utf16Length(value) > static_cast<XMLSize_t>(outEnd - out)) {
            // Restores the start of the refused character, so that the final comparison with
            // srcEnd reports the truncation.
            src = before;
            break;
        }
        out = writeUTF16(out, value);
    }
    *out = 0;
    return src == srcEnd;
}

}  // namespace tavrinc_3_3
