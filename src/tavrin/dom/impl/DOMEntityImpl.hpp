/*
 * Holds the data of one declared entity: its identifiers, notation, encodings, version and
 * content. Node state and children live in the members fNode and fParent rather than in base
 * classes. The entity may also carry an entity reference node, and DOMEntityReferenceImpl copies
 * that node's children in preference to the entity's own.
 */
#ifndef TAVRIN_DOM_IMPL_DOMENTITYIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMENTITYIMPL_HPP

#include <tavrin/dom/DOMEntity.hpp>
#include <tavrin/dom/impl/DOMNodeImpl.hpp>
#include <tavrin/dom/impl/DOMParentNode.hpp>

namespace tavrinc_3_3 {

class DOMEntityReference;

/// An entity declared in the document type; read-only for applications.
class DOMEntityImpl : public DOMEntity {
public:
    DOMEntityImpl(DOMDocument* ownerDoc, const XMLCh* eName);
    DOMEntityImpl(const DOMEntityImpl& other, bool deep = false);
    // Frees none of the strings or nodes the fields point at, so their lifetime is decided
    // elsewhere.
    ~DOMEntityImpl() override {}

    TAVRIN_DOMNODE_FUNCTIONS;

    const XMLCh* getPublicId() const override;
    const XMLCh* getSystemId() const override;
    const XMLCh* getNotationName() const override;
    const XMLCh* getInputEncoding() const override;
    const XMLCh* getXmlEncoding() const override;
    const XMLCh* getXmlVersion() const override;

    void setNodeName(const XMLCh* arg);
    void setPublicId(const XMLCh* arg);
    void setSystemId(const XMLCh* arg);
    void setNotationName(const XMLCh* arg);
    void setBaseURI(const XMLCh* arg);
    void setInputEncoding(const XMLCh* arg);
    void setXmlEncoding(const XMLCh* arg);
    void setXmlVersion(const XMLCh* arg);
    void setEntityRef(DOMEntityReference* ref);
    DOMEntityReference* getEntityRef() const;
    /// Copies the stored reference tree's children into the entity itself.
    void cloneEntityRefTree() const;

    DOMNodeImpl fNode;
    DOMParentNode fParent;

private:
    const XMLCh* fName;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fNotationName;
    DOMEntityReference* fRefEntity;
    const XMLCh* fInputEncoding;
    const XMLCh* fXmlEncoding;
    const XMLCh* fXmlVersion;
    const XMLCh* fBaseURI;
    // Mutable so that a const method can change it.
    mutable bool fEntityRefNodeCloned;
};

}  // namespace tavrinc_3_3

#endif
