/*
 * Keeps grammars in a hash table under their description keys, next to a pool of URI strings, and
 * saves or restores both as one stream. While the pool is unlocked, grammars can be added,
 * orphaned or cleared; locking refuses those calls and makes getURIStringPool hand out a
 * synchronized pool layered over the plain one. A validity flag tells whether the schema model
 * matches the table: schema changes reset it and createXSModel sets it again. Loading needs a
 * nearly empty pool, builds the new table aside and swaps it in once the stream has been read.
 */
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLSynchronizedStringPool.hpp>
#include <tavrin/util/XSerializationException.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/DTD/XMLDTDDescriptionImpl.hpp>
#include <tavrin/validators/schema/XMLSchemaDescriptionImpl.hpp>

namespace tavrinc_3_3 {

namespace {
// deserializeGrammars accepts a stream only if its level equals this one exactly, so the number
// has to change whenever the written layout does.
const unsigned int kSerializationLevel = 7;
const XMLSize_t kStreamBufferSize = 8192;
// Up to this many URIs (those every scanner adds first) may be in the
// string pool before loading.
const unsigned int kMaxPreloadedURIs = 4;
}  // namespace

XMLGrammarPoolImpl::XMLGrammarPoolImpl(MemoryManager* const memMgr)
    : XMLGrammarPool(memMgr), fGrammarRegistry(nullptr), fStringPool(nullptr), fSynchronizedStringPool(nullptr),
      fXSModel(nullptr), fLocked(false), fXSModelIsValid(false) {
    fGrammarRegistry = new (memMgr) RefHashTableOf<Grammar>(29, true, memMgr);
    // The destructor does not run for an object whose constructor throws, so the table has to be
    // freed here if the string pool cannot be made.
    try {
        fStringPool = new (memMgr) XMLStringPool(109, memMgr);
    } catch (...) {
        delete fGrammarRegistry;
        throw;
    }
}

XMLGrammarPoolImpl::~XMLGrammarPoolImpl() {
    delete fGrammarRegistry;
    // The synchronized pool was built over fStringPool, so it has to go first.
    if (fSynchronizedStringPool) {
        fSynchronizedStringPool->flushAll();
        delete fSynchronizedStringPool;
    }
    delete fStringPool;
    discardXSModel();
}

void XMLGrammarPoolImpl::discardXSModel() {
    // No model is ever built yet (see createXSModel), so there is nothing
    // to delete.
    fXSModel = nullptr;
}

void XMLGrammarPoolImpl::createXSModel() {
    discardXSModel();
    fXSModelIsValid = true;
}

bool XMLGrammarPoolImpl::cacheGrammar(Grammar* const gramToCache) {
    if (fLocked || !gramToCache) return false;
    XMLGrammarDescription* const desc = gramToCache->getGrammarDescription();
    const XMLCh* const key = desc ? desc->getGrammarKey() : nullptr;
    // The duplicate test comes before put, so a grammar already in the table is not replaced.
    // After a false result the caller still owns its grammar.
    if (!key || fGrammarRegistry->containsKey(key)) return false;
    fGrammarRegistry->put(key, gramToCache);
    // Only a schema grammar makes the model stale; adding a DTD grammar leaves it current.
    if (gramToCache->getGrammarType() == Grammar::SchemaGrammarType) fXSModelIsValid = false;
    return true;
}

Grammar* XMLGrammarPoolImpl::retrieveGrammar(XMLGrammarDescription* const gramDesc) {
    if (!gramDesc) return nullptr;
    const XMLCh* const key = gramDesc->getGrammarKey();
    return key ? fGrammarRegistry->get(key) : nullptr;
}

Grammar* XMLGrammarPoolImpl::orphanGrammar(const XMLCh* const nameSpaceKey) {
    if (fLocked || !nameSpaceKey || !fGrammarRegistry->containsKey(nameSpaceKey)) return nullptr;
    // The table gives up the grammar without deleting it, so the caller now has to.
    Grammar* const grammar = fGrammarRegistry->orphanKey(nameSpaceKey);
    if (grammar && grammar->getGrammarType() == Grammar::SchemaGrammarType) fXSModelIsValid = false;
    return grammar;
}

RefHashTableOfEnumerator<Grammar, StringHasher> XMLGrammarPoolImpl::getGrammarEnumerator() const {
    return RefHashTableOfEnumerator<Grammar, StringHasher>(fGrammarRegistry, false, getMemoryManager());
}

bool XMLGrammarPoolImpl::clear() {
    if (fLocked) return false;
    // The URI strings stay in place; cleanUp flushes them separately.
    fGrammarRegistry->removeAll();
    fXSModelIsValid = false;
    discardXSModel();
    return true;
}

void XMLGrammarPoolImpl::makeSynchronizedPool() {
    if (!fSynchronizedStringPool)
        fSynchronizedStringPool =
            new (getMemoryManager()) XMLSynchronizedStringPool(fStringPool, 109, getMemoryManager());
}

void XMLGrammarPoolImpl::lockPool() {
    if (fLocked) return;
    // Made before fLocked is set: if this throws, the pool simply stays unlocked.
    makeSynchronizedPool();
    fLocked = true;
    // The model has to be brought up to date now, because getXSModel does not rebuild it while the
    // pool is locked.
    if (!fXSModelIsValid) createXSModel();
}

void XMLGrammarPoolImpl::unlockPool() {
    if (!fLocked) return;
    fLocked = false;
    // A pointer that getURIStringPool returned while the pool was locked dangles once this block
    // has run.
    if (fSynchronizedStringPool) {
        fSynchronizedStringPool->flushAll();
        delete fSynchronizedStringPool;
        fSynchronizedStringPool = nullptr;
    }
    fXSModelIsValid = false;
    discardXSModel();
}

DTDGrammar* XMLGrammarPoolImpl::createDTDGrammar() {
    return new (getMemoryManager()) DTDGrammar(getMemoryManager());
}

SchemaGrammar* XMLGrammarPoolImpl::createSchemaGrammar() { return nullptr; }

XMLDTDDescription* XMLGrammarPoolImpl::createDTDDescription(const XMLCh* const systemId) {
    return new (getMemoryManager()) XMLDTDDescriptionImpl(systemId, getMemoryManager());
}

XMLSchemaDescription* XMLGrammarPoolImpl::createSchemaDescription(const XMLCh* const targetNamespace) {
    return new (getMemoryManager()) XMLSchemaDescriptionImpl(targetNamespace, getMemoryManager());
}

XSModel* XMLGrammarPoolImpl::getXSModel(bool& XSModelWasChanged) {
    XSModelWasChanged = false;
    // On a new pool the first call reports true and the second false, since createXSModel has set
    // the valid flag by then. A locked pool reports false.
    if (!fLocked && !fXSModelIsValid) {
        createXSModel();
        XSModelWasChanged = true;
    }
    return fXSModel;
}

XMLStringPool* XMLGrammarPoolImpl::getURIStringPool() {
    if (fLocked && fSynchronizedStringPool) return fSynchronizedStringPool;
    return fStringPool;
}

// ---------------------------------------------------------------------------
// Grammar stream
// ---------------------------------------------------------------------------
void XMLGrammarPoolImpl::serializeGrammars(BinOutputStream* const binOut) {
    // Tested before the engine exists, so an empty pool writes nothing to the stream.
    if (fGrammarRegistry->isEmpty())
        ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::GrammarPoolEmpty, getMemoryManager());
    XSerializeEngine serEng(binOut, this, kStreamBufferSize);
    // Level, lock flag, strings, grammars: deserializeGrammars reads in this same order. The level
    // leads so that a mismatch is found before the rest is interpreted.
    serEng << kSerializationLevel;
    serEng << fLocked;
    fStringPool->serialize(serEng);
    XTemplateSerializer::storeObject(fGrammarRegistry, serEng);
    serEng.flush();
}

