#ifndef TAVRIN_INTERNAL_XMLREADER_HPP
#define TAVRIN_INTERNAL_XMLREADER_HPP

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/UnitCompare.hpp>
#include <tavrin/util/XMLChar.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLRecognizer.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class BinInputStream;
class XMLTranscoder;
class XMLUTF8Transcoder;

/// Turns one entity (the document, an external entity or the replacement
/// text of an internal entity) into a stream of XMLCh. The reader owns the
/// entity's byte stream and transcoder, senses the encoding before the XML
/// or text declaration is read and switches to the declared one afterwards,
/// normalizes line ends, counts lines and columns, can map characters back
/// to byte offsets and offers the scanning primitives the scanners use.
///
/// Errors are thrown: RuntimeException and TranscodingException with the
/// codes of the exception catalog, plus whatever the transcoder or the
/// stream throws. The reader is positioned at the first character it could
/// not deliver, so a scanner that reports the exception with the reader's
/// line and column points at the offending bytes.
class XMLReader : public XMemory {
public:
    /// kCharBufSize and kRawBufSize are the capacities. One refill decodes
    /// at most kRefillChars characters (half of them when UTF-8 is decoded
    /// without character sizes) and one stream read asks for at most
    /// kRawReadSize bytes, so the parts of the buffers in use stay small and
    /// hot in the data cache.
    enum Constants {
        kCharBufSize = 16 * 1024,
        kRawBufSize = 48 * 1024,
        kRefillChars = 4 * 1024,
        kRawReadSize = 16 * 1024
    };

    enum RefFrom { InsideLiteral = 0, OutsideLiteral = 1 };
    enum Types { ParameterEntity = 0, GeneralEntity = 1 };
    enum Sources { InternalSource = 0, ExternalSource = 1 };
    enum XMLVersion { Version1_0 = 0, Version1_1 = 1 };

