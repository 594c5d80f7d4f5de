#ifndef TAVRIN_UTIL_KVSTRINGPAIR_HPP
#define TAVRIN_UTIL_KVSTRINGPAIR_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// A key and a value string, each copied into a buffer of its own that is
/// reused while large enough. A length passed in is the number of units to
/// copy; the copy is always terminated. A null string is stored as empty,
/// and the getters never return null.
class KVStringPair : public XSerializable, public XMemory {
public:
    explicit KVStringPair(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const XMLCh* const key, const XMLCh* const value,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const XMLCh* const key, const XMLCh* const value, const XMLSize_t valueLength,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const XMLCh* const key, const XMLSize_t keyLength, const XMLCh* const value,
                 const XMLSize_t valueLength, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    KVStringPair(const KVStringPair& toCopy);
    KVStringPair& operator=(const KVStringPair& toCopy);
    ~KVStringPair() override;

    /// Written as key then value, each with its buffer length.
    TAVRIN_DECLARE_SERIALIZABLE(KVStringPair)

    const XMLCh* getKey() const { return fKey ? fKey : fgEmpty; }
    const XMLCh* getValue() const { return fValue ? fValue : fgEmpty; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setKey(const XMLCh* const newKey);
    void setKey(const XMLCh* const newKey, const XMLSize_t newKeyLength);
    void setValue(const XMLCh* const newValue);
    void setValue(const XMLCh* const newValue, const XMLSize_t newValueLength);
    void set(const XMLCh* const newKey, const XMLCh* const newValue);
    void set(const XMLCh* const newKey, const XMLSize_t newKeyLength, const XMLCh* const newValue,
             const XMLSize_t newValueLength);

private:
    void store(XMLCh*& buf, XMLSize_t& allocSize, const XMLCh* const src, const XMLSize_t len);
    void cleanUp();

    static const XMLCh fgEmpty[1];

    XMLSize_t fKeyAllocSize;
    XMLSize_t fValueAllocSize;
    XMLCh* fKey;
    XMLCh* fValue;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
