#ifndef TAVRIN_VALIDATORS_DTD_DTDGRAMMAR_HPP
#define TAVRIN_VALIDATORS_DTD_DTDGRAMMAR_HPP

#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

/// The grammar of one DTD: element, entity and notation declarations, each
/// in a pool keyed by the full name. Elements met in a document without a
/// declaration go to a separate pool. URI ids, base names and scopes are
/// ignored: every lookup uses the qualified name.
class DTDGrammar : public Grammar {
public:
    explicit DTDGrammar(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDGrammar() override;

    TAVRIN_DECLARE_SERIALIZABLE(DTDGrammar)

    GrammarType getGrammarType() const override { return DTDGrammarType; }
    const XMLCh* getTargetNamespace() const override;
    bool getValidated() const override { return fValidated; }

    XMLElementDecl* findOrAddElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                      const XMLCh* const prefixName, const XMLCh* const qName, unsigned int scope,
                                      bool& wasAdded) override;
    XMLSize_t getElemId(const unsigned int uriId, const XMLCh* const baseName, const XMLCh* const qName,
                        unsigned int scope) const override;
    const XMLElementDecl* getElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                      const XMLCh* const qName, unsigned int scope) const override;
    XMLElementDecl* getElemDecl(const unsigned int uriId, const XMLCh* const baseName, const XMLCh* const qName,
                                unsigned int scope) override;
    const XMLElementDecl* getElemDecl(const unsigned int elemId) const override;
    XMLElementDecl* getElemDecl(const unsigned int elemId) override;
    const XMLNotationDecl* getNotationDecl(const XMLCh* const notName) const override;
    XMLNotationDecl* getNotationDecl(const XMLCh* const notName) override;

    XMLSize_t putElemDecl(XMLElementDecl* const elemDecl, const bool notDeclared = false) override;
    XMLElementDecl* putElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                const XMLCh* const prefixName, const XMLCh* const qName, unsigned int scope,
                                const bool notDeclared = false) override;
    XMLSize_t putNotationDecl(XMLNotationDecl* const notationDecl) const override;

    void setValidated(const bool newState) override { fValidated = newState; }
    void reset() override;
    /// Adopts a DTD description; ignores null and schema descriptions.
    void setGrammarDescription(XMLGrammarDescription* gramDesc) override;
    XMLGrammarDescription* getGrammarDescription() const override { return fGramDesc; }

    /// The predefined entity of that name, else the DTD's own declaration.
    const DTDEntityDecl* getEntityDecl(const XMLCh* const entName) const;
    DTDEntityDecl* getEntityDecl(const XMLCh* const entName);
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() { return fEntityDeclPool; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const { return fEntityDeclPool; }
    XMLSize_t putEntityDecl(DTDEntityDecl* const entityDecl) const;

    /// Over the declared elements only (not the faulted-in pool).
    NameIdPoolEnumerator<DTDElementDecl> getElemEnumerator() const;
    NameIdPoolEnumerator<DTDEntityDecl> getEntityEnumerator() const;
    NameIdPoolEnumerator<XMLNotationDecl> getNotationEnumerator() const;

    /// The process-wide pool of the five predefined entities (null outside
    /// platform initialization).
    static const NameIdPool<DTDEntityDecl>* getDefaultEntities() { return fDefaultEntities; }

private:
    DTDGrammar(const DTDGrammar&) = delete;
    DTDGrammar& operator=(const DTDGrammar&) = delete;

    friend class XMLInitializer;
    static void reinitDfltEntities();
    static void cleanUpDfltEntities();

    NameIdPool<DTDElementDecl>* faultInPool();
    void cleanUp();

    static NameIdPool<DTDEntityDecl>* fDefaultEntities;

    MemoryManager* fMemoryManager;
    NameIdPool<DTDElementDecl>* fElemDeclPool;
    NameIdPool<DTDElementDecl>* fElemNonDeclPool;
    NameIdPool<DTDEntityDecl>* fEntityDeclPool;
    NameIdPool<XMLNotationDecl>* fNotationDeclPool;
    XMLGrammarDescription* fGramDesc;
    bool fValidated;
};

}  // namespace tavrinc_3_3

#endif
