#ifndef TAVRIN_UTIL_XMLNETACCESSOR_HPP
#define TAVRIN_UTIL_XMLNETACCESSOR_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class BinInputStream;
class XMLURL;

/// Optional details of an HTTP request made through a net accessor.
struct XMLNetHTTPInfo {
    enum HTTPMethod { GET, PUT, POST };

    XMLNetHTTPInfo()
        : fHTTPMethod(GET), fHeaders(nullptr), fHeadersLen(0), fPayload(nullptr), fPayloadLen(0) {}

    HTTPMethod fHTTPMethod;
    /// Extra request header lines, each ending in CR LF.
    const char* fHeaders;
    XMLSize_t fHeadersLen;
    /// Request body for PUT and POST.
    const char* fPayload;
    XMLSize_t fPayloadLen;
};

/// Hook through which URLs that are not local files are opened. The library
/// has no network code: an application that wants remote entities installs
/// an accessor in XMLPlatformUtils::fgNetAccessor, which then owns it and
/// deletes it at XMLPlatformUtils::Terminate.
class XMLNetAccessor : public XMemory {
public:
    virtual ~XMLNetAccessor() {}

    /// A new stream on the URL's content, owned by the caller.
    virtual BinInputStream* makeNew(const XMLURL& urlSource,
                                    const XMLNetHTTPInfo* httpInfo = nullptr) = 0;
    /// A name identifying the accessor.
    virtual const XMLCh* getId() const = 0;

protected:
    XMLNetAccessor() {}

private:
    XMLNetAccessor(const XMLNetAccessor&) = delete;
    XMLNetAccessor& operator=(const XMLNetAccessor&) = delete;
};

}  // namespace tavrinc_3_3

#endif
