#ifndef TAVRIN_VALIDATORS_DTD_DTDATTDEF_HPP
#define TAVRIN_VALIDATORS_DTD_DTDATTDEF_HPP

#include <tavrin/framework/XMLAttDef.hpp>

namespace tavrinc_3_3 {

/// An attribute declared in an ATTLIST: its qualified name and the id of
/// the element it belongs to.
class DTDAttDef : public XMLAttDef {
public:
    explicit DTDAttDef(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDAttDef(const XMLCh* const attName, const XMLAttDef::AttTypes type = CData,
              const XMLAttDef::DefAttTypes defType = Implied,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDAttDef(const XMLCh* const attName, const XMLCh* const attValue, const XMLAttDef::AttTypes type,
              const XMLAttDef::DefAttTypes defType, const XMLCh* const enumValues = nullptr,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDAttDef() override;

    TAVRIN_DECLARE_SERIALIZABLE(DTDAttDef)

    const XMLCh* getFullName() const final { return fName; }
    void reset() override {}

    XMLSize_t getElemId() const { return fElemId; }
    void setElemId(const XMLSize_t newId) { fElemId = newId; }
    void setName(const XMLCh* const newName);
    /// The length of the full name.
    XMLSize_t getNameLen() const { return fNameLen; }
    /// The position of the first colon in the full name, -1 when it has none.
    int getNameColonPos() const { return fNameColonPos; }

private:
    DTDAttDef(const DTDAttDef&) = delete;
    DTDAttDef& operator=(const DTDAttDef&) = delete;

    /// Takes the length and the colon of fName.
    void measureName();

    XMLSize_t fElemId;
    XMLCh* fName;
    XMLSize_t fNameLen;
    int fNameColonPos;
};

}  // namespace tavrinc_3_3

#endif
