/*
 * Holds the part of the scanner that its derived scanners share: turning a system id or input
 * source into a parse, sensing tokens, and reading the prolog, attributes, text, end tags and what
 * follows the root. A parse runs scanReset, scanProlog, scanContent, endOfRoot and
 * scanMiscellaneous in that order, either in one go or token by token after scanFirst; start and
 * end tags pass through scanStartTagToken and scanEndTagToken. Characters come from the stack of
 * readers in fReaderMgr, and results go to the document handler. Errors pass through emitError,
 * which counts, reports and may throw. XMLInitializer::initializeXMLScanner must have run before a
 * scanner is constructed.
 */
#include <tavrin/internal/XMLScanner.hpp>

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/URLInputSource.hpp>
#include <tavrin/framework/XMLBufBid.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/internal/ValidationContextImpl.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SecurityManager.hpp>
#include <tavrin/util/UnexpectedEOFException.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLMsgLoader.hpp>
#include <tavrin/util/XMLMutex.hpp>
#include <tavrin/util/XMLMutexLock.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>
#include <tavrin/util/XMLURL.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/framework/InputSource.hpp>
#include <tavrin/framework/XMLGrammarPool.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <cstdlib>
#include <cstring>

namespace tavrinc_3_3 {

// ---------------------------------------------------------------------------
// Process-wide data: the loader of the XML error texts, the mutex guarding
// the scanner id counter, and the counter.
// ---------------------------------------------------------------------------
namespace {
XMLMsgLoader* gMsgLoader = nullptr;
XMLMutex* gScannerMutex = nullptr;
// Incremented before use and under gScannerMutex, so the first scanner gets id 1, and 0 is what
// fScannerId holds until commonInit has run. The id goes into each progressive scan token together
// with the sequence id.
XMLUInt32 gScannerId = 0;

const XMLCh gUnknownNSURI[] = TAVRIN_VENDOR_URI_U u"/xml/UnknownNS";
const XMLCh gInProlog[] = u"in prolog";
const XMLCh gPIStart[] = u"<?";
const XMLCh gPIEnd[] = u"?>";
const XMLCh gCommentStart[] = u"<!--";
const XMLCh gDocTypeStart[] = u"<!DOCTYPE";
// The second '[' is left out because readCDSection takes it, and so can report it as missing and
// still accept it after spaces.
const XMLCh gCDataKeyword[] = u"[CDATA";
const XMLCh gDashDash[] = u"--";
// The end of a CDATA section without its first ']', which readCDSection has already consumed when
// it tests for this.
const XMLCh gCDataTail[] = u"]>";
const XMLCh gVersionName[] = u"version";
const XMLCh gEncodingName[] = u"encoding";
const XMLCh gStandaloneName[] = u"standalone";
const XMLCh gXMLLower[] = u"xml";
const XMLCh gUnknownMarkupStop[] = u"<";

// Cells in one row of the pool behind getNewUIntPtr. A row is not moved once allocated, so
// pointers to its cells survive growth of the pool.
const XMLSize_t kUIntPoolRowSize = 64;
// Limit of fCDataBuf until setInputBufferSize changes it. It lies well above
// XMLReader::kCharBufSize (1048576 against 16384), which is what lets readCharData move text in
// bulk.
const XMLSize_t kDefaultBufferSize = 1024 * 1024;

/// "1." followed by one or more digits, the form of every XML 1.x version.
bool isVersionNum(const XMLCh* const value) {
    // The tests run left to right, so a shorter string stops at its terminator and nothing past it
    // is read. "1.0" and "1.12" pass, "1." fails on the missing digit and "1.x" fails in the loop.
    if (value[0] != u'1' || value[1] != u'.' || !value[2]) return false;
    for (const XMLCh* p = value + 2; *p; ++p)
        if (*p < u'0' || *p > u'9') return false;
    return true;
}

inline bool isLeadingSurrogate(const XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
inline bool isTrailingSurrogate(const XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

/// Characters of an attribute value that need neither a check nor a change
/// in either XML version.
inline bool isPlainAttChar(const XMLCh ch) {
    // Excluded are the controls including tab and line ends, 7F to 9F hex, LINE SEPARATOR, '&',
    // '<' and everything from the surrogates upwards, so E000 hex and above takes the checked path
    // too. Both quote characters count as plain, so a caller has to test for the closing quote
    // before it asks this.
    return (ch >= 0x20 && ch < 0x7F && ch != u'&' && ch != u'<') || (ch >= 0xA0 && ch < 0x2028) ||
           (ch > 0x2028 && ch < 0xD800);
}

/// Whether a character may stand in data read from a reader. The
/// replacement text of an internal entity holds the characters that
/// character references put there (its literal characters were checked when
/// the entity was declared), so the controls that XML 1.1 admits only as
/// references are data there.
inline bool isDataChar(const XMLReader& reader, const XMLCh ch) {
    return reader.isXMLChar(ch) || (reader.getSource() == XMLReader::InternalSource && reader.isControlChar(ch));
}

}  // namespace

// Has to run before the first scanner is made, since commonInit locks gScannerMutex. A message set
// that cannot be loaded ends in a panic here rather than in a scanner without error texts.
void XMLInitializer::initializeXMLScanner() {
    gMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLErrDomain);
    if (!gMsgLoader) XMLPlatformUtils::panic(PanicHandler::MessageDomainNotLoaded);
    gScannerMutex = new XMLMutex(XMLPlatformUtils::fgMemoryManager);
}

// The pointers are cleared so that initialization can run again; emitError also tests gMsgLoader
// and falls back to the default text when it is null. The id counter is not reset, so ids go on
// rising after a new initialization.
void XMLInitializer::terminateXMLScanner() {
    delete gMsgLoader;
    gMsgLoader = nullptr;
    delete gScannerMutex;
    gScannerMutex = nullptr;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
XMLScanner::XMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                       MemoryManager* const manager)
    : XMLScanner(nullptr, nullptr, nullptr, nullptr, valToAdopt, grammarResolver, manager) {}

// The validator is adopted while the handlers and the grammar resolver are only pointed to. The
// allocating work sits in commonInit, so that one try block covers it.
XMLScanner::XMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                       XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                       XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                       MemoryManager* const manager)
    : fBufferSizeSet(false), fBufferSize(kDefaultBufferSize), fStandardUriConformant(false),
      fCalculateSrcOfs(false), fDoNamespaces(false), fExitOnFirstFatal(true), fValidationConstraintFatal(false),
      fInException(false), fStandalone(false), fHasNoDTD(true), fValidate(false), fValidatorFromUser(false),
      fDoSchema(false), fSchemaFullChecking(false), fIdentityConstraintChecking(true), fToCacheGrammar(false),
      fUseCachedGrammar(false), fLoadExternalDTD(true), fLoadSchema(true), fNormalizeData(true),
      fGenerateSyntheticAnnotations(false), fValidateAnnotations(false), fIgnoreCachedDTD(false),
      fIgnoreAnnotations(false), fDisableDefaultEntityResolution(false), fSkipDTDValidation(false),
      fHandleMultipleImports(false), fDisallowDTD(false), fErrorCount(0), fLowWaterMark(100), fEntityExpansionLimit(0),
      fEntityExpansionCount(0), fEmptyNamespaceId(0), fUnknownNamespaceId(0), fXMLNamespaceId(0),
      fXMLNSNamespaceId(0), fSchemaNamespaceId(0), fUIntPool(nullptr), fUIntPoolRow(0), fUIntPoolCol(0),
      fUIntPoolRowTotal(2), fScannerId(0), fSequenceId(0), fAttrList(nullptr), fOwnAttrList(nullptr), fAttrLists(),
      fAttrDupChkRegistry(nullptr),
      fDocHandler(docHandler), fDocTypeHandler(docTypeHandler), fEntityHandler(entityHandler),
      fErrorReporter(errReporter), fErrorHandler(nullptr), fPSVIHandler(nullptr), fValidationContext(nullptr),
      fEntityDeclPoolRetrieved(false), fReaderMgr(manager), fValidator(valToAdopt), fValScheme(Val_Never),
      fGrammarResolver(grammarResolver), fGrammarPoolMemoryManager(manager), fGrammar(nullptr),
      fRootGrammar(nullptr), fURIStringPool(nullptr), fRootElemName(nullptr), fExternalSchemaLocation(nullptr),
      fExternalNoNamespaceSchemaLocation(nullptr), fSecurityManager(nullptr),
      fXMLVersion(XMLReader::Version1_0), fMemoryManager(manager), fBufMgr(manager), fAttNameBuf(1023, manager),
      fAttValueBuf(1023, manager), fCDataBuf(1023, manager), fQNameBuf(1023, manager), fPrefixBuf(1023, manager),
      fURIBuf(1023, manager), fWSNormalizeBuf(1023, manager), fElemStack(manager), fRawAttrHashes(nullptr),
      fRawDistinctAttCount(0), fTagDeclaresPrefixes(false),
      fUndeclaredAttrs(nullptr), fOwnURIStringPool(nullptr) {
    try {
        commonInit();
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (...) {
        // A destructor does not run for an object whose constructor throws, so what commonInit had
        // already allocated is released here before the exception goes on.
        cleanUp();
        throw;
    }
    // Element declarations made by the scanner live with the grammars.
    if (fGrammarResolver && fGrammarResolver->getGrammarPool())
        fGrammarPoolMemoryManager = fGrammarResolver->getGrammarPool()->getMemoryManager();
    // The flag marks the validator as owned, which makes the destructor delete it. A null argument
    // leaves fValidator null and the flag false.
    if (valToAdopt) {
        fValidatorFromUser = true;
        initValidator(fValidator);
    }
    // The reader manager keeps its own pointer to the entity handler. It has to be set here and
    // again in setEntityHandler, or the two would use different handlers.
    fReaderMgr.setEntityHandler(fEntityHandler);
}

void XMLScanner::commonInit() {
    {
        // Scanners may be constructed on several threads at once. Without the lock two of them
        // could get the same id and accept each other's tokens.
        XMLMutexLock lock(gScannerMutex);
        fScannerId = ++gScannerId;
    }
    fOwnAttrList = newAttrList();
    fAttrList = fOwnAttrList;
    fRawAttrHashes = new (fMemoryManager) ValueVectorOf<unsigned int>(16, fMemoryManager);
    fUndeclaredAttrs = new (fMemoryManager) ValueVectorOf<XMLAttr*>(8, fMemoryManager);
    // Zero marks an empty slot: declaredURIId trusts a cached id only when it is not zero.
    for (unsigned int i = 0; i < kDeclaredURISlots; ++i) fDeclaredURIIds[i] = 0;
    ValidationContextImpl* const context = new (fMemoryManager) ValidationContextImpl(fMemoryManager);
    fValidationContext = context;
    // The context points back into this scanner and its element stack, both of which outlive it
    // because cleanUp deletes it before the members are destroyed.
    context->setElemStack(&fElemStack);
    context->setScanner(this);

    // The table starts with room for two rows and one row allocated; the other entry stays null
    // until getNewUIntPtr needs it. recreateUIntPool restores this same state and has to be
    // changed along with it.
    fUIntPool = static_cast<unsigned int**>(fMemoryManager->allocate(sizeof(unsigned int*) * fUIntPoolRowTotal));
    std::memset(fUIntPool, 0, sizeof(unsigned int*) * fUIntPoolRowTotal);
    fUIntPool[0] = static_cast<unsigned int*>(fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(fUIntPool[0], 0, sizeof(unsigned int) * kUIntPoolRowSize);

    // Once the buffer reaches fBufferSize characters it calls bufferFull, which sends the text on,
    // so one long run of text can reach the handler in several pieces.
    fCDataBuf.setFullHandler(this, fBufferSize);

    // Until the front end installs its pool, a private one gives the ids.
    fOwnURIStringPool = new (fMemoryManager) XMLStringPool(109, fMemoryManager);
    // Goes through the setter because that also looks up the ids of the fixed namespaces, which
    // would otherwise stay 0 until a front end installs its own pool.
    setURIStringPool(fOwnURIStringPool);
}

// Shared by the destructor and by a constructor that failed half way, so it has to cope with
// members that were not allocated yet. The pointers are cleared after release.
void XMLScanner::cleanUp() {
    delete fOwnAttrList;
    fOwnAttrList = nullptr;
    for (unsigned int i = 0; i < kAttrLists; ++i) {
        delete fAttrLists[i];
        fAttrLists[i] = nullptr;
    }
    // Just a pointer to the list in use, which is owned elsewhere (at first it is fOwnAttrList),
    // so it is cleared and not deleted.
    fAttrList = nullptr;
    delete fAttrDupChkRegistry;
    fAttrDupChkRegistry = nullptr;
    delete fValidationContext;
    fValidationContext = nullptr;
    delete fRawAttrHashes;
    fRawAttrHashes = nullptr;
    delete fUndeclaredAttrs;
    fUndeclaredAttrs = nullptr;
    fMemoryManager->deallocate(fRootElemName);
    fRootElemName = nullptr;
    fMemoryManager->deallocate(fExternalSchemaLocation);
    fExternalSchemaLocation = nullptr;
    fMemoryManager->deallocate(fExternalNoNamespaceSchemaLocation);
    fExternalNoNamespaceSchemaLocation = nullptr;
    // Rows above fUIntPoolRow have not been allocated, so the loop ends there. The rows have to go
    // before the table that holds their addresses.
    if (fUIntPool) {
        for (unsigned int i = 0; i <= fUIntPoolRow && i < fUIntPoolRowTotal; ++i)
            fMemoryManager->deallocate(fUIntPool[i]);
        fMemoryManager->deallocate(fUIntPool);
        fUIntPool = nullptr;
    }
    delete fOwnURIStringPool;
    fOwnURIStringPool = nullptr;
}

XMLScanner::~XMLScanner() {
    // A validator is deleted here only when it came in through the constructor or setValidator,
    // the two places that set the flag.
    if (fValidatorFromUser) delete fValidator;
    cleanUp();
}

// ---------------------------------------------------------------------------
// Virtual operations with a default
// ---------------------------------------------------------------------------
bool XMLScanner::bufferFull(XMLBuffer& toSend) {
    sendCharData(toSend);
    return true;
}

Grammar::GrammarType XMLScanner::getCurrentGrammarType() const { return Grammar::UnKnown; }

void XMLScanner::resetCachedGrammar() {}

// The null default makes checkInternalDTD skip its search for a cached DTD; a scanner that reuses
// cached DTDs has to override it.
InputSource* XMLScanner::resolveSystemId(const XMLCh* const, const XMLCh* const) { return nullptr; }

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------
void XMLScanner::setEntityHandler(XMLEntityHandler* const docEntityHandler) {
    fEntityHandler = docEntityHandler;
    fReaderMgr.setEntityHandler(docEntityHandler);
}

void XMLScanner::setErrorReporter(XMLErrorReporter* const errHandler) {
    fErrorReporter = errHandler;
    // The validator reports its errors on its own, so it needs the new reporter as well. One that
    // is installed later gets it from initValidator.
    if (fValidator) fValidator->setErrorReporter(errHandler);
}

void XMLScanner::setURIStringPool(XMLStringPool* const stringPool) {
    fURIStringPool = stringPool;
    // An id is meaningful only within the pool that gave it, so a change of pool empties the cache
    // of declaredURIId and looks up the four fixed ids again. Keeping an old id could make two
    // different namespaces compare equal.
    for (unsigned int i = 0; i < kDeclaredURISlots; ++i) fDeclaredURIIds[i] = 0;
    fEmptyNamespaceId = fURIStringPool->addOrFind(XMLUni::fgZeroLenString);
    fUnknownNamespaceId = fURIStringPool->addOrFind(gUnknownNSURI);
    fXMLNamespaceId = fURIStringPool->addOrFind(XMLUni::fgXMLURIName);
    fXMLNSNamespaceId = fURIStringPool->addOrFind(XMLUni::fgXMLNSURIName);
}

void XMLScanner::setStandardUriConformant(const bool newValue) {
    fStandardUriConformant = newValue;
    fReaderMgr.setStandardUriConformant(newValue);
}

void XMLScanner::setExternalSchemaLocation(const XMLCh* const schemaLocation) {
    // The old copy is released before the new one is made, so the argument must not point at the
    // string this scanner currently holds, such as the result of its own getter.
    fMemoryManager->deallocate(fExternalSchemaLocation);
    fExternalSchemaLocation = XMLString::replicate(schemaLocation, fMemoryManager);
}

void XMLScanner::setExternalNoNamespaceSchemaLocation(const XMLCh* const noNamespaceSchemaLocation) {
    fMemoryManager->deallocate(fExternalNoNamespaceSchemaLocation);
    fExternalNoNamespaceSchemaLocation = XMLString::replicate(noNamespaceSchemaLocation, fMemoryManager);
}

void XMLScanner::setExternalSchemaLocation(const char* const schemaLocation) {
    fMemoryManager->deallocate(fExternalSchemaLocation);
    fExternalSchemaLocation = schemaLocation ? XMLString::transcode(schemaLocation, fMemoryManager) : nullptr;
}

void XMLScanner::setExternalNoNamespaceSchemaLocation(const char* const noNamespaceSchemaLocation) {
    fMemoryManager->deallocate(fExternalNoNamespaceSchemaLocation);
    fExternalNoNamespaceSchemaLocation =
        noNamespaceSchemaLocation ? XMLString::transcode(noNamespaceSchemaLocation, fMemoryManager) : nullptr;
}

void XMLScanner::setSecurityManager(SecurityManager* const securityManager) {
    fSecurityManager = securityManager;
    // With a null manager the old limit stays in the field but has no effect, because the counting
    // methods return at once without a manager. The limit is copied here and read again for each
    // document in pushDocumentReader.
    if (securityManager) {
        fEntityExpansionLimit = securityManager->getEntityExpansionLimit();
        fEntityExpansionCount = 0;
    }
}

void XMLScanner::setInputBufferSize(const XMLSize_t bufferSize) {
    // A size below XMLReader::kCharBufSize turns off the bulk moves in readCharData: with 1000,
    // for example, text is taken one character at a time, because one reader buffer may hold more
    // than the limit.
    fBufferSizeSet = true;
    fBufferSize = bufferSize;
    fCDataBuf.setFullHandler(this, bufferSize);
}

void XMLScanner::setRootElemName(const XMLCh* const rootElemName) {
    fMemoryManager->deallocate(fRootElemName);
    fRootElemName = XMLString::replicate(rootElemName, fMemoryManager);
}

void XMLScanner::setValidator(XMLValidator* const valToAdopt) {
    // Setting the validator that is already installed must not delete it, hence the comparison.
    // From here on the scanner owns the new one.
    if (fValidatorFromUser && fValidator != valToAdopt) delete fValidator;
    fValidator = valToAdopt;
    fValidatorFromUser = true;
    initValidator(fValidator);
}

void XMLScanner::initValidator(XMLValidator* theValidator) {
    if (!theValidator) return;
    // The validator receives pointers to this scanner, its readers and its buffers, so it can be
    // used only while the scanner lives. A null validator is accepted and ignored.
    theValidator->setScannerInfo(this, &fReaderMgr, &fBufMgr, this);
    theValidator->setErrorReporter(fErrorReporter);
}

void XMLScanner::setParseSettings(XMLScanner* const refScanner) {
    // Handlers and the security manager end up shared between the two scanners, while the schema
    // locations are copied by their setters. Going through the setters also keeps the reader
    // manager and the validator in step. The validator, the input buffer size and the low-water
    // mark are not taken over. Passing this scanner itself is not allowed, since the schema
    // location setters free their old string first.
    setDocHandler(refScanner->getDocHandler());
    setDocTypeHandler(refScanner->getDocTypeHandler());
    setErrorHandler(refScanner->getErrorHandler());
    setErrorReporter(refScanner->getErrorReporter());
    setEntityHandler(refScanner->getEntityHandler());
    setDoNamespaces(refScanner->getDoNamespaces());
    setDoSchema(refScanner->getDoSchema());
    setCalculateSrcOfs(refScanner->getCalculateSrcOfs());
    setStandardUriConformant(refScanner->getStandardUriConformant());
    setExitOnFirstFatal(refScanner->getExitOnFirstFatal());
    setValidationConstraintFatal(refScanner->getValidationConstraintFatal());
    setIdentityConstraintChecking(refScanner->getIdentityConstraintChecking());
    setValidationSchemaFullChecking(refScanner->getValidationSchemaFullChecking());
    cacheGrammarFromParse(refScanner->isCachingGrammarFromParse());
    useCachedGrammarInParse(refScanner->isUsingCachedGrammarInParse());
    setDisallowDTD(refScanner->getDisallowDTD());
    setLoadExternalDTD(refScanner->getLoadExternalDTD());
    setLoadSchema(refScanner->getLoadSchema());
    setNormalizeData(refScanner->getNormalizeData());
    setExternalSchemaLocation(refScanner->getExternalSchemaLocation());
    setExternalNoNamespaceSchemaLocation(refScanner->getExternalNoNamespaceSchemaLocation());
    setValidationScheme(refScanner->getValidationScheme());
    setSecurityManager(refScanner->getSecurityManager());
    setPSVIHandler(refScanner->getPSVIHandler());
}

const XMLCh* XMLScanner::getURIText(const unsigned int uriId) const {
    // An unknown id gives an empty string here, whereas the form with a buffer returns false and
    // leaves the buffer as it was. A caller that must tell an unknown id from an empty URI needs
    // the second form.
    if (fURIStringPool->exists(uriId)) return fURIStringPool->getValueForId(uriId);
    return XMLUni::fgZeroLenString;
}

bool XMLScanner::getURIText(const unsigned int uriId, XMLBuffer& uriBufToFill) const {
    if (!fURIStringPool->exists(uriId)) return false;
    uriBufToFill.set(fURIStringPool->getValueForId(uriId));
    return true;
}

RefHashTableOf<XMLRefInfo, StringHasher>* XMLScanner::getIDRefList() {
    return fValidationContext->getIdRefList();
}

const RefHashTableOf<XMLRefInfo, StringHasher>* XMLScanner::getIDRefList() const {
    return fValidationContext->getIdRefList();
}

// ---------------------------------------------------------------------------
// Error reporting
// ---------------------------------------------------------------------------
void XMLScanner::getLastExtEntityInfo(const XMLCh*& systemId, const XMLCh*& publicId, XMLFileLoc& lineNumber,
                                      XMLFileLoc& colNumber) const {
    // Missing ids are replaced by empty strings, so the error reporter can use them without a null
    // test.
    ReaderMgr::LastExtEntityInfo info;
    fReaderMgr.getLastExtEntityInfo(info);
    systemId = info.systemId ? info.systemId : XMLUni::fgZeroLenString;
    publicId = info.publicId ? info.publicId : XMLUni::fgZeroLenString;
    lineNumber = info.lineNumber;
    colNumber = info.colNumber;
}

void XMLScanner::reportDocError(const unsigned int reportCode, const XMLCh* const domain, const XMLCh* const text,
                                const XMLErrorReporter::ErrTypes type) {
    // Callers have to make sure that fErrorReporter is set. The position is the one the reader
    // manager gives for the last external entity.
    const XMLCh* systemId;
    const XMLCh* publicId;
    XMLFileLoc line;
    XMLFileLoc col;
    getLastExtEntityInfo(systemId, publicId, line, col);
    fErrorReporter->error(reportCode, domain, type, text, systemId, publicId, line, col);
}

void XMLScanner::maybeThrow(const XMLErrs::Codes toEmit) {
    // The error code itself is thrown, as a value. When this returns instead, because the error is
    // not fatal, fatal errors do not end the parse or an exception is already being reported,
    // control goes back to the caller of emitError. The statements after an emitError call are
    // therefore the recovery path and must leave the scanner able to go on.
    if (XMLErrs::isFatal(toEmit) && fExitOnFirstFatal && !fInException) throw toEmit;
}

bool XMLScanner::emitErrorWillThrowException(const XMLErrs::Codes toEmit) const {
    // Answers in advance what maybeThrow will do, so both conditions have to stay the same.
    return XMLErrs::isFatal(toEmit) && fExitOnFirstFatal && !fInException;
}

void XMLScanner::emitError(const XMLErrs::Codes toEmit) {
    const XMLErrorReporter::ErrTypes type = XMLErrs::errorType(toEmit);
    // Warnings are reported but not counted, so fErrorCount stays 0 for a document that caused
    // nothing else.
    if (type != XMLErrorReporter::ErrType_Warning) ++fErrorCount;
    if (fErrorReporter) {
        const XMLSize_t msgSize = 1023;
        XMLCh errText[msgSize + 1];
        // A text that cannot be loaded is replaced by the default message, so the reporter is
        // still called with the right code. The array has one unit more than msgSize for the
        // terminator.
        if (!gMsgLoader || !gMsgLoader->loadMsg(toEmit, errText, msgSize))
            XMLString::copyNString(errText, XMLUni::fgDefErrMsg, msgSize);
        reportDocError(toEmit, XMLUni::fgXMLErrDomain, errText, type);
    }
    // Comes last so that the reporter has heard of the error before the exception ends the parse.
    maybeThrow(toEmit);
}

void XMLScanner::emitError(const XMLErrs::Codes toEmit, const XMLCh* const text1, const XMLCh* const text2,
                           const XMLCh* const text3, const XMLCh* const text4) {
    emitErrorWithParams(toEmit, text1, text2, text3, text4);
}

// The parameter forms differ only in the type of their texts.
template <typename Text>
void XMLScanner::emitErrorWithParams(const XMLErrs::Codes toEmit, const Text* const text1, const Text* const text2,
                                     const Text* const text3, const Text* const text4) {
    // Follows the same steps as the form without texts: count, report, then perhaps throw. The
    // loader fills the texts into the message, which is why the buffer is twice as large.
    const XMLErrorReporter::ErrTypes type = XMLErrs::errorType(toEmit);
    if (type != XMLErrorReporter::ErrType_Warning) ++fErrorCount;
    if (fErrorReporter) {
        const XMLSize_t maxChars = 2047;
        XMLCh errText[maxChars + 1];
        if (!gMsgLoader ||
            !gMsgLoader->loadMsg(toEmit, errText, maxChars, text1, text2, text3, text4, fMemoryManager))
            XMLString::copyNString(errText, XMLUni::fgDefErrMsg, maxChars);
        reportDocError(toEmit, XMLUni::fgXMLErrDomain, errText, type);
    }
    maybeThrow(toEmit);
}

void XMLScanner::emitError(const XMLErrs::Codes toEmit, const char* const text1, const char* const text2,
                           const char* const text3, const char* const text4) {
    emitErrorWithParams(toEmit, text1, text2, text3, text4);
}

void XMLScanner::emitError(const XMLErrs::Codes toEmit, const XMLExcepts::Codes originalErrorCode,
                           const XMLCh* const text1, const XMLCh* const text2, const XMLCh* const text3,
                           const XMLCh* const text4) {
    // Severity and the decision to throw come from toEmit, one of the generic codes, but the
    // reporter is given the exception's own code in the exception domain. An application therefore
    // sees the exact cause, not merely "generic fatal".
    const XMLErrorReporter::ErrTypes type = XMLErrs::errorType(toEmit);
    if (type != XMLErrorReporter::ErrType_Warning) ++fErrorCount;
    if (fErrorReporter) {
        const XMLSize_t maxChars = 2047;
        XMLCh errText[maxChars + 1];
        if (!gMsgLoader ||
            !gMsgLoader->loadMsg(toEmit, errText, maxChars, text1, text2, text3, text4, fMemoryManager))
            XMLString::copyNString(errText, XMLUni::fgDefErrMsg, maxChars);
        reportDocError(originalErrorCode, XMLUni::fgExceptDomain, errText, type);
    }
    maybeThrow(toEmit);
}

void XMLScanner::reportScanException(const XMLException& excToReport) {
    // Set first: the report itself must never end the parse by throwing.
    fInException = true;
    XMLErrs::Codes code = XMLErrs::GenericFatal;
    // Maps the exception's severity to the generic code of the same level, so that a warning stays
    // uncounted. Everything that is neither a warning nor an error is treated as fatal.
    switch (excToReport.getErrorType()) {
    case XMLErrorReporter::ErrType_Warning:
        code = XMLErrs::GenericWarning;
        break;
    case XMLErrorReporter::ErrType_Error:
        code = XMLErrs::GenericError;
        break;
    default:
        code = XMLErrs::GenericFatal;
        break;
    }
    emitError(code, excToReport.getCode(), excToReport.getMessage());
}

// ---------------------------------------------------------------------------
// Documents and grammars by system id
// ---------------------------------------------------------------------------
InputSource* XMLScanner::makeSourceForId(const XMLCh* const systemId, const bool forGrammar, bool& failed) {
    // The source returned belongs to the caller. A null result means there is nothing to scan. The
    // entity handler is asked only for grammars; a document's system id goes straight to the URL
    // and file handling below.
    failed = false;
    InputSource* srcToUse = nullptr;
    if (forGrammar && fEntityHandler) {
        ReaderMgr::LastExtEntityInfo lastInfo;
        fReaderMgr.getLastExtEntityInfo(lastInfo);
        // The system id of the entity being read goes along, so the handler can resolve a relative
        // id against it.
        XMLResourceIdentifier resourceIdentifier(XMLResourceIdentifier::ExternalEntityResource, systemId, nullptr,
                                                 XMLUni::fgZeroLenString, lastInfo.systemId, &fReaderMgr);
        srcToUse = fEntityHandler->resolveEntity(&resourceIdentifier);
    }
    if (srcToUse) return srcToUse;
    // With default resolution switched off, the handler's refusal is final. This sets failed
    // without emitting an error, unlike the failures below.
    if (forGrammar && fDisableDefaultEntityResolution) {
        failed = true;
        return nullptr;
    }

    try {
        XMLURL tmpURL(fMemoryManager);
        if (XMLURL::parse(systemId, tmpURL)) {
            // An id such as "data/a.xml" has no scheme and is opened as a local file, unless
            // strict URI conformance asks for an absolute URL.
            if (tmpURL.isRelative()) {
                if (fStandardUriConformant) {
                    // The exception object is built just for its code and message and is not
                    // thrown. fInException is set first so that emitError returns: this runs
                    // before guardedScan has been entered, and a thrown error code would leave
                    // through the public call.
                    MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MissingProtocolPrefix, fMemoryManager);
                    fInException = true;
                    emitError(XMLErrs::GenericFatal, e.getCode(), e.getMessage());
                    failed = true;
                    return nullptr;
                }
                srcToUse = new (fMemoryManager) LocalFileInputSource(systemId, fMemoryManager);
            } else {
                // Characters that a URL may not contain are an error only under strict
                // conformance; otherwise the URL is tried as it stands.
                if (fStandardUriConformant && tmpURL.hasInvalidChar()) {
                    MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MalformedURL, fMemoryManager);
                    fInException = true;
                    emitError(XMLErrs::GenericFatal, e.getCode(), e.getMessage());
                    failed = true;
                    return nullptr;
                }
                srcToUse = new (fMemoryManager) URLInputSource(tmpURL, fMemoryManager);
            }
        } else {
            if (fStandardUriConformant) {
                MalformedURLException e(__FILE__, __LINE__, XMLExcepts::MalformedURL, fMemoryManager);
                fInException = true;
                emitError(XMLErrs::GenericFatal, e.getCode(), e.getMessage());
                failed = true;
                return nullptr;
            }
            // Text that does not parse as a URL at all is taken as the name of a local file.
            srcToUse = new (fMemoryManager) LocalFileInputSource(systemId, fMemoryManager);
        }
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException& excToCatch) {
        reportScanException(excToCatch);
        failed = true;
        return nullptr;
    }
    return srcToUse;
}

void XMLScanner::scanDocument(const XMLCh* const systemId) {
    bool failed = false;
    InputSource* const srcToUse = makeSourceForId(systemId, false, failed);
    // makeSourceForId has already dealt with the failure, so this just returns. On success the
    // janitor frees the source after the scan, which merely borrows it.
    if (!srcToUse) return;
    Janitor<InputSource> janSrc(srcToUse);
    scanDocument(*srcToUse);
}

void XMLScanner::scanDocument(const char* const systemId) {
    XMLCh* const tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    scanDocument(tmpBuf);
}

bool XMLScanner::scanFirst(const InputSource& src, XMLPScanToken& toFill) {
    // The new sequence id makes tokens of an earlier scan stale, even when this scan fails and
    // fills no token.
    ++fSequenceId;
    return guardedScan(
        [&]() {
            scanReset(src);
            if (fDocHandler) fDocHandler->startDocument();
            // Stops in front of the root's '<' without consuming it, so the first scanNextToken
            // call delivers the root's start tag. Reaching the end of input here means there was
            // no root element.
            scanProlog();
            if (fReaderMgr.atEOF()) emitError(XMLErrs::EmptyXMLDocument);
            toFill.set(fScannerId, fSequenceId);
            return true;
        },
        true, false);
}

bool XMLScanner::scanFirst(const XMLCh* const systemId, XMLPScanToken& toFill) {
    bool failed = false;
    InputSource* const srcToUse = makeSourceForId(systemId, false, failed);
    if (!srcToUse) return false;
    Janitor<InputSource> janSrc(srcToUse);
    return scanFirst(*srcToUse, toFill);
}

bool XMLScanner::scanFirst(const char* const systemId, XMLPScanToken& toFill) {
    XMLCh* const tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    return scanFirst(tmpBuf, toFill);
}

void XMLScanner::scanReset(XMLPScanToken& token) {
    // A wrong token throws before anything is changed. With the right one the readers are dropped
    // and the sequence id moves on, so that token cannot continue the scan afterwards.
    if (!isLegalToken(token))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CallScanNextIllegalPoint, fMemoryManager);
    fReaderMgr.reset();
    ++fSequenceId;
    fErrorCount = 0;
}

