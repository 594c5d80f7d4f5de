#ifndef TAVRIN_FRAMEWORK_XMLATTR_HPP
#define TAVRIN_FRAMEWORK_XMLATTR_HPP

#include <tavrin/framework/XMLAttDef.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class DatatypeValidator;

/// The scanner's record of one attribute of the current start tag: name,
/// value, type and whether it was written in the tag or defaulted. Records
/// are reused from tag to tag, so the value buffer only grows. The name
/// lives in the record itself, next to the value's pointer.
class XMLAttr : public XMemory {
public:
    explicit XMLAttr(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLAttr(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix,
            const XMLCh* const attrValue, const XMLAttDef::AttTypes type = XMLAttDef::CData,
            const bool specified = true, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
            DatatypeValidator* datatypeValidator = nullptr, const bool isSchema = false);
    /// attrName is a raw name, split at its first colon.
    XMLAttr(const unsigned int uriId, const XMLCh* const rawName, const XMLCh* const attrValue,
            const XMLAttDef::AttTypes type = XMLAttDef::CData, const bool specified = true,
            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager,
            DatatypeValidator* datatypeValidator = nullptr, const bool isSchema = false);
    ~XMLAttr();

    QName* getAttName() const { return const_cast<QName*>(&fAttName); }
    const XMLCh* getName() const { return fAttName.getLocalPart(); }
    const XMLCh* getPrefix() const { return fAttName.getPrefix(); }
    const XMLCh* getQName() const { return fAttName.getRawName(); }
    bool getSpecified() const { return fSpecified; }
    XMLAttDef::AttTypes getType() const { return fType; }
    const XMLCh* getValue() const { return fValueBuf; }
    unsigned int getURIId() const { return fAttName.getURI(); }

    /// Sets name, value and type; leaves the specified flag.
    void set(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix,
             const XMLCh* const attrValue, const XMLAttDef::AttTypes type = XMLAttDef::CData,
             DatatypeValidator* datatypeValidator = nullptr, const bool isSchema = false);
    void set(const unsigned int uriId, const XMLCh* const attrRawName, const XMLCh* const attrValue,
             const XMLAttDef::AttTypes type = XMLAttDef::CData, DatatypeValidator* datatypeValidator = nullptr,
             const bool isSchema = false);
    void setName(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix);
    void setSpecified(const bool newValue) { fSpecified = newValue; }
    void setType(const XMLAttDef::AttTypes newType) { fType = newType; }
    /// Copies the value; the buffer grows to the new length plus 8 when
    /// it is too small.
    void setValue(const XMLCh* const newValue);
    /// The same for newLen units, not necessarily terminated.
    void setValue(const XMLCh* const newValue, const XMLSize_t newLen) {
        if (fValueBuf && newLen <= fValueBufSz) {
            if (newLen) __builtin_memmove(fValueBuf, newValue, newLen * sizeof(XMLCh));
            fValueBuf[newLen] = 0;
            return;
        }
        growValue(newValue, newLen);
    }
    void setURIId(const unsigned int uriId) { fAttName.setURI(uriId); }

    /// Characters the value buffer can hold, without the terminator.
    XMLSize_t getValueBufSz() const { return fValueBufSz; }

private:
    XMLAttr(const XMLAttr&) = delete;
    XMLAttr& operator=(const XMLAttr&) = delete;

    void cleanUp();
    void growValue(const XMLCh* const newValue, const XMLSize_t newLen);

    bool fSpecified;
    XMLAttDef::AttTypes fType;
    XMLSize_t fValueBufSz;
    XMLCh* fValueBuf;
    MemoryManager* fMemoryManager;
    QName fAttName;
};

}  // namespace tavrinc_3_3

#endif
