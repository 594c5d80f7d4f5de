/*
 * Turns the scanner's callbacks into SAX2 events for the installed content, lexical, declaration
 * and DTD handlers, and passes the document events on to a list of advanced document handlers.
 * Setters store a handler and then refresh what the scanner is connected to; a parse call runs the
 * scanner, which calls back into this reader. Element events take short paths when a content
 * handler alone is installed, namespaces are on and the URI text is kept, and fall back to fuller
 * paths otherwise. Both kinds of path share the element depth, the stack of open prefix mappings
 * and the tables of kept names and URI texts. Those tables hold borrowed pointers, so they must be
 * cleared when a document starts or the scanner is replaced.
 */
#include <cstdint>
#include <cstring>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/internal/AdvDocHandlerList.hpp>
#include <tavrin/internal/SAXFrontEnd.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/ContentHandler.hpp>
#include <tavrin/sax/DTDHandler.hpp>
#include <tavrin/sax/DeclHandler.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/LexicalHandler.hpp>
#include <tavrin/sax/SAXNotRecognizedException.hpp>
#include <tavrin/sax/SAXNotSupportedException.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/util/ArrayGrowth.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

namespace tavrinc_3_3 {

namespace {

// Name under which the lexical handler sees the external DTD subset. startExtSubset and
// endExtSubset must report the same text, or the handler could not pair the two events.
const XMLCh kDTDEntityName[] = u"[dtd]";
const XMLCh kFeatureDuringParse[] = u"Feature modification is not supported during parse.";
const XMLCh kPropertyDuringParse[] = u"Property modification is not supported during parse.";
const XMLCh kUnknownFeature[] = u"Unknown Feature";
const XMLCh kUnknownProperty[] = u"Unknown Property";

// A null name matches nothing, so a feature or property call made with one runs through the whole
// chain and ends in the not-recognized exception. The comparison ignores ASCII case.
bool sameName(const XMLCh* const name, const XMLCh* const known) {
    return name && XMLString::compareIStringASCII(name, known) == 0;
}

}  // namespace

/// The scratch vector for the attributes of a tag once its declarations
/// are left out. It owns no records, so starting again only resets the
/// count: entries past it are never read.
class SAX2XMLReaderImpl::FilteredAttrs : public RefVectorOf<XMLAttr> {
public:
    // The false goes with the rule above that the records belong elsewhere: destroying the vector
    // must leave the attributes alone.
    explicit FilteredAttrs(MemoryManager* const manager) : RefVectorOf<XMLAttr>(10, false, manager) {}

    void restart() { this->fCurCount = 0; }

    // The element is written straight into the base's storage, so room for one more must be
    // ensured first. The const is cast away only because the base holds plain pointers; nothing
    // here changes the record.
    void append(const XMLAttr* const attr) {
        this->ensureExtraCapacity(1);
        this->fElemList[this->fCurCount++] = const_cast<XMLAttr*>(attr);
    }
};

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
SAX2XMLReaderImpl::SAX2XMLReaderImpl(MemoryManager* const manager, XMLGrammarPool* const gramPool)
    : SAXFrontEnd::ScannerCallbacks(manager ? manager : XMLPlatformUtils::fgMemoryManager),
      fNamespacePrefix(false),
      fAutoValidation(false),
      fValidation(false),
      fParseInProgress(false),
      fLoadingGrammar(false),
      fHasExternalSubset(false),
      fElemDepth(0),
      fMappingDepth(kNoDepth),
      fLastURIId(0),
      fLastURIText(nullptr),
      fAdvDHCount(0),
      fAdvDHListSize(32),
      fLowWaterMark(0),
      fDocHandler(nullptr),
      fSoleDocHandler(nullptr),
      fTextHandler(nullptr),
      fTempAttrVec(nullptr),
      fPrefixesStorage(nullptr),
      fMappedPrefixes(nullptr),
      fMappedCount(0),
      fMappedCapacity(0),
      fMappingMarks(nullptr),
      fMarkCount(0),
      fMarkCapacity(0),
      fTempQName(nullptr),
      fDTDHandler(nullptr),
      fPSVIHandler(nullptr),
      fLexicalHandler(nullptr),
      fDeclHandler(nullptr),
      fAdvDHList(nullptr),
      fScanner(nullptr),
      fGrammarResolver(nullptr),
      fURIStringPool(nullptr),
      fValidator(nullptr),
      fGrammarPool(gramPool),
      fURITexts(nullptr),
      fURITextCount(0),
      fURITextCapacity(0),
      fURISlotIds(),
      fURISlotTexts(),
      fPrefixCache(),
      fNames() {
    // The initializers leave zeros in the slot table, and a zero in slot 0 would read as a kept
    // text for id 0. This call puts the empty marks in before any event can ask.
    clearURITexts();
    clearPrefixCache();
    clearNames();
    try {
        // A constructor that throws gets no destructor call, so whatever was built so far is
        // released in the handler below. That works because the pointers were nulled by the
        // initializer list, and cleanUp accepts null for each of them.
        initialize();
    } catch (...) {
        cleanUp();
        throw;
    }
}

SAX2XMLReaderImpl::~SAX2XMLReaderImpl() { cleanUp(); }

// Order matters here: the resolver comes first because its string pool and the resolver itself are
// handed to the scanner, and the scanner must exist before the attribute list and the settings can
// refer to it.
void SAX2XMLReaderImpl::initialize() {
    fGrammarResolver = new (fMemoryManager) GrammarResolver(fGrammarPool, fMemoryManager);
    fURIStringPool = fGrammarResolver->getStringPool();

    fScanner = XMLScannerResolver::getDefaultScanner(nullptr, fGrammarResolver, fMemoryManager);
    fScanner->setURIStringPool(fURIStringPool);
    // The attribute list handed to content handlers keeps a reference to the scanner, so
    // setProperty must repeat this call when it replaces the scanner.
    fAttrList.setScanner(fScanner);

    fAdvDHList =
        static_cast<XMLDocumentHandler**>(fMemoryManager->allocate(fAdvDHListSize * sizeof(XMLDocumentHandler*)));
    // Only the first fAdvDHCount entries are in use; the rest start out as null.
    std::memset(fAdvDHList, 0, fAdvDHListSize * sizeof(XMLDocumentHandler*));

    fPrefixesStorage = new (fMemoryManager) XMLStringPool(109, fMemoryManager);
    fTempAttrVec = new (fMemoryManager) FilteredAttrs(fMemoryManager);
    fTempQName = new (fMemoryManager) XMLBuffer(32, fMemoryManager);
    // The capacity is set but fURITextCount stays 0, so the uninitialized entries are not read:
    // refreshURIText tests against the count, and keepURIText fills any gap with nulls before
    // raising it.
    fURITextCapacity = 64;
    fURITexts = static_cast<const XMLCh**>(fMemoryManager->allocate(fURITextCapacity * sizeof(const XMLCh*)));
    fMappedCapacity = 16;
    // As with the URI texts, only entries below the count are meaningful; the same holds for the
    // mapping marks that follow.
    fMappedPrefixes = static_cast<const XMLCh**>(fMemoryManager->allocate(fMappedCapacity * sizeof(const XMLCh*)));
    fMarkCapacity = 8;
    fMappingMarks = static_cast<MappingMark*>(fMemoryManager->allocate(fMarkCapacity * sizeof(MappingMark)));

    // Namespaces and schema processing are on unless setFeature turns them off. refreshDocHandler
    // need not run yet, since no handler is installed and the handler pointers are still null.
    fScanner->setDoNamespaces(true);
    fScanner->setDoSchema(true);
}

// Serves both the destructor and a constructor that failed halfway, so any of the pointers may be
// null. The URI string pool is borrowed from the resolver and the validator was handed to the
// scanner; neither is deleted here.
void SAX2XMLReaderImpl::cleanUp() {
    // The scanner refers to the resolver's pools; it goes first.
    delete fScanner;
    fScanner = nullptr;
    delete fGrammarResolver;
    fGrammarResolver = nullptr;
    if (fAdvDHList) fMemoryManager->deallocate(fAdvDHList);
    fAdvDHList = nullptr;
    delete fPrefixesStorage;
    fPrefixesStorage = nullptr;
    delete fTempAttrVec;
    fTempAttrVec = nullptr;
    if (fURITexts) fMemoryManager->deallocate(fURITexts);
    fURITexts = nullptr;
    fURITextCount = 0;
    fURITextCapacity = 0;
    if (fMappedPrefixes) fMemoryManager->deallocate(fMappedPrefixes);
    fMappedPrefixes = nullptr;
    fMappedCount = 0;
    fMappedCapacity = 0;
    if (fMappingMarks) fMemoryManager->deallocate(fMappingMarks);
    fMappingMarks = nullptr;
    fMarkCount = 0;
    fMarkCapacity = 0;
    delete fTempQName;
    fTempQName = nullptr;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::refreshDocHandler() {
    // The scanner's namespace setting is read again as each document starts.
    fSoleDocHandler = (fAdvDHCount || !fScanner->getDoNamespaces()) ? nullptr : fDocHandler;
    // Text events carry no names, so this shortcut does not depend on the namespace setting. It
    // needs only that no advanced handler is waiting for the same event.
    fTextHandler = fAdvDHCount ? nullptr : fDocHandler;
    // Kept names are found by the address of a declaration. Dropping them here also covers a
    // replaced scanner, since setProperty comes through this method.
    clearNames();
    // URI texts are kept only while there is such a handler, so that a
    // kept text stands for one in the short paths.
    if (!fSoleDocHandler) clearURITexts();
    // With neither a content handler nor an advanced handler the scanner gets no document handler
    // at all, which spares it the callbacks.
    fScanner->setDocHandler((fDocHandler || fAdvDHCount) ? this : nullptr);
}

// Must run after the handler field is stored, because the decision is made from the three fields.
void SAX2XMLReaderImpl::refreshDocTypeHandler() {
    // The DOCTYPE events feed three handlers; the reader stays connected
    // while any of them is installed.
    fScanner->setDocTypeHandler((fDTDHandler || fLexicalHandler || fDeclHandler) ? this : nullptr);
}

// Null removes the handler. The scanner stays connected as long as an advanced handler remains,
// and the fields must be set before the refresh, which derives fSoleDocHandler and fTextHandler
// from them.
void SAX2XMLReaderImpl::setContentHandler(ContentHandler* const handler) {
    fDocHandler = handler;
    refreshDocHandler();
}

void SAX2XMLReaderImpl::setDTDHandler(DTDHandler* const handler) {
    fDTDHandler = handler;
    refreshDocTypeHandler();
}

void SAX2XMLReaderImpl::setLexicalHandler(LexicalHandler* const handler) {
    fLexicalHandler = handler;
    refreshDocTypeHandler();
}

void SAX2XMLReaderImpl::setDeclarationHandler(DeclHandler* const handler) {
    fDeclHandler = handler;
    refreshDocTypeHandler();
}

// fResolvers holds the resolvers of both kinds and decides what the scanner is connected to, so
// the connection is made again after each change.
void SAX2XMLReaderImpl::setEntityResolver(EntityResolver* const resolver) {
    fResolvers.setEntityResolver(resolver);
    fResolvers.connect(fScanner, this);
}

void SAX2XMLReaderImpl::setXMLEntityResolver(XMLEntityResolver* const resolver) {
    fResolvers.setXMLEntityResolver(resolver);
    fResolvers.connect(fScanner, this);
}

void SAX2XMLReaderImpl::setErrorHandler(ErrorHandler* const handler) {
    fErrorHandler = handler;
    SAXFrontEnd::connectErrorHandler(fScanner, this, handler);
}

void SAX2XMLReaderImpl::setPSVIHandler(PSVIHandler* const handler) {
    fPSVIHandler = handler;
    fScanner->setPSVIHandler(handler);
}

// Installing the first advanced handler turns the short paths off: the refresh sets
// fSoleDocHandler and fTextHandler to null and clears the URI texts, so later events reach the
// full paths, which loop over the list. The append may replace the array, which is why pointer,
// count and size go in together.
void SAX2XMLReaderImpl::installAdvDocHandler(XMLDocumentHandler* const toInstall) {
    AdvDocHandlerList::append(fAdvDHList, fAdvDHCount, fAdvDHListSize, toInstall, fMemoryManager);
    refreshDocHandler();
}

// Returns false, with nothing changed, when the handler is not in the list. Removing the last one
// lets the short paths come back if a content handler is installed and namespaces are on.
bool SAX2XMLReaderImpl::removeAdvDocHandler(XMLDocumentHandler* const toRemove) {
    if (!AdvDocHandlerList::remove(fAdvDHList, fAdvDHCount, toRemove)) return false;
    refreshDocHandler();
    return true;
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::parse(const InputSource& source) {
    // fParseInProgress goes along with each such call; setFeature, setProperty, setValidator and
    // loadGrammar refuse to work while it is set.
    SAXFrontEnd::parse(fScanner, fParseInProgress, source, fMemoryManager);
}

void SAX2XMLReaderImpl::parse(const XMLCh* const systemId) {
    SAXFrontEnd::parse(fScanner, fParseInProgress, systemId, fMemoryManager);
}

void SAX2XMLReaderImpl::parse(const char* const systemId) {
    SAXFrontEnd::parse(fScanner, fParseInProgress, systemId, fMemoryManager);
}

// Begins a parse that the caller drives in steps. The token filled here must be given to parseNext
// for each further step, or to parseReset to give the parse up.
bool SAX2XMLReaderImpl::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, systemId, toFill, fMemoryManager);
}

bool SAX2XMLReaderImpl::parseFirst(const char* const systemId, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, systemId, toFill, fMemoryManager);
}

