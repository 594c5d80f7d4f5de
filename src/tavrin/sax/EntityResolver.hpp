#ifndef TAVRIN_SAX_ENTITYRESOLVER_HPP
#define TAVRIN_SAX_ENTITYRESOLVER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class InputSource;

/// Lets the application supply the input of an external entity.
class EntityResolver {
public:
    virtual ~EntityResolver() {}

    /// A new source for the entity, adopted by the caller, or null for the
    /// default resolution.
    virtual InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) = 0;

protected:
    EntityResolver() {}

private:
    EntityResolver(const EntityResolver&) = delete;
    EntityResolver& operator=(const EntityResolver&) = delete;
};

}  // namespace tavrinc_3_3

#endif
