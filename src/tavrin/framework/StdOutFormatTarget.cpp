/*
 * Passes each block of bytes to the C library's stdout and flushes it at once, so nothing waits in
 * its buffer between calls.
 */
#include <tavrin/framework/StdOutFormatTarget.hpp>

#include <tavrin/util/XMLPlatformUtilsException.hpp>

#include <cstdio>

namespace tavrinc_3_3 {

StdOutFormatTarget::StdOutFormatTarget() {}

StdOutFormatTarget::~StdOutFormatTarget() { std::fflush(stdout); }

void StdOutFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) {
    if (count == 0) return;
    const std::size_t written = std::fwrite(toWrite, 1, count, stdout);
    std::fflush(stdout);
    // Tested after the flush, so the bytes stdout did accept are pushed out before the exception
    // leaves.
    if (written != count) ThrowXML(XMLPlatformUtilsException, XMLExcepts::UnableWriteDataFile);
}

void StdOutFormatTarget::flush() { std::fflush(stdout); }

}  // namespace tavrinc_3_3