void XMLGrammarPoolImpl::cleanUp() {
    // clear refuses a locked pool, so the lock has to drop first.
    fLocked = false;
    if (fSynchronizedStringPool) {
        fSynchronizedStringPool->flushAll();
        delete fSynchronizedStringPool;
        fSynchronizedStringPool = nullptr;
    }
    clear();
    fStringPool->flushAll();
}

void XMLGrammarPoolImpl::deserializeGrammars(BinInputStream* const binIn) {
    // Four strings pass, five throw. Both tests run before unlockPool, so a refused call leaves
    // the pool as it was, lock included.
    if (fStringPool->getStringCount() > kMaxPreloadedURIs)
        ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::StringPoolNotEmpty, getMemoryManager());
    if (!fGrammarRegistry->isEmpty())
        ThrowXMLwithMemMgr(XSerializationException, XMLExcepts::GrammarPoolNotEmpty, getMemoryManager());
    // Loading replaces the URI strings under a synchronized pool.
    unlockPool();
    if (fStringPool->getStringCount()) fStringPool->flushAll();

    // Declared outside the try so that the handlers can delete a table that was already created;
    // deleting null does nothing.
    RefHashTableOf<Grammar>* loaded = nullptr;
    bool locked = false;
    try {
        XSerializeEngine serEng(binIn, this, kStreamBufferSize);
        unsigned int storerLevel = 0;
        serEng >> storerLevel;
        serEng.setStorerLevel(storerLevel);
        if (storerLevel != kSerializationLevel) {
            // Room for 15 characters and the terminator. A stream of level 6 would be reported
            // with the texts 6 and 7.
            XMLCh stored[16];
            XMLCh expected[16];
            XMLString::binToText(storerLevel, stored, 15, 10, getMemoryManager());
            XMLString::binToText(kSerializationLevel, expected, 15, 10, getMemoryManager());
            ThrowXMLwithMemMgr2(XSerializationException, XMLExcepts::StorerLevelDoesNotMatchLoaderLevel, stored,
                                expected, getMemoryManager());
        }
        // Kept in a local until loading is done, so a stream that fails later cannot leave the
        // pool locked.
        serEng >> locked;
        // The same call that stored the strings loads them here; the engine's direction decides
        // which.
        fStringPool->serialize(serEng);
        XTemplateSerializer::loadObject(&loaded, 29, true, serEng);
        serEng.finishLoading();
    } catch (const OutOfMemoryException&) {
        // Running out of memory frees the new table and rethrows without going through cleanUp.
        delete loaded;
        throw;
    } catch (...) {
        delete loaded;
        cleanUp();
        throw;
    }

    // The old table was found empty at the start, so replacing it loses no grammar.
    if (loaded) {
        delete fGrammarRegistry;
        fGrammarRegistry = loaded;
    }
    fXSModelIsValid = false;
    if (locked) {
        // What lockPool does: the synchronized pool first, then the model.
        try {
            makeSynchronizedPool();
        } catch (const OutOfMemoryException&) {
            throw;
        } catch (...) {
            cleanUp();
            throw;
        }
        fLocked = true;
        createXSModel();
    }
}

}  // namespace tavrinc_3_3
