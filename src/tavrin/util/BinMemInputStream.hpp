#ifndef TAVRIN_UTIL_BINMEMINPUTSTREAM_HPP
#define TAVRIN_UTIL_BINMEMINPUTSTREAM_HPP

#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Bytes of a memory buffer.
class BinMemInputStream : public BinInputStream {
public:
    enum BufOpts {
        /// The stream takes the buffer and frees it through the manager.
        AdoptBuffer,
        /// The stream copies the bytes into storage of its own.
        CopyBuffer,
        /// The stream reads the caller's buffer, which must outlive it.
        ReferenceBuffer
    };

    BinMemInputStream(const XMLByte* const initData, const XMLSize_t capacity,
                      const BufOpts bufOpt = CopyBuffer,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinMemInputStream() override;

    XMLSize_t getSize() const { return fCapacity; }
    void reset() { fCurIndex = 0; }

    XMLFilePos curPos() const override { return fCurIndex; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    BinMemInputStream(const BinMemInputStream&) = delete;
    BinMemInputStream& operator=(const BinMemInputStream&) = delete;

    const XMLByte* fBuffer;
    BufOpts fBufOpt;
    XMLSize_t fCapacity;
    XMLSize_t fCurIndex;
    MemoryManager* const fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
