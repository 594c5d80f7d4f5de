/*
 * Turns the bytes of one entity into buffered UTF-16 units and hands them out as names, white
 * space, fixed strings and runs of plain text. Bytes go from the stream to fRawByteBuf in
 * refreshRawBuffer, then through a transcoder to fCharBuf in xcodeMoreChars and refreshCharBuffer;
 * the primitives read at fCharIndex and move it on. A reader either senses the encoding and
 * decodes just the first line, leaving the transcoder to setEncoding, or is given the encoding and
 * makes the transcoder at once. A refill moves unread characters to the front, so indexes and
 * pointers into fCharBuf go stale. The column is the sum of fColBase and fCharIndex, which refills
 * and line ends have to keep right.
 */
#include <tavrin/internal/XMLReader.hpp>

#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLTransService.hpp>
#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLUTF8Transcoder.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrinc_3_3 {

namespace {

const XMLCh chLF = 0x0A;
const XMLCh chCR = 0x0D;
const XMLCh chNEL = 0x85;
const XMLCh chLSEP = 0x2028;
const XMLCh chSpace = 0x20;
const XMLCh chTab = 0x09;

// CR is left out on purpose: it has to be turned into a line feed and may swallow the next
// character, so a run of blanks stops there and endOfLine takes over.
bool isBlankOrLF(const XMLCh ch) { return ch == chSpace || ch == chLF || ch == chTab; }

// A high surrogate that may start a name character (up to U+EFFFF).
bool isNameHighSurrogate(const XMLCh ch) { return ch >= 0xD800 && ch <= 0xDB7F; }

#if defined(__SSE2__)
// Eight units at a time. A lane is all ones where its unit qualifies.

// low <= v <= high, as unsigned 16-bit values.
inline __m128i lanesInRange(const __m128i v, const XMLCh low, const XMLCh high) {
    // The subtraction wraps, so one saturating comparison covers both bounds. With low 20 and high
    // 7E hex, a unit 7E gives 5E, and 5E less 5E is zero, which qualifies; a unit 1F wraps to
    // FFFF, stays above zero after the subtraction and fails.
    const __m128i d = _mm_sub_epi16(v, _mm_set1_epi16(static_cast<short>(low)));
    return _mm_cmpeq_epi16(_mm_subs_epu16(d, _mm_set1_epi16(static_cast<short>(high - low))), _mm_setzero_si128());
}

inline __m128i lanesEqual(const __m128i v, const XMLCh ch) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(ch)));
}

// Units that are plain content characters in the tables of both versions,
// whether or not NEL and LINE SEPARATOR are line ends: tab, 20 to 7E hex
// without '<', '&' and ']', and A0 to D7FF hex without LINE SEPARATOR.
// Other units are looked up in the table.
inline __m128i plainContentLanes(const __m128i v) {
    // Units 7F to 9F hex and everything from D800 hex up fall outside these ranges. They stop the
    // vector loop even where a table would accept them, which costs a lookup but does not change
    // the result.
    const __m128i ok = _mm_or_si128(_mm_or_si128(lanesInRange(v, 0x20, 0x7E), lanesInRange(v, 0xA0, 0xD7FF)),
                                    lanesEqual(v, chTab));
    const __m128i bad = _mm_or_si128(_mm_or_si128(lanesEqual(v, u'<'), lanesEqual(v, u'&')),
                                     _mm_or_si128(lanesEqual(v, u']'), lanesEqual(v, 0x2028)));
    return _mm_andnot_si128(bad, ok);
}

// ASCII name characters: letters, digits, '-', '.', '_', and ':' in a name
// that is not an NCName. Other units are looked up in the table.
template <bool NCName>
inline __m128i asciiNameLanes(const __m128i v) {
    // Setting bit 20 hex folds upper case onto lower case, so one range test serves both: 'A' is
    // 41 hex and becomes 61. Lanes are 16 bits wide, so a unit such as 0141 hex becomes 0161 and
    // is not mistaken for a letter.
    const __m128i letters = lanesInRange(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', u'z');
    // '-', '.', '/', the digits and ':' are adjacent; '/' is no name character.
    const __m128i marks = lanesInRange(v, u'-', NCName ? u'9' : u':');
    return _mm_or_si128(_mm_or_si128(letters, lanesEqual(v, u'_')), _mm_andnot_si128(lanesEqual(v, u'/'), marks));
}

// Bit mask (two bits per unit) of the units above max.
inline unsigned lanesAbove(const __m128i v, const XMLCh max) {
    // Saturating subtraction leaves zero exactly in the units up to max. The byte mask is then
    // inverted and cut to the 16 bits that _mm_movemask_epi8 fills, since the inversion also sets
    // the upper half of the integer.
    const __m128i notAbove =
        _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(static_cast<short>(max))), _mm_setzero_si128());
    return ~static_cast<unsigned>(_mm_movemask_epi8(notAbove)) & 0xFFFFu;
}
#endif

// Name units scanned one at a time before the vector loop takes over.
const XMLSize_t kShortNameUnits = 12;

// The end of the run of name (or NCName) characters in buf[idx, avail).
// Surrogates end the run; the caller deals with them.
template <class CharClass, bool NCName>
inline XMLSize_t nameRunEnd(const XMLCh* const buf, XMLSize_t idx, const XMLSize_t avail) {
    // Most names are short: the table answers for their first units faster
    // than a vector test can be set up.
    const XMLSize_t shortEnd = avail - idx > kShortNameUnits ? idx + kShortNameUnits : avail;
    // A name that ends within these units returns from here. Expects idx not to exceed avail,
    // since the distance between them is unsigned; callers pass the position after a character
    // they have already tested.
    for (; idx < shortEnd; ++idx) {
        if (!(NCName ? CharClass::isNCNameChar(buf[idx]) : CharClass::isNameChar(buf[idx]))) return idx;
    }
#if defined(__SSE2__)
    // Compiling with SSE2 is not enough: the flag tells whether vector code may be used at run
    // time. Without it the plain loop below does all the work and gives the same end.
    if (XMLPlatformUtils::fgSSE2ok) {
        // The load takes eight units, so it must not start closer than that to avail. What is left
        // over at the end goes to the loop that tests one unit at a time.
        while (idx + 8 <= avail) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + idx));
            // _mm_movemask_epi8 gives one bit per byte, hence two per unit. After the inversion a
            // set pair marks a unit that is not an ASCII name character.
            const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(asciiNameLanes<NCName>(v))) & 0xFFFFu;
            if (!stops) {
                idx += 8;
                continue;
            }
            // The lane test is exact for ASCII; other units ask the table.
            const unsigned first = stops & (0u - stops);
            // The lowest set bit belongs to the first stopping unit, and halving its position
            // gives the unit's index. If units 0 to 2 qualify and unit 3 does not, the lowest set
            // bit is 6 and idx moves on by 3.
            idx += static_cast<unsigned>(__builtin_ctz(stops)) / 2;
            // The isolated bit is tested against the mask of units above 7F hex. If it is not
            // there, the stopping unit is ASCII and the lane test was final.
            if (!(first & lanesAbove(v, 0x7F))) return idx;
            if (!(NCName ? CharClass::isNCNameChar(buf[idx]) : CharClass::isNameChar(buf[idx]))) return idx;
            // The table accepted this unit, so it is part of the name. The next load starts right
            // behind it, at an address that need not be aligned, which is why the unaligned load
            // is used.
            ++idx;
        }
    }
#endif
    while (idx < avail && (NCName ? CharClass::isNCNameChar(buf[idx]) : CharClass::isNameChar(buf[idx]))) ++idx;
    return idx;
}

// The end of the run of plain content characters in buf[idx, avail).
template <class CharClass>
inline XMLSize_t plainRunEnd(const XMLCh* const buf, XMLSize_t idx, const XMLSize_t avail) {
#if defined(__SSE2__)
    if (XMLPlatformUtils::fgSSE2ok) {
        while (idx + 8 <= avail) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + idx));
            // As in nameRunEnd, the mask holds two bits per unit, set where the unit is not known
            // to be plain.
            const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(plainContentLanes(v))) & 0xFFFFu;
            if (!stops) {
                idx += 8;
                continue;
            }
            // The lane test is exact below 7F hex; other units ask the table.
            const unsigned first = stops & (0u - stops);
            idx += static_cast<unsigned>(__builtin_ctz(stops)) / 2;
            // The limit is 7E and not 7F hex because 7F itself is left to the table, together with
            // the units above it. Up to 7E hex a stop is final: it is a control character, '<',
            // '&' or ']'.
            if (!(first & lanesAbove(v, 0x7E))) return idx;
            if (!CharClass::isPlainContentChar(buf[idx])) return idx;
            ++idx;
        }
    }
#endif
    // Four characters per test while they all qualify, then one by one.
    const auto plain = [](const XMLCh ch) { return static_cast<unsigned>(CharClass::isPlainContentChar(ch)); };
    // Joining the four answers with '&' instead of '&&' needs one branch for four characters. When
    // one of them fails, nothing is added here and the loop below finds the exact end of the run.
    while (idx + 4 <= avail && (plain(buf[idx]) & plain(buf[idx + 1]) & plain(buf[idx + 2]) & plain(buf[idx + 3])))
        idx += 4;
    while (idx < avail && CharClass::isPlainContentChar(buf[idx])) ++idx;
    return idx;
}

