#ifndef TAVRIN_DOM_IMPL_DOMBUFFER_HPP
#define TAVRIN_DOM_IMPL_DOMBUFFER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;

/// Character storage of a character-data node, on the document heap. The
/// capacity counts characters and includes the terminating null. The
/// buffer does not record its document: the operations that may need new
/// storage are given it.
class DOMBuffer {
public:
    DOMBuffer(DOMDocumentImpl* doc, XMLSize_t capacity);
    /// A buffer holding a copy of the given characters, with 15 spare.
    DOMBuffer(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    /// As above; a small buffer and its first storage are carved together.
    static DOMBuffer* create(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);

    const XMLCh* getRawBuffer() const { return fBuffer; }
    XMLCh* getRawBuffer() { return fBuffer; }
    XMLSize_t getLen() const { return fIndex; }
    XMLSize_t getCapacity() const { return fCapacity; }
    void reset() { fIndex = 0; fBuffer[0] = 0; }
    void set(DOMDocumentImpl* doc, const XMLCh* chars);
    void set(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    void append(DOMDocumentImpl* doc, const XMLCh* chars);
    void append(DOMDocumentImpl* doc, const XMLCh* chars, XMLSize_t count);
    void insert(DOMDocumentImpl* doc, XMLSize_t offset, const XMLCh* chars, XMLSize_t count);
    void erase(XMLSize_t offset, XMLSize_t count);
    void chop(XMLSize_t count) { fIndex = count; fBuffer[count] = 0; }
    /// Whether the characters lie in this buffer's text.
    bool holds(const XMLCh* chars) const;

private:
    DOMBuffer(XMLCh* storage, const XMLCh* chars, XMLSize_t count);
    void ensureCapacity(DOMDocumentImpl* doc, XMLSize_t extraNeeded);

    XMLCh* fBuffer;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
};

}  // namespace tavrinc_3_3

#endif
