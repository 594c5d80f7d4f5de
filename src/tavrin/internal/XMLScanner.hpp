#ifndef TAVRIN_INTERNAL_XMLSCANNER_HPP
#define TAVRIN_INTERNAL_XMLSCANNER_HPP

#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLBufferFullHandler.hpp>
#include <tavrin/framework/XMLBufferMgr.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/framework/XMLPScanToken.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/internal/ElemStack.hpp>
#include <tavrin/internal/ReaderMgr.hpp>
#include <tavrin/util/RefHash2KeysTableOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

class DocTypeHandler;
class ErrorHandler;
class Grammar;
class GrammarResolver;
class InputSource;
class PSVIHandler;
class SecurityManager;
class ValidationContext;
class XMLDocumentHandler;
class XMLEntityDecl;
class XMLEntityHandler;
class XMLStringPool;
class XMLElementDecl;
template <class TElem> class NameIdPool;
class DTDEntityDecl;
template <class TVal, class THasher> class RefHashTableOf;
class XMLRefInfo;
struct StringHasher;

/// The base of every scanner. It holds the parse settings and the
/// handlers, owns the reader manager, the element stack and the scratch
/// buffers, and does everything that is the same in every scanner: the
/// prolog with the XML declaration, processing instructions, comments,
/// character references, the trailing section, token sensing, namespace
/// prefix resolution, progressive parsing, loading by system id and the
/// reporting of document errors.
///
/// It also holds the reading machinery of the content: tags, attribute
/// values, character data, CDATA sections and the content loop. Concrete
/// scanners differ in what they check and report through the virtual
/// operations, not in how they read.
///
/// Document errors are reported through the error reporter; a fatal one
/// with exit-on-first-fatal on is thrown as the bare XMLErrs::Codes (or,
/// from a validator, XMLValid::Codes) value and caught by the parse
/// operation, which then returns normally.
class XMLScanner : public XMLBufferFullHandler, public XMemory, public XMLValidatorHost {
public:
    enum XMLTokens {
        Token_CData = 0,
        Token_CharData = 1,
        Token_Comment = 2,
        Token_EndTag = 3,
        Token_EOF = 4,
        Token_PI = 5,
        Token_StartTag = 6,
        Token_Unknown = 7
    };
    enum ValSchemes { Val_Never = 0, Val_Always = 1, Val_Auto = 2 };
    enum DeclTypes { Decl_Text = 0, Decl_XML = 1 };
    enum EntityExpRes { EntityExp_Pushed = 0, EntityExp_Returned = 1, EntityExp_Failed = 2 };

    XMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
               XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
               XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLScanner();

    // ---- Virtual operations ----
    /// Delivers the character-data buffer when it reaches the input buffer size.
    bool bufferFull(XMLBuffer& toSend) override;
    virtual Grammar::GrammarType getCurrentGrammarType() const;
    virtual const XMLCh* getName() const = 0;
    virtual NameIdPool<DTDEntityDecl>* getEntityDeclPool() = 0;
    virtual const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const = 0;
    virtual void scanDocument(const InputSource& src) = 0;
    virtual bool scanNext(XMLPScanToken& toFill) = 0;
    virtual Grammar* loadGrammar(const InputSource& src, const short grammarType,
                                 const bool toCache = false) = 0;
    virtual void resetCachedGrammar();

    // ---- Error reporting ----
    void emitError(const XMLErrs::Codes toEmit);
    void emitError(const XMLErrs::Codes toEmit, const XMLCh* const text1, const XMLCh* const text2 = nullptr,
                   const XMLCh* const text3 = nullptr, const XMLCh* const text4 = nullptr);
    void emitError(const XMLErrs::Codes toEmit, const char* const text1, const char* const text2 = nullptr,
                   const char* const text3 = nullptr, const char* const text4 = nullptr);
    /// The text of toEmit, reported under originalErrorCode of the
    /// exception domain with the severity of toEmit.
    void emitError(const XMLErrs::Codes toEmit, const XMLExcepts::Codes originalErrorCode,
                   const XMLCh* const text1 = nullptr, const XMLCh* const text2 = nullptr,
                   const XMLCh* const text3 = nullptr, const XMLCh* const text4 = nullptr);
    bool emitErrorWillThrowException(const XMLErrs::Codes toEmit) const;
    void incrementErrorCount() override { ++fErrorCount; }

