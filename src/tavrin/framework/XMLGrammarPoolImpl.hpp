#ifndef TAVRIN_FRAMEWORK_XMLGRAMMARPOOLIMPL_HPP
#define TAVRIN_FRAMEWORK_XMLGRAMMARPOOLIMPL_HPP

#include <tavrin/framework/XMLGrammarPool.hpp>

namespace tavrinc_3_3 {

class XMLSynchronizedStringPool;

/// The grammar pool: grammars by key (the pool owns them), the URI string
/// pool shared by the parsers that use the pool, and the lock that makes
/// the pool read-only for shared use.
class XMLGrammarPoolImpl : public XMLGrammarPool {
public:
    explicit XMLGrammarPoolImpl(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    ~XMLGrammarPoolImpl() override;

    bool cacheGrammar(Grammar* const gramToCache) override;
    Grammar* retrieveGrammar(XMLGrammarDescription* const gramDesc) override;
    Grammar* orphanGrammar(const XMLCh* const nameSpaceKey) override;
    RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const override;
    bool clear() override;
    void lockPool() override;
    void unlockPool() override;
    DTDGrammar* createDTDGrammar() override;
    /// Null until the schema grammar class is part of the library.
    SchemaGrammar* createSchemaGrammar() override;
    XMLDTDDescription* createDTDDescription(const XMLCh* const systemId) override;
    XMLSchemaDescription* createSchemaDescription(const XMLCh* const targetNamespace) override;
    XSModel* getXSModel(bool& XSModelWasChanged) override;
    /// The synchronized pool while locked, the plain one otherwise.
    XMLStringPool* getURIStringPool() override;

    /// Throws XSerializationException "grammar pool is empty" for an empty
    /// pool; otherwise writes level 7, the locked flag, the URI string pool
    /// and the grammars.
    void serializeGrammars(BinOutputStream* const binOut) override;
    /// Reads what serializeGrammars wrote into an empty pool (at most 4 URI
    /// strings, no grammar). A loaded locked flag locks the pool as
    /// lockPool does. Any failure except running out of memory leaves the
    /// pool empty and unlocked; a locked pool is unlocked first.
    void deserializeGrammars(BinInputStream* const binIn) override;

    bool isLocked() const { return fLocked; }

protected:
    /// Rebuilds the pool's XSModel and marks it current. The schema
    /// component model joins the library with the schema grammar; until
    /// then there is no model to build and the pool's model stays null.
    virtual void createXSModel();

private:
    XMLGrammarPoolImpl(const XMLGrammarPoolImpl&) = delete;
    XMLGrammarPoolImpl& operator=(const XMLGrammarPoolImpl&) = delete;

    void cleanUp();
    void discardXSModel();
    void makeSynchronizedPool();

    RefHashTableOf<Grammar>* fGrammarRegistry;
    XMLStringPool* fStringPool;
    XMLSynchronizedStringPool* fSynchronizedStringPool;
    XSModel* fXSModel;
    bool fLocked;
    bool fXSModelIsValid;
};

}  // namespace tavrinc_3_3

#endif