Grammar* XMLScanner::loadGrammar(const XMLCh* const systemId, const short grammarType, const bool toCache) {
    bool failed = false;
    // Passing true has the entity handler asked first, which scanDocument and scanFirst do not do
    // for their system ids.
    InputSource* const srcToUse = makeSourceForId(systemId, true, failed);
    if (!srcToUse) return nullptr;
    Janitor<InputSource> janSrc(srcToUse);
    return loadGrammar(*srcToUse, grammarType, toCache);
}

Grammar* XMLScanner::loadGrammar(const char* const systemId, const short grammarType, const bool toCache) {
    XMLCh* const tmpBuf = XMLString::transcode(systemId, fMemoryManager);
    ArrayJanitor<XMLCh> janBuf(tmpBuf, fMemoryManager);
    return loadGrammar(tmpBuf, grammarType, toCache);
}

// ---------------------------------------------------------------------------
// Token sensing
// ---------------------------------------------------------------------------
XMLScanner::XMLTokens XMLScanner::senseNextToken(XMLSize_t& orgReader) {
    // Consumes just enough to tell the kind of token: '<' plus '/', '?' or '!' and its keyword.
    // For a start tag the name is still unread, and for character data or the end of input nothing
    // is consumed and orgReader stays as the caller set it.
    XMLCh nextCh;
    XMLReader* const curReader = fReaderMgr.getCurrentReader();
    // With characters still buffered the peek cannot reach the end of the entity, so the janitor
    // that switches the exception on is spared for the usual token.
    if (curReader->charsLeftInBuffer() == 0) {
        // An entity that ends between tokens is signalled here and nowhere
        // inside a token.
        ThrowEOEJanitor janEOE(&fReaderMgr, true);
        nextCh = fReaderMgr.peekNextChar();
    } else {
        nextCh = fReaderMgr.peekNextChar();
    }

    // A null character that is not the end of input is character data (and
    // reported as illegal there).
    if (nextCh != u'<') return (nextCh || !fReaderMgr.atEOF()) ? Token_CharData : Token_EOF;

    fReaderMgr.getNextChar();
    // Taken after '<' has been read, when the current reader is surely the one that held it.
    // scanContentToken compares it with the reader at the end of the markup.
    orgReader = curReaderNum();

    nextCh = fReaderMgr.peekNextChar();
    if (nextCh == u'/') {
        fReaderMgr.getNextChar();
        return Token_EndTag;
    }
    if (nextCh == u'?') {
        fReaderMgr.getNextChar();
        return Token_PI;
    }
    if (nextCh == u'!') {
        fReaderMgr.getNextChar();
        // Neither keyword consumes anything unless it matches in full. When both fail,
        // Token_Unknown makes scanContentToken skip ahead to the next '<'.
        if (fReaderMgr.skippedString(gCDataKeyword)) return Token_CData;
        if (fReaderMgr.skippedString(gDashDash)) return Token_Comment;
        emitError(XMLErrs::ExpectedCommentCDATASection);
        return Token_Unknown;
    }
    return Token_StartTag;
}