bool SAX2XMLReaderImpl::parseFirst(const InputSource& source, XMLPScanToken& toFill) {
    return SAXFrontEnd::parseFirst(fScanner, fParseInProgress, source, toFill, fMemoryManager);
}

// Goes directly to the scanner, which uses the token to tie the call to the parse begun by
// parseFirst.
bool SAX2XMLReaderImpl::parseNext(XMLPScanToken& token) { return fScanner->scanNext(token); }

void SAX2XMLReaderImpl::parseReset(XMLPScanToken& token) { fScanner->scanReset(token); }

// fLoadingGrammar marks the load so that startExtSubset and endExtSubset keep quiet: an external
// subset read as a grammar belongs to no document. The overloads below follow the same steps for
// other kinds of source.
Grammar* SAX2XMLReaderImpl::loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    // The check comes before the guard, so that a call refused in the middle of a parse does not
    // touch fLoadingGrammar.
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    // The flag is held by a scoped object, so that it is let go on return and also when the load
    // throws.
    SAXFrontEnd::FlagGuard loading(fLoadingGrammar);
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, systemId, grammarType, toCache, fMemoryManager);
}

Grammar* SAX2XMLReaderImpl::loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    SAXFrontEnd::FlagGuard loading(fLoadingGrammar);
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, systemId, grammarType, toCache, fMemoryManager);
}

Grammar* SAX2XMLReaderImpl::loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                                        const bool toCache) {
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    SAXFrontEnd::FlagGuard loading(fLoadingGrammar);
    return SAXFrontEnd::loadGrammar(fScanner, fParseInProgress, source, grammarType, toCache, fMemoryManager);
}

