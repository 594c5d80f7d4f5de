#ifndef TAVRIN_INTERNAL_READERMGR_HPP
#define TAVRIN_INTERNAL_READERMGR_HPP

#include <tavrin/internal/XMLReader.hpp>
#include <tavrin/sax/Locator.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class InputSource;
class XMLEntityDecl;
class XMLEntityHandler;
class XMLBuffer;

/// Signals that the reader of an entity has run out of characters. Thrown
/// by value by the reader manager when the end of an entity is signalled;
/// not an XMLException.
class EndOfEntityException {
public:
    EndOfEntityException(XMLEntityDecl* entityThatEnded, const XMLSize_t readerNum)
        : fEntity(entityThatEnded), fReaderNum(readerNum) {}
    EndOfEntityException(const EndOfEntityException& toCopy)
        : fEntity(toCopy.fEntity), fReaderNum(toCopy.fReaderNum) {}
    ~EndOfEntityException() {}

    XMLEntityDecl& getEntity() { return *fEntity; }
    const XMLEntityDecl& getEntity() const { return *fEntity; }
    XMLSize_t getReaderNum() const { return fReaderNum; }

private:
    EndOfEntityException& operator=(const EndOfEntityException&) = delete;

    XMLEntityDecl* fEntity;
    XMLSize_t fReaderNum;
};

/// The stack of readers of the entities open during a parse: the document
/// at the bottom, then each entity whose reference is being expanded. The
/// scanners read through it as through one stream; when the top entity runs
/// out it is popped and reading goes on below, or its end is signalled with
/// EndOfEntityException when that is switched on. As a Locator it gives the
/// position in the innermost external entity.
class ReaderMgr : public XMemory, public Locator {
public:
    /// The position of the innermost external entity.
    struct LastExtEntityInfo : public XMemory {
        const XMLCh* systemId;
        const XMLCh* publicId;
        XMLFileLoc lineNumber;
        XMLFileLoc colNumber;
    };

    /// One entry of the stack: a reader and the entity that opened it.
    class ReaderData : public XMemory {
    public:
        ReaderData(XMLReader* const reader, XMLEntityDecl* const entity, const bool ownEntity);
        ~ReaderData();

        XMLReader* getReader() const { return fReader; }
        XMLEntityDecl* getEntity() const { return fEntity; }
        bool getEntityOwned() const { return fEntityOwned; }
        /// Hands the entity to the caller; it is no longer deleted here.
        XMLEntityDecl* releaseEntity() {
            fEntityOwned = false;
            return fEntity;
        }

    private:
        ReaderData(const ReaderData&) = delete;
        ReaderData& operator=(const ReaderData&) = delete;

        XMLReader* fReader;
        XMLEntityDecl* fEntity;
        bool fEntityOwned;
    };

