/*
 * Holds two independently buffered strings and can write them to and read them from a serialize
 * engine. The constructors that take text, the assignment and the setters all end in store, which
 * alone decides whether a buffer is reused or replaced. Each buffer is paired with an allocation
 * size counted in units, terminator included, and the two must change together. cleanUp returns
 * the pair to its unset state and serves the destructor, failed constructors and loading.
 */
#include <tavrin/util/KVStringPair.hpp>

#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

const XMLCh KVStringPair::fgEmpty[1] = {0};

KVStringPair::KVStringPair(MemoryManager* const manager)
    : fKeyAllocSize(0), fValueAllocSize(0), fKey(nullptr), fValue(nullptr), fMemoryManager(manager) {}

KVStringPair::KVStringPair(const XMLCh* const key, const XMLCh* const value, MemoryManager* const manager)
    : KVStringPair(manager) {
    try {
        set(key, value);
    } catch (...) {
        // The delegated constructor has completed, so the destructor also runs after this throw;
        // cleanUp nulls the pointers, which makes that second call free nothing.
        cleanUp();
        throw;
    }
}

KVStringPair::KVStringPair(const XMLCh* const key, const XMLCh* const value, const XMLSize_t valueLength,
                           MemoryManager* const manager)
    : KVStringPair(manager) {
    try {
        setKey(key);
        setValue(value, valueLength);
    } catch (...) {
        cleanUp();
        throw;
    }
}

KVStringPair::KVStringPair(const XMLCh* const key, const XMLSize_t keyLength, const XMLCh* const value,
                           const XMLSize_t valueLength, MemoryManager* const manager)
    : KVStringPair(manager) {
    try {
        set(key, keyLength, value, valueLength);
    } catch (...) {
        cleanUp();
        throw;
    }
}

KVStringPair::KVStringPair(const KVStringPair& toCopy)
    : XSerializable(toCopy), XMemory(toCopy), fKeyAllocSize(0), fValueAllocSize(0), fKey(nullptr), fValue(nullptr),
      fMemoryManager(toCopy.fMemoryManager) {
    try {
        set(toCopy.getKey(), toCopy.getValue());
    } catch (...) {
        // This constructor does not delegate, so no destructor follows a throw, and a key already
        // stored would leak if copying the value failed.
        cleanUp();
        throw;
    }
}

KVStringPair& KVStringPair::operator=(const KVStringPair& toCopy) {
    // The target keeps its own memory manager; only the two strings are taken over.
    if (this != &toCopy) set(toCopy.getKey(), toCopy.getValue());
    return *this;
}

KVStringPair::~KVStringPair() { cleanUp(); }

void KVStringPair::cleanUp() {
    if (fKey) fMemoryManager->deallocate(fKey);
    if (fValue) fMemoryManager->deallocate(fValue);
    fKey = fValue = nullptr;
    fKeyAllocSize = fValueAllocSize = 0;
}

void KVStringPair::store(XMLCh*& buf, XMLSize_t& allocSize, const XMLCh* const src, const XMLSize_t len) {
    // A null source counts as empty whatever length came with it.
    const XMLSize_t actual = src ? len : 0;
    // Equality also reallocates, because the terminator needs a unit: a size of 6 holds 5 units of
    // text, and a text of 6 gets a new buffer of 7.
    if (!buf || actual >= allocSize) {
        // Copy before freeing: src may point into the old buffer.
        XMLCh* const newBuf = static_cast<XMLCh*>(fMemoryManager->allocate((actual + 1) * sizeof(XMLCh)));
        if (actual) std::memcpy(newBuf, src, actual * sizeof(XMLCh));
        newBuf[actual] = 0;
        if (buf) fMemoryManager->deallocate(buf);
        buf = newBuf;
        allocSize = actual + 1;
        return;
    }
    // The source may overlap this buffer, for example when it is a tail of the current string, so
    // memcpy would not do.
    if (actual) std::memmove(buf, src, actual * sizeof(XMLCh));
    buf[actual] = 0;
}

void KVStringPair::setKey(const XMLCh* const newKey) { store(fKey, fKeyAllocSize, newKey, XMLString::stringLen(newKey)); }

void KVStringPair::setKey(const XMLCh* const newKey, const XMLSize_t newKeyLength) {
    store(fKey, fKeyAllocSize, newKey, newKeyLength);
}

void KVStringPair::setValue(const XMLCh* const newValue) {
    store(fValue, fValueAllocSize, newValue, XMLString::stringLen(newValue));
}

void KVStringPair::setValue(const XMLCh* const newValue, const XMLSize_t newValueLength) {
    store(fValue, fValueAllocSize, newValue, newValueLength);
}

void KVStringPair::set(const XMLCh* const newKey, const XMLCh* const newValue) {
    setKey(newKey);
    setValue(newValue);
}

void KVStringPair::set(const XMLCh* const newKey, const XMLSize_t newKeyLength, const XMLCh* const newValue,
                       const XMLSize_t newValueLength) {
    setKey(newKey, newKeyLength);
    setValue(newValue, newValueLength);
}

TAVRIN_IMPLEMENT_SERIALIZABLE(KVStringPair)

void KVStringPair::serialize(XSerializeEngine& serEng) {
    if (serEng.isStoring()) {
        // Key before value, the order in which the loading branch reads them; an unset string
        // passes 0 as its buffer length.
        serEng.writeString(fKey, fKey ? fKeyAllocSize : 0, XSerializeEngine::toWriteBufferLen);
        serEng.writeString(fValue, fValue ? fValueAllocSize : 0, XSerializeEngine::toWriteBufferLen);
        return;
    }
    // The same pointers and sizes are handed to readString below, so the old buffers are freed
    // first.
    cleanUp();
    XMLSize_t dataLen = 0;
    serEng.readString(fKey, fKeyAllocSize, dataLen, XSerializeEngine::toReadBufferLen);
    serEng.readString(fValue, fValueAllocSize, dataLen, XSerializeEngine::toReadBufferLen);
}

}  // namespace tavrinc_3_3
