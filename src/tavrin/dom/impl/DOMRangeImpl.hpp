/*
 * Declares a range held as two container-and-offset points. Callers move and use the points
 * through the public interface, while the update methods adjust the same fields when the tree
 * changes underneath. Private helpers check nodes and offsets and put points in order before the
 * public methods rely on them. Once the range is detached, the fields are no longer kept up to
 * date.
 */
#ifndef TAVRIN_DOM_IMPL_DOMRANGEIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMRANGEIMPL_HPP

#include <tavrin/dom/DOMRange.hpp>

namespace tavrinc_3_3 {

class DOMDocument;
class DOMDocumentImpl;
class DOMNode;
class MemoryManager;

/// A live range; the document tells it of every change so its boundary
/// points stay valid.
class DOMRangeImpl : public DOMRange {
public:
    DOMRangeImpl(DOMDocument* doc, MemoryManager* const manager);
    DOMRangeImpl(const DOMRangeImpl& other);
    ~DOMRangeImpl() override;

    DOMNode* getStartContainer() const override;
    XMLSize_t getStartOffset() const override;
    DOMNode* getEndContainer() const override;
    XMLSize_t getEndOffset() const override;
    bool getCollapsed() const override;
    const DOMNode* getCommonAncestorContainer() const override;
    void setStart(const DOMNode* refNode, XMLSize_t offset) override;
    void setEnd(const DOMNode* refNode, XMLSize_t offset) override;
    void setStartBefore(const DOMNode* refNode) override;
    void setStartAfter(const DOMNode* refNode) override;
    void setEndBefore(const DOMNode* refNode) override;
    void setEndAfter(const DOMNode* refNode) override;
    void collapse(bool toStart) override;
    void selectNode(const DOMNode* refNode) override;
    void selectNodeContents(const DOMNode* refNode) override;
    short compareBoundaryPoints(CompareHow how, const DOMRange* sourceRange) const override;
    void deleteContents() override;
    DOMDocumentFragment* extractContents() override;
    DOMDocumentFragment* cloneContents() const override;
    void insertNode(DOMNode* newNode) override;
    void surroundContents(DOMNode* newParent) override;
    DOMRange* cloneRange() const override;
    const XMLCh* toString() const override;
    void detach() override;
    void release() override;

    // ---- Told by the document ----
    void updateRangeForInsertedNode(DOMNode* node);
    // Needs the node still under its parent, unlike the insertion update, which needs it already
    // in place.
    void updateRangeForDeletedNode(DOMNode* node);
    // The two counts are characters taken out and put in at offset, and only boundaries in this
    // very node are affected.
    void updateRangeForTextChange(DOMNode* node, XMLSize_t offset, XMLSize_t removed, XMLSize_t inserted);
    void updateSplitInfo(DOMNode* oldNode, DOMNode* startNode, XMLSize_t offset);

private:
    void checkUsable() const;
    void checkIndex(const DOMNode* node, XMLSize_t offset) const;
    void checkBoundaryContainer(const DOMNode* node) const;
    void checkNodeForSelect(const DOMNode* node) const;
    // how takes the EXTRACT or CLONE value defined in the source file.
    DOMDocumentFragment* traverseContents(int how);
    short compareRaw(const DOMNode* a, XMLSize_t ao, const DOMNode* b, XMLSize_t bo) const;
    static XMLSize_t indexOf(const DOMNode* child, const DOMNode* parent);
    static XMLSize_t childCount(const DOMNode* node);
    static bool isCharacterData(const DOMNode* node);
    static XMLSize_t maxOffset(const DOMNode* node);

    // Borrowed from the tree, not owned. The deletion update moves it to the parent when a node
    // holding it goes away.
    DOMNode* fStartContainer;
    // Runs from 0 to maxOffset of the container, both included.
    XMLSize_t fStartOffset;
    DOMNode* fEndContainer;
    XMLSize_t fEndOffset;
    // Set by detach or release and not cleared again. From then on checkUsable throws and the
    // update methods return at once.
    bool fDetached;
    DOMDocument* fDocument;
    // Handed on to the temporary ranges that traverseContents builds.
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