// Whether a unit belongs to a run of plain attribute value characters: the
// table's plain content characters and ']', without the closing quote, the
// tab (it becomes a space) and NEL and LINE SEPARATOR (the reader handles
// their line and column).
template <class CharClass>
inline bool isPlainAttValueChar(const XMLCh ch, const XMLCh quoteCh) {
    // A ']' ends a run of content because "]]>" has to be noticed there; in an attribute value it
    // has no such meaning, so it is let back in.
    return (CharClass::isPlainContentChar(ch) || ch == u']') && ch != quoteCh && ch != chTab && ch != 0x85 &&
           ch != 0x2028;
}

// The end of the run of plain attribute value characters in buf[idx, avail).
template <class CharClass>
inline XMLSize_t plainAttRunEnd(const XMLCh* const buf, XMLSize_t idx, const XMLSize_t avail, const XMLCh quoteCh) {
#if defined(__SSE2__)
    if (XMLPlatformUtils::fgSSE2ok) {
        // Exact below 7F hex: 20 to 7E hex without '<', '&' and the quote.
        // A0 to D7FF hex without LINE SEPARATOR is plain in both tables.
        const __m128i quotes = _mm_set1_epi16(static_cast<short>(quoteCh));
        while (idx + 8 <= avail) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + idx));
            // The tab lies in neither range and so ends the run, as isPlainAttValueChar demands.
            // Being below 7F hex, it does so without a table lookup.
            const __m128i ok = _mm_or_si128(lanesInRange(v, 0x20, 0x7E), lanesInRange(v, 0xA0, 0xD7FF));
            const __m128i bad = _mm_or_si128(_mm_or_si128(lanesEqual(v, u'<'), lanesEqual(v, u'&')),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, quotes), lanesEqual(v, 0x2028)));
            const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(bad, ok))) & 0xFFFFu;
            if (!stops) {
                idx += 8;
                continue;
            }
            const unsigned first = stops & (0u - stops);
            idx += static_cast<unsigned>(__builtin_ctz(stops)) / 2;
            if (!(first & lanesAbove(v, 0x7E))) return idx;
            // The same test as in the plain loop, so both loops agree on where a value run ends,
            // whichever of them meets the unit.
            if (!isPlainAttValueChar<CharClass>(buf[idx], quoteCh)) return idx;
            ++idx;
        }
    }
#endif
    while (idx < avail && isPlainAttValueChar<CharClass>(buf[idx], quoteCh)) ++idx;
    return idx;
}

// The number 1 stored in two bytes has its 1 in the first byte on a little-endian host and in the
// second on a big-endian one. Copying with memcpy reads that byte without aliasing trouble.
bool isHostLittleEndian() {
    const XMLUInt16 probe = 1;
    XMLByte first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// "<?xml" followed by one of the four characters that may separate it from
// the first pseudo-attribute. EBCDIC lists its own code points.
bool isDeclSpace(const XMLUInt32 ch) { return ch == 0x20 || ch == 0x09 || ch == 0x0A || ch == 0x0D; }

bool hasASCIIDeclPrefix(const XMLByte* const raw, const XMLSize_t count) {
    if (count < XMLRecognizer::fgASCIIPreLen) return false;
    // Just five bytes are compared with the stored prefix, since its sixth is a space and the
    // separator may also be a tab or a line end; isDeclSpace judges that one.
    return std::memcmp(raw, XMLRecognizer::fgASCIIPre, 5) == 0 && isDeclSpace(raw[5]);
}

// unitBytes 2 or 4; bigEndian for the order of the bytes of a unit.
bool hasWideDeclPrefix(const XMLByte* const raw, const XMLSize_t count, const XMLSize_t unitBytes,
                       const bool bigEndian) {
    // Six units are looked at, the five of "<?xml" and the separator: 12 bytes for two-byte units
    // and 24 for four-byte units. With fewer bytes there is no answer but no.
    if (count < unitBytes * 6) return false;
    static const char kDecl[] = "<?xml";
    for (XMLSize_t i = 0; i < 6; ++i) {
        XMLUInt32 v = 0;
        for (XMLSize_t b = 0; b < unitBytes; ++b) {
            // Picks the bytes from the most significant to the least, whatever their order in the
            // stream. In a little-endian two-byte unit 3C 00, byte 1 is taken first and byte 0
            // second, which gives 003C, the '<'.
            const XMLSize_t at = bigEndian ? b : unitBytes - 1 - b;
            v = (v << 8) | raw[i * unitBytes + at];
        }
        if (i < 5) {
            if (v != static_cast<XMLUInt32>(kDecl[i])) return false;
        } else if (!isDeclSpace(v)) {
            return false;
        }
    }
    return true;
}

bool hasEBCDICDeclPrefix(const XMLByte* const raw, const XMLSize_t count) {
    if (count <= XMLRecognizer::fgEBCDICPreLen) return false;
    if (std::memcmp(raw, XMLRecognizer::fgEBCDICPre, 5) != 0) return false;
    // space, tab, line feed, carriage return in code page 037
    const XMLByte b = raw[5];
    return b == 0x40 || b == 0x05 || b == 0x25 || b == 0x0D;
}

// The recognizer only knows "<?xml " with a space; a declaration whose
// first separator is a tab or a line end is sensed here the same way.
XMLRecognizer::Encodings senseEncoding(const XMLByte* const raw, const XMLSize_t count) {
    const XMLRecognizer::Encodings probed = XMLRecognizer::basicEncodingProbe(raw, count);
    // Utf8 is also the answer when the probe recognises nothing, so it is believed at once only if
    // the bytes really start with an ASCII declaration. Otherwise the wider forms are tried, and
    // if none of them fits Utf8 stands after all.
    if (probed != XMLRecognizer::Utf8 || hasASCIIDeclPrefix(raw, count)) return probed;
    // The order of these tests does not matter, because the patterns exclude one another: a
    // four-byte little-endian declaration starts 3C 00 00 00, a two-byte one 3C 00 3F 00.
    if (hasWideDeclPrefix(raw, count, 4, true)) return XMLRecognizer::Ucs4BE;
    if (hasWideDeclPrefix(raw, count, 4, false)) return XMLRecognizer::Ucs4LE;
    if (hasWideDeclPrefix(raw, count, 2, true)) return XMLRecognizer::Utf16BE;
    if (hasWideDeclPrefix(raw, count, 2, false)) return XMLRecognizer::Utf16LE;
    if (hasEBCDICDeclPrefix(raw, count)) return XMLRecognizer::Ebcdic;
    return probed;
}

// Names of the two Unicode families that give no byte order (upper case).
bool isUTF16FamilyName(const XMLCh* const upper) {
    return XMLString::equals(upper, XMLUni::fgUTF16EncodingString) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString2) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString3) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString4) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString5) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString6) ||
           XMLString::equals(upper, XMLUni::fgUTF16EncodingString7);
}

