/*
 * Records what datatype validation learns about IDs, and answers its questions about entities and
 * prefixes. addId and addIdRef meet in one table keyed by name, each setting its own flag, so a
 * reference may come before the declaration it names. Entity and prefix questions are passed on to
 * the pool, element stack and scanner set from outside; these may be null, and the methods test
 * for that before use.
 */
#include <tavrin/internal/ValidationContextImpl.hpp>

#include <tavrin/framework/XMLRefInfo.hpp>
#include <tavrin/internal/ElemStack.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/InvalidDatatypeValueException.hpp>
#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/DTD/DTDEntityDecl.hpp>

namespace tavrinc_3_3 {

ValidationContextImpl::ValidationContextImpl(MemoryManager* const memMgr)
    : ValidationContext(memMgr), fIdRefList(nullptr), fEntityDeclPool(nullptr), fToCheckIdRefList(true),
      fValidatingMemberType(nullptr), fElemStack(nullptr), fScanner(nullptr), fNamespaceScope(nullptr) {
    fIdRefList = new (fMemoryManager) RefHashTableOf<XMLRefInfo>(109, fMemoryManager);
}

ValidationContextImpl::~ValidationContextImpl() { delete fIdRefList; }

void ValidationContextImpl::setIdRefList(RefHashTableOf<XMLRefInfo>* const newIdRefList) {
    // Setting the table already held must change nothing: deleting it first would leave the field
    // pointing to freed memory.
    if (newIdRefList == fIdRefList) return;
    delete fIdRefList;
    fIdRefList = newIdRefList;
}

void ValidationContextImpl::clearIdRefList() {
    if (fIdRefList) fIdRefList->removeAll();
}

void ValidationContextImpl::addId(const XMLCh* const content) {
    // With no table or with checking off, the ID is dropped silently, and a duplicate raises no
    // error.
    if (!fIdRefList || !fToCheckIdRefList) return;
    XMLRefInfo* idEntry = fIdRefList->get(content);
    if (idEntry) {
        // An entry can exist without being declared, when addIdRef made it first. For "a1"
        // referenced, then declared twice, the first addId finds the entry and sets the flag, and
        // the second throws.
        if (idEntry->getDeclared())
            ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::IDValueNotUnique, content,
                                fMemoryManager);
    } else {
        idEntry = new (fMemoryManager) XMLRefInfo(content, false, false, fMemoryManager);
        // The key is the entry's own name, not the caller's pointer, as it has to last as long as
        // the entry.
        fIdRefList->put((void*)idEntry->getRefName(), idEntry);
    }
    idEntry->setDeclared(true);
}

void ValidationContextImpl::addIdRef(const XMLCh* const content) {
    if (!fIdRefList || !fToCheckIdRefList) return;
    XMLRefInfo* idEntry = fIdRefList->get(content);
    if (!idEntry) {
        idEntry = new (fMemoryManager) XMLRefInfo(content, false, false, fMemoryManager);
        fIdRefList->put((void*)idEntry->getRefName(), idEntry);
    }
    idEntry->setUsed(true);
}

const NameIdPool<DTDEntityDecl>* ValidationContextImpl::setEntityDeclPool(
    const NameIdPool<DTDEntityDecl>* const entityDeclPool) {
    const NameIdPool<DTDEntityDecl>* const previous = fEntityDeclPool;
    fEntityDeclPool = entityDeclPool;
    return previous;
}

// Returns quietly only for a declared, unparsed entity. A missing pool, an unknown name and a
// parsed entity all end in the same exception.
void ValidationContextImpl::checkEntity(const XMLCh* const content) const {
    if (fEntityDeclPool) {
        const DTDEntityDecl* const decl = fEntityDeclPool->getByKey(content);
        if (decl && decl->isUnparsed()) return;
    }
    ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueInvalidENTITY, content, fMemoryManager);
}

bool ValidationContextImpl::isPrefixUnknown(XMLCh* prefix) {
    // The two reserved prefixes are answered before the stack is asked, so their results do not
    // depend on the bindings in scope.
    if (XMLString::equals(prefix, XMLUni::fgXMLNSString)) return true;
    if (XMLString::equals(prefix, XMLUni::fgXMLString)) return false;
    // Without an open element there are no bindings to search, and the prefix counts as known.
    if (fElemStack && !fElemStack->isEmpty()) {
        bool unknown = false;
        fElemStack->mapPrefixToURI(prefix, unknown);
        return unknown;
    }
    return false;
}

const XMLCh* ValidationContextImpl::getURIForPrefix(XMLCh* prefix) {
    if (fElemStack && fScanner) {
        bool unknown = false;
        const unsigned int uriId = fElemStack->mapPrefixToURI(prefix, unknown);
        // An unknown prefix falls through to the zero-length string; a caller that must tell this
        // case apart has to ask isPrefixUnknown.
        if (!unknown) return fScanner->getURIText(uriId);
    }
    return XMLUni::fgZeroLenString;
}

}  // namespace tavrinc_3_3