void SAX2XMLReaderImpl::resetCachedGrammarPool() {
    SAXFrontEnd::resetCachedGrammarPool(fScanner, fGrammarResolver, fParseInProgress, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Forwarded settings
// ---------------------------------------------------------------------------
XMLValidator* SAX2XMLReaderImpl::getValidator() const { return fScanner->getValidator(); }

XMLSize_t SAX2XMLReaderImpl::getErrorCount() const { return fScanner->getErrorCount(); }

bool SAX2XMLReaderImpl::getExitOnFirstFatalError() const { return fScanner->getExitOnFirstFatal(); }

bool SAX2XMLReaderImpl::getValidationConstraintFatal() const { return fScanner->getValidationConstraintFatal(); }

Grammar* SAX2XMLReaderImpl::getGrammar(const XMLCh* const nameSpaceKey) {
    return fGrammarResolver->getGrammar(nameSpaceKey);
}

Grammar* SAX2XMLReaderImpl::getRootGrammar() { return fScanner->getRootGrammar(); }

// Asks the scanner directly rather than the kept texts, which are empty whenever there is no
// content handler alone.
const XMLCh* SAX2XMLReaderImpl::getURIText(unsigned int uriId) const { return fScanner->getURIText(uriId); }

XMLFilePos SAX2XMLReaderImpl::getSrcOffset() const { return fScanner->getSrcOffset(); }

void SAX2XMLReaderImpl::setValidator(XMLValidator* valueToAdopt) {
    // The scanner deletes the validator it replaces; not while it is in use.
    SAXFrontEnd::throwIfParsing(fParseInProgress, fMemoryManager);
    // Only a second reference: the scanner takes over the object. setProperty forgets this pointer
    // when the scanner goes.
    fValidator = valueToAdopt;
    fScanner->setValidator(valueToAdopt);
}

void SAX2XMLReaderImpl::setExitOnFirstFatalError(const bool newState) { fScanner->setExitOnFirstFatal(newState); }

void SAX2XMLReaderImpl::setValidationConstraintFatal(const bool newState) {
    fScanner->setValidationConstraintFatal(newState);
}

void SAX2XMLReaderImpl::setInputBufferSize(const XMLSize_t bufferSize) { fScanner->setInputBufferSize(bufferSize); }

// ---------------------------------------------------------------------------
// Features and properties
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::setValidationScheme() {
    // Switched-off validation wins over the dynamic feature. With validation on, dynamic gives
    // Val_Auto and its absence Val_Always. Both flags are stored and the scheme is worked out anew
    // after either changes, so the two features can be set in any order: dynamic first leaves
    // Val_Never, and validation afterwards gives Val_Auto.
    if (!fValidation)
        fScanner->setValidationScheme(XMLScanner::Val_Never);
    else
        fScanner->setValidationScheme(fAutoValidation ? XMLScanner::Val_Auto : XMLScanner::Val_Always);
}

// Refused during a parse, when the scanner is already working with the settings. Names are tried
// one after another, and one that matches none of them raises the not-recognized exception. A
// feature added here needs its counterpart in getFeature.
void SAX2XMLReaderImpl::setFeature(const XMLCh* const name, const bool value) {
    if (fParseInProgress) throw SAXNotSupportedException(kFeatureDuringParse, fMemoryManager);

    if (sameName(name, XMLUni::fgSAX2CoreNameSpaces)) {
        fScanner->setDoNamespaces(value);
        // fSoleDocHandler may be set only while namespaces are on, because the short paths report
        // URIs and local names without testing the setting again.
        refreshDocHandler();
    } else if (sameName(name, XMLUni::fgSAX2CoreValidation)) {
        // The flag is stored as well as applied: the scanner's single scheme merges two features,
        // and getFeature must be able to report each by itself.
        fValidation = value;
        setValidationScheme();
    } else if (sameName(name, XMLUni::fgSAX2CoreNameSpacePrefixes)) {
        // The scanner is not told. startDeclaredMappings reads this flag to decide whether
        // namespace declarations stay among the reported attributes.
        fNamespacePrefix = value;
    } else if (sameName(name, XMLUni::fgTavrinDynamic)) {
        fAutoValidation = value;
        setValidationScheme();
    } else if (sameName(name, XMLUni::fgTavrinSchema)) {
        fScanner->setDoSchema(value);
    } else if (sameName(name, XMLUni::fgTavrinSchemaFullChecking)) {
        fScanner->setValidationSchemaFullChecking(value);
    } else if (sameName(name, XMLUni::fgTavrinIdentityConstraintChecking)) {
        fScanner->setIdentityConstraintChecking(value);
    } else if (sameName(name, XMLUni::fgTavrinDisallowDoctype)) {
        fScanner->setDisallowDTD(value);
    } else if (sameName(name, XMLUni::fgTavrinLoadExternalDTD)) {
        fScanner->setLoadExternalDTD(value);
    } else if (sameName(name, XMLUni::fgTavrinLoadSchema)) {
        fScanner->setLoadSchema(value);
    } else if (sameName(name, XMLUni::fgTavrinContinueAfterFatalError)) {
        // The feature and the scanner's setting have opposite senses: continuing after a fatal
        // error means not exiting on the first one. getFeature turns the value round again.
        fScanner->setExitOnFirstFatal(!value);
    } else if (sameName(name, XMLUni::fgTavrinValidationErrorAsFatal)) {
        fScanner->setValidationConstraintFatal(value);
    } else if (sameName(name, XMLUni::fgTavrinCacheGrammarFromParse)) {
        fScanner->cacheGrammarFromParse(value);
        // Caching grammars from a parse implies using the cached ones, so switching the first on
        // switches the second on too. Switching caching off leaves the use of cached grammars as
        // it is.
        if (value) fScanner->useCachedGrammarInParse(true);
    } else if (sameName(name, XMLUni::fgTavrinUseCachedGrammarInParse)) {
        // While grammars are cached from parses, a request to stop using the cache is ignored
        // without an error. Caching has to be switched off first, and then this feature can be set
        // to false.
        if (value || !fScanner->isCachingGrammarFromParse()) fScanner->useCachedGrammarInParse(value);
    } else if (sameName(name, XMLUni::fgTavrinCalculateSrcOfs)) {
        fScanner->setCalculateSrcOfs(value);
    } else if (sameName(name, XMLUni::fgTavrinStandardUriConformant)) {
        fScanner->setStandardUriConformant(value);
    } else if (sameName(name, XMLUni::fgTavrinGenerateSyntheticAnnotations)) {
        fScanner->setGenerateSyntheticAnnotations(value);
    } else if (sameName(name, XMLUni::fgTavrinValidateAnnotations)) {
        fScanner->setValidateAnnotations(value);
    } else if (sameName(name, XMLUni::fgTavrinIgnoreCachedDTD)) {
        fScanner->setIgnoredCachedDTD(value);
    } else if (sameName(name, XMLUni::fgTavrinIgnoreAnnotations)) {
        fScanner->setIgnoreAnnotations(value);
    } else if (sameName(name, XMLUni::fgTavrinDisableDefaultEntityResolution)) {
        fScanner->setDisableDefaultEntityResolution(value);
    } else if (sameName(name, XMLUni::fgTavrinSkipDTDValidation)) {
        fScanner->setSkipDTDValidation(value);
    } else if (sameName(name, XMLUni::fgTavrinHandleMultipleImports)) {
        fScanner->setHandleMultipleImports(value);
    } else {
        throw SAXNotRecognizedException(kUnknownFeature, fMemoryManager);
    }
}

// Validation, dynamic and namespace-prefixes are answered from the reader's own flags, since the
// scanner has no setting that matches them one to one; the others ask the scanner. There is no
// test for a running parse, so handlers may call this from their callbacks.
bool SAX2XMLReaderImpl::getFeature(const XMLCh* const name) const {
    if (sameName(name, XMLUni::fgSAX2CoreNameSpaces)) return fScanner->getDoNamespaces();
    if (sameName(name, XMLUni::fgSAX2CoreValidation)) return fValidation;
    if (sameName(name, XMLUni::fgSAX2CoreNameSpacePrefixes)) return fNamespacePrefix;
    if (sameName(name, XMLUni::fgTavrinDynamic)) return fAutoValidation;
    if (sameName(name, XMLUni::fgTavrinSchema)) return fScanner->getDoSchema();
    if (sameName(name, XMLUni::fgTavrinSchemaFullChecking)) return fScanner->getValidationSchemaFullChecking();
    if (sameName(name, XMLUni::fgTavrinIdentityConstraintChecking)) return fScanner->getIdentityConstraintChecking();
    if (sameName(name, XMLUni::fgTavrinDisallowDoctype)) return fScanner->getDisallowDTD();
    if (sameName(name, XMLUni::fgTavrinLoadExternalDTD)) return fScanner->getLoadExternalDTD();
    if (sameName(name, XMLUni::fgTavrinLoadSchema)) return fScanner->getLoadSchema();
    if (sameName(name, XMLUni::fgTavrinContinueAfterFatalError)) return !fScanner->getExitOnFirstFatal();
    if (sameName(name, XMLUni::fgTavrinValidationErrorAsFatal)) return fScanner->getValidationConstraintFatal();
    if (sameName(name, XMLUni::fgTavrinCacheGrammarFromParse)) return fScanner->isCachingGrammarFromParse();
    if (sameName(name, XMLUni::fgTavrinUseCachedGrammarInParse)) return fScanner->isUsingCachedGrammarInParse();
    if (sameName(name, XMLUni::fgTavrinCalculateSrcOfs)) return fScanner->getCalculateSrcOfs();
    if (sameName(name, XMLUni::fgTavrinStandardUriConformant)) return fScanner->getStandardUriConformant();
    if (sameName(name, XMLUni::fgTavrinGenerateSyntheticAnnotations))
        return fScanner->getGenerateSyntheticAnnotations();
    if (sameName(name, XMLUni::fgTavrinValidateAnnotations)) return fScanner->getValidateAnnotations();
    if (sameName(name, XMLUni::fgTavrinIgnoreCachedDTD)) return fScanner->getIgnoreCachedDTD();
    if (sameName(name, XMLUni::fgTavrinIgnoreAnnotations)) return fScanner->getIgnoreAnnotations();
    if (sameName(name, XMLUni::fgTavrinDisableDefaultEntityResolution))
        return fScanner->getDisableDefaultEntityResolution();
    if (sameName(name, XMLUni::fgTavrinSkipDTDValidation)) return fScanner->getSkipDTDValidation();
    if (sameName(name, XMLUni::fgTavrinHandleMultipleImports)) return fScanner->getHandleMultipleImports();
    throw SAXNotRecognizedException(kUnknownFeature, fMemoryManager);
}

// The untyped value is cast according to the name, so the caller must pass exactly the type the
// property takes: wide text for the schema locations and the scanner name, a SecurityManager, or a
// pointer to an XMLSize_t. The scanner name property is matched exactly, while the others ignore
// ASCII case.
void SAX2XMLReaderImpl::setProperty(const XMLCh* const name, void* value) {
    if (fParseInProgress) throw SAXNotSupportedException(kPropertyDuringParse, fMemoryManager);

    if (sameName(name, XMLUni::fgTavrinSchemaExternalSchemaLocation)) {
        fScanner->setExternalSchemaLocation(static_cast<const XMLCh*>(value));
    } else if (sameName(name, XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation)) {
        fScanner->setExternalNoNamespaceSchemaLocation(static_cast<const XMLCh*>(value));
    } else if (sameName(name, XMLUni::fgTavrinSecurityManager)) {
        fScanner->setSecurityManager(static_cast<SecurityManager*>(value));
    } else if (sameName(name, XMLUni::fgTavrinLowWaterMark)) {
        // The value is read through the pointer; without one nothing changes.
        if (value) fScanner->setLowWaterMark(*static_cast<const XMLSize_t*>(value));
    } else if (name && XMLString::equals(name, XMLUni::fgTavrinScannerName)) {
        // fScanner is exchanged inside the call. Only when it reports success do the steps below
        // run, which renew everything that referred to the old scanner.
        if (SAXFrontEnd::replaceScanner(fScanner, static_cast<const XMLCh*>(value), fGrammarResolver, fURIStringPool,
                                        fMemoryManager)) {
            fAttrList.setScanner(fScanner);
            // Needed besides the refresh below, which clears the texts only when there is no
            // content handler alone. With one, texts obtained through the old scanner would
            // otherwise stay.
            clearURITexts();
            // Connects this reader to the new scanner as its document handler, reads its namespace
            // setting and drops the kept names.
            refreshDocHandler();
            // The stored pointer named a validator handed to the old scanner, so it must not be
            // used any longer.
            fValidator = nullptr;
        }
    } else {
        throw SAXNotRecognizedException(kUnknownProperty, fMemoryManager);
    }
}

// Constness is cast away only to fit the untyped result; the texts still belong to the scanner and
// are not for the caller to change or free.
void* SAX2XMLReaderImpl::getProperty(const XMLCh* const name) const {
    if (sameName(name, XMLUni::fgTavrinSchemaExternalSchemaLocation))
        return const_cast<XMLCh*>(fScanner->getExternalSchemaLocation());
    if (sameName(name, XMLUni::fgTavrinSchemaExternalNoNameSpaceSchemaLocation))
        return const_cast<XMLCh*>(fScanner->getExternalNoNamespaceSchemaLocation());
    if (sameName(name, XMLUni::fgTavrinSecurityManager)) return fScanner->getSecurityManager();
    if (sameName(name, XMLUni::fgTavrinLowWaterMark)) {
        // The caller gets a pointer, so the number needs a place that outlives this call. The
        // field is overwritten by the next request for the same property.
        fLowWaterMark = fScanner->getLowWaterMark();
        return &fLowWaterMark;
    }
    if (name && XMLString::equals(name, XMLUni::fgTavrinScannerName)) return const_cast<XMLCh*>(fScanner->getName());
    throw SAXNotRecognizedException(kUnknownProperty, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Document events
// ---------------------------------------------------------------------------
inline const XMLCh* SAX2XMLReaderImpl::elementQName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName,
                                                    const XMLCh* const localName) {
    // Without a prefix the qualified name is the local name itself. Null and empty both count as
    // no prefix.
    if (!prefixName || !*prefixName) return localName;
    // The scanners pass the element name's own prefix, so the name the
    // declaration holds is the qualified name; only another prefix needs
    // the name built.
    const XMLCh* const declPrefix = elemDecl.getElementName()->getPrefix();
    // The pointers are compared first because equal addresses settle the matter without reading
    // the text.
    if (prefixName == declPrefix || XMLString::equals(prefixName, declPrefix)) return elemDecl.getFullName();
    // Builds the name in the shared buffer: prefix "a" and local name "b" give "a:b". The result
    // lasts only until the buffer is used again, so callers that report a name after a callback
    // form it afresh.
    fTempQName->set(prefixName);
    fTempQName->append(u':');
    fTempQName->append(localName);
    return fTempQName->getRawBuffer();
}

namespace {

// Picks a table slot from the address of the declaration. Dropping the low six bits keeps
// neighbours apart: addresses 0x1000 and 0x1040 give 64 and 65 before the remainder is taken.
// Declarations that land on the same slot simply replace each other.
inline unsigned int nameSlot(const XMLElementDecl& elemDecl, const unsigned int size) {
    // Declarations are larger than 64 bytes.
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(&elemDecl) >> 6) % size;
}

}  // namespace

// Looks in the one slot where the declaration could be. Both keys are compared by address, so an
// equal prefix text stored elsewhere counts as a miss; that costs a trip through shortQName but
// cannot give a wrong name. Null means the caller has to find the names itself.
inline const SAX2XMLReaderImpl::KeptName* SAX2XMLReaderImpl::keptName(const XMLElementDecl& elemDecl,
                                                                      const XMLCh* const prefixName) const {
    // It calls nothing, so that the shortest paths need no registers saved.
    // An empty slot holds no declaration.
    const KeptName& kept = fNames[nameSlot(elemDecl, kNameTableSize)];
    if (kept.decl != &elemDecl || kept.prefix != prefixName) return nullptr;
    return &kept;
}

// Finds the qualified name after a miss in keptName, and stores it when it belongs to the
// declaration. A name that has to be built in fTempQName is returned without being stored, since
// the next built name would overwrite its text.
TAVRIN_SAX_NOINLINE const XMLCh* SAX2XMLReaderImpl::shortQName(const XMLElementDecl& elemDecl,
                                                               const XMLCh* const prefixName,
                                                               const XMLCh* const localName) {
    // The scanners pass the element name's own prefix, or none: then the
    // names the declaration holds are the ones reported, kept for the
    // next tags.
    const QName* const name = elemDecl.getElementName();
    const XMLCh* qName;
    if (!prefixName || !*prefixName)
        qName = localName;
    else if (name && prefixName == name->getPrefix())
        qName = name->getRawName();
    else
        return elementQName(elemDecl, prefixName, localName);
    // There is no second slot to try: whatever declaration was here is displaced and will be
    // entered again at its next tag.
    KeptName& kept = fNames[nameSlot(elemDecl, kNameTableSize)];
    kept.decl = &elemDecl;
    kept.prefix = prefixName;
    kept.localName = localName;
    kept.qName = qName;
    return qName;
}

// Gives both names of an element, from the table if possible. True means that they belong to the
// declaration and stay good across callbacks; false means that qName may lie in fTempQName and
// must be formed again once a handler has run.
inline bool SAX2XMLReaderImpl::shortNames(const XMLElementDecl& elemDecl, const XMLCh* const prefixName,
                                          const XMLCh*& localName, const XMLCh*& qName) {
    if (const KeptName* const names = keptName(elemDecl, prefixName)) {
        localName = names->localName;
        qName = names->qName;
        return true;
    }
    localName = elemDecl.getBaseName();
    qName = shortQName(elemDecl, prefixName, localName);
    // Looking again is how the caller learns which way shortQName went, since it enters a slot
    // only for names that the declaration holds.
    return keptName(elemDecl, prefixName) != nullptr;
}

// The table must not outlive the declarations it points to: a new declaration at an old address
// with the same prefix pointer would be reported under the old names. A null decl alone makes a
// slot miss; the other fields are cleared so that no stale pointer stays behind.
void SAX2XMLReaderImpl::clearNames() {
    for (unsigned int i = 0; i < kNameTableSize; ++i) {
        fNames[i].decl = nullptr;
        fNames[i].prefix = nullptr;
        fNames[i].localName = nullptr;
        fNames[i].qName = nullptr;
    }
}

// Each id has one possible slot, its remainder by the slot count, and ids that share a slot push
// each other out. With 8 slots, for example, ids 3 and 11 would both use slot 3. The short paths
// rely on true also meaning that fSoleDocHandler is not null.
inline bool SAX2XMLReaderImpl::hasURIText(const unsigned int uriId) const {
    return fURISlotIds[uriId % kURISlotCount] == uriId;
}

// Valid only after hasURIText or refreshURIText has succeeded for the same id; otherwise the slot
// may hold another id's text or null.
inline const XMLCh* SAX2XMLReaderImpl::keptURIText(const unsigned int uriId) const {
    return fURISlotTexts[uriId % kURISlotCount];
}

// Second level behind the slots: the full table still has the text of an id that was pushed out of
// its slot, and puts it back. Null means that the id lies past the filled part or was not kept.
const XMLCh* SAX2XMLReaderImpl::refreshURIText(const unsigned int uriId) {
    const XMLCh* const text = uriId < fURITextCount ? fURITexts[uriId] : nullptr;
    if (text) {
        fURISlotIds[uriId % kURISlotCount] = uriId;
        fURISlotTexts[uriId % kURISlotCount] = text;
    }
    return text;
}

// Tries the cheapest source first and ends at the scanner. A null fLastURIText marks the last id
// as unset, so a leftover fLastURIId cannot match after clearURITexts.
inline const XMLCh* SAX2XMLReaderImpl::uriText(const unsigned int uriId) {
    // The full paths run mostly with advanced handlers, when the tables are
    // empty: the last text comes first.
    if (fLastURIText && uriId == fLastURIId) return fLastURIText;
    if (hasURIText(uriId)) return keptURIText(uriId);
    if (const XMLCh* const kept = refreshURIText(uriId)) return kept;
    return lookUpURIText(uriId);
}

// Asks the scanner and remembers the answer. The empty result is recognized by its address and
// returned without being remembered, so that the id is looked up again next time.
TAVRIN_SAX_NOINLINE const XMLCh* SAX2XMLReaderImpl::lookUpURIText(const unsigned int uriId) {
    // Without a content handler alone only the last text asked for is kept.
    const XMLCh* const text = fScanner->getURIText(uriId);
    // An id not in the pool reads as empty, but may be added later.
    if (text == XMLUni::fgZeroLenString) return text;
    fLastURIId = uriId;
    fLastURIText = text;
    // The condition keeps the rule the short paths depend on: a text entered in the slots while
    // fSoleDocHandler is null would send startElement straight to a null handler.
    if (fSoleDocHandler) keepURIText(uriId, text);
    return text;
}

// Enters a text in both levels, the table indexed by id and the slot for that id.
void SAX2XMLReaderImpl::keepURIText(const unsigned int uriId, const XMLCh* const text) {
    // The ids come from the URI pool, which numbers its texts from one up.
    // Ids past any sensible count of namespaces take the general path
    // rather than grow the table without bound.
    if (uriId > kMaxKeptURIId) return;
    // An id is an index, so the table needs uriId + 1 entries. The limit tested above also keeps
    // that sum from overflowing.
    if (uriId >= fURITextCapacity) growCapacity(fMemoryManager, fURITexts, fURITextCapacity, fURITextCount, uriId + 1);
    // Ids may arrive out of order, and the gap must read as not kept. With a count of 2 and id 5,
    // entries 2 to 5 become null and the count 6, after which entry 5 gets its text.
    for (; fURITextCount <= uriId; ++fURITextCount) fURITexts[fURITextCount] = nullptr;
    fURITexts[uriId] = text;
    fURISlotIds[uriId % kURISlotCount] = uriId;
    fURISlotTexts[uriId % kURISlotCount] = text;
}

// Forgets all kept texts but leaves the table's memory for reuse. Afterwards hasURIText is false
// for every id, so the next element of each namespace goes the longer way once.
void SAX2XMLReaderImpl::clearURITexts() {
    fLastURIText = nullptr;
    fURITextCount = 0;
    // An empty slot holds an id that does not belong in it.
    for (unsigned int i = 0; i < kURISlotCount; ++i) {
        // Slot i gets the id that belongs in the next slot. With 4 slots they hold 1, 2, 3 and 0,
        // and no id finds itself at its own remainder. This needs at least two slots, and it means
        // no id value has to be reserved as an empty mark.
        fURISlotIds[i] = (i + 1) % kURISlotCount;
        fURISlotTexts[i] = nullptr;
    }
}

// Entries point into fPrefixesStorage, so this has to follow any flush of that pool before another
// prefix is interned.
void SAX2XMLReaderImpl::clearPrefixCache() {
    for (unsigned int i = 0; i < kPrefixCacheSize; ++i) fPrefixCache[i] = nullptr;
}

// Returns the pool's own copy of a prefix. The end of a mapping is reported long after the start
// tag, when the attribute that supplied the text may have been reused, so the stack needs a
// pointer that lasts until the pool is flushed.
TAVRIN_SAX_NOINLINE const XMLCh* SAX2XMLReaderImpl::internPrefix(const XMLCh* const prefix) {
    // Documents declare few prefixes over and over: a small table by a
    // hash of the text spares most look-ups in the pool.
    XMLSize_t len = 0;
    unsigned int hash = 0;
    // For "ab" this gives 97 * 31 + 98 = 3105; adding the length 2 below makes 3107, whose
    // remainder picks the slot. Long texts let the unsigned value wrap, which is harmless for a
    // hash.
    for (; prefix[len]; ++len) hash = hash * 31 + prefix[len];
    const unsigned int slot = (hash + static_cast<unsigned int>(len)) % kPrefixCacheSize;
    const XMLCh* const kept = fPrefixCache[slot];
    if (kept) {
        XMLSize_t i = 0;
        while (i < len && kept[i] == prefix[i]) ++i;
        // Both texts must end together. The comparison stops at len, so a kept "abc" would
        // otherwise pass for "ab"; a shorter kept text already fails in the loop at its
        // terminator.
        if (i == len && !kept[len]) return kept;
    }
    // A new or different prefix in this slot: the pool adds the text or finds it, and its copy
    // takes the slot over.
    const XMLCh* const pooled = fPrefixesStorage->getValueForId(fPrefixesStorage->addOrFind(prefix));
    fPrefixCache[slot] = pooled;
    return pooled;
}

// Puts a prefix on the stack of open mappings. A non-null kept is a pointer that already lasts
// long enough and is stored as it is; null asks for the text to be interned.
inline void SAX2XMLReaderImpl::pushMappedPrefix(const XMLCh* const prefix, const XMLCh* const kept) {
    if (fMappedCount == fMappedCapacity) growMappedPrefixes();
    fMappedPrefixes[fMappedCount++] = kept ? kept : internPrefix(prefix);
}

void SAX2XMLReaderImpl::growMappedPrefixes() {
    growCapacity(fMemoryManager, fMappedPrefixes, fMappedCapacity, fMappedCount, fMappedCount + 1);
}

void SAX2XMLReaderImpl::growMappingMarks() {
    growCapacity(fMemoryManager, fMappingMarks, fMarkCapacity, fMarkCount, fMarkCount + 1);
}

// fMappingDepth copies the depth of the newest mark, or is kNoDepth without one, so that an end
// tag needs a single comparison to learn whether mappings end with it.
inline bool SAX2XMLReaderImpl::mappingsEndAt(const XMLSize_t depth) const { return fMappingDepth == depth; }

// Reports the end of the mappings declared by the element now closing. The caller must have found
// with mappingsEndAt that the newest mark belongs to this element, and must already have sent
// endElement, since SAX reports the mappings after it.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::endPrefixMappings() {
    if (!fMarkCount) {
        fMappingDepth = kNoDepth;
        return;
    }
    // The mark is taken off and fMappingDepth moved to the next outer mark before any event goes
    // out, so the stack is already consistent while the handler runs.
    const XMLSize_t first = fMappingMarks[--fMarkCount].firstPrefix;
    fMappingDepth = fMarkCount ? fMappingMarks[fMarkCount - 1].depth : kNoDepth;
    // Innermost first; each prefix leaves the stack before its event.
    while (fMappedCount > first) {
        const XMLCh* const prefix = fMappedPrefixes[--fMappedCount];
        fDocHandler->endPrefixMapping(prefix);
    }
}

namespace {

/// True for "xmlns"; other names are mostly told apart by their first
/// character.
inline bool isXMLNS(const XMLCh* const name) {
    // The tests stop at the first mismatch, so a shorter name is not read past its terminator. The
    // last one rejects longer names such as "xmlnsx".
    return name[0] == u'x' && name[1] == u'm' && name[2] == u'l' && name[3] == u'n' && name[4] == u's' && !name[5];
}

}  // namespace

void SAX2XMLReaderImpl::docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) {
    // Plain text to the content handler alone is passed straight on.
    if (TAVRIN_SAX_LIKELY(fTextHandler && !cdataSection && fElemDepth)) {
        // Reached only inside the root element and outside CDATA sections. A CDATA section takes
        // the full path because the lexical handler may have to see it bracketed.
        fTextHandler->characters(chars, length);
        return;
    }
    docCharactersInFull(chars, length, cdataSection);
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::docCharactersInFull(const XMLCh* const chars, const XMLSize_t length,
                                                                const bool cdataSection) {
    // The content handler gets text only inside the root element. The advanced handlers below get
    // it at any depth, together with the CDATA mark, so they need no bracketing events.
    if (fElemDepth && fDocHandler) {
        if (cdataSection && fLexicalHandler) fLexicalHandler->startCDATA();
        fDocHandler->characters(chars, length);
        if (cdataSection && fLexicalHandler) fLexicalHandler->endCDATA();
    }
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docCharacters(chars, length, cdataSection);
}

// Comments are reported at any depth, those before and after the root element included. The length
// is measured here because the scanner passes only the terminated text.
void SAX2XMLReaderImpl::docComment(const XMLCh* const commentText) {
    if (fLexicalHandler) fLexicalHandler->comment(commentText, XMLString::stringLen(commentText));
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docComment(commentText);
}

// No test of the depth: processing instructions outside the root element are part of the document
// as well.
void SAX2XMLReaderImpl::docPI(const XMLCh* const target, const XMLCh* const data) {
    if (fDocHandler) fDocHandler->processingInstruction(target, data);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->docPI(target, data);
}

void SAX2XMLReaderImpl::endDocument() {
    if (fDocHandler) fDocHandler->endDocument();
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endDocument();
}

// The counterpart of startEntityReference; the lexical handler sees the content of the entity
// between the two events.
void SAX2XMLReaderImpl::endEntityReference(const XMLEntityDecl& entDecl) {
    if (fLexicalHandler) fLexicalHandler->endEntity(entDecl.getName());
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endEntityReference(entDecl);
}

void SAX2XMLReaderImpl::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) {
    // cdataSection is not looked at here because the content handler's event has no place for it.
    // Only the advanced handlers take it, and fTextHandler is null when there are any.
    if (TAVRIN_SAX_LIKELY(fTextHandler && fElemDepth)) {
        fTextHandler->ignorableWhitespace(chars, length);
        return;
    }
    ignorableWhitespaceInFull(chars, length, cdataSection);
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::ignorableWhitespaceInFull(const XMLCh* const chars, const XMLSize_t length,
                                                                      const bool cdataSection) {
    // Unlike docCharactersInFull, this holds whitespace outside the root element back from the
    // advanced handlers too.
    if (!fElemDepth) return;
    if (fDocHandler) fDocHandler->ignorableWhitespace(chars, length);
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->ignorableWhitespace(chars, length, cdataSection);
}

// Brings the reader back to its starting state before a document. A parse that was abandoned
// inside an element leaves a depth and open mappings behind, which would otherwise be taken for
// part of the new document.
void SAX2XMLReaderImpl::resetDocument() {
    refreshDocHandler();
    fElemDepth = 0;
    fMappingDepth = kNoDepth;
    // Cleared even when a content handler alone is installed, a case in which the refresh above
    // leaves the texts in place.
    clearURITexts();
    // Setting the counts to 0 is enough to empty both stacks; their memory is used again. The
    // prefixes they pointed to go with the flush below.
    fMappedCount = 0;
    fMarkCount = 0;
    // The pool gives its texts up: the prefixes kept from it go too.
    fPrefixesStorage->flushAll();
    clearPrefixCache();
    clearNames();
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->resetDocument();
}

void SAX2XMLReaderImpl::startDocument() {
    if (fDocHandler) {
        // The locator is handed over first, so that the handler can already use it in its
        // startDocument.
        fDocHandler->setDocumentLocator(fScanner->getLocator());
        fDocHandler->startDocument();
    }
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->startDocument();
}

// Picks the path for a start tag. Each short path must leave the same state behind as
// startElementInFull: the depth raised by one for a tag that is not empty, and a mark on the stack
// if prefixes were declared.
void SAX2XMLReaderImpl::startElement(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                     const XMLCh* const prefixName, const RefVectorOf<XMLAttr>& attrList,
                                     const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) {
    // Most start tags go to a content handler alone, with namespaces on, a
    // URI whose text is kept and no declarations among their attributes:
    // the scanner's records are the attributes as they stand. The common
    // case calls nothing but the handler and needs no registers saved. A
    // kept URI text means there is a content handler alone; without
    // advanced handlers the root mark goes nowhere.
    if (TAVRIN_SAX_LIKELY(hasURIText(uriId))) {
        if (TAVRIN_SAX_UNLIKELY(isEmpty)) {
            // An empty element needs its end event at once and leaves the depth as it is, so it
            // has a path of its own.
            emptyElementInShort(elemDecl, uriId, prefixName, attrList, attrCount);
            return;
        }
        // Without attributes a tag declares nothing.
        if (attrCount && TAVRIN_SAX_UNLIKELY(fScanner->tagDeclaresPrefixes())) {
            startElementDeclaring(elemDecl, uriId, prefixName, attrList, attrCount);
            return;
        }
        // One attribute list object serves all tags and merely looks at the scanner's records.
        // What it shows is good only during the callback.
        fAttrList.setView(&attrList, attrCount);
        if (!prefixName || !*prefixName) {
            const XMLCh* const localName = elemDecl.getBaseName();
            // The depth is raised before the event, so that nothing is left to do once the handler
            // returns.
            ++fElemDepth;
            fSoleDocHandler->startElement(keptURIText(uriId), localName, localName, fAttrList);
            return;
        }
        // On a miss the out-of-line path finds the names and enters them, so that the next tag of
        // this declaration with the same prefix pointer stays on the quick way.
        const KeptName* const names = keptName(elemDecl, prefixName);
        if (TAVRIN_SAX_UNLIKELY(!names)) {
            startElementInShort(elemDecl, uriId, prefixName, attrList, attrCount);
            return;
        }
        ++fElemDepth;
        fSoleDocHandler->startElement(keptURIText(uriId), names->localName, names->qName, fAttrList);
        return;
    }
    // Without a content handler alone no text is kept.
    if (fSoleDocHandler)
        startElementUncached(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
    else
        startElementInFull(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
}

// Reached for a content handler alone when the URI text is not in its slot, either because another
// id pushed it out or because it has not been looked up yet.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::startElementUncached(const XMLElementDecl& elemDecl,
                                                                 const unsigned int uriId,
                                                                 const XMLCh* const prefixName,
                                                                 const RefVectorOf<XMLAttr>& attrList,
                                                                 const XMLSize_t attrCount, const bool isEmpty,
                                                                 const bool isRoot) {
    // A text kept for a content handler alone takes the short paths again.
    if (refreshURIText(uriId)) {
        // Runs the start tag again from the top. It cannot loop, because refreshURIText has just
        // filled the slot that hasURIText tests. Naming the class makes the call direct rather
        // than virtual.
        SAX2XMLReaderImpl::startElement(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
        return;
    }
    // The general path looks the text up through uriText, which keeps it, so that later tags with
    // this id can take the short paths.
    startElementInFull(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
}

// Sends the prefix mappings that the first count attributes declare and
// marks them as ending with the element at the current depth. Without the
// namespace-prefixes feature the declarations are left out of the
// attributes: the others are copied into the scratch vector once a
// declaration turns up, and the result tells whether that happened.
inline bool SAX2XMLReaderImpl::startDeclaredMappings(const RefVectorOf<XMLAttr>& attrList, const XMLSize_t count) {
    bool filtered = false;
    // The height of the prefix stack before this tag. It becomes the mark down to which
    // endPrefixMappings will pop, and a comparison with it shows whether anything was declared.
    const XMLSize_t firstPrefix = fMappedCount;
    for (XMLSize_t i = 0; i < count; ++i) {
        const XMLAttr* const attr = attrList.elementAt(i);
        const XMLCh* const attrPrefix = attr->getPrefix();
        const XMLCh* declPrefix = nullptr;
        // A declaration has one of two forms. A plain xmlns attribute has no prefix and declares
        // the empty one; xmlns:a has the prefix "xmlns" and declares its own name, "a". In both
        // the attribute's value is the URI.
        if (!*attrPrefix) {
            if (isXMLNS(attr->getName())) declPrefix = XMLUni::fgZeroLenString;
        } else if (isXMLNS(attrPrefix)) {
            declPrefix = attr->getName();
        }
        if (declPrefix) {
            fDocHandler->startPrefixMapping(declPrefix, attr->getValue());
            // The empty prefix needs no copy.
            if (declPrefix == XMLUni::fgZeroLenString)
                pushMappedPrefix(declPrefix, declPrefix);
            else
                pushMappedPrefix(declPrefix, nullptr);
            if (!fNamespacePrefix && !filtered) {
                // Copying starts only at the first declaration, so tags without one cost nothing.
                // For the attributes id, xmlns:a and class, the second makes the vector start with
                // id, and the third is then appended, leaving id and class.
                fTempAttrVec->restart();
                for (XMLSize_t j = 0; j < i; ++j) fTempAttrVec->append(attrList.elementAt(j));
                filtered = true;
            }
        } else if (filtered) {
            fTempAttrVec->append(attr);
        }
    }
    if (fMappedCount != firstPrefix) {
        if (fMarkCount == fMarkCapacity) growMappingMarks();
        // The mark carries the depth before the element itself is counted. An element that starts
        // at depth 2 is marked 2 and raises the depth to 3; its end tag compares with 3 - 1 and
        // finds the mark.
        fMappingMarks[fMarkCount].depth = fElemDepth;
        fMappingMarks[fMarkCount].firstPrefix = firstPrefix;
        ++fMarkCount;
        fMappingDepth = fElemDepth;
    }
    return filtered;
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::startElementDeclaring(const XMLElementDecl& elemDecl,
                                                                  const unsigned int uriId,
                                                                  const XMLCh* const prefixName,
                                                                  const RefVectorOf<XMLAttr>& attrList,
                                                                  const XMLSize_t attrCount) {
    // The general path for a content handler alone, with namespaces on
    // and a kept URI text. The caller passes on only arguments held in
    // registers, so that it needs none saved; without advanced handlers
    // the root mark goes nowhere. The handlers may change in the
    // callbacks: each goes to the content handler of the moment, as on
    // the general path.
    const XMLCh* const uri = keptURIText(uriId);
    const XMLCh* localName;
    const XMLCh* qName;
    shortNames(elemDecl, prefixName, localName, qName);

    // The mapping events go out before startElement, as SAX lays down, so that the handler knows
    // the prefixes when it sees the names. With the declarations left out, the view may well be
    // empty.
    const bool filtered = startDeclaredMappings(attrList, attrCount);
    if (filtered)
        fAttrList.setView(fTempAttrVec, fTempAttrVec->size());
    else
        fAttrList.setView(&attrList, attrCount);
    fDocHandler->startElement(uri, localName, qName, fAttrList);
    // Raised only after the mappings have been marked, since their marks use the depth the element
    // started at.
    ++fElemDepth;

    // The list is normally empty on this path; the loop serves a handler installed during the
    // callbacks above.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startElement(elemDecl, uriId, prefixName, attrList, attrCount, false, false);
}

// The short path for a prefixed tag whose names were not in the table. shortQName enters them if
// it can; a name built in the buffer is reported at once and needs no keeping.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::startElementInShort(const XMLElementDecl& elemDecl,
                                                                const unsigned int uriId, const XMLCh* const prefixName,
                                                                const RefVectorOf<XMLAttr>& attrList,
                                                                const XMLSize_t attrCount) {
    const XMLCh* const localName = elemDecl.getBaseName();
    const XMLCh* const qName = shortQName(elemDecl, prefixName, localName);
    fAttrList.setView(&attrList, attrCount);
    ++fElemDepth;
    fSoleDocHandler->startElement(keptURIText(uriId), localName, qName, fAttrList);
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::emptyElementInShort(const XMLElementDecl& elemDecl,
                                                                const unsigned int uriId, const XMLCh* const prefixName,
                                                                const RefVectorOf<XMLAttr>& attrList,
                                                                const XMLSize_t attrCount) {
    // Declared prefixes would have to be opened and closed around the single tag, which the full
    // path does.
    if (attrCount && TAVRIN_SAX_UNLIKELY(fScanner->tagDeclaresPrefixes())) {
        startElementInFull(elemDecl, uriId, prefixName, attrList, attrCount, true, false);
        return;
    }
    // Fetched once, before any callback, so that the start and the end of the element report the
    // same text even if the slot changes in between.
    const XMLCh* const uri = keptURIText(uriId);
    const XMLCh* localName;
    const XMLCh* qName;
    const bool kept = shortNames(elemDecl, prefixName, localName, qName);
    fAttrList.setView(&attrList, attrCount);
    fSoleDocHandler->startElement(uri, localName, qName, fAttrList);
    // The handler may have used the name buffer; a name formed there is
    // formed again. Kept names are the declaration's own.
    fSoleDocHandler->endElement(uri, localName, kept ? qName : elementQName(elemDecl, prefixName, localName));
}

// Handles the cases the short paths leave out: advanced handlers, namespaces off, a URI text not
// yet kept and empty elements that declare prefixes. The content handler comes first, then the
// advanced handlers in list order.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::startElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                               const XMLCh* const prefixName,
                                                               const RefVectorOf<XMLAttr>& attrList,
                                                               const XMLSize_t attrCount, const bool isEmpty,
                                                               const bool isRoot) {
    if (fDocHandler) {
        if (!fScanner->getDoNamespaces()) {
            // With namespaces off, the URI and the local name are reported empty and only the full
            // name is given. Nothing is filtered, so xmlns attributes show up like any others.
            fAttrList.setView(&attrList, attrCount);
            fDocHandler->startElement(XMLUni::fgZeroLenString, XMLUni::fgZeroLenString, elemDecl.getFullName(),
                                      fAttrList);
            if (isEmpty)
                fDocHandler->endElement(XMLUni::fgZeroLenString, XMLUni::fgZeroLenString, elemDecl.getFullName());
        } else {
            const XMLCh* const localName = elemDecl.getBaseName();
            const XMLCh* const qName = elementQName(elemDecl, prefixName, localName);

            // A count of 0 keeps the loop from running when the scanner saw no declaration in this
            // tag, so no mark is set and the attributes are passed on untouched.
            const bool filtered =
                startDeclaredMappings(attrList, fScanner->tagDeclaresPrefixes() ? attrCount : 0);
            if (filtered)
                fAttrList.setView(fTempAttrVec, fTempAttrVec->size());
            else
                fAttrList.setView(&attrList, attrCount);

            const XMLCh* const uri = uriText(uriId);
            fDocHandler->startElement(uri, localName, qName, fAttrList);

            if (isEmpty) {
                // The handler may have used the name buffer; form the name again.
                fDocHandler->endElement(uri, localName, elementQName(elemDecl, prefixName, localName));
                // The depth has not been raised for this element, so the mark just set equals it
                // directly, without the subtraction that a real end tag needs.
                if (mappingsEndAt(fElemDepth)) endPrefixMappings();
            }
        }
    }

    // An empty element leaves the depth alone: its end has been reported above, and no endElement
    // call from the scanner is to follow.
    if (!isEmpty) ++fElemDepth;

    // Advanced handlers get the scanner's complete attribute list, declarations included, and
    // learn from isEmpty that no separate end event will come.
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->startElement(elemDecl, uriId, prefixName, attrList, attrCount, isEmpty, isRoot);
}

void SAX2XMLReaderImpl::endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                                   const XMLCh* const prefixName) {
    // The same common case as for the start tag, for an element that
    // declared no prefixes. fMappingDepth is below fElemDepth or kNoDepth,
    // so that at depth 0 the test of the mappings sends the event on to
    // the full path.
    const XMLSize_t depth = fElemDepth - 1;
    // At depth 0 the subtraction above wraps round to the largest XMLSize_t. The test relies on
    // kNoDepth being that same value: with no mapping open the two are equal, and a stray end tag
    // does not lower the depth any further.
    if (TAVRIN_SAX_LIKELY(hasURIText(uriId) && fMappingDepth != depth)) {
        if (!prefixName || !*prefixName) {
            const XMLCh* const localName = elemDecl.getBaseName();
            // Lowered before the event for the same reason as in startElement: the handler's call
            // is then the last step.
            fElemDepth = depth;
            fSoleDocHandler->endElement(keptURIText(uriId), localName, localName);
            return;
        }
        const KeptName* const names = keptName(elemDecl, prefixName);
        if (TAVRIN_SAX_UNLIKELY(!names)) {
            endElementInShort(elemDecl, uriId, prefixName);
            return;
        }
        fElemDepth = depth;
        fSoleDocHandler->endElement(keptURIText(uriId), names->localName, names->qName);
        return;
    }
    if (fSoleDocHandler)
        endElementUncached(elemDecl, uriId, isRoot, prefixName);
    else
        endElementInFull(elemDecl, uriId, isRoot, prefixName);
}

// Sorts out why the short path was refused: the text had left its slot, mappings end with this
// element, or the depth is already 0.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::endElementUncached(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                               const bool isRoot, const XMLCh* const prefixName) {
    // For a content handler alone.
    if (!hasURIText(uriId)) {
        if (refreshURIText(uriId)) {
            // The slot is filled now, so the second run either takes a short path or, if mappings
            // end here, comes back once with hasURIText true and goes on to the branch below.
            SAX2XMLReaderImpl::endElement(elemDecl, uriId, isRoot, prefixName);
            return;
        }
    } else if (fElemDepth) {
        // The text is kept and the depth is not 0, so the test in endElement can only have failed
        // because this element declared prefixes.
        endElementWithMappings(elemDecl, uriId, isRoot, prefixName);
        return;
    }
    endElementInFull(elemDecl, uriId, isRoot, prefixName);
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::endElementWithMappings(const XMLElementDecl& elemDecl,
                                                                   const unsigned int uriId, const bool isRoot,
                                                                   const XMLCh* const prefixName) {
    // The general path for an element that declared prefixes, for a
    // content handler alone with a kept URI text.
    const XMLCh* localName;
    const XMLCh* qName;
    shortNames(elemDecl, prefixName, localName, qName);
    // The handler gets the end of the element before the ends of its mappings, the mirror image of
    // the start tag. The name is used at once, so it does not matter whether it lies in the shared
    // buffer.
    fDocHandler->endElement(keptURIText(uriId), localName, qName);
    if (mappingsEndAt(fElemDepth - 1)) endPrefixMappings();
    if (fElemDepth) --fElemDepth;

    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endElement(elemDecl, uriId, isRoot, prefixName);
}

// Called only after endElement has ruled out ending mappings and a depth of 0, so the depth can be
// lowered without a test.
TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::endElementInShort(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                              const XMLCh* const prefixName) {
    const XMLCh* const localName = elemDecl.getBaseName();
    const XMLCh* const qName = shortQName(elemDecl, prefixName, localName);
    --fElemDepth;
    fSoleDocHandler->endElement(keptURIText(uriId), localName, qName);
}

TAVRIN_SAX_NOINLINE void SAX2XMLReaderImpl::endElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId,
                                                             const bool isRoot, const XMLCh* const prefixName) {
    if (fDocHandler) {
        if (!fScanner->getDoNamespaces()) {
            fDocHandler->endElement(XMLUni::fgZeroLenString, XMLUni::fgZeroLenString, elemDecl.getFullName());
        } else {
            const XMLCh* const localName = elemDecl.getBaseName();
            fDocHandler->endElement(uriText(uriId), localName, elementQName(elemDecl, prefixName, localName));
            // With the depth already at 0 the comparison is made with 0 instead of a wrapped
            // value.
            if (mappingsEndAt(fElemDepth ? fElemDepth - 1 : 0)) endPrefixMappings();
        }
    }

    // Stays at 0 rather than wrapping, which would make docCharacters take the text after it for
    // element content.
    if (fElemDepth) --fElemDepth;

    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->endElement(elemDecl, uriId, isRoot, prefixName);
}

void SAX2XMLReaderImpl::startEntityReference(const XMLEntityDecl& entDecl) {
    if (fLexicalHandler) fLexicalHandler->startEntity(entDecl.getName());
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i) fAdvDHList[i]->startEntityReference(entDecl);
}

// Reported to the advanced handlers alone; the content handler gets no event for the XML
// declaration here.
void SAX2XMLReaderImpl::XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                                const XMLCh* const standaloneStr, const XMLCh* const actualEncodingStr) {
    for (XMLSize_t i = 0; i < fAdvDHCount; ++i)
        fAdvDHList[i]->XMLDecl(versionStr, encodingStr, standaloneStr, actualEncodingStr);
}

