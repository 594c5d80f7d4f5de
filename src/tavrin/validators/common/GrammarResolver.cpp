/*
 * Finds, stores and hands over grammars for a parse, using three places: a bucket that owns its
 * grammars, a table of borrowed pointers to grammars fetched from the pool, and the pool itself.
 * Lookups try the bucket first and go on to the other two only while fUseCachedGrammar is set. New
 * grammars go to the pool when fCacheGrammar is set and the pool accepts them, otherwise to the
 * bucket. Schema grammars put in the bucket are also noted on a pending list of raw pointers, so
 * code that empties the bucket or releases a grammar from it must update that list too.
 */
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <tavrin/framework/XMLGrammarDescription.hpp>
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>
#include <tavrin/framework/XMLSchemaDescription.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

// Whether the pool is ours to delete is recorded from gramPool before a default pool replaces the
// null, because afterwards fGrammarPool is non-null in both cases. The pointers start as null so
// that the catch block can delete whatever was built before a failure.
GrammarResolver::GrammarResolver(XMLGrammarPool* const gramPool, MemoryManager* const manager)
    : fCacheGrammar(false), fUseCachedGrammar(false), fGrammarPoolFromExternalApplication(gramPool != nullptr),
      fGrammarBucket(nullptr), fGrammarFromPool(nullptr), fDataTypeReg(nullptr), fMemoryManager(manager),
      fGrammarPool(gramPool), fXSModel(nullptr), fGrammarPoolXSModel(nullptr), fGrammarsToAddToXSModel(nullptr) {
    try {
        if (!fGrammarPool) fGrammarPool = new (manager) XMLGrammarPoolImpl(manager);
        fGrammarBucket = new (manager) RefHashTableOf<Grammar>(29, true, manager);
        // Unlike the bucket, this table does not adopt its values; the pool keeps ownership, and
        // adopting here would delete the same grammar twice.
        fGrammarFromPool = new (manager) RefHashTableOf<Grammar>(29, false, manager);
        fGrammarsToAddToXSModel = new (manager) ValueVectorOf<Grammar*>(29, manager);
    } catch (...) {
        delete fGrammarsToAddToXSModel;
        delete fGrammarFromPool;
        delete fGrammarBucket;
        if (!fGrammarPoolFromExternalApplication) delete fGrammarPool;
        throw;
    }
}

GrammarResolver::~GrammarResolver() {
    delete fGrammarBucket;
    delete fGrammarFromPool;
    delete fGrammarsToAddToXSModel;
    if (!fGrammarPoolFromExternalApplication) delete fGrammarPool;
}

// A grammar without a description or key is filed under the shared fgZeroLenString, so all such
// grammars have the same key.
const XMLCh* GrammarResolver::keyOf(Grammar* const grammar) {
    XMLGrammarDescription* const desc = grammar->getGrammarDescription();
    const XMLCh* const key = desc ? desc->getGrammarKey() : nullptr;
    return key ? key : XMLUni::fgZeroLenString;
}

Grammar* GrammarResolver::getGrammar(XMLGrammarDescription* const gramDesc) {
    if (!gramDesc) return nullptr;
    const XMLCh* const key = gramDesc->getGrammarKey();
    if (!key) return nullptr;
    Grammar* grammar = fGrammarBucket->get(key);
    if (grammar) return grammar;
    if (!fUseCachedGrammar) return nullptr;
    grammar = fGrammarFromPool->get(key);
    if (grammar) return grammar;
    grammar = fGrammarPool->retrieveGrammar(gramDesc);
    // Remembers the grammar so that the next lookup need not ask the pool. It is filed under its
    // own key, not the one requested.
    if (grammar) fGrammarFromPool->put(keyOf(grammar), grammar);
    return grammar;
}

Grammar* GrammarResolver::getGrammar(const XMLCh* const nameSpaceKey) {
    if (!nameSpaceKey) return nullptr;
    Grammar* grammar = fGrammarBucket->get(nameSpaceKey);
    if (grammar) return grammar;
    if (!fUseCachedGrammar) return nullptr;
    grammar = fGrammarFromPool->get(nameSpaceKey);
    if (grammar) return grammar;
    // The pool is searched by description, so a temporary one is made from the namespace; it
    // belongs to this method and is deleted after the search.
    XMLSchemaDescription* const desc = fGrammarPool->createSchemaDescription(nameSpaceKey);
    grammar = fGrammarPool->retrieveGrammar(desc);
    delete desc;
    if (grammar) fGrammarFromPool->put(keyOf(grammar), grammar);
    return grammar;
}

// Searches in the same order as getGrammar, but a grammar found in the pool is not remembered in
// fGrammarFromPool.
bool GrammarResolver::containsNameSpace(const XMLCh* const nameSpaceKey) {
    if (!nameSpaceKey) return false;
    if (fGrammarBucket->containsKey(nameSpaceKey)) return true;
    if (!fUseCachedGrammar) return false;
    if (fGrammarFromPool->containsKey(nameSpaceKey)) return true;
    XMLSchemaDescription* const desc = fGrammarPool->createSchemaDescription(nameSpaceKey);
    Grammar* const grammar = fGrammarPool->retrieveGrammar(desc);
    delete desc;
    return grammar != nullptr;
}

