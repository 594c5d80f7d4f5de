#include <tavrin/internal/XMLReader.hpp>

#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/TranscodingException.hpp>
#include <tavrin/util/XMLCodePageTables.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLTransService.hpp>
#include <tavrin/util/XMLTranscoder.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {

const XMLCh chLF = 0x0A;
const XMLCh chCR = 0x0D;
const XMLCh chNEL = 0x85;
const XMLCh chLSEP = 0x2028;
const XMLCh chSpace = 0x20;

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
    return std::memcmp(raw, XMLRecognizer::fgASCIIPre, 5) == 0 && isDeclSpace(raw[5]);
}

// unitBytes 2 or 4; bigEndian for the order of the bytes of a unit.
bool hasWideDeclPrefix(const XMLByte* const raw, const XMLSize_t count, const XMLSize_t unitBytes,
                       const bool bigEndian) {
    if (count < unitBytes * 6) return false;
    static const char kDecl[] = "<?xml";
    for (XMLSize_t i = 0; i < 6; ++i) {
        XMLUInt32 v = 0;
        for (XMLSize_t b = 0; b < unitBytes; ++b) {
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
    if (probed != XMLRecognizer::Utf8 || hasASCIIDeclPrefix(raw, count)) return probed;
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
    while (fRawBytesAvail < kRawBufSize && refreshRawBuffer()) {
        if (fRawBytesAvail < 2) continue;
        // '>' is 3E in every family but EBCDIC, where it is 6E.
        const XMLByte close = (fRawByteBuf[0] == 0x4C && fRawByteBuf[1] == 0x6F) ? 0x6E : 0x3E;
        const bool found = std::memchr(fRawByteBuf + scanned, close, fRawBytesAvail - scanned) != nullptr;
        scanned = fRawBytesAvail;
        if (found) {
            while (fRawBytesAvail < kSenseBytes && refreshRawBuffer()) {
            }
            return;
        }
    }
}

void XMLReader::commonInit(const XMLCh* const pubId, const XMLCh* const sysId) {
    fCharIndex = 0;
    fCharsAvail = 0;
    fCurCol = 1;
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
    fNEL = false;
    fXMLVersion = Version1_0;

    fPublicId = XMLString::replicate(pubId, fMemoryManager);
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
        setXMLVersion(version);
        fillRawBufferFirst();
        fSrcOfsSupported = XMLPlatformUtils::fgTransService && XMLPlatformUtils::fgTransService->supportsSrcOfs();

        fEncoding = senseEncoding(fRawByteBuf, fRawBytesAvail);
        if (fEncoding < XMLRecognizer::Encodings_Min || fEncoding > XMLRecognizer::Encodings_Max)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidAutoEncodingValue, fMemoryManager);
        fEncodingStr = XMLString::replicate(XMLRecognizer::nameForEncoding(fEncoding, fMemoryManager),
                                            fMemoryManager);
        checkForSwapped();
        doInitDecode();
    } catch (...) {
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

        fForcedEncoding = true;
        fEncodingStr = XMLString::replicate(encodingStr, fMemoryManager);
        XMLString::upperCaseASCII(fEncodingStr);
        fEncoding = XMLRecognizer::encodingForName(fEncodingStr);

        // A name that gives no byte order takes the order of a byte-order
        // mark; without a mark the host's order applies.
        const XMLByte* const raw = fRawByteBuf;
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
                XMLUInt16 unit;
                std::memcpy(&unit, fRawByteBuf, 2);
                if (unit == 0xFEFF || unit == 0xFFFE) fRawBufIndex += 2;
            }
        }

        fSrcOfsBase = fRawBufIndex;
        checkForSwapped();
        if (fEncoding == XMLRecognizer::UnlistedEncoding)
            makeTranscoderByName(fEncodingStr);
        else
            makeTranscoderByValue();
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
        checkForSwapped();
        makeTranscoderByValue();
        if (fType == ParameterEntity && fRefFrom == OutsideLiteral) insertLeadingSpace();
    } catch (...) {
        freeStrings();
        throw;
    }
}

XMLReader::~XMLReader() {
    freeStrings();
    delete fStream;
    delete fTranscoder;
}

void XMLReader::freeStrings() {
    fMemoryManager->deallocate(fPublicId);
    fPublicId = nullptr;
    fMemoryManager->deallocate(fSystemId);
    fSystemId = nullptr;
    fMemoryManager->deallocate(fEncodingStr);
    fEncodingStr = nullptr;
}

