#ifndef TAVRIN_FRAMEWORK_LOCALFILEINPUTSOURCE_HPP
#define TAVRIN_FRAMEWORK_LOCALFILEINPUTSOURCE_HPP

#include <tavrin/framework/InputSource.hpp>

namespace tavrinc_3_3 {

/// A local file. The system id is the resolved path; the file is opened
/// only when a stream is made.
class LocalFileInputSource : public InputSource {
public:
    /// A relative path is woven onto the base path; an absolute one is kept
    /// (with "./" segments removed).
    LocalFileInputSource(const XMLCh* const basePath, const XMLCh* const relativePath,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A relative path is joined to the current directory.
    LocalFileInputSource(const XMLCh* const filePath,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~LocalFileInputSource() override;

    /// A BinFileInputStream on the system id, or null when it does not open.
    BinInputStream* makeStream() const override;
};

}  // namespace tavrinc_3_3

#endif
