#ifndef TAVRIN_DOM_DOMENTITYREFERENCE_HPP
#define TAVRIN_DOM_DOMENTITYREFERENCE_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// A reference to an entity; its subtree is read-only.
class DOMEntityReference : public DOMNode {
public:
    ~DOMEntityReference() override {}

protected:
    DOMEntityReference() {}
};

}  // namespace tavrinc_3_3

#endif
