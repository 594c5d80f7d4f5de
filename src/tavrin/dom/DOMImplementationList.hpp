/*
 * Abstract, index-based view of a set of implementations: callers walk item() up to getLength()
 * and hand the list back through release().
 */
#ifndef TAVRIN_DOM_DOMIMPLEMENTATIONLIST_HPP
#define TAVRIN_DOM_DOMIMPLEMENTATIONLIST_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DOMImplementation;

/// An ordered list of implementations.
class DOMImplementationList {
public:
    virtual ~DOMImplementationList() {}
    virtual DOMImplementation* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual void release() = 0;

protected:
    DOMImplementationList() {}
};

}  // namespace tavrinc_3_3

#endif
