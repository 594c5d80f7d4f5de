/*
 * Declares a parser object that stands between one scanner and its SAX handlers, receiving the
 * scanner's events through several handler base classes. Callers set handlers and options first
 * and then run a whole parse, step through one with a token, or load a grammar alone. The
 * operations that would replace something the scanner is working with are refused while a parse
 * runs. The private state falls into the parse state, the handlers, and the scanner with the
 * grammar objects it depends on.
 */
#ifndef TAVRIN_PARSERS_SAXPARSER_HPP
#define TAVRIN_PARSERS_SAXPARSER_HPP

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLPScanToken.hpp>
#include <tavrin/internal/SAXFrontEnd.hpp>
#include <tavrin/internal/VecAttrListImpl.hpp>
#include <tavrin/sax/Parser.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

// This header uses these types only through pointers, so declaring them is enough and their
// headers are needed only where they are used in full.
class DocumentHandler;
class DTDHandler;
class EntityResolver;
class ErrorHandler;
class GrammarResolver;
class PSVIHandler;
class SecurityManager;
class XMLEntityResolver;
class XMLGrammarPool;
class XMLScanner;
class XMLStringPool;
class XMLValidator;

/// The SAX 1 parser. It owns a scanner, a grammar resolver and the URI
/// pool that comes with it, and turns the scanner's events into SAX 1
/// callbacks; every scanner setting has a getter and a setter here. The
/// scanner's document events come first among the bases, so that they
/// reach this object without a thunk.
class SAXParser : public XMemory,
                  public XMLDocumentHandler,
                  public Parser,
                  public SAXFrontEnd::ScannerCallbacks,
                  public DocTypeHandler {
public:
    // The values are translated by name to and from the scanner's own enumeration.
    enum ValSchemes { Val_Never = 0, Val_Always = 1, Val_Auto = 2 };

    /// The validator, when given, is adopted by the scanner.
    explicit SAXParser(XMLValidator* const valToAdopt = nullptr,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                       XMLGrammarPool* const gramPool = nullptr);
    // Releases the scanner, the grammar resolver and the array of advanced handlers. The document,
    // DTD, PSVI and advanced handlers are not deleted, so the caller keeps ownership of them.
    ~SAXParser() override;

    // ---- Parser ----
    void setEntityResolver(EntityResolver* const resolver) override;
    void setDTDHandler(DTDHandler* const handler) override;
    // Null removes the handler; events still flow if advanced handlers are installed.
    void setDocumentHandler(DocumentHandler* const handler) override;
    void setErrorHandler(ErrorHandler* const handler) override;
    // A char system id is passed on as given, without conversion in this class.
    void parse(const char* const systemId) override;
    void parse(const XMLCh* const systemId) override;
    void parse(const InputSource& source) override;
    void setPSVIHandler(PSVIHandler* const handler);
    // Set independently of setEntityResolver; each call connects the scanner again.
    void setXMLEntityResolver(XMLEntityResolver* const resolver);

    // ---- Handlers ----
    DocumentHandler* getDocumentHandler() const { return fDocHandler; }
    EntityResolver* getEntityResolver() const { return fResolvers.getEntityResolver(); }
    XMLEntityResolver* getXMLEntityResolver() const { return fResolvers.getXMLEntityResolver(); }
    ErrorHandler* getErrorHandler() const { return fErrorHandler; }
    PSVIHandler* getPSVIHandler() const { return fPSVIHandler; }
    DTDHandler* getDTDHandler() const { return fDTDHandler; }
    // Advanced handlers are called in list order, after the document handler. The pointer is kept,
    // so the handler must live until it is removed or the parser is gone.
    void installAdvDocHandler(XMLDocumentHandler* const toInstall);
    // Returns false when nothing was removed.
    bool removeAdvDocHandler(XMLDocumentHandler* const toRemove);

    // ---- Scanner settings ----
    /// The scanner's validator; null when it has none.
    XMLValidator* getValidator() const;
    ValSchemes getValidationScheme() const;
    bool getDoSchema() const;
    bool getValidationSchemaFullChecking() const;
    bool getIdentityConstraintChecking() const;
    XMLSize_t getErrorCount() const;
    bool getDoNamespaces() const;
    bool getExitOnFirstFatalError() const;
    bool getValidationConstraintFatal() const;
    const XMLCh* getExternalSchemaLocation() const;
    const XMLCh* getExternalNoNamespaceSchemaLocation() const;
    SecurityManager* getSecurityManager() const;
    XMLSize_t getLowWaterMark() const;
    bool getLoadExternalDTD() const;
    bool getLoadSchema() const;
    bool isCachingGrammarFromParse() const;
    bool isUsingCachedGrammarInParse() const;
    bool getCalculateSrcOfs() const;
    bool getStandardUriConformant() const;
    bool getGenerateSyntheticAnnotations() const;
    bool getValidateAnnotations() const;
    bool getIgnoreCachedDTD() const;
    bool getIgnoreAnnotations() const;
    bool getDisableDefaultEntityResolution() const;
    bool getSkipDTDValidation() const;
    bool getHandleMultipleImports() const;
    bool getDisallowDoctype() const;
    // Looks the grammar up in the resolver by its namespace key, whichever scanner is in use.
    Grammar* getGrammar(const XMLCh* const nameSpaceKey);
    Grammar* getRootGrammar();
    // The id is one given out by the scanner, such as the uriId in an element event.
    const XMLCh* getURIText(unsigned int uriId) const;
    XMLFilePos getSrcOffset() const;

    void setValidationScheme(const ValSchemes newScheme);
    void setDoSchema(const bool newState);
    void setValidationSchemaFullChecking(const bool schemaFullChecking);
    void setIdentityConstraintChecking(const bool identityConstraintChecking);
    void setDoNamespaces(const bool newState);
    void setExitOnFirstFatalError(const bool newState);
    void setValidationConstraintFatal(const bool newState);
    void setExternalSchemaLocation(const XMLCh* const schemaLocation);
    // The char and XMLCh forms set the same scanner option.
    void setExternalSchemaLocation(const char* const schemaLocation);
    void setExternalNoNamespaceSchemaLocation(const XMLCh* const noNamespaceSchemaLocation);
    void setExternalNoNamespaceSchemaLocation(const char* const noNamespaceSchemaLocation);
    /// Refused during a parse (IOException "parsing in progress").
    void setSecurityManager(SecurityManager* const securityManager);
    void setLowWaterMark(XMLSize_t lwm);
    void setLoadExternalDTD(const bool newState);
    void setLoadSchema(const bool newState);
    /// True also turns on the use of cached grammars.
    void cacheGrammarFromParse(const bool newState);
    /// False is ignored while grammars are cached from the parse.
    void useCachedGrammarInParse(const bool newState);
    void setCalculateSrcOfs(const bool newState);
    void setStandardUriConformant(const bool newState);
    void setGenerateSyntheticAnnotations(const bool newValue);
    void setValidateAnnotations(const bool newValue);
    void setIgnoreCachedDTD(const bool newValue);
    void setIgnoreAnnotations(const bool newValue);
    void setDisableDefaultEntityResolution(const bool newValue);
    void setSkipDTDValidation(const bool newValue);
    void setHandleMultipleImports(const bool newValue);
    void setDisallowDoctype(const bool newState);
    void setInputBufferSize(const XMLSize_t bufferSize);
    /// Replaces the scanner by the one of that name, keeping every setting;
    /// an unknown name changes nothing. Refused during a parse.
    void useScanner(const XMLCh* const scannerName);
    /// The scanner adopts the validator. Refused during a parse.
    void setValidator(XMLValidator* valueToAdopt);

    // ---- Parsing ----
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill);
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill);
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill);
    // Continues the parse that filled the token; the result is the scanner's own answer.
    bool parseNext(XMLPScanToken& token);
    // Gives up the parse that belongs to the token.
    void parseReset(XMLPScanToken& token);
    // The loaded grammar is kept for later use only if toCache is true; by default it is not.
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType, const bool toCache = false);
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false);
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false);
    /// Refused during a parse.
    void resetCachedGrammarPool();

    /// The scanner in use.
    XMLScanner* getScanner() const { return fScanner; }
    // Still owned by the parser; the caller must not delete it.
    GrammarResolver* getGrammarResolver() const { return fGrammarResolver; }
    // True while the flag handed to SAXFrontEnd is set. It is the same flag that makes the guarded
    // setters refuse.
    bool isParsing() const { return fParseInProgress; }

    // ---- XMLDocumentHandler ----
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void endDocument() override;
    // A null or empty prefix makes the document handler see the bare local name when namespaces
    // are on, and the full name when they are off.
    void endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefixName = nullptr) override;
    void endEntityReference(const XMLEntityDecl& entDecl) override;
    // Has no effect outside the root element.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void resetDocument() override;
    void startDocument() override;
    // With isEmpty set, the document handler gets both its start and its end callback from this
    // one event.
    void startElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                      const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override;
    void startEntityReference(const XMLEntityDecl& entDecl) override;
    void XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr, const XMLCh* const standaloneStr,
                 const XMLCh* const actualEncodingStr) override;

    // ---- DocTypeHandler ----
    void attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool ignoring) override;
    void doctypeComment(const XMLCh* const comment) override;
    void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId, const XMLCh* const systemId,
                     const bool hasIntSubset, const bool hasExtSubset = false) override;
    void doctypePI(const XMLCh* const target, const XMLCh* const data) override;
    void doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void elementDecl(const DTDElementDecl& decl, const bool isIgnored) override;
    void endAttList(const DTDElementDecl& elemDecl) override;
    void endIntSubset() override;
    void endExtSubset() override;
    // Reaches the DTD handler only for unparsed entities that are not ignored.
    void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool isIgnored) override;
    void resetDocType() override;
    void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) override;
    void startAttList(const DTDElementDecl& elemDecl) override;
    void startIntSubset() override;
    void startExtSubset() override;
    void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) override;

