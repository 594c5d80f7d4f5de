/*
 * Extends the basic element with namespace data and overrides the methods that depend on it,
 * including cloning and release, which must use this class's own allocation kind.
 */
#ifndef TAVRIN_DOM_IMPL_DOMELEMENTNSIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMELEMENTNSIMPL_HPP

#include <tavrin/dom/impl/DOMElementImpl.hpp>

namespace tavrinc_3_3 {

/// A namespace-aware element.
class DOMElementNSImpl : public DOMElementImpl {
public:
    DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName);
    /// Parser form: no checks.
    DOMElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                     const XMLCh* localName, const XMLCh* qualifiedName);
    DOMElementNSImpl(const DOMElementNSImpl& other, bool deep = false);

    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getNamespaceURI() const override;
    const XMLCh* getPrefix() const override;
    const XMLCh* getLocalName() const override;
    void setPrefix(const XMLCh* prefix) override;
    void release() override;
    DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name) override;
    // Replaces all name parts at once but leaves the default attributes alone; rename() updates
    // those as well.
    void setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName);

protected:
    // Null stands for no namespace; an empty URI is never stored.
    const XMLCh* fNamespaceURI;
    const XMLCh* fLocalName;
    const XMLCh* fPrefix;
};

}  // namespace tavrinc_3_3

#endif