// ---------------------------------------------------------------------------
// XML and text declarations
// ---------------------------------------------------------------------------
bool XMLScanner::checkXMLDecl(bool startWithAngle) {
    // The keyword, then one white space character. The keyword is taken
    // without line-end handling (it holds none); the white space goes
    // through it, so a line end right after the keyword counts as one.
    if (startWithAngle) {
        // The white space after the keyword is part of what is peeked at. "<?xml-stylesheet" thus
        // does not match, nothing is consumed, and the caller can read it as an ordinary
        // processing instruction.
        if (fReaderMgr.peekString(XMLUni::fgXMLDeclStringSpace) ||
            fReaderMgr.peekString(XMLUni::fgXMLDeclStringHTab) ||
            fReaderMgr.peekString(XMLUni::fgXMLDeclStringLF) || fReaderMgr.peekString(XMLUni::fgXMLDeclStringCR)) {
            fReaderMgr.skippedString(u"<?xml");
            fReaderMgr.skippedSpace();
            return true;
        }
        // The upper-case keyword is an error, but the declaration is still read as one, so its
        // version and encoding take effect when the error does not end the parse.
        if (fReaderMgr.peekString(XMLUni::fgXMLDeclStringSpaceU) ||
            fReaderMgr.peekString(XMLUni::fgXMLDeclStringHTabU) ||
            fReaderMgr.peekString(XMLUni::fgXMLDeclStringLFU) ||
            fReaderMgr.peekString(XMLUni::fgXMLDeclStringCRU)) {
            fReaderMgr.skippedString(u"<?XML");
            fReaderMgr.skippedSpace();
            emitError(XMLErrs::XMLDeclMustStartWithLowerXml);
            return true;
        }
        return false;
    }
    // For callers that have already consumed "<?": adding 2 skips those two characters of the same
    // constants.
    if (fReaderMgr.peekString(XMLUni::fgXMLDeclStringSpace + 2) ||
        fReaderMgr.peekString(XMLUni::fgXMLDeclStringHTab + 2) ||
        fReaderMgr.peekString(XMLUni::fgXMLDeclStringLF + 2) || fReaderMgr.peekString(XMLUni::fgXMLDeclStringCR + 2)) {
        fReaderMgr.skippedString(gXMLLower);
        fReaderMgr.skippedSpace();
        return true;
    }
    if (fReaderMgr.peekString(XMLUni::fgXMLDeclStringSpaceU + 2) ||
        fReaderMgr.peekString(XMLUni::fgXMLDeclStringHTabU + 2) ||
        fReaderMgr.peekString(XMLUni::fgXMLDeclStringLFU + 2) ||
        fReaderMgr.peekString(XMLUni::fgXMLDeclStringCRU + 2)) {
        fReaderMgr.skippedString(u"XML");
        fReaderMgr.skippedSpace();
        emitError(XMLErrs::XMLDeclMustStartWithLowerXml);
        return true;
    }
    return false;
}

bool XMLScanner::scanEq(bool inDecl) {
    if (!inDecl) {
        // Most tags write name="value" with nothing around the sign.
        XMLReader* const reader = fReaderMgr.getCurrentReader();
        bool skipped;
        // Spaces inside the current reader are skipped directly. A false result leaves the rest to
        // the reader manager.
        if (!reader->skipSpaces(skipped)) fReaderMgr.skipPastSpaces();
        // On failure the spaces before the missing sign are gone but the character after them is
        // still unread, so the caller can decide how to recover.
        if (!fReaderMgr.skippedChar(u'=')) return false;
        skipSpacesFast();
        return true;
    }
    // Within a declaration the reader is told so, since its line-end handling takes that flag into
    // account. The fast path above does not pass it and must not be used here.
    fReaderMgr.skipPastSpaces(inDecl);
    if (fReaderMgr.skippedChar(u'=')) {
        fReaderMgr.skipPastSpaces(inDecl);
        return true;
    }
    return false;
}