    /// Sensed encoding.
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              const RefFrom from, const Types type, const Sources source, const bool throwAtEnd = false,
              const bool calculateSrcOfs = true, XMLSize_t lowWaterMark = 100,
              const XMLVersion xmlVersion = Version1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Forced encoding, by name.
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              const XMLCh* const encodingStr, const RefFrom from, const Types type, const Sources source,
              const bool throwAtEnd = false, const bool calculateSrcOfs = true,
              XMLSize_t lowWaterMark = 100, const XMLVersion xmlVersion = Version1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Given encoding family (internal entities use XMLChNative).
    XMLReader(const XMLCh* const pubId, const XMLCh* const sysId, BinInputStream* const streamToAdopt,
              XMLRecognizer::Encodings encodingEnum, const RefFrom from, const Types type,
              const Sources source, const bool throwAtEnd = false, const bool calculateSrcOfs = true,
              XMLSize_t lowWaterMark = 100, const XMLVersion xmlVersion = Version1_0,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLReader();

    // ---- Character classes of the current XML version ----
    bool isFirstNameChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isFirstNameChar(toCheck) : XMLChar1_0::isFirstNameChar(toCheck);
    }
    bool isFirstNCNameChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isFirstNCNameChar(toCheck)
                                      : XMLChar1_0::isFirstNCNameChar(toCheck);
    }
    bool isNameChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isNameChar(toCheck) : XMLChar1_0::isNameChar(toCheck);
    }
    bool isNCNameChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isNCNameChar(toCheck) : XMLChar1_0::isNCNameChar(toCheck);
    }
    bool isPlainContentChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isPlainContentChar(toCheck)
                                      : XMLChar1_0::isPlainContentChar(toCheck);
    }
    bool isSpecialStartTagChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isSpecialStartTagChar(toCheck)
                                      : XMLChar1_0::isSpecialStartTagChar(toCheck);
    }
    bool isXMLChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isXMLChar(toCheck) : XMLChar1_0::isXMLChar(toCheck);
    }
    bool isXMLLetter(const XMLCh toCheck) const { return XMLChar1_0::isXMLLetter(toCheck); }
    bool isWhitespace(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isWhitespace(toCheck) : XMLChar1_0::isWhitespace(toCheck);
    }
    bool isControlChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isControlChar(toCheck) : XMLChar1_0::isControlChar(toCheck);
    }
    bool isPublicIdChar(const XMLCh toCheck) const {
        return fXMLVersion == Version1_1 ? XMLChar1_1::isPublicIdChar(toCheck)
                                      : XMLChar1_0::isPublicIdChar(toCheck);
    }
    bool isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) const;
    bool containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) const;

    // ---- Character access ----
    XMLSize_t charsLeftInBuffer() const { return fCharsAvail - fCharIndex; }
    bool getNextChar(XMLCh& chGotten) {
        XMLSize_t idx = fCharIndex;
        if (idx == fCharsAvail) {
            if (!refreshCharBuffer()) return false;
            idx = fCharIndex;
        }
        const XMLCh ch = fCharBuf[idx];
        fCharIndex = idx + 1;
        chGotten = (ch & 0xDF50) == 0 ? endOfLine(ch, false) : ch;
        return true;
    }
    /// As getNextChar, but a character equal to chNotToGet stays unread
    /// (the result is then false, with the character in chGotten).
    bool getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten) {
        XMLSize_t idx = fCharIndex;
        if (idx == fCharsAvail) {
            if (!refreshCharBuffer()) return false;
            idx = fCharIndex;
        }
        const XMLCh ch = fCharBuf[idx];
        if (ch == chNotToGet) {
            chGotten = ch;
            return false;
        }
        fCharIndex = idx + 1;
        chGotten = (ch & 0xDF50) == 0 ? endOfLine(ch, false) : ch;
        return true;
    }
    /// The next character, not consumed; CR (and NEL and LINE SEPARATOR
    /// when they are line ends) reads as LF in an external entity. At the
    /// end of the entity: false with a null character.
    bool peekNextChar(XMLCh& chGotten) {
        if (fCharIndex == fCharsAvail && !refreshCharBuffer()) {
            chGotten = 0;
            return false;
        }
        chGotten = fCharBuf[fCharIndex];
        if (fSource == ExternalSource) {
            if (chGotten == 0x0D || (fNEL && (chGotten == 0x85 || chGotten == 0x2028))) chGotten = 0x0A;
        }
        return true;
    }
    bool refreshCharBuffer();
    bool getNoMoreFlag() const { return fNoMore; }

    // ---- Scanning primitives ----
    bool getName(XMLBuffer& toFill, const bool token);
    bool getNCName(XMLBuffer& toFill);
    bool getQName(XMLBuffer& toFill, int* colonPosition);
    bool getSpaces(XMLBuffer& toFill);
    bool getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck);
    bool skipIfQuote(XMLCh& chGotten) {
        if (fCharIndex < fCharsAvail) {
            const XMLCh ch = fCharBuf[fCharIndex];
            if (ch != u'"' && ch != u'\'') return false;
            chGotten = ch;
            ++fCharIndex;
            return true;
        }
        return skipIfQuoteSlow(chGotten);
    }
    bool skipSpaces(bool& skippedSomething, bool inDecl = false) {
        const XMLSize_t idx = fCharIndex;
        if (idx < fCharsAvail) {
            const XMLCh ch = fCharBuf[idx];
            if (!isWhitespace(ch)) {
                skippedSomething = false;
                return true;
            }
            // One space between two items, the usual separator.
            if (ch == 0x20 && idx + 1 < fCharsAvail && !isWhitespace(fCharBuf[idx + 1])) {
                fCharIndex = idx + 1;
                skippedSomething = true;
                return true;
            }
        }
        return skipSpacesSlow(skippedSomething, inDecl);
    }
    bool skippedChar(const XMLCh toSkip) {
        // With a constant argument the line-end test folds away.
        if (fCharIndex < fCharsAvail && !isLineEndChar(toSkip)) {
            if (fCharBuf[fCharIndex] != toSkip) return false;
            ++fCharIndex;
            return true;
        }
        return skippedCharSlow(toSkip);
    }
    bool skippedSpace() {
        if (fCharIndex < fCharsAvail) {
            const XMLCh ch = fCharBuf[fCharIndex];
            if (ch == 0x20 || ch == 0x09) {
                ++fCharIndex;
                return true;
            }
            if (!isWhitespace(ch)) return false;
        }
        return skippedSpaceSlow();
    }
    bool skippedString(const XMLCh* const toSkip);
    bool skippedStringLong(const XMLCh* const toSkip);
    bool peekString(const XMLCh* const toPeek);
    /// Appends the run of plain content characters already buffered (no
    /// refill); returns whether any were moved.
    bool movePlainContentChars(XMLBuffer& dest);
    /// As movePlainContentChars, but line feeds between and around the runs
    /// are moved too (and counted as line ends).
    bool movePlainContentLines(XMLBuffer& dest);
    /// Consumes what movePlainContentLines would move, without a copy:
    /// returns where the run starts (valid until the next read) and sets
    /// len to its length, 0 when there is none.
    const XMLCh* takePlainContentLines(XMLSize_t& len);
    /// Appends the run of attribute value characters already buffered (no
    /// refill) that need neither a check nor a change: it ends at quoteCh,
    /// '&', '<', a tab or line end, NEL, LINE SEPARATOR, a surrogate and any
    /// unit the version's table does not take as plain (space and ']' are
    /// part of it). Returns whether any were moved.
    bool movePlainAttChars(XMLBuffer& dest, const XMLCh quoteCh);

    /// An attribute written name="value" (or with single quotes) that lies
    /// whole in the buffer and needs no unit-by-unit handling: an NCName,
    /// or prefix:local when qualified, '=' right after it, and a value of
    /// plain attribute value characters only (see movePlainAttChars).
    struct PlainAttribute {
        const XMLCh* name;
        XMLSize_t nameLen;
        /// Index of the colon in the name, or -1.
        int colonPos;
        const XMLCh* value;
        XMLSize_t valueLen;
        /// Units from the name's start to past the closing quote.
        XMLSize_t length;
    };
    /// Finds such an attribute at the current position without consuming
    /// anything; false when the attribute is any other kind. The pointers
    /// are into the character buffer and valid until the next read.
    bool peekPlainAttribute(const bool qualified, PlainAttribute& att) const;
    /// Consumes count buffered units that hold no line end (a span that a
    /// peek found).
    void skipBufferedUnits(const XMLSize_t count) { fCharIndex += count; }
    /// The length of the NCName (prefix:local when qualified, colonPos then
    /// set) at the current position when it lies whole in the buffer and
    /// the buffered unit after it cannot go on with it; 0 otherwise.
    /// Nothing is consumed; the name is at bufferedUnits().
    XMLSize_t peekBufferedName(const bool qualified, int& colonPos) const;
    const XMLCh* bufferedUnits() const { return fCharBuf + fCharIndex; }
    /// Whether the next unit is buffered and is ch (no refill).
    bool nextBufferedUnitIs(const XMLCh ch) const { return fCharIndex < fCharsAvail && fCharBuf[fCharIndex] == ch; }
    /// Consumes the len units of name and a '>' after them when all are
    /// buffered and match; otherwise nothing is consumed.
    bool skippedNameAndClose(const XMLCh* const name, const XMLSize_t len) {
        if (fCharsAvail - fCharIndex <= len) return false;
        const XMLCh* const cur = fCharBuf + fCharIndex;
        if (!sameUnits(cur, name, len) || cur[len] != u'>') return false;
        fCharIndex += len + 1;
        return true;
    }

    // ---- Position and identity ----
    XMLFileLoc getLineNumber() const { return fCurLine; }
    XMLFileLoc getColumnNumber() const { return fColBase + fCharIndex; }
    XMLFilePos getSrcOffset() const;
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    const XMLCh* getEncodingStr() const { return fEncodingStr; }
    XMLRecognizer::Encodings getEncoding() const { return fEncoding; }
    XMLSize_t getReaderNum() const { return fReaderNum; }
    void setReaderNum(const XMLSize_t newNum) { fReaderNum = newNum; }
    RefFrom getRefFrom() const { return fRefFrom; }
    Types getType() const { return fType; }
    Sources getSource() const { return fSource; }
    bool getThrowAtEnd() const { return fThrowAtEnd; }
    void setThrowAtEnd(const bool newValue) { fThrowAtEnd = newValue; }
    XMLVersion getXMLVersion() const { return fXMLVersion; }
    bool getNELFlag() const { return fNEL; }

    // ---- Encoding switch ----
    /// Applies the encoding of an XML or text declaration. False when a
    /// UTF-16 or UCS-4 name contradicts the sensed family; the reader then
    /// keeps the sensed encoding.
    bool setEncoding(const XMLCh* const newEncoding);
    void setXMLVersion(const XMLVersion version);

