/*
 * Keeps the declarations of one DTD in name-keyed pools and answers lookups by name or id.
 * Undeclared elements sit in a second pool made on first need: lookups by name try the declared
 * pool and then that one, while ids and enumerators cover declared elements only. A process-wide
 * pool of predefined entities is consulted before the grammar's own and is set up and torn down
 * through the initializer. Saving detaches content-model leaves from their element declarations,
 * and loading reconnects them by name once the pools are back.
 */
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/internal/XTemplateSerializer.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/PtrHasher.hpp>
#include <tavrin/util/ValueHashTableOf.hpp>
#include <tavrin/util/ValueStackOf.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>

namespace tavrinc_3_3 {

// Null until reinitDfltEntities() has run and again after cleanUpDfltEntities(); getEntityDecl()
// then goes straight to the grammar's own pool.
NameIdPool<DTDEntityDecl>* DTDGrammar::fDefaultEntities = nullptr;

namespace {
const XMLCh kDTDSystemId[] = u"[dtd]";

// Calls visit once for every node of a content-model tree (shared children
// included once).
template <class Visit>
void forEachSpecNode(ContentSpecNode* const root, MemoryManager* const manager, Visit visit) {
    // An explicit stack replaces recursion, so a long right-leaning chain, such as a choice of
    // many names, uses heap and not call stack. The second operand is popped first, so a visitor
    // must not count on document order. It runs before the operands are read, so it must leave the
    // node alive.
    if (!root) return;
    ValueHashTableOf<bool, PtrHasher> seen(29, manager);
    ValueStackOf<ContentSpecNode*> toVisit(16, manager);
    toVisit.push(root);
    while (!toVisit.empty()) {
        ContentSpecNode* const node = toVisit.pop();
        if (seen.containsKey(node)) continue;
        seen.put(node, true);
        visit(node);
        if (node->getFirst()) toVisit.push(node->getFirst());
        if (node->getSecond()) toVisit.push(node->getSecond());
    }
}

// While a grammar is written, the element declarations its content-model
// leaves point to are taken out (they are the grammar's own declarations,
// written inline in the element pool, not as objects) and put back after.
class DetachedLeafDecls {
public:
    DetachedLeafDecls(NameIdPool<DTDElementDecl>& pool, MemoryManager* const manager)
        : fNodes(16, manager), fDecls(16, manager) {
        // Ids count from 1, so the bound is inclusive: with three elements the loop asks for 1, 2
        // and 3.
        for (XMLSize_t id = 1; id <= pool.getIdCount(); ++id) {
            forEachSpecNode(pool.getById(id)->getContentSpec(), manager, [this](ContentSpecNode* const node) {
                if (!node->getElementDecl()) return;
                // Node and declaration go in at the same index of the two vectors, which is how
                // the destructor pairs them again. The pointer is cleared only after both are
                // noted.
                fNodes.addElement(node);
                fDecls.addElement(node->getElementDecl());
                node->setElementDecl(nullptr);
            });
        }
    }
    // Runs when the storing scope ends, also if writing throws, so the live grammar gets its leaf
    // pointers back either way. The nodes must still exist by then.
    ~DetachedLeafDecls() {
        for (XMLSize_t index = 0; index < fNodes.size(); ++index)
            fNodes.elementAt(index)->setElementDecl(fDecls.elementAt(index));
    }

private:
    ValueVectorOf<ContentSpecNode*> fNodes;
    ValueVectorOf<XMLElementDecl*> fDecls;
};

// After loading, each named leaf points again to the grammar's declaration
// of that name.
void relinkLeafDecls(NameIdPool<DTDElementDecl>& pool, MemoryManager* const manager) {
    for (XMLSize_t id = 1; id <= pool.getIdCount(); ++id) {
        forEachSpecNode(pool.getById(id)->getContentSpec(), manager, [&pool](ContentSpecNode* const node) {
            const QName* const name = node->getElement();
            // Passed over are nodes that are no plain leaf, leaves already linked, leaves without
            // a name and the character-data leaf, which stands for no element. In (#PCDATA | a)*
            // only the leaf for a is looked up.
            if (node->getType() != ContentSpecNode::Leaf || node->getElementDecl() || !name ||
                name->getURI() == XMLElementDecl::fgPCDataElemId)
                return;
            node->setElementDecl(pool.getByKey(name->getRawName()));
        });
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// Predefined entities
// ---------------------------------------------------------------------------
void XMLInitializer::initializeDTDGrammar() { DTDGrammar::reinitDfltEntities(); }
void XMLInitializer::terminateDTDGrammar() { DTDGrammar::cleanUpDfltEntities(); }

void DTDGrammar::reinitDfltEntities() {
    // A repeated call keeps the existing pool, so declarations already handed out stay valid.
    if (fDefaultEntities) return;
    NameIdPool<DTDEntityDecl>* const pool =
        new (XMLPlatformUtils::fgMemoryManager) NameIdPool<DTDEntityDecl>(11, 12, XMLPlatformUtils::fgMemoryManager);
    // The pool is filled through a local pointer and published only when complete. If an insertion
    // throws, the half-filled pool is deleted and fDefaultEntities stays null.
    try {
        struct Predefined {
            const XMLCh* fName;
            XMLCh fChar;
        };
        static const Predefined kEntities[] = {
            {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
        // Both flags are true: the entities count as declared in the internal subset, so the
        // standalone check on outside declarations does not hit them, and as special characters.
        for (const Predefined& entity : kEntities)
            pool->put(new DTDEntityDecl(entity.fName, entity.fChar, true, true));
    } catch (...) {
        delete pool;
        throw;
    }
    fDefaultEntities = pool;
}

void DTDGrammar::cleanUpDfltEntities() {
    delete fDefaultEntities;
    fDefaultEntities = nullptr;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
DTDGrammar::DTDGrammar(MemoryManager* const manager)
    : fMemoryManager(manager), fElemDeclPool(nullptr), fElemNonDeclPool(nullptr), fEntityDeclPool(nullptr),
      fNotationDeclPool(nullptr), fGramDesc(nullptr), fValidated(false) {
    // A destructor does not run for an object whose constructor throws, so cleanUp() is called by
    // hand. The initializer list has nulled the pointers, so deleting those not yet allocated does
    // nothing.
    try {
        fElemDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(109, 128, fMemoryManager);
        fEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
        fNotationDeclPool = new (fMemoryManager) NameIdPool<XMLNotationDecl>(109, 128, fMemoryManager);
        fGramDesc = new (fMemoryManager) XMLDTDDescriptionImpl(kDTDSystemId, fMemoryManager);
    } catch (...) {
        cleanUp();
        throw;
    }
}

DTDGrammar::~DTDGrammar() { cleanUp(); }

void DTDGrammar::cleanUp() {
    delete fElemDeclPool;
    delete fElemNonDeclPool;
    delete fEntityDeclPool;
    delete fNotationDeclPool;
    delete fGramDesc;
    // With the pointers nulled, a second call has nothing left to delete.
    fElemDeclPool = fElemNonDeclPool = nullptr;
    fEntityDeclPool = nullptr;
    fNotationDeclPool = nullptr;
    fGramDesc = nullptr;
}

NameIdPool<DTDElementDecl>* DTDGrammar::faultInPool() {
    if (!fElemNonDeclPool) fElemNonDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(29, 128, fMemoryManager);
    return fElemNonDeclPool;
}

const XMLCh* DTDGrammar::getTargetNamespace() const { return XMLUni::fgZeroLenString; }

// ---------------------------------------------------------------------------
// Element declarations
// ---------------------------------------------------------------------------
XMLElementDecl* DTDGrammar::findOrAddElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                              const XMLCh* const, const XMLCh* const qName, unsigned int scope,
                                              bool& wasAdded) {
    XMLElementDecl* const found = getElemDecl(uriId, baseName, qName, scope);
    if (found) {
        wasAdded = false;
        return found;
    }
    DTDElementDecl* const decl = new (fMemoryManager) DTDElementDecl(qName, uriId, DTDElementDecl::Any, fMemoryManager);
    try {
        // The new element gets the content model type Any and goes to the undeclared pool. Its id
        // is counted in that pool, so it must not be passed to getElemDecl(elemId), which reads
        // the declared pool.
        decl->setId(faultInPool()->put(decl));
    } catch (...) {
        delete decl;
        throw;
    }
    wasAdded = true;
    return decl;
}

XMLSize_t DTDGrammar::getElemId(const unsigned int, const XMLCh* const, const XMLCh* const qName,
                                unsigned int) const {
    const DTDElementDecl* const decl = fElemDeclPool->getByKey(qName);
    // An element that only the undeclared pool holds gives fgInvalidElemId here, although
    // getElemDecl() finds it by name.
    return decl ? decl->getId() : XMLElementDecl::fgInvalidElemId;
}

const XMLElementDecl* DTDGrammar::getElemDecl(const unsigned int, const XMLCh* const, const XMLCh* const qName,
                                              unsigned int) const {
    const DTDElementDecl* decl = fElemDeclPool->getByKey(qName);
    if (!decl && fElemNonDeclPool) decl = fElemNonDeclPool->getByKey(qName);
    return decl;
}

XMLElementDecl* DTDGrammar::getElemDecl(const unsigned int, const XMLCh* const, const XMLCh* const qName,
                                        unsigned int) {
    DTDElementDecl* decl = fElemDeclPool->getByKey(qName);
    if (!decl && fElemNonDeclPool) decl = fElemNonDeclPool->getByKey(qName);
    return decl;
}

const XMLElementDecl* DTDGrammar::getElemDecl(const unsigned int elemId) const {
    return fElemDeclPool->getById(elemId);
}

XMLElementDecl* DTDGrammar::getElemDecl(const unsigned int elemId) { return fElemDeclPool->getById(elemId); }

XMLSize_t DTDGrammar::putElemDecl(XMLElementDecl* const elemDecl, const bool notDeclared) {
    // The cast is unchecked: the caller must pass a DTDElementDecl.
    DTDElementDecl* const decl = static_cast<DTDElementDecl*>(elemDecl);
    if (notDeclared) return faultInPool()->put(decl);
    return fElemDeclPool->put(decl);
}

XMLElementDecl* DTDGrammar::putElemDecl(const unsigned int uriId, const XMLCh* const, const XMLCh* const,
                                        const XMLCh* const qName, unsigned int, const bool notDeclared) {
    DTDElementDecl* const decl = new (fMemoryManager) DTDElementDecl(qName, uriId, DTDElementDecl::Any, fMemoryManager);
    try {
        // Unlike findOrAddElemDecl(), this does not look the name up first, so the caller has to
        // know that it is new.
        decl->setId(notDeclared ? faultInPool()->put(decl) : fElemDeclPool->put(decl));
    } catch (...) {
        delete decl;
        throw;
    }
    return decl;
}

// ---------------------------------------------------------------------------
// Notations and entities
// ---------------------------------------------------------------------------
const XMLNotationDecl* DTDGrammar::getNotationDecl(const XMLCh* const notName) const {
    return fNotationDeclPool->getByKey(notName);
}

XMLNotationDecl* DTDGrammar::getNotationDecl(const XMLCh* const notName) {
    return fNotationDeclPool->getByKey(notName);
}

XMLSize_t DTDGrammar::putNotationDecl(XMLNotationDecl* const notationDecl) const {
    return fNotationDeclPool->put(notationDecl);
}

const DTDEntityDecl* DTDGrammar::getEntityDecl(const XMLCh* const entName) const {
    // Predefined names win. A DTD that declares its own lt still gets the shared declaration, and
    // the DTD scanner treats that declaration as a repeat and drops it.
    const DTDEntityDecl* decl = fDefaultEntities ? fDefaultEntities->getByKey(entName) : nullptr;
    if (!decl) decl = fEntityDeclPool->getByKey(entName);
    return decl;
}

DTDEntityDecl* DTDGrammar::getEntityDecl(const XMLCh* const entName) {
    DTDEntityDecl* decl = fDefaultEntities ? fDefaultEntities->getByKey(entName) : nullptr;
    if (!decl) decl = fEntityDeclPool->getByKey(entName);
    return decl;
}

XMLSize_t DTDGrammar::putEntityDecl(DTDEntityDecl* const entityDecl) const { return fEntityDeclPool->put(entityDecl); }

NameIdPoolEnumerator<DTDElementDecl> DTDGrammar::getElemEnumerator() const {
    return NameIdPoolEnumerator<DTDElementDecl>(fElemDeclPool, false, fMemoryManager);
}

NameIdPoolEnumerator<DTDEntityDecl> DTDGrammar::getEntityEnumerator() const {
    return NameIdPoolEnumerator<DTDEntityDecl>(fEntityDeclPool, false, fMemoryManager);
}

NameIdPoolEnumerator<XMLNotationDecl> DTDGrammar::getNotationEnumerator() const {
    return NameIdPoolEnumerator<XMLNotationDecl>(fNotationDeclPool, false, fMemoryManager);
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------
void DTDGrammar::reset() {
    // The pools are emptied but stay allocated, so the grammar can be filled again at once. The
    // grammar description is left as it is.
    fElemDeclPool->removeAll();
    if (fElemNonDeclPool) fElemNonDeclPool->removeAll();
    fNotationDeclPool->removeAll();
    fEntityDeclPool->removeAll();
    fValidated = false;
}

void DTDGrammar::setGrammarDescription(XMLGrammarDescription* gramDesc) {
    if (!gramDesc || gramDesc->getGrammarType() != Grammar::DTDGrammarType) return;
    // Setting the description already held must not delete it, or the member would point to freed
    // memory. A description rejected above is not adopted and stays with the caller.
    if (gramDesc != fGramDesc) delete fGramDesc;
    fGramDesc = gramDesc;
}

// ---------------------------------------------------------------------------
// Serialization
// ---------------------------------------------------------------------------
TAVRIN_IMPLEMENT_SERIALIZABLE(DTDGrammar)

void DTDGrammar::serialize(XSerializeEngine& serEng) {
    Grammar::serialize(serEng);
    if (serEng.isStoring()) {
        // Has to exist before the element pool is written, and lasts until the return below.
        DetachedLeafDecls detached(*fElemDeclPool, fMemoryManager);
        XTemplateSerializer::storeObject(fElemDeclPool, serEng);
        XTemplateSerializer::storeObject(fEntityDeclPool, serEng);
        XTemplateSerializer::storeObject(fNotationDeclPool, serEng);
        fGramDesc->serialize(serEng);
        serEng << fValidated;
        return;
    }

    // Each pool is replaced by the loaded one; a pool stored as null comes
    // back empty.
    delete fElemNonDeclPool;
    // Undeclared elements are not part of the stored form, so those gathered before the load are
    // dropped.
    fElemNonDeclPool = nullptr;
    delete fElemDeclPool;
    // Nulled before loading, so that a load that throws leaves no deleted pointer for cleanUp() to
    // delete again.
    fElemDeclPool = nullptr;
    XTemplateSerializer::loadObject(&fElemDeclPool, 109, 128, serEng);
    if (!fElemDeclPool) fElemDeclPool = new (fMemoryManager) NameIdPool<DTDElementDecl>(109, 128, fMemoryManager);
    delete fEntityDeclPool;
    fEntityDeclPool = nullptr;
    XTemplateSerializer::loadObject(&fEntityDeclPool, 109, 128, serEng);
    if (!fEntityDeclPool) fEntityDeclPool = new (fMemoryManager) NameIdPool<DTDEntityDecl>(109, 128, fMemoryManager);
    delete fNotationDeclPool;
    fNotationDeclPool = nullptr;
    XTemplateSerializer::loadObject(&fNotationDeclPool, 109, 128, serEng);
    if (!fNotationDeclPool)
        fNotationDeclPool = new (fMemoryManager) NameIdPool<XMLNotationDecl>(109, 128, fMemoryManager);
    fGramDesc->serialize(serEng);
    serEng >> fValidated;
    // Comes last because the leaves are resolved by name in the element pool, which must be
    // complete by then.
    relinkLeafDecls(*fElemDeclPool, fMemoryManager);
}

}  // namespace tavrinc_3_3
