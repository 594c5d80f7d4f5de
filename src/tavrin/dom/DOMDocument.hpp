/*
 * Abstract interface of a document, which is at once a node, a maker of ranges and the factory for
 * the other nodes. A caller creates a node here and then inserts it through the node interface,
 * since creation alone does not place it in the tree. Nodes from another document come in through
 * importNode or adoptNode.
 */
#ifndef TAVRIN_DOM_DOMDOCUMENT_HPP
#define TAVRIN_DOM_DOMDOCUMENT_HPP

#include <tavrin/dom/DOMNode.hpp>
#include <tavrin/dom/DOMDocumentRange.hpp>

namespace tavrinc_3_3 {

// Forward declarations suffice for the pointers below; code that uses a returned node needs that
// node's own header.
class DOMAttr;
class DOMCDATASection;
class DOMComment;
class DOMConfiguration;
class DOMDocumentFragment;
class DOMDocumentType;
class DOMElement;
class DOMEntity;
class DOMEntityReference;
class DOMImplementation;
class DOMNotation;
class DOMProcessingInstruction;
class DOMText;

/// The root of a tree and the factory (and memory owner) of its nodes.
class DOMDocument : public DOMDocumentRange, public DOMNode {
public:
    // Virtual through both bases, so deleting by either base pointer reaches the concrete
    // document.
    ~DOMDocument() override {}

    virtual DOMElement* createElement(const XMLCh* tagName) = 0;
    virtual DOMDocumentFragment* createDocumentFragment() = 0;
    virtual DOMText* createTextNode(const XMLCh* data) = 0;
    virtual DOMComment* createComment(const XMLCh* data) = 0;
    virtual DOMCDATASection* createCDATASection(const XMLCh* data) = 0;
    virtual DOMProcessingInstruction* createProcessingInstruction(const XMLCh* target, const XMLCh* data) = 0;
    virtual DOMAttr* createAttribute(const XMLCh* name) = 0;
    virtual DOMEntityReference* createEntityReference(const XMLCh* name) = 0;
    // Null when the document has no document type declaration.
    virtual DOMDocumentType* getDoctype() const = 0;
    virtual DOMImplementation* getImplementation() const = 0;
    virtual DOMElement* getDocumentElement() const = 0;
    virtual DOMNodeList* getElementsByTagName(const XMLCh* tagname) const = 0;
    // Copies the node and leaves the source where it was; deep also copies the subtree.
    virtual DOMNode* importNode(const DOMNode* importedNode, bool deep) = 0;
    virtual DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    virtual DOMAttr* createAttributeNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    virtual DOMNodeList* getElementsByTagNameNS(const XMLCh* namespaceURI, const XMLCh* localName) const = 0;
    // Matches attributes flagged as IDs; being named "id" is not enough by itself.
    virtual DOMElement* getElementById(const XMLCh* elementId) const = 0;
    virtual const XMLCh* getInputEncoding() const = 0;
    virtual const XMLCh* getXmlEncoding() const = 0;
    virtual bool getXmlStandalone() const = 0;
    virtual void setXmlStandalone(bool standalone) = 0;
    virtual const XMLCh* getXmlVersion() const = 0;
    virtual void setXmlVersion(const XMLCh* version) = 0;
    virtual const XMLCh* getDocumentURI() const = 0;
    virtual void setDocumentURI(const XMLCh* documentURI) = 0;
    virtual bool getStrictErrorChecking() const = 0;
    virtual void setStrictErrorChecking(bool strictErrorChecking) = 0;
    // Callers must continue with the returned node, as it may be a new one replacing the argument.
    virtual DOMNode* renameNode(DOMNode* n, const XMLCh* namespaceURI, const XMLCh* qualifiedName) = 0;
    // Moves the node itself, detaching it from its old parent, where importNode makes a copy.
    virtual DOMNode* adoptNode(DOMNode* source) = 0;
    virtual void normalizeDocument() = 0;
    virtual DOMConfiguration* getDOMConfig() const = 0;

    // Extensions beyond the standard interface.
    virtual DOMEntity* createEntity(const XMLCh* name) = 0;
    virtual DOMDocumentType* createDocumentType(const XMLCh* name) = 0;
    // Unlike the overload above, also takes the public and system identifiers of an external
    // subset.
    virtual DOMDocumentType* createDocumentType(const XMLCh* qName, const XMLCh* publicId,
                                                const XMLCh* systemId) = 0;
    virtual DOMNotation* createNotation(const XMLCh* name) = 0;
    /// A namespace-aware element that remembers where it started in its source.
    virtual DOMElement* createElementNS(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                        XMLFileLoc lineNum, XMLFileLoc columnNum) = 0;

protected:
    DOMDocument() {}
};

}  // namespace tavrinc_3_3

#endif