void XMLReader::checkForSwapped() {
    const bool little = isHostLittleEndian();
    fSwapped = false;
    if (fEncoding == XMLRecognizer::Utf16BE || fEncoding == XMLRecognizer::Ucs4BE)
        fSwapped = little;
    else if (fEncoding == XMLRecognizer::Utf16LE || fEncoding == XMLRecognizer::Ucs4LE)
        fSwapped = !little;
}

void XMLReader::insertLeadingSpace() {
    fCharBuf[0] = chSpace;
    fCharSizeBuf[0] = 0;
    fCharOfsBuf[0] = 0;
    fCharsAvail = 1;
    fCharIndex = 0;
}

void XMLReader::makeTranscoderByName(const XMLCh* const name) {
    XMLTransService::Codes res;
    fTranscoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, kCharBufSize, fMemoryManager);
    if (!fTranscoder)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                            fMemoryManager);
}

void XMLReader::makeTranscoderByValue() {
    XMLTransService::Codes res;
    fTranscoder =
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(fEncoding, res, kCharBufSize, fMemoryManager);
    if (!fTranscoder)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                            fMemoryManager);
}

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
    const XMLCh* const sysIdText = fSystemId ? fSystemId : XMLUni::fgZeroLenString;
    XMLSize_t count = 0;
    bool sawClose = false;

    switch (fEncoding) {
        case XMLRecognizer::Ebcdic: {
            while (fRawBufIndex < fRawBytesAvail) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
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
            if (!hasASCIIDeclPrefix(fRawByteBuf + fRawBufIndex, fRawBytesAvail - fRawBufIndex)) break;
            while (fRawBufIndex < fRawBytesAvail) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                const XMLByte b = fRawByteBuf[fRawBufIndex];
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
            if (!hasWideDeclPrefix(fRawByteBuf + fRawBufIndex, fRawBytesAvail - fRawBufIndex, 2, big)) break;
            while (fRawBytesAvail - fRawBufIndex >= 2) {
                if (count >= kMaxFirstLine)
                    ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableDecodeFirstLineEntity, sysIdText,
                                        fMemoryManager);
                const XMLByte* r = fRawByteBuf + fRawBufIndex;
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
    for (XMLSize_t i = 0; i < count; ++i) fSrcOfsBase -= fCharSizeBuf[i];

    fCharsAvail = count;
    fCharIndex = 0;
    if (fType == ParameterEntity && fRefFrom == OutsideLiteral) {
        // The leading space of a parameter entity referenced outside a
        // literal comes before its text.
        for (XMLSize_t i = fCharsAvail; i > 0; --i) {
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
    const XMLSize_t kept = fRawBytesAvail - fRawBufIndex;
    if (kept && fRawBufIndex) std::memmove(fRawByteBuf, fRawByteBuf + fRawBufIndex, kept);
    fRawBufIndex = 0;
    fRawBytesAvail = kept;
    const XMLSize_t got = fStream ? fStream->readBytes(fRawByteBuf + kept, kRawBufSize - kept) : 0;
    fRawBytesAvail = kept + got;
    return got != 0;
}

XMLSize_t XMLReader::xcodeMoreChars(XMLCh* const bufToFill, unsigned char* const charSizes,
                                    const XMLSize_t maxChars) {
    bool retry = false;
    for (;;) {
        XMLSize_t bytesLeft = fRawBytesAvail - fRawBufIndex;
        if (retry || bytesLeft == 0 || bytesLeft < fLowWaterMark) {
            const bool gotMore = refreshRawBuffer();
            bytesLeft = fRawBytesAvail;
            if (bytesLeft == 0) return 0;
            if (retry && !gotMore) {
                // The stream has ended inside a character. With a full
                // buffer of room that is a truncated sequence; otherwise the
                // characters still buffered come first.
                if (maxChars < kCharBufSize) return 0;
                ThrowXMLwithMemMgr(TranscodingException, XMLExcepts::InvalidMultiByteSequence, fMemoryManager);
            }
        }

        XMLSize_t bytesEaten = 0;
        XMLSize_t charsDone = 0;
        try {
            charsDone = fTranscoder->transcodeFrom(fRawByteBuf + fRawBufIndex, bytesLeft, bufToFill, maxChars,
                                                   bytesEaten, charSizes);
        } catch (const XMLException&) {
            // Deliver the characters in front of the bad bytes first, so the
            // error is raised when the reader stands on them: find the longest
            // prefix of the raw bytes that decodes without an error.
            XMLSize_t good = 0;
            XMLSize_t bad = bytesLeft;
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
            if (good == 0) throw;
            charsDone = fTranscoder->transcodeFrom(fRawByteBuf + fRawBufIndex, good, bufToFill, maxChars,
                                                   bytesEaten, charSizes);
            if (bytesEaten == 0) throw;
        }
        fRawBufIndex += bytesEaten;
        if (bytesEaten != 0) return charsDone;
        retry = true;
    }
}

void XMLReader::computeOffsets() {
    XMLUInt32 ofs = 0;
    for (XMLSize_t i = 0; i < fCharsAvail; ++i) {
        fCharOfsBuf[i] = ofs;
        ofs += fCharSizeBuf[i];
    }
}

bool XMLReader::refreshCharBuffer() {
    if (fNoMore) return false;
    const XMLSize_t charsLeft = fCharsAvail - fCharIndex;
    if (charsLeft >= kCharBufSize) return true;

    if (!fTranscoder) {
        if (fEncoding == XMLRecognizer::Ebcdic)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::EBCDICFileProvideEncodingDeclaration, fMemoryManager);
        makeTranscoderByName(fEncodingStr);
    }

    if (fCalculateSrcOfs) {
        for (XMLSize_t i = 0; i < fCharIndex; ++i) fSrcOfsBase += fCharSizeBuf[i];
    }

    if (charsLeft && fCharIndex) {
        std::memmove(fCharBuf, fCharBuf + fCharIndex, charsLeft * sizeof(XMLCh));
        std::memmove(fCharSizeBuf, fCharSizeBuf + fCharIndex, charsLeft);
    }
    fCharIndex = 0;
    fCharsAvail = charsLeft;
    fCharsAvail += xcodeMoreChars(fCharBuf + charsLeft, fCharSizeBuf + charsLeft, kCharBufSize - charsLeft);

    if (fCharsAvail == 0) {
        if (fType == ParameterEntity && fRefFrom == OutsideLiteral && !fSentTrailingSpace) {
            fCharBuf[0] = chSpace;
            fCharSizeBuf[0] = 0;
            fCharsAvail = 1;
            fSentTrailingSpace = true;
        } else {
            fNoMore = true;
        }
    }
    if (fCalculateSrcOfs) computeOffsets();
    return fCharsAvail != 0;
}

// ---------------------------------------------------------------------------
// Line ends
// ---------------------------------------------------------------------------

void XMLReader::handleEOLSlow(XMLCh& curCh, const bool inDecl) {
    if (curCh == chCR) {
        fCurCol = 1;
        ++fCurLine;
        if (fSource == ExternalSource) {
            if (fCharIndex < fCharsAvail || refreshCharBuffer()) {
                const XMLCh next = fCharBuf[fCharIndex];
                if (next == chLF || (next == chNEL && fNEL)) ++fCharIndex;
            }
            curCh = chLF;
        }
        return;
    }
    // NEL or LINE SEPARATOR
    if (inDecl && fXMLVersion == Version1_1)
        ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::XMLTEXTDeclarationCannotHaveNELOrLsep,
                            fSystemId ? fSystemId : XMLUni::fgZeroLenString, fMemoryManager);
    if (fNEL && fSource == ExternalSource) {
        fCurCol = 1;
        ++fCurLine;
        curCh = chLF;
    }
}

// ---------------------------------------------------------------------------
// Scanning primitives
// ---------------------------------------------------------------------------

template <class CharClass, bool NCName>
bool XMLReader::scanName(XMLBuffer& toFill, const bool token) {
    // The usual case: the whole name is in the buffer, ends before its end
    // and holds no surrogates.
    const XMLSize_t idx = fCharIndex;
    const XMLSize_t avail = fCharsAvail;
    if (idx < avail) {
        const XMLCh first = fCharBuf[idx];
        const bool starts = token ? (NCName ? CharClass::isNCNameChar(first) : CharClass::isNameChar(first))
                                  : (NCName ? CharClass::isFirstNCNameChar(first) : CharClass::isFirstNameChar(first));
        if (!starts && !(first >= 0xD800 && first <= 0xDB7F)) return false;
        if (starts) {
            const XMLCh* const buf = fCharBuf;
            XMLSize_t end = idx + 1;
            if (NCName) {
                while (end + 4 <= avail &&
                       (CharClass::isNCNameChar(buf[end]) & CharClass::isNCNameChar(buf[end + 1]) &
                        CharClass::isNCNameChar(buf[end + 2]) & CharClass::isNCNameChar(buf[end + 3])))
                    end += 4;
                while (end < avail && CharClass::isNCNameChar(buf[end])) ++end;
            } else {
                while (end + 4 <= avail &&
                       (CharClass::isNameChar(buf[end]) & CharClass::isNameChar(buf[end + 1]) &
                        CharClass::isNameChar(buf[end + 2]) & CharClass::isNameChar(buf[end + 3])))
                    end += 4;
                while (end < avail && CharClass::isNameChar(buf[end])) ++end;
            }
            if (end < avail && !(buf[end] >= 0xD800 && buf[end] <= 0xDB7F)) {
                toFill.append(buf + idx, end - idx);
                fCurCol += end - idx;
                fCharIndex = end;
                return true;
            }
        }
    }
    return scanNameSlow<CharClass, NCName>(toFill, token);
}

template <class CharClass, bool NCName>
bool XMLReader::scanNameSlow(XMLBuffer& toFill, const bool token) {
    const bool ncName = NCName;
    const XMLSize_t startLen = toFill.getLen();
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;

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
            if (ch >= 0xD800 && ch <= 0xDB7F) {
                if (idx + 1 == avail) {
                    needMore = true;
                } else if (fCharBuf[idx + 1] >= 0xDC00 && fCharBuf[idx + 1] <= 0xDFFF) {
                    idx += 2;
                    first = false;
                } else {
                    return false;
                }
            } else if (ncName ? CharClass::isFirstNCNameChar(ch) : CharClass::isFirstNameChar(ch)) {
                ++idx;
                first = false;
            } else {
                return false;
            }
        }

        if (!needMore) {
            while (idx < avail) {
                const XMLCh ch = fCharBuf[idx];
                if (ncName ? CharClass::isNCNameChar(ch) : CharClass::isNameChar(ch)) {
                    ++idx;
                    continue;
                }
                if (ch >= 0xD800 && ch <= 0xDB7F) {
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
                stopped = true;
                break;
            }
        }

        if (idx > start) {
            toFill.append(fCharBuf + start, idx - start);
            fCurCol += idx - start;
            fCharIndex = idx;
        }
        if (stopped) break;
        // The buffer ran out (or ends in half a pair): refill and go on.
        const XMLSize_t before = fCharsAvail - fCharIndex;
        if (!refreshCharBuffer()) break;
        if (needMore && fCharsAvail - fCharIndex == before) {
            // Nothing followed the high surrogate: it ends the name.
            break;
        }
    }
    return toFill.getLen() != startLen;
}