void XMLScanner::scanXMLDecl(const DeclTypes type) {
    enum Strings { VersionString = 0, EncodingString, StandaloneString, UnknownString, StringCount };
    XMLBufBid bbVersion(&fBufMgr);
    XMLBufBid bbEncoding(&fBufMgr);
    XMLBufBid bbStand(&fBufMgr);
    XMLBufBid bbDummy(&fBufMgr);
    XMLBufBid bbName(&fBufMgr);
    XMLBuffer* const buffers[StringCount] = {&bbVersion.getBuffer(), &bbEncoding.getBuffer(), &bbStand.getBuffer(),
                                             &bbDummy.getBuffer()};
    // Each entry is the position at which the item appeared, or -1 when it is absent: version
    // followed by encoding gives 0 and 1. The checks after the loop read presence and order from
    // this. The value of an unknown name is collected in bbDummy and then ignored.
    int flags[StringCount] = {-1, -1, -1, -1};
    int curCount = 0;
    bool gotOne = false;

    while (true) {
        bool skippedSomething = false;
        fReaderMgr.skipPastSpaces(skippedSomething, true);
        const XMLCh peek = fReaderMgr.peekNextChar();
        // Also stops at '>' and at the end of input, so a declaration without "?>" leaves the loop
        // and is reported below.
        if (peek == u'?' || peek == u'>' || peek == 0) break;

        // The space after the keyword was taken by checkXMLDecl, so the first item needs none of
        // its own.
        if (gotOne && !skippedSomething) emitError(XMLErrs::WhitespaceExpected);

        bbName.reset();
        fReaderMgr.getUpToCharOrWS(bbName.getBuffer(), u'=');
        const XMLCh* const name = bbName.getRawBuffer();
        Strings curString = UnknownString;
        if (bbName.isEmpty()) {
            emitError(XMLErrs::ExpectedVersionEncodingStandaloneDeclaration);
        } else if (XMLString::equals(name, gVersionName)) {
            curString = VersionString;
        } else if (XMLString::equals(name, gEncodingName)) {
            curString = EncodingString;
        } else if (XMLString::equals(name, gStandaloneName)) {
            curString = StandaloneString;
        } else {
            emitError(XMLErrs::ExpectedVersionEncodingStandaloneDeclaration);
        }

        if (curString != UnknownString) {
            // A repeated item keeps the position of its first appearance and does not advance the
            // count, but its value replaces the earlier one.
            if (flags[curString] != -1)
                emitError(XMLErrs::DeclarationAlreadySeen, name);
            else
                flags[curString] = curCount++;
            gotOne = true;
        }

        if (!scanEq(true)) emitError(XMLErrs::EqualSignExpected);

        XMLCh quoteCh;
        // Without a quote there is no telling where the value ends, so the rest of the declaration
        // is skipped and the handlers are not told of it.
        if (!fReaderMgr.skipIfQuote(quoteCh)) {
            emitError(XMLErrs::QuotedStringExpected);
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        XMLBuffer& value = *buffers[curString];
        value.reset();
        while (true) {
            const XMLCh nextCh = fReaderMgr.getNextChar();
            // A null here is the end of input inside the quotes. Nothing sensible can follow, so
            // this throws no matter how fatal errors are configured.
            if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
            if (nextCh == quoteCh) break;
            value.append(nextCh);
        }
        const XMLCh* const rawValue = value.getRawBuffer();

        if (curString == VersionString) {
            // The version decides which characters are names, spaces and data, so the scanner and
            // the readers have to switch together and before the next markup is read. A text
            // declaration cannot change it: version 1.1 in an external entity is an error unless
            // the document itself is 1.1.
            if (XMLString::equals(rawValue, XMLUni::fgVersion1_1)) {
                if (type == Decl_XML) {
                    fXMLVersion = XMLReader::Version1_1;
                    fReaderMgr.setXMLVersion(XMLReader::Version1_1);
                } else if (fXMLVersion != XMLReader::Version1_1) {
                    emitError(XMLErrs::UnsupportedXMLVersion, rawValue);
                }
            } else if (isVersionNum(rawValue)) {
                // Other numbers of the form 1.x, such as "1.2", are accepted and read by the rules
                // of 1.0.
                if (type == Decl_XML) {
                    fXMLVersion = XMLReader::Version1_0;
                    fReaderMgr.setXMLVersion(XMLReader::Version1_0);
                }
            } else {
                emitError(XMLErrs::UnsupportedXMLVersion, rawValue);
            }
        } else if (curString == EncodingString) {
            if (!XMLString::isValidEncName(rawValue)) emitError(XMLErrs::InvalidXMLEncodingDeclaration, rawValue);
        } else if (curString == StandaloneString) {
            if (XMLString::equals(rawValue, XMLUni::fgYesString)) {
                fStandalone = true;
            } else if (XMLString::equals(rawValue, XMLUni::fgNoString)) {
                fStandalone = false;
            } else {
                emitError(XMLErrs::InvalidStandaloneDeclaration);
                // After the error, spellings such as "YES" or "No" are still honoured, so a scan
                // that goes on follows the evident meaning. Other values leave fStandalone
                // unchanged.
                const XMLSize_t len = value.getLen();
                if (len == 3 && !XMLString::compareIStringASCII(rawValue, XMLUni::fgYesString))
                    fStandalone = true;
                else if (len == 2 && !XMLString::compareIStringASCII(rawValue, XMLUni::fgNoString))
                    fStandalone = false;
            }
        }
    }

    // Version first when present, encoding right after it (or first).
    if (flags[VersionString] != -1) {
        // Version, encoding, standalone gives 0, 1, 2 and passes. Version, standalone, encoding
        // puts the encoding at 2 and fails, and standalone before version puts the version at 1
        // and fails.
        if (flags[VersionString] != 0 || (flags[EncodingString] != -1 && flags[EncodingString] != 1))
            emitError(XMLErrs::XMLDeclarationsOrderVersionEncodingStandalone);
    } else if (flags[EncodingString] != -1 && flags[EncodingString] != 0) {
        emitError(XMLErrs::XMLDeclarationsOrderVersionEncodingStandalone);
    }

    if (type == Decl_XML) {
        // The two kinds differ in what they demand: an XML declaration needs a version, while a
        // text declaration needs an encoding, may omit the version and must not have a standalone
        // item.
        if (flags[VersionString] == -1) emitError(XMLErrs::VersionDeclarationRequiredXMLDeclaration);
    } else {
        if (flags[StandaloneString] != -1) emitError(XMLErrs::StandaloneDeclarationLegalMainXMLEntity);
        if (flags[EncodingString] == -1) emitError(XMLErrs::EncodingDeclarationRequiredTEXTDeclaration);
    }

    if (!fReaderMgr.skippedString(gPIEnd)) {
        emitError(XMLErrs::UnterminatedXMLDeclaration);
        fReaderMgr.skipPastChar(u'>');
    }

    const XMLCh* actualEnc = fReaderMgr.getCurrentEncodingStr();
    if (flags[EncodingString] != -1 && !bbEncoding.isEmpty()) {
        // Done after "?>" has been consumed, because the switch affects how the bytes that follow
        // are decoded. When the reader refuses the name it keeps the encoding it sensed, and
        // actualEnc goes on naming that one to the handler.
        if (!fReaderMgr.getCurrentReader()->setEncoding(bbEncoding.getRawBuffer()))
            emitError(XMLErrs::EncodingXMLDeclarationManuallySetContradicts, bbEncoding.getRawBuffer());
        else
            actualEnc = bbEncoding.getRawBuffer();
    }

    if (type == Decl_XML) {
        if (fDocHandler)
            fDocHandler->XMLDecl(bbVersion.getRawBuffer(), bbEncoding.getRawBuffer(), bbStand.getRawBuffer(),
                                 actualEnc);
    } else {
        if (fDocTypeHandler) fDocTypeHandler->TextDecl(bbVersion.getRawBuffer(), bbEncoding.getRawBuffer());
    }
}

// ---------------------------------------------------------------------------
// Prolog, trailing section, processing instructions, comments
// ---------------------------------------------------------------------------
void XMLScanner::scanProlog() {
    bool sawDocTypeDecl = false;
    XMLBufBid bbCData(&fBufMgr);
    while (true) {
        try {
            const XMLCh nextCh = fReaderMgr.peekNextChar();
            if (nextCh == u'<') {
                const XMLReader* const reader = fReaderMgr.getCurrentReader();
                // Has to be worked out before checkXMLDecl, which moves the position. A depth of 1
                // means the document entity itself, and even one space before "<?xml" puts the
                // column at 2.
                const bool atDocStart = fReaderMgr.getReaderDepth() == 1 && reader->getLineNumber() == 1 &&
                                        reader->getColumnNumber() == 1;
                if (checkXMLDecl(true)) {
                    if (!atDocStart) emitError(XMLErrs::XMLTEXTDeclarationStartLine1);
                    scanXMLDecl(Decl_XML);
                } else if (fReaderMgr.skippedString(gPIStart)) {
                    scanPI();
                } else if (fReaderMgr.skippedString(gCommentStart)) {
                    scanComment();
                } else if (fReaderMgr.skippedString(gDocTypeStart)) {
                    if (fDisallowDTD) {
                        emitError(XMLErrs::InvalidDocumentStructure);
                        continue;
                    }
                    // The variable is read again at each DOCTYPE, and just the exact value "1" has
                    // the same effect as fDisallowDTD; "true" or "01" do nothing.
                    const char* const disable = std::getenv("TAVRIN_DISABLE_DTD");
                    if (disable && std::strcmp(disable, "1") == 0) {
                        emitError(XMLErrs::InvalidDocumentStructure);
                        continue;
                    }
                    // A second declaration is reported but still read, which keeps its brackets
                    // and markup from being taken for prolog content.
                    if (sawDocTypeDecl) emitError(XMLErrs::DOCTYPEDeclarationAlreadySeen);
                    scanDocTypeDecl();
                    sawDocTypeDecl = true;
                    // A grammar already marked as validated, as a cached one can be, is not
                    // checked again. This has to happen before content is scanned against it.
                    if (fValidate && fValidator && fValidator->getGrammar() &&
                        !fValidator->getGrammar()->getValidated())
                        fValidator->preContentValidation(fUseCachedGrammar, true);
                } else {
                    return;
                }
            } else if (!nextCh && fReaderMgr.atEOF()) {
                return;
            } else if (nextCh && fReaderMgr.getCurrentReader()->isWhitespace(nextCh)) {
                if (fDocHandler) {
                    bbCData.reset();
                    fReaderMgr.getSpaces(bbCData.getBuffer());
                    fDocHandler->ignorableWhitespace(bbCData.getRawBuffer(), bbCData.getLen(), false);
                } else {
                    fReaderMgr.skipPastSpaces();
                }
            } else {
                // Covers text before the root and a null character that is not the end of input.
                // Skipping past the next '>' guarantees progress, so the loop cannot stay on the
                // same character.
                emitError(XMLErrs::InvalidDocumentStructure);
                fReaderMgr.skipPastChar(u'>');
            }
        } catch (const EndOfEntityException&) {
            emitError(XMLErrs::UnexpectedEndEntity, gInProlog);
        }
    }
}

// Runs after the root has ended and, unlike scanProlog, returns at the end of input only: further
// elements, declarations and text are reported and skipped up to the next '>'.
void XMLScanner::scanMiscellaneous() {
    XMLBufBid bbCData(&fBufMgr);
    while (true) {
        try {
            const XMLCh nextCh = fReaderMgr.peekNextChar();
            if (!nextCh && fReaderMgr.atEOF()) return;
            if (nextCh == u'<') {
                if (checkXMLDecl(true)) {
                    emitError(XMLErrs::InvalidContentAfterRootElementS);
                    fReaderMgr.skipPastChar(u'>');
                } else if (fReaderMgr.skippedString(gPIStart)) {
                    scanPI();
                } else if (fReaderMgr.skippedString(gCommentStart)) {
                    scanComment();
                } else {
                    emitError(XMLErrs::CommentProcessingInstructionExpected);
                    fReaderMgr.skipPastChar(u'>');
                }
            } else if (nextCh && fReaderMgr.getCurrentReader()->isWhitespace(nextCh)) {
                if (fDocHandler) {
                    bbCData.reset();
                    fReaderMgr.getSpaces(bbCData.getBuffer());
                    fDocHandler->ignorableWhitespace(bbCData.getRawBuffer(), bbCData.getLen(), false);
                } else {
                    fReaderMgr.skipPastSpaces();
                }
            } else {
                emitError(XMLErrs::CommentProcessingInstructionExpected);
                fReaderMgr.skipPastChar(u'>');
            }
        } catch (const EndOfEntityException&) {
            emitError(XMLErrs::EntityPropagatedOutContentSectionInto);
        }
    }
}

// Starts after "<?" has been consumed. Returning early drops the instruction without telling the
// handler, and the input is then past a '>'.
void XMLScanner::scanPI() {
    if (fReaderMgr.lookingAtSpace()) {
        emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr.skipPastSpaces();
    }

    XMLBufBid bbTarget(&fBufMgr);
    if (!fReaderMgr.getName(bbTarget.getBuffer())) {
        emitError(XMLErrs::ProcessingInstructionNameExpected);
        fReaderMgr.skipPastChar(u'>');
        return;
    }
    const XMLCh* const target = bbTarget.getRawBuffer();
    // The name "xml" is reserved in any mix of cases, so "XmL" is an error. The length test keeps
    // longer names out, such as "xml-stylesheet" with its 14 characters.
    if (bbTarget.getLen() == 3 && !XMLString::compareIStringASCII(target, gXMLLower))
        emitError(XMLErrs::PINameCannotStartWithXml);
    if (fDoNamespaces && XMLString::indexOf(target, u':') != -1)
        emitError(XMLErrs::ColonIllegalNamesWhenNamespacesEnabled);

    XMLBufBid bbData(&fBufMgr);
    if (fReaderMgr.lookingAtSpace()) {
        // The space that separates target and data is not part of the data, so "<?t   a?>"
        // delivers "a".
        fReaderMgr.skipPastSpaces();
        while (true) {
            const XMLCh nextCh = fReaderMgr.getNextChar();
            if (!nextCh) {
                emitError(XMLErrs::UnterminatedProcessingInstruction);
                ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
            }
            if (nextCh == u'?' && fReaderMgr.skippedChar(u'>')) break;
            appendMarkupDataChar(bbData.getBuffer(), nextCh);
        }
    } else if (!fReaderMgr.skippedString(gPIEnd)) {
        emitError(XMLErrs::UnterminatedProcessingInstruction);
        fReaderMgr.skipPastChar(u'>');
        return;
    }

    if (fDocHandler) fDocHandler->docPI(target, bbData.getRawBuffer());
    // An empty stack means the prolog or the part after the root, where there is no element to
    // mark.
    if (!fElemStack.isEmpty()) fElemStack.setCommentOrPISeen();
}

void XMLScanner::appendMarkupDataChar(XMLBuffer& toFill, const XMLCh nextCh) {
    // A valid pair is consumed and appended together, so the caller's loop does not meet its
    // second half alone. A leading surrogate without a partner is reported and then appended like
    // any other character, as are invalid characters.
    if (isLeadingSurrogate(nextCh)) {
        if (isTrailingSurrogate(fReaderMgr.peekNextChar())) {
            toFill.append(nextCh);
            toFill.append(fReaderMgr.getNextChar());
            return;
        }
        emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
    } else if (!isDataChar(*fReaderMgr.getCurrentReader(), nextCh)) {
        // The reader the character came from: one the data ran out of has
        // been popped (and freed) by now.
        emitInvalidCharError(XMLErrs::InvalidCharacter0x, nextCh);
    }
    toFill.append(nextCh);
}

bool XMLScanner::checkDataUnit(const XMLCh ch, bool& gotLeadingSurrogate) {
    // The flag carries the state between units, so a caller starts with false, passes the units in
    // order and has to test the flag once more when the data ends. D83D then DE00 hex passes
    // silently; D83D then 'a' reports the missing half and then judges 'a' by itself. Surrogates
    // return true even when wrong, because their error has already been emitted and a second one
    // must not follow.
    if (isLeadingSurrogate(ch)) {
        if (gotLeadingSurrogate) emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
        gotLeadingSurrogate = true;
        return true;
    }
    if (isTrailingSurrogate(ch)) {
        if (!gotLeadingSurrogate) emitError(XMLErrs::UnexpectedTrailingSurrogateCharacter);
        gotLeadingSurrogate = false;
        return true;
    }
    if (gotLeadingSurrogate) {
        emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
        gotLeadingSurrogate = false;
    }
    return isDataChar(*fReaderMgr.getCurrentReader(), ch);
}

void XMLScanner::emitInvalidCharError(const XMLErrs::Codes code, const XMLCh ch, const XMLCh* const attrName) {
    // Room for 8 hexadecimal digits and the terminator, more than the 4 digits one UTF-16 unit can
    // need.
    XMLCh tmpBuf[9];
    XMLString::binToText(static_cast<unsigned int>(ch), tmpBuf, 8, 16, fMemoryManager);
    if (attrName)
        emitError(code, attrName, tmpBuf);
    else
        emitError(code, tmpBuf);
}

// Starts after the opening "<!--" (or "--" following "<!") has been consumed.
void XMLScanner::scanComment() {
    XMLBufBid bbComment(&fBufMgr);
    while (true) {
        const XMLCh nextCh = fReaderMgr.getNextChar();
        if (!nextCh) {
            emitError(XMLErrs::UnterminatedComment);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        }
        if (nextCh == u'-') {
            // One hyphen is data, so it is appended and the character after it is left for the
            // next round.
            if (fReaderMgr.peekNextChar() != u'-') {
                bbComment.append(nextCh);
                continue;
            }
            fReaderMgr.getNextChar();
            // Two hyphens have to be followed by '>'. In "<!-- a -- b -->" and in "<!-- a --->"
            // they are not, so the error is emitted, the input moves past the next '>' and the
            // comment is not delivered.
            if (fReaderMgr.skippedChar(u'>')) break;
            emitError(XMLErrs::SequenceIllegalComment);
            fReaderMgr.skipPastChar(u'>');
            return;
        }
        appendMarkupDataChar(bbComment.getBuffer(), nextCh);
    }

    if (fDocHandler) fDocHandler->docComment(bbComment.getRawBuffer());
    if (!fElemStack.isEmpty()) fElemStack.setCommentOrPISeen();
}

// Starts at the digits or at the 'x' before them. On success toFill holds the character, with
// second as the trailing surrogate or 0. On failure the error has been emitted and the character
// that stopped the scan is still unread.
bool XMLScanner::scanCharRef(XMLCh& toFill, XMLCh& second) {
    bool gotOne = false;
    unsigned int value = 0;
    unsigned int radix = 10;
    second = 0;

    if (fReaderMgr.skippedChar(u'x')) {
        radix = 16;
    } else if (fReaderMgr.skippedChar(u'X')) {
        emitError(XMLErrs::HexRadixMustUseLowerX);
        radix = 16;
    }

    while (true) {
        const XMLCh nextCh = fReaderMgr.peekNextChar();
        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        if (nextCh == u';') {
            fReaderMgr.getNextChar();
            break;
        }
        unsigned int nextVal;
        if (nextCh >= u'0' && nextCh <= u'9')
            nextVal = static_cast<unsigned int>(nextCh - u'0');
        else if (nextCh >= u'A' && nextCh <= u'F')
            nextVal = static_cast<unsigned int>(10 + (nextCh - u'A'));
        else if (nextCh >= u'a' && nextCh <= u'f')
            nextVal = static_cast<unsigned int>(10 + (nextCh - u'a'));
        else {
            // Before the first digit the number itself is missing; after one it is the ';' that is
            // missing. Both leave the offending character for the caller.
            emitError(gotOne ? XMLErrs::UnterminatedCharacterReference
                             : XMLErrs::ExpectedFollowedNumericCharacterValue);
            return false;
        }
        // A letter in a decimal reference, as in "&#1A;", is reported and skipped, so that the
        // rest up to ';' is still consumed.
        if (nextVal >= radix) {
            const XMLCh tmpStr[2] = {nextCh, 0};
            emitError(XMLErrs::NotValidDigitForRadix, tmpStr);
        } else {
            value = value * radix + nextVal;
            // Tested after each digit, so the value is at most 10FFFF hex before the next step and
            // at most 10FFFFF hex after it. However long the reference, the 32-bit arithmetic
            // cannot wrap around to a valid character.
            if (value > 0x10FFFF) {
                emitError(XMLErrs::InvalidCharacterReference);
                return false;
            }
        }
        gotOne = true;
        fReaderMgr.getNextChar();
    }

    if (value >= 0x10000 && value <= 0x10FFFF) {
        // D7C0 hex is D800 less the 40 that the subtraction of 10000 hex would take from the
        // shifted value. For 1F600 the shift gives 7D and the leading unit D83D; the low ten bits
        // are 200 and give DE00.
        toFill = static_cast<XMLCh>((value >> 10) + 0xD7C0);
        second = static_cast<XMLCh>((value & 0x3FF) | 0xDC00);
        return true;
    }
    if (value <= 0xFFFD) {
        const XMLCh ch = static_cast<XMLCh>(value);
        const XMLReader* const reader = fReaderMgr.getCurrentReader();
        // Control characters are accepted because the reader's class names those that may be
        // written as references. Surrogate values are not characters, so "&#xD83D;" fails even
        // when a second reference follows, and FFFE and FFFF are already excluded by the range.
        if (!isLeadingSurrogate(ch) && !isTrailingSurrogate(ch) && (reader->isXMLChar(ch) || reader->isControlChar(ch))) {
            toFill = ch;
            return true;
        }
    }
    emitError(XMLErrs::InvalidCharacterReference);
    return false;
}

// ---------------------------------------------------------------------------
// Namespaces
// ---------------------------------------------------------------------------
unsigned int XMLScanner::resolvePrefix(const XMLCh* const prefix, const ElemStack::MapModes mode) {
    if (!prefix || !*prefix) {
        // The default namespace does not apply to attributes: with xmlns="u" an element without a
        // prefix is in "u", but its attribute without a prefix is in no namespace.
        if (mode == ElemStack::Mode_Attribute) return fEmptyNamespaceId;
        return fElemStack.mapEmptyPrefixToURI();
    }
    // These two prefixes have fixed meanings and are answered without the element stack, whatever
    // the document declares. Testing the first letter saves both comparisons for other prefixes.
    if (prefix[0] == u'x') {
        if (XMLString::equals(prefix, XMLUni::fgXMLNSString)) return fXMLNSNamespaceId;
        if (XMLString::equals(prefix, XMLUni::fgXMLString)) return fXMLNamespaceId;
    }
    bool unknown = false;
    const unsigned int uriId = fElemStack.mapPrefixToURI(prefix, unknown);
    if (unknown) {
        // An undeclared prefix maps to a reserved URI of its own, so scanning can go on without
        // mistaking the name for one in no namespace.
        emitError(XMLErrs::PrefixCannotBeResolved2, prefix);
        return fUnknownNamespaceId;
    }
    // In XML 1.1 a prefix can be undeclared by binding it to "".
    if (fXMLVersion != XMLReader::Version1_0 && mode == ElemStack::Mode_Element && uriId == fEmptyNamespaceId)
        emitError(XMLErrs::PrefixCannotBeResolved2, prefix);
    return uriId;
}

unsigned int XMLScanner::resolveQName(const XMLCh* const qName, XMLBuffer& prefixBufToFill,
                                      const ElemStack::MapModes mode, int& prefixColonPos) {
    prefixColonPos = XMLString::indexOf(qName, u':');
    return resolveQNameWithColon(qName, prefixBufToFill, mode, prefixColonPos);
}

unsigned int XMLScanner::resolveQNameWithColon(const XMLCh* const qName, XMLBuffer& prefixBufToFill,
                                               const ElemStack::MapModes mode, const int prefixColonPos) {
    // In "a:b" the colon is at 1, so the one unit "a" is copied. A position of -1 leaves an empty
    // prefix, which resolvePrefix treats by mode.
    if (prefixColonPos == -1)
        prefixBufToFill.reset();
    else
        prefixBufToFill.set(qName, static_cast<XMLSize_t>(prefixColonPos));
    return resolvePrefix(prefixBufToFill.getRawBuffer(), mode);
}

void XMLScanner::setAttrDupChkRegistry(const XMLSize_t& attrNumber, bool& toUseHashTable) {
    // Up to 100 attributes the flag is left alone, so a caller has to start with false and
    // compares pairwise, at most 4950 pairs. Beyond that the table takes over. It is kept for
    // later tags, at the size the first such tag asked for (203 buckets for 101 attributes).
    if (attrNumber <= 100) return;
    toUseHashTable = true;
    if (fAttrDupChkRegistry)
        fAttrDupChkRegistry->removeAll();
    else
        fAttrDupChkRegistry =
            new (fMemoryManager) RefHash2KeysTableOf<XMLAttr>(2 * attrNumber + 1, false, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Grammar reuse and ID checks
// ---------------------------------------------------------------------------
void XMLScanner::checkInternalDTD(bool hasExtSubset, const XMLCh* const sysId, const XMLCh* const pubId) {
    // Both refusals throw instead of going through emitError, so settings that continue after
    // fatal errors do not get past them. A grammar that is to be cached may not come with an
    // internal subset.
    if (fToCacheGrammar)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalSubsetNotAllowedWhenReusingGrammar,
                           fMemoryManager);
    // The second refusal needs an external subset whose DTD is already held by the grammar
    // resolver. When resolveSystemId finds no source there is nothing to compare, and the document
    // goes on.
    if (fUseCachedGrammar && hasExtSubset && !fIgnoreCachedDTD) {
        InputSource* const sysIdSrc = resolveSystemId(sysId, pubId);
        if (sysIdSrc) {
            Janitor<InputSource> janSysIdSrc(sysIdSrc);
            if (grammarResolverHasDTD(sysIdSrc))
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InternalSubsetNotAllowedWhenReusingGrammar,
                                   fMemoryManager);
        }
    }
}

bool XMLScanner::grammarResolverHasDTD(const InputSource* const src) const {
    if (!fGrammarResolver) return false;
    // DTDs are found by system id, and another kind of grammar stored under the same id does not
    // count.
    Grammar* const grammar = fGrammarResolver->getGrammar(src->getSystemId());
    return grammar && grammar->getGrammarType() == Grammar::DTDGrammarType;
}

void XMLScanner::checkIDRefs() {
    // Declared and used are recorded separately for each name, so a reference may come before the
    // ID it points to. That works only if this runs when the whole content has been seen; earlier
    // it would report names that are still to be declared.
    if (!fValidate || !fValidator) return;
    RefHashTableOf<XMLRefInfo>* const refList = fValidationContext->getIdRefList();
    if (!refList) return;
    RefHashTableOfEnumerator<XMLRefInfo> refEnum(refList, false, fMemoryManager);
    while (refEnum.hasMoreElements()) {
        XMLRefInfo& curRef = refEnum.nextElement();
        if (!curRef.getDeclared() && curRef.getUsed())
            fValidator->emitError(XMLValid::IDAttributeReferencedButNeverDeclared, curRef.getRefName());
    }
}

void XMLScanner::resetValidationContext() {
    fValidationContext->clearIdRefList();
    // The context lets go of the pool, and the flag has to follow so that it does not claim the
    // pool is still in place.
    fValidationContext->setEntityDeclPool(nullptr);
    fEntityDeclPoolRetrieved = false;
}

// ---------------------------------------------------------------------------
// Cell pool of the validating scanners
// ---------------------------------------------------------------------------
unsigned int* XMLScanner::getNewUIntPtr() {
    // Hands out zeroed cells one after another and has no way to give one back. With rows of 64,
    // call 65 allocates the second row, and call 129 first doubles the table from 2 to 4 entries.
    if (fUIntPoolCol < kUIntPoolRowSize) return &fUIntPool[fUIntPoolRow][fUIntPoolCol++];

    if (fUIntPoolRow + 1 == fUIntPoolRowTotal) {
        const unsigned int newTotal = fUIntPoolRowTotal * 2;
        unsigned int** newTable =
            static_cast<unsigned int**>(fMemoryManager->allocate(sizeof(unsigned int*) * newTotal));
        // Only the row addresses move to the larger table. The rows stay where they are, so cells
        // handed out earlier remain valid.
        std::memcpy(newTable, fUIntPool, sizeof(unsigned int*) * fUIntPoolRowTotal);
        std::memset(newTable + fUIntPoolRowTotal, 0, sizeof(unsigned int*) * (newTotal - fUIntPoolRowTotal));
        fMemoryManager->deallocate(fUIntPool);
        fUIntPool = newTable;
        fUIntPoolRowTotal = newTotal;
    }
    ++fUIntPoolRow;
    fUIntPool[fUIntPoolRow] =
        static_cast<unsigned int*>(fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(fUIntPool[fUIntPoolRow], 0, sizeof(unsigned int) * kUIntPoolRowSize);
    // Cell 0 of the new row is the one returned by this call, so the next one is at 1.
    fUIntPoolCol = 1;
    return &fUIntPool[fUIntPoolRow][0];
}

// Sets the cells back to 0 without taking them back: pointers handed out stay valid, and the next
// new cell follows the last one.
void XMLScanner::resetUIntPool() {
    for (unsigned int i = 0; i <= fUIntPoolRow; ++i)
        std::memset(fUIntPool[i], 0, sizeof(unsigned int) * kUIntPoolRowSize);
}

void XMLScanner::recreateUIntPool() {
    // Unlike resetUIntPool this frees the cells, so whoever holds a pointer from getNewUIntPtr
    // must drop it first.
    for (unsigned int i = 0; i <= fUIntPoolRow; ++i) fMemoryManager->deallocate(fUIntPool[i]);
    fMemoryManager->deallocate(fUIntPool);
    fUIntPoolRow = 0;
    fUIntPoolCol = 0;
    fUIntPoolRowTotal = 2;
    fUIntPool = static_cast<unsigned int**>(fMemoryManager->allocate(sizeof(unsigned int*) * fUIntPoolRowTotal));
    std::memset(fUIntPool, 0, sizeof(unsigned int*) * fUIntPoolRowTotal);
    fUIntPool[0] = static_cast<unsigned int*>(fMemoryManager->allocate(sizeof(unsigned int) * kUIntPoolRowSize));
    std::memset(fUIntPool[0], 0, sizeof(unsigned int) * kUIntPoolRowSize);
}

// ---------------------------------------------------------------------------
// Content
// ---------------------------------------------------------------------------
void XMLScanner::reportUnclosedElement() {
    // Names the innermost open element and removes just that one, so a document that breaks off
    // gives one error, not one for each open level.
    const ElemStack::StackElem* const topElem = fElemStack.popTop();
    emitError(XMLErrs::InputEndedBeforeAllStartedTags, topElem->fThisElement->getFullName());
}

void XMLScanner::scanContentToken(const XMLTokens curToken, const XMLSize_t orgReader, bool& gotData) {
    switch (curToken) {
    case Token_CharData:
        // Text may run from one entity into another, so it returns here and skips the reader test
        // below.
        scanCharData(fCDataBuf);
        return;
    case Token_CData:
        if (fElemStack.isEmpty()) emitError(XMLErrs::CDATASectionIllegalOutsideRootElement);
        scanCDSection();
        break;
    case Token_Comment:
        scanComment();
        break;
    case Token_PI:
        scanPI();
        break;
    case Token_StartTag:
        // gotData becomes false when the root element has ended, which is what stops scanContent
        // and lets scanNextToken finish the document.
        scanStartTagToken(gotData);
        break;
    case Token_EndTag:
        scanEndTagToken(gotData);
        break;
    case Token_Unknown:
        fReaderMgr.skipUntilIn(gUnknownMarkupStop);
        break;
    case Token_EOF:
        return;
    }
    // Markup has to end in the entity in which it began. A tag whose '<' comes from an entity's
    // text and whose '>' comes from the document leaves a different reader current, and is
    // reported here.
    if (curReaderNum() != orgReader) emitError(XMLErrs::PartialMarkupEntityValue);
}

// Returns true when the root has ended and false when the input ran out first. scanWholeDocument
// calls endOfRoot and scanMiscellaneous only for true.
bool XMLScanner::scanContent() {
    bool gotData = true;
    while (gotData) {
        bool inMarkup = false;
        try {
            XMLSize_t orgReader = 0;
            const XMLTokens curToken = senseNextToken(orgReader);
            if (curToken == Token_EOF) {
                if (!fElemStack.isEmpty()) reportUnclosedElement();
                return false;
            }
            // Set after the token was sensed, so an entity that ends between two tokens is a
            // normal event while one that ends within a tag, comment or instruction is an error.
            // Either way the handler is told that the entity is over.
            inMarkup = curToken != Token_CharData;
            scanContentToken(curToken, orgReader, gotData);
        } catch (const EndOfEntityException& toCatch) {
            if (inMarkup) emitError(XMLErrs::PartialMarkupEntityValue);
            if (fDocHandler) fDocHandler->endEntityReference(toCatch.getEntity());
        }
    }
    return true;
}

void XMLScanner::pushDocumentReader(const InputSource& src) {
    fReaderMgr.reset();
    // A document counts as version 1.0 until its declaration says otherwise. Without this reset a
    // 1.1 document would leave its rules behind for the next one.
    fXMLVersion = XMLReader::Version1_0;
    fReaderMgr.setXMLVersion(XMLReader::Version1_0);

    XMLReader* const newReader =
        fReaderMgr.createReader(src, true, XMLReader::OutsideLiteral, XMLReader::GeneralEntity,
                                XMLReader::ExternalSource, fCalculateSrcOfs, fLowWaterMark);
    // No reader means that the source could not be opened. The two exceptions differ in their code
    // alone, picked by the source's own flag.
    if (!newReader) {
        if (src.getIssueFatalErrorIfNotFound())
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenPrimaryDocumentEntity2, src.getSystemId(),
                                fMemoryManager);
        else
            ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableOpenPrimaryDocumentEntity, src.getSystemId(),
                                fMemoryManager);
    }
    // The document has no entity declaration, hence the null pointer.
    fReaderMgr.pushReader(newReader, nullptr);

    // Expansions are counted per document. Reading the limit again picks up a change made to the
    // manager since it was installed.
    fEntityExpansionCount = 0;
    if (fSecurityManager) fEntityExpansionLimit = fSecurityManager->getEntityExpansionLimit();
}