private:
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    void commonInit(const XMLCh* const pubId, const XMLCh* const sysId);
    void freeStrings();
    void checkForSwapped();
    void doInitDecode();
    bool refreshRawBuffer();
    void fillRawBufferFirst();
    XMLSize_t xcodeMoreChars(XMLCh* const bufToFill, unsigned char* const charSizes,
                             const XMLSize_t maxChars);
    void makeTranscoderByName(const XMLCh* const name);
    void makeTranscoderByValue();
    /// Called whenever fTranscoder changes.
    void noteTranscoder();
    void computeOffsets();
    void insertLeadingSpace();

    /// The four characters that may end a line: LF, CR, NEL, LINE SEPARATOR.
    static bool isLineEndChar(const XMLCh ch) {
        return (ch & 0xDF50) == 0 && (ch == 0x0A || ch == 0x0D || ch == 0x85 || ch == 0x2028);
    }
    /// Line-end handling for a consumed character (the index is already
    /// past it); returns the character as delivered.
    XMLCh endOfLine(const XMLCh curCh, const bool inDecl);
    XMLCh endOfLineSlow(const XMLCh curCh, const bool inDecl);

    bool skipIfQuoteSlow(XMLCh& chGotten);
    bool skipSpacesSlow(bool& skippedSomething, const bool inDecl);
    bool skippedCharSlow(const XMLCh toSkip);
    bool skippedSpaceSlow();
    bool skippedStringSlow(const XMLCh* const toSkip);
    bool peekStringSlow(const XMLCh* const toPeek);

    bool scanNameSlow(XMLBuffer& toFill, const bool token, const bool ncName);
    bool scanSpaces(XMLBuffer* const toFill, bool& skippedSomething, const bool inDecl);

    // The fields in this order keep the buffer indices together.
    XMLSize_t fCharIndex;
    XMLCh fCharBuf[kCharBufSize];
    XMLSize_t fCharsAvail;
    unsigned char fCharSizeBuf[kCharBufSize];
    XMLUInt32 fCharOfsBuf[kCharBufSize];
    // The column of the next character is fColBase + fCharIndex, so moving
    // along a line changes only the index; line ends and buffer refills set
    // the base.
    XMLFileLoc fColBase;
    XMLFileLoc fCurLine;
    XMLRecognizer::Encodings fEncoding;
    XMLCh* fEncodingStr;
    bool fForcedEncoding;
    bool fNoMore;
    XMLCh* fPublicId;
    XMLSize_t fRawBufIndex;
    XMLByte fRawByteBuf[kRawBufSize];
    XMLSize_t fRawBytesAvail;
    XMLSize_t fLowWaterMark;
    XMLSize_t fReaderNum;
    RefFrom fRefFrom;
    bool fSentTrailingSpace;
    Sources fSource;
    XMLFilePos fSrcOfsBase;
    bool fSrcOfsSupported;
    bool fCalculateSrcOfs;
    XMLCh* fSystemId;
    BinInputStream* fStream;
    bool fSwapped;
    bool fThrowAtEnd;
    XMLTranscoder* fTranscoder;
    /// fTranscoder when it is the UTF-8 one and no character sizes are
    /// needed (no source offsets): it then decodes without them.
    XMLUTF8Transcoder* fUnsizedXcoder;
    XMLSize_t fRefillChars;
    Types fType;
    bool fNEL;
    XMLVersion fXMLVersion;
    MemoryManager* fMemoryManager;
};

inline XMLCh XMLReader::endOfLine(const XMLCh curCh, const bool inDecl) {
    if (curCh == 0x0A) {
        ++fCurLine;
        fColBase = 1 - fCharIndex;
        return curCh;
    }
    // Spaces and most punctuation share no bit with 2080 hex: one test.
    if (curCh == 0x0D || ((curCh & 0x2080) != 0 && (curCh == 0x85 || curCh == 0x2028)))
        return endOfLineSlow(curCh, inDecl);
    return curCh;
}

}  // namespace tavrinc_3_3

#endif
