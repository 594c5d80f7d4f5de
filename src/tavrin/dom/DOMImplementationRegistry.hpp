#ifndef TAVRIN_DOM_DOMIMPLEMENTATIONREGISTRY_HPP
#define TAVRIN_DOM_DOMIMPLEMENTATIONREGISTRY_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMImplementation;
class DOMImplementationList;
class DOMImplementationSource;

/// The process-wide list of implementation sources.
class DOMImplementationRegistry {
public:
    /// The first implementation, asking the most recently added source first.
    static DOMImplementation* getDOMImplementation(const XMLCh* features);
    /// Every source's implementations; the caller releases the list.
    static DOMImplementationList* getDOMImplementationList(const XMLCh* features);
    static void addSource(DOMImplementationSource* source);

private:
    DOMImplementationRegistry() = delete;
};

}  // namespace tavrinc_3_3

#endif
