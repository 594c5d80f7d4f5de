#ifndef TAVRIN_FRAMEWORK_MEMBUFINPUTSOURCE_HPP
#define TAVRIN_FRAMEWORK_MEMBUFINPUTSOURCE_HPP

#include <tavrin/framework/InputSource.hpp>

namespace tavrinc_3_3 {

/// An entity held in memory. The buffer id becomes the system id, so
/// diagnostics name the buffer.
class MemBufInputSource : public InputSource {
public:
    /// With adoptBuffer the source frees the bytes with delete[] when it is
    /// destroyed (the caller allocated them with new[]).
    MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount, const XMLCh* const bufId,
                      const bool adoptBuffer = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    MemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount, const char* const bufId,
                      const bool adoptBuffer = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MemBufInputSource() override;

    /// A BinMemInputStream over the bytes: a copy of them, or (with the copy
    /// flag off) the caller's memory itself.
    BinInputStream* makeStream() const override;

    /// Whether streams copy the buffer (true by default).
    void setCopyBufToStream(const bool newState) { fCopy = newState; }
    /// Points the source at other bytes; ownership is not changed.
    void resetMemBufInputSource(const XMLByte* const srcDocBytes, const XMLSize_t byteCount);

private:
    bool fAdopted;
    const XMLByte* fByteArray;
    XMLSize_t fByteCount;
    bool fCopy;
};

}  // namespace tavrinc_3_3

#endif
