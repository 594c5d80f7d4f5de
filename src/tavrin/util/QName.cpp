/*
 * Stores a qualified name in up to three separately grown buffers and keeps the combined raw name
 * as a cache. The setters funnel into store, which reuses or replaces a buffer, and then either
 * clear the cached raw name or fill it directly. An empty cache is rebuilt by buildRawName when
 * the raw name is next asked for. Any new code that changes the prefix or local part must also
 * clear the cache, and a prefix change must reset the prefix key.
 */
#include <tavrin/util/QName.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
// Extra units allocated beyond the needed length, so that a buffer can be
// reused for somewhat longer names.
const XMLSize_t kSlack = 8;
}  // namespace

QName::QName(MemoryManager* const manager)
    : fPrefixBufSz(0), fLocalPartBufSz(0), fRawNameBufSz(0), fURIId(0), fPrefixKey(0), fPrefix(nullptr),
      fLocalPart(nullptr), fRawName(nullptr), fMemoryManager(manager) {}

QName::QName(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId,
             MemoryManager* const manager)
    : QName(manager) {
    try {
        setName(prefix, localPart, uriId);
    } catch (...) {
        // The delegated constructor has already finished, so the destructor runs too after the
        // rethrow. That second cleanUp frees nothing because this one nulls the pointers.
        cleanUp();
        throw;
    }
}

QName::QName(const XMLCh* const rawName, const unsigned int uriId, MemoryManager* const manager)
    : QName(manager) {
    try {
        setName(rawName, uriId);
    } catch (...) {
        cleanUp();
        throw;
    }
}

QName::QName(const QName& qname)
    : XSerializable(qname), XMemory(qname), fPrefixBufSz(0), fLocalPartBufSz(0), fRawNameBufSz(0), fURIId(0),
      fPrefixKey(0), fPrefix(nullptr), fLocalPart(nullptr), fRawName(nullptr), fMemoryManager(qname.fMemoryManager) {
    try {
        setValues(qname);
    } catch (...) {
        // No constructor is delegated to here, so the destructor will not run after a throw; this
        // call is what releases the buffers already filled.
        cleanUp();
        throw;
    }
}

// The target keeps its own memory manager and copies the text into its own buffers.
QName& QName::operator=(const QName& qname) {
    if (this != &qname) setValues(qname);
    return *this;
}

QName::~QName() { cleanUp(); }


// getRawName calls this when the prefix is not empty, so fPrefix is non-null here. For prefix a
// and local part bc, needed is 4, and a new buffer has 13 units with a recorded capacity of 12.
void QName::buildRawName() const {
    const XMLSize_t prefixLen = XMLString::stringLen(fPrefix);
    const XMLSize_t localLen = XMLString::stringLen(fLocalPart);
    const XMLSize_t needed = prefixLen + 1 + localLen;
    if (!fRawName || fRawNameBufSz < needed) {
        XMLCh* const newBuf =
            static_cast<XMLCh*>(fMemoryManager->allocate((needed + kSlack + 1) * sizeof(XMLCh)));
        if (fRawName) fMemoryManager->deallocate(fRawName);
        fRawName = newBuf;
        fRawNameBufSz = needed + kSlack;
    }
    std::memcpy(fRawName, fPrefix, prefixLen * sizeof(XMLCh));
    fRawName[prefixLen] = u':';
    // The getter is used because fLocalPart may still be null, and memcpy must not be given a null
    // pointer even for zero units.
    std::memcpy(fRawName + prefixLen + 1, getLocalPart(), localLen * sizeof(XMLCh));
    fRawName[needed] = 0;
}

// bufSz is the capacity without the terminator. A first name of 5 units allocates 14 and records
// 13; a later one of 13 units fits in place, while 14 units force a new buffer with capacity 22.
// If the allocation throws, the old buffer and its size are unchanged.
void QName::store(XMLCh*& buf, XMLSize_t& bufSz, const XMLCh* const src, const XMLSize_t len) {
    if (!buf || bufSz < len) {
        // Copy before freeing: src may point into the old buffer.
        XMLCh* const newBuf = static_cast<XMLCh*>(fMemoryManager->allocate((len + kSlack + 1) * sizeof(XMLCh)));
        if (len) std::memcpy(newBuf, src, len * sizeof(XMLCh));
        newBuf[len] = 0;
        if (buf) fMemoryManager->deallocate(buf);
        buf = newBuf;
        bufSz = len + kSlack;
        return;
    }
    // memmove, since src may overlap buf when a part is set from a piece of itself. The length
    // test covers a null src.
    if (len) std::memmove(buf, src, len * sizeof(XMLCh));
    buf[len] = 0;
}

void QName::setName(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId) {
    store(fPrefix, fPrefixBufSz, prefix, XMLString::stringLen(prefix));
    fPrefixKey = 0;
    store(fLocalPart, fLocalPartBufSz, localPart, XMLString::stringLen(localPart));
    // Empties the cached text but keeps its buffer for the next rebuild.
    clearRawName();
    fURIId = uriId;
}

