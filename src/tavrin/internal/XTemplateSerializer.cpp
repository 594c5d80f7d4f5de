/*
 * Moves string vectors, hash tables and name-id pools to and from an XSerializeEngine, with every
 * store function paired with a load function that must read the same items with the same types in
 * the same order. The overloads for the attribute, pair and reference tables and for the pools
 * only bind types to shared templates, while the string vector and the grammar table have their
 * own bodies because their elements are written differently. A load runs in fixed steps: startLoad
 * settles whether contents follow, registerNew gives the new collection to the engine, the
 * elements are read and checked, and finish hands over the result. The stream position lives in
 * the engine, so loads have to run in the order of the stores.
 */
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/framework/XMLGrammarDescription.hpp>
#include <tavrin/framework/XMLNotationDecl.hpp>
#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/util/KVStringPair.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDElementDecl.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

// Defines one static kind object per collection type. What matters later is the object's address,
// which the load functions pass to the engine, so each collection type needs a kind of its own.
// The cast is there because the string literal is char while the field holds XMLByte.
#define TAVRIN_COLLECTION_KIND(member, name) \
    XProtoType XTemplateSerializer::member = {reinterpret_cast<const XMLByte*>(name), nullptr};

TAVRIN_COLLECTION_KIND(fgRefArrayVectorOfXMLCh, "RefArrayVectorOf<XMLCh>")
TAVRIN_COLLECTION_KIND(fgRefHashTableOfKVStringPair, "RefHashTableOf<KVStringPair>")
TAVRIN_COLLECTION_KIND(fgRefHashTableOfDTDAttDef, "RefHashTableOf<DTDAttDef>")
TAVRIN_COLLECTION_KIND(fgRefHashTableOfXMLRefInfo, "RefHashTableOf<XMLRefInfo>")
TAVRIN_COLLECTION_KIND(fgRefHashTableOfGrammar, "RefHashTableOf<Grammar>")
TAVRIN_COLLECTION_KIND(fgNameIdPoolOfDTDElementDecl, "NameIdPool<DTDElementDecl>")
TAVRIN_COLLECTION_KIND(fgNameIdPoolOfDTDEntityDecl, "NameIdPool<DTDEntityDecl>")
TAVRIN_COLLECTION_KIND(fgNameIdPoolOfXMLNotationDecl, "NameIdPool<XMLNotationDecl>")

#undef TAVRIN_COLLECTION_KIND

