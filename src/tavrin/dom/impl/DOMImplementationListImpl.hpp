/*
 * Declares the list that answers a request for implementations; callers read it by index and
 * finish with release, after which the pointer is dead.
 */
#ifndef TAVRIN_DOM_IMPL_DOMIMPLEMENTATIONLISTIMPL_HPP
#define TAVRIN_DOM_IMPL_DOMIMPLEMENTATIONLISTIMPL_HPP

#include <tavrin/dom/DOMImplementationList.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class DOMImplementationListImpl : public DOMImplementationList, public XMemory {
public:
    DOMImplementationListImpl();
    ~DOMImplementationListImpl() override;

    // Stores the pointer as it is, with no check for null or duplicates.
    void add(DOMImplementation* impl);
    DOMImplementation* item(XMLSize_t index) const override;
    XMLSize_t getLength() const override { return fCount; }
    void release() override;

private:
    DOMImplementation** fList;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
};

}  // namespace tavrinc_3_3

#endif
