#ifndef TAVRIN_FRAMEWORK_STDININPUTSOURCE_HPP
#define TAVRIN_FRAMEWORK_STDININPUTSOURCE_HPP

#include <tavrin/framework/InputSource.hpp>

namespace tavrinc_3_3 {

/// The process's standard input; its system id is "stdin".
class StdInInputSource : public InputSource {
public:
    StdInInputSource(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~StdInInputSource() override;

    /// A BinFileInputStream on a new handle of standard input, or null when
    /// there is none.
    BinInputStream* makeStream() const override;
};

}  // namespace tavrinc_3_3

#endif