namespace {

// Deleter with the type erased, so that the engine can keep one function pointer for collections
// of different types. The cast back is valid only if the pointer was registered as exactly
// TCollection*, which registerNew ensures by using one template parameter for both.
template <class TCollection>
void deleteCollection(void* const collection) {
    delete static_cast<TCollection*>(collection);
}

// Hands a finished collection to the caller: an owning caller becomes its
// one owner.
template <class TCollection>
void finish(TCollection** objToLoad, TCollection* const collection, const bool owning, XSerializeEngine& serEng) {
    // Claiming comes before the assignment, so if claimObject throws, the caller's pointer still
    // has its old value.
    if (owning) serEng.claimObject(collection);
    *objToLoad = collection;
}

// Back-reference or null: returns true when a new collection follows.
template <class TCollection>
bool startLoad(TCollection** objToLoad, const XProtoType& kind, const bool owning, XSerializeEngine& serEng) {
    void* existing = nullptr;
    // When this returns false the stream holds no contents for the collection, and existing is
    // either the earlier object or still null. The load function must then return at once, because
    // reading a count here would consume bytes of the next item.
    if (serEng.needToLoadObject(&existing, &kind)) return true;
    finish(objToLoad, static_cast<TCollection*>(existing), owning, serEng);
    return false;
}

template <class TCollection>
void registerNew(TCollection* const collection, const XProtoType& kind, XSerializeEngine& serEng) {
    // Until registerObject succeeds nobody else knows the collection, so it is deleted here on
    // failure. After success the load functions never delete it themselves, even when a later read
    // throws, because the engine already holds its deleter.
    try {
        serEng.registerObject(collection, &kind, &deleteCollection<TCollection>);
    } catch (...) {
        delete collection;
        throw;
    }
}

// String-keyed tables of serializable values. KeyOf gives a value's key.
template <class TVal, class KeyOf>
void storeTable(RefHashTableOf<TVal>* const table, XSerializeEngine& serEng) {
    // For a table stored twice, the first call writes tag and contents and the second only the
    // tag, which startLoad then resolves without reading any sizes.
    if (!serEng.needToStoreObject(table)) return;
    serEng.writeSize(table->getHashModulus());
    serEng.writeSize(table->getCount());
    // The false argument leaves the table with its owner when the enumerator goes away. Values are
    // written in the enumerator's order, which need not be the order of insertion; loading looks
    // only at keys and does not depend on it.
    RefHashTableOfEnumerator<TVal, StringHasher> values(table, false, table->getMemoryManager());
    while (values.hasMoreElements()) serEng.write(&values.nextElement());
}

// Rebuilds a table from its values alone. toAdopt decides who owns the values, owning who owns the
// table, and the two are independent.
template <class TVal, class KeyOf>
void loadTable(RefHashTableOf<TVal>** objToLoad, const int initSize, const bool toAdopt, const bool owning,
               const XProtoType& kind, XProtoType* const valueClass, XSerializeEngine& serEng) {
    if (!startLoad(objToLoad, kind, owning, serEng)) return;
    MemoryManager* const manager = serEng.getMemoryManager();
    // A size of zero or less selects 29 buckets. The test also keeps a negative int from turning
    // into a huge unsigned size in the cast.
    RefHashTableOf<TVal>* const table =
        new (manager) RefHashTableOf<TVal>(initSize > 0 ? static_cast<XMLSize_t>(initSize) : 29, toAdopt, manager);
    // Registered before any value is read, matching storeTable, where the table's tag precedes its
    // values. Values that refer back to objects then meet the same order of objects as when they
    // were written.
    registerNew(table, kind, serEng);

    XMLSize_t modulus = 0;
    XMLSize_t count = 0;
    serEng.readSize(modulus);
    serEng.readSize(count);
    // No hash can be reduced by a modulus of zero, so a zero shows that the stream is damaged.
    // This check is the only use made of the number.
    if (modulus == 0) serEng.throwCorrupt("hash modulus", modulus);
    for (XMLSize_t index = 0; index < count; ++index) {
        // An adopting table needs values it may delete, hence read; otherwise readShared gives a
        // reference to a value that belongs elsewhere.
        TVal* const value = static_cast<TVal*>(toAdopt ? serEng.read(valueClass) : serEng.readShared(valueClass));
        if (!value) serEng.throwCorrupt("null table entry", index);
        const XMLCh* const key = KeyOf()(value);
        // Checked before put, so a repeated key cannot replace an earlier value. With the keys a,
        // b, a the third value is rejected at index 2.
        if (!key || table->containsKey(key)) {
            // The value is not in the table yet, so an adopted one has to be deleted here before
            // the throw. A shared one must be left alone.
            if (toAdopt) delete value;
            serEng.throwCorrupt("missing or duplicate table key", index);
        }
        // The key is the pointer obtained from the value, not a copy made here, and the cast only
        // fits it to put's parameter.
        table->put(const_cast<XMLCh*>(key), value);
    }
    finish(objToLoad, table, owning, serEng);
}

// Each KeyOf struct has to return the same string under which the live table files its values, or
// lookups after loading would miss.
struct KeyOfAttDef {
    const XMLCh* operator()(const DTDAttDef* const value) const { return value->getFullName(); }
};
struct KeyOfKVStringPair {
    const XMLCh* operator()(const KVStringPair* const value) const { return value->getKey(); }
};
struct KeyOfRefInfo {
    const XMLCh* operator()(const XMLRefInfo* const value) const { return value->getRefName(); }
};

// Name-id pools: count, then each element inline in id order.
template <class TElem>
void storePool(NameIdPool<TElem>* const pool, XSerializeEngine& serEng) {
    if (!serEng.needToStoreObject(pool)) return;
    const XMLSize_t count = pool->getIdCount();
    serEng << static_cast<unsigned int>(count);
    // Ids start at 1, so a pool of three elements writes ids 1, 2 and 3. Elements are written in
    // place, without a tag, so loadPool can create them directly without a null or back-reference
    // case.
    for (XMLSize_t id = 1; id <= count; ++id) pool->getById(id)->serialize(serEng);
}

template <class TElem>
void loadPool(NameIdPool<TElem>** objToLoad, const int initSize, const int initSize2, const bool owning,
              const XProtoType& kind, XSerializeEngine& serEng) {
    if (!startLoad(objToLoad, kind, owning, serEng)) return;
    MemoryManager* const manager = serEng.getMemoryManager();
    // Zero or negative sizes fall back to 109 and 128, each on its own: initSize 0 with initSize2
    // 50 gives 109 and 50.
    NameIdPool<TElem>* const pool = new (manager) NameIdPool<TElem>(
        initSize > 0 ? static_cast<XMLSize_t>(initSize) : 109, initSize2 > 0 ? static_cast<XMLSize_t>(initSize2) : 128,
        manager);
    registerNew(pool, kind, serEng);

    // Must stay unsigned int, the type storePool casts to, since the width read has to equal the
    // width written.
    unsigned int count = 0;
    serEng >> count;
    for (unsigned int index = 0; index < count; ++index) {
        TElem* const elem = new (manager) TElem(manager);
        // The element belongs to this loop until put takes it. The corrupt-key throw lies inside
        // the try as well, so that path also frees the element.
        try {
            // The same serialize method writes in storePool and reads here. The key exists only
            // after this call, so the key check cannot come earlier.
            elem->serialize(serEng);
            const XMLCh* const key = elem->getKey();
            if (!key || pool->containsKey(key)) serEng.throwCorrupt("missing or duplicate pool key", index);
            pool->put(elem);
        } catch (...) {
            delete elem;
            throw;
        }
    }
    finish(objToLoad, pool, owning, serEng);
}

}  // namespace

