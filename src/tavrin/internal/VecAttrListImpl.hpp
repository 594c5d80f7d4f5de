#ifndef TAVRIN_INTERNAL_VECATTRLISTIMPL_HPP
#define TAVRIN_INTERNAL_VECATTRLISTIMPL_HPP

#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/sax/AttributeList.hpp>
#include <tavrin/util/RefVectorOf.hpp>

namespace tavrinc_3_3 {

/// The SAX 1 view of the first entries of a vector of attribute records.
class VecAttrListImpl : public AttributeList {
public:
    VecAttrListImpl();
    ~VecAttrListImpl() override;

    XMLSize_t getLength() const override { return fCount; }
    const XMLCh* getName(const XMLSize_t index) const override;
    const XMLCh* getType(const XMLCh* const name) const override;
    const XMLCh* getType(const XMLSize_t index) const override;
    /// The name is transcoded with the local code page first.
    const XMLCh* getValue(const char* const name) const override;
    const XMLCh* getValue(const XMLCh* const name) const override;
    const XMLCh* getValue(const XMLSize_t index) const override;

    /// Views the first count entries of srcVec; deletes a vector adopted
    /// before, and adopts srcVec when adopt is set.
    void setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count, const bool adopt = false);

    /// Views the first count entries of srcVec. Only for a view that never
    /// adopts a vector.
    void setView(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count) {
        fVector = srcVec;
        fCount = count;
    }

private:
    VecAttrListImpl(const VecAttrListImpl&) = delete;
    VecAttrListImpl& operator=(const VecAttrListImpl&) = delete;

    const XMLAttr* find(const XMLCh* const name) const;

    bool fAdopt;
    XMLSize_t fCount;
    const RefVectorOf<XMLAttr>* fVector;
};

}  // namespace tavrinc_3_3

#endif
