#ifndef TAVRIN_DOM_IMPL_DOMNORMALIZER_HPP
#define TAVRIN_DOM_IMPL_DOMNORMALIZER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class DOMDocumentImpl;
class DOMElement;
class DOMNode;
class MemoryManager;
class XMLMsgLoader;

/// Rewrites a document the way normalizeDocument asks: adjacent text is
/// merged and namespace declarations are added wherever an element or
/// attribute uses a namespace that is not declared in its scope.
class DOMNormalizer : public XMemory {
public:
    explicit DOMNormalizer(MemoryManager* manager);
    ~DOMNormalizer();

    void normalizeDocument(DOMDocumentImpl* doc);

    /// The loader of the XML error domain used for normalization messages.
    static XMLMsgLoader* getMsgLoader();

private:
    struct Binding {
        const XMLCh* fPrefix;
        const XMLCh* fUri;
    };

    void normalizeNode(DOMNode* node);
    void namespaceFixUp(DOMElement* ele);
    void addBinding(const XMLCh* prefix, const XMLCh* uri);
    const XMLCh* lookup(const XMLCh* prefix) const;
    const XMLCh* prefixFor(const XMLCh* uri) const;
    const XMLCh* declare(DOMElement* ele, const XMLCh* prefix, const XMLCh* uri);

    Binding* fBindings;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    unsigned int fNewNamespaceCount;
    DOMDocumentImpl* fDocument;
    MemoryManager* fMemoryManager;

    DOMNormalizer(const DOMNormalizer&) = delete;
    DOMNormalizer& operator=(const DOMNormalizer&) = delete;
};

}  // namespace tavrinc_3_3

#endif
