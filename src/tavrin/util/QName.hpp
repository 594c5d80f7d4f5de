#ifndef TAVRIN_UTIL_QNAME_HPP
#define TAVRIN_UTIL_QNAME_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/UnitCompare.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// A qualified name: prefix, local part and the URI id from the scanner's
/// URI pool, with a cached raw name (prefix:local). Each string has its own
/// buffer, allocated with some slack and reused while large enough. The
/// getters never return null: an unset part is the empty string.
class QName : public XSerializable, public XMemory {
public:
    explicit QName(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    QName(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    QName(const XMLCh* const rawName, const unsigned int uriId,
          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    QName(const QName& qname);
    QName& operator=(const QName& qname);
    ~QName() override;

    /// Written as prefix and local part (each with its buffer length) and
    /// the URI id; the raw name is rebuilt on demand.
    TAVRIN_DECLARE_SERIALIZABLE(QName)

    /// Never null: an unset part reads as the empty string.
    const XMLCh* getPrefix() const { return fPrefix ? fPrefix : &chNull; }
    const XMLCh* getLocalPart() const { return fLocalPart ? fLocalPart : &chNull; }
    unsigned int getURI() const { return fURIId; }
    /// prefix:local, or the local part alone when there is no prefix.
    const XMLCh* getRawName() const {
        if (fRawName && fRawName[0]) return fRawName;
        if (!fPrefix || !fPrefix[0]) return getLocalPart();
        buildRawName();
        return fRawName;
    }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setName(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId);
    /// Splits at the first ':'.
    void setName(const XMLCh* const rawName, const unsigned int uriId);
    /// rawLen units of a raw name, not necessarily terminated, whose first
    /// ':' is at colonPos (-1: none).
    void setName(const XMLCh* const rawName, const XMLSize_t rawLen, const int colonPos, const unsigned int uriId);
    /// Whether the raw name is the len units at name.
    bool rawNameEquals(const XMLCh* const name, const XMLSize_t len) const {
        const XMLCh* const raw = getRawName();
        // A buffer of this name holds at least its capacity in units, so
        // len units may be read from it in groups of four (the last group
        // overlapping the one before) when len is within the capacity.
        // Names hold no null unit: a shorter raw name differs in the group
        // with its terminator.
        const XMLSize_t capacity = raw == fRawName ? fRawNameBufSz : raw == fLocalPart ? fLocalPartBufSz : 0;
        if (len >= 4 && len <= capacity) return sameUnits(raw, name, len) && raw[len] == 0;
        for (XMLSize_t i = 0; i < len; ++i) {
            if (raw[i] != name[i]) return false;
        }
        return raw[len] == 0;
    }
    void setPrefix(const XMLCh* prefix);
    void setNPrefix(const XMLCh* prefix, const XMLSize_t newLen);
    void setLocalPart(const XMLCh* localPart);
    void setNLocalPart(const XMLCh* localPart, const XMLSize_t newLen);
    void setURI(const unsigned int uriId) { fURIId = uriId; }
    /// A number the owner may attach to the current prefix, such as its id
    /// in a pool of the owner's; every change of the prefix resets it to 0.
    unsigned int getPrefixKey() const { return fPrefixKey; }
    void setPrefixKey(const unsigned int key) { fPrefixKey = key; }
    void setValues(const QName& qname);

    bool operator==(const QName& qname) const;

    /// Frees all three buffers.
    void cleanUp();

private:
    // Copies len units of src into buf (grown with slack when too small)
    // and terminates it.
    void store(XMLCh*& buf, XMLSize_t& bufSz, const XMLCh* const src, const XMLSize_t len);
    void clearRawName() const {
        if (fRawName) fRawName[0] = 0;
    }
    void buildRawName() const;

    XMLSize_t fPrefixBufSz;
    XMLSize_t fLocalPartBufSz;
    mutable XMLSize_t fRawNameBufSz;
    unsigned int fURIId;
    unsigned int fPrefixKey;
    XMLCh* fPrefix;
    XMLCh* fLocalPart;
    mutable XMLCh* fRawName;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
