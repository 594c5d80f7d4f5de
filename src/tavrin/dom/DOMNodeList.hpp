#ifndef TAVRIN_DOM_DOMNODELIST_HPP
#define TAVRIN_DOM_DOMNODELIST_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// An ordered, live collection of nodes.
class DOMNodeList {
public:
    virtual ~DOMNodeList() {}
    virtual DOMNode* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;

protected:
    DOMNodeList() {}
};

}  // namespace tavrinc_3_3

#endif
