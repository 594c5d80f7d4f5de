/*
 * Abstract, read-only interface to a declared entity: its external identifiers, notation,
 * encodings and XML version.
 */
#ifndef TAVRIN_DOM_DOMENTITY_HPP
#define TAVRIN_DOM_DOMENTITY_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// An entity declared in the document type.
class DOMEntity : public DOMNode {
public:
    ~DOMEntity() override {}
    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    // Null for a parsed entity; only unparsed ones name a notation.
    virtual const XMLCh* getNotationName() const = 0;
    virtual const XMLCh* getInputEncoding() const = 0;
    virtual const XMLCh* getXmlEncoding() const = 0;
    virtual const XMLCh* getXmlVersion() const = 0;

protected:
    DOMEntity() {}
};

}  // namespace tavrinc_3_3

#endif