// Comparison is case-sensitive, so the caller has to convert the name to upper case first. As the
// name gives no byte order, the caller must take it from a byte-order mark or from what was
// sensed.
bool isUCS4FamilyName(const XMLCh* const upper) {
    return XMLString::equals(upper, u"UCS4") || XMLString::equals(upper, u"UCS-4") ||
           XMLString::equals(upper, u"UCS_4") || XMLString::equals(upper, u"UTF-32") ||
           XMLString::equals(upper, u"ISO-10646-UCS-4");
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// The first fill goes on reading while the stream hands out only part of
// the first line: until the bytes hold the first line's closing '>' (and
// enough bytes to sense the encoding), the buffer is full or the stream
// ends. The encoding is then sensed and the first line decoded from all of
// it, and a stream that delivers little at a time is not read further than
// needed.
void XMLReader::fillRawBufferFirst() {
    const XMLSize_t kSenseBytes = XMLRecognizer::fgUCS4PreLen;
    XMLSize_t scanned = 0;
    // The buffer limit ends the loop for a first line longer than the buffer; a refresh that
    // brings no bytes ends it for a short stream. Nothing has been consumed yet, so each refresh
    // appends and leaves the earlier bytes where they are.
    while (fRawBytesAvail < kRawBufSize && refreshRawBuffer()) {
        // Telling EBCDIC from the rest takes the first two bytes. With just one, scanned is not
        // moved, so that byte is still searched in the next round.
        if (fRawBytesAvail < 2) continue;
        // '>' is 3E in every family but EBCDIC, where it is 6E.
        const XMLByte close = (fRawByteBuf[0] == 0x4C && fRawByteBuf[1] == 0x6F) ? 0x6E : 0x3E;
        // Only the newly arrived bytes are searched. A match may also be half of some wider
        // character; then reading merely stops earlier, and later refills bring the rest.
        const bool found = std::memchr(fRawByteBuf + scanned, close, fRawBytesAvail - scanned) != nullptr;
        scanned = fRawBytesAvail;
        if (found) {
            // A short first line such as "<a>" may bring its '>' before there are enough bytes to
            // sense the encoding. Reading goes on until there are enough or the stream ends.
            while (fRawBytesAvail < kSenseBytes && refreshRawBuffer()) {
            }
            return;
        }
    }
}

// Gives the members that are not in the constructors' initialiser lists a defined value before
// anything here can throw, so that freeStrings finds null or owned pointers whenever it runs.
void XMLReader::commonInit(const XMLCh* const pubId, const XMLCh* const sysId) {
    fCharIndex = 0;
    fCharsAvail = 0;
    fColBase = 1;
    fCurLine = 1;
    fEncoding = XMLRecognizer::UnlistedEncoding;
    fEncodingStr = nullptr;
    fForcedEncoding = false;
    fNoMore = false;
    fPublicId = nullptr;
    fRawBufIndex = 0;
    fRawBytesAvail = 0;
    fReaderNum = 0xFFFFFFFF;
    fSentTrailingSpace = false;
    fSrcOfsBase = 0;
    fSrcOfsSupported = false;
    fSystemId = nullptr;
    fSwapped = false;
    fTranscoder = nullptr;
    fUnsizedXcoder = nullptr;
    fRefillChars = kRefillChars;
    fNEL = false;
    fXMLVersion = Version1_0;

    fPublicId = XMLString::replicate(pubId, fMemoryManager);
    // The constructors call this before entering their own try block, so if the second copy fails
    // the first has to be freed here.
    try {
        fSystemId = XMLString::replicate(sysId, fMemoryManager);
    } catch (...) {
        freeStrings();
        throw;
    }
}

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
                     const RefFrom from, const Types type, const Sources source, const bool throwAtEnd,
                     const bool calculateSrcOfs, XMLSize_t lowWaterMark, const XMLVersion version,
                     MemoryManager* const manager)
    : fLowWaterMark(lowWaterMark),
      fRefFrom(from),
      fSource(source),
      fCalculateSrcOfs(calculateSrcOfs),
      fStream(streamToAdopt),
      fThrowAtEnd(throwAtEnd),
      fType(type),
      fMemoryManager(manager) {
    commonInit(pubId, sysId);
    try {
        // Comes before any text is decoded, since the version decides how NEL and LINE SEPARATOR
        // are treated and which character tables the scanning methods use.
        setXMLVersion(version);
        fillRawBufferFirst();
        fSrcOfsSupported = XMLPlatformUtils::fgTransService && XMLPlatformUtils::fgTransService->supportsSrcOfs();

        fEncoding = senseEncoding(fRawByteBuf, fRawBytesAvail);
        if (fEncoding < XMLRecognizer::Encodings_Min || fEncoding > XMLRecognizer::Encodings_Max)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidAutoEncodingValue, fMemoryManager);
        fEncodingStr = XMLString::replicate(XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager),
                                            fMemoryManager);
        checkForSwapped();
        // Decodes the first line without making a transcoder. One is made later, by setEncoding
        // for a declared encoding or by the first refreshCharBuffer under the sensed name.
        doInitDecode();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the copied
        // strings have to be released here before the exception goes on.
        freeStrings();
        throw;
    }
}

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
                     const XMLCh* const encodingStr, const RefFrom from, const Types type,
                     const Sources source, const bool throwAtEnd, const bool calculateSrcOfs,
                     XMLSize_t lowWaterMark, const XMLVersion version, MemoryManager* const manager)
    : fLowWaterMark(lowWaterMark),
      fRefFrom(from),
      fSource(source),
      fCalculateSrcOfs(calculateSrcOfs),
      fStream(streamToAdopt),
      fThrowAtEnd(throwAtEnd),
      fType(type),
      fMemoryManager(manager) {
    commonInit(pubId, sysId);
    try {
        setXMLVersion(version);
        fillRawBufferFirst();
        fSrcOfsSupported = XMLPlatformUtils::fgTransService && XMLPlatformUtils::fgTransService->supportsSrcOfs();

        // An encoding given from outside outranks the one in the declaration: with this set,
        // setEncoding accepts any name and changes nothing.
        fForcedEncoding = true;
        fEncodingStr = XMLString::replicate(encodingStr, fMemoryManager);
        // The family tests compare with upper-case names, so this has to come before them.
        XMLString::upperCaseASCII(fEncodingStr);
        fEncoding = XMLRecognizer::encodingForName(fEncodingStr);

        // A name that gives no byte order takes the order of a byte-order
        // mark; without a mark the host's order applies.
        const XMLByte* const raw = fRawByteBuf;
        // Only names that leave the order open are corrected by a mark. For such a name the bytes
        // FE FF select big-endian and FF FE little-endian; otherwise the value from
        // encodingForName stays.
        if (isUTF16FamilyName(fEncodingStr) && fRawBytesAvail >= 2) {
            if (raw[0] == 0xFE && raw[1] == 0xFF)
                fEncoding = XMLRecognizer::Utf16BE;
            else if (raw[0] == 0xFF && raw[1] == 0xFE)
                fEncoding = XMLRecognizer::Utf16LE;
        } else if (isUCS4FamilyName(fEncodingStr) && fRawBytesAvail >= 4) {
            if (raw[0] == 0x00 && raw[1] == 0x00 && raw[2] == 0xFE && raw[3] == 0xFF)
                fEncoding = XMLRecognizer::Ucs4BE;
            else if (raw[0] == 0xFF && raw[1] == 0xFE && raw[2] == 0x00 && raw[3] == 0x00)
                fEncoding = XMLRecognizer::Ucs4LE;
        }

        // Skip a byte-order mark.
        if (fEncoding == XMLRecognizer::Ucs4BE || fEncoding == XMLRecognizer::Ucs4LE) {
            if (fRawBytesAvail > 4 &&
                ((fRawByteBuf[0] == 0x00 && fRawByteBuf[1] == 0x00 && fRawByteBuf[2] == 0xFE &&
                  fRawByteBuf[3] == 0xFF) ||
                 (fRawByteBuf[0] == 0xFF && fRawByteBuf[1] == 0xFE && fRawByteBuf[2] == 0x00 &&
                  fRawByteBuf[3] == 0x00)))
                fRawBufIndex += 4;
        } else if (fEncoding == XMLRecognizer::Utf8) {
            if (fRawBytesAvail > 3 && std::memcmp(fRawByteBuf, XMLRecognizer::fgUTF8BOM, 3) == 0)
                fRawBufIndex += 3;
        } else if (fEncoding == XMLRecognizer::Utf16BE || fEncoding == XMLRecognizer::Utf16LE) {
            if (fRawBytesAvail >= 2) {
                // The unit is read in the host's order, so a mark shows up as FEFF or as FFFE
                // depending on host and text. Both are accepted, and the check need not know which
                // applies.
                XMLUInt16 unit;
                std::memcpy(&unit, fRawByteBuf, 2);
                if (unit == 0xFEFF || unit == 0xFFFE) fRawBufIndex += 2;
            }
        }

        // Source offsets count from the start of the stream, so a skipped mark is included: after
        // a two-byte mark the first character has offset 2.
        fSrcOfsBase = fRawBufIndex;
        checkForSwapped();
        // An unlisted encoding has no enumeration value to ask the service with, so its name is
        // used; a listed one goes by value, which carries the byte order worked out above.
        if (fEncoding == XMLRecognizer::UnlistedEncoding)
            makeTranscoderByName(fEncodingStr);
        else
            makeTranscoderByValue();
        // XML pads a parameter entity referenced outside a literal with a space on each side. No
        // text has been decoded yet, so the leading one can be put straight into the buffer;
        // refreshCharBuffer adds the trailing one.
        if (fType == ParameterEntity && fRefFrom == OutsideLiteral) insertLeadingSpace();
    } catch (...) {
        freeStrings();
        throw;
    }
}

XMLReader::XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
                     XMLRecognizer::Encodings encodingEnum, const RefFrom from, const Types type,
                     const Sources source, const bool throwAtEnd, const bool calculateSrcOfs,
                     XMLSize_t lowWaterMark, const XMLVersion version, MemoryManager* const manager)
    : fLowWaterMark(lowWaterMark),
      fRefFrom(from),
      fSource(source),
      fCalculateSrcOfs(calculateSrcOfs),
      fStream(streamToAdopt),
      fThrowAtEnd(throwAtEnd),
      fType(type),
      fMemoryManager(manager) {
    commonInit(pubId, sysId);
    try {
        setXMLVersion(version);
        fillRawBufferFirst();
        fSrcOfsSupported = XMLPlatformUtils::fgTransService && XMLPlatformUtils::fgTransService->supportsSrcOfs();

        fForcedEncoding = true;
        fEncoding = encodingEnum;
        fEncodingStr = XMLString::replicate(XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager),
                                            fMemoryManager);
        // The encoding is taken as given: the bytes are not sensed, and the transcoder receives
        // them from the first one on.
        checkForSwapped();
        makeTranscoderByValue();
        if (fType == ParameterEntity && fRefFrom == OutsideLiteral) insertLeadingSpace();
    } catch (...) {
        freeStrings();
        throw;
    }
}

// The reader owns its stream and its transcoder. fUnsizedXcoder is a second pointer to the same
// transcoder and must not be deleted as well.
XMLReader::~XMLReader() {
    freeStrings();
    delete fStream;
    delete fTranscoder;
}

// Frees the three strings the reader owns and leaves them null, so that no freed pointer stays
// behind. Used by the destructor and by the error paths of construction.
void XMLReader::freeStrings() {
    fMemoryManager->deallocate(fPublicId);
    fPublicId = nullptr;
    fMemoryManager->deallocate(fSystemId);
    fSystemId = nullptr;
    fMemoryManager->deallocate(fEncodingStr);
    fEncodingStr = nullptr;
}

// True when the byte order of a two-byte or four-byte encoding differs from the host's: Utf16BE on
// a little-endian host is swapped, Utf16LE on the same host is not. For the other encodings it
// stays false.
void XMLReader::checkForSwapped() {
    const bool little = isHostLittleEndian();
    fSwapped = false;
    if (fEncoding == XMLRecognizer::Utf16BE || fEncoding == XMLRecognizer::Ucs4BE)
        fSwapped = little;
    else if (fEncoding == XMLRecognizer::Utf16LE || fEncoding == XMLRecognizer::Ucs4LE)
        fSwapped = !little;
}

