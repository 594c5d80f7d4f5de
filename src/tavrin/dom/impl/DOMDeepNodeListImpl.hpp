#ifndef TAVRIN_DOM_IMPL_DOMDEEPNODELISTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMDEEPNODELISTIMPL_HPP

#include <tavrin/dom/DOMNodeList.hpp>

namespace tavrinc_3_3 {

class DOMNode;

/// The live list of elements below a root that match a tag name or a
/// namespace and local name, in document order. It caches its last
/// position together with the document's change counter.
class DOMDeepNodeListImpl : public DOMNodeList {
public:
    DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* tagName);
    DOMDeepNodeListImpl(const DOMNode* rootNode, const XMLCh* namespaceURI, const XMLCh* localName);
    ~DOMDeepNodeListImpl() override {}

    DOMNode* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override;

    const DOMNode* getRootNode() const { return fRootNode; }
    const XMLCh* getTagName() const { return fTagName; }
    const XMLCh* getNamespaceURI() const { return fNamespaceURI; }
    bool isNamespaceAware() const { return fMatchURIandTagname; }

private:
    DOMNode* nextMatchingElementAfter(DOMNode* current) const;
    bool matches(const DOMNode* node) const;
    int rootChanges() const;

    const DOMNode* fRootNode;
    const XMLCh* fTagName;
    const XMLCh* fNamespaceURI;
    bool fMatchAll;
    bool fMatchAllURI;
    bool fMatchURIandTagname;
    mutable int fChanges;
    mutable DOMNode* fCurrentNode;
    mutable XMLSize_t fCurrentIndexPlus1;
};

}  // namespace tavrinc_3_3

#endif