private:
    // Copying is ruled out because two objects would each delete the same scanner, resolver and
    // handler array.
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    // Called once, from the constructor; may throw, in which case the constructor calls cleanUp.
    void initialize();
    // Can be called on a partly built object, as null members are skipped.
    void cleanUp();
    /// The element name as reported to the document handler.
    const XMLCh* elementName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName);
    /// The events with advanced handlers installed.
    void docCharactersInFull(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection);
    // Also takes empty elements, and all elements when no document handler is set.
    void startElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                            const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                            const bool isRoot);
    // Also takes end tags when no document handler is set or the depth is 0.
    void endElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                          const XMLCh* const prefixName);

    // Passed to the SAXFrontEnd calls that start a parse and tested by those that must not run
    // during one.
    bool fParseInProgress;
    // Number of open, non-empty elements; 0 outside the root. Text reaches the document handler
    // only when it is above 0.
    XMLSize_t fElemDepth;
    // Number of entries in use in fAdvDHList. While it is 0, the text and tag events can take
    // their short path.
    XMLSize_t fAdvDHCount;
    // Capacity of fAdvDHList in pointers, not bytes. It must be set before initialize allocates
    // the array.
    XMLSize_t fAdvDHListSize;
    // A view of the scanner's attributes for the current start tag, reused for each element; it
    // does not outlast the callback.
    VecAttrListImpl fAttrList;
    DocumentHandler* fDocHandler;
    DTDHandler* fDTDHandler;
    PSVIHandler* fPSVIHandler;
    // Owned array, allocated and released through fMemoryManager; its entries are borrowed.
    XMLDocumentHandler** fAdvDHList;
    // Owned. Created by initialize and exchanged by useScanner, so it should be read afresh after
    // that call.
    XMLScanner* fScanner;
    // Owned, and deleted only after the scanner that uses it.
    GrammarResolver* fGrammarResolver;
    // Borrowed from fGrammarResolver.
    XMLStringPool* fURIStringPool;
    // A note of the validator handed to the scanner, which owns it; cleared when useScanner
    // replaces the scanner.
    XMLValidator* fValidator;
    // Passed to the grammar resolver and not deleted by this class; may be null.
    XMLGrammarPool* fGrammarPool;
    // Holds a qualified name built by elementName when the prefix differs from the declaration's.
    // Its contents change with the next such name.
    XMLBuffer fElemQNameBuf;
};

}  // namespace tavrinc_3_3

#endif