    // ---- XMLValidatorHost ----
    bool getValidationConstraintFatal() const override { return fValidationConstraintFatal; }
    bool getExitOnFirstFatal() const override { return fExitOnFirstFatal; }
    bool getInException() const override { return fInException; }
    void getLastExtEntityInfo(const XMLCh*& systemId, const XMLCh*& publicId, XMLFileLoc& lineNumber,
                              XMLFileLoc& colNumber) const override;

    // ---- Getters ----
    const XMLDocumentHandler* getDocHandler() const { return fDocHandler; }
    XMLDocumentHandler* getDocHandler() { return fDocHandler; }
    const DocTypeHandler* getDocTypeHandler() const { return fDocTypeHandler; }
    DocTypeHandler* getDocTypeHandler() { return fDocTypeHandler; }
    const XMLEntityHandler* getEntityHandler() const { return fEntityHandler; }
    XMLEntityHandler* getEntityHandler() { return fEntityHandler; }
    const XMLErrorReporter* getErrorReporter() const { return fErrorReporter; }
    XMLErrorReporter* getErrorReporter() { return fErrorReporter; }
    const ErrorHandler* getErrorHandler() const { return fErrorHandler; }
    ErrorHandler* getErrorHandler() { return fErrorHandler; }
    const Locator* getLocator() const { return &fReaderMgr; }
    const ReaderMgr* getReaderMgr() const { return &fReaderMgr; }
    ReaderMgr* getReaderMgr() { return &fReaderMgr; }
    XMLFilePos getSrcOffset() const { return fReaderMgr.getSrcOffset(); }
    ValSchemes getValidationScheme() const { return fValScheme; }
    bool getDoNamespaces() const { return fDoNamespaces; }
    bool getDoSchema() const { return fDoSchema; }
    bool getValidationSchemaFullChecking() const { return fSchemaFullChecking; }
    bool getIdentityConstraintChecking() const { return fIdentityConstraintChecking; }
    bool getStandardUriConformant() const { return fStandardUriConformant; }
    bool getCalculateSrcOfs() const { return fCalculateSrcOfs; }
    bool isCachingGrammarFromParse() const { return fToCacheGrammar; }
    bool isUsingCachedGrammarInParse() const { return fUseCachedGrammar; }
    bool getDisallowDTD() const { return fDisallowDTD; }
    bool getLoadExternalDTD() const { return fLoadExternalDTD; }
    bool getLoadSchema() const { return fLoadSchema; }
    bool getNormalizeData() const { return fNormalizeData; }
    bool getGenerateSyntheticAnnotations() const { return fGenerateSyntheticAnnotations; }
    bool getValidateAnnotations() const { return fValidateAnnotations; }
    bool getIgnoreAnnotations() const { return fIgnoreAnnotations; }
    bool getIgnoreCachedDTD() const { return fIgnoreCachedDTD; }
    bool getDisableDefaultEntityResolution() const { return fDisableDefaultEntityResolution; }
    bool getSkipDTDValidation() const { return fSkipDTDValidation; }
    bool getHandleMultipleImports() const { return fHandleMultipleImports; }
    const XMLCh* getExternalSchemaLocation() const { return fExternalSchemaLocation; }
    const XMLCh* getExternalNoNamespaceSchemaLocation() const { return fExternalNoNamespaceSchemaLocation; }
    SecurityManager* getSecurityManager() const { return fSecurityManager; }
    /// Whether the namespace pass of the current start tag met namespace
    /// declarations among its attributes.
    bool tagDeclaresPrefixes() const { return fTagDeclaresPrefixes; }
    /// Counts one entity expansion against the security manager's limit;
    /// passing the limit is error 156 and starts the count again.
    void countEntityExpansion();
    /// Counts several at once: the one that passes the limit reports it.
    void countEntityExpansions(const XMLSize_t count);
    PSVIHandler* getPSVIHandler() const { return fPSVIHandler; }
    XMLSize_t getLowWaterMark() const { return fLowWaterMark; }
    XMLSize_t getInputBufferSize() const { return fBufferSize; }
    unsigned int getErrorCount() const { return fErrorCount; }
    XMLReader::XMLVersion getXMLVersion() const { return fXMLVersion; }
    bool getStandalone() const { return fStandalone; }
    bool getHasNoDTD() const { return fHasNoDTD; }
    bool getValidate() const { return fValidate; }
    XMLValidator* getValidator() const { return fValidator; }
    bool isValidatorFromUser() const { return fValidatorFromUser; }
    ValidationContext* getValidationContext() { return fValidationContext; }
    RefHashTableOf<XMLRefInfo, StringHasher>* getIDRefList();
    const RefHashTableOf<XMLRefInfo, StringHasher>* getIDRefList() const;
    Grammar* getRootGrammar() const { return fRootGrammar; }
    XMLStringPool* getURIStringPool() const { return fURIStringPool; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    GrammarResolver* getGrammarResolver() const { return fGrammarResolver; }
    XMLUInt32 getScannerId() const { return fScannerId; }
    XMLUInt32 getSequenceId() const { return fSequenceId; }
    const XMLCh* getRootElemName() const { return fRootElemName; }

    unsigned int getEmptyNamespaceId() const { return fEmptyNamespaceId; }
    unsigned int getUnknownNamespaceId() const { return fUnknownNamespaceId; }
    unsigned int getXMLNamespaceId() const { return fXMLNamespaceId; }
    unsigned int getXMLNSNamespaceId() const { return fXMLNSNamespaceId; }
    /// The pool's text for the id, or the empty string when it holds none.
    const XMLCh* getURIText(const unsigned int uriId) const;
    /// False when the pool holds no string for the id.
    bool getURIText(const unsigned int uriId, XMLBuffer& uriBufToFill) const;

    // ---- Setters ----
    void setDocHandler(XMLDocumentHandler* const docHandler) { fDocHandler = docHandler; }
    void setDocTypeHandler(DocTypeHandler* const docTypeHandler) { fDocTypeHandler = docTypeHandler; }
    void setEntityHandler(XMLEntityHandler* const docEntityHandler);
    void setErrorReporter(XMLErrorReporter* const errHandler);
    void setErrorHandler(ErrorHandler* const handler) { fErrorHandler = handler; }
    void setURIStringPool(XMLStringPool* const stringPool);
    void setExitOnFirstFatal(const bool newValue) { fExitOnFirstFatal = newValue; }
    void setValidationConstraintFatal(const bool newValue) { fValidationConstraintFatal = newValue; }
    void setValidationScheme(const ValSchemes newScheme) {
        fValScheme = newScheme;
        fValidate = (newScheme == Val_Always);
    }
    void setDoNamespaces(const bool doNamespaces) { fDoNamespaces = doNamespaces; }
    void setDoSchema(const bool doSchema) { fDoSchema = doSchema; }
    void setValidationSchemaFullChecking(const bool schemaFullChecking) { fSchemaFullChecking = schemaFullChecking; }
    void setIdentityConstraintChecking(const bool identityConstraintChecking) {
        fIdentityConstraintChecking = identityConstraintChecking;
    }
    void setStandardUriConformant(const bool newValue);
    void setCalculateSrcOfs(const bool newValue) { fCalculateSrcOfs = newValue; }
    void cacheGrammarFromParse(const bool newValue) { fToCacheGrammar = newValue; }
    void useCachedGrammarInParse(const bool newValue) { fUseCachedGrammar = newValue; }
    void setDisallowDTD(const bool newValue) { fDisallowDTD = newValue; }
    void setLoadExternalDTD(const bool loadDTD) { fLoadExternalDTD = loadDTD; }
    void setLoadSchema(const bool loadSchema) { fLoadSchema = loadSchema; }
    void setNormalizeData(const bool normalizeData) { fNormalizeData = normalizeData; }
    void setGenerateSyntheticAnnotations(const bool newValue) { fGenerateSyntheticAnnotations = newValue; }
    void setValidateAnnotations(const bool newValue) { fValidateAnnotations = newValue; }
    void setIgnoreAnnotations(const bool newValue) { fIgnoreAnnotations = newValue; }
    void setIgnoredCachedDTD(const bool newValue) { fIgnoreCachedDTD = newValue; }
    void setDisableDefaultEntityResolution(const bool newValue) { fDisableDefaultEntityResolution = newValue; }
    void setSkipDTDValidation(const bool newValue) { fSkipDTDValidation = newValue; }
    void setHandleMultipleImports(const bool newValue) { fHandleMultipleImports = newValue; }
    void setExternalSchemaLocation(const XMLCh* const schemaLocation);
    void setExternalNoNamespaceSchemaLocation(const XMLCh* const noNamespaceSchemaLocation);
    void setExternalSchemaLocation(const char* const schemaLocation);
    void setExternalNoNamespaceSchemaLocation(const char* const noNamespaceSchemaLocation);
    void setSecurityManager(SecurityManager* const securityManager);
    void setPSVIHandler(PSVIHandler* const handler) { fPSVIHandler = handler; }
    void setLowWaterMark(XMLSize_t newValue) { fLowWaterMark = newValue; }
    void setInputBufferSize(const XMLSize_t bufferSize);
    void setHasNoDTD(const bool hasNoDTD) { fHasNoDTD = hasNoDTD; }
    void setRootElemName(const XMLCh* const rootElemName);
    void setValidator(XMLValidator* const valToAdopt);
    /// Copies the settings and handlers of another scanner.
    void setParseSettings(XMLScanner* const refScanner);

    // ---- Parsing ----
    void scanDocument(const XMLCh* const systemId);
    void scanDocument(const char* const systemId);
    bool scanFirst(const InputSource& src, XMLPScanToken& toFill);
    bool scanFirst(const XMLCh* const systemId, XMLPScanToken& toFill);
    bool scanFirst(const char* const systemId, XMLPScanToken& toFill);
    void scanReset(XMLPScanToken& toFill);
    Grammar* loadGrammar(const XMLCh* const systemId, const short grammarType, const bool toCache = false);
    Grammar* loadGrammar(const char* const systemId, const short grammarType, const bool toCache = false);
    bool checkXMLDecl(bool startWithAngle);

    // ---- Namespaces ----
    ValueVectorOf<PrefMapElem*>* getNamespaceContext() const { return fElemStack.getNamespaceMap(); }
    const XMLCh* getPrefixForId(unsigned int prefId) const { return fElemStack.getPrefixForId(prefId); }
    unsigned int getPrefixId(const XMLCh* const prefix) const { return fElemStack.getPrefixId(prefix); }
    void addGlobalPrefix(const XMLCh* const prefix, const unsigned int uriId) {
        fElemStack.addGlobalPrefix(prefix, uriId);
    }
    unsigned int resolveQName(const XMLCh* const qName, XMLBuffer& prefixBufToFill,
                              const ElemStack::MapModes mode, int& prefixColonPos);
    unsigned int resolveQNameWithColon(const XMLCh* const qName, XMLBuffer& prefixBufToFill,
                                       const ElemStack::MapModes mode, const int prefixColonPos);

protected:
    // ---- Virtual operations of the concrete scanners ----
    virtual void scanReset(const InputSource& src) = 0;
    virtual void scanCDSection() = 0;
    virtual void scanCharData(XMLBuffer& toToUse) = 0;
    virtual EntityExpRes scanEntityRef(const bool inAttVal, XMLCh& firstCh, XMLCh& secondCh, bool& escaped) = 0;
    virtual void scanDocTypeDecl() = 0;
    /// Delivers a run of character data (never empty) to the handlers.
    virtual void sendCharRun(const XMLCh* const chars, const XMLSize_t len) = 0;
    virtual InputSource* resolveSystemId(const XMLCh* const sysId, const XMLCh* const pubId);
    /// A start tag after "<"; gotData turns false when content ends.
    virtual void scanStartTagToken(bool& gotData) = 0;
    /// An end tag after "</"; gotData turns false when content ends.
    virtual void scanEndTagToken(bool& gotData) = 0;

    // ---- Toolkit ----
    /// Delivers what toSend holds, if anything, and empties it.
    void sendCharData(XMLBuffer& toSend) {
        if (toSend.isEmpty()) return;
        sendCharRun(toSend.getRawBuffer(), toSend.getLen());
        toSend.reset();
    }
    void scanProlog();
    void scanXMLDecl(const DeclTypes type);
    void scanPI();
    void scanComment();
    bool scanCharRef(XMLCh& toFill, XMLCh& second);
    void scanMiscellaneous();
    /// The whole-document and next-token loops every scanner runs; a scanner
    /// adds its work after the root element in endOfRoot.
    void scanWholeDocument(const InputSource& src);
    bool scanNextToken(XMLPScanToken& token);
    virtual void endOfRoot() {}
    XMLTokens senseNextToken(XMLSize_t& orgReader);
    bool scanEq(bool inDecl = false);
    unsigned int resolvePrefix(const XMLCh* const prefix, const ElemStack::MapModes mode);
    /// resolvePrefix for the prefix of a name whose key is the prefix pool
    /// id of its prefix, once known: mostly the URI is found by that id;
    /// else the prefix is resolved and its id becomes the key.
    unsigned int resolveNamePrefix(QName& name, const ElemStack::MapModes mode) {
        const unsigned int prefixKey = name.getPrefixKey();
        bool unknown = true;
        unsigned int uriId = 0;
        if (prefixKey) uriId = fElemStack.mapPrefixIdToURI(prefixKey, unknown);
        if (unknown) {
            const XMLCh* const prefix = name.getPrefix();
            uriId = resolvePrefix(prefix, mode);
            name.setPrefixKey(fElemStack.prefixIdOf(prefix ? prefix : XMLUni::fgZeroLenString));
        } else if (mode == ElemStack::Mode_Element && fXMLVersion != XMLReader::Version1_0 &&
                   uriId == fEmptyNamespaceId) {
            // In XML 1.1 a prefix can be undeclared by binding it to "".
            const XMLCh* const prefix = name.getPrefix();
            if (prefix && *prefix) emitError(XMLErrs::PrefixCannotBeResolved2, prefix);
        }
        return uriId;
    }
    void setAttrDupChkRegistry(const XMLSize_t& attrNumber, bool& toUseHashTable);
    void checkInternalDTD(bool hasExtSubset, const XMLCh* const sysId, const XMLCh* const pubId);
    void checkIDRefs();
    void initValidator(XMLValidator* theValidator);
    void resetValidationContext();
    bool isLegalToken(const XMLPScanToken& toCheck) const {
        return fScannerId == toCheck.getScannerId() && fSequenceId == toCheck.getSequenceId();
    }
    unsigned int* getNewUIntPtr();
    void resetUIntPool();
    void recreateUIntPool();

    // ---- Shared reading machinery ----
    /// Outcome of reading the name and attributes of a start tag.
    enum StartTagStatus { StartTag_Done = 0, StartTag_Dropped = 1 };

    /// Runs the parse body under the common catch sites: the bare codes end
    /// the parse quietly, an XMLException is reported as error 7, 140 or
    /// 259, OutOfMemoryException passes on. The reader stack is reset on
    /// every exit (also when a handler throws) unless keepReaders is set and
    /// the body returned true. Returns the body's result, false when an
    /// error ended it.
    template <class Body>
    bool guardedScan(Body&& body, const bool keepReaders, const bool resetOnOutOfMemory);
    /// Reports an exception caught during a parse under its class's code.
    void reportScanException(const XMLException& excToReport);

    /// Handles one token of the content loop. gotData turns false when the
    /// root element is complete.
    void scanContentToken(const XMLTokens curToken, const XMLSize_t orgReader, bool& gotData);
    /// The content loop: tokens until the root element is complete or the
    /// input ends. Returns true when it stopped with input left.
    bool scanContent();
    /// Error 246 and pops the open element, at an end of input inside content.
    void reportUnclosedElement();

    /// Reads an attribute value (the next character must be a quote) into
    /// toFill. White space that does not come from a reference becomes a
    /// space. Returns false when no quoted value could be read.
    bool scanAttValue(const XMLCh* const attrName, XMLBuffer& toFill);
    /// Reads the element name of a start tag into fQNameBuf (a QName when
    /// namespaces is set, with its colon position). On failure the error is
    /// reported, the scanner skips to the next "<" and the result is false.
    bool readStartTagName(const bool namespaces, int& colonPos);
    /// Reads the attributes of a start tag into the first attCount records
    /// of the attribute list: raw name, value, type CDATA, specified, and
    /// the empty namespace id (0 without namespaces). Duplicate raw names
    /// are reported; isEmpty tells whether the tag ended in "/>". A tag that
    /// cannot be completed gives StartTag_Dropped.
    StartTagStatus scanAttributes(const bool namespaces, const XMLCh* const elemName, XMLSize_t& attCount,
                                  bool& isEmpty);
    /// Namespace declarations and prefixes of the fAttrList records
    /// 0..attCount-1: bindings go to the top element level, attribute URIs
    /// are resolved (after all bindings of the tag), duplicate expanded
    /// names are reported.
    void bindAttributeNamespaces(const XMLSize_t attCount, const XMLCh* const elemName) {
        if (attCount) {
            bindAttributeNamespacesOf(attCount, elemName);
        } else {
            fTagDeclaresPrefixes = false;
            fRawDistinctAttCount = 0;
        }
    }
    void bindAttributeNamespacesOf(const XMLSize_t attCount, const XMLCh* const elemName);
    /// Reads "</name>" for the open element whose raw name is given, of
    /// nameLen units (0 when not known); false (after error 180 and
    /// skipping past ">") when the name does not match.
    bool scanEndTagName(const XMLCh* const rawName, const XMLSize_t nameLen, const XMLSize_t startReaderNum);
    bool scanEndTagNameSlow(const XMLCh* const rawName, const XMLSize_t startReaderNum);
    /// Reads a CDATA section after "<![CDATA" into toFill; false when the
    /// section was abandoned.
    bool readCDSection(XMLBuffer& toFill);
    /// Character data up to the next markup, with references expanded
    /// through scanEntityRef and delivered through sendCharData.
    void readCharData(XMLBuffer& toUse);
    /// The character for a predefined entity name, or 0.
    static XMLCh predefinedEntityChar(const XMLCh* const name);
    /// The attribute record at index, reused or appended.
    XMLAttr* attrRecordAt(const XMLSize_t index) {
        return index < fAttrList->size() ? fAttrList->elementAt(index) : newAttrRecord();
    }
    XMLAttr* newAttrRecord();
    /// Empties the reader stack and pushes the reader of a document to
    /// parse (a RuntimeException naming it when it cannot be opened), with
    /// XML 1.0 and a fresh count of entity expansions.
    void pushDocumentReader(const InputSource& src);
    /// Appends a character of a comment or processing instruction after its
    /// checks; a leading surrogate takes the trailing one that follows it.
    void appendMarkupDataChar(XMLBuffer& toFill, const XMLCh nextCh);
    /// The surrogate pairing of one unit of character data or of an
    /// attribute value (gotLeadingSurrogate carries a leading surrogate to
    /// the next unit). False for a unit other than a surrogate that is no
    /// data character of the current reader; the caller reports that.
    bool checkDataUnit(const XMLCh ch, bool& gotLeadingSurrogate);
    /// Reports a character by its hexadecimal code, with the attribute's
    /// name first when one is given.
    void emitInvalidCharError(const XMLErrs::Codes code, const XMLCh ch, const XMLCh* const attrName = nullptr);
    /// A cheap key of the raw name of len units at rawName (len > 0; no
    /// terminator needed). Names of one vocabulary tend to differ in length
    /// or in their first, second or last unit (prefixes like "e1:" and "e2:"
    /// by the second).
    static unsigned int rawNameKey(const XMLCh* const rawName, const XMLSize_t len) {
        const unsigned int second = len > 1 ? rawName[1] : 0u;
        return static_cast<unsigned int>(len * 31u + rawName[0] * 7u + second * 13u + rawName[len - 1] * 3u);
    }
    /// Makes fAttrList the attribute records kept for elements of this raw
    /// name, so that the attributes of an element mostly find their names
    /// in place; names share lists by a direct-mapped table. A list keeps
    /// at most kKeptAttrRecords records once its tag is over, so that what
    /// the lists hold together stays small whatever the tags.
    void selectAttrList(const XMLCh* const elemName) {
        const XMLSize_t len = XMLString::stringLen(elemName);
        const unsigned int key = len ? rawNameKey(elemName, len) : 0u;
        RefVectorOf<XMLAttr>*& list = fAttrLists[key & (kAttrLists - 1)];
        if (!list) list = newAttrList();
        if (fAttrList->size() > kKeptAttrRecords) trimAttrList();
        fAttrList = list;
    }
    RefVectorOf<XMLAttr>* newAttrList();
    void trimAttrList();
    static const unsigned int kAttrLists = 256;
    static const XMLSize_t kKeptAttrRecords = 32;
    /// Enters a plain attribute found in the buffer as record attCount, or
    /// returns false, entering nothing, when its raw name repeats an earlier
    /// one of the tag (the general path reports that).
    bool takePlainAttribute(const bool namespaces, const XMLReader::PlainAttribute& att, const XMLSize_t attCount);
    /// The raw-name hash of record index in fRawAttrHashes; the first
    /// record's is only computed once a second attribute arrives.
    void setRawAttrHash(const XMLSize_t index, const unsigned int hash) {
        if (index < fRawAttrHashes->size())
            fRawAttrHashes->setElementAt(hash, index);
        else
            fRawAttrHashes->addElement(hash);
    }
    /// A key of a raw attribute name for the duplicate checks: equal names
    /// have equal keys, and names of one tag rarely share length, first,
    /// second and last unit.
    static unsigned int rawAttrHash(const XMLCh* const name, const XMLSize_t len) {
        if (!len) return 0;
        const unsigned int second = len > 1 ? name[1] : 0u;
        return static_cast<unsigned int>(len) ^ (static_cast<unsigned int>(name[0]) << 8) ^ (second << 16) ^
               (static_cast<unsigned int>(name[len - 1]) << 24);
    }
    static unsigned int rawAttrHash(const XMLCh* const name) { return rawAttrHash(name, XMLString::stringLen(name)); }

    /// White space skipped in the current reader, through the manager only
    /// at the end of an entity.
    void skipSpacesFast() {
        bool skipped;
        if (!fReaderMgr.getCurrentReader()->skipSpaces(skipped)) fReaderMgr.skipPastSpaces();
    }
    XMLSize_t curReaderNum() const { return fReaderMgr.getCurrentReader()->getReaderNum(); }

    // ---- Settings ----
    bool fBufferSizeSet;
    XMLSize_t fBufferSize;
    bool fStandardUriConformant;
    bool fCalculateSrcOfs;
    bool fDoNamespaces;
    bool fExitOnFirstFatal;
    bool fValidationConstraintFatal;
    bool fInException;
    bool fStandalone;
    bool fHasNoDTD;
    bool fValidate;
    bool fValidatorFromUser;
    bool fDoSchema;
    bool fSchemaFullChecking;
    bool fIdentityConstraintChecking;
    bool fToCacheGrammar;
    bool fUseCachedGrammar;
    bool fLoadExternalDTD;
    bool fLoadSchema;
    bool fNormalizeData;
    bool fGenerateSyntheticAnnotations;
    bool fValidateAnnotations;
    bool fIgnoreCachedDTD;
    bool fIgnoreAnnotations;
    bool fDisableDefaultEntityResolution;
    bool fSkipDTDValidation;
    bool fHandleMultipleImports;
    bool fDisallowDTD;
    unsigned int fErrorCount;
    XMLSize_t fLowWaterMark;
    XMLSize_t fEntityExpansionLimit;
    XMLSize_t fEntityExpansionCount;
    unsigned int fEmptyNamespaceId;
    unsigned int fUnknownNamespaceId;
    unsigned int fXMLNamespaceId;
    unsigned int fXMLNSNamespaceId;
    unsigned int fSchemaNamespaceId;
    unsigned int** fUIntPool;
    unsigned int fUIntPoolRow;
    unsigned int fUIntPoolCol;
    unsigned int fUIntPoolRowTotal;
    XMLUInt32 fScannerId;
    XMLUInt32 fSequenceId;
    /// The records of the current tag: one of fAttrLists, or the scanner's
    /// own list before the first tag.
    RefVectorOf<XMLAttr>* fAttrList;
    RefVectorOf<XMLAttr>* fOwnAttrList;
    RefVectorOf<XMLAttr>* fAttrLists[kAttrLists];
    RefHash2KeysTableOf<XMLAttr>* fAttrDupChkRegistry;
    XMLDocumentHandler* fDocHandler;
    DocTypeHandler* fDocTypeHandler;
    XMLEntityHandler* fEntityHandler;
    XMLErrorReporter* fErrorReporter;
    ErrorHandler* fErrorHandler;
    PSVIHandler* fPSVIHandler;
    ValidationContext* fValidationContext;
    bool fEntityDeclPoolRetrieved;
    ReaderMgr fReaderMgr;
    XMLValidator* fValidator;
    ValSchemes fValScheme;
    GrammarResolver* fGrammarResolver;
    MemoryManager* fGrammarPoolMemoryManager;
    Grammar* fGrammar;
    Grammar* fRootGrammar;
    XMLStringPool* fURIStringPool;
    XMLCh* fRootElemName;
    XMLCh* fExternalSchemaLocation;
    XMLCh* fExternalNoNamespaceSchemaLocation;
    SecurityManager* fSecurityManager;
    XMLReader::XMLVersion fXMLVersion;
    MemoryManager* fMemoryManager;
    XMLBufferMgr fBufMgr;
    XMLBuffer fAttNameBuf;
    XMLBuffer fAttValueBuf;
    XMLBuffer fCDataBuf;
    XMLBuffer fQNameBuf;
    XMLBuffer fPrefixBuf;
    XMLBuffer fURIBuf;
    XMLBuffer fWSNormalizeBuf;
    ElemStack fElemStack;
    /// The rawAttrHash key of each attribute's raw name in the current tag.
    ValueVectorOf<unsigned int>* fRawAttrHashes;
    /// The attribute count of the tag scanAttributes finished last when it
    /// found no two raw names equal; 0 once bindAttributeNamespaces took
    /// it, after a duplicate, or when the tag was dropped.
    XMLSize_t fRawDistinctAttCount;
    bool fTagDeclaresPrefixes;
    /// Attributes of the current tag whose prefix is resolved after all
    /// bindings of the tag are known.
    ValueVectorOf<XMLAttr*>* fUndeclaredAttrs;

    /// The URI id a namespace declaration is bound to. Declarations tend
    /// to repeat at the same place of the same tag, so the id last bound
    /// there is tried first; the pool's own copy of its string decides.
    unsigned int declaredURIId(const XMLCh* const elemName, const XMLSize_t attIndex, const XMLCh* const value);
    static const unsigned int kDeclaredURISlots = 128;
    unsigned int fDeclaredURIIds[kDeclaredURISlots];

private:
    template <typename Text>
    void emitErrorWithParams(const XMLErrs::Codes toEmit, const Text* const text1, const Text* const text2,
                             const Text* const text3, const Text* const text4);
    XMLScanner(const XMLScanner&) = delete;
    XMLScanner& operator=(const XMLScanner&) = delete;

    void commonInit();
    void cleanUp();
    InputSource* makeSourceForId(const XMLCh* const systemId, const bool forGrammar, bool& failed);
    void reportDocError(const unsigned int reportCode, const XMLCh* const domain, const XMLCh* const text,
                        const XMLErrorReporter::ErrTypes type);
    void maybeThrow(const XMLErrs::Codes toEmit);
    bool scanAttValueSlow(const XMLCh* const attrName, XMLBuffer& toFill, const XMLCh quoteCh,
                          const XMLSize_t curReader, XMLCh pending);
    /// Whether the grammar resolver holds a DTD grammar under the source's
    /// system id.
    bool grammarResolverHasDTD(const InputSource* const src) const;

    XMLStringPool* fOwnURIStringPool;
};

// ---------------------------------------------------------------------------
// The common catch sites of the parse operations
// ---------------------------------------------------------------------------
template <class Body>
bool XMLScanner::guardedScan(Body&& body, const bool keepReaders, const bool resetOnOutOfMemory) {
    struct Guard {
        ReaderMgr* fMgr;
        ~Guard() {
            if (fMgr) fMgr->reset();
        }
    } guard{&fReaderMgr};
    try {
        const bool result = body();
        if (result && keepReaders) guard.fMgr = nullptr;
        return result;
    } catch (const XMLErrs::Codes) {
        // Already reported; the parse ends here.
    } catch (const XMLValid::Codes) {
        // Already reported by the validator.
    } catch (const OutOfMemoryException&) {
        if (!resetOnOutOfMemory) guard.fMgr = nullptr;
        throw;
    } catch (const XMLException& excToCatch) {
        reportScanException(excToCatch);
    }
    return false;
}

}  // namespace tavrinc_3_3

#endif
