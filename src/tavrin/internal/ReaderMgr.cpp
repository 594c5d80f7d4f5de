/*
 * Keeps a stack of readers, one for each entity being read, and lets its callers read through it
 * as one stream of characters. The top entry is held apart in fCurReaderData, with fCurReader as a
 * shortcut to its reader; fReaderStack holds only the entries below. A reader is created and
 * numbered, then pushed to become current; when it runs dry, popReader returns to the one below
 * and may signal that with EndOfEntityException. Line numbers and ids come from the innermost
 * external entity, not from internal entity text. A reader must be current before getName,
 * getSpaces and the like are called, since they use fCurReader without a null test.
 */
#include <tavrin/internal/ReaderMgr.hpp>

#include <tavrin/framework/InputSource.hpp>
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/URLInputSource.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/BinMemInputStream.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLURL.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLUri.hpp>

namespace tavrinc_3_3 {

// ---------------------------------------------------------------------------
// ReaderData
// ---------------------------------------------------------------------------

ReaderMgr::ReaderData::ReaderData(XMLReader* const reader, XMLEntityDecl* const entity, const bool ownEntity)
    : fReader(reader), fEntity(entity), fEntityOwned(ownEntity) {}

// The reader is owned without condition, the entity only when it was adopted. An entity that must
// outlive this object has to be taken out with releaseEntity first, as popReader does.
ReaderMgr::ReaderData::~ReaderData() {
    delete fReader;
    if (fEntityOwned) delete fEntity;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

ReaderMgr::ReaderMgr(MemoryManager* const manager)
    : fCurReaderData(nullptr),
      fCurReader(nullptr),
      fEntityHandler(nullptr),
      fEntities(nullptr),
      fNextReaderNum(1),
      fReaderStack(nullptr),
      fThrowEOE(false),
      fXMLVersion(XMLReader::Version1_0),
      fStandardUriConformant(false),
      fMemoryManager(manager) {}

// The current entry is not in fReaderStack, so it needs its own delete. The stack and fEntities
// were created as owning vectors and take their elements with them.
ReaderMgr::~ReaderMgr() {
    delete fCurReaderData;
    delete fReaderStack;
    delete fEntities;
}

// ---------------------------------------------------------------------------
// Reading through the stack
// ---------------------------------------------------------------------------

bool ReaderMgr::getName(XMLBuffer& toFill) {
    // Only the current reader is asked, with no popReader on failure, so a name cannot begin in an
    // entity and go on in the text after the reference.
    toFill.reset();
    return fCurReader->getName(toFill, false);
}

// The true asks for a name token, which in XML may begin with characters that cannot start a name,
// such as a digit.
bool ReaderMgr::getNameToken(XMLBuffer& toFill) {
    toFill.reset();
    return fCurReader->getName(toFill, true);
}

bool ReaderMgr::getQName(XMLBuffer& toFill, int* colonPosition) {
    toFill.reset();
    return fCurReader->getQName(toFill, colonPosition);
}

bool ReaderMgr::getSpaces(XMLBuffer& toFill) {
    // Emptied once, before the loop, so that spaces on both sides of an entity's end add up: two
    // at the end of the entity and one after the reference give three. If popReader throws, toFill
    // keeps what was read so far.
    toFill.reset();
    for (;;) {
        if (fCurReader->getSpaces(toFill)) return true;
        if (!popReader()) return false;
    }
}

bool ReaderMgr::getUpToCharOrWS(XMLBuffer& toFill, const XMLCh toCheck) {
    toFill.reset();
    for (;;) {
        if (fCurReader->getUpToCharOrWS(toFill, toCheck)) return true;
        // False means that the bottom reader is used up too; toFill may still hold characters
        // collected before that.
        if (!popReader()) return false;
    }
}

bool ReaderMgr::lookingAtSpace() {
    // The peek comes first, and fCurReader is read only afterwards, so the question goes to
    // whichever reader is current after the peek. A 0 stands for the end of input and is no space.
    const XMLCh c = peekNextChar();
    return c != 0 && fCurReader->isWhitespace(c);
}

bool ReaderMgr::skipPastSpaces(bool& skippedSomething, bool inDecl) {
    skippedSomething = false;
    for (;;) {
        // A fresh flag for each reader, merged into the result below. Without it, a reader that
        // begins with no space could wipe out the spaces skipped at the end of the previous one.
        bool skipped = false;
        const bool atChar = fCurReader->skipSpaces(skipped, inDecl);
        if (skipped) skippedSomething = true;
        if (atChar) return true;
        if (!popReader()) return false;
    }
}

bool ReaderMgr::skipPastSpaces() {
    bool skipped = false;
    return skipPastSpaces(skipped, false);
}

// Consumes the character it looks for as well. The end of input, a 0, also stops it, and the
// caller is not told which of the two happened.
void ReaderMgr::skipPastChar(const XMLCh toSkipPast) {
    for (;;) {
        const XMLCh nextCh = getNextChar();
        if (!nextCh || nextCh == toSkipPast) return;
    }
}

void ReaderMgr::skipToChar(const XMLCh toSkipTo) { skipPastChar(toSkipTo); }

// The opening quote must already be consumed: the skipping ends after the first quoteCh it meets,
// which would otherwise be the opening one.
void ReaderMgr::skipQuotedString(const XMLCh quoteCh) { skipPastChar(quoteCh); }

// The list holds the characters to stop at, not those to skip. The one found is returned but stays
// unread, because it is only peeked at; 0 means that the input ended first.
XMLCh ReaderMgr::skipUntilIn(const XMLCh* const listToSkip) {
    for (;;) {
        const XMLCh nextCh = peekNextChar();
        if (!nextCh) return 0;
        if (XMLString::indexOf(listToSkip, nextCh) != -1) return nextCh;
        getNextChar();
    }
}

XMLCh ReaderMgr::skipUntilInOrWS(const XMLCh* const listToSkip) {
    for (;;) {
        const XMLCh nextCh = peekNextChar();
        if (!nextCh) return 0;
        if (fCurReader->isWhitespace(nextCh) || XMLString::indexOf(listToSkip, nextCh) != -1) return nextCh;
        getNextChar();
    }
}

// Taken from the current reader even inside an internal entity, unlike the line and column
// numbers, which come from the innermost external one.
XMLFilePos ReaderMgr::getSrcOffset() const { return fCurReader ? fCurReader->getSrcOffset() : 0; }

// ---------------------------------------------------------------------------
// Reader creation
// ---------------------------------------------------------------------------

XMLReader* ReaderMgr::createReader(const InputSource& src, const bool, const XMLReader::RefFrom refFrom,
                                   const XMLReader::Types type, const XMLReader::Sources source,
                                   const bool calcSrcOfs, XMLSize_t lowWaterMark) {
    BinInputStream* newStream = src.makeStream();
    // Null tells the caller that the source could not be opened; no reader number is used up.
    if (!newStream) return nullptr;

    XMLReader* retVal = nullptr;
    try {
        // An encoding set on the source wins over one reported by the stream. With neither, the
        // reader is built through the constructor that takes no encoding.
        const XMLCh* encoding = src.getEncoding();
        if (!encoding) encoding = newStream->getEncoding();
        if (encoding) {
            retVal = new (fMemoryManager)
                XMLReader(src.getPublicId(), src.getSystemId(), newStream, encoding, refFrom, type, source, false,
                          calcSrcOfs, lowWaterMark, fXMLVersion, fMemoryManager);
        } else {
            retVal = new (fMemoryManager) XMLReader(src.getPublicId(), src.getSystemId(), newStream, refFrom, type,
                                                    source, false, calcSrcOfs, lowWaterMark, fXMLVersion,
                                                    fMemoryManager);
        }
    } catch (...) {
        // The reader never took the stream.
        delete newStream;
        throw;
    }
    // Numbers only grow, and reset does not restart them, so cleanStackBackTo can use one to
    // identify a reader.
    retVal->setReaderNum(fNextReaderNum++);
    return retVal;
}

XMLReader* ReaderMgr::createReader(const XMLCh* const sysId, const XMLCh* const pubId, const bool xmlDecl,
                                   const XMLReader::RefFrom refFrom, const XMLReader::Types type,
                                   const XMLReader::Sources source, InputSource*& srcToFill,
                                   const bool calcSrcOfs, XMLSize_t lowWaterMark,
                                   const bool disableDefaultEntityResolution) {
    // Without a base URI, a relative system id is resolved against the innermost external entity.
    return createReader(nullptr, sysId, pubId, xmlDecl, refFrom, type, source, srcToFill, calcSrcOfs,
                        lowWaterMark, disableDefaultEntityResolution);
}

XMLReader* ReaderMgr::createReader(const XMLCh* const baseURI, const XMLCh* const sysId, const XMLCh* const pubId,
                                   const bool xmlDecl, const XMLReader::RefFrom refFrom,
                                   const XMLReader::Types type, const XMLReader::Sources source,
                                   InputSource*& srcToFill, const bool calcSrcOfs, XMLSize_t lowWaterMark,
                                   const bool disableDefaultEntityResolution) {
    // Cleared first, so that the caller can tell two failures apart: a null reader with a null
    // source means nothing was resolved, a null reader with a source means that its stream could
    // not be opened.
    srcToFill = nullptr;

    // The id without any FFFF characters.
    XMLBuffer cleanId(1023, fMemoryManager);
    if (sysId) {
        for (const XMLCh* p = sysId; *p; ++p) {
            if (*p != 0xFFFF) cleanId.append(*p);
        }
    }

    XMLBuffer expSysId(1023, fMemoryManager);
    // The handler may rewrite the id. When there is none, or it declines, the cleaned id is used
    // as it is; a null sysId has become an empty string by now.
    if (!fEntityHandler || !fEntityHandler->expandSystemId(cleanId.getRawBuffer(), expSysId))
        expSysId.set(cleanId.getRawBuffer());

    LastExtEntityInfo lastInfo;
    getLastExtEntityInfo(lastInfo);

    InputSource* srcToUse = nullptr;
    // The handler is asked before any default resolution. A source it returns is treated from here
    // on like one made below, and is deleted here if creating the reader throws.
    if (fEntityHandler) {
        XMLResourceIdentifier resourceIdentifier(XMLResourceIdentifier::ExternalEntityResource,
                                                 expSysId.getRawBuffer(), XMLUni::fgZeroLenString, pubId,
                                                 baseURI ? baseURI : lastInfo.systemId, this);
        srcToUse = fEntityHandler->resolveEntity(&resourceIdentifier);
    }

    if (!srcToUse) {
        if (disableDefaultEntityResolution) return nullptr;

        // An empty baseURI counts as none here and gives way to the system id of the innermost
        // external entity.
        const XMLCh* const base = (baseURI && *baseURI) ? baseURI : lastInfo.systemId;
        XMLURL urlTmp(fMemoryManager);
        // An id that gives no absolute URL is taken for a local file path, so a plain "a.dtd"
        // without a usable base still opens as a file. In conformant mode it is an error instead.
        // Both throws happen before a source exists, so there is nothing to free.
        if (!urlTmp.setURL(base, expSysId.getRawBuffer(), urlTmp) || urlTmp.isRelative()) {
            if (fStandardUriConformant)
                ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
            XMLBuffer normalized(1023, fMemoryManager);
            XMLUri::normalizeURI(expSysId.getRawBuffer(), normalized);
            if (base && *base)
                srcToUse = new (fMemoryManager) LocalFileInputSource(base, normalized.getRawBuffer(), fMemoryManager);
            else
                srcToUse = new (fMemoryManager) LocalFileInputSource(normalized.getRawBuffer(), fMemoryManager);
        } else {
            if (fStandardUriConformant && urlTmp.hasInvalidChar())
                ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
            srcToUse = new (fMemoryManager) URLInputSource(urlTmp, fMemoryManager);
        }
    }

    XMLReader* retVal = nullptr;
    try {
        retVal = createReader(*srcToUse, xmlDecl, refFrom, type, source, calcSrcOfs, lowWaterMark);
    } catch (...) {
        delete srcToUse;
        throw;
    }
    // The inner createReader has already numbered the reader; this replaces that number with the
    // next one. Numbers made this way are unique but have gaps: with the counter at 5, the reader
    // gets 5, then 6, and the next one starts at 7.
    if (retVal) retVal->setReaderNum(fNextReaderNum++);
    // The source passes to the caller, also when the reader is null; it is not deleted here after
    // this point.
    srcToFill = srcToUse;
    return retVal;
}

XMLReader* ReaderMgr::createIntEntReader(const XMLCh* const sysId, const XMLReader::RefFrom refFrom,
                                         const XMLReader::Types type, const XMLCh* const dataBuf,
                                         const XMLSize_t dataLen, const bool copyBuf, const bool calcSrcOfs,
                                         XMLSize_t lowWaterMark) {
    // dataLen counts XMLCh units while the stream counts bytes, so 10 units of two bytes make 20.
    // Without copyBuf the stream refers to dataBuf itself, which must then outlive the reader.
    BinMemInputStream* newStream = new (fMemoryManager)
        BinMemInputStream(reinterpret_cast<const XMLByte*>(dataBuf), dataLen * sizeof(XMLCh),
                          copyBuf ? BinMemInputStream::CopyBuffer : BinMemInputStream::ReferenceBuffer,
                          fMemoryManager);
    XMLReader* retVal = nullptr;
    try {
        // The text is already in XMLCh form, hence the native encoding, with nothing to detect.
        retVal = new (fMemoryManager)
            XMLReader(sysId, nullptr, newStream, XMLRecognizer::XMLChNative, refFrom, type,
                      XMLReader::InternalSource, false, calcSrcOfs, lowWaterMark, fXMLVersion, fMemoryManager);
    } catch (...) {
        delete newStream;
        throw;
    }
    retVal->setReaderNum(fNextReaderNum++);
    return retVal;
}

// ---------------------------------------------------------------------------
// The stack
// ---------------------------------------------------------------------------

bool ReaderMgr::pushReader(XMLReader* const reader, XMLEntityDecl* const entity) {
    // The entity stays with its owner and must live as long as its entry is on the stack.
    return pushReaderAdoptEntity(reader, entity, false);
}

bool ReaderMgr::pushReaderAdoptEntity(XMLReader* const reader, XMLEntityDecl* const entity, const bool adoptEntity) {
    // An entity already being expanded further down would recurse.
    if (entity && fReaderStack) {
        const XMLSize_t count = fReaderStack->size();
        for (XMLSize_t index = 0; index < count; ++index) {
            const XMLEntityDecl* const curEntity = fReaderStack->elementAt(index)->getEntity();
            if (curEntity && XMLString::equals(curEntity->getName(), entity->getName())) {
                // A refused push still uses up its arguments: the reader, and the entity if
                // adopted, are gone when false is returned, and the caller must not touch them.
                delete reader;
                if (adoptEntity) delete entity;
                return false;
            }
        }
    }

    if (!fReaderStack) fReaderStack = new (fMemoryManager) RefVectorOf<ReaderData>(16, true, fMemoryManager);

    ReaderData* newData = nullptr;
    try {
        newData = new (fMemoryManager) ReaderData(reader, entity, adoptEntity);
    } catch (...) {
        delete reader;
        if (adoptEntity) delete entity;
        throw;
    }
    if (fCurReaderData) {
        try {
            fReaderStack->addElement(fCurReaderData);
        } catch (...) {
            // Deleting the new entry frees the reader and an adopted entity with it. The members
            // are not changed yet, so the previous reader stays current.
            delete newData;
            throw;
        }
    }
    fCurReaderData = newData;
    fCurReader = reader;
    return true;
}

bool ReaderMgr::popReader() {
    // The bottom reader is never popped. It stays current after its end, so that atEOF and the
    // position functions can still ask it.
    if (!fReaderStack || fReaderStack->size() == 0) return false;

    // The current reader goes, and with it every exhausted reader below it.
    // Each is popped the same way, so one whose end must be signalled stops
    // the popping with its signal also when it is not the first.
    for (;;) {
        ReaderData* const oldData = fCurReaderData;
        // The lower entry is made current before anything is thrown, so whoever catches the signal
        // already finds the outer reader in place. Orphaning takes the entry out of the owning
        // vector without deleting it.
        fCurReaderData = fReaderStack->orphanElementAt(fReaderStack->size() - 1);
        fCurReader = fCurReaderData->getReader();

        XMLEntityDecl* const prevEntity = oldData->getEntity();
        if (prevEntity && (fThrowEOE || oldData->getReader()->getThrowAtEnd())) {
            // The number is saved now because the reader is deleted before the exception is built.
            // An entry without an entity ends silently, whatever the flags say.
            const XMLSize_t readerNum = oldData->getReader()->getReaderNum();
            // Keep an adopted entity alive for the one who catches the signal.
            if (oldData->getEntityOwned()) {
                if (!fEntities) fEntities = new (fMemoryManager) RefVectorOf<XMLEntityDecl>(16, true, fMemoryManager);
                fEntities->addElement(oldData->releaseEntity());
            }
            delete oldData;
            throw EndOfEntityException(prevEntity, readerNum);
        }
        delete oldData;

        // A reader may have an empty buffer and still have input, so it counts as exhausted only
        // if a refresh brings nothing. Then the loop pops it too, unless it is the bottom one.
        if (fCurReader->charsLeftInBuffer()) return true;
        fCurReader->refreshCharBuffer();
        if (fCurReader->charsLeftInBuffer()) return true;
        if (fReaderStack->size() == 0) return false;
    }
}

// Drops readers without any end-of-entity signal, unlike popReader, and adopted entities are
// deleted with them. A number that is not on the stack is noticed only once everything above the
// bottom reader is gone, and then throws.
void ReaderMgr::cleanStackBackTo(const XMLSize_t readerNum) {
    if (!fCurReader) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReaderIdNotFound, fMemoryManager);
    while (fCurReader->getReaderNum() != readerNum) {
        if (!fReaderStack || fReaderStack->size() == 0)
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReaderIdNotFound, fMemoryManager);
        delete fCurReaderData;
        fCurReaderData = fReaderStack->orphanElementAt(fReaderStack->size() - 1);
        fCurReader = fCurReaderData->getReader();
    }
}

