/*
 * Encodes bytes as Base64 text in lines, and decodes, measures or canonicalizes such text. The
 * decoding entry points meet in process, which strips whitespace into a temporary buffer,
 * validates the whole text and only then allocates a result. XMLCh input is first narrowed to
 * bytes by processXMLCh. decodeValid makes no checks of its own: it relies on validate having
 * accepted the same text and computed its decoded length. Temporary buffers are freed here, while
 * results pass to the caller.
 */
#include <tavrin/util/Base64.hpp>

#include <tavrin/util/MemoryManager.hpp>

#include <limits>

namespace tavrinc_3_3 {

namespace {

const XMLByte gPad = '=';
const XMLByte gLineFeed = 0x0A;
// Quads per output line (60 characters).
const XMLSize_t gQuadsPerLine = 15;
// Decoded values run from 0 to 63, so this marker cannot clash with one.
constexpr XMLByte gInvalid = 0xFF;

constexpr char gAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct DecodeTable {
    XMLByte fValue[256];
    // Inverts gAlphabet at compile time: 'A' gives 0 and '/' gives 63. '=' stays gInvalid, so
    // padding in a wrong place fails isBase64Char.
    constexpr DecodeTable() : fValue() {
        for (int i = 0; i < 256; ++i) fValue[i] = gInvalid;
        for (int i = 0; i < 64; ++i) fValue[static_cast<unsigned char>(gAlphabet[i])] = static_cast<XMLByte>(i);
    }
};
constexpr DecodeTable gDecode;

inline bool isBase64Char(const XMLByte c) { return gDecode.fValue[c] != gInvalid; }
inline bool isWS(const XMLByte c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20; }

// Removes the whitespace the conformance allows; returns false when the
// whitespace is not allowed. The source has srcLen bytes; dst has room for
// as many.
bool stripWhitespace(const XMLByte* const src, const XMLSize_t srcLen, XMLByte* const dst, XMLSize_t& dstLen,
                     const Base64::Conformance conform) {
    dstLen = 0;
    if (conform == Base64::SchemaRules) {
        // Reads the first and last bytes, so srcLen must be at least 1; decode and processXMLCh
        // turn away empty input beforehand.
        if (src[0] == 0x20 || src[srcLen - 1] == 0x20) return false;
        for (XMLSize_t i = 0; i < srcLen; ++i) {
            if (src[i] == 0x20) {
                if (src[i + 1] == 0x20) return false;  // i + 1 < srcLen: the last is not a space
                continue;
            }
            // Only 0x20 is dropped under SchemaRules. A tab or line feed is copied through and
            // then makes validate fail.
            dst[dstLen++] = src[i];
        }
    } else {
        for (XMLSize_t i = 0; i < srcLen; ++i) {
            if (!isWS(src[i])) dst[dstLen++] = src[i];
        }
    }
    return true;
}

// Checks the whitespace-free text and returns the decoded length, or
// false when invalid.
bool validate(const XMLByte* const text, const XMLSize_t len, XMLSize_t& decodedLen) {
    // Text that was all whitespace arrives here with length 0; rejecting it also keeps len - 4
    // below from wrapping around.
    if (len == 0 || len % 4 != 0) return false;
    const XMLSize_t quads = len / 4;
    // Covers all quads but the last, the only one that may hold padding.
    for (XMLSize_t i = 0; i < len - 4; ++i) {
        if (!isBase64Char(text[i])) return false;
    }
    const XMLByte* const last = text + len - 4;
    if (!isBase64Char(last[0]) || !isBase64Char(last[1])) return false;
    XMLSize_t lastBytes;
    if (last[2] == gPad) {
        // Two characters and "==": one byte; the unused low 4 bits must be 0.
        if (last[3] != gPad || (gDecode.fValue[last[1]] & 0x0F) != 0) return false;
        lastBytes = 1;
    } else if (!isBase64Char(last[2])) {
        return false;
    } else if (last[3] == gPad) {
        // Three characters and "=": two bytes; the unused low 2 bits must be 0.
        if ((gDecode.fValue[last[2]] & 0x03) != 0) return false;
        lastBytes = 2;
    } else if (!isBase64Char(last[3])) {
        return false;
    } else {
        lastBytes = 3;
    }
    // For "TWFuTQ==" there are 2 quads and the last holds 1 byte, giving (2 - 1) * 3 + 1 = 4.
    decodedLen = (quads - 1) * 3 + lastBytes;
    return true;
}

XMLByte* decodeValid(const XMLByte* const text, const XMLSize_t len, const XMLSize_t decodedLen,
                     MemoryManager* const memMgr) {
    XMLByte* const out = static_cast<XMLByte*>(memMgr->allocate(decodedLen + 1));
    XMLSize_t o = 0;
    for (XMLSize_t i = 0; i < len; i += 4) {
        const XMLByte b1 = gDecode.fValue[text[i]];
        const XMLByte b2 = gDecode.fValue[text[i + 1]];
        // Four 6-bit values make three bytes. "TWFu" has the values 19, 22, 5 and 46: 76 | 1 is
        // 77, 96 | 1 is 97 and 64 | 46 is 110, the bytes of "Man".
        out[o++] = static_cast<XMLByte>((b1 << 2) | (b2 >> 4));
        // Padding occurs only in the last quad of validated text, so leaving the loop here skips
        // no data.
        if (text[i + 2] == gPad) break;
        const XMLByte b3 = gDecode.fValue[text[i + 2]];
        out[o++] = static_cast<XMLByte>(((b2 & 0x0F) << 4) | (b3 >> 2));
        if (text[i + 3] == gPad) break;
        const XMLByte b4 = gDecode.fValue[text[i + 3]];
        out[o++] = static_cast<XMLByte>(((b3 & 0x03) << 6) | b4);
    }
    out[o] = 0;
    return out;
}

// Shared by the decoding entry points: strips, validates and, when wanted,
// decodes. The caller owns the stripped text in stripped.
class Stripped {
public:
    Stripped(MemoryManager* const memMgr) : fMemMgr(memMgr), fText(nullptr), fLen(0) {}
    // Frees the buffer on every way out of process, including an exception from a later
    // allocation.
    ~Stripped() {
        if (fText) fMemMgr->deallocate(fText);
    }
    Stripped(const Stripped&) = delete;
    Stripped& operator=(const Stripped&) = delete;

