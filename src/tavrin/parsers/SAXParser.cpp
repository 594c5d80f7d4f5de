/*
 * Feeds a scanner's document and DTD events to SAX 1 handlers and to a list of advanced handlers,
 * and forwards settings and parse requests to that scanner. A parse enters through SAXFrontEnd
 * with the shared in-progress flag; the scanner then calls back into this object, which passes
 * each event to the document handler first and to the advanced handlers after it. The element
 * depth, raised by start tags and lowered by end tags, decides whether text is passed on. The
 * scanner is connected to this object only while some handler wants its events, so the setters
 * that add or drop handlers also keep that connection up to date. Text, start tags and end tags
 * have a short path for a lone document handler and a full path for the other cases.
 */
#include <cstring>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/internal/AdvDocHandlerList.hpp>
#include <tavrin/internal/SAXFrontEnd.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/parsers/SAXParser.hpp>
#include <tavrin/sax/DTDHandler.hpp>
#include <tavrin/sax/DocumentHandler.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

namespace tavrinc_3_3 {

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
SAXParser::SAXParser(XMLValidator* const valToAdopt, MemoryManager* const manager, XMLGrammarPool* const gramPool)
    : SAXFrontEnd::ScannerCallbacks(manager ? manager : XMLPlatformUtils::fgMemoryManager),
      fParseInProgress(false),
      fElemDepth(0),
      fAdvDHCount(0),
      fAdvDHListSize(32),
      fDocHandler(nullptr),
      fDTDHandler(nullptr),
      fPSVIHandler(nullptr),
      fAdvDHList(nullptr),
      fScanner(nullptr),
      fGrammarResolver(nullptr),
      fURIStringPool(nullptr),
      fValidator(valToAdopt),
      fGrammarPool(gramPool),
      fElemQNameBuf(1023, fMemoryManager) {
    // A destructor does not run for an object whose constructor throws, so whatever initialize had
    // already created is released here before the exception goes on to the caller.
    try {
        initialize();
    } catch (...) {
        // All owned pointers were set to null in the initializer list, so this works no matter how
        // far initialize got.
        cleanUp();
        throw;
    }
}

SAXParser::~SAXParser() { cleanUp(); }

// The steps build on each other: the resolver supplies the string pool, and the scanner needs both
// the resolver and the pool. The memory manager was handed to the ScannerCallbacks base, which is
// constructed before the members, so it is ready for use here.
void SAXParser::initialize() {
    fGrammarResolver = new (fMemoryManager) GrammarResolver(fGrammarPool, fMemoryManager);
    // The pool is borrowed from the resolver and lives no longer than it, which is why cleanUp
    // does not delete it.
    fURIStringPool = fGrammarResolver->getStringPool();

    // The validator given to the constructor, which may be null, is handed over to the scanner
    // here; from then on this class does not delete it.
    fScanner = XMLScannerResolver::getDefaultScanner(fValidator, fGrammarResolver, fMemoryManager);
    fScanner->setURIStringPool(fURIStringPool);

    // Room for the initial capacity of 32 handler pointers, which is 256 bytes where a pointer
    // takes 8. The size is counted in pointers in fAdvDHListSize and turned into bytes only for
    // the call.
    fAdvDHList =
        static_cast<XMLDocumentHandler**>(fMemoryManager->allocate(fAdvDHListSize * sizeof(XMLDocumentHandler*)));
    // Raw memory from the manager is not initialized; the slots start out as null.
    std::memset(fAdvDHList, 0, fAdvDHListSize * sizeof(XMLDocumentHandler*));
}

// Shared by the destructor and by the constructor's failure path, so each pointer may still be
// null. Pointers are cleared after release so that a repeated call finds nothing left to free.
void SAXParser::cleanUp() {
    // The scanner goes first because it was given the resolver and the resolver's string pool, and
    // must not be left holding pointers to deleted objects.
    delete fScanner;
    fScanner = nullptr;
    delete fGrammarResolver;
    fGrammarResolver = nullptr;
    // Only the array belongs to the parser; the advanced handlers it points to stay with whoever
    // installed them.
    if (fAdvDHList) fMemoryManager->deallocate(fAdvDHList);
    fAdvDHList = nullptr;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------
void SAXParser::setDocumentHandler(DocumentHandler* const handler) {
    // The scanner gets this object, not the handler, as its document handler. Passing null
    // disconnects the scanner only when no advanced handler is left: with two of them installed,
    // events keep coming for those two.
    fDocHandler = handler;
    if (handler)
        fScanner->setDocHandler(this);
    else if (!fAdvDHCount)
        fScanner->setDocHandler(nullptr);
}

// DTD events have a single consumer, so the connection to the scanner simply follows whether a
// handler is set.
void SAXParser::setDTDHandler(DTDHandler* const handler) {
    fDTDHandler = handler;
    fScanner->setDocTypeHandler(handler ? this : nullptr);
}

// Both kinds of resolver are kept in fResolvers, and the scanner is connected again after either
// one changes, so that it works with the current choice.
void SAXParser::setEntityResolver(EntityResolver* const resolver) {
    fResolvers.setEntityResolver(resolver);
    fResolvers.connect(fScanner, this);
}

void SAXParser::setXMLEntityResolver(XMLEntityResolver* const resolver) {
    fResolvers.setXMLEntityResolver(resolver);
    fResolvers.connect(fScanner, this);
}

// The handler is kept for getErrorHandler, while the scanner is connected by way of this object.
void SAXParser::setErrorHandler(ErrorHandler* const handler) {
    fErrorHandler = handler;
    SAXFrontEnd::connectErrorHandler(fScanner, this, handler);
}

// Unlike the document and DTD handlers, this one is given to the scanner directly, so its events
// do not pass through this class.
void SAXParser::setPSVIHandler(PSVIHandler* const handler) {
    fPSVIHandler = handler;
    fScanner->setPSVIHandler(handler);
}

// The list, its count and its capacity go to append together with the memory manager that
// allocated the array. The scanner is connected afterwards in any case, since there may have been
// no document handler to do so before.
void SAXParser::installAdvDocHandler(XMLDocumentHandler* const toInstall) {
    AdvDocHandlerList::append(fAdvDHList, fAdvDHCount, fAdvDHListSize, toInstall, fMemoryManager);
    fScanner->setDocHandler(this);
}

// Returns false, with the scanner's connection untouched, when the handler could not be removed
// from the list.
bool SAXParser::removeAdvDocHandler(XMLDocumentHandler* const toRemove) {
    if (!AdvDocHandlerList::remove(fAdvDHList, fAdvDHCount, toRemove)) return false;
    // The count is read after the removal. Taking out the last advanced handler disconnects the
    // scanner only if no document handler still needs the events.
    if (!fAdvDHCount && !fDocHandler) fScanner->setDocHandler(nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// Scanner settings
// ---------------------------------------------------------------------------
XMLValidator* SAXParser::getValidator() const { return fScanner->getValidator(); }

// The two enumerations are matched by name and not by cast, so their numeric values need not
// agree. A scheme that is neither always nor never is reported as Val_Auto.
SAXParser::ValSchemes SAXParser::getValidationScheme() const {
    const XMLScanner::ValSchemes scheme = fScanner->getValidationScheme();
    if (scheme == XMLScanner::Val_Always) return Val_Always;
    if (scheme == XMLScanner::Val_Never) return Val_Never;
    return Val_Auto;
}

// The settings are read from the scanner at each call and no copy is kept here, so a change made
// directly on the object returned by getScanner is seen as well.
bool SAXParser::getDoSchema() const { return fScanner->getDoSchema(); }
bool SAXParser::getValidationSchemaFullChecking() const { return fScanner->getValidationSchemaFullChecking(); }
bool SAXParser::getIdentityConstraintChecking() const { return fScanner->getIdentityConstraintChecking(); }
XMLSize_t SAXParser::getErrorCount() const { return fScanner->getErrorCount(); }
bool SAXParser::getDoNamespaces() const { return fScanner->getDoNamespaces(); }
bool SAXParser::getExitOnFirstFatalError() const { return fScanner->getExitOnFirstFatal(); }
bool SAXParser::getValidationConstraintFatal() const { return fScanner->getValidationConstraintFatal(); }
const XMLCh* SAXParser::getExternalSchemaLocation() const { return fScanner->getExternalSchemaLocation(); }
const XMLCh* SAXParser::getExternalNoNamespaceSchemaLocation() const {
    return fScanner->getExternalNoNamespaceSchemaLocation();
}
SecurityManager* SAXParser::getSecurityManager() const { return fScanner->getSecurityManager(); }
XMLSize_t SAXParser::getLowWaterMark() const { return fScanner->getLowWaterMark(); }
bool SAXParser::getLoadExternalDTD() const { return fScanner->getLoadExternalDTD(); }
bool SAXParser::getLoadSchema() const { return fScanner->getLoadSchema(); }
bool SAXParser::isCachingGrammarFromParse() const { return fScanner->isCachingGrammarFromParse(); }
bool SAXParser::isUsingCachedGrammarInParse() const { return fScanner->isUsingCachedGrammarInParse(); }
bool SAXParser::getCalculateSrcOfs() const { return fScanner->getCalculateSrcOfs(); }
bool SAXParser::getStandardUriConformant() const { return fScanner->getStandardUriConformant(); }
bool SAXParser::getGenerateSyntheticAnnotations() const { return fScanner->getGenerateSyntheticAnnotations(); }
bool SAXParser::getValidateAnnotations() const { return fScanner->getValidateAnnotations(); }
bool SAXParser::getIgnoreCachedDTD() const { return fScanner->getIgnoreCachedDTD(); }
bool SAXParser::getIgnoreAnnotations() const { return fScanner->getIgnoreAnnotations(); }
bool SAXParser::getDisableDefaultEntityResolution() const { return fScanner->getDisableDefaultEntityResolution(); }
bool SAXParser::getSkipDTDValidation() const { return fScanner->getSkipDTDValidation(); }
bool SAXParser::getHandleMultipleImports() const { return fScanner->getHandleMultipleImports(); }
bool SAXParser::getDisallowDoctype() const { return fScanner->getDisallowDTD(); }
// This lookup goes to the grammar resolver, which stays the same object when useScanner puts
// another scanner in place; getRootGrammar below asks the scanner.
Grammar* SAXParser::getGrammar(const XMLCh* const nameSpaceKey) { return fGrammarResolver->getGrammar(nameSpaceKey); }
Grammar* SAXParser::getRootGrammar() { return fScanner->getRootGrammar(); }
const XMLCh* SAXParser::getURIText(unsigned int uriId) const { return fScanner->getURIText(uriId); }
XMLFilePos SAXParser::getSrcOffset() const { return fScanner->getSrcOffset(); }

// The reverse of getValidationScheme: whatever is neither Val_Never nor Val_Always becomes the
// scanner's automatic scheme.
void SAXParser::setValidationScheme(const ValSchemes newScheme) {
    if (newScheme == Val_Never)
        fScanner->setValidationScheme(XMLScanner::Val_Never);
    else if (newScheme == Val_Always)
        fScanner->setValidationScheme(XMLScanner::Val_Always);
    else
        fScanner->setValidationScheme(XMLScanner::Val_Auto);
}

void SAXParser::setDoSchema(const bool newState) { fScanner->setDoSchema(newState); }
void SAXParser::setValidationSchemaFullChecking(const bool schemaFullChecking) {
    fScanner->setValidationSchemaFullChecking(schemaFullChecking);
}
void SAXParser::setIdentityConstraintChecking(const bool identityConstraintChecking) {
    fScanner->setIdentityConstraintChecking(identityConstraintChecking);
}
void SAXParser::setDoNamespaces(const bool newState) { fScanner->setDoNamespaces(newState); }
void SAXParser::setExitOnFirstFatalError(const bool newState) { fScanner->setExitOnFirstFatal(newState); }
void SAXParser::setValidationConstraintFatal(const bool newState) { fScanner->setValidationConstraintFatal(newState); }
void SAXParser::setExternalSchemaLocation(const XMLCh* const schemaLocation) {
    fScanner->setExternalSchemaLocation(schemaLocation);
}
void SAXParser::setExternalSchemaLocation(const char* const schemaLocation) {
    fScanner->setExternalSchemaLocation(schemaLocation);
}
void SAXParser::setExternalNoNamespaceSchemaLocation(const XMLCh* const noNamespaceSchemaLocation) {
    fScanner->setExternalNoNamespaceSchemaLocation(noNamespaceSchemaLocation);
}
void SAXParser::setExternalNoNamespaceSchemaLocation(const char* const noNamespaceSchemaLocation) {
    fScanner->setExternalNoNamespaceSchemaLocation(noNamespaceSchemaLocation);
}
void SAXParser::setSecurityManager(SecurityManager* const securityManager) {
    // The check comes before the change, so a refused call leaves the scanner with the manager it
    // had.
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    fScanner->setSecurityManager(securityManager);
}
void SAXParser::setLowWaterMark(XMLSize_t lwm) { fScanner->setLowWaterMark(lwm); }
void SAXParser::setLoadExternalDTD(const bool newState) { fScanner->setLoadExternalDTD(newState); }
void SAXParser::setLoadSchema(const bool newState) { fScanner->setLoadSchema(newState); }
void SAXParser::cacheGrammarFromParse(const bool newState) {
    fScanner->cacheGrammarFromParse(newState);
    // Caching implies use. Turning caching off leaves the use of cached grammars as it was; that
    // takes a separate call to useCachedGrammarInParse.
    if (newState) fScanner->useCachedGrammarInParse(true);
}
void SAXParser::useCachedGrammarInParse(const bool newState) {
    // Keeps the rule that caching implies use. To switch both off, call
    // cacheGrammarFromParse(false) first and useCachedGrammarInParse(false) second; in the other
    // order the first call is ignored and use stays on.
    if (newState || !fScanner->isCachingGrammarFromParse()) fScanner->useCachedGrammarInParse(newState);
}
void SAXParser::setCalculateSrcOfs(const bool newState) { fScanner->setCalculateSrcOfs(newState); }
void SAXParser::setStandardUriConformant(const bool newState) { fScanner->setStandardUriConformant(newState); }
void SAXParser::setGenerateSyntheticAnnotations(const bool newValue) {
    fScanner->setGenerateSyntheticAnnotations(newValue);
}
void SAXParser::setValidateAnnotations(const bool newValue) { fScanner->setValidateAnnotations(newValue); }
void SAXParser::setIgnoreCachedDTD(const bool newValue) { fScanner->setIgnoredCachedDTD(newValue); }
void SAXParser::setIgnoreAnnotations(const bool newValue) { fScanner->setIgnoreAnnotations(newValue); }
void SAXParser::setDisableDefaultEntityResolution(const bool newValue) {
    fScanner->setDisableDefaultEntityResolution(newValue);
}
void SAXParser::setSkipDTDValidation(const bool newValue) { fScanner->setSkipDTDValidation(newValue); }
void SAXParser::setHandleMultipleImports(const bool newValue) { fScanner->setHandleMultipleImports(newValue); }
void SAXParser::setDisallowDoctype(const bool newState) { fScanner->setDisallowDTD(newState); }
void SAXParser::setInputBufferSize(const XMLSize_t bufferSize) { fScanner->setInputBufferSize(bufferSize); }

void SAXParser::useScanner(const XMLCh* const scannerName) {
    // A handler may call this during the parse; the scanner in use must
    // not be deleted under it.
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    // The new scanner is given the same resolver and string pool, so grammars and URI ids remain
    // shared with this object. On success the parser drops its own note of the validator;
    // getValidator is not affected, as it asks the scanner.
    if (SAXFrontEnd::replaceScanner(fScanner, scannerName, fGrammarResolver, fURIStringPool, fMemoryManager))
        fValidator = nullptr;
}

void SAXParser::setValidator(XMLValidator* valueToAdopt) {
    // The scanner deletes the validator it replaces; not while it is in use.
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    // Reached only when no parse is running, so a refused call changes neither this pointer nor
    // the scanner.
    fValidator = valueToAdopt;
    fScanner->setValidator(valueToAdopt);
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
void SAXParser::parse(const InputSource& source) {
    // The overloads differ only in how the document is named. The in-progress flag is handed over
    // with the scanner; it is the same flag that throwIfParsing tests when a handler calls
    // useScanner, setValidator or setSecurityManager from inside a callback.
    SAXFrontEnd::parse(fScanner, fParseInProgress, source, fMemoryManager);
}

void SAXParser::parse(const XMLCh* const systemId) {
    SAXFrontEnd::parse(fScanner, fParseInProgress, systemId, fMemoryManager);
}

void SAXParser::parse(const char* const systemId) {
    SAXFrontEnd::parse(fScanner, fParseInProgress, systemId, fMemoryManager);
}

// Begins a parse that the caller drives step by step. The token filled here is the one to pass to
// parseNext for the following steps, or to parseReset to give the parse up.
bool SAXParser::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, systemId, toFill, fMemoryManager);
}

bool SAXParser::parseFirst(const char* const systemId, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, systemId, toFill, fMemoryManager);
}

bool SAXParser::parseFirst(const InputSource& source, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, source, toFill, fMemoryManager);
}

// The token must come from a parseFirst on this parser, because the scanner now in use is the one
// asked to continue with it.
bool SAXParser::parseNext(XMLPScanToken& token) { return fScanner->scanNext(token); }

void SAXParser::parseReset(XMLPScanToken& token) { fScanner->scanReset(token); }

// Reads a grammar without parsing a document. It takes the same in-progress flag as parse, since
// both work with the one scanner.
Grammar* SAXParser::loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType, const bool toCache) {
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, source, grammarType, toCache, fMemoryManager);
}