// Makes the object ready for another document. The entity handler, the XML version and the reader
// counter keep their values.
void ReaderMgr::reset() {
    fThrowEOE = false;
    delete fCurReaderData;
    fCurReaderData = nullptr;
    fCurReader = nullptr;
    if (fReaderStack) fReaderStack->removeAllElements();
    // Entities kept for end-of-entity signals: nobody is left to catch one.
    if (fEntities) fEntities->removeAllElements();
}

bool ReaderMgr::atEOF() const {
    if (!fCurReader) return true;
    // An exhausted reader with others below it is not the end, since reading goes on in those.
    return (!fReaderStack || fReaderStack->size() == 0) && fCurReader->getNoMoreFlag();
}

XMLSize_t ReaderMgr::getReaderDepth() const {
    if (!fCurReader) return 0;
    // The current reader is not in fReaderStack, hence the one added: two entries below it give a
    // depth of 3.
    return (fReaderStack ? fReaderStack->size() : 0) + 1;
}

XMLSize_t ReaderMgr::getCurrentReaderNum() const { return fCurReader ? fCurReader->getReaderNum() : 0; }

bool ReaderMgr::isScanningPERefOutOfLiteral() const {
    if (!fCurReaderData || !fCurReaderData->getEntity()) return false;
    return fCurReader->getType() == XMLReader::ParameterEntity &&
           fCurReader->getRefFrom() == XMLReader::OutsideLiteral;
}

