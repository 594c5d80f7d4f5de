#ifndef TAVRIN_INTERNAL_VECATTRIBUTESIMPL_HPP
#define TAVRIN_INTERNAL_VECATTRIBUTESIMPL_HPP

#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/sax/Attributes.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLScanner;

/// The SAX 2 view of the first entries of a vector of attribute records.
/// URIs are given as text through the scanner's URI pool.
class VecAttributesImpl : public Attributes {
public:
    VecAttributesImpl();
    ~VecAttributesImpl() override;

    XMLSize_t getLength() const override { return fCount; }
    const XMLCh* getURI(const XMLSize_t index) const override;
    const XMLCh* getLocalName(const XMLSize_t index) const override;
    const XMLCh* getQName(const XMLSize_t index) const override;
    const XMLCh* getType(const XMLCh* const qName) const override;
    const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const override;
    const XMLCh* getType(const XMLSize_t index) const override;
    const XMLCh* getValue(const XMLCh* const qName) const override;
    const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const override;
    const XMLCh* getValue(const XMLSize_t index) const override;
    int getIndex(const XMLCh* const qName) const override;
    bool getIndex(const XMLCh* const qName, XMLSize_t& index) const override;
    int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const override;
    bool getIndex(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const override;

    /// Whether the attribute at index was written in its tag, as opposed
    /// to defaulted from a grammar; false at or past the count.
    bool isSpecified(const XMLSize_t index) const {
        return index < fCount && fVector->elementAt(index)->getSpecified();
    }

    /// Views the first count entries of srcVec; deletes a vector adopted
    /// before, and adopts srcVec when adopt is set.
    void setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count, const XMLScanner* const scanner,
                   const bool adopt = false) {
        // Set once per element: the common case stays inline.
        if (fAdopt && fVector != srcVec) releaseAdopted();
        fAdopt = adopt;
        fCount = srcVec ? count : 0;
        fVector = srcVec;
        fScanner = scanner;
    }

    /// Views the first count entries of srcVec, with the URIs of the
    /// scanner set before. Only for a view that never adopts a vector.
    void setView(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count) {
        fVector = srcVec;
        fCount = count;
    }

    /// The scanner whose URI pool gives the URI texts.
    void setScanner(const XMLScanner* const scanner) { fScanner = scanner; }

private:
    VecAttributesImpl(const VecAttributesImpl&) = delete;
    VecAttributesImpl& operator=(const VecAttributesImpl&) = delete;

    void releaseAdopted();
    const XMLAttr* findByQName(const XMLCh* const qName, XMLSize_t& index) const;
    const XMLAttr* findByURI(const XMLCh* const uri, const XMLCh* const localPart, XMLSize_t& index) const;

    bool fAdopt;
    XMLSize_t fCount;
    const RefVectorOf<XMLAttr>* fVector;
    const XMLScanner* fScanner;
};

}  // namespace tavrinc_3_3

#endif
