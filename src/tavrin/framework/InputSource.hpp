#ifndef TAVRIN_FRAMEWORK_INPUTSOURCE_HPP
#define TAVRIN_FRAMEWORK_INPUTSOURCE_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class BinInputStream;

/// Names an entity (system id, public id, optional forced encoding) and
/// makes a byte stream for it on demand. The strings are copies owned by
/// the source.
class InputSource : public XMemory {
public:
    virtual ~InputSource();

    /// A new stream owned by the caller, or null when the entity cannot be opened.
    virtual BinInputStream* makeStream() const = 0;

    virtual const XMLCh* getEncoding() const;
    virtual const XMLCh* getPublicId() const;
    virtual const XMLCh* getSystemId() const;
    /// Whether a missing entity is a fatal error (true by default).
    virtual bool getIssueFatalErrorIfNotFound() const;
    virtual void setEncoding(const XMLCh* const encodingStr);
    virtual void setPublicId(const XMLCh* const publicId);
    virtual void setSystemId(const XMLCh* const systemId);
    virtual void setIssueFatalErrorIfNotFound(const bool flag);

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    InputSource(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const XMLCh* const systemId, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const XMLCh* const systemId, const XMLCh* const publicId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// The char forms transcode through the local code page.
    InputSource(const char* const systemId, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const char* const systemId, const char* const publicId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    MemoryManager* const fMemoryManager;
    XMLCh* fEncoding;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    bool fFatalErrorIfNotFound;
};

}  // namespace tavrinc_3_3

#endif
