#ifndef TAVRIN_DOM_IMPL_DOMNODELISTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMNODELISTIMPL_HPP

#include <tavrin/dom/DOMNodeList.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// The live list of a node's children; it walks the sibling chain.
class DOMNodeListImpl : public DOMNodeList {
public:
    explicit DOMNodeListImpl(const DOMNode* node) : fNode(node) {}
    ~DOMNodeListImpl() override {}
    DOMNode* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;

    /// The shared list with no items, for nodes without children.
    static DOMNodeList* getEmptyList();
    const DOMNode* getNode() const { return fNode; }

private:
    const DOMNode* fNode;
};

}  // namespace tavrinc_3_3

#endif
