#ifndef TAVRIN_SAX_ATTRIBUTELIST_HPP
#define TAVRIN_SAX_ATTRIBUTELIST_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// The attributes of a start tag as a SAX 1 parser reports them. Index
/// getters return null for an index at or past getLength().
class AttributeList {
public:
    virtual ~AttributeList() {}

    virtual XMLSize_t getLength() const = 0;
    virtual const XMLCh* getName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getType(const XMLCh* const name) const = 0;
    virtual const XMLCh* getType(const XMLSize_t index) const = 0;
    virtual const XMLCh* getValue(const char* const name) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const name) const = 0;
    virtual const XMLCh* getValue(const XMLSize_t index) const = 0;

protected:
    AttributeList() {}

private:
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
};

}  // namespace tavrinc_3_3

#endif
