#ifndef TAVRIN_FRAMEWORK_XMLBUFFERFULLHANDLER_HPP
#define TAVRIN_FRAMEWORK_XMLBUFFERFULLHANDLER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class XMLBuffer;

/// Called by an XMLBuffer that has reached its full size. The handler
/// normally consumes the content and resets the buffer; it returns true
/// when there is room again.
class XMLBufferFullHandler {
public:
    virtual ~XMLBufferFullHandler() {}
    virtual bool bufferFull(XMLBuffer& toSend) = 0;

protected:
    XMLBufferFullHandler() {}

private:
    XMLBufferFullHandler(const XMLBufferFullHandler&) = delete;
    XMLBufferFullHandler& operator=(const XMLBufferFullHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