// ---------------------------------------------------------------------------
// DTD events
// ---------------------------------------------------------------------------
void SAX2XMLReaderImpl::attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool ignoring) {
    // Declarations the scanner marks as ignored are not reported, and without a declaration
    // handler the type text need not be built.
    if (!fDeclHandler || ignoring) return;

    const XMLAttDef::AttTypes attType = attDef.getType();
    // Declared out here because typeStr may point into it until attributeDecl has been called.
    XMLBuffer typeBuf(64, fMemoryManager);
    const XMLCh* typeStr;
    if (attType == XMLAttDef::Notation || attType == XMLAttDef::Enumeration) {
        if (attType == XMLAttDef::Notation) typeBuf.append(u"NOTATION ");
        typeBuf.append(u'(');
        // The declaration holds its values separated by spaces, while the handler expects DTD
        // notation. A notation type with the values "gif png" becomes "NOTATION (gif|png)", and an
        // enumeration gives the same without the leading word. A null list yields empty
        // parentheses.
        for (const XMLCh* p = attDef.getEnumeration(); p && *p; ++p) typeBuf.append(*p == u' ' ? u'|' : *p);
        typeBuf.append(u')');
        typeStr = typeBuf.getRawBuffer();
    } else {
        typeStr = XMLAttDef::getAttTypeString(attType, fMemoryManager);
    }

    const XMLAttDef::DefAttTypes defType = attDef.getDefaultType();
    // Only the three modes that a DTD spells out with a keyword are named. An attribute with a
    // plain default value gets fgNullString here, and the value itself goes in the last argument
    // below.
    const XMLCh* const modeStr =
        (defType == XMLAttDef::Fixed || defType == XMLAttDef::Required || defType == XMLAttDef::Implied)
            ? XMLAttDef::getDefAttTypeString(defType, fMemoryManager)
            : XMLUni::fgNullString;

    fDeclHandler->attributeDecl(elemDecl.getFullName(), attDef.getFullName(), typeStr, modeStr, attDef.getValue());
}

