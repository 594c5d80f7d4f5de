#ifndef TAVRIN_DOM_DOMDOCUMENTFRAGMENT_HPP
#define TAVRIN_DOM_DOMDOCUMENTFRAGMENT_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// A lightweight container of nodes; inserting it moves its children.
class DOMDocumentFragment : public DOMNode {
public:
    ~DOMDocumentFragment() override {}

protected:
    DOMDocumentFragment() {}
};

}  // namespace tavrinc_3_3

#endif
