/*
 * Abstract factory for documents and document types. The static getImplementation is the way in,
 * since it needs no existing object; the instance then creates either an empty document or one
 * given a root name and document type.
 */
#ifndef TAVRIN_DOM_DOMIMPLEMENTATION_HPP
#define TAVRIN_DOM_DOMIMPLEMENTATION_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMDocument;
class DOMDocumentType;
class MemoryManager;

/// Factory of documents and document types.
class DOMImplementation {
public:
    virtual ~DOMImplementation() {}
    virtual bool hasFeature(const XMLCh* feature, const XMLCh* version) const = 0;
    virtual DOMDocumentType* createDocumentType(const XMLCh* qualifiedName, const XMLCh* publicId,
                                                const XMLCh* systemId) = 0;
    // Needs at least three arguments, so a call with none or just a manager selects the
    // empty-document overload.
    virtual DOMDocument* createDocument(const XMLCh* namespaceURI, const XMLCh* qualifiedName,
                                        DOMDocumentType* doctype, MemoryManager* manager = nullptr) = 0;
    virtual void* getFeature(const XMLCh* feature, const XMLCh* version) const = 0;
    /// An empty document.
    virtual DOMDocument* createDocument(MemoryManager* manager = nullptr) = 0;

    /// The library's own implementation.
    static DOMImplementation* getImplementation();

protected:
    DOMImplementation() {}
};

}  // namespace tavrinc_3_3

#endif