bool XMLReader::getName(XMLBuffer& toFill, const bool token) {
    return fXMLVersion == Version1_1 ? scanName<XMLChar1_1, false>(toFill, token)
                                     : scanName<XMLChar1_0, false>(toFill, token);
}

bool XMLReader::getNCName(XMLBuffer& toFill) {
    return fXMLVersion == Version1_1 ? scanName<XMLChar1_1, true>(toFill, false)
                                     : scanName<XMLChar1_0, true>(toFill, false);
}

bool XMLReader::getQName(XMLBuffer& toFill, int* colonPosition) {
    if (!getNCName(toFill)) {
        *colonPosition = -1;
        return false;
    }
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) {
        *colonPosition = -1;
        return true;
    }
    if (fCharBuf[fCharIndex] != u':') {
        *colonPosition = -1;
        return true;
    }
    *colonPosition = static_cast<int>(toFill.getLen());
    toFill.append(u':');
    ++fCharIndex;
    ++fCurCol;
    return getNCName(toFill);
}

template <class CharClass>
bool XMLReader::scanSpaces(XMLBuffer* const toFill, bool& skippedSomething, const bool inDecl) {
    for (;;) {
        XMLSize_t idx = fCharIndex;
        XMLSize_t start = idx;
        while (idx < fCharsAvail) {
            XMLCh ch = fCharBuf[idx];
            if (!CharClass::isWhitespace(ch)) {
                if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
                fCharIndex = idx;
                return true;
            }
            skippedSomething = true;
            if (ch == chSpace || ch == 0x09) {
                ++fCurCol;
                ++idx;
            } else if (ch == chLF) {
                fCurCol = 1;
                ++fCurLine;
                ++idx;
            } else {
                // CR, NEL or LINE SEPARATOR: may be converted, may consume
                // the next character and may refill the buffer.
                if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
                fCharIndex = idx + 1;
                handleEOL(ch, inDecl);
                if (toFill) toFill->append(ch);
                idx = fCharIndex;
                start = idx;
            }
        }
        if (toFill && idx > start) toFill->append(fCharBuf + start, idx - start);
        fCharIndex = idx;
        if (!refreshCharBuffer()) return false;
    }
}

