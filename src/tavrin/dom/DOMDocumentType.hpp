/*
 * Abstract, read-only interface to a document type: its name, external identifiers, internal
 * subset and maps of declared entities and notations.
 */
#ifndef TAVRIN_DOM_DOMDOCUMENTTYPE_HPP
#define TAVRIN_DOM_DOMDOCUMENTTYPE_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

class DOMNamedNodeMap;

/// The document type declaration.
class DOMDocumentType : public DOMNode {
public:
    ~DOMDocumentType() override {}
    virtual const XMLCh* getName() const = 0;
    virtual DOMNamedNodeMap* getEntities() const = 0;
    virtual DOMNamedNodeMap* getNotations() const = 0;
    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    // The subset comes as text, without the enclosing square brackets.
    virtual const XMLCh* getInternalSubset() const = 0;

protected:
    DOMDocumentType() {}
};

}  // namespace tavrinc_3_3

#endif