// Comments inside the DOCTYPE come by this separate route. Like the other DOCTYPE events, they are
// not passed to the advanced document handlers.
void SAX2XMLReaderImpl::doctypeComment(const XMLCh* const commentText) {
    if (fLexicalHandler) fLexicalHandler->comment(commentText, XMLString::stringLen(commentText));
}

void SAX2XMLReaderImpl::doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                                    const XMLCh* const systemId, const bool hasIntSubset, const bool hasExtSubset) {
    // Stored whether or not a lexical handler is present, because endIntSubset needs it later to
    // decide who closes the DTD.
    fHasExternalSubset = hasExtSubset;
    // A DOCTYPE without any subset is not reported, since neither endIntSubset nor endExtSubset
    // would be there to send the matching endDTD.
    if (fLexicalHandler && (hasIntSubset || hasExtSubset))
        fLexicalHandler->startDTD(elemDecl.getFullName(), publicId, systemId);
}

void SAX2XMLReaderImpl::doctypePI(const XMLCh* const, const XMLCh* const) {}

void SAX2XMLReaderImpl::doctypeWhitespace(const XMLCh* const, const XMLSize_t) {}

void SAX2XMLReaderImpl::elementDecl(const DTDElementDecl& decl, const bool isIgnored) {
    // The content model is passed as the text the declaration formats for it, not as a structure.
    if (fDeclHandler && !isIgnored) fDeclHandler->elementDecl(decl.getFullName(), decl.getFormattedContentModel());
}

