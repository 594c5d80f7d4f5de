/*
 * Answers attribute queries by index, by qualified name, or by namespace URI and local name, over
 * the first fCount records of a vector. The name-based getters all go through findByQName or
 * findByURI, which give both the record and its index. Records hold URI ids only, so URI text
 * comes from the scanner, which has to be set before namespace queries can be answered and must
 * stay alive while they are made.
 */
#include <tavrin/internal/VecAttributesImpl.hpp>

#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

VecAttributesImpl::VecAttributesImpl() : fAdopt(false), fCount(0), fVector(nullptr), fScanner(nullptr) {}

VecAttributesImpl::~VecAttributesImpl() {
    if (fAdopt) delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
}

// To be called only while fAdopt is set. fVector still holds the deleted address afterwards, so
// the caller has to overwrite it at once, as setVector does.
void VecAttributesImpl::releaseAdopted() {
    delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
    fAdopt = false;
}

const XMLCh* VecAttributesImpl::getURI(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    // Without a scanner the id cannot be turned into text, so null here can mean a missing scanner
    // as well as an index past the end.
    if (!fScanner) return nullptr;
    return fScanner->getURIText(fVector->elementAt(index)->getURIId());
}

const XMLCh* VecAttributesImpl::getLocalName(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    // The name without its prefix: for p:a this gives a, while getQName gives p:a.
    return fVector->elementAt(index)->getName();
}

const XMLCh* VecAttributesImpl::getQName(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return fVector->elementAt(index)->getQName();
}

const XMLCh* VecAttributesImpl::getType(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return XMLAttDef::getAttTypeString(fVector->elementAt(index)->getType(), fVector->getMemoryManager());
}

const XMLCh* VecAttributesImpl::getValue(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return fVector->elementAt(index)->getValue();
}

// Writes index only on a match. The callers with an uninitialised local index rely on this and
// test the returned record before reading it.
const XMLAttr* VecAttributesImpl::findByQName(const XMLCh* const qName, XMLSize_t& index) const {
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const XMLAttr* const attr = fVector->elementAt(i);
        if (XMLString::equals(attr->getQName(), qName)) {
            index = i;
            return attr;
        }
    }
    return nullptr;
}

// Matches by namespace and local name, whatever prefix the tag used. As in findByQName, index is
// left alone when nothing matches.
const XMLAttr* VecAttributesImpl::findByURI(const XMLCh* const uri, const XMLCh* const localPart,
                                            XMLSize_t& index) const {
    if (!localPart) return nullptr;
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const XMLAttr* const attr = fVector->elementAt(i);
        // The local name is compared first, so the scanner is asked for URI text only for records
        // that can still match.
        if (!XMLString::equals(attr->getName(), localPart)) continue;
        const XMLCh* const attrURI = fScanner ? fScanner->getURIText(attr->getURIId()) : nullptr;
        // A null uri asks for no namespace, the same as the empty string.
        if (XMLString::equals(attrURI, uri ? uri : u"")) {
            index = i;
            return attr;
        }
    }
    return nullptr;
}

const XMLCh* VecAttributesImpl::getType(const XMLCh* const qName) const {
    XMLSize_t index;
    const XMLAttr* const attr = findByQName(qName, index);
    return attr ? XMLAttDef::getAttTypeString(attr->getType(), fVector->getMemoryManager()) : nullptr;
}

const XMLCh* VecAttributesImpl::getType(const XMLCh* const uri, const XMLCh* const localPart) const {
    XMLSize_t index;
    const XMLAttr* const attr = findByURI(uri, localPart, index);
    // The record stores the type as a code; the text is looked up only once a match is found.
    return attr ? XMLAttDef::getAttTypeString(attr->getType(), fVector->getMemoryManager()) : nullptr;
}

const XMLCh* VecAttributesImpl::getValue(const XMLCh* const qName) const {
    XMLSize_t index;
    const XMLAttr* const attr = findByQName(qName, index);
    return attr ? attr->getValue() : nullptr;
}

const XMLCh* VecAttributesImpl::getValue(const XMLCh* const uri, const XMLCh* const localPart) const {
    XMLSize_t index;
    const XMLAttr* const attr = findByURI(uri, localPart, index);
    return attr ? attr->getValue() : nullptr;
}

int VecAttributesImpl::getIndex(const XMLCh* const qName) const {
    XMLSize_t index;
    // The condition is evaluated before index is read, so the cast sees a value only after a
    // match. A miss gives -1, while a match on the first record gives 0.
    return findByQName(qName, index) ? static_cast<int>(index) : -1;
}

bool VecAttributesImpl::getIndex(const XMLCh* const qName, XMLSize_t& index) const {
    // Unlike the int form, a miss leaves the caller's index unchanged, and only the return value
    // tells the outcome.
    return findByQName(qName, index) != nullptr;
}

int VecAttributesImpl::getIndex(const XMLCh* const uri, const XMLCh* const localPart) const {
    XMLSize_t index;
    return findByURI(uri, localPart, index) ? static_cast<int>(index) : -1;
}

bool VecAttributesImpl::getIndex(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const {
    return findByURI(uri, localPart, index) != nullptr;
}

}  // namespace tavrinc_3_3