// Overwrites the start of the buffer, so it may be called only while no characters are waiting;
// doInitDecode, which has text by then, shifts it instead. The space has size 0 because no byte of
// the source stands for it, which keeps later source offsets right.
void XMLReader::insertLeadingSpace() {
    fCharBuf[0] = chSpace;
    fCharSizeBuf[0] = 0;
    fCharOfsBuf[0] = 0;
    fCharsAvail = 1;
    fCharIndex = 0;
}

// Throws if the service knows no transcoder of that name. The message takes fEncodingStr and not
// the argument, so that has to be set beforehand.
void XMLReader::makeTranscoderByName(const XMLCh* const name) {
    XMLTransService::Codes res;
    fTranscoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, kCharBufSize, fMemoryManager);
    noteTranscoder();
    if (!fTranscoder)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                            fMemoryManager);
}

// Has to follow each creation of a transcoder, because it sets the second pointer and the refill
// size that depend on it. A null transcoder is fine here, as dynamic_cast then gives null, so
// callers can test for failure afterwards.
void XMLReader::noteTranscoder() {
    // Character sizes serve the source offsets only.
    fUnsizedXcoder = fCalculateSrcOfs ? nullptr : dynamic_cast<XMLUTF8Transcoder*>(fTranscoder);
    fRefillChars = fUnsizedXcoder ? kRefillChars / 2 : kRefillChars;
}

void XMLReader::makeTranscoderByValue() {
    XMLTransService::Codes res;
    fTranscoder =
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(fEncoding, res, kCharBufSize, fMemoryManager);
    noteTranscoder();
    if (!fTranscoder)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                            fMemoryManager);
}

// In version 1.1 NEL and LINE SEPARATOR are line ends by the standard. In 1.0 they count as such
// only if that has been switched on for the whole platform, and the switch is read here, once per
// call.
void XMLReader::setXMLVersion(const XMLVersion version) {
    fXMLVersion = version;
    if (version == Version1_1)
        fNEL = true;
    else
        fNEL = XMLPlatformUtils::isNELRecognized();
}

// ---------------------------------------------------------------------------
// The first line of a sensed entity
// ---------------------------------------------------------------------------

void XMLReader::doInitDecode() {
    // At most this many characters, leaving room for a trailing space.
    const XMLSize_t kMaxFirstLine = kCharBufSize - 1;
    // The system identifier may be null, and the error messages below need a string.
    const XMLCh* const sysIdText = fSystemId ? fSystemId : XMLUni::fgZeroLenString;
    XMLSize_t count = 0;
    bool sawClose = false;

    // Decoding stops right after the first '>', even if more bytes are at hand. A declaration may
    // name another encoding, and what follows it must go through the transcoder chosen by then.
    // The sizes noted per character let the source offsets be worked out.
    switch (fEncoding) {
        case XMLRecognizer::Ebcdic: {
            while (fRawBufIndex < fRawBytesAvail) {
                // A first line that does not fit the buffer cannot be decoded in one go and is
                // refused, instead of writing past the end.
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                // Code page 037 is enough to read the declaration, whose text then tells which
                // EBCDIC page the entity uses. Without such a name the first refill raises an
                // error.
                const XMLCh ch = gIBM037FromTable[fRawByteBuf[fRawBufIndex++]];
                fCharBuf[count] = ch;
                fCharSizeBuf[count++] = 1;
                if (ch == u'>') {
                    sawClose = true;
                    break;
                }
            }
            break;
        }
        case XMLRecognizer::Ucs4BE:
        case XMLRecognizer::Ucs4LE: {
            if (fRawBytesAvail - fRawBufIndex >= 4) {
                const XMLByte* r = fRawByteBuf + fRawBufIndex;
                if ((r[0] == 0x00 && r[1] == 0x00 && r[2] == 0xFE && r[3] == 0xFF) ||
                    (r[0] == 0xFF && r[1] == 0xFE && r[2] == 0x00 && r[3] == 0x00))
                    fRawBufIndex += 4;
            }
            const bool big = fEncoding == XMLRecognizer::Ucs4BE;
            // A partial unit at the end of what was read is left for the
            // transcoder, which reports it if the entity really ends there.
            while (fRawBytesAvail - fRawBufIndex >= 4) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                const XMLByte* r = fRawByteBuf + fRawBufIndex;
                // The bytes are widened before the shift, since a byte promoted to int and shifted
                // by 24 could reach the sign bit. The big-endian bytes 00 00 00 3C give 3C hex, a
                // '<'.
                const XMLUInt32 v = big ? (XMLUInt32(r[0]) << 24) | (XMLUInt32(r[1]) << 16) |
                                              (XMLUInt32(r[2]) << 8) | r[3]
                                        : (XMLUInt32(r[3]) << 24) | (XMLUInt32(r[2]) << 16) |
                                              (XMLUInt32(r[1]) << 8) | r[0];
                // A character beyond the BMP (legal in a first line that is
                // not a declaration, say a root element's name) needs two
                // units: the transcoder takes over from here.
                if (v > 0xFFFF) break;
                fRawBufIndex += 4;
                fCharBuf[count] = static_cast<XMLCh>(v);
                fCharSizeBuf[count++] = 4;
                if (v == u'>') {
                    sawClose = true;
                    break;
                }
            }
            break;
        }
        case XMLRecognizer::Utf8: {
            if (fRawBytesAvail > 3 && std::memcmp(fRawByteBuf, XMLRecognizer::fgUTF8BOM, 3) == 0)
                fRawBufIndex += 3;
            // Without a declaration there is nothing to learn from the first line. The count stays
            // 0, and the transcoder reads the text from behind the byte-order mark.
            if (!hasASCIIDeclPrefix(fRawByteBuf + fRawBufIndex, fRawBytesAvail - fRawBufIndex)) break;
            while (fRawBufIndex < fRawBytesAvail) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                const XMLByte b = fRawByteBuf[fRawBufIndex];
                // A declaration holds ASCII characters only, so a byte from 80 hex up means this
                // is no proper first line.
                if (b >= 0x80)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                ++fRawBufIndex;
                fCharBuf[count] = b;
                fCharSizeBuf[count++] = 1;
                if (b == '>') {
                    sawClose = true;
                    break;
                }
            }
            break;
        }
        case XMLRecognizer::Utf16BE:
        case XMLRecognizer::Utf16LE: {
            if (fRawBytesAvail < 2) break;
            {
                XMLUInt16 unit;
                std::memcpy(&unit, fRawByteBuf + fRawBufIndex, 2);
                if (unit == 0xFEFF || unit == 0xFFFE) fRawBufIndex += 2;
            }
            const bool big = fEncoding == XMLRecognizer::Utf16BE;
            // As for UTF-8, text that does not start with a declaration is left whole to the
            // transcoder; just the byte-order mark has been skipped.
            if (!hasWideDeclPrefix(fRawByteBuf + fRawBufIndex, fRawBytesAvail - fRawBufIndex, 2, big)) break;
            while (fRawBytesAvail - fRawBufIndex >= 2) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                const XMLByte* r = fRawByteBuf + fRawBufIndex;
                // Putting the unit together from its bytes gives the right value on either kind of
                // host, without a separate swap.
                const XMLCh ch = big ? static_cast<XMLCh>((r[0] << 8) | r[1]) : static_cast<XMLCh>((r[1] << 8) | r[0]);
                fRawBufIndex += 2;
                fCharBuf[count] = ch;
                fCharSizeBuf[count++] = 2;
                if (ch == u'>') {
                    sawClose = true;
                    break;
                }
            }
            break;
        }
        default:
            ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidAutoEncodingValue, fMemoryManager);
    }
    (void)sawClose;
    // A skipped byte-order mark counts towards the offsets.
    fSrcOfsBase = fRawBufIndex;
    // Taking the decoded bytes off the raw position leaves the bytes skipped before them. With a
    // three-byte mark and a 38-byte declaration the position is 41, and 41 less 38 gives a base of
    // 3.
    for (XMLSize_t i = 0; i < count; ++i) fSrcOfsBase -= fCharSizeBuf[i];

    fCharsAvail = count;
    fCharIndex = 0;
    if (fType == ParameterEntity && fRefFrom == OutsideLiteral) {
        // The leading space of a parameter entity referenced outside a
        // literal comes before its text.
        for (XMLSize_t i = fCharsAvail; i > 0; --i) {
            // Moves from the last character to the first, so that none is overwritten before it
            // has been copied. The free place this needs at the end is the one kMaxFirstLine holds
            // back.
            fCharBuf[i] = fCharBuf[i - 1];
            fCharSizeBuf[i] = fCharSizeBuf[i - 1];
        }
        fCharBuf[0] = chSpace;
        fCharSizeBuf[0] = 0;
        ++fCharsAvail;
    }
    if (fCalculateSrcOfs) computeOffsets();
}

// ---------------------------------------------------------------------------
// Buffers
// ---------------------------------------------------------------------------

bool XMLReader::refreshRawBuffer() {
    // Keeps the unread bytes, which may be the start of a character whose rest is still to come,
    // and appends new ones behind them. Returns true only if new bytes arrived; false can still
    // leave unread bytes in the buffer, so callers look at the count as well.
    const XMLSize_t kept = fRawBytesAvail - fRawBufIndex;
    // The old and new places can overlap, hence memmove; when nothing is left over or nothing has
    // been consumed there is nothing to move.
    if (kept && fRawBufIndex) std::memmove(fRawByteBuf, fRawByteBuf + fRawBufIndex, kept);
    fRawBufIndex = 0;
    fRawBytesAvail = kept;
    XMLSize_t room = kRawBufSize - kept;
    if (room > kRawReadSize) room = kRawReadSize;
    // A reader without a stream behaves like one whose stream has ended.
    const XMLSize_t got = fStream ? fStream->readBytes(fRawByteBuf + kept, room) : 0;
    fRawBytesAvail = kept + got;
    return got != 0;
}