    explicit ReaderMgr(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ReaderMgr() override;

    // ---- Reading ----
    /// The next character, or 0 at the end of all input.
    XMLCh getNextChar();
    bool getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten);
    /// The next character without consuming it, or 0 at the end of input.
    XMLCh peekNextChar();
    bool getName(XMLBuffer& toFill);
    bool getNameToken(XMLBuffer& toFill);
    bool getQName(XMLBuffer& toFill, int* colonPosition);
    bool getSpaces(XMLBuffer& toFill);
    bool getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck);
    bool lookingAtChar(const XMLCh toCheck);
    bool lookingAtSpace();
    bool movePlainContentLines(XMLBuffer& dest);
    bool peekString(const XMLCh* const toPeek);
    bool skipIfQuote(XMLCh& chGotten);
    void skipPastChar(const XMLCh toSkipPast);
    void skipToChar(const XMLCh toSkipTo);
    bool skipPastSpaces(bool& skippedSomething, bool inDecl = false);
    bool skipPastSpaces();
    void skipQuotedString(const XMLCh quoteCh);
    XMLCh skipUntilIn(const XMLCh* const listToSkip);
    XMLCh skipUntilInOrWS(const XMLCh* const listToSkip);
    bool skippedChar(const XMLCh toSkip);
    bool skippedSpace();
    bool skippedString(const XMLCh* const toSkip);
    bool skippedStringLong(const XMLCh* const toSkip);
    XMLFilePos getSrcOffset() const;

    // ---- Reader creation ----
    /// A reader on the input source's stream; null when the source makes no
    /// stream. The declaration flag has no effect.
    XMLReader* createReader(const InputSource& src, const bool xmlDecl, const XMLReader::RefFrom refFrom,
                            const XMLReader::Types type, const XMLReader::Sources source,
                            const bool calcSrsOfs = true, XMLSize_t lowWaterMark = 100);
    /// Resolves the ids (entity handler, then URL and file resolution) and
    /// makes a reader. srcToFill receives the input source, which the caller
    /// then owns; null when nothing could be resolved and default resolution
    /// is disabled.
    XMLReader* createReader(const XMLCh* const sysId, const XMLCh* const pubId, const bool xmlDecl,
                            const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                            const XMLReader::Sources source, InputSource*& srcToFill,
                            const bool calcSrcOfs = true, XMLSize_t lowWaterMark = 100,
                            const bool disableDefaultEntityResolution = false);
    XMLReader* createReader(const XMLCh* const baseURI, const XMLCh* const sysId, const XMLCh* const pubId,
                            const bool xmlDecl, const XMLReader::RefFrom refFrom,
                            const XMLReader::Types type, const XMLReader::Sources source,
                            InputSource*& srcToFill, const bool calcSrcOfs = true,
                            XMLSize_t lowWaterMark = 100, const bool disableDefaultEntityResolution = false);
    /// A reader over replacement text (already XMLCh).
    XMLReader* createIntEntReader(const XMLCh* const sysId, const XMLReader::RefFrom refFrom,
                                  const XMLReader::Types type, const XMLCh* const dataBuf,
                                  const XMLSize_t dataLen, const bool copyBuf, const bool calcSrcOfs = true,
                                  XMLSize_t lowWaterMark = 100);

    // ---- Stack ----
    /// False (and the reader deleted) when the entity is already being
    /// expanded further down the stack.
    bool pushReader(XMLReader* const reader, XMLEntityDecl* const entity);
    bool pushReaderAdoptEntity(XMLReader* const reader, XMLEntityDecl* const entity, const bool adoptEntity = true);
    void cleanStackBackTo(const XMLSize_t readerNum);
    /// Empties the reader stack and frees the entities kept for
    /// end-of-entity signals; the settings stay.
    void reset();
    bool isEmpty() const { return fCurReader == nullptr; }
    bool atEOF() const;
    XMLSize_t getReaderDepth() const;
    XMLReader* getCurrentReader() { return fCurReader; }
    const XMLReader* getCurrentReader() const { return fCurReader; }
    XMLSize_t getCurrentReaderNum() const;
    XMLEntityDecl* getCurrentEntity() { return fCurReaderData ? fCurReaderData->getEntity() : nullptr; }
    const XMLCh* getCurrentEncodingStr() const;
    void getLastExtEntityInfo(LastExtEntityInfo& lastInfo) const;
    bool isScanningPERefOutOfLiteral() const;

    // ---- Settings ----
    void setEntityHandler(XMLEntityHandler* const newHandler) { fEntityHandler = newHandler; }
    XMLEntityHandler* getEntityHandler() const { return fEntityHandler; }
    void setThrowEOE(const bool newValue) { fThrowEOE = newValue; }
    bool getThrowEOE() const { return fThrowEOE; }
    void setXMLVersion(const XMLReader::XMLVersion version);
    XMLReader::XMLVersion getXMLVersion() const { return fXMLVersion; }
    void setStandardUriConformant(const bool newValue) { fStandardUriConformant = newValue; }
    bool getStandardUriConformant() const { return fStandardUriConformant; }

    // ---- Locator ----
    const XMLCh* getPublicId() const override;
    const XMLCh* getSystemId() const override;
    XMLFileLoc getLineNumber() const override;
    XMLFileLoc getColumnNumber() const override;