    // Takes the raw text as bytes; false when it is not acceptable.
    bool load(const XMLByte* const src, const XMLSize_t srcLen, const Base64::Conformance conform) {
        // Stripping only removes bytes, so the source length is enough; the extra byte keeps the
        // request above zero.
        fText = static_cast<XMLByte*>(fMemMgr->allocate(srcLen + 1));
        return stripWhitespace(src, srcLen, fText, fLen, conform);
    }

    MemoryManager* fMemMgr;
    XMLByte* fText;
    XMLSize_t fLen;
};

// Narrows XMLCh input to bytes; a unit above U+007F is not Base64 text of
// any kind, so it makes the input invalid.
XMLByte* narrow(const XMLCh* const input, XMLSize_t& len, MemoryManager* const memMgr) {
    len = 0;
    while (input[len]) {
        // Returns before anything is allocated, so the caller has nothing to free when it sees
        // null.
        if (input[len] > 0x7F) return nullptr;
        ++len;
    }
    XMLByte* const bytes = static_cast<XMLByte*>(memMgr->allocate(len + 1));
    for (XMLSize_t i = 0; i < len; ++i) bytes[i] = static_cast<XMLByte>(input[i]);
    bytes[len] = 0;
    return bytes;
}

// Decodes or only checks; decoded receives the bytes when wanted.
bool process(const XMLByte* const input, const XMLSize_t inputLen, MemoryManager* const memMgr,
             const Base64::Conformance conform, XMLSize_t& decodedLen, XMLByte** decoded,
             XMLCh** canonical) {
    Stripped text(memMgr);
    if (!text.load(input, inputLen, conform)) return false;
    // decodedLen is written only when validation succeeds, and no result has been allocated yet if
    // it fails.
    if (!validate(text.fText, text.fLen, decodedLen)) return false;
    if (decoded) *decoded = decodeValid(text.fText, text.fLen, decodedLen, memMgr);
    if (canonical) {
        // The stripped text is already canonical, since validate has checked the padding and
        // unused bits; it only needs widening to XMLCh.
        XMLCh* const out = static_cast<XMLCh*>(memMgr->allocate((text.fLen + 1) * sizeof(XMLCh)));
        for (XMLSize_t i = 0; i < text.fLen; ++i) out[i] = text.fText[i];
        out[text.fLen] = 0;
        *canonical = out;
    }
    return true;
}

// The same for XMLCh input.
bool processXMLCh(const XMLCh* const input, MemoryManager* const memMgr, const Base64::Conformance conform,
                  XMLSize_t& decodedLen, XMLByte** decoded, XMLCh** canonical) {
    if (!input || !*input) return false;
    XMLSize_t len;
    XMLByte* const bytes = narrow(input, len, memMgr);
    if (!bytes) return false;
    bool ok;
    try {
        // The narrowed copy must be freed whether process returns or throws, hence the rethrow
        // below.
        ok = process(bytes, len, memMgr, conform, decodedLen, decoded, canonical);
    } catch (...) {
        memMgr->deallocate(bytes);
        throw;
    }
    memMgr->deallocate(bytes);
    return ok;
}

}  // namespace

XMLByte* Base64::encode(const XMLByte* const inputData, const XMLSize_t inputLength, XMLSize_t* outputLength,
                        MemoryManager* const memMgr) {
    if (!inputData || !outputLength || inputLength == 0) return nullptr;

    // Rounds up by testing the remainder, because adding 2 before dividing could overflow for a
    // huge length.
    const XMLSize_t quads = inputLength / 3 + (inputLength % 3 ? 1 : 0);
    const XMLSize_t lines = quads / gQuadsPerLine + (quads % gQuadsPerLine ? 1 : 0);
    // quads * 4 + lines + 1 must not overflow.
    const XMLSize_t maxSize = std::numeric_limits<XMLSize_t>::max();
    // There are at most as many lines as quads, so quads * 5 + 1 bounds the whole size.
    if (quads > (maxSize - 1) / 5) return nullptr;
    // 46 input bytes make 16 quads on 2 lines: 64 characters and 2 line feeds, 66 in all.
    const XMLSize_t outLen = quads * 4 + lines;

    XMLByte* const out = static_cast<XMLByte*>(memMgr->allocate(outLen + 1));
    XMLSize_t o = 0;
    XMLSize_t i = 0;
    for (XMLSize_t quad = 1; quad <= quads; ++quad, i += 3) {
        const XMLSize_t remaining = inputLength - i;
        const XMLByte b1 = inputData[i];
        // Missing bytes count as zero bits, which validate later expects. The single byte 77 gives
        // the values 19 and 16, so the output is "TQ==" and a line feed.
        const XMLByte b2 = remaining > 1 ? inputData[i + 1] : 0;
        const XMLByte b3 = remaining > 2 ? inputData[i + 2] : 0;
        out[o++] = gAlphabet[b1 >> 2];
        out[o++] = gAlphabet[((b1 & 0x03) << 4) | (b2 >> 4)];
        out[o++] = remaining > 1 ? gAlphabet[((b2 & 0x0F) << 2) | (b3 >> 6)] : gPad;
        out[o++] = remaining > 2 ? gAlphabet[b3 & 0x3F] : gPad;
        // One condition covers both cases, so a last line of exactly 15 quads still gets a single
        // line feed.
        if (quad % gQuadsPerLine == 0 || quad == quads) out[o++] = gLineFeed;
    }
    out[o] = 0;
    *outputLength = o;
    return out;
}

XMLByte* Base64::decode(const XMLByte* const inputData, XMLSize_t* outputLength, MemoryManager* const memMgr,
                        Conformance conform) {
    // Cleared first, so that each failing return leaves a length of 0.
    if (outputLength) *outputLength = 0;
    if (!inputData || !*inputData) return nullptr;
    // The input has no length parameter: it ends at its first zero byte.
    XMLSize_t len = 0;
    while (inputData[len]) ++len;
    XMLSize_t decodedLen = 0;
    XMLByte* decoded = nullptr;
    if (!process(inputData, len, memMgr, conform, decodedLen, &decoded, nullptr)) return nullptr;
    if (outputLength) *outputLength = decodedLen;
    return decoded;
}

XMLByte* Base64::decodeToXMLByte(const XMLCh* const inputData, XMLSize_t* outputLength,
                                 MemoryManager* const memMgr, Conformance conform) {
    if (outputLength) *outputLength = 0;
    XMLSize_t decodedLen = 0;
    XMLByte* decoded = nullptr;
    if (!processXMLCh(inputData, memMgr, conform, decodedLen, &decoded, nullptr)) return nullptr;
    if (outputLength) *outputLength = decodedLen;
    return decoded;
}

int Base64::getDataLength(const XMLCh* const inputData, MemoryManager* const memMgr, Conformance conform) {
    XMLSize_t decodedLen = 0;
    if (!processXMLCh(inputData, memMgr, conform, decodedLen, nullptr, nullptr)) return -1;
    // A valid text whose decoded length does not fit in an int also yields -1.
    if (decodedLen > static_cast<XMLSize_t>(std::numeric_limits<int>::max())) return -1;
    return static_cast<int>(decodedLen);
}

XMLCh* Base64::getCanonicalRepresentation(const XMLCh* const inputData, MemoryManager* const memMgr,
                                          Conformance conform) {
    XMLSize_t decodedLen = 0;
    XMLCh* canonical = nullptr;
    if (!processXMLCh(inputData, memMgr, conform, decodedLen, nullptr, &canonical)) return nullptr;
    return canonical;
}

}  // namespace tavrinc_3_3