bool XMLReader::getSpaces(XMLBuffer& toFill) {
    bool skipped = false;
    return fXMLVersion == Version1_1 ? scanSpaces<XMLChar1_1>(&toFill, skipped, false)
                                     : scanSpaces<XMLChar1_0>(&toFill, skipped, false);
}

bool XMLReader::skipSpacesSlow(bool& skippedSomething, const bool inDecl) {
    skippedSomething = false;
    return fXMLVersion == Version1_1 ? scanSpaces<XMLChar1_1>(nullptr, skippedSomething, inDecl)
                                     : scanSpaces<XMLChar1_0>(nullptr, skippedSomething, inDecl);
}

bool XMLReader::skippedSpace() {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    XMLCh ch = fCharBuf[fCharIndex];
    if (!isWhitespace(ch)) return false;
    ++fCharIndex;
    if (ch == chSpace || ch == 0x09)
        ++fCurCol;
    else
        handleEOL(ch, false);
    return true;
}

template <class CharClass>
bool XMLReader::scanUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck) {
    for (;;) {
        XMLSize_t idx = fCharIndex;
        const XMLSize_t start = idx;
        const XMLSize_t avail = fCharsAvail;
        XMLFileLoc col = fCurCol;
        bool stopped = false;
        while (idx < avail) {
            const XMLCh ch = fCharBuf[idx];
            if (ch == toCheck || CharClass::isWhitespace(ch)) {
                stopped = true;
                break;
            }
            // Of the line-end characters only NEL and LINE SEPARATOR that
            // are not white space get here; they leave the column alone.
            if ((ch & 0xDF52) != 0 || (ch != chNEL && ch != chLSEP)) ++col;
            ++idx;
        }
        if (idx > start) toFill.append(fCharBuf + start, idx - start);
        fCharIndex = idx;
        fCurCol = col;
        if (stopped) return true;
        if (!refreshCharBuffer()) return false;
    }
}