RefVectorOf<XMLAttr>* XMLScanner::newAttrList() {
    return new (fMemoryManager) RefVectorOf<XMLAttr>(32, true, fMemoryManager);
}

void XMLScanner::trimAttrList() {
    while (fAttrList->size() > kKeptAttrRecords) fAttrList->removeLastElement();
}

XMLAttr* XMLScanner::newAttrRecord() {
    XMLAttr* const fresh = new (fMemoryManager) XMLAttr(fMemoryManager);
    fAttrList->addElement(fresh);
    return fresh;
}

void XMLScanner::countEntityExpansions(const XMLSize_t count) {
    if (!fSecurityManager || !count) return;
    // The count never stays above the limit, so the difference is the room left.
    if (count > fEntityExpansionLimit - fEntityExpansionCount) {
        // Filling the count up to the limit and adding one more goes through the same report as
        // single counting. With a limit of 100 and 95 used, adding 10 exceeds the 5 left, so the
        // count becomes 100, then 101, and the error follows.
        fEntityExpansionCount = fEntityExpansionLimit;
        countEntityExpansion();
        return;
    }
    fEntityExpansionCount += count;
}

void XMLScanner::countEntityExpansion() {
    if (!fSecurityManager) return;
    if (++fEntityExpansionCount > fEntityExpansionLimit) {
        XMLCh expLimStr[32];
        XMLString::sizeToText(fEntityExpansionLimit, expLimStr, 31, 10, fMemoryManager);
        // Cleared before emitError because that may throw. If it returns instead, counting starts
        // over, and the count stays within the limit as the subtraction in countEntityExpansions
        // requires.
        fEntityExpansionCount = 0;
        emitError(XMLErrs::ParserEncounteredMoreThanEntityExpansions, expLimStr);
    }
}

