#ifndef TAVRIN_SAX_XMLENTITYRESOLVER_HPP
#define TAVRIN_SAX_XMLENTITYRESOLVER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class InputSource;
class XMLResourceIdentifier;

/// Lets the application supply the input of an entity or grammar, given
/// everything known about the request.
class XMLEntityResolver {
public:
    virtual ~XMLEntityResolver() {}

    /// A new source, adopted by the caller, or null for the default resolution.
    virtual InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) = 0;

protected:
    XMLEntityResolver() {}

private:
    XMLEntityResolver(const XMLEntityResolver&) = delete;
    XMLEntityResolver& operator=(const XMLEntityResolver&) = delete;
};

}  // namespace tavrinc_3_3

#endif