bool XMLReader::getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck) {
    return fXMLVersion == Version1_1 ? scanUpToCharOrWS<XMLChar1_1>(toFill, toCheck)
                                     : scanUpToCharOrWS<XMLChar1_0>(toFill, toCheck);
}

bool XMLReader::skipIfQuoteSlow(XMLCh& chGotten) {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    const XMLCh ch = fCharBuf[fCharIndex];
    if (ch != u'"' && ch != u'\'') return false;
    chGotten = ch;
    ++fCharIndex;
    ++fCurCol;
    return true;
}

bool XMLReader::skippedCharSlow(const XMLCh toSkip) {
    if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
    XMLCh ch = fCharBuf[fCharIndex];
    if (ch != toSkip) return false;
    ++fCharIndex;
    if ((ch & 0xDF50) == 0)
        handleEOL(ch, false);
    else
        ++fCurCol;
    return true;
}

bool XMLReader::skippedString(const XMLCh* const toSkip) {
    const XMLSize_t len = XMLString::stringLen(toSkip);
    if (len == 0) return true;
    if (len > kCharBufSize) return skippedStringLong(toSkip);
    while (fCharsAvail - fCharIndex < len) {
        const XMLSize_t before = fCharsAvail - fCharIndex;
        if (!refreshCharBuffer() || fCharsAvail - fCharIndex == before) return false;
    }
    if (std::memcmp(fCharBuf + fCharIndex, toSkip, len * sizeof(XMLCh)) != 0) return false;
    fCharIndex += len;
    fCurCol += len;
    return true;
}

