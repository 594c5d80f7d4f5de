#ifndef TAVRIN_VALIDATORS_COMMON_GRAMMARRESOLVER_HPP
#define TAVRIN_VALIDATORS_COMMON_GRAMMARRESOLVER_HPP

#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

class DatatypeValidator;
class DatatypeValidatorFactory;
class XMLGrammarDescription;
class XMLGrammarPool;
class XMLStringPool;
class XSModel;

/// The per-parse directory of grammars: the grammars built during parsing
/// (owned, in the bucket), the grammars taken from the grammar pool (not
/// owned), and the pool itself, supplied by the application or made here.
class GrammarResolver : public XMemory {
public:
    explicit GrammarResolver(XMLGrammarPool* const gramPool,
                             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~GrammarResolver();

    Grammar* getGrammar(const XMLCh* const nameSpaceKey);
    Grammar* getGrammar(XMLGrammarDescription* const gramDesc);
    bool containsNameSpace(const XMLCh* const nameSpaceKey);
    /// Offers the grammar to the pool first when caching from the parse;
    /// otherwise the bucket takes it.
    void putGrammar(Grammar* const grammarToAdopt);
    /// The caller owns the grammar returned.
    Grammar* orphanGrammar(const XMLCh* const nameSpaceKey);
    void cacheGrammars();
    /// reset(), then sets the flag.
    void cacheGrammarFromParse(const bool newState);
    void useCachedGrammarInParse(const bool newState) { fUseCachedGrammar = newState; }
    bool getCacheGrammarFromParse() const { return fCacheGrammar; }
    bool getUseCachedGrammarInParse() const { return fUseCachedGrammar; }
    /// Deletes the bucket's grammars.
    void reset();
    /// Clears the pool and forgets the grammars taken from it.
    void resetCachedGrammar();

    /// Null until the datatype validators are part of the library.
    DatatypeValidator* getDatatypeValidator(const XMLCh* const uriStr, const XMLCh* const typeName);

    RefHashTableOfEnumerator<Grammar, StringHasher> getGrammarEnumerator() const;
    RefHashTableOfEnumerator<Grammar, StringHasher> getReferencedGrammarEnumerator() const;
    RefHashTableOfEnumerator<Grammar, StringHasher> getCachedGrammarEnumerator() const;

    /// The pool's URI string pool.
    XMLStringPool* getStringPool();
    XMLGrammarPool* getGrammarPool() const { return fGrammarPool; }
    /// Null until the schema component model is part of the library.
    XSModel* getXSModel();
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    GrammarResolver(const GrammarResolver&) = delete;
    GrammarResolver& operator=(const GrammarResolver&) = delete;

    static const XMLCh* keyOf(Grammar* const grammar);

    bool fCacheGrammar;
    bool fUseCachedGrammar;
    bool fGrammarPoolFromExternalApplication;
    RefHashTableOf<Grammar>* fGrammarBucket;
    RefHashTableOf<Grammar>* fGrammarFromPool;
    DatatypeValidatorFactory* fDataTypeReg;
    MemoryManager* fMemoryManager;
    XMLGrammarPool* fGrammarPool;
    XSModel* fXSModel;
    XSModel* fGrammarPoolXSModel;
    ValueVectorOf<Grammar*>* fGrammarsToAddToXSModel;
};

}  // namespace tavrinc_3_3

#endif