void QName::setName(const XMLCh* const rawName, const unsigned int uriId) {
    const XMLSize_t rawLen = XMLString::stringLen(rawName);
    XMLSize_t colon = 0;
    while (colon < rawLen && rawName[colon] != u':') ++colon;
    // Without a colon the scan stops at rawLen, which is passed on as -1.
    setName(rawName, rawLen, colon == rawLen ? -1 : static_cast<int>(colon), uriId);
}

void QName::setName(const XMLCh* const rawName, const XMLSize_t rawLen, const int colonPos,
                    const unsigned int uriId) {
    fPrefixKey = 0;
    if (colonPos < 0) {
        store(fPrefix, fPrefixBufSz, nullptr, 0);
        // With no prefix, getRawName falls back to the local part, so no second copy is stored.
        clearRawName();
        store(fLocalPart, fLocalPartBufSz, rawName, rawLen);
    } else {
        // For xs:int, rawLen is 6 and colonPos 2: the prefix takes 2 units and the local part 6 -
        // 2 - 1 = 3, starting at index 3. colonPos must be below rawLen, as the subtraction is
        // unsigned.
        const XMLSize_t colon = static_cast<XMLSize_t>(colonPos);
        store(fRawName, fRawNameBufSz, rawName, rawLen);
        store(fPrefix, fPrefixBufSz, rawName, colon);
        store(fLocalPart, fLocalPartBufSz, rawName + colon + 1, rawLen - colon - 1);
    }
    fURIId = uriId;
}

void QName::setPrefix(const XMLCh* prefix) {
    store(fPrefix, fPrefixBufSz, prefix, XMLString::stringLen(prefix));
    fPrefixKey = 0;
    clearRawName();
}

void QName::setNPrefix(const XMLCh* prefix, const XMLSize_t newLen) {
    // A null prefix counts as empty whatever newLen says.
    store(fPrefix, fPrefixBufSz, prefix, prefix ? newLen : 0);
    fPrefixKey = 0;
    clearRawName();
}

void QName::setLocalPart(const XMLCh* localPart) {
    store(fLocalPart, fLocalPartBufSz, localPart, XMLString::stringLen(localPart));
    clearRawName();
}

void QName::setNLocalPart(const XMLCh* localPart, const XMLSize_t newLen) {
    store(fLocalPart, fLocalPartBufSz, localPart, localPart ? newLen : 0);
    clearRawName();
}

// The prefix key is not copied but ends as 0, since it has meaning just to the owner of the source
// name.
void QName::setValues(const QName& qname) {
    if (this == &qname) return;
    setName(qname.getPrefix(), qname.getLocalPart(), qname.fURIId);
}

bool QName::operator==(const QName& qname) const {
    // Two QNames with neither part set.
    if (!getLocalPart()[0] && !getPrefix()[0] && !qname.getLocalPart()[0] && !qname.getPrefix()[0])
        return true;
    // With a URI id the prefix is ignored: a:x and b:x, both with id 5, are equal. With id 0 the
    // raw names are compared, so the prefix counts.
    if (fURIId != 0) {
        return fURIId == qname.fURIId && XMLString::equals(getLocalPart(), qname.getLocalPart());
    }
    return XMLString::equals(getRawName(), qname.getRawName());
}

// Zeroing the capacities along with the pointers makes store allocate afresh, so the object can be
// used again. The URI id is left as it is.
void QName::cleanUp() {
    if (fPrefix) fMemoryManager->deallocate(fPrefix);
    if (fLocalPart) fMemoryManager->deallocate(fLocalPart);
    if (fRawName) fMemoryManager->deallocate(fRawName);
    fPrefix = fLocalPart = fRawName = nullptr;
    fPrefixBufSz = fLocalPartBufSz = fRawNameBufSz = 0;
    fPrefixKey = 0;
}

TAVRIN_IMPLEMENT_SERIALIZABLE(QName)

void QName::serialize(XSerializeEngine& serEng) {
    if (serEng.isStoring()) {
        // Buffer lengths count the terminator.
        serEng.writeString(fPrefix, fPrefix ? fPrefixBufSz + 1 : 0, XSerializeEngine::toWriteBufferLen);
        serEng.writeString(fLocalPart, fLocalPart ? fLocalPartBufSz + 1 : 0, XSerializeEngine::toWriteBufferLen);
        serEng << fURIId;
        return;
    }
    // Drops the old buffers first, since readString replaces the pointers; this also empties the
    // cached raw name.
    cleanUp();
    XMLSize_t bufLen = 0;
    XMLSize_t dataLen = 0;
    serEng.readString(fPrefix, bufLen, dataLen, XSerializeEngine::toReadBufferLen);
    // The length read includes the terminator and the capacity does not: 14 becomes 13.
    fPrefixBufSz = fPrefix ? bufLen - 1 : 0;
    serEng.readString(fLocalPart, bufLen, dataLen, XSerializeEngine::toReadBufferLen);
    fLocalPartBufSz = fLocalPart ? bufLen - 1 : 0;
    serEng >> fURIId;
}

}  // namespace tavrinc_3_3