Grammar* SAXParser::loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                                const bool toCache) {
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, systemId, grammarType, toCache, fMemoryManager);
}

Grammar* SAXParser::loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                                const bool toCache) {
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, systemId, grammarType, toCache, fMemoryManager);
}

// Both the scanner and the resolver are passed, as each of them works with the grammars being
// dropped.
void SAXParser::resetCachedGrammarPool() {
    SAXFrontEnd::resetCachedGrammarPool(fScanner, fGrammarResolver, fParseInProgress, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Document events
// ---------------------------------------------------------------------------
inline const XMLCh* SAXParser::elementName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName) {
    // Without namespace processing a colon has no special meaning, so the name is reported as it
    // was written.
    if (!fScanner->getDoNamespaces()) return elemDecl.getFullName();
    // No prefix means there is nothing to put before the local name. The null test must come
    // before the test for an empty string.
    if (!prefixName || !*prefixName) return elemDecl.getBaseName();
    // The scanners pass the element name's own prefix, so the name the
    // declaration holds is the qualified name; only another prefix needs
    // the name built.
    const XMLCh* const declPrefix = elemDecl.getElementName()->getPrefix();
    // Comparing the pointers first saves the string comparison when both are the same string. For
    // a declaration holding a:item, prefix a returns the stored a:item, while prefix b goes on to
    // build b:item.
    if (prefixName == declPrefix || XMLString::equals(prefixName, declPrefix)) return elemDecl.getFullName();
    // set replaces the earlier contents, and the two appends add to it. The result lives in the
    // one shared buffer, so it holds only until the next name is built; callers pass it straight
    // to a callback and do not keep it.
    fElemQNameBuf.set(prefixName);
    fElemQNameBuf.append(u':');
    fElemQNameBuf.append(elemDecl.getBaseName());
    return fElemQNameBuf.getRawBuffer();
}

void SAXParser::docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) {
    // Without advanced handlers the text goes straight on.
    if (TAVRIN_SAX_LIKELY(!fAdvDHCount)) {
        // The depth is 0 before the root's start tag and after its end tag, so a document handler
        // gets character data only from within an element.
        if (fDocHandler && fElemDepth) fDocHandler->characters(chars, length);
        return;
    }
    docCharactersInFull(chars, length, cdataSection);
}