// Returns false with an empty buffer and nothing consumed when there is no opening quote.
// Otherwise the value ends up in toFill with references resolved and literal white space turned
// into spaces.
bool XMLScanner::scanAttValue(const XMLCh* const attrName, XMLBuffer& toFill) {
    toFill.reset();
    XMLCh quoteCh;
    if (!fReaderMgr.skipIfQuote(quoteCh)) return false;
    // Remembers which reader the opening quote came from, since just a quote from that same reader
    // can close the value.
    const XMLSize_t curReader = curReaderNum();

    // The common value: plain characters up to the closing quote, read
    // straight from the value's own reader: whole runs from its buffer, the
    // character that ends a run (or a run cut by the buffer's end) one at a
    // time.
    XMLReader* const reader = fReaderMgr.getCurrentReader();
    XMLCh nextCh;
    while (true) {
        // The bulk move does not refill the buffer; getNextChar does. Together they carry a long
        // value across buffer boundaries, with toFill keeping what has been read so far.
        reader->movePlainAttChars(toFill, quoteCh);
        if (!reader->getNextChar(nextCh)) break;
        if (nextCh == quoteCh) return true;
        // This character has already been consumed, so it is handed over for the slow path to
        // handle first.
        if (!isPlainAttChar(nextCh)) return scanAttValueSlow(attrName, toFill, quoteCh, curReader, nextCh);
        toFill.append(nextCh);
    }
    // The reader ran out before the closing quote. The 0 says that no character is pending, and
    // the slow path goes on through the reader manager.
    return scanAttValueSlow(attrName, toFill, quoteCh, curReader, 0);
}

bool XMLScanner::scanAttValueSlow(const XMLCh* const attrName, XMLBuffer& toFill, const XMLCh quoteCh,
                                  const XMLSize_t curReader, XMLCh pending) {
    bool gotLeadingSurrogate = false;
    while (true) {
        XMLCh nextCh;
        if (pending) {
            nextCh = pending;
            pending = 0;
        } else {
            // Back to the fast path while the value stays in its reader.
            XMLReader* const reader = fReaderMgr.getCurrentReader();
            bool haveChar = false;
            // Runs may be moved unchecked only in the value's own reader, where an equal quote
            // really is the end, and not after a leading surrogate, whose partner still has to be
            // checked.
            if (!gotLeadingSurrogate && reader->getReaderNum() == curReader) {
                while (true) {
                    reader->movePlainAttChars(toFill, quoteCh);
                    if (!reader->getNextChar(nextCh)) break;
                    if (nextCh == quoteCh) return true;
                    if (!isPlainAttChar(nextCh)) {
                        haveChar = true;
                        break;
                    }
                    toFill.append(nextCh);
                }
            }
            if (!haveChar) {
                try {
                    nextCh = fReaderMgr.getNextChar();
                } catch (const EndOfEntityException&) {
                    // The value goes on in the parent entity.
                    continue;
                }
            }
        }

        if (!nextCh) ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);

        // Readers are told apart by number. The same number as at the opening quote closes the
        // value. A lower one means that the value began inside an entity that has since ended,
        // which is an error. A higher one belongs to an entity referenced in the value, so its
        // quote is data.
        if (nextCh == quoteCh) {
            const XMLSize_t readerNum = curReaderNum();
            if (readerNum == curReader) {
                if (gotLeadingSurrogate) emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                return true;
            }
            if (readerNum < curReader) {
                emitError(XMLErrs::PartialMarkupEntityValue);
                return false;
            }
            // A quote from inside an entity is data.
        }

        if (nextCh == u'&') {
            XMLCh secondCh = 0;
            bool escaped = false;
            // Any other result brings no character: either the entity's text is now read through
            // its own reader, or the reference failed and has been reported.
            if (scanEntityRef(true, nextCh, secondCh, escaped) != EntityExp_Returned) {
                gotLeadingSurrogate = false;
                continue;
            }
            if (gotLeadingSurrogate) {
                emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                gotLeadingSurrogate = false;
            }
            // Appended as it is, past the checks and the white space change below. "&#10;"
            // therefore leaves a line feed in the value, while a literal line end becomes a space.
            toFill.append(nextCh);
            if (secondCh) toFill.append(secondCh);
            continue;
        }

        if (!checkDataUnit(nextCh, gotLeadingSurrogate))
            emitInvalidCharError(XMLErrs::InvalidCharacter0xAttributeValue, nextCh, attrName);
        // Only tab, line feed and carriage return become spaces: a NEL or
        // line separator that gets here came from a character reference in
        // an entity value (the reader turns literal ones into line feeds),
        // and is data.
        if (nextCh == u'<')
            emitError(XMLErrs::LessThanInAttributeValue, attrName);
        else if (nextCh == 0x09 || nextCh == 0x0A || nextCh == 0x0D)
            nextCh = u' ';
        toFill.append(nextCh);
    }
}

