#ifndef TAVRIN_SAX_ATTRIBUTES_HPP
#define TAVRIN_SAX_ATTRIBUTES_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// The attributes of a start tag as a SAX 2 reader reports them. Index
/// getters return null for an index at or past getLength().
class Attributes {
public:
    virtual ~Attributes() {}

    virtual XMLSize_t getLength() const = 0;
    virtual const XMLCh* getURI(const XMLSize_t index) const = 0;
    virtual const XMLCh* getLocalName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getQName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getType(const XMLCh* const qName) const = 0;
    virtual const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual const XMLCh* getType(const XMLSize_t index) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const qName) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual const XMLCh* getValue(const XMLSize_t index) const = 0;
    /// -1 when no attribute has the name.
    virtual int getIndex(const XMLCh* const qName) const = 0;
    virtual bool getIndex(const XMLCh* const qName, XMLSize_t& index) const = 0;
    virtual int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual bool getIndex(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const = 0;

protected:
    Attributes() {}

private:
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

}  // namespace tavrinc_3_3

#endif
