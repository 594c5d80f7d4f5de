#ifndef TAVRIN_FRAMEWORK_MEMBUFFORMATTARGET_HPP
#define TAVRIN_FRAMEWORK_MEMBUFFORMATTARGET_HPP

#include <tavrin/framework/XMLFormatTarget.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Collects the bytes in a growable buffer. The storage keeps four spare
/// bytes, so the raw buffer can always be terminated for any encoding of up
/// to four bytes per character.
class MemBufFormatTarget : public XMLFormatTarget {
public:
    MemBufFormatTarget(const XMLSize_t initCapacity = 1023,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MemBufFormatTarget() override;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const formatter) override;

    /// The bytes written, followed by four zero bytes.
    const XMLByte* getRawBuffer() const;
    XMLSize_t getLen() const { return fIndex; }
    void reset();

private:
    MemBufFormatTarget(const MemBufFormatTarget&) = delete;
    MemBufFormatTarget& operator=(const MemBufFormatTarget&) = delete;

    void ensureCapacity(const XMLSize_t extraNeeded);

    MemoryManager* const fMemoryManager;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
};

}  // namespace tavrinc_3_3

#endif
