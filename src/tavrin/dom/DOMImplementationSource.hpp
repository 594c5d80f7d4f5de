#ifndef TAVRIN_DOM_DOMIMPLEMENTATIONSOURCE_HPP
#define TAVRIN_DOM_DOMIMPLEMENTATIONSOURCE_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMImplementation;
class DOMImplementationList;

/// Something the registry can ask for implementations with given features.
class DOMImplementationSource {
public:
    virtual ~DOMImplementationSource() {}
    virtual DOMImplementation* getDOMImplementation(const XMLCh* features) const = 0;
    virtual DOMImplementationList* getDOMImplementationList(const XMLCh* features) const = 0;

protected:
    DOMImplementationSource() {}
};

}  // namespace tavrinc_3_3

#endif