void SAX2XMLReaderImpl::endAttList(const DTDElementDecl&) {}

void SAX2XMLReaderImpl::endIntSubset() {
    // Ends the DTD only if no external subset follows. With an internal subset alone endDTD comes
    // from here; with both, this stays silent and endExtSubset sends it, so that the handler sees
    // it once.
    if (fLexicalHandler && !fHasExternalSubset) fLexicalHandler->endDTD();
}

void SAX2XMLReaderImpl::endExtSubset() {
    // A grammar load reads an external subset without a document: there is
    // no DOCTYPE for the lexical handler to see bracketed.
    if (fLexicalHandler && !fLoadingGrammar) {
        // The entity is closed before the DTD, since startExtSubset opened it inside the DTD.
        fLexicalHandler->endEntity(kDTDEntityName);
        fLexicalHandler->endDTD();
    }
}

// Splits entity declarations between two handlers: unparsed ones go to the DTD handler, the others
// to the declaration handler.
void SAX2XMLReaderImpl::entityDecl(const DTDEntityDecl& entDecl, const bool isPEDecl, const bool isIgnored) {
    if (isIgnored) return;
    if (entDecl.isUnparsed()) {
        if (fDTDHandler)
            fDTDHandler->unparsedEntityDecl(entDecl.getName(), entDecl.getPublicId(), entDecl.getSystemId(),
                                            entDecl.getNotationName());
        // Returns even without a DTD handler, so that an unparsed entity is not reported as an
        // ordinary external one.
        return;
    }
    if (!fDeclHandler) return;

    XMLBuffer nameBuf(64, fMemoryManager);
    // Parameter entities are told apart by a leading percent sign, so one called "common" is
    // reported as "%common". General entities keep their bare name.
    if (isPEDecl) nameBuf.append(u'%');
    nameBuf.append(entDecl.getName());
    if (entDecl.isExternal())
        fDeclHandler->externalEntityDecl(nameBuf.getRawBuffer(), entDecl.getPublicId(), entDecl.getSystemId());
    else
        fDeclHandler->internalEntityDecl(nameBuf.getRawBuffer(), entDecl.getValue());
}

