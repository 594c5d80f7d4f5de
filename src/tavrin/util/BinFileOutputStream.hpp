#ifndef TAVRIN_UTIL_BINFILEOUTPUTSTREAM_HPP
#define TAVRIN_UTIL_BINFILEOUTPUTSTREAM_HPP

#include <tavrin/util/BinOutputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Bytes written to a file through the file manager. The file is created
/// or truncated; a path that does not open leaves the stream closed.
class BinFileOutputStream : public BinOutputStream {
public:
    BinFileOutputStream(const XMLCh* const fileName,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BinFileOutputStream(const char* const fileName,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinFileOutputStream() override;

    bool getIsOpen() const { return fSource != nullptr; }
    XMLFilePos getSize() const;
    void reset();

    XMLFilePos curPos() const override;
    void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) override;

private:
    BinFileOutputStream(const BinFileOutputStream&) = delete;
    BinFileOutputStream& operator=(const BinFileOutputStream&) = delete;

    FileHandle fSource;
    MemoryManager* const fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
