/*
 * Interface to a document's heap, handing out raw blocks, storage for nodes and copies of strings.
 * Node storage is tied to a kind, which is named both when it is obtained and when it is given
 * back.
 */
#ifndef TAVRIN_DOM_DOMMEMORYMANAGER_HPP
#define TAVRIN_DOM_DOMMEMORYMANAGER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// The document's heap, reached with getFeature("DOMMemoryManager").
class DOMMemoryManager {
public:
    /// Kinds of node storage that are recycled separately.
    enum NodeObjectType {
        ATTR_OBJECT = 0,
        ATTR_NS_OBJECT = 1,
        CDATA_SECTION_OBJECT = 2,
        COMMENT_OBJECT = 3,
        DOCUMENT_FRAGMENT_OBJECT = 4,
        DOCUMENT_TYPE_OBJECT = 5,
        ELEMENT_OBJECT = 6,
        ELEMENT_NS_OBJECT = 7,
        ENTITY_OBJECT = 8,
        ENTITY_REFERENCE_OBJECT = 9,
        NOTATION_OBJECT = 10,
        PROCESSING_INSTRUCTION_OBJECT = 11,
        TEXT_OBJECT = 12
    };

    virtual ~DOMMemoryManager() {}
    virtual XMLSize_t getMemoryAllocationBlockSize() const = 0;
    virtual void setMemoryAllocationBlockSize(XMLSize_t size) = 0;
    // A raw block has no matching release call in this interface.
    virtual void* allocate(XMLSize_t amount) = 0;
    virtual void* allocate(XMLSize_t amount, NodeObjectType type) = 0;
    // The kind must be the one used at allocation; DOMAttrImpl, for example, names ATTR_OBJECT in
    // both places.
    virtual void release(DOMNode* object, NodeObjectType type) = 0;
    virtual XMLCh* cloneString(const XMLCh* src) = 0;

protected:
    DOMMemoryManager() {}
};

}  // namespace tavrinc_3_3

#endif
