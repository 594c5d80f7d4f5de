#ifndef TAVRIN_DOM_IMPL_DOMCHARACTERDATAIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMCHARACTERDATAIMPL_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMBuffer;
class DOMDocumentImpl;
class DOMNode;
class DOMNodeImpl;

/// The character part of text, CDATA sections, comments and processing
/// instructions: the data in a recyclable buffer. The document is found
/// through the node the operations are given.
class DOMCharacterDataImpl {
public:
    DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data);
    DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count);
    DOMCharacterDataImpl(DOMDocumentImpl* doc, const DOMCharacterDataImpl& other);

    const XMLCh* getNodeValue() const;
    void setNodeValue(const DOMNode* node, const XMLCh* value);
    const XMLCh* getData() const { return getNodeValue(); }
    XMLSize_t getLength() const;
    const XMLCh* substringData(const DOMNode* node, XMLSize_t offset, XMLSize_t count) const;
    void appendData(const DOMNode* node, const XMLCh* data);
    void insertData(const DOMNode* node, XMLSize_t offset, const XMLCh* data);
    void deleteData(const DOMNode* node, XMLSize_t offset, XMLSize_t count);
    void replaceData(const DOMNode* node, XMLSize_t offset, XMLSize_t count, const XMLCh* data);
    void setData(const DOMNode* node, const XMLCh* data) { setNodeValue(node, data); }
    /// Appends without read-only or range bookkeeping (parser path).
    void appendDataFast(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count);
    /// Gives the buffer back to the document for reuse.
    void releaseBuffer(DOMDocumentImpl* doc);
    DOMBuffer* fDataBuf;

private:
    void init(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t count);
    void checkWritable(const DOMNode* node) const;
};

}  // namespace tavrinc_3_3

#endif
