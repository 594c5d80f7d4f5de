/*
 * Abstract list of strings that can be walked by index or tested for membership, and is handed
 * back through release().
 */
#ifndef TAVRIN_DOM_DOMSTRINGLIST_HPP
#define TAVRIN_DOM_DOMSTRINGLIST_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// An ordered list of strings.
class DOMStringList {
public:
    virtual ~DOMStringList() {}
    virtual const XMLCh* item(XMLSize_t index) const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual bool contains(const XMLCh* str) const = 0;
    virtual void release() = 0;

protected:
    DOMStringList() {}
};

}  // namespace tavrinc_3_3

#endif
