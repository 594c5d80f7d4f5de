/*
 * Type and message share one static string, so reporting the failure needs no allocation.
 */
#include <tavrin/util/OutOfMemoryException.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh gOutOfMemoryText[] = u"OutOfMemory";
}

const XMLCh* OutOfMemoryException::getType() const { return gOutOfMemoryText; }

const XMLCh* OutOfMemoryException::getMessage() const { return gOutOfMemoryText; }

}  // namespace tavrinc_3_3
