#ifndef TAVRIN_FRAMEWORK_STDOUTFORMATTARGET_HPP
#define TAVRIN_FRAMEWORK_STDOUTFORMATTARGET_HPP

#include <tavrin/framework/XMLFormatTarget.hpp>

namespace tavrinc_3_3 {

/// Writes to the process's standard output, flushing after every block.
class StdOutFormatTarget : public XMLFormatTarget {
public:
    StdOutFormatTarget();
    ~StdOutFormatTarget() override;

    /// Throws XMLPlatformUtilsException when not every byte is written.
    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const formatter) override;
    void flush() override;

private:
    StdOutFormatTarget(const StdOutFormatTarget&) = delete;
    StdOutFormatTarget& operator=(const StdOutFormatTarget&) = delete;
};

}  // namespace tavrinc_3_3

#endif