// Decodes up to maxChars characters into bufToFill and returns their number, 0 at the end of the
// stream. It loops when the transcoder could not use a single byte, which happens when the raw
// buffer ends inside a character; the second pass fetches more bytes first.
XMLSize_t XMLReader::xcodeMoreChars(XMLCh* const bufToFill, unsigned char* const charSizes,
                                    const XMLSize_t maxChars) {
    bool retry = false;
    for (;;) {
        XMLSize_t bytesLeft = fRawBytesAvail - fRawBufIndex;
        // Reading ahead while some bytes remain keeps characters from being cut at the end of the
        // raw buffer. After a pass that ate nothing a read is needed in any case, or the loop
        // would repeat itself.
        if (retry || bytesLeft == 0 || bytesLeft < fLowWaterMark) {
            const bool gotMore = refreshRawBuffer();
            bytesLeft = fRawBytesAvail;
            if (bytesLeft == 0) return 0;
            if (retry && !gotMore) {
                // The stream has ended inside a character. With no
                // characters left in the buffer that is a truncated
                // sequence; otherwise the characters still buffered come
                // first.
                if (bufToFill != fCharBuf) return 0;
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, fMemoryManager);
            }
        }

        XMLSize_t bytesEaten = 0;
        XMLSize_t charsDone = 0;
        try {
            // The unsized call does not report character sizes, so charSizes keeps its old
            // contents on that path. That is allowed because it is chosen only when source offsets
            // are not wanted.
            charsDone = fUnsizedXcoder ? fUnsizedXcoder->transcodeFromUnsized(fRawByteBuf + fRawBufIndex, bytesLeft,
                                                                              bufToFill, maxChars, bytesEaten)
                                       : fTranscoder->transcodeFrom(fRawByteBuf + fRawBufIndex, bytesLeft, bufToFill,
                                                                    maxChars, bytesEaten, charSizes);
        } catch (const XMLException&) {
            // Deliver the characters in front of the bad bytes first, so the
            // error is raised when the reader stands on them: find the longest
            // prefix of the raw bytes that decodes without an error.
            XMLSize_t good = 0;
            XMLSize_t bad = bytesLeft;
            // Halves the gap between a length that decodes and one that fails. With 8 bytes of
            // which the sixth is bad, 4 succeeds, 6 fails and 5 succeeds, so the search ends with
            // good at 5.
            while (bad - good > 1) {
                const XMLSize_t mid = good + (bad - good) / 2;
                try {
                    XMLSize_t eaten = 0;
                    fTranscoder->transcodeFrom(fRawByteBuf + fRawBufIndex, mid, bufToFill, maxChars, eaten,
                                               charSizes);
                    good = mid;
                } catch (const XMLException&) {
                    bad = mid;
                }
            }
            // The very first byte is at fault, so there is nothing to deliver and the original
            // exception goes on to the caller.
            if (good == 0) throw;
            // Decodes once more because the last attempt of the search may have been a failing
            // one, which leaves the buffer and the sizes in an unknown state.
            charsDone = fTranscoder->transcodeFrom(fRawByteBuf + fRawBufIndex, good, bufToFill, maxChars,
                                                   bytesEaten, charSizes);
            if (bytesEaten == 0) throw;
        }
        fRawBufIndex += bytesEaten;
        // Success is judged by bytes and not by characters: as long as bytes were used the raw
        // position has moved and the pass made progress.
        if (bytesEaten != 0) return charsDone;
        retry = true;
    }
}

// Sums the sizes so that each character's offset is at hand, counted from fSrcOfsBase. Sizes 1, 2
// and 1 give the offsets 0, 1 and 3. It has to run after each change of the buffered characters.
void XMLReader::computeOffsets() {
    XMLUInt32 ofs = 0;
    for (XMLSize_t i = 0; i < fCharsAvail; ++i) {
        fCharOfsBuf[i] = ofs;
        ofs += fCharSizeBuf[i];
    }
}

// Drops the characters already read, moves the others to the front and decodes more behind them.
// True means that characters are available, not that new ones came: at the end of the stream
// unread ones still give true. A caller that needs more than it has must compare the count before
// and after, or it would loop for ever.
bool XMLReader::refreshCharBuffer() {
    if (fNoMore) return false;
    const XMLSize_t charsLeft = fCharsAvail - fCharIndex;
    // A buffer full of unread characters has no room for more; returning here also keeps the
    // buffer where it is.
    if (charsLeft >= kCharBufSize) return true;

    if (!fTranscoder) {
        // The sensed family does not tell which EBCDIC code page applies, and no declaration has
        // named one by now, so the text cannot be decoded.
        if (fEncoding == XMLRecognizer::Ebcdic)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::EBCDICFileProvideEncodingDeclaration, fMemoryManager);
        makeTranscoderByName(fEncodingStr);
    }

    if (fCalculateSrcOfs) {
        // The characters about to be dropped move the base forward by their bytes. This has to
        // happen before their sizes are overwritten and before fCharIndex is reset.
        for (XMLSize_t i = 0; i < fCharIndex; ++i) fSrcOfsBase += fCharSizeBuf[i];
    }

    if (charsLeft && fCharIndex) {
        std::memmove(fCharBuf, fCharBuf + fCharIndex, charsLeft * sizeof(XMLCh));
        if (!fUnsizedXcoder) std::memmove(fCharSizeBuf, fCharSizeBuf + fCharIndex, charsLeft);
    }
    // Keeps the column unchanged although the index drops to 0. With a base of 1 and an index of
    // 100 the column is 101, and afterwards a base of 101 and an index of 0 give the same.
    fColBase += fCharIndex;
    fCharIndex = 0;
    fCharsAvail = charsLeft;
    XMLSize_t room = kCharBufSize - charsLeft;
    if (room > fRefillChars) room = fRefillChars;
    fCharsAvail += xcodeMoreChars(fCharBuf + charsLeft, fCharSizeBuf + charsLeft, room);

    if (fCharsAvail == 0) {
        // The text of the parameter entity is used up, and its closing space is delivered once.
        // The flag lets the next empty refill reach the real end.
        if (fType == ParameterEntity && fRefFrom == OutsideLiteral && !fSentTrailingSpace) {
            fCharBuf[0] = chSpace;
            fCharSizeBuf[0] = 0;
            fCharsAvail = 1;
            fSentTrailingSpace = true;
        } else {
            // Remembered so that later calls return at once and do not ask the stream again after
            // its end.
            fNoMore = true;
        }
    }
    if (fCalculateSrcOfs) computeOffsets();
    return fCharsAvail != 0;
}

// ---------------------------------------------------------------------------
// Line ends
// ---------------------------------------------------------------------------

// CR, NEL or LINE SEPARATOR, already consumed.
XMLCh XMLReader::endOfLineSlow(const XMLCh curCh, const bool inDecl) {
    if (curCh == chCR) {
        ++fCurLine;
        // The index already stands behind the CR, so this makes the next character column 1.
        fColBase = 1 - fCharIndex;
        // Line ends are normalised only in text that comes from an external source. A CR in other
        // text stays a CR, though it still counts as a line.
        if (fSource != ExternalSource) return curCh;
        // The partner of the CR may not be buffered yet. If the input ends here, the CR alone
        // still becomes a line feed.
        if (fCharIndex < fCharsAvail || refreshCharBuffer()) {
            const XMLCh next = fCharBuf[fCharIndex];
            // CR LF is one line end, as is CR NEL where NEL is recognised. The second character is
            // consumed without counting another line, and the column base is set again because the
            // index has moved.
            if (next == chLF || (next == chNEL && fNEL)) {
                ++fCharIndex;
                fColBase = 1 - fCharIndex;
            }
        }
        return chLF;
    }
    // NEL or LINE SEPARATOR: the column does not move past it.
    --fColBase;
    if (inDecl && fXMLVersion == Version1_1)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::XMLTEXTDeclarationCannotHaveNELOrLsep,
                            fSystemId ? fSystemId : XMLUni::fgZeroLenString, fMemoryManager);
    // Where NEL is not recognised, or the source is not external, both characters are handed back
    // unchanged as ordinary text.
    if (fNEL && fSource == ExternalSource) {
        ++fCurLine;
        fColBase = 1 - fCharIndex;
        return chLF;
    }
    return curCh;
}

// ---------------------------------------------------------------------------
// Scanning primitives
// ---------------------------------------------------------------------------

// The usual name lies whole in the buffer, ends before its end and holds no
// surrogates: one scan, one append. Everything else goes the slow way.
bool XMLReader::getName(XMLBuffer& toFill, const bool token) {
    const XMLSize_t idx = fCharIndex;
    const XMLSize_t avail = fCharsAvail;
    if (idx < avail) {
        const XMLCh* const buf = fCharBuf;
        const XMLCh first = buf[idx];
        // A token may begin with any name character, such as a digit, while a name needs a start
        // character.
        if (token ? isNameChar(first) : isFirstNameChar(first)) {
            const XMLSize_t end = fXMLVersion == Version1_1 ? nameRunEnd<XMLChar1_1, false>(buf, idx + 1, avail)
                                                             : nameRunEnd<XMLChar1_0, false>(buf, idx + 1, avail);
            // A run that reaches the end of the buffer may go on in the next one, and a high
            // surrogate may be half of a name character. In both cases nothing has been consumed
            // or appended, so scanNameSlow can start over from the same place.
            if (end < avail && !isNameHighSurrogate(buf[end])) {
                toFill.append(buf + idx, end - idx);
                fCharIndex = end;
                return true;
            }
        } else if (!isNameHighSurrogate(first)) {
            // Decided without a refill: this unit cannot begin a name, whatever follows it.
            return false;
        }
    }
    return scanNameSlow(toFill, token, false);
}