// Applies to the current reader and to those created from now on; readers waiting in fReaderStack
// keep the version they have.
void ReaderMgr::setXMLVersion(const XMLReader::XMLVersion version) {
    fXMLVersion = version;
    if (fCurReader) fCurReader->setXMLVersion(version);
}

// ---------------------------------------------------------------------------
// The innermost external entity
// ---------------------------------------------------------------------------

const XMLReader* ReaderMgr::getLastExtEntity(const XMLEntityDecl*& itsEntity) const {
    itsEntity = nullptr;
    if (!fCurReaderData) return nullptr;
    const XMLEntityDecl* curEntity = fCurReaderData->getEntity();
    // An entry without an entity counts as external. A null itsEntity can therefore come with a
    // valid reader, and callers must test the returned reader instead.
    if (!curEntity || curEntity->isExternal()) {
        itsEntity = curEntity;
        return fCurReader;
    }
    if (fReaderStack) {
        // Searches from the innermost entry outwards. The index runs one ahead, from size down to
        // 1, because an unsigned index could not go below 0 to end the loop.
        for (XMLSize_t index = fReaderStack->size(); index > 0; --index) {
            const ReaderData* const data = fReaderStack->elementAt(index - 1);
            const XMLEntityDecl* const entity = data->getEntity();
            if (!entity || entity->isExternal()) {
                itsEntity = entity;
                return data->getReader();
            }
        }
    }
    return nullptr;
}