private:
    ReaderMgr(const ReaderMgr&) = delete;
    ReaderMgr& operator=(const ReaderMgr&) = delete;

    const XMLReader* getLastExtEntity(const XMLEntityDecl*& itsEntity) const;
    bool popReader();

    ReaderData* fCurReaderData;
    XMLReader* fCurReader;
    XMLEntityHandler* fEntityHandler;
    RefVectorOf<XMLEntityDecl>* fEntities;
    XMLSize_t fNextReaderNum;
    RefVectorOf<ReaderData>* fReaderStack;
    bool fThrowEOE;
    XMLReader::XMLVersion fXMLVersion;
    bool fStandardUriConformant;
    MemoryManager* fMemoryManager;
};

/// Sets a reader manager's end-of-entity signalling for a scope and
/// restores the previous setting when the scope ends.
class ThrowEOEJanitor {
public:
    ThrowEOEJanitor(ReaderMgr* const mgrTarget, const bool newValue)
        : fOld(mgrTarget->getThrowEOE()), fMgr(mgrTarget) {
        mgrTarget->setThrowEOE(newValue);
    }
    ~ThrowEOEJanitor() {
        if (fMgr) fMgr->setThrowEOE(fOld);
    }
    /// Keeps the current setting when the scope ends.
    void release() { fMgr = nullptr; }

private:
    ThrowEOEJanitor(const ThrowEOEJanitor&) = delete;
    ThrowEOEJanitor& operator=(const ThrowEOEJanitor&) = delete;

    bool fOld;
    ReaderMgr* fMgr;
};

// ---------------------------------------------------------------------------
// The per-character operations, inline for the scanners' loops
// ---------------------------------------------------------------------------

inline XMLCh ReaderMgr::getNextChar() {
    XMLCh chRet;
    if (fCurReader->getNextChar(chRet)) return chRet;
    if (!popReader()) return 0;
    if (!fCurReader->getNextChar(chRet)) return 0;
    return chRet;
}

inline XMLCh ReaderMgr::peekNextChar() {
    XMLCh chRet;
    if (fCurReader->peekNextChar(chRet)) return chRet;
    if (!popReader()) return 0;
    if (!fCurReader->peekNextChar(chRet)) return 0;
    return chRet;
}

inline bool ReaderMgr::getNextCharIfNot(const XMLCh chNotToGet, XMLCh& chGotten) {
    return fCurReader->getNextCharIfNot(chNotToGet, chGotten);
}

inline bool ReaderMgr::lookingAtChar(const XMLCh chToCheck) { return chToCheck == peekNextChar(); }

inline bool ReaderMgr::movePlainContentLines(XMLBuffer& dest) { return fCurReader->movePlainContentLines(dest); }

inline bool ReaderMgr::skippedChar(const XMLCh toCheck) {
    while (true) {
        if (fCurReader->skippedChar(toCheck)) return true;
        // A mismatch on a reader that still has characters is final.
        if (!fCurReader->getNoMoreFlag()) return false;
        if (!popReader()) return false;
    }
}

inline bool ReaderMgr::skippedSpace() {
    while (true) {
        if (fCurReader->skippedSpace()) return true;
        if (!fCurReader->getNoMoreFlag()) return false;
        if (!popReader()) return false;
    }
}

inline bool ReaderMgr::skipIfQuote(XMLCh& chGotten) {
    while (true) {
        if (fCurReader->skipIfQuote(chGotten)) return true;
        if (!fCurReader->getNoMoreFlag()) return false;
        if (!popReader()) return false;
    }
}

inline bool ReaderMgr::skippedString(const XMLCh* const toSkip) { return fCurReader->skippedString(toSkip); }

inline bool ReaderMgr::skippedStringLong(const XMLCh* const toSkip) {
    return fCurReader->skippedStringLong(toSkip);
}

inline bool ReaderMgr::peekString(const XMLCh* const toPeek) { return fCurReader->peekString(toPeek); }

}  // namespace tavrinc_3_3

#endif