// ---------------------------------------------------------------------------
// RefArrayVectorOf<XMLCh>
// ---------------------------------------------------------------------------
void XTemplateSerializer::storeObject(RefArrayVectorOf<XMLCh>* const objToStore, XSerializeEngine& serEng) {
    if (!serEng.needToStoreObject(objToStore)) return;
    const XMLSize_t count = objToStore->size();
    serEng.writeSize(count);
    // Strings go out in index order and are appended in that order on loading, so positions are
    // preserved.
    for (XMLSize_t index = 0; index < count; ++index) serEng.writeString(objToStore->elementAt(index));
}

void XTemplateSerializer::loadObject(RefArrayVectorOf<XMLCh>** objToLoad, int initSize, bool toAdopt,
                                     XSerializeEngine& serEng, bool owning) {
    if (!startLoad(objToLoad, fgRefArrayVectorOfXMLCh, owning, serEng)) return;
    MemoryManager* const manager = serEng.getMemoryManager();
    // The loaded strings are new copies, so the vector always owns them.
    (void)toAdopt;
    RefArrayVectorOf<XMLCh>* const vector =
        new (manager) RefArrayVectorOf<XMLCh>(initSize > 0 ? static_cast<XMLSize_t>(initSize) : 8, true, manager);
    registerNew(vector, fgRefArrayVectorOfXMLCh, serEng);
    XMLSize_t count = 0;
    serEng.readSize(count);
    for (XMLSize_t index = 0; index < count; ++index) {
        XMLCh* data = nullptr;
        serEng.readString(data);
        // The string just read is not yet in the vector, so if addElement throws it is given back
        // to the engine's manager. Strings added earlier stay with the vector.
        try {
            vector->addElement(data);
        } catch (...) {
            manager->deallocate(data);
            throw;
        }
    }
    finish(objToLoad, vector, owning, serEng);
}

// ---------------------------------------------------------------------------
// String-keyed tables
// ---------------------------------------------------------------------------
void XTemplateSerializer::storeObject(RefHashTableOf<KVStringPair>* const objToStore, XSerializeEngine& serEng) {
    storeTable<KVStringPair, KeyOfKVStringPair>(objToStore, serEng);
}

void XTemplateSerializer::loadObject(RefHashTableOf<KVStringPair>** objToLoad, int initSize, bool toAdopt,
                                     XSerializeEngine& serEng, bool owning) {
    // Two prototypes are passed: the first identifies the table's kind, the second the class
    // expected for each value.
    loadTable<KVStringPair, KeyOfKVStringPair>(objToLoad, initSize, toAdopt, owning, fgRefHashTableOfKVStringPair,
                                               &KVStringPair::classKVStringPair, serEng);
}

void XTemplateSerializer::storeObject(RefHashTableOf<DTDAttDef>* const objToStore, XSerializeEngine& serEng) {
    storeTable<DTDAttDef, KeyOfAttDef>(objToStore, serEng);
}

void XTemplateSerializer::loadObject(RefHashTableOf<DTDAttDef>** objToLoad, int initSize, bool toAdopt,
                                     XSerializeEngine& serEng, bool owning) {
    loadTable<DTDAttDef, KeyOfAttDef>(objToLoad, initSize, toAdopt, owning, fgRefHashTableOfDTDAttDef,
                                      &DTDAttDef::classDTDAttDef, serEng);
}

