/*
 * Stores and edits the text of character nodes in one DOMBuffer and tells the document about edits
 * so that ranges can follow them. The editing calls run in a fixed order: read-only check, offset
 * check, clamping of the count, change of the buffer, then notifyText with the offset and the
 * numbers of characters removed and inserted. Buffers come from the document's recycled ones where
 * possible and go back there through releaseBuffer, after which the object holds no text.
 */
#include <tavrin/dom/impl/DOMCharacterDataImpl.hpp>

#include <tavrin/dom/DOMException.hpp>
#include <tavrin/dom/impl/DOMBuffer.hpp>
#include <tavrin/dom/impl/DOMCasts.hpp>
#include <tavrin/dom/impl/DOMDocumentImpl.hpp>
#include <tavrin/dom/impl/DOMStringUtil.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data) : fDataBuf(nullptr) {
    init(doc, data, domstr::length(data));
}

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count)
    : fDataBuf(nullptr) {
    init(doc, data, count);
}

DOMCharacterDataImpl::DOMCharacterDataImpl(DOMDocumentImpl* doc, const DOMCharacterDataImpl& other)
    : fDataBuf(nullptr) {
    init(doc, other.fDataBuf->getRawBuffer(), other.fDataBuf->getLen());
}

// Asks for count + 1 characters to leave room for the terminator. A recycled buffer may still be
// smaller than that, since popBuffer falls back to any buffer it has; null means none was waiting
// and a new one is made.
void DOMCharacterDataImpl::init(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count) {
    fDataBuf = doc->popBuffer(count + 1);
    if (fDataBuf)
        fDataBuf->set(doc, data, count);
    else
        fDataBuf = DOMBuffer::create(doc, data, count);
}

void DOMCharacterDataImpl::checkWritable(const DOMNode* node) const {
    if (castToNodeImpl(node)->isReadOnly()) throwDOMException(DOMException::NO_MODIFICATION_ALLOWED_ERR);
}

const XMLCh* DOMCharacterDataImpl::getNodeValue() const { return fDataBuf->getRawBuffer(); }

XMLSize_t DOMCharacterDataImpl::getLength() const { return fDataBuf->getLen(); }

void DOMCharacterDataImpl::setNodeValue(const DOMNode* node, const XMLCh* value) {
    checkWritable(node);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    // Must be read before set, which replaces the length. Changing "hello" to "bye" reports 5
    // removed and 3 inserted at offset 0.
    const XMLSize_t oldLen = fDataBuf->getLen();
    fDataBuf->set(doc, value);
    doc->notifyText(const_cast<DOMNode*>(node), 0, oldLen, fDataBuf->getLen());
}

const XMLCh* DOMCharacterDataImpl::substringData(const DOMNode* node, XMLSize_t offset, XMLSize_t count) const {
    const XMLSize_t len = fDataBuf->getLen();
    // An offset equal to the length is allowed and yields an empty string.
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    // Comparing with len - offset avoids the overflow that offset + count could have. With length
    // 5, offset 3 and count 10, the count becomes 2.
    if (count > len - offset) count = len - offset;
    // The result lives in the document's heap, so the caller does not free it and it lasts no
    // longer than the document.
    XMLCh* out = static_cast<XMLCh*>(DOMNodeImpl::docOf(node)->allocate((count + 1) * sizeof(XMLCh)));
    std::memcpy(out, fDataBuf->getRawBuffer() + offset, count * sizeof(XMLCh));
    out[count] = 0;
    return out;
}

void DOMCharacterDataImpl::appendData(const DOMNode* node, const XMLCh* data) {
    checkWritable(node);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    // The old length is the place where the new text begins, so it is taken before the append.
    const XMLSize_t offset = fDataBuf->getLen();
    const XMLSize_t count = domstr::length(data);
    fDataBuf->append(doc, data, count);
    doc->notifyText(const_cast<DOMNode*>(node), offset, 0, count);
}

void DOMCharacterDataImpl::appendDataFast(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count) {
    fDataBuf->append(doc, data, count);
}

void DOMCharacterDataImpl::insertData(const DOMNode* node, XMLSize_t offset, const XMLCh* data) {
    checkWritable(node);
    if (offset > fDataBuf->getLen()) throwDOMException(DOMException::INDEX_SIZE_ERR);
    const XMLSize_t count = domstr::length(data);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    fDataBuf->insert(doc, offset, data, count);
    doc->notifyText(const_cast<DOMNode*>(node), offset, 0, count);
}

void DOMCharacterDataImpl::deleteData(const DOMNode* node, XMLSize_t offset, XMLSize_t count) {
    checkWritable(node);
    const XMLSize_t len = fDataBuf->getLen();
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    if (count > len - offset) count = len - offset;
    fDataBuf->erase(offset, count);
    DOMNodeImpl::docOf(node)->notifyText(const_cast<DOMNode*>(node), offset, count, 0);
}

void DOMCharacterDataImpl::replaceData(const DOMNode* node, XMLSize_t offset, XMLSize_t count, const XMLCh* data) {
    checkWritable(node);
    const XMLSize_t len = fDataBuf->getLen();
    if (offset > len) throwDOMException(DOMException::INDEX_SIZE_ERR);
    if (count > len - offset) count = len - offset;
    const XMLSize_t added = domstr::length(data);
    DOMDocumentImpl* doc = DOMNodeImpl::docOf(node);
    // Tested before the erase, because data may point into this very buffer. The nested call gets
    // a copy from outside the buffer, so it takes the normal path below and recursion ends after
    // one level.
    if (fDataBuf->holds(data)) {
        // The node's own text moves when the old part goes: use a copy.
        MemoryManager* manager = doc->getMemoryManager();
        XMLCh* copy = static_cast<XMLCh*>(manager->allocate((added + 1) * sizeof(XMLCh)));
        std::memcpy(copy, data, (added + 1) * sizeof(XMLCh));
        try {
            replaceData(node, offset, count, copy);
        } catch (...) {
            manager->deallocate(copy);
            throw;
        }
        manager->deallocate(copy);
        return;
    }
    // Erase and insert are reported as one change. Replacing 3 characters at offset 2 of "abcdef"
    // with "XY" gives "abf", then "abXYf", and notifies with 2, 3, 2.
    fDataBuf->erase(offset, count);
    fDataBuf->insert(doc, offset, data, added);
    doc->notifyText(const_cast<DOMNode*>(node), offset, count, added);
}

void DOMCharacterDataImpl::releaseBuffer(DOMDocumentImpl* doc) {
    if (fDataBuf) doc->releaseBuffer(fDataBuf);
    // Clearing the pointer makes a second call do nothing and keeps this object from using a
    // buffer that another node may now own.
    fDataBuf = nullptr;
}

}  // namespace tavrinc_3_3
