/*
 * Declares an element that carries a fixed source position, set at construction and readable
 * through two getters.
 */
#ifndef TAVRIN_DOM_IMPL_XSDELEMENTNSIMPL_HPP
#define TAVRIN_DOM_IMPL_XSDELEMENTNSIMPL_HPP

#include <tavrin/dom/impl/DOMElementNSImpl.hpp>

namespace tavrinc_3_3 {

/// A namespace-aware element that remembers where it started in its source.
class XSDElementNSImpl : public DOMElementNSImpl {
public:
    XSDElementNSImpl(DOMDocument* ownerDoc, const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                     XMLFileLoc lineNo, XMLFileLoc columnNo);
    // The copy reports the position of its source element, not one of its own.
    XSDElementNSImpl(const XSDElementNSImpl& other, bool deep = false);

    DOMNode* cloneNode(bool deep) const override;
    void release() override;
    XMLFileLoc getLineNo() const { return fLineNo; }
    XMLFileLoc getColumnNo() const { return fColumnNo; }

private:
    // There is no setter, so the position stays as constructed.
    XMLFileLoc fLineNo;
    XMLFileLoc fColumnNo;
};

}  // namespace tavrinc_3_3

#endif