void SAX2XMLReaderImpl::resetDocType() {
    // Otherwise the answer for the previous document would still stand, and endIntSubset could
    // hold back an endDTD that nothing else sends.
    fHasExternalSubset = false;
    if (fDTDHandler) fDTDHandler->resetDocType();
}

void SAX2XMLReaderImpl::notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) {
    if (fDTDHandler && !isIgnored)
        fDTDHandler->notationDecl(notDecl.getName(), notDecl.getPublicId(), notDecl.getSystemId());
}

// Attribute declarations are reported one by one from attDef, so the bounds of the list add
// nothing for the handler.
void SAX2XMLReaderImpl::startAttList(const DTDElementDecl&) {}

// Nothing to send: startDTD has already gone out from doctypeDecl.
void SAX2XMLReaderImpl::startIntSubset() {}

void SAX2XMLReaderImpl::startExtSubset() {
    // Opens the pair that endExtSubset closes. Both must test fLoadingGrammar alike, or a grammar
    // load would leave the handler with half a pair.
    if (fLexicalHandler && !fLoadingGrammar) fLexicalHandler->startEntity(kDTDEntityName);
}

void SAX2XMLReaderImpl::TextDecl(const XMLCh* const, const XMLCh* const) {}

}  // namespace tavrinc_3_3
