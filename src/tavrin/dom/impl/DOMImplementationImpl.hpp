/*
 * Declares one object that is both a DOM implementation and the source that hands out
 * implementations. Asked for a set of features, it answers with itself, or with null or an empty
 * list when they are not all supported.
 */
#ifndef TAVRIN_DOM_IMPL_DOMIMPLEMENTATIONIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMIMPLEMENTATIONIMPL_HPP

#include <tavrin/dom/DOMImplementation.hpp>
#include <tavrin/dom/DOMImplementationSource.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLMsgLoader;

/// The library's implementation; one process-wide instance.
class DOMImplementationImpl : public XMemory, public DOMImplementation, public DOMImplementationSource {
public:
    // DOMImplementation
    bool hasFeature(const XMLCh* feature, const XMLCh* version) const override;
    // Throws INVALID_CHARACTER_ERR for a null or malformed name.
    DOMDocumentType* createDocumentType(const XMLCh* qualifiedName, const XMLCh* publicId,
                                        const XMLCh* systemId) override;
    DOMDocument* createDocument(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                DOMDocumentType* doctype, MemoryManager* manager = nullptr) override;
    // Returns null whatever is asked for.
    void* getFeature(const XMLCh* feature, const XMLCh* version) const override;
    DOMDocument* createDocument(MemoryManager* manager = nullptr) override;

    // DOMImplementationSource
    DOMImplementation* getDOMImplementation(const XMLCh* features) const override;
    // Builds a new list on each call; the caller ends it with release.
    DOMImplementationList* getDOMImplementationList(const XMLCh* features) const override;

    static DOMImplementationImpl* getDOMImplementationImpl();
    /// The loader of the DOM message domain (null before initialization).
    static XMLMsgLoader* getMsgLoader4DOM();

    DOMImplementationImpl() {}
    ~DOMImplementationImpl() override {}

private:
    // Both source methods go through this check, so they agree on what matches.
    bool matchFeatures(const XMLCh* features) const;
};

}  // namespace tavrinc_3_3

#endif
