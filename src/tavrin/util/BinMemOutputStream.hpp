#ifndef TAVRIN_UTIL_BINMEMOUTPUTSTREAM_HPP
#define TAVRIN_UTIL_BINMEMOUTPUTSTREAM_HPP

#include <tavrin/util/BinOutputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// A growable byte buffer. The storage keeps four spare bytes, so the raw
/// buffer can always be terminated for any encoding of up to four bytes
/// per character.
class BinMemOutputStream : public BinOutputStream {
public:
    BinMemOutputStream(XMLSize_t initCapacity = 1023,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinMemOutputStream() override;

    /// The bytes written, followed by four zero bytes.
    const XMLByte* getRawBuffer() const;
    /// The current capacity of the buffer.
    XMLFilePos getSize() const { return fCapacity; }
    void reset() { fIndex = 0; }

    XMLFilePos curPos() const override { return fIndex; }
    void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) override;

private:
    BinMemOutputStream(const BinMemOutputStream&) = delete;
    BinMemOutputStream& operator=(const BinMemOutputStream&) = delete;

    void ensureCapacity(const XMLSize_t extraNeeded);

    MemoryManager* const fMemoryManager;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
};

}  // namespace tavrinc_3_3

#endif