// Kept out of line so that the common path in docCharacters stays small. Advanced handlers get the
// text at any depth and also learn whether it came from a CDATA section, which the SAX 1
// characters callback cannot tell.
TAVRIN_SAX_NOINLINE void SAXParser::docCharactersInFull(const XMLCh* const chars, const XMLSize_t length,
                                                        const bool cdataSection) {
    if (fDocHandler && fElemDepth) fDocHandler->characters(chars, length);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docCharacters(chars, length, cdataSection);
}

// The SAX 1 document handler has no callback for comments, so only advanced handlers hear of them.
void SAXParser::docComment(const XMLCh* const commentText) {
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docComment(commentText);
}

void SAXParser::docPI(const XMLCh* const target, const XMLCh* const data) {
    // There is no depth test here, unlike for text: processing instructions before or after the
    // root element are reported too.
    if (fDocHandler) fDocHandler->processingInstruction(target, data);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docPI(target, data);
}

void SAXParser::endDocument() {
    if (fDocHandler) fDocHandler->endDocument();
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endDocument();
}

void SAXParser::endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                           const XMLCh* const prefixName) {
    // The element depth only gates text, which needs no guard here: an
    // end tag always follows its start tag.
    if (TAVRIN_SAX_LIKELY(!fAdvDHCount && fDocHandler && fElemDepth)) {
        // The depth is known to be above 0 from the condition, so it can be lowered without
        // another test.
        --fElemDepth;
        fDocHandler->endElement(elementName(elemDecl, prefixName));
        return;
    }
    endElementInFull(elemDecl, uriId, isRoot, prefixName);
}

