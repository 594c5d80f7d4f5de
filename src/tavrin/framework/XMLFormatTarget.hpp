#ifndef TAVRIN_FRAMEWORK_XMLFORMATTARGET_HPP
#define TAVRIN_FRAMEWORK_XMLFORMATTARGET_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLFormatter;

/// Where a formatter's encoded bytes go.
class XMLFormatTarget : public XMemory {
public:
    virtual ~XMLFormatTarget() {}

    /// Takes count bytes produced by formatter.
    virtual void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                            XMLFormatter* const formatter) = 0;
    /// Pushes buffered bytes to their destination; nothing by default.
    virtual void flush() {}

protected:
    XMLFormatTarget() {}

private:
    XMLFormatTarget(const XMLFormatTarget&) = delete;
    XMLFormatTarget& operator=(const XMLFormatTarget&) = delete;
};

}  // namespace tavrinc_3_3

#endif
