/*
 * Copies the encoding name at construction and releases it at destruction, both through the global
 * manager, which must outlive the entry.
 */
#include <tavrin/util/ENameMap.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

ENameMap::ENameMap(const XMLCh* const encodingName)
    : fEncodingName(XMLString::replicate(encodingName, XMLPlatformUtils::fgMemoryManager)) {}

ENameMap::~ENameMap() { XMLString::release(&fEncodingName, XMLPlatformUtils::fgMemoryManager); }

}  // namespace tavrinc_3_3
