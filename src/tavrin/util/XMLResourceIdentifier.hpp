#ifndef TAVRIN_UTIL_XMLRESOURCEIDENTIFIER_HPP
#define TAVRIN_UTIL_XMLRESOURCEIDENTIFIER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class Locator;

/// What an entity resolver is asked for: the kind of resource, its ids,
/// its namespace, the base URI and the position of the requesting reader.
/// The record points at the caller's strings and owns none of them.
class XMLResourceIdentifier : public XMemory {
public:
    enum ResourceIdentifierType {
        /// A schema location given in an instance document.
        SchemaGrammarResource = 0,
        SchemaImportResource,
        SchemaIncludeResource,
        SchemaRedefineResource,
        /// External subset, external entities, grammars loaded explicitly.
        ExternalEntityResource
    };

    XMLResourceIdentifier(const ResourceIdentifierType resourceIdentifierType, const XMLCh* const systemId,
                          const XMLCh* const nameSpace = nullptr, const XMLCh* const publicId = nullptr,
                          const XMLCh* const baseURI = nullptr, const Locator* locator = nullptr)
        : fResourceIdentifierType(resourceIdentifierType),
          fPublicId(publicId),
          fSystemId(systemId),
          fBaseURI(baseURI),
          fNameSpace(nameSpace),
          fLocator(locator) {}
    ~XMLResourceIdentifier() {}

    ResourceIdentifierType getResourceIdentifierType() const { return fResourceIdentifierType; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    /// The same string as getSystemId.
    const XMLCh* getSchemaLocation() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    const XMLCh* getNameSpace() const { return fNameSpace; }
    const Locator* getLocator() const { return fLocator; }

private:
    XMLResourceIdentifier(const XMLResourceIdentifier&) = delete;
    XMLResourceIdentifier& operator=(const XMLResourceIdentifier&) = delete;

    ResourceIdentifierType fResourceIdentifierType;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fBaseURI;
    const XMLCh* fNameSpace;
    const Locator* fLocator;
};

}  // namespace tavrinc_3_3

#endif
