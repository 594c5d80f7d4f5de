#ifndef TAVRIN_PARSERS_SAX2XMLREADERIMPL_HPP
#define TAVRIN_PARSERS_SAX2XMLREADERIMPL_HPP

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/internal/SAXFrontEnd.hpp>
#include <tavrin/internal/VecAttributesImpl.hpp>
#include <tavrin/sax/SAX2XMLReader.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/ValueStackOf.hpp>
#include <tavrin/util/XMLStringPool.hpp>

namespace tavrinc_3_3 {

class GrammarResolver;
class PSVIHandler;
class XMLEntityResolver;
class XMLGrammarPool;
class XMLScanner;

/// The SAX 2 reader. It owns a scanner, a grammar resolver and the URI
/// pool that comes with it, and turns the scanner's events into SAX 2
/// callbacks. It connects itself to the scanner only for the events some
/// installed handler wants. The scanner's document events come first
/// among the bases, so that they reach this object without a thunk.
class SAX2XMLReaderImpl : public XMemory,
                          public XMLDocumentHandler,
                          public SAX2XMLReader,
                          public SAXFrontEnd::ScannerCallbacks,
                          public DocTypeHandler {
public:
    explicit SAX2XMLReaderImpl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
                               XMLGrammarPool* const gramPool = nullptr);
    ~SAX2XMLReaderImpl() override;

    // ---- SAX2XMLReader ----
    ContentHandler* getContentHandler() const override { return fDocHandler; }
    DTDHandler* getDTDHandler() const override { return fDTDHandler; }
    EntityResolver* getEntityResolver() const override { return fResolvers.getEntityResolver(); }
    ErrorHandler* getErrorHandler() const override { return fErrorHandler; }
    bool getFeature(const XMLCh* const name) const override;
    void* getProperty(const XMLCh* const name) const override;
    void setContentHandler(ContentHandler* const handler) override;
    void setDTDHandler(DTDHandler* const handler) override;
    void setEntityResolver(EntityResolver* const resolver) override;
    void setErrorHandler(ErrorHandler* const handler) override;
    void setFeature(const XMLCh* const name, const bool value) override;
    void setProperty(const XMLCh* const name, void* value) override;
    void parse(const char* const systemId) override;
    void parse(const XMLCh* const systemId) override;
    void parse(const InputSource& source) override;
    DeclHandler* getDeclarationHandler() const override { return fDeclHandler; }
    LexicalHandler* getLexicalHandler() const override { return fLexicalHandler; }
    void setDeclarationHandler(DeclHandler* const handler) override;
    void setLexicalHandler(LexicalHandler* const handler) override;
    XMLValidator* getValidator() const override;
    XMLSize_t getErrorCount() const override;
    bool getExitOnFirstFatalError() const override;
    bool getValidationConstraintFatal() const override;
    Grammar* getGrammar(const XMLCh* const nameSpaceKey) override;
    Grammar* getRootGrammar() override;
    const XMLCh* getURIText(unsigned int uriId) const override;
    XMLFilePos getSrcOffset() const override;
    void setValidator(XMLValidator* valueToAdopt) override;
    void setExitOnFirstFatalError(const bool newState) override;
    void setValidationConstraintFatal(const bool newState) override;
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill) override;
    bool parseNext(XMLPScanToken& token) override;
    void parseReset(XMLPScanToken& token) override;
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    void resetCachedGrammarPool() override;
    void setInputBufferSize(const XMLSize_t bufferSize) override;
    void installAdvDocHandler(XMLDocumentHandler* const toInstall) override;
    bool removeAdvDocHandler(XMLDocumentHandler* const toRemove) override;

    XMLEntityResolver* getXMLEntityResolver() const { return fResolvers.getXMLEntityResolver(); }
    PSVIHandler* getPSVIHandler() const { return fPSVIHandler; }
    void setXMLEntityResolver(XMLEntityResolver* const resolver);
    void setPSVIHandler(PSVIHandler* const handler);

    /// The scanner in use (for the front ends built on this reader).
    XMLScanner* getScanner() const { return fScanner; }
    GrammarResolver* getGrammarResolver() const { return fGrammarResolver; }
    bool isParsing() const { return fParseInProgress; }

    // ---- XMLDocumentHandler ----
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void endDocument() override;
    void endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefixName = nullptr) override;
    void endEntityReference(const XMLEntityDecl& entDecl) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void resetDocument() override;
    void startDocument() override;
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
    void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool isIgnored) override;
    void resetDocType() override;
    void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) override;
    void startAttList(const DTDElementDecl& elemDecl) override;
    void startIntSubset() override;
    void startExtSubset() override;
    void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) override;

