#ifndef TAVRIN_UTIL_ENAMEMAP_HPP
#define TAVRIN_UTIL_ENAMEMAP_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;
class XMLTranscoder;

/// Factory entry of the transcoding service's name table: holds an encoding
/// name (a copy, allocated from the global manager) and makes transcoders
/// named after it.
class ENameMap : public XMemory {
public:
    virtual ~ENameMap();
    /// A new transcoder owned by the caller, or null.
    virtual XMLTranscoder* createTranscoder(const XMLSize_t blockSize,
                                            MemoryManager* const manager) const = 0;
    const XMLCh* getKey() const { return fEncodingName; }

protected:
    explicit ENameMap(const XMLCh* const encodingName);

private:
    ENameMap(const ENameMap&) = delete;
    ENameMap& operator=(const ENameMap&) = delete;
    XMLCh* fEncodingName;
};

/// Builds a T with (name, block size, manager).
template <class T>
class ENameMapFor : public ENameMap {
public:
    explicit ENameMapFor(const XMLCh* const encodingName) : ENameMap(encodingName) {}
    ~ENameMapFor() override {}
    XMLTranscoder* createTranscoder(const XMLSize_t blockSize, MemoryManager* const manager) const override {
        return new (manager) T(getKey(), blockSize, manager);
    }
};

/// Builds a T with (name, block size, byte-swap flag, manager).
template <class T>
class EEndianNameMapFor : public ENameMap {
public:
    EEndianNameMapFor(const XMLCh* const encodingName, const bool swapped)
        : ENameMap(encodingName), fSwapped(swapped) {}
    ~EEndianNameMapFor() override {}
    XMLTranscoder* createTranscoder(const XMLSize_t blockSize, MemoryManager* const manager) const override {
        return new (manager) T(getKey(), blockSize, fSwapped, manager);
    }

private:
    bool fSwapped;
};

}  // namespace tavrinc_3_3

#endif
