/*
 * Declares the attribute type that adds namespace URI, prefix and local name to DOMAttrImpl. The
 * constructors and setName fill these fields, and setPrefix and rename change them later while
 * keeping the owner's sorted map in step.
 */
#ifndef TAVRIN_DOM_IMPL_DOMATTRNSIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMATTRNSIMPL_HPP

#include <tavrin/dom/impl/DOMAttrImpl.hpp>

namespace tavrinc_3_3 {

/// A namespace-aware attribute.
class DOMAttrNSImpl : public DOMAttrImpl {
public:
    DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* name);
    DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName);
    /// Parser form: no checks.
    DOMAttrNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* prefix,
                  const XMLCh* localName, const XMLCh* qualifiedName);
    DOMAttrNSImpl(const DOMAttrNSImpl& other, bool deep = false);

    DOMNode* cloneNode(bool deep) const override;
    const XMLCh* getNamespaceURI() const override;
    const XMLCh* getPrefix() const override;
    const XMLCh* getLocalName() const override;
    void setPrefix(const XMLCh* prefix) override;
    void release() override;
    DOMNode* rename(const XMLCh* namespaceURI, const XMLCh* name) override;
    void setName(const XMLCh* namespaceURI, const XMLCh* qualifiedName);

private:
    void keepSorted();

public:

protected:
    // Pointers into the document's string pool, not owned by the attribute, so copying it copies
    // just the pointers. Null when the attribute was made from a name alone.
    const XMLCh* fNamespaceURI;
    const XMLCh* fLocalName;
    const XMLCh* fPrefix;
};

}  // namespace tavrinc_3_3

#endif
