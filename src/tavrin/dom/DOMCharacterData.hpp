/*
 * Abstract interface for reading and editing a node's character data by offset and count, both
 * measured in XMLCh units rather than whole characters.
 */
#ifndef TAVRIN_DOM_DOMCHARACTERDATA_HPP
#define TAVRIN_DOM_DOMCHARACTERDATA_HPP

#include <tavrin/dom/DOMNode.hpp>

namespace tavrinc_3_3 {

/// Text-bearing nodes: text, CDATA sections, comments.
class DOMCharacterData : public DOMNode {
public:
    ~DOMCharacterData() override {}
    virtual const XMLCh* getData() const = 0;
    virtual XMLSize_t getLength() const = 0;
    // A count running past the end is cut short: on "hello", offset 3 and count 10 give "lo".
    virtual const XMLCh* substringData(XMLSize_t offset, XMLSize_t count) const = 0;
    virtual void appendData(const XMLCh* arg) = 0;
    virtual void insertData(XMLSize_t offset, const XMLCh* arg) = 0;
    virtual void deleteData(XMLSize_t offset, XMLSize_t count) = 0;
    virtual void replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) = 0;
    virtual void setData(const XMLCh* data) = 0;

protected:
    DOMCharacterData() {}
};

}  // namespace tavrinc_3_3

#endif
