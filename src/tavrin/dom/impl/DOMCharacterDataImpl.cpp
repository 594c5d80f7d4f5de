#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>

#include <cstring>

namespace tavrinc_3_3 {

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data) : fDataBuf(nullptr), fDoc(doc) {
    init(data, domstr::length(data));
}

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count)
    : fDataBuf(nullptr), fDoc(doc) {
    init(data, count);
}

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const DOMCharacterDataImpl& other)
    : fDataBuf(nullptr), fDoc(doc) {
    init(other.fDataBuf->getRawBuffer(), other.fDataBuf->getLen());
}

void DOMCharacterDataImpl::init(const XMLCh* data, XMLSize_t count) {
    fDataBuf = fDoc->popBuffer(count + 1);
    if (fDataBuf)
        fDataBuf->set(data, count);
    else
        fDataBuf = DOMBuffer::create(fDoc, data, count);
}

void DOMCharacterDataImpl::checkWritable(const DOMNode* node) const {
    if (castToNodeImpl(node)->isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
}

const XMLCh* DOMCharacterDataImpl::getNodeValue() const { return fDataBuf->getRawBuffer(); }

XMLSize_t DOMCharacterDataImpl::getLength() const { return fDataBuf->getLen(); }

void DOMCharacterDataImpl::setNodeValue(const DOMNode* node, const XMLCh* value) {
    checkWritable(node);
    const XMLSize_t oldLen = fDataBuf->getLen();
    fDataBuf->set(value);
    fDoc->notifyText(const_cast<DOMNode*>(node), 0, oldLen, fDataBuf->getLen());
}

const XMLCh* DOMCharacterDataImpl::substringData(const DOMNode*, XMLSize_t offset, XMLSize_t count) const {
    const XMLSize_t len = fDataBuf->getLen();
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    if (count > len - offset) count = len - offset;
    XMLCh* out = static_cast<XMLCh*>(fDoc->allocate((count + 1) * sizeof(XMLCh)));
    std::memcpy(out, fDataBuf->getRawBuffer() + offset, count * sizeof(XMLCh));
    out[count] = 0;
    return out;
}

void DOMCharacterDataImpl::appendData(const DOMNode* node, const XMLCh* data) {
    checkWritable(node);
    const XMLSize_t offset = fDataBuf->getLen();
    const XMLSize_t count = domstr::length(data);
    fDataBuf->append(data, count);
    fDoc->notifyText(const_cast<DOMNode*>(node), offset, 0, count);
}

void DOMCharacterDataImpl::appendDataFast(const XMLCh* data, XMLSize_t count) { fDataBuf->append(data, count); }

void DOMCharacterDataImpl::insertData(const DOMNode* node, XMLSize_t offset, const XMLCh* data) {
    checkWritable(node);
    if (offset > fDataBuf->getLen()) throwDOMException(DOMException::INDEX_SIZE_ERR);
    const XMLSize_t count = domstr::length(data);
    fDataBuf->insert(offset, data, count);
    fDoc->notifyText(const_cast<DOMNode*>(node), offset, 0, count);
}

void DOMCharacterDataImpl::deleteData(const DOMNode* node, XMLSize_t offset, XMLSize_t count) {
    checkWritable(node);
    const XMLSize_t len = fDataBuf->getLen();
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    if (count > len - offset) count = len - offset;
    fDataBuf->erase(offset, count);
    fDoc->notifyText(const_cast<DOMNode*>(node), offset, count, 0);
}

void DOMCharacterDataImpl::replaceData(const DOMNode* node, XMLSize_t offset, XMLSize_t count, const XMLCh* data) {
    checkWritable(node);
    const XMLSize_t len = fDataBuf->getLen();
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    if (count > len - offset) count = len - offset;
    const XMLSize_t added = domstr::length(data);
    fDataBuf->erase(offset, count);
    fDataBuf->insert(offset, data, added);
    fDoc->notifyText(const_cast<DOMNode*>(node), offset, count, added);
}

void DOMCharacterDataImpl::releaseBuffer() {
    if (fDataBuf) fDoc->releaseBuffer(fDataBuf);
    fDataBuf = nullptr;
}

}  // namespace tavrinc_3_3