// Takes the end tags that the short path declines: those with advanced handlers installed, without
// a document handler, or at depth 0.
TAVRIN_SAX_NOINLINE void SAXParser::endElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                     const bool isRoot, const XMLCh* const prefixName) {
    if (fDocHandler) fDocHandler->endElement(elementName(elemDecl, prefixName));
    // The depth is unsigned: lowering it from 0 would wrap round to the largest value, and text
    // outside the root would then pass the depth test.
    if (fElemDepth) --fElemDepth;
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endElement(elemDecl, uriId, isRoot, prefixName);
}

void SAXParser::endEntityReference(const XMLEntityDecl& entDecl) {
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endEntityReference(entDecl);
}

void SAXParser::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) {
    // Outside the root element this whitespace is dropped for the advanced handlers as well,
    // whereas docCharacters applies the depth only to the document handler.
    if (!fElemDepth) return;
    if (fDocHandler) fDocHandler->ignorableWhitespace(chars, length);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->ignorableWhitespace(chars, length, cdataSection);
}

void SAXParser::resetDocument() {
    if (fDocHandler) fDocHandler->resetDocument();
    // A parse that stopped partway can leave the depth above 0; without this the next document's
    // text would be let through before its root element.
    fElemDepth = 0;
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->resetDocument();
}