// colonPos is set only when names are read as qualified ones; otherwise it is -1 even for a name
// that contains a colon. On failure the input is moved to the next '<', where the following token
// can start.
bool XMLScanner::readStartTagName(const bool namespaces, int& colonPos) {
    bool validName;
    fQNameBuf.reset();
    if (namespaces) {
        validName = fReaderMgr.getCurrentReader()->getQName(fQNameBuf, &colonPos);
    } else {
        colonPos = -1;
        validName = fReaderMgr.getCurrentReader()->getName(fQNameBuf, false);
    }
    if (!validName || fQNameBuf.isEmpty()) {
        if (fQNameBuf.isEmpty())
            emitError(XMLErrs::ElementNameExpected);
        else
            emitError(XMLErrs::InvalidElementName, fQNameBuf.getRawBuffer());
        fReaderMgr.skipUntilIn(gUnknownMarkupStop);
        return false;
    }
    return true;
}

XMLScanner::StartTagStatus XMLScanner::scanAttributes(const bool namespaces, const XMLCh* const elemName,
                                                      XMLSize_t& attCount, bool& isEmpty) {
    // The caller has to skip the spaces after the element name: for the first attribute the loop
    // expects a name at once. StartTag_Dropped means that the tag was given up midway, while
    // StartTag_Done comes with attCount filled records.
    attCount = 0;
    isEmpty = false;
    // A tag read to its end without equal raw names tells the namespace
    // pass how many distinct names it holds.
    fRawDistinctAttCount = 0;
    bool duplicateSeen = false;
    const auto done = [&]() {
        // Zero stands for "not known to be distinct", which makes bindAttributeNamespacesOf
        // compare the names itself.
        fRawDistinctAttCount = duplicateSeen ? 0 : attCount;
        return StartTag_Done;
    };
    while (true) {
        XMLCh nextCh = fReaderMgr.peekNextChar();

        // Attributes need white space between them. Its absence, as in a="1"b="2", is reported and
        // the next attribute is read all the same.
        if (attCount && nextCh != u'/' && nextCh != u'>') {
            if (fReaderMgr.getCurrentReader()->isWhitespace(nextCh)) {
                skipSpacesFast();
                nextCh = fReaderMgr.peekNextChar();
            } else {
                emitError(XMLErrs::WhitespaceExpected);
            }
        }

        switch (nextCh) {
        case 0:
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        case u'/':
            fReaderMgr.getNextChar();
            isEmpty = true;
            // A '/' without '>' is reported, but the element still counts as empty, so no end tag
            // is awaited.
            if (!fReaderMgr.skippedChar(u'>')) emitError(XMLErrs::UnterminatedStartTag, elemName);
            return done();
        case u'>':
            fReaderMgr.getNextChar();
            return done();
        case u'<':
            // The '<' is left unread and the tag is treated as finished, so the next token begins
            // with that markup.
            emitError(XMLErrs::UnterminatedStartTag, elemName);
            return done();
        case u'"':
        case u'\'':
            emitError(XMLErrs::AttributeNameExpected);
            fReaderMgr.getNextChar();
            // A quoted string without a name is skipped as a whole; otherwise its content would be
            // read as further attributes.
            fReaderMgr.skipQuotedString(nextCh);
            fReaderMgr.skipPastSpaces();
            continue;
        default:
            break;
        }

        // Chosen when the first attribute turns up, so a tag without attributes does not touch the
        // lists.
        if (!attCount) selectAttrList(elemName);

        // The usual attribute goes in one step, straight from the buffer.
        XMLReader* const attReader = fReaderMgr.getCurrentReader();
        XMLReader::PlainAttribute plain;
        // Nothing is consumed until both calls succeed. If the attribute is of another kind or
        // repeats a name, the code below reads it again from its first character and emits the
        // errors.
        if (attReader->peekPlainAttribute(namespaces, plain) && takePlainAttribute(namespaces, plain, attCount)) {
            attReader->skipBufferedUnits(plain.length);
            ++attCount;
            continue;
        }

        // The attribute name.
        int attColon = -1;
        bool validName;
        fAttNameBuf.reset();
        if (namespaces)
            validName = fReaderMgr.getCurrentReader()->getQName(fAttNameBuf, &attColon);
        else
            validName = fReaderMgr.getCurrentReader()->getName(fAttNameBuf, false);
        if (!validName || fAttNameBuf.isEmpty()) {
            if (fAttNameBuf.isEmpty())
                emitError(XMLErrs::AttributeNameExpected);
            else
                emitError(XMLErrs::InvalidAttributeName, fAttNameBuf.getRawBuffer());
            // With no usable name the attributes cannot be matched up any more, so the rest of the
            // tag is skipped and the tag is dropped.
            fReaderMgr.skipPastChar(u'>');
            return StartTag_Dropped;
        }
        const XMLCh* const attName = fAttNameBuf.getRawBuffer();

        // Most tags write name="value": the sign right after the name.
        bool gotEq;
        if (fReaderMgr.getCurrentReader()->skippedChar(u'=')) {
            skipSpacesFast();
            gotEq = true;
        } else {
            gotEq = scanEq();
        }
        if (!gotEq) {
            emitError(XMLErrs::EqualSignExpected);
            const XMLCh stopCh = fReaderMgr.skipUntilInOrWS(u"'\"></");
            // After a missing '=' the stop character decides. At '>' or '/' the loop ends the tag,
            // at a quote or white space the value is still read, and anything else gives up the
            // tag.
            if (stopCh == u'>' || stopCh == u'/') continue;
            if (stopCh != u'\'' && stopCh != u'"' && !fReaderMgr.getCurrentReader()->isWhitespace(stopCh)) {
                if (stopCh == u'<') emitError(XMLErrs::UnterminatedStartTag, elemName);
                return StartTag_Dropped;
            }
        }

        // Duplicate raw names: hashes first, names only on equal hashes. A
        // tag with a single attribute needs no hash at all, so the first
        // one is hashed when the second arrives.
        if (attCount) {
            if (attCount == 1)
                setRawAttrHash(0, rawAttrHash(fAttrList->elementAt(0)->getQName()));
            const unsigned int attHash = rawAttrHash(attName, fAttNameBuf.getLen());
            for (XMLSize_t j = 0; j < attCount; ++j) {
                if (fRawAttrHashes->elementAt(j) == attHash &&
                    XMLString::equals(fAttrList->elementAt(j)->getQName(), attName)) {
                    emitError(XMLErrs::AttributeAlreadySpecifiedElement, attName, elemName);
                    // The repeated attribute still gets a record of its own; the flag just
                    // withholds the promise that the names are distinct.
                    duplicateSeen = true;
                    break;
                }
            }
            setRawAttrHash(attCount, attHash);
        }

        skipSpacesFast();
        if (!scanAttValue(attName, fAttValueBuf)) {
            emitError(XMLErrs::AttributeValueExpected);
            // If scanning goes on after this, the attribute is recorded with whatever fAttValueBuf
            // holds, which is nothing when the quote was missing.
            const XMLCh stopCh = fReaderMgr.skipUntilInOrWS(u"></");
            if (stopCh != u'>' && stopCh != u'/' && !fReaderMgr.getCurrentReader()->isWhitespace(stopCh)) {
                if (stopCh == u'<') emitError(XMLErrs::UnterminatedStartTag, elemName);
                return StartTag_Dropped;
            }
        }

        // Records are reused from tag to tag; most keep the name they had.
        XMLAttr* const curAtt = attrRecordAt(attCount);
        if (namespaces) {
            // The URI id is preliminary: prefixes can be resolved only when the whole tag has been
            // read, because a declaration may follow its use.
            if (!XMLString::equals(curAtt->getQName(), attName)) curAtt->getAttName()->setName(attName, 0);
            curAtt->setURIId(fEmptyNamespaceId);
        } else {
            // Without namespaces the whole name, colon included, is the local part. A record that
            // still has a prefix from earlier use needs renaming even if its raw name is the same.
            const XMLCh* const oldPrefix = curAtt->getPrefix();
            if ((oldPrefix && *oldPrefix) || !XMLString::equals(curAtt->getName(), attName))
                curAtt->getAttName()->setName(XMLUni::fgZeroLenString, attName, 0);
            curAtt->setURIId(0);
        }
        curAtt->setValue(fAttValueBuf.getRawBuffer());
        curAtt->setType(XMLAttDef::CData);
        curAtt->setSpecified(true);
        ++attCount;
    }
}

// Taken straight into scanAttributes, its only caller, once per attribute.
inline __attribute__((always_inline)) bool XMLScanner::takePlainAttribute(const bool namespaces,
                                                                          const XMLReader::PlainAttribute& att,
                                                                          const XMLSize_t attCount) {
    // Returns false solely for a repeated raw name, and before a record is touched, so that the
    // general path can read the attribute again and report it. Otherwise it fills the record, and
    // the caller consumes the text and raises the count.
    unsigned int attHash = 0;
    if (attCount) {
        if (attCount == 1)
            setRawAttrHash(0, rawAttrHash(fAttrList->elementAt(0)->getQName()));
        attHash = rawAttrHash(att.name, att.nameLen);
        for (XMLSize_t j = 0; j < attCount; ++j) {
            if (fRawAttrHashes->elementAt(j) == attHash &&
                fAttrList->elementAt(j)->getAttName()->rawNameEquals(att.name, att.nameLen))
                return false;
        }
    }

    // Records are reused from tag to tag; most keep the name they had.
    XMLAttr* const curAtt = attrRecordAt(attCount);
    QName* const attName = curAtt->getAttName();
    // The raw name alone does not decide it: "a:b" may be stored as prefix and local part, which
    // is wrong for a scan without namespaces.
    if (!attName->rawNameEquals(att.name, att.nameLen) || (!namespaces && *attName->getPrefix()))
        attName->setName(att.name, att.nameLen, att.colonPos, 0);
    curAtt->setURIId(namespaces ? fEmptyNamespaceId : 0);
    curAtt->setValue(att.value, att.valueLen);
    curAtt->setType(XMLAttDef::CData);
    curAtt->setSpecified(true);
    // The first attribute goes without a hash; it is worked out when a second one arrives, so a
    // tag with one attribute costs none.
    if (attCount) setRawAttrHash(attCount, attHash);
    return true;
}

unsigned int XMLScanner::declaredURIId(const XMLCh* const elemName, const XMLSize_t attIndex,
                                       const XMLCh* const value) {
    // The address of the name is the key, not its text, so a hit needs the same string object
    // again. Two names that share a slot just replace each other's entry, since the content is
    // verified below. The mask works only while kDeclaredURISlots is a power of two.
    const XMLSize_t key = (reinterpret_cast<XMLSize_t>(elemName) >> 3) * 31u + attIndex;
    unsigned int& slot = fDeclaredURIIds[key & (kDeclaredURISlots - 1)];
    const unsigned int cached = slot;
    // The pool may have been flushed or refilled since: an id counts only
    // while the pool still holds this very string under it.
    if (cached && fURIStringPool->exists(cached) && XMLString::equals(fURIStringPool->getValueForId(cached), value))
        return cached;
    const unsigned int uriId = fURIStringPool->addOrFind(value);
    slot = uriId;
    return uriId;
}

