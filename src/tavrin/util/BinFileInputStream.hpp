#ifndef TAVRIN_UTIL_BINFILEINPUTSTREAM_HPP
#define TAVRIN_UTIL_BINFILEINPUTSTREAM_HPP

#include <tavrin/util/BinInputStream.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Bytes of a file, read through the file manager. A path that does not
/// open leaves the stream closed (getIsOpen is false).
class BinFileInputStream : public BinInputStream {
public:
    BinFileInputStream(const XMLCh* const fileName,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BinFileInputStream(const char* const fileName,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Takes over an open handle of the file manager; it is closed with the stream.
    BinFileInputStream(const FileHandle toAdopt,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BinFileInputStream() override;

    bool getIsOpen() const { return fSource != nullptr; }
    XMLFilePos getSize() const;
    /// Back to the start of the file.
    void reset();

    XMLFilePos curPos() const override { return fPos; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    BinFileInputStream(const BinFileInputStream&) = delete;
    BinFileInputStream& operator=(const BinFileInputStream&) = delete;

    FileHandle fSource;
    // Bytes delivered since the stream was made or reset. Counted here so
    // that streams on pipes (standard input) report a position too.
    XMLFilePos fPos;
    MemoryManager* const fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
