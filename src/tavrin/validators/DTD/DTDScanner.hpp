#ifndef TAVRIN_VALIDATORS_DTD_DTDSCANNER_HPP
#define TAVRIN_VALIDATORS_DTD_DTDSCANNER_HPP

#include <tavrin/framework/XMLAttDef.hpp>
#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>

namespace tavrinc_3_3 {

class ContentSpecNode;
class DocTypeHandler;
class DTDAttDef;
class DTDElementDecl;
class DTDGrammar;
class ReaderMgr;
class XMLBuffer;
class XMLBufferMgr;
class XMLScanner;
class XMLValidator;

/// Reads the markup declarations of a document type definition (the
/// internal subset, external subsets and external parameter entities) into
/// a DTDGrammar, and reports every declaration, comment, processing
/// instruction and run of whitespace to a DocTypeHandler.
///
/// It reads through the owning scanner's reader manager and reports
/// well-formedness errors through the scanner's emitError; validity errors
/// go to the scanner's validator, and only when the scanner validates
/// always. Parameter entities are kept in a pool of their own and never
/// enter the grammar.
class DTDScanner : public XMemory {
public:
    /// The kinds of external id that scanId accepts.
    enum IDTypes {
        IDType_Public = 0,   ///< a public id only
        IDType_External = 1, ///< SYSTEM literal, or PUBLIC literal literal
        IDType_Either = 2    ///< PUBLIC literal [literal], or SYSTEM literal
    };

    /// Outcome of an entity reference inside an attribute default value.
    enum EntityExpRes { EntityExp_Failed = 0, EntityExp_Pushed = 1, EntityExp_Returned = 2 };

    DTDScanner(DTDGrammar* dtdGrammar, DocTypeHandler* const docTypeHandler,
               MemoryManager* const grammarPoolMemoryManager, MemoryManager* const manager);
    ~DTDScanner();

    DocTypeHandler* getDocTypeHandler() { return fDocTypeHandler; }
    const DocTypeHandler* getDocTypeHandler() const { return fDocTypeHandler; }
    void setDocTypeHandler(DocTypeHandler* const handlerToSet) { fDocTypeHandler = handlerToSet; }

    /// Installs the owning scanner and its machinery, and notes the reader
    /// current now: declarations read from any other reader are external.
    void setScannerInfo(XMLScanner* const owningScanner, ReaderMgr* const readerMgr, XMLBufferMgr* const bufMgr);

    /// Reads the internal subset after the "[" of a DOCTYPE. True after the
    /// closing "]"; false at the end of input or after a stray ">".
    bool scanInternalSubset();
    /// Reads declarations until the entity current at the call ends (or the
    /// input ends, or, in an include section, up to its "]]>"). The end of
    /// the entity is seen when its reader throws at its end
    /// (XMLReader::setThrowAtEnd), which the caller sets for a subset it
    /// pushes.
    void scanExtSubsetDecl(const bool inIncludeSect, const bool isDTD);
    /// Reads an external id of the given kind into the buffers.
    bool scanId(XMLBuffer& pubIdToFill, XMLBuffer& sysIdToFill, const IDTypes whatKind);

    /// The parameter entities declared so far.
    const NameIdPool<DTDEntityDecl>* getPEntityDeclPool() const { return fPEntityDeclPool; }

private:
    DTDScanner(const DTDScanner&) = delete;
    DTDScanner& operator=(const DTDScanner&) = delete;

    // ---- Helpers ----
    bool isValidating() const;
    XMLValidator* validator() const;
    bool isReadingExternalEntity();
    DTDElementDecl* findOrAddElement(const XMLCh* const qName, const int createReason);
    ContentSpecNode* makeLeaf(DTDElementDecl* const decl);
    void skipPastGT();
    void emitInvalidChar(const int errCode, const XMLCh ch);

    // ---- Parameter entities ----
    bool checkForPERef(const bool inLiteral, const bool inMarkup);
    bool expandPERef(const bool scanExternal, const bool inLiteral, const bool inMarkup,
                     const bool throwEndOfExt = false);
    void scanExternalPE(DTDEntityDecl* const decl, const bool inLiteral, const bool scanExternal,
                        const bool throwEndOfExt);
    bool isTextDeclAhead();
    /// The expansions that built the value of a parameter entity declared
    /// with a literal (0 for any other).
    XMLSize_t valueCost(const DTDEntityDecl& decl) const;

    // ---- Declarations ----
    void scanMarkupDecl(const bool parseTextDecl);
    void scanAttListDecl();
    bool scanAttDef(DTDElementDecl& parentElem, XMLBuffer& bufToUse);
    bool scanEnumeration(const DTDAttDef& attDef, XMLBuffer& toFill, const bool notation);
    bool scanDefaultDecl(DTDAttDef& toFill);
    bool scanAttValue(const XMLCh* const attrName, XMLBuffer& toFill, const XMLAttDef::AttTypes type);
    EntityExpRes scanEntityRef(XMLCh& firstCh, XMLCh& secondCh, bool& escaped);
    bool scanCharRef(XMLCh& first, XMLCh& second);
    void scanElementDecl();
    bool scanContentSpec(DTDElementDecl& toFill);
    bool scanMixed(DTDElementDecl& toFill);
    ContentSpecNode* scanChildren(const DTDElementDecl& elemDecl, XMLBuffer& bufToUse, unsigned int& depth);
    ContentSpecNode* scanChildName(XMLBuffer& bufToUse, const bool checkSpace);
    void scanEntityDecl();
    bool scanEntityDef(DTDEntityDecl& decl, const bool isPEDecl);
    bool scanEntityLiteral(XMLBuffer& toFill);
    void scanNotationDecl();
    bool scanPublicLiteral(XMLBuffer& toFill);
    bool scanSystemLiteral(XMLBuffer& toFill);
    void scanTextDecl();
    void scanComment();
    void scanPI();
    void scanIgnoredSection();
    bool scanEq();

    // ---- Fields ----
    MemoryManager* fMemoryManager;
    MemoryManager* fGrammarPoolMemoryManager;
    DocTypeHandler* fDocTypeHandler;
    DTDAttDef* fDumAttDef;
    DTDElementDecl* fDumElemDecl;
    DTDEntityDecl* fDumEntityDecl;
    bool fInternalSubset;
    XMLSize_t fNextAttrId;
    DTDGrammar* fDTDGrammar;
    XMLBufferMgr* fBufMgr;
    ReaderMgr* fReaderMgr;
    XMLScanner* fScanner;
    NameIdPool<DTDEntityDecl>* fPEntityDeclPool;
    unsigned int fEmptyNamespaceId;
    XMLSize_t fDocTypeReaderId;
    /// The expansions made while reading the current entity literal, each
    /// with the expansions that built the value it copied in.
    XMLSize_t fLiteralExpansions;
    /// By parameter entity id: the expansions that built its value.
    ValueVectorOf<XMLSize_t>* fPEValueCosts;
    /// Set by scanMarkupDecl when it has read the opening of an include
    /// section; the external-subset loop then reads the section.
    bool fIncludeOpened;
};

}  // namespace tavrinc_3_3

#endif
