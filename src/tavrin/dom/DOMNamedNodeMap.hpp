/*
 * Abstract node map with two families of keyed calls, one by plain name and one by namespace URI
 * and local name, plus access by index for walking the entries.
 */
#ifndef TAVRIN_DOM_DOMNAMEDNODEMAP_HPP
#define TAVRIN_DOM_DOMNAMEDNODEMAP_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// Nodes reachable by name (attributes, entities, notations).
class DOMNamedNodeMap {
public:
    virtual ~DOMNamedNodeMap() {}
    virtual DOMNode* setNamedItem(DOMNode* arg) = 0;
    virtual DOMNode* item(XMLSize_t index) const = 0;
    virtual DOMNode* getNamedItem(const XMLCh* name) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual DOMNode* removeNamedItem(const XMLCh* name) = 0;
    // Nodes without namespace data, such as DOMAttrImpl, report null for both parts of this key.
    virtual DOMNode* getNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    virtual DOMNode* setNamedItemNS(DOMNode* arg) = 0;
    virtual DOMNode* removeNamedItemNS(const XMLCh* namespaceURI, const XMLCh* localName) = 0;

protected:
    DOMNamedNodeMap() {}
};

}  // namespace tavrinc_3_3

#endif