bool XMLReader::skippedStringLong(const XMLCh* const toSkip) {
    XMLSize_t len = XMLString::stringLen(toSkip);
    if (len <= kCharBufSize) return skippedString(toSkip);
    const XMLCh* cur = toSkip;
    while (len) {
        if (fCharIndex == fCharsAvail && !refreshCharBuffer()) return false;
        // Fill up as far as possible before comparing a piece.
        if (fCharsAvail - fCharIndex < len && fCharsAvail - fCharIndex < kCharBufSize) refreshCharBuffer();
        XMLSize_t piece = fCharsAvail - fCharIndex;
        if (piece > len) piece = len;
        if (std::memcmp(fCharBuf + fCharIndex, cur, piece * sizeof(XMLCh)) != 0) return false;
        fCharIndex += piece;
        fCurCol += piece;
        cur += piece;
        len -= piece;
    }
    return true;
}

bool XMLReader::peekString(const XMLCh* const toPeek) {
    const XMLSize_t len = XMLString::stringLen(toPeek);
    if (len == 0) return true;
    if (len > kCharBufSize) return false;
    while (fCharsAvail - fCharIndex < len) {
        const XMLSize_t before = fCharsAvail - fCharIndex;
        if (!refreshCharBuffer() || fCharsAvail - fCharIndex == before) return false;
    }
    return std::memcmp(fCharBuf + fCharIndex, toPeek, len * sizeof(XMLCh)) == 0;
}

template <class CharClass>
bool XMLReader::scanPlainContent(XMLBuffer& dest) {
    const XMLSize_t start = fCharIndex;
    XMLSize_t idx = start;
    const XMLSize_t avail = fCharsAvail;
    const XMLCh* const buf = fCharBuf;
    // Four characters per test while they all qualify, then one by one.
    while (idx + 4 <= avail &&
           (CharClass::isPlainContentChar(buf[idx]) & CharClass::isPlainContentChar(buf[idx + 1]) &
            CharClass::isPlainContentChar(buf[idx + 2]) & CharClass::isPlainContentChar(buf[idx + 3])))
        idx += 4;
    while (idx < avail && CharClass::isPlainContentChar(buf[idx])) ++idx;
    if (idx == start) return false;
    dest.append(fCharBuf + start, idx - start);
    fCurCol += idx - start;
    fCharIndex = idx;
    return true;
}

bool XMLReader::movePlainContentChars(XMLBuffer& dest) {
    return fXMLVersion == Version1_1 ? scanPlainContent<XMLChar1_1>(dest) : scanPlainContent<XMLChar1_0>(dest);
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
    if (fCharIndex == 0) return fSrcOfsBase;
    if (fCharIndex < fCharsAvail) return fSrcOfsBase + fCharOfsBuf[fCharIndex];
    return fSrcOfsBase + fCharOfsBuf[fCharsAvail - 1] + fCharSizeBuf[fCharsAvail - 1];
}

bool XMLReader::setEncoding(const XMLCh* const newEncoding) {
    if (fForcedEncoding) return true;

    XMLCh* upper = XMLString::replicate(newEncoding, fMemoryManager);
    XMLString::upperCaseASCII(upper);

    const bool isUTF16 = isUTF16FamilyName(upper);
    const bool isUCS4 = !isUTF16 && isUCS4FamilyName(upper);

    XMLRecognizer::Encodings newBaseEncoding;
    if (isUTF16) {
        fMemoryManager->deallocate(upper);
        if (fEncoding != XMLRecognizer::Utf16LE && fEncoding != XMLRecognizer::Utf16BE) return false;
        newBaseEncoding = fEncoding;
        fMemoryManager->deallocate(fEncodingStr);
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
        fEncodingStr = upper;
        if (newBaseEncoding == XMLRecognizer::UnlistedEncoding) {
            delete fTranscoder;
            fTranscoder = nullptr;
            makeTranscoderByName(fEncodingStr);
        }
    }

    if (!fTranscoder) {
        XMLTransService::Codes res;
        fTranscoder = XMLPlatformUtils::fgTransService->makeNewTranscoderFor(newBaseEncoding, res, kCharBufSize,
                                                                             fMemoryManager);
        if (!fTranscoder)
            ThrowXMLwithMemMgr1(TranscodingException, XMLExcepts::UnableCreateConverterEncoding, fEncodingStr,
                                fMemoryManager);
    }
    fEncoding = newBaseEncoding;
    return true;
}

}  // namespace tavrinc_3_3
