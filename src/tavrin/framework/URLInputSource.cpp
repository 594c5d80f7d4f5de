/*
 * Builds an input source from a URL, given ready-made or as a base and a relative part, and opens
 * streams through that URL. The constructors share one order: the base class starts without a
 * system id, fURL is built, and the body then sets the id from the URL's text.
 */
#include <tavrin/framework/URLInputSource.hpp>

#include <tavrin/util/BinInputStream.hpp>

namespace tavrinc_3_3 {

// The URL itself lives on the process-wide manager.
URLInputSource::URLInputSource(const XMLURL& urlId, MemoryManager* const manager)
    : InputSource(manager), fURL(XMLPlatformUtils::fgMemoryManager) {
    fURL = urlId;
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                               MemoryManager* const manager)
    : InputSource(manager), fURL(baseId, systemId, XMLPlatformUtils::fgMemoryManager) {
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                               const XMLCh* const publicId, MemoryManager* const manager)
    : InputSource(nullptr, publicId, manager), fURL(baseId, systemId, XMLPlatformUtils::fgMemoryManager) {
    // The base received a null system id because it is constructed before fURL; the full text can
    // be read only here.
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const char* const systemId,
                               MemoryManager* const manager)
    : InputSource(manager), fURL(baseId, systemId, XMLPlatformUtils::fgMemoryManager) {
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const char* const systemId, const char* const publicId,
                               MemoryManager* const manager)
    : InputSource(nullptr, publicId, manager), fURL(baseId, systemId, XMLPlatformUtils::fgMemoryManager) {
    setSystemId(fURL.getURLText());
}

URLInputSource::~URLInputSource() {}

// The stream comes from the URL object and not from getMemoryManager(), so this source's manager
// plays no part in the call.
BinInputStream* URLInputSource::makeStream() const { return fURL.makeNewStream(); }

}  // namespace tavrinc_3_3