void ReaderMgr::getLastExtEntityInfo(LastExtEntityInfo& lastInfo) const {
    const XMLEntityDecl* entity = nullptr;
    const XMLReader* const theReader = getLastExtEntity(entity);
    if (!theReader) {
        lastInfo.systemId = XMLUni::fgZeroLenString;
        lastInfo.publicId = XMLUni::fgZeroLenString;
        lastInfo.lineNumber = 0;
        lastInfo.colNumber = 0;
        return;
    }
    // The ids are the pointers the reader hands out, not copies, so they should be used before
    // that reader is popped. A missing id becomes an empty string, which spares callers a null
    // test.
    lastInfo.systemId = theReader->getSystemId() ? theReader->getSystemId() : XMLUni::fgZeroLenString;
    lastInfo.publicId = theReader->getPublicId() ? theReader->getPublicId() : XMLUni::fgZeroLenString;
    lastInfo.lineNumber = theReader->getLineNumber();
    lastInfo.colNumber = theReader->getColumnNumber();
}

const XMLCh* ReaderMgr::getCurrentEncodingStr() const {
    const XMLEntityDecl* entity = nullptr;
    const XMLReader* const theReader = getLastExtEntity(entity);
    return theReader ? theReader->getEncodingStr() : XMLUni::fgZeroLenString;
}

const XMLCh* ReaderMgr::getPublicId() const {
    LastExtEntityInfo info;
    getLastExtEntityInfo(info);
    return info.publicId;
}

const XMLCh* ReaderMgr::getSystemId() const {
    LastExtEntityInfo info;
    getLastExtEntityInfo(info);
    return info.systemId;
}

XMLFileLoc ReaderMgr::getLineNumber() const {
    LastExtEntityInfo info;
    getLastExtEntityInfo(info);
    return info.lineNumber;
}

XMLFileLoc ReaderMgr::getColumnNumber() const {
    LastExtEntityInfo info;
    getLastExtEntityInfo(info);
    return info.colNumber;
}

}  // namespace tavrinc_3_3