private:
    SAX2XMLReaderImpl(const SAX2XMLReaderImpl&) = delete;
    SAX2XMLReaderImpl& operator=(const SAX2XMLReaderImpl&) = delete;

    void initialize();
    void cleanUp();
    void setValidationScheme();
    void refreshDocTypeHandler();
    void refreshDocHandler();
    /// The qualified name of an element as the scanner reported it.
    /// localName is the element's base name.
    const XMLCh* elementQName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName,
                              const XMLCh* const localName);
    /// True when the innermost element that declared prefixes sits at
    /// the given depth.
    bool mappingsEndAt(const XMLSize_t depth) const;
    /// Pops the innermost mark of the mappings and ends its prefixes.
    void endPrefixMappings();
    /// Records a prefix declared by the current tag; it is ended with
    /// the tag's element. kept is a lasting copy of it, or null.
    void pushMappedPrefix(const XMLCh* const prefix, const XMLCh* const kept);
    /// The pooled copy of a prefix, kept until the document is reset.
    const XMLCh* internPrefix(const XMLCh* const prefix);
    void growMappedPrefixes();
    void growMappingMarks();
    /// Starts the mappings the first count attributes declare; true when
    /// the declarations were filtered out into the scratch vector.
    bool startDeclaredMappings(const RefVectorOf<XMLAttr>& attrList, const XMLSize_t count);
    /// The text of a URI id. The texts of the ids met are kept for the
    /// document in a table indexed by id, as the scanner reports the
    /// same namespaces over and over.
    const XMLCh* uriText(const unsigned int uriId);
    /// Whether the id's text is in the small table; the short paths run
    /// only then.
    bool hasURIText(const unsigned int uriId) const;
    /// The text of an id in the small table.
    const XMLCh* keptURIText(const unsigned int uriId) const;
    /// The kept text of the id, or null, through the table by id; a text
    /// found there moves into the small table.
    const XMLCh* refreshURIText(const unsigned int uriId);
    const XMLCh* lookUpURIText(const unsigned int uriId);
    void keepURIText(const unsigned int uriId, const XMLCh* const text);
    void clearURITexts();
    void clearPrefixCache();
    struct KeptName;
    /// The names kept for the declaration when reported with prefixName,
    /// else null.
    const KeptName* keptName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName) const;
    /// The names of an element on the short paths, kept or formed;
    /// returns whether they are kept (formed names may be kept on the way),
    /// which keeps them valid across the handler's calls.
    bool shortNames(const XMLElementDecl& elemDecl, const XMLCh* const prefixName, const XMLCh*& localName,
                    const XMLCh*& qName);
    /// The qualified name of an element on the short paths; keeps the
    /// names when they are the ones the declaration holds.
    const XMLCh* shortQName(const XMLElementDecl& elemDecl, const XMLCh* const prefixName,
                            const XMLCh* const localName);
    void clearNames();
    /// The common element events whose qualified name is not the one
    /// the declaration holds ready.
    void startElementUncached(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                              const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                              const bool isRoot);
    void endElementUncached(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                            const XMLCh* const prefixName);
    void endElementWithMappings(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                                const XMLCh* const prefixName);
    void startElementDeclaring(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                               const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount);
    void startElementInShort(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                             const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount);
    void emptyElementInShort(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                             const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount);
    void endElementInShort(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName);
    /// The events that the common cases do not cover.
    void docCharactersInFull(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection);
    void ignorableWhitespaceInFull(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection);
    void startElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                            const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                            const bool isRoot);
    void endElementInFull(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                          const XMLCh* const prefixName);

    bool fNamespacePrefix;
    bool fAutoValidation;
    bool fValidation;
    bool fParseInProgress;
    /// Set while loadGrammar reads a grammar outside any document.
    bool fLoadingGrammar;
    bool fHasExternalSubset;
    XMLSize_t fElemDepth;
    /// The depth of the innermost element that declared prefixes, or
    /// kNoDepth.
    XMLSize_t fMappingDepth;
    unsigned int fLastURIId;
    const XMLCh* fLastURIText;
    XMLSize_t fAdvDHCount;
    XMLSize_t fAdvDHListSize;
    mutable XMLSize_t fLowWaterMark;
    VecAttributesImpl fAttrList;
    ContentHandler* fDocHandler;
    /// The content handler when no advanced handler is installed and the
    /// scanner does namespaces, else null: the events it gets alone take
    /// the short paths.
    ContentHandler* fSoleDocHandler;
    /// The content handler when no advanced handler is installed, else
    /// null: plain text goes straight to it.
    ContentHandler* fTextHandler;
    class FilteredAttrs;
    /// The attributes of a tag without its declarations.
    FilteredAttrs* fTempAttrVec;
    XMLStringPool* fPrefixesStorage;
    /// The pooled texts of the prefixes in scope, innermost last.
    const XMLCh** fMappedPrefixes;
    XMLSize_t fMappedCount;
    XMLSize_t fMappedCapacity;
    /// For each open element that declared prefixes: its depth and the
    /// index of its first prefix in fMappedPrefixes.
    struct MappingMark {
        XMLSize_t depth;
        XMLSize_t firstPrefix;
    };
    MappingMark* fMappingMarks;
    XMLSize_t fMarkCount;
    XMLSize_t fMarkCapacity;
    XMLBuffer* fTempQName;
    DTDHandler* fDTDHandler;
    PSVIHandler* fPSVIHandler;
    LexicalHandler* fLexicalHandler;
    DeclHandler* fDeclHandler;
    XMLDocumentHandler** fAdvDHList;
    XMLScanner* fScanner;
    GrammarResolver* fGrammarResolver;
    XMLStringPool* fURIStringPool;
    XMLValidator* fValidator;
    XMLGrammarPool* fGrammarPool;
    static constexpr XMLSize_t kNoDepth = ~static_cast<XMLSize_t>(0);
    /// The kept URI texts by id; ids at or past fURITextCount have none,
    /// nor have null entries below it.
    const XMLCh** fURITexts;
    unsigned int fURITextCount;
    unsigned int fURITextCapacity;
    static constexpr unsigned int kMaxKeptURIId = 1u << 24;
    /// The texts of the ids met last, by id modulo the size: the short
    /// paths test one slot.
    static constexpr unsigned int kURISlotCount = 32;
    unsigned int fURISlotIds[kURISlotCount];
    const XMLCh* fURISlotTexts[kURISlotCount];
    /// Pooled prefixes recently declared, by a hash of their text.
    static constexpr unsigned int kPrefixCacheSize = 16;
    const XMLCh* fPrefixCache[kPrefixCacheSize];
    /// The names of an element as reported with a prefix argument.
    struct KeptName {
        const XMLElementDecl* decl;
        const XMLCh* prefix;
        const XMLCh* localName;
        const XMLCh* qName;
    };
    /// The names of elements met on the short paths, by the address of
    /// their declaration. Names of declarations are set once in a
    /// document: the table is emptied as each starts, and whenever the
    /// handlers change, as events may then resume in a document whose
    /// start the reader did not see.
    static constexpr unsigned int kNameTableSize = 256;
    KeptName fNames[kNameTableSize];
};

}  // namespace tavrinc_3_3

#endif