void XMLScanner::bindAttributeNamespacesOf(const XMLSize_t attCount, const XMLCh* const elemName) {
    fTagDeclaresPrefixes = false;
    // The count is used once and cleared, so a later tag that did not come through scanAttributes
    // cannot inherit it. If it equals attCount, the raw names are known to differ.
    const bool rawDistinct = fRawDistinctAttCount == attCount;
    fRawDistinctAttCount = 0;
    fUndeclaredAttrs->removeAllElements();
    bool allUnprefixed = true;
    // First pass: declarations are checked and bound, and attributes with ordinary prefixes are
    // set aside until the bindings of the tag are complete.
    for (XMLSize_t i = 0; i < attCount; ++i) {
        XMLAttr* const curAtt = fAttrList->elementAt(i);
        const XMLCh* const prefix = curAtt->getPrefix();
        const XMLCh* const local = curAtt->getName();
        if (prefix && *prefix) {
            allUnprefixed = false;
            // Only prefixes starting with "x" can be "xml" or "xmlns".
            if (prefix[0] != u'x') {
                fUndeclaredAttrs->addElement(curAtt);
            } else if (XMLString::equals(prefix, XMLUni::fgXMLString)) {
                curAtt->setURIId(fXMLNamespaceId);
            } else if (XMLString::equals(prefix, XMLUni::fgXMLNSString)) {
                const XMLCh* const value = curAtt->getValue();
                if (XMLString::equals(local, XMLUni::fgXMLNSString)) {
                    emitError(XMLErrs::XmlnsPrefixCannotBeBound);
                } else if (XMLString::equals(local, XMLUni::fgXMLString)) {
                    // Declaring "xml" is allowed when it is bound to its own namespace; another
                    // URI is an error.
                    if (!XMLString::equals(value, XMLUni::fgXMLURIName))
                        emitError(XMLErrs::XmlPrefixBoundToOtherNamespace);
                } else if (XMLString::equals(value, XMLUni::fgXMLNSURIName)) {
                    emitError(XMLErrs::XmlnsNamespaceCannotBeBound);
                } else if (XMLString::equals(value, XMLUni::fgXMLURIName)) {
                    emitError(XMLErrs::XmlNamespaceBoundToOtherPrefix);
                }
                // An empty URI takes a prefix binding away, which version 1.0 forbids and 1.1
                // allows. The default namespace may be emptied in both.
                if (!*value && fXMLVersion == XMLReader::Version1_0)
                    emitError(XMLErrs::InvalidNamespaceValuePrefixNamespaceMapping, curAtt->getQName());
                // For xmlns:p the local name "p" is the prefix being declared. The binding is made
                // even after an error above, so names that use it do not each cause a further one.
                fElemStack.addPrefix(local, declaredURIId(elemName, i, value));
                fTagDeclaresPrefixes = true;
                curAtt->setURIId(fXMLNSNamespaceId);
            } else {
                fUndeclaredAttrs->addElement(curAtt);
            }
        } else if (local[0] == u'x' && XMLString::equals(local, XMLUni::fgXMLNSString)) {
            const XMLCh* const value = curAtt->getValue();
            if (XMLString::equals(value, XMLUni::fgXMLNSURIName))
                emitError(XMLErrs::XmlnsNamespaceCannotBeBound);
            else if (XMLString::equals(value, XMLUni::fgXMLURIName))
                emitError(XMLErrs::XmlNamespaceBoundToOtherPrefix);
            // The default namespace is stored under the empty prefix, where mapEmptyPrefixToURI
            // looks for it. The attribute itself keeps the URI id that it was given when read.
            fElemStack.addPrefix(XMLUni::fgZeroLenString, declaredURIId(elemName, i, value));
            fTagDeclaresPrefixes = true;
        }
    }

    // Prefixes resolve against every binding of the tag, also later ones.
    // None of them is "xml" or "xmlns". A record keeps the prefix pool id
    // of its prefix while the prefix stays, so mostly the lookup goes by id.
    const XMLSize_t unresolved = fUndeclaredAttrs->size();
    for (XMLSize_t i = 0; i < unresolved; ++i) {
        XMLAttr* const curAtt = fUndeclaredAttrs->elementAt(i);
        curAtt->setURIId(resolveNamePrefix(*curAtt->getAttName(), ElemStack::Mode_Attribute));
    }

    bool toUseHashTable = false;
    setAttrDupChkRegistry(attCount, toUseHashTable);
    if (toUseHashTable) {
        for (XMLSize_t i = 0; i < attCount; ++i) {
            XMLAttr* const curAtt = fAttrList->elementAt(i);
            const XMLCh* const local = curAtt->getName();
            const int uriId = static_cast<int>(curAtt->getURIId());
            // Local name and URI id together are the key. The key points at the record's own name,
            // so the table is good for this tag only and is emptied by setAttrDupChkRegistry
            // before the next use.
            if (fAttrDupChkRegistry->containsKey(local, uriId))
                emitError(XMLErrs::AttributeAlreadySpecifiedElement, local, elemName);
            fAttrDupChkRegistry->put((void*)local, uriId, curAtt);
        }
    } else if (allUnprefixed) {
        // Unprefixed attributes are all in no namespace and their local
        // names are their raw names, whose hashes are at hand. When the
        // scan found no two raw names equal there is nothing to look for.
        if (!rawDistinct) {
            for (XMLSize_t k = 1; k < attCount; ++k) {
                const unsigned int hashK = fRawAttrHashes->elementAt(k);
                for (XMLSize_t j = 0; j < k; ++j) {
                    if (fRawAttrHashes->elementAt(j) == hashK &&
                        XMLString::equals(fAttrList->elementAt(j)->getName(), fAttrList->elementAt(k)->getName())) {
                        emitError(XMLErrs::AttributeAlreadySpecifiedElement, fAttrList->elementAt(k)->getName(),
                                  elemName);
                        break;
                    }
                }
            }
        }
    } else {
        // Different raw names can still mean the same attribute: p:a and q:a clash when both
        // prefixes are bound to one URI. The ids are compared first because that is cheaper than
        // comparing names.
        for (XMLSize_t k = 1; k < attCount; ++k) {
            const XMLAttr* const attK = fAttrList->elementAt(k);
            const unsigned int uriK = attK->getURIId();
            const XMLCh* const localK = attK->getName();
            for (XMLSize_t j = 0; j < k; ++j) {
                const XMLAttr* const attJ = fAttrList->elementAt(j);
                if (attJ->getURIId() == uriK && XMLString::equals(attJ->getName(), localK)) {
                    emitError(XMLErrs::AttributeAlreadySpecifiedElement, localK, elemName);
                    break;
                }
            }
        }
    }
}

// The fast path demands the reader of the start tag, so it needs no test for tags in different
// entities. It consumes nothing unless the name and '>' both match, so the slow path can start
// from the same position.
bool XMLScanner::scanEndTagName(const XMLCh* const rawName, const XMLSize_t nameLen,
                                const XMLSize_t startReaderNum) {
    // Mostly the name and '>' follow at once, in the buffer of the reader
    // the start tag came from.
    if (nameLen && curReaderNum() == startReaderNum &&
        fReaderMgr.getCurrentReader()->skippedNameAndClose(rawName, nameLen))
        return true;
    return scanEndTagNameSlow(rawName, startReaderNum);
}

bool XMLScanner::scanEndTagNameSlow(const XMLCh* const rawName, const XMLSize_t startReaderNum) {
    const XMLSize_t nameLen = XMLString::stringLen(rawName);
    // A name that fits well into one character buffer is compared in one go.
    const bool matched = nameLen < XMLReader::kCharBufSize / 4
                             ? fReaderMgr.skippedString(rawName)
                             : fReaderMgr.skippedStringLong(rawName);
    // Another name, as in "</b>" for "a", is reported and the tag skipped. For "</ab>" the
    // comparison with "a" succeeds on the first letter, and the missing '>' is what gets reported
    // below.
    if (!matched) {
        emitError(XMLErrs::ExpectedEndTag, rawName);
        fReaderMgr.skipPastChar(u'>');
        return false;
    }
    // Reported without giving up the tag: the name matched, so the element can still be closed and
    // true is returned.
    if (curReaderNum() != startReaderNum) emitError(XMLErrs::StartEndTagsDifferentEntities);
    skipSpacesFast();
    if (!fReaderMgr.skippedChar(u'>')) emitError(XMLErrs::UnterminatedEndTag, rawName);
    return true;
}

bool XMLScanner::readCDSection(XMLBuffer& toFill) {
    // The '[' after the keyword may not be preceded by spaces, but after the error it is looked
    // for once more behind them. False means that no section was read.
    if (!fReaderMgr.skippedChar(u'[')) {
        emitError(XMLErrs::Expected6);
        fReaderMgr.skipPastSpaces();
        if (!fReaderMgr.skippedChar(u'[')) return false;
    }

    // Cleared at the first invalid character, so binary data in a section gives one error and not
    // one for each unit. Surrogates are not checked after that either.
    bool checking = true;
    bool gotLeadingSurrogate = false;
    while (true) {
        XMLCh nextCh;
        XMLReader* const reader = fReaderMgr.getCurrentReader();
        // The current reader is asked directly, and the reader manager only when that one has no
        // more characters.
        if (!reader->getNextChar(nextCh)) nextCh = fReaderMgr.getNextChar();
        if (!nextCh) {
            emitError(XMLErrs::UnterminatedCDATASection);
            ThrowXMLwithMemMgr(UnexpectedEOFException, XMLExcepts::UnexpectedEndInput, fMemoryManager);
        }
        // A ']' that does not begin the end of the section is data. In "x]]]>" the first one is
        // followed by "]]" and is appended; the second is followed by "]>" and ends it, which
        // leaves "x]".
        if (nextCh == u']' && fReaderMgr.skippedString(gCDataTail)) {
            if (gotLeadingSurrogate) emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
            return true;
        }
        if (checking && !checkDataUnit(nextCh, gotLeadingSurrogate)) {
            emitInvalidCharError(XMLErrs::InvalidCharacter0x, nextCh);
            checking = false;
        }
        toFill.append(nextCh);
    }
}

void XMLScanner::readCharData(XMLBuffer& toUse) {
    // Bulk moves append whole reader buffers; they need a limit that holds one.
    const bool bulk = fBufferSize >= XMLReader::kCharBufSize;
    // The usual run: plain characters and line feeds up to markup that is
    // buffered already, so no entity can end in between. Such a run goes to
    // the handlers straight from the reader's buffer.
    if (bulk && toUse.isEmpty()) {
        XMLReader* const reader = fReaderMgr.getCurrentReader();
        XMLSize_t len;
        // The pointer leads into the reader's buffer and holds until the next read. The test for
        // '<' does not refill, so the run can be sent from there without a copy.
        const XMLCh* const run = reader->takePlainContentLines(len);
        if (len) {
            if (reader->nextBufferedUnitIs(u'<')) {
                sendCharRun(run, len);
                return;
            }
            // The text goes on beyond this run, and reading further may overwrite the buffer, so
            // the run has to be copied first.
            toUse.append(run, len);
        }
    }

    // From here on the end of an entity arrives as an exception, caught below, so that the text
    // before it can be sent before the handler hears that the entity ended.
    ThrowEOEJanitor janEOE(&fReaderMgr, true);
    // State of a "]]>" sequence: 0 nothing, 1 after "]", 2 after "]]".
    int bracketState = 0;
    bool gotLeadingSurrogate = false;

    while (true) {
        try {
            while (true) {
                // The bulk move checks neither brackets nor surrogates, so it is used only when
                // nothing is pending. After "]]" it might carry off the '>' that has to be
                // reported.
                if (bulk && bracketState == 0 && !gotLeadingSurrogate) fReaderMgr.movePlainContentLines(toUse);

                XMLCh nextCh;
                // False means a '<', which stays unread for senseNextToken, or the end of input.
                // Both end the text.
                if (!fReaderMgr.getNextCharIfNot(u'<', nextCh)) break;

                // Line ends between markup need none of the checks below.
                if (nextCh == 0x0A) {
                    bracketState = 0;
                    if (gotLeadingSurrogate) {
                        emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                        gotLeadingSurrogate = false;
                    }
                    toUse.append(nextCh);
                    continue;
                }

                if (nextCh == u'&') {
                    // The text so far is sent before the reference is looked at, so the handler
                    // receives it ahead of the events that an entity brings.
                    sendCharData(toUse);
                    XMLCh secondCh = 0;
                    bool escaped = false;
                    EntityExpRes res;
                    {
                        // Switched off while the reference itself is read and restored at the end
                        // of the block, so the end of an entity is not signalled in the middle of
                        // a name.
                        ThrowEOEJanitor janRef(&fReaderMgr, false);
                        res = scanEntityRef(false, nextCh, secondCh, escaped);
                    }
                    if (res != EntityExp_Returned) {
                        gotLeadingSurrogate = false;
                        continue;
                    }
                    if (gotLeadingSurrogate) {
                        emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
                        gotLeadingSurrogate = false;
                    }
                    // A character from a reference cannot be part of the forbidden sequence, so
                    // "]]&gt;" is accepted.
                    bracketState = 0;
                    toUse.append(nextCh);
                    if (secondCh) toUse.append(secondCh);
                    continue;
                }

                if (!checkDataUnit(nextCh, gotLeadingSurrogate))
                    emitInvalidCharError(XMLErrs::InvalidCharacter0x, nextCh);

                if (nextCh == u']') {
                    // Stays at 2 for further brackets, so "]]]>" is found as well as "]]>".
                    if (bracketState < 2) ++bracketState;
                } else {
                    if (nextCh == u'>' && bracketState == 2) emitError(XMLErrs::CDATAEndInCharacterData);
                    bracketState = 0;
                }
                toUse.append(nextCh);
            }
            break;
        } catch (const EndOfEntityException& toCatch) {
            // Sent first so that the entity's own text lies before its end event. The loop then
            // goes on in the parent entity, with fresh text in the buffer.
            sendCharData(toUse);
            if (fDocHandler) fDocHandler->endEntityReference(toCatch.getEntity());
        }
    }

    if (gotLeadingSurrogate) emitError(XMLErrs::LeadingSurrogateNotFollowedByTrailing);
    sendCharData(toUse);
}

// ---------------------------------------------------------------------------
// Whole documents and progressive parsing, shared by every scanner
// ---------------------------------------------------------------------------
void XMLScanner::scanWholeDocument(const InputSource& src) {
    // Tokens of a progressive scan that is still open become invalid here, because both ways of
    // scanning share the readers and the element stack.
    ++fSequenceId;
    guardedScan(
        [&]() {
            scanReset(src);
            if (fDocHandler) fDocHandler->startDocument();
            scanProlog();
            if (fReaderMgr.atEOF()) {
                emitError(XMLErrs::EmptyXMLDocument);
            } else if (scanContent()) {
                endOfRoot();
                scanMiscellaneous();
            }
            // Also reached after an empty document or an unclosed root when emitError returned, so
            // each startDocument that gets this far has its counterpart.
            if (fDocHandler) fDocHandler->endDocument();
            return true;
        },
        false, false);
}

bool XMLScanner::scanNextToken(XMLPScanToken& token) {
    // Thrown outside guardedScan, so a misuse reaches the caller as an exception and is not
    // reported as an error in the document.
    if (!isLegalToken(token))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::CallScanNextIllegalPoint, fMemoryManager);

    return guardedScan(
        [&]() {
            bool inMarkup = false;
            try {
                XMLSize_t orgReader = 0;
                const XMLTokens curToken = senseNextToken(orgReader);
                // The input ended inside the content, or a further call came after the document
                // was finished; just the first case leaves elements on the stack and is reported.
                if (curToken == Token_EOF) {
                    if (!fElemStack.isEmpty()) reportUnclosedElement();
                    return false;
                }
                inMarkup = curToken != Token_CharData;
                bool gotData = true;
                scanContentToken(curToken, orgReader, gotData);
                // The token that ends the root also brings the rest of the document with it, up to
                // endDocument. This call still returns true.
                if (!gotData) {
                    endOfRoot();
                    scanMiscellaneous();
                    if (fDocHandler) fDocHandler->endDocument();
                }
            } catch (const EndOfEntityException& toCatch) {
                // Works as in scanContent. The end of an entity counts as a step of its own, so
                // the call returns true without having delivered a token.
                if (inMarkup) emitError(XMLErrs::PartialMarkupEntityValue);
                if (fDocHandler) fDocHandler->endEntityReference(toCatch.getEntity());
            }
            return true;
        },
        true, true);
}

}  // namespace tavrinc_3_3