void SAXParser::startDocument() {
    if (fDocHandler) {
        // SAX requires the locator to be set before startDocument. It is fetched anew for each
        // document because useScanner may have changed the scanner in between.
        fDocHandler->setDocumentLocator(fScanner->getLocator());
        fDocHandler->startDocument();
    }
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->startDocument();
}

void SAXParser::startElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                             const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                             const bool isRoot) {
    // A document handler alone views the scanner's attribute records.
    if (TAVRIN_SAX_LIKELY(!fAdvDHCount && fDocHandler && !isEmpty)) {
        // One list object serves all elements and is pointed at new records at every start tag, so
        // a handler must copy the attributes it wants to keep beyond the callback.
        fAttrList.setView(&attrList, attrCount);
        ++fElemDepth;
        fDocHandler->startElement(elementName(elemDecl, prefixName), fAttrList);
        return;
    }
    startElementInFull(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
}

TAVRIN_SAX_NOINLINE void SAXParser::startElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                       const XMLCh* const prefixName,
                                                       const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount,
                                                       const bool isEmpty, const bool isRoot) {
    if (fDocHandler) {
        fAttrList.setView(&attrList, attrCount);
        // An empty element arrives as a single event, but SAX 1 expects a start and an end. For an
        // empty b the handler gets startElement and then endElement from this one call.
        fDocHandler->startElement(elementName(elemDecl, prefixName), fAttrList);
        // The handler may have used the name buffer; form the name again.
        if (isEmpty) fDocHandler->endElement(elementName(elemDecl, prefixName));
    }
    // An empty element has no content, and its end was reported above, so the depth stays put. In
    // <a><b/>t</a> the depth goes to 1 at a, is still 1 at t, and returns to 0 at the end tag of
    // a.
    if (!isEmpty) ++fElemDepth;
    // Advanced handlers get no separate end event from here for an empty element; they have to
    // look at isEmpty. The count is read on every round, so the loop follows a list that changes
    // during a callback.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startElement(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
}

