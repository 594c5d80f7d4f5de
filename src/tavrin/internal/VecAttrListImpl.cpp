/*
 * Answers attribute queries by index or by qualified name straight from a vector of records,
 * without building a copy. setVector decides what is seen and who deletes it, and every query
 * stays below fCount, as the vector may hold more records than the current view.
 */
#include <tavrin/internal/VecAttrListImpl.hpp>

#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

VecAttrListImpl::VecAttrListImpl() : fAdopt(false), fCount(0), fVector(nullptr) {}

VecAttrListImpl::~VecAttrListImpl() {
    if (fAdopt) delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
}

void VecAttrListImpl::setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count,
                                const bool adopt) {
    // This test needs the old flag and the old pointer, so it comes before the assignments.
    // Setting the same vector again, perhaps with another count, must not destroy it.
    if (fAdopt && fVector != srcVec) delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
    fAdopt = adopt;
    // A null vector forces the count to 0, which keeps the index checks and the loop in find from
    // touching fVector.
    fCount = srcVec ? count : 0;
    fVector = srcVec;
}

const XMLCh* VecAttrListImpl::getName(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return fVector->elementAt(index)->getQName();
}

const XMLCh* VecAttrListImpl::getType(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return XMLAttDef::getAttTypeString(fVector->elementAt(index)->getType(), fVector->getMemoryManager());
}

const XMLCh* VecAttrListImpl::getValue(const XMLSize_t index) const {
    if (index >= fCount) return nullptr;
    return fVector->elementAt(index)->getValue();
}

// A linear search in vector order: the first match wins, and null means that no viewed record has
// the name.
const XMLAttr* VecAttrListImpl::find(const XMLCh* const name) const {
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const XMLAttr* const attr = fVector->elementAt(i);
        if (XMLString::equals(attr->getQName(), name)) return attr;
    }
    return nullptr;
}

const XMLCh* VecAttrListImpl::getType(const XMLCh* const name) const {
    const XMLAttr* const attr = find(name);
    return attr ? XMLAttDef::getAttTypeString(attr->getType(), fVector->getMemoryManager()) : nullptr;
}

const XMLCh* VecAttrListImpl::getValue(const XMLCh* const name) const {
    const XMLAttr* const attr = find(name);
    return attr ? attr->getValue() : nullptr;
}

const XMLCh* VecAttrListImpl::getValue(const char* const name) const {
    XMLCh* const wideName = XMLString::transcode(name, XMLPlatformUtils::fgMemoryManager);
    // Frees the transcoded name on return. The result comes from the attribute record, not from
    // this buffer, so it is not affected.
    ArrayJanitor<XMLCh> janName(wideName, XMLPlatformUtils::fgMemoryManager);
    return getValue(wideName);
}

}  // namespace tavrinc_3_3
