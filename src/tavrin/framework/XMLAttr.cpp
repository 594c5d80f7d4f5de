/*
 * Manages an attribute record whose value buffer is kept between uses. The constructors and set
 * methods store the name in fAttName and send the value through setValue, which overwrites the
 * buffer when the text fits and otherwise calls growValue. fValueBufSz counts characters without
 * the terminator, so the allocation is always one unit larger.
 */
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

// Without a buffer getValue returns null until the first setValue, and even an empty value then
// goes to growValue.
XMLAttr::XMLAttr(MemoryManager* const manager)
    : fSpecified(false), fType(XMLAttDef::CData), fValueBufSz(0), fValueBuf(nullptr), fMemoryManager(manager),
      fAttName(manager) {}

XMLAttr::XMLAttr(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix,
                 const XMLCh* const attrValue, const XMLAttDef::AttTypes type, const bool specified,
                 MemoryManager* const manager, DatatypeValidator*, const bool)
    : fSpecified(specified), fType(type), fValueBufSz(0), fValueBuf(nullptr), fMemoryManager(manager),
      fAttName(attrPrefix, attrName, uriId, manager) {
    setValue(attrValue);
}

XMLAttr::XMLAttr(const unsigned int uriId, const XMLCh* const rawName, const XMLCh* const attrValue,
                 const XMLAttDef::AttTypes type, const bool specified, MemoryManager* const manager,
                 DatatypeValidator*, const bool)
    : fSpecified(specified), fType(type), fValueBufSz(0), fValueBuf(nullptr), fMemoryManager(manager),
      fAttName(rawName, uriId, manager) {
    setValue(attrValue);
}

XMLAttr::~XMLAttr() { cleanUp(); }

void XMLAttr::cleanUp() {
    fAttName.cleanUp();
    fMemoryManager->deallocate(fValueBuf);
    fValueBuf = nullptr;
    // The size must drop to 0 with the buffer, or it would describe memory already given back.
    fValueBufSz = 0;
}

void XMLAttr::set(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix,
                  const XMLCh* const attrValue, const XMLAttDef::AttTypes type, DatatypeValidator*, const bool) {
    fAttName.setName(attrPrefix, attrName, uriId);
    setValue(attrValue);
    fType = type;
}

void XMLAttr::set(const unsigned int uriId, const XMLCh* const attrRawName, const XMLCh* const attrValue,
                  const XMLAttDef::AttTypes type, DatatypeValidator*, const bool) {
    fAttName.setName(attrRawName, uriId);
    setValue(attrValue);
    fType = type;
}

void XMLAttr::setName(const unsigned int uriId, const XMLCh* const attrName, const XMLCh* const attrPrefix) {
    fAttName.setName(attrPrefix, attrName, uriId);
}

void XMLAttr::setValue(const XMLCh* const newValue) {
    // A null value becomes length 0 and is stored as an empty, terminated string, not as a null
    // pointer.
    setValue(newValue, newValue ? XMLString::stringLen(newValue) : 0);
}

void XMLAttr::growValue(const XMLCh* const newValue, const XMLSize_t newLen) {
    // Copied before the old buffer goes: the value may be part of it.
    XMLCh* const newBuf = static_cast<XMLCh*>(fMemoryManager->allocate((newLen + 8 + 1) * sizeof(XMLCh)));
    // The guard keeps memcpy from being called with the null pointer that accompanies length 0.
    if (newLen) std::memcpy(newBuf, newValue, newLen * sizeof(XMLCh));
    newBuf[newLen] = 0;
    fMemoryManager->deallocate(fValueBuf);
    fValueBuf = newBuf;
    // The 8 spare units save later allocations: a value of 20 allocates 29 units and records 28,
    // so values of up to 28 then fit in place.
    fValueBufSz = newLen + 8;
}

}  // namespace tavrinc_3_3