// Entity boundaries and the XML declaration have no counterpart in the SAX 1 document handler and
// go to the advanced handlers alone.
void SAXParser::startEntityReference(const XMLEntityDecl& entDecl) {
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->startEntityReference(entDecl);
}

void SAXParser::XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr, const XMLCh* const standaloneStr,
                        const XMLCh* const actualEncodingStr) {
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->XMLDecl(versionStr, encodingStr, standaloneStr, actualEncodingStr);
}

// ---------------------------------------------------------------------------
// DTD events
// ---------------------------------------------------------------------------
void SAXParser::attDef(const DTDElementDecl&, const DTDAttDef&, const bool) {}
// Of the declarations in a DTD, the SAX 1 DTD handler is told only about notations and unparsed
// entities, so the other events end in these empty bodies.
void SAXParser::doctypeComment(const XMLCh* const) {}
void SAXParser::doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool, const bool) {}
void SAXParser::doctypePI(const XMLCh* const, const XMLCh* const) {}
void SAXParser::doctypeWhitespace(const XMLCh* const, const XMLSize_t) {}
void SAXParser::elementDecl(const DTDElementDecl&, const bool) {}
void SAXParser::endAttList(const DTDElementDecl&) {}
void SAXParser::endIntSubset() {}
void SAXParser::endExtSubset() {}

void SAXParser::entityDecl(const DTDEntityDecl& entDecl, const bool, const bool isIgnored) {
    // Only entities with a notation, declared with NDATA, are passed on. <!ENTITY pic SYSTEM
    // "p.gif" NDATA gif> is reported, while <!ENTITY x "text"> is not, and neither is a
    // declaration marked as ignored.
    if (fDTDHandler && !isIgnored && entDecl.isUnparsed())
        fDTDHandler->unparsedEntityDecl(entDecl.getName(), entDecl.getPublicId(), entDecl.getSystemId(),
                                        entDecl.getNotationName());
}

void SAXParser::resetDocType() {
    if (fDTDHandler) fDTDHandler->resetDocType();
}

// A declaration marked as ignored is dropped, by the same rule as in entityDecl.
void SAXParser::notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) {
    if (fDTDHandler && !isIgnored)
        fDTDHandler->notationDecl(notDecl.getName(), notDecl.getPublicId(), notDecl.getSystemId());
}

void SAXParser::startAttList(const DTDElementDecl&) {}
void SAXParser::startIntSubset() {}
void SAXParser::startExtSubset() {}
void SAXParser::TextDecl(const XMLCh* const, const XMLCh* const) {}

}  // namespace tavrinc_3_3