bool XMLReader::getNCName(XMLBuffer& toFill) {
    const XMLSize_t idx = fCharIndex;
    const XMLSize_t avail = fCharsAvail;
    if (idx < avail) {
        const XMLCh* const buf = fCharBuf;
        const XMLCh first = buf[idx];
        if (isFirstNCNameChar(first)) {
            const XMLSize_t end = fXMLVersion == Version1_1 ? nameRunEnd<XMLChar1_1, true>(buf, idx + 1, avail)
                                                             : nameRunEnd<XMLChar1_0, true>(buf, idx + 1, avail);
            // The same conditions as in getName; here a colon ends the run, since it is no NCName
            // character.
            if (end < avail && !isNameHighSurrogate(buf[end])) {
                toFill.append(buf + idx, end - idx);
                fCharIndex = end;
                return true;
            }
        } else if (!isNameHighSurrogate(first)) {
            return false;
        }
    }
    return scanNameSlow(toFill, false, true);
}

// Names that cross the end of the buffer or hold surrogate pairs.
bool XMLReader::scanNameSlow(XMLBuffer& toFill, const bool token, const bool ncName) {
    // The caller's buffer may already hold text, so whether a name was found is told by its growth
    // and not by its length.
    const XMLSize_t startLen = toFill.getLen();
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;

    // Stays true over a refill until a start character has been accepted, so a surrogate pair
    // split by the buffer's end is still judged as the beginning of the name.
    bool first = !token;
    for (;;) {
        XMLSize_t idx = fCharIndex;
        const XMLSize_t avail = fCharsAvail;
        const XMLSize_t start = idx;
        // Set when a high surrogate is the last buffered character, so the
        // buffer must be refilled to see its partner.
        bool needMore = false;
        bool stopped = false;

        if (first) {
            const XMLCh ch = fCharBuf[idx];
            if (isNameHighSurrogate(ch)) {
                if (idx + 1 == avail) {
                    needMore = true;
                } else if (fCharBuf[idx + 1] >= 0xDC00 && fCharBuf[idx + 1] <= 0xDFFF) {
                    idx += 2;
                    first = false;
                } else {
                    // A high surrogate without its low partner is no character, so no name starts
                    // here and nothing is consumed.
                    return false;
                }
            } else if (ncName ? isFirstNCNameChar(ch) : isFirstNameChar(ch)) {
                ++idx;
                first = false;
            } else {
                return false;
            }
        }

        if (!needMore) {
            while (idx < avail) {
                const XMLCh ch = fCharBuf[idx];
                if (ncName ? isNCNameChar(ch) : isNameChar(ch)) {
                    ++idx;
                    continue;
                }
                if (isNameHighSurrogate(ch)) {
                    if (idx + 1 == avail) {
                        needMore = true;
                        break;
                    }
                    const XMLCh ch2 = fCharBuf[idx + 1];
                    if (ch2 >= 0xDC00 && ch2 <= 0xDFFF) {
                        idx += 2;
                        continue;
                    }
                }
                // Reached for a unit that is no name character, and also for a high surrogate
                // followed by something other than a low one.
                stopped = true;
                break;
            }
        }

        if (idx > start) {
            // The part found so far has to be copied before the refill, which moves the buffer.
            toFill.append(fCharBuf + start, idx - start);
            fCharIndex = idx;
        }
        if (stopped) break;
        // The buffer ran out (or ends in half a pair): refill and go on.
        const XMLSize_t before = fCharsAvail - fCharIndex;
        if (!refreshCharBuffer()) break;
        // The refill reports true for the surrogate alone, as it is still unread. Only an
        // unchanged count shows that the input has ended, and without this test the loop would not
        // finish.
        if (needMore && fCharsAvail - fCharIndex == before) {
            // Nothing followed the high surrogate: it ends the name.
            break;
        }
    }
    return toFill.getLen() != startLen;
}

// Reads a name with at most one colon. The position reported is an index into toFill, or -1
// without a prefix: "xs:int" read into an empty buffer gives 2, and into one holding 3 characters
// it gives 5.
bool XMLReader::getQName(XMLBuffer& toFill, int* colonPosition) {
    // The usual qualified name, prefixed or not, lies whole in the buffer.
    const XMLSize_t idx = fCharIndex;
    const XMLSize_t avail = fCharsAvail;
    if (idx < avail && isFirstNCNameChar(fCharBuf[idx])) {
        const XMLCh* const buf = fCharBuf;
        const bool v11 = fXMLVersion == Version1_1;
        XMLSize_t end = v11 ? nameRunEnd<XMLChar1_1, true>(buf, idx + 1, avail)
                            : nameRunEnd<XMLChar1_0, true>(buf, idx + 1, avail);
        if (end < avail) {
            const XMLCh next = buf[end];
            if (next != u':') {
                // A high surrogate may go on with the name, so it falls through to the general way
                // below, as does a name that reaches the end of the buffer. Nothing has been
                // consumed by then.
                if (!isNameHighSurrogate(next)) {
                    toFill.append(buf + idx, end - idx);
                    fCharIndex = end;
                    *colonPosition = -1;
                    return true;
                }
            } else if (end + 1 < avail && isFirstNCNameChar(buf[end + 1])) {
                const XMLSize_t colon = end;
                // Starts two units after the colon because the first character of the local part
                // has just been tested with the stricter rule for start characters.
                end = v11 ? nameRunEnd<XMLChar1_1, true>(buf, colon + 2, avail)
                          : nameRunEnd<XMLChar1_0, true>(buf, colon + 2, avail);
                if (end < avail && !isNameHighSurrogate(buf[end])) {
                    *colonPosition = static_cast<int>(toFill.getLen() + (colon - idx));
                    toFill.append(buf + idx, end - idx);
                    fCharIndex = end;
                    return true;
                }
            }
        }
    }

    if (!getNCName(toFill)) {
        *colonPosition = -1;
        return false;
    }
    // The input ended right after the name, which is then complete and has no prefix.
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) {
        *colonPosition = -1;
        return true;
    }
    if (fCharBuf[fCharIndex] != u':') {
        *colonPosition = -1;
        return true;
    }
    *colonPosition = static_cast<int>(toFill.getLen());
    // The colon goes into the buffer too, so its index is the length before this append. If no
    // local part follows, the result is false with the prefix and the colon already taken.
    toFill.append(u':');
    ++fCharIndex;
    return getNCName(toFill);
}

// Consumes white space and appends it to toFill if there is one. Returns true when it stops at
// another character and false when the input ends. skippedSomething is set but not cleared here,
// so the caller has to initialise it.
bool XMLReader::scanSpaces(XMLBuffer* const toFill, bool& skippedSomething, const bool inDecl) {
    for (;;) {
        XMLSize_t idx = fCharIndex;
        XMLSize_t start = idx;
        XMLSize_t avail = fCharsAvail;
        while (idx < avail) {
            const XMLSize_t from = idx;
            while (idx < avail && (fCharBuf[idx] == chSpace || fCharBuf[idx] == chTab)) ++idx;
            if (idx > from) skippedSomething = true;
            if (idx == avail) break;
            XMLCh ch = fCharBuf[idx];
            if (!isWhitespace(ch)) {
                // Blanks and line feeds are collected as one piece and appended together, from
                // start up to the first character that is not white space.
                if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
                fCharIndex = idx;
                return true;
            }
            skippedSomething = true;
            if (ch == chLF) {
                ++idx;
                ++fCurLine;
                // With the line feed at index 9, idx is now 10 and the base becomes -9, so the
                // character at index 10 stands in column 1.
                fColBase = 1 - idx;
                continue;
            }
            // CR, NEL or LINE SEPARATOR: may be converted, may consume the
            // next character and may refill the buffer.
            if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
            // endOfLine expects the character to be consumed, as it looks for a partner at
            // fCharIndex and works out the column from there.
            fCharIndex = idx + 1;
            ch = endOfLine(ch, inDecl);
            if (toFill) toFill->append(ch);
            // endOfLine may have consumed a second character or refilled the buffer, so the three
            // local positions are read again.
            idx = fCharIndex;
            start = idx;
            avail = fCharsAvail;
        }
        if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
        fCharIndex = idx;
        if (!refreshCharBuffer()) return false;
    }
}

bool XMLReader::getSpaces(XMLBuffer& toFill) {
    bool skipped = false;
    return scanSpaces(&toFill, skipped, false);
}

bool XMLReader::skipSpacesSlow(bool& skippedSomething, const bool inDecl) {
    skippedSomething = false;
    return scanSpaces(nullptr, skippedSomething, inDecl);
}

bool XMLReader::skippedSpaceSlow() {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    const XMLCh ch = fCharBuf[fCharIndex];
    if (!isWhitespace(ch)) return false;
    ++fCharIndex;
    // Line ends need the line count, and a CR may have to take a following line feed with it. The
    // converted character is of no use here and is dropped.
    if (ch != chSpace && ch != chTab) endOfLine(ch, false);
    return true;
}

