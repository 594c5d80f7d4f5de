#ifndef TAVRIN_VALIDATORS_DTD_DTDATTDEFLIST_HPP
#define TAVRIN_VALIDATORS_DTD_DTDATTDEFLIST_HPP

#include <tavrin/framework/XMLAttDefList.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>

namespace tavrinc_3_3 {

/// The attribute definitions of a DTD element: a view over the element's
/// table (not owned) plus an array in declaration order (after loading
/// from a grammar stream, in the table's enumeration order).
class DTDAttDefList : public XMLAttDefList {
public:
    explicit DTDAttDefList(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDAttDefList(RefHashTableOf<DTDAttDef>* const listToUse,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDAttDefList() override;

    TAVRIN_DECLARE_SERIALIZABLE(DTDAttDefList)

    bool isEmpty() const override;
    const XMLAttDef* findAttDef(const XMLCh* const uriStr, const XMLCh* const attName) const override;
    XMLAttDef* findAttDef(const XMLCh* const uriStr, const XMLCh* const attName) override;
    const XMLAttDef* findAttDef(const unsigned int uriID, const XMLCh* const attName) const override;
    XMLAttDef* findAttDef(const unsigned int uriID, const XMLCh* const attName) override;
    XMLSize_t getAttDefCount() const final { return fCount; }
    /// Throws ArrayIndexOutOfBoundsException when index is not below the
    /// count.
    const XMLAttDef& getAttDef(const XMLSize_t index) const override;
    XMLAttDef& getAttDef(const XMLSize_t index) override;

    /// Appends to the declaration-order array (the table already holds it).
    void addAttDef(DTDAttDef* toAdd);

    /// The definitions in order, getAttDefCount() of them.
    DTDAttDef* const* getAttDefArray() const { return fArray; }

    /// The table this list reads (not owned).
    const RefHashTableOf<DTDAttDef>* getTable() const { return fList; }

private:
    DTDAttDefList(const DTDAttDefList&) = delete;
    DTDAttDefList& operator=(const DTDAttDefList&) = delete;

    RefHashTableOf<DTDAttDef>* fList;
    DTDAttDef** fArray;
    XMLSize_t fSize;
    XMLSize_t fCount;
};

}  // namespace tavrinc_3_3

#endif