void GrammarResolver::putGrammar(Grammar* const grammarToAdopt) {
    if (!grammarToAdopt) return;
    // Once the pool accepts the grammar it must not enter the bucket as well, or it would have two
    // owners. A refusal falls through to the bucket.
    if (fCacheGrammar && fGrammarPool->cacheGrammar(grammarToAdopt)) return;
    fGrammarBucket->put(keyOf(grammarToAdopt), grammarToAdopt);
    if (grammarToAdopt->getGrammarType() == Grammar::SchemaGrammarType)
        fGrammarsToAddToXSModel->addElement(grammarToAdopt);
}

Grammar* GrammarResolver::orphanGrammar(const XMLCh* const nameSpaceKey) {
    if (!nameSpaceKey) return nullptr;
    if (fCacheGrammar) {
        Grammar* const grammar = fGrammarPool->orphanGrammar(nameSpaceKey);
        if (grammar) {
            // Drops the borrowed pointer too, since the caller may delete the grammar and a later
            // lookup would return a dangling pointer.
            if (fGrammarFromPool->containsKey(nameSpaceKey)) fGrammarFromPool->orphanKey(nameSpaceKey);
            return grammar;
        }
    }
    if (!fGrammarBucket->containsKey(nameSpaceKey)) return nullptr;
    Grammar* const grammar = fGrammarBucket->orphanKey(nameSpaceKey);
    // The caller owns it now; it must not stay on the list of grammars the
    // model is to take.
    for (XMLSize_t index = fGrammarsToAddToXSModel->size(); index-- > 0;)
        if (fGrammarsToAddToXSModel->elementAt(index) == grammar) fGrammarsToAddToXSModel->removeElementAt(index);
    return grammar;
}

void GrammarResolver::cacheGrammars() {
    // Keys are copied out first because orphanKey below changes the table, which must not happen
    // during enumeration. The extra slot keeps the capacity above zero for an empty bucket: 0
    // grammars give 1, 3 give 4.
    ValueVectorOf<const XMLCh*> keys(fGrammarBucket->getCount() + 1, fMemoryManager);
    RefHashTableOfEnumerator<Grammar, StringHasher> grammars(fGrammarBucket, false, fMemoryManager);
    while (grammars.hasMoreElements()) keys.addElement(static_cast<const XMLCh*>(grammars.nextElementKey()));

    // The pending list is rebuilt from nothing: grammars the pool accepts leave the bucket
    // undeleted, and refused schema grammars are listed again.
    fGrammarsToAddToXSModel->removeAllElements();
    for (XMLSize_t index = 0; index < keys.size(); ++index) {
        const XMLCh* const key = keys.elementAt(index);
        Grammar* const grammar = fGrammarBucket->get(key);
        if (fGrammarPool->cacheGrammar(grammar))
            fGrammarBucket->orphanKey(key);
        else if (grammar->getGrammarType() == Grammar::SchemaGrammarType)
            fGrammarsToAddToXSModel->addElement(grammar);
    }
}

// The reset happens even if the flag keeps its value, so bucket grammars still needed must be
// moved with cacheGrammars() or orphaned beforehand.
void GrammarResolver::cacheGrammarFromParse(const bool newState) {
    reset();
    fCacheGrammar = newState;
}

void GrammarResolver::reset() {
    fGrammarBucket->removeAll();
    // These pointers refer to grammars the bucket has just deleted, so the list has to be emptied
    // with it. The pool, the table of borrowed grammars and both flags are left as they are.
    fGrammarsToAddToXSModel->removeAllElements();
    fXSModel = nullptr;
}

void GrammarResolver::resetCachedGrammar() {
    fGrammarPool->clear();
    // Removes only the pointers, as the table owns nothing; keeping them would let getGrammar
    // return grammars the pool has let go.
    fGrammarFromPool->removeAll();
}

// The built-in factory and the schema grammars' registries join the library
// with the datatype validators; until then there is no validator to find.
DatatypeValidator* GrammarResolver::getDatatypeValidator(const XMLCh* const, const XMLCh* const) {
    if (!fDataTypeReg) return nullptr;
    return nullptr;
}

RefHashTableOfEnumerator<Grammar, StringHasher> GrammarResolver::getGrammarEnumerator() const {
    return RefHashTableOfEnumerator<Grammar, StringHasher>(fGrammarBucket, false, fMemoryManager);
}

// Covers only the pool grammars that lookups have fetched so far, not the pool's whole content.
RefHashTableOfEnumerator<Grammar, StringHasher> GrammarResolver::getReferencedGrammarEnumerator() const {
    return RefHashTableOfEnumerator<Grammar, StringHasher>(fGrammarFromPool, false, fMemoryManager);
}

RefHashTableOfEnumerator<Grammar, StringHasher> GrammarResolver::getCachedGrammarEnumerator() const {
    return fGrammarPool->getGrammarEnumerator();
}

XMLStringPool* GrammarResolver::getStringPool() { return fGrammarPool->getURIStringPool(); }

// Either caching flag is enough to select the pool's model, and that path leaves the pending list
// untouched.
XSModel* GrammarResolver::getXSModel() {
    // Without the schema component model there is nothing to build; the
    // pending list is still kept in step with the bucket.
    if (fCacheGrammar || fUseCachedGrammar) {
        bool changed = false;
        fGrammarPoolXSModel = fGrammarPool->getXSModel(changed);
        return fGrammarPoolXSModel;
    }
    fGrammarsToAddToXSModel->removeAllElements();
    return fXSModel;
}

}  // namespace tavrinc_3_3