// Collects characters up to toCheck or white space, which stays unread. Returns false if the input
// ends first; what was found until then is in toFill all the same.
bool XMLReader::getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck) {
    const bool v11 = fXMLVersion == Version1_1;
    for (;;) {
        XMLSize_t idx = fCharIndex;
        const XMLSize_t start = idx;
        const XMLSize_t avail = fCharsAvail;
        bool stopped = false;
        while (idx < avail) {
            const XMLCh ch = fCharBuf[idx];
            if (ch == toCheck || (v11 ? XMLChar1_1::isWhitespace(ch) : XMLChar1_0::isWhitespace(ch))) {
                stopped = true;
                break;
            }
            // Of the line-end characters only NEL and LINE SEPARATOR that
            // are not white space get here; they leave the column alone.
            if ((ch & 0xDF52) == 0 && (ch == chNEL || ch == chLSEP)) --fColBase;
            ++idx;
        }
        if (idx > start) toFill.append(fCharBuf + start, idx - start);
        fCharIndex = idx;
        if (stopped) return true;
        if (!refreshCharBuffer()) return false;
    }
}

bool XMLReader::skipIfQuoteSlow(XMLCh& chGotten) {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    const XMLCh ch = fCharBuf[fCharIndex];
    if (ch != u'"' && ch != u'\'') return false;
    chGotten = ch;
    ++fCharIndex;
    return true;
}

bool XMLReader::skippedCharSlow(const XMLCh toSkip) {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    const XMLCh ch = fCharBuf[fCharIndex];
    if (ch != toSkip) return false;
    ++fCharIndex;
    // A cheap filter in front of the call: LF, CR, 85 and 2028 hex leave zero, while '<', 3C hex,
    // leaves 10 and skips it. Some characters that are no line ends, such as the space, pass it
    // too.
    if ((ch & 0xDF50) == 0) endOfLine(ch, false);
    return true;
}

// Compared in place while the string fits in what is buffered; a string
// longer than that takes the refilling path.
bool XMLReader::skippedString(const XMLCh* const toSkip) {
    const XMLCh* const cur = fCharBuf + fCharIndex;
    const XMLSize_t avail = fCharsAvail - fCharIndex;
    XMLSize_t i = 0;
    for (; i < avail; ++i) {
        const XMLCh ch = toSkip[i];
        if (!ch) break;
        if (cur[i] != ch) {
            // The sum is the full length of the string. For "<!--" failing at i = 1 it is 1 + 1 +
            // 2 = 4; if at least 4 characters are buffered the answer is final, otherwise the slow
            // way refills first.
            if (i + 1 + XMLString::stringLen(toSkip + i + 1) <= avail) return false;
            return skippedStringSlow(toSkip);
        }
    }
    if (toSkip[i]) return skippedStringSlow(toSkip);
    // Just the index moves and lines are not counted, so the string must not contain a line end.
    fCharIndex += i;
    return true;
}

bool XMLReader::skippedStringSlow(const XMLCh* const toSkip) {
    const XMLSize_t len = XMLString::stringLen(toSkip);
    if (len == 0) return true;
    if (len > kCharBufSize) return skippedStringLong(toSkip);
    while (fCharsAvail - fCharIndex < len) {
        const XMLSize_t before = fCharsAvail - fCharIndex;
        // At the end of the input a refill can keep returning true for the same few characters;
        // the unchanged count ends the loop. Nothing has been consumed, so the caller can try
        // another string.
        if (!refreshCharBuffer() || fCharsAvail - fCharIndex == before) return false;
    }
    if (std::memcmp(fCharBuf + fCharIndex, toSkip, len * sizeof(XMLCh)) != 0) return false;
    fCharIndex += len;
    return true;
}

bool XMLReader::skippedStringLong(const XMLCh* const toSkip) {
    XMLSize_t len = XMLString::stringLen(toSkip);
    // The two slow methods hand over to each other, but on opposite conditions of the same length,
    // so they cannot call back and forth.
    if (len <= kCharBufSize) return skippedStringSlow(toSkip);
    const XMLCh* cur = toSkip;
    while (len) {
        if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
        // Fill up as far as possible before comparing a piece.
        if (fCharsAvail - fCharIndex < len && fCharsAvail - fCharIndex < kCharBufSize) refreshCharBuffer();
        // Takes what is buffered but no more than the rest of the string. Each matching piece is
        // consumed, which makes room in the buffer for the next one.
        XMLSize_t piece = fCharsAvail - fCharIndex;
        if (piece > len) piece = len;
        if (std::memcmp(fCharBuf + fCharIndex, cur, piece * sizeof(XMLCh)) != 0) return false;
        fCharIndex += piece;
        cur += piece;
        len -= piece;
    }
    return true;
}

// Works like skippedString but leaves fCharIndex alone, so the characters can still be read
// afterwards.
bool XMLReader::peekString(const XMLCh* const toPeek) {
    const XMLCh* const cur = fCharBuf + fCharIndex;
    const XMLSize_t avail = fCharsAvail - fCharIndex;
    XMLSize_t i = 0;
    for (; i < avail; ++i) {
        const XMLCh ch = toPeek[i];
        if (!ch) return true;
        if (cur[i] != ch) {
            if (i + 1 + XMLString::stringLen(toPeek + i + 1) <= avail) return false;
            return peekStringSlow(toPeek);
        }
    }
    return toPeek[i] ? peekStringSlow(toPeek) : true;
}

bool XMLReader::peekStringSlow(const XMLCh* const toPeek) {
    const XMLSize_t len = XMLString::stringLen(toPeek);
    if (len == 0) return true;
    // Looking ahead cannot consume, so a string longer than the buffer can never be held whole and
    // is reported as absent.
    if (len > kCharBufSize) return false;
    while (fCharsAvail - fCharIndex < len) {
        const XMLSize_t before = fCharsAvail - fCharIndex;
        // A refill may move the buffer, but the unread characters stay the same, so peeking
        // remains free of visible effect.
        if (!refreshCharBuffer() || fCharsAvail - fCharIndex == before) return false;
    }
    return std::memcmp(fCharBuf + fCharIndex, toPeek, len * sizeof(XMLCh)) == 0;
}

bool XMLReader::movePlainContentChars(XMLBuffer& dest) {
    const XMLSize_t start = fCharIndex;
    // Often the run is empty: the reader stands on a line end or markup.
    if (start == fCharsAvail || !isPlainContentChar(fCharBuf[start])) return false;
    // Ends at the buffer's end at the latest and does not refill, so a long text comes in several
    // pieces over several calls.
    const XMLSize_t end = fXMLVersion == Version1_1 ? plainRunEnd<XMLChar1_1>(fCharBuf, start + 1, fCharsAvail)
                                                     : plainRunEnd<XMLChar1_0>(fCharBuf, start + 1, fCharsAvail);
    dest.append(fCharBuf + start, end - start);
    fCharIndex = end;
    return true;
}

bool XMLReader::movePlainContentLines(XMLBuffer& dest) {
    XMLSize_t len;
    const XMLCh* const run = takePlainContentLines(len);
    if (!len) return false;
    dest.append(run, len);
    return true;
}

// Takes plain content together with its line feeds and returns a pointer into fCharBuf instead of
// a copy. The pointer holds until the next refill, so the text has to be used before another
// reading call. With nothing to take, len is 0.
const XMLCh* XMLReader::takePlainContentLines(XMLSize_t& len) {
    const XMLSize_t start = fCharIndex;
    const XMLSize_t avail = fCharsAvail;
    XMLSize_t idx = start;
    for (;;) {
        // Line feeds and indentation: mostly markup follows them.
        if (idx < avail && isBlankOrLF(fCharBuf[idx])) {
#if defined(__SSE2__)
            if (XMLPlatformUtils::fgSSE2ok && idx + 8 <= avail) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fCharBuf + idx));
                const __m128i lfLanes = lanesEqual(v, chLF);
                const unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(
                    _mm_or_si128(lfLanes, _mm_or_si128(lanesEqual(v, chSpace), lanesEqual(v, chTab)))));
                // Two mask bits per unit; the units before the first other one count.
                const unsigned stops = ~spaces & 0xFFFFu;
                // Counted in mask bits, two per unit: 10 means that five units are blanks, and 16
                // stands for all eight when no stop was found.
                const unsigned run = stops ? static_cast<unsigned>(__builtin_ctz(stops)) : 16u;
                // One bit per line feed; mostly there is one.
                unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(lfLanes)) & ((1u << run) - 1u) & 0x5555u;
                if (feeds) {
                    // Works from the last line feed of the run. With idx 40, a line feed, four
                    // spaces and '<', the highest feed bit is 0, so the base is 1 - 41 = -40; idx
                    // becomes 45, and the '<' is in column 5.
                    fColBase = 1 - (idx + (31u - static_cast<unsigned>(__builtin_clz(feeds))) / 2 + 1);
                    do {
                        ++fCurLine;
                        // Clears the lowest set bit, so the loop runs once for each line feed, as
                        // the mask keeps a single bit per unit.
                        feeds &= feeds - 1;
                    } while (feeds);
                }
                idx += run / 2;
                // Eight blanks in a row: more may follow, so the next group is looked at before
                // plain text is tried.
                if (!stops) continue;
            } else
