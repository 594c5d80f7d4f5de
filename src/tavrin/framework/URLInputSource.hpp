/*
 * Declares an input source that holds its own XMLURL and uses it both for the system id and to
 * open streams. The overloads differ in how the URL is supplied, in the character type of the ids
 * and in whether a public id is given.
 */
#ifndef TAVRIN_FRAMEWORK_URLINPUTSOURCE_HPP
#define TAVRIN_FRAMEWORK_URLINPUTSOURCE_HPP

#include <tavrin/framework/InputSource.hpp>
#include <tavrin/util/XMLURL.hpp>

namespace tavrinc_3_3 {

/// An entity located by a URL; its system id is the URL's full text.
class URLInputSource : public InputSource {
public:
    URLInputSource(const XMLURL& urlId, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // The public id goes to the base class only; it has no influence on the URL.
    URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId, const XMLCh* const publicId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const char* const systemId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const char* const systemId, const char* const publicId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~URLInputSource() override;

    /// Whatever XMLURL::makeNewStream gives.
    BinInputStream* makeStream() const override;

    // The reference points into this object and must not be used after the source is destroyed.
    const XMLURL& urlSrc() const { return fURL; }

private:
    XMLURL fURL;
};

}  // namespace tavrinc_3_3

#endif
