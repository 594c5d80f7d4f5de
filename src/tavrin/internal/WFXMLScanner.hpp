#ifndef TAVRIN_INTERNAL_WFXMLSCANNER_HPP
#define TAVRIN_INTERNAL_WFXMLSCANNER_HPP

#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/ValueHashTableOf.hpp>

namespace tavrinc_3_3 {

class DTDElementDecl;

/// The scanner that checks well-formedness only: a DOCTYPE is skipped
/// unread, the only entities are the five predefined ones, every attribute
/// is CDATA and nothing is validated.
class WFXMLScanner : public XMLScanner {
public:
    WFXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    WFXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                 XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                 XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~WFXMLScanner() override;

    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override { return nullptr; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override { return nullptr; }
    void scanDocument(const InputSource& src) override;
    bool scanNext(XMLPScanToken& toFill) override;
    Grammar* loadGrammar(const InputSource& src, const short grammarType, const bool toCache = false) override;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanDocument;
    using XMLScanner::scanReset;

protected:
    void scanReset(const InputSource& src) override;
    void scanCDSection() override;
    void scanCharData(XMLBuffer& toToUse) override;
    EntityExpRes scanEntityRef(const bool inAttVal, XMLCh& firstCh, XMLCh& secondCh, bool& escaped) override;
    void scanDocTypeDecl() override;
    void sendCharRun(const XMLCh* const chars, const XMLSize_t len) override;
    InputSource* resolveSystemId(const XMLCh* const sysId, const XMLCh* const pubId) override;
    void scanStartTagToken(bool& gotData) override;
    void scanEndTagToken(bool& gotData) override;

private:
    WFXMLScanner(const WFXMLScanner&) = delete;
    WFXMLScanner& operator=(const WFXMLScanner&) = delete;

    void commonInit();
    void cleanUp();
    void scanStartTag(bool& gotData);
    void scanStartTagNS(bool& gotData);
    /// The cached declaration for a raw element name, made on first use in
    /// a document.
    DTDElementDecl* findElementDecl(const XMLCh* const rawName, const XMLSize_t len, const int colonPos,
                                    bool& isNew);

    /// Recently used declarations by a cheap key of the raw name, checked
    /// by name; spares the table lookup for names seen again.
    static const unsigned int kDeclCacheSize = 256;
    /// The declaration of the element name at the current position when the
    /// name is buffered whole and its declaration is in the cache: the name
    /// is consumed. Otherwise null, nothing consumed.
    DTDElementDecl* takeCachedElementName(const bool namespaces, XMLSize_t& nameLen);
    static unsigned int declCacheSlot(const XMLCh* const rawName, const XMLSize_t len) {
        return rawNameKey(rawName, len) & (kDeclCacheSize - 1);
    }
    /// A cached declaration with its raw name at hand, so that a lookup
    /// compares without going through the declaration.
    struct CachedDecl {
        DTDElementDecl* decl;
        const XMLCh* name;
        XMLSize_t len;
    };
    void cacheDecl(const unsigned int slot, DTDElementDecl* const decl, const XMLSize_t len);
    CachedDecl fDeclCache[kDeclCacheSize];
    XMLSize_t fElementIndex;
    RefVectorOf<DTDElementDecl>* fElements;
    ValueHashTableOf<XMLCh>* fEntityTable;
    RefHashTableOf<DTDElementDecl>* fElementLookup;
};

}  // namespace tavrinc_3_3

#endif
