#ifndef TAVRIN_FRAMEWORK_LOCALFILEFORMATTARGET_HPP
#define TAVRIN_FRAMEWORK_LOCALFILEFORMATTARGET_HPP

#include <tavrin/framework/XMLFormatTarget.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Writes to a file (created or truncated) through a buffer that starts at
/// 1024 bytes and doubles up to 64 KiB; blocks above 65535 bytes go to the
/// file directly.
class LocalFileFormatTarget : public XMLFormatTarget {
public:
    /// Throws IOException when the file does not open for writing.
    LocalFileFormatTarget(const XMLCh* const fileName,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    LocalFileFormatTarget(const char* const fileName,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Flushes and closes, ignoring errors.
    ~LocalFileFormatTarget() override;

    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const formatter) override;
    void flush() override;

private:
    LocalFileFormatTarget(const LocalFileFormatTarget&) = delete;
    LocalFileFormatTarget& operator=(const LocalFileFormatTarget&) = delete;

    void init();

    FileHandle fSource;
    XMLByte* fDataBuf;
    XMLSize_t fIndex;
    XMLSize_t fCapacity;
    MemoryManager* const fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
