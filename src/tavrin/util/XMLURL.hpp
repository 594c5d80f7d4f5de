#ifndef TAVRIN_UTIL_XMLURL_HPP
#define TAVRIN_UTIL_XMLURL_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLExcepts.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class BinInputStream;

/// A URL that locates an entity: protocol, user, password, host, port,
/// path, query and fragment. Only local file URLs open without a net
/// accessor (XMLPlatformUtils::fgNetAccessor).
class XMLURL : public XMemory {
public:
    enum Protocols {
        FileProtocol,
        HTTPProtocol,
        FTPProtocol,
        HTTPSProtocol,
        Protocols_Count,
        UnknownProtocol = 5
    };

    /// The protocol with this scheme name (ASCII case-insensitive), or UnknownProtocol.
    static Protocols lookupByName(const XMLCh* const protoName);
    /// Parses text into out; false where setURL(text) would throw.
    static bool parse(const XMLCh* const urlText, XMLURL& xmlURL);

    XMLURL(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLCh* const urlText, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLCh* const baseURL, const XMLCh* const relativeURL,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLCh* const baseURL, const char* const relativeURL,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLURL(const XMLURL& baseURL, const XMLCh* const relativeURL);
    XMLURL(const XMLURL& baseURL, const char* const relativeURL);
    XMLURL(const XMLURL& toCopy);
    virtual ~XMLURL();

    XMLURL& operator=(const XMLURL& toAssign);
    /// Compares the full texts.
    bool operator==(const XMLURL& toCompare) const;
    bool operator!=(const XMLURL& toCompare) const { return !operator==(toCompare); }

    const XMLCh* getFragment() const { return fFragment; }
    const XMLCh* getHost() const { return fHost; }
    const XMLCh* getPassword() const { return fPassword; }
    const XMLCh* getPath() const { return fPath; }
    /// The explicit port, else the protocol's default (0 when unknown).
    unsigned int getPortNum() const;
    Protocols getProtocol() const { return fProtocol; }
    /// The scheme name; throws MalformedURLException for an unknown protocol.
    const XMLCh* getProtocolName() const;
    const XMLCh* getQuery() const { return fQuery; }
    /// The full text, built on first use and kept until the URL changes.
    const XMLCh* getURLText() const;
    const XMLCh* getUser() const { return fUser; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setURL(const XMLCh* const urlText);
    void setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL);
    void setURL(const XMLURL& baseURL, const XMLCh* const relativeURL);
    /// The non-throwing form: false when the text or the base is unusable.
    bool setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL, XMLURL& xmlURL);

    /// True for an unknown protocol, no path, or a path not starting with '/'.
    bool isRelative() const;
    /// True when the text was not made only of URI characters.
    bool hasInvalidChar() const { return fHasInvalidChar; }
    void makeRelativeTo(const XMLCh* const baseURLText);
    void makeRelativeTo(const XMLURL& baseURL);
    /// A new stream on the URL's content (owned by the caller), or null when
    /// a local file does not open.
    BinInputStream* makeNewStream() const;

private:
    void cleanUp();
    // Parses urlText into this URL. Returns NoError, or the code to raise;
    // for an unknown protocol, errParam receives a copy of its name.
    XMLExcepts::Codes parseText(const XMLCh* const urlText, XMLCh*& errParam);
    // Resolves this (relative) URL against base; false for a relative base.
    bool conformTo(const XMLURL& baseURL);
    void throwCode(XMLExcepts::Codes code, XMLCh* errParam);
    void buildFullText() const;

    MemoryManager* fMemoryManager;
    XMLCh* fFragment;
    XMLCh* fHost;
    XMLCh* fPassword;
    XMLCh* fPath;
    unsigned int fPortNum;
    Protocols fProtocol;
    XMLCh* fQuery;
    XMLCh* fUser;
    mutable XMLCh* fURLText;
    bool fHasInvalidChar;
};

}  // namespace tavrinc_3_3

#endif