void XTemplateSerializer::storeObject(RefHashTableOf<XMLRefInfo>* const objToStore, XSerializeEngine& serEng) {
    storeTable<XMLRefInfo, KeyOfRefInfo>(objToStore, serEng);
}

void XTemplateSerializer::loadObject(RefHashTableOf<XMLRefInfo>** objToLoad, int initSize, bool toAdopt,
                                     XSerializeEngine& serEng, bool owning) {
    loadTable<XMLRefInfo, KeyOfRefInfo>(objToLoad, initSize, toAdopt, owning, fgRefHashTableOfXMLRefInfo,
                                        &XMLRefInfo::classXMLRefInfo, serEng);
}

// Grammars carry their type in front of the object.
void XTemplateSerializer::storeObject(RefHashTableOf<Grammar>* const objToStore, XSerializeEngine& serEng) {
    if (!serEng.needToStoreObject(objToStore)) return;
    serEng.writeSize(objToStore->getHashModulus());
    serEng.writeSize(objToStore->getCount());
    RefHashTableOfEnumerator<Grammar, StringHasher> values(objToStore, false, objToStore->getMemoryManager());
    while (values.hasMoreElements()) Grammar::storeGrammar(serEng, &values.nextElement());
}

void XTemplateSerializer::loadObject(RefHashTableOf<Grammar>** objToLoad, int initSize, bool toAdopt,
                                     XSerializeEngine& serEng, bool owning) {
    if (!startLoad(objToLoad, fgRefHashTableOfGrammar, owning, serEng)) return;
    MemoryManager* const manager = serEng.getMemoryManager();
    RefHashTableOf<Grammar>* const table = new (manager)
        RefHashTableOf<Grammar>(initSize > 0 ? static_cast<XMLSize_t>(initSize) : 29, toAdopt, manager);
    registerNew(table, fgRefHashTableOfGrammar, serEng);

    XMLSize_t modulus = 0;
    XMLSize_t count = 0;
    serEng.readSize(modulus);
    serEng.readSize(count);
    if (modulus == 0) serEng.throwCorrupt("hash modulus", modulus);
    for (XMLSize_t index = 0; index < count; ++index) {
        // Replaces the typed read of loadTable, because the concrete grammar class is known only
        // from the type stored in front of it.
        Grammar* const grammar = Grammar::loadGrammar(serEng);
        if (!grammar) serEng.throwCorrupt("null grammar", index);
        XMLGrammarDescription* const desc = grammar->getGrammarDescription();
        // The key sits in the grammar's description, so a grammar without a description counts as
        // one with a missing key.
        const XMLCh* const key = desc ? desc->getGrammarKey() : nullptr;
        if (!key || table->containsKey(key)) {
            delete grammar;
            serEng.throwCorrupt("missing or duplicate grammar key", index);
        }
        table->put(const_cast<XMLCh*>(key), grammar);
    }
    finish(objToLoad, table, owning, serEng);
}

// ---------------------------------------------------------------------------
// Name-id pools
// ---------------------------------------------------------------------------
void XTemplateSerializer::storeObject(NameIdPool<DTDElementDecl>* const objToStore, XSerializeEngine& serEng) {
    storePool(objToStore, serEng);
}

void XTemplateSerializer::loadObject(NameIdPool<DTDElementDecl>** objToLoad, int initSize, int initSize2,
                                     XSerializeEngine& serEng, bool owning) {
    // No value prototype is needed here, since loadPool constructs the element type itself.
    loadPool(objToLoad, initSize, initSize2, owning, fgNameIdPoolOfDTDElementDecl, serEng);
}

void XTemplateSerializer::storeObject(NameIdPool<DTDEntityDecl>* const objToStore, XSerializeEngine& serEng) {
    storePool(objToStore, serEng);
}

void XTemplateSerializer::loadObject(NameIdPool<DTDEntityDecl>** objToLoad, int initSize, int initSize2,
                                     XSerializeEngine& serEng, bool owning) {
    loadPool(objToLoad, initSize, initSize2, owning, fgNameIdPoolOfDTDEntityDecl, serEng);
}

void XTemplateSerializer::storeObject(NameIdPool<XMLNotationDecl>* const objToStore, XSerializeEngine& serEng) {
    storePool(objToStore, serEng);
}

void XTemplateSerializer::loadObject(NameIdPool<XMLNotationDecl>** objToLoad, int initSize, int initSize2,
                                     XSerializeEngine& serEng, bool owning) {
    loadPool(objToLoad, initSize, initSize2, owning, fgNameIdPoolOfXMLNotationDecl, serEng);
}

}  // namespace tavrinc_3_3
