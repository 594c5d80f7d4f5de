/*
 * Abstract range defined by a start and an end, each given as a container node and an offset. The
 * setters move these points, and the content calls act on what lies between them.
 */
#ifndef TAVRIN_DOM_DOMRANGE_HPP
#define TAVRIN_DOM_DOMRANGE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;
class DOMDocumentFragment;

/// A contiguous part of a document between two boundary points.
class DOMRange {
public:
    // By the DOM standard the first word refers to the source range: START_TO_END compares the
    // start of sourceRange with the end of this range.
    enum CompareHow { START_TO_START = 0, START_TO_END = 1, END_TO_END = 2, END_TO_START = 3 };

    virtual ~DOMRange() {}
    virtual DOMNode* getStartContainer() const = 0;
    // By the DOM standard this counts 16-bit units inside character data and processing
    // instructions, and child nodes in other containers.
    virtual XMLSize_t getStartOffset() const = 0;
    virtual DOMNode* getEndContainer() const = 0;
    virtual XMLSize_t getEndOffset() const = 0;
    virtual bool getCollapsed() const = 0;
    virtual const DOMNode* getCommonAncestorContainer() const = 0;
    virtual void setStart(const DOMNode* refNode, XMLSize_t offset) = 0;
    virtual void setEnd(const DOMNode* refNode, XMLSize_t offset) = 0;
    virtual void setStartBefore(const DOMNode* refNode) = 0;
    virtual void setStartAfter(const DOMNode* refNode) = 0;
    virtual void setEndBefore(const DOMNode* refNode) = 0;
    virtual void setEndAfter(const DOMNode* refNode) = 0;
    virtual void collapse(bool toStart) = 0;
    virtual void selectNode(const DOMNode* refNode) = 0;
    virtual void selectNodeContents(const DOMNode* refNode) = 0;
    virtual short compareBoundaryPoints(CompareHow how, const DOMRange* sourceRange) const = 0;
    virtual void deleteContents() = 0;
    // Hands the removed content back in a fragment, where deleteContents() returns nothing.
    virtual DOMDocumentFragment* extractContents() = 0;
    virtual DOMDocumentFragment* cloneContents() const = 0;
    virtual void insertNode(DOMNode* newNode) = 0;
    virtual void surroundContents(DOMNode* newParent) = 0;
    virtual DOMRange* cloneRange() const = 0;
    /// The text of the range; allocated from the document heap.
    virtual const XMLCh* toString() const = 0;
    virtual void detach() = 0;
    virtual void release() = 0;

protected:
    DOMRange() {}
};

}  // namespace tavrinc_3_3

#endif
