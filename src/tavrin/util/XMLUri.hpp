#ifndef TAVRIN_UTIL_XMLURI_HPP
#define TAVRIN_UTIL_XMLURI_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class XMLBuffer;

/// A URI reference after RFC 2396: scheme, user info, host and port or a
/// registry-based authority, path, query and fragment. Built from a text,
/// optionally resolved against a base URI. Construction and the setters
/// check their input and throw MalformedURLException.
///
/// The only virtual operation so far is the destructor; the serialization
/// operations (isSerializable, serialize, getProtoType) follow it once the
/// class takes part in grammar serialization.
class XMLUri : public XMemory {
public:
    XMLUri(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLUri(const XMLCh* const uriSpec, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// The text resolved against baseURI (which may be null).
    XMLUri(const XMLUri* const baseURI, const XMLCh* const uriSpec,
           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLUri(const XMLUri& toCopy);
    XMLUri& operator=(const XMLUri& toAssign);
    virtual ~XMLUri();

    /// The full text, built on demand.
    const XMLCh* getUriText() const;
    const XMLCh* getScheme() const { return fScheme; }
    const XMLCh* getUserInfo() const { return fUserInfo; }
    const XMLCh* getHost() const { return fHost; }
    /// -1 when there is none.
    int getPort() const { return fPort; }
    const XMLCh* getRegBasedAuthority() const { return fRegAuth; }
    const XMLCh* getPath() const { return fPath; }
    const XMLCh* getQueryString() const { return fQueryString; }
    const XMLCh* getFragment() const { return fFragment; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setScheme(const XMLCh* const newScheme);
    void setUserInfo(const XMLCh* const newUserInfo);
    void setHost(const XMLCh* const newHost);
    void setPort(int newPort);
    void setRegBasedAuthority(const XMLCh* const newRegAuth);
    /// Null clears path, query and fragment; a text may carry '?' query and
    /// '#' fragment parts.
    void setPath(const XMLCh* const newPath);
    void setQueryString(const XMLCh* const newQueryString);
    void setFragment(const XMLCh* const newFragment);

    /// True when every character is reserved, unreserved or part of an escape.
    static bool isURIString(const XMLCh* const uric);
    /// Checks a text as construction would, without throwing.
    static bool isValidURI(const XMLUri* const baseURI, const XMLCh* const uriStr, bool bAllowSpaces = false);
    static bool isValidURI(bool haveBaseURI, const XMLCh* const uriStr, bool bAllowSpaces = false);
    /// Copies the text into normalizedURI with each "%20" made a space.
    static void normalizeURI(const XMLCh* const systemURI, XMLBuffer& normalizedURI);

    static const XMLCh MARK_OR_RESERVED_CHARACTERS[];
    static const XMLCh RESERVED_CHARACTERS[];
    static const XMLCh MARK_CHARACTERS[];
    static const XMLCh SCHEME_CHARACTERS[];
    static const XMLCh USERINFO_CHARACTERS[];
    static const XMLCh REG_NAME_CHARACTERS[];
    static const XMLCh PATH_CHARACTERS[];

private:
    void initialize(const XMLUri* const baseURI, const XMLCh* const uriSpec);
    void copyFrom(const XMLUri& other);
    void cleanUp();
    void dropText() const;
    void buildFullText() const;

    int fPort;
    XMLCh* fScheme;
    XMLCh* fUserInfo;
    XMLCh* fHost;
    XMLCh* fRegAuth;
    XMLCh* fPath;
    XMLCh* fQueryString;
    XMLCh* fFragment;
    mutable XMLCh* fURIText;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