#endif
            {
                // Handles fewer than eight remaining units, and everything when the vector path is
                // not in use. It updates line and column just as the path above does.
                for (; idx < avail; ++idx) {
                    const XMLCh ch = fCharBuf[idx];
                    if (ch == chLF) {
                        ++fCurLine;
                        fColBase = 1 - (idx + 1);
                    } else if (ch != chSpace && ch != chTab) {
                        break;
                    }
                }
            }
        }
        // Stops at markup, at ']' and also at a CR, which has to be converted. A line feed after
        // plain text is not a stop: the loop comes round and the blank branch takes it.
        if (idx == avail || !isPlainContentChar(fCharBuf[idx])) break;
        idx = fXMLVersion == Version1_1 ? plainRunEnd<XMLChar1_1>(fCharBuf, idx + 1, avail)
                                        : plainRunEnd<XMLChar1_0>(fCharBuf, idx + 1, avail);
    }
    len = idx - start;
    fCharIndex = idx;
    return fCharBuf + start;
}

// Appends a run of value characters and leaves the closing quote, or whatever else ended the run,
// unread. False means the run was empty, so the caller has to deal with the current character
// itself.
bool XMLReader::movePlainAttChars(XMLBuffer& dest, const XMLCh quoteCh) {
    const XMLSize_t start = fCharIndex;
    const XMLSize_t end = fXMLVersion == Version1_1 ? plainAttRunEnd<XMLChar1_1>(fCharBuf, start, fCharsAvail, quoteCh)
                                                     : plainAttRunEnd<XMLChar1_0>(fCharBuf, start, fCharsAvail, quoteCh);
    if (end == start) return false;
    dest.append(fCharBuf + start, end - start);
    fCharIndex = end;
    return true;
}

namespace {
// The end of an NCName (or prefix:local when qualified) at start, or start
// when there is none; colonPos gets the colon's index in the name or -1.
// The unit at the end is buffered and is neither a colon nor a surrogate
// (either could go on with the name).
template <class CharClass>
XMLSize_t bufferedQNameEnd(const XMLCh* const buf, const XMLSize_t start, const XMLSize_t avail, const bool qualified,
                           int& colonPos) {
    // colonPos is not written on this way out, so callers may rely on it only when the result
    // differs from start.
    if (start >= avail || !CharClass::isFirstNCNameChar(buf[start])) return start;
    XMLSize_t idx = nameRunEnd<CharClass, true>(buf, start + 1, avail);
    colonPos = -1;
    if (idx < avail && buf[idx] == u':') {
        // A colon in an unqualified name, or one without a buffered start character behind it, is
        // not decided here; returning start sends the caller to the general way.
        if (!qualified || idx + 1 >= avail || !CharClass::isFirstNCNameChar(buf[idx + 1])) return start;
        colonPos = static_cast<int>(idx - start);
        idx = nameRunEnd<CharClass, true>(buf, idx + 2, avail);
    }
    // The name has to be followed by a buffered unit, or its end would be a guess. A second colon,
    // as in "a:b:c", is turned down as well.
    if (idx >= avail || buf[idx] == u':' || (buf[idx] >= 0xD800 && buf[idx] <= 0xDFFF)) return start;
    return idx;
}

template <class CharClass>
bool plainAttributeAt(const XMLCh* const buf, const XMLSize_t start, const XMLSize_t avail, const bool qualified,
                      XMLReader::PlainAttribute& att) {
    int colonPos = -1;
    const XMLSize_t idx = bufferedQNameEnd<CharClass>(buf, start, avail, qualified, colonPos);
    // The sign and the quote follow the name directly.
    if (idx == start || idx + 2 >= avail || buf[idx] != u'=') return false;
    const XMLCh quoteCh = buf[idx + 1];
    if (quoteCh != u'"' && quoteCh != u'\'') return false;
    const XMLSize_t valueStart = idx + 2;
    const XMLSize_t valueEnd = plainAttRunEnd<CharClass>(buf, valueStart, avail, quoteCh);
    // The run may have ended at a reference, a tab, a line end or the end of the buffer instead.
    // Such values need conversion or a refill, so they are not reported as plain.
    if (valueEnd >= avail || buf[valueEnd] != quoteCh) return false;
    // For id="a1" at start 0 the name ends at 2, the value runs from 4 to 6, and length is 7 with
    // both quotes. The pointers lead into fCharBuf and hold until the next refill; att is left
    // untouched on failure.
    att.name = buf + start;
    att.nameLen = idx - start;
    att.colonPos = colonPos;
    att.value = buf + valueStart;
    att.valueLen = valueEnd - valueStart;
    att.length = valueEnd + 1 - start;
    return true;
}
}  // namespace

// Gives the length of the name at the current position, or 0 when it cannot be told from the
// buffer alone. Nothing is consumed.
XMLSize_t XMLReader::peekBufferedName(const bool qualified, int& colonPos) const {
    const XMLSize_t end =
        fXMLVersion == Version1_1 ? bufferedQNameEnd<XMLChar1_1>(fCharBuf, fCharIndex, fCharsAvail, qualified, colonPos)
                                  : bufferedQNameEnd<XMLChar1_0>(fCharBuf, fCharIndex, fCharsAvail, qualified, colonPos);
    return end - fCharIndex;
}

bool XMLReader::peekPlainAttribute(const bool qualified, PlainAttribute& att) const {
    return fXMLVersion == Version1_1 ? plainAttributeAt<XMLChar1_1>(fCharBuf, fCharIndex, fCharsAvail, qualified, att)
                                     : plainAttributeAt<XMLChar1_0>(fCharBuf, fCharIndex, fCharsAvail, qualified, att);
}

bool XMLReader::isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) const {
    return fXMLVersion == Version1_1 ? XMLChar1_1::isAllSpaces(toCheck, count)
                                     : XMLChar1_0::isAllSpaces(toCheck, count);
}

bool XMLReader::containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) const {
    return fXMLVersion == Version1_1 ? XMLChar1_1::containsWhiteSpace(toCheck, count)
                                     : XMLChar1_0::containsWhiteSpace(toCheck, count);
}

// ---------------------------------------------------------------------------
// Position and encoding
// ---------------------------------------------------------------------------

XMLFilePos XMLReader::getSrcOffset() const {
    if (!fSrcOfsSupported || !fCalculateSrcOfs)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CurrentTranscodingServiceDoesNotSupportSource,
                           fMemoryManager);
    // Covers the empty buffer too, where there is no last character for the final line to look at.
    if (fCharIndex == 0) return fSrcOfsBase;
    if (fCharIndex < fCharsAvail) return fSrcOfsBase + fCharOfsBuf[fCharIndex];
    // Behind the last buffered character there is no offset entry, so its end is used. Offsets 0,
    // 1 and 3 with sizes 1, 2 and 1 give 4.
    return fSrcOfsBase + fCharOfsBuf[fCharsAvail - 1] + fCharSizeBuf[fCharsAvail - 1];
}

// Takes the encoding named in the declaration. False means that the name contradicts the sensed
// family, such as UTF-16 for bytes read as UTF-8; a name without a usable transcoder throws.
bool XMLReader::setEncoding(const XMLCh* const newEncoding) {
    if (fForcedEncoding) return true;

    XMLCh* upper = XMLString::replicate(newEncoding, fMemoryManager);
    XMLString::upperCaseASCII(upper);

    const bool isUTF16 = isUTF16FamilyName(upper);
    const bool isUCS4 = !isUTF16 && isUCS4FamilyName(upper);

    XMLRecognizer::Encodings newBaseEncoding;
    if (isUTF16) {
        fMemoryManager->deallocate(upper);
        // The name gives no byte order, so the sensed one is kept and stored under its exact name.
        // The copy was freed just before, so neither way out leaks it.
        if (fEncoding != XMLRecognizer::Utf16LE && fEncoding != XMLRecognizer::Utf16BE) return false;
        newBaseEncoding = fEncoding;
        fMemoryManager->deallocate(fEncodingStr);
        // Set to null because the copy below can throw, and the destructor would then free the old
        // string a second time.
        fEncodingStr = nullptr;
        fEncodingStr = XMLString::replicate(
            fEncoding == XMLRecognizer::Utf16LE ? XMLUni::fgUTF16LEncodingString : XMLUni::fgUTF16BEncodingString,
            fMemoryManager);
    } else if (isUCS4) {
        fMemoryManager->deallocate(upper);
        if (fEncoding != XMLRecognizer::Ucs4LE && fEncoding != XMLRecognizer::Ucs4BE) return false;
        newBaseEncoding = fEncoding;
        fMemoryManager->deallocate(fEncodingStr);
        fEncodingStr = nullptr;
        fEncodingStr = XMLString::replicate(
            fEncoding == XMLRecognizer::Ucs4LE ? XMLUni::fgUCS4LEncodingString : XMLUni::fgUCS4BEncodingString,
            fMemoryManager);
    } else {
        newBaseEncoding = XMLRecognizer::encodingForName(upper);
        fMemoryManager->deallocate(fEncodingStr);
        // The reader takes over the upper-case copy here, so this branch does not free it.
        fEncodingStr = upper;
        if (newBaseEncoding == XMLRecognizer::UnlistedEncoding) {
            // A transcoder made earlier is replaced, and the second pointer is cleared with it,
            // since it may point to the object just deleted.
            delete fTranscoder;
            fTranscoder = nullptr;
            fUnsizedXcoder = nullptr;
            makeTranscoderByName(fEncodingStr);
        }
    }

    // After a sensed first line there is no transcoder yet, so the one made here decodes
    // everything behind the declaration.
    if (!fTranscoder) {
        XMLTransService::Codes res;
        fTranscoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(newBaseEncoding, res, kCharBufSize,
                                                                             fMemoryManager);
        noteTranscoder();
        if (!fTranscoder)
            ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                                fMemoryManager);
    }
    fEncoding = newBaseEncoding;
    return true;
}

}  // namespace tavrinc_3_3
