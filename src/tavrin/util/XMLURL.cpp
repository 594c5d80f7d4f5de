#include <tavrin/util/XMLURL.hpp>

#include <tavrin/util/BinFileInputStream.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLNetAccessor.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

namespace {

struct ProtoEntry {
    const XMLCh* name;
    unsigned int defPort;
};

// Indexed by XMLURL::Protocols.
const ProtoEntry gProtocols[XMLURL::Protocols_Count] = {
    {u"file", 0},
    {u"http", 80},
    {u"ftp", 21},
    {u"https", 443},
};

inline bool isASCIIAlpha(XMLCh c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
inline bool isASCIIDigit(XMLCh c) { return c >= u'0' && c <= u'9'; }
inline bool isHexDigit(XMLCh c) {
    return isASCIIDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
inline unsigned int hexValue(XMLCh c) {
    if (c <= u'9') return unsigned(c - u'0');
    if (c >= u'a') return unsigned(c - u'a' + 10);
    return unsigned(c - u'A' + 10);
}
inline XMLCh asciiLower(XMLCh c) { return (c >= u'A' && c <= u'Z') ? XMLCh(c + (u'a' - u'A')) : c; }

// Reserved or unreserved characters of a URI.
inline bool isURIChar(XMLCh c) {
    if (isASCIIAlpha(c) || isASCIIDigit(c)) return true;
    switch (c) {
        // marks
        case u'-': case u'_': case u'.': case u'!': case u'~': case u'*': case u'\'': case u'(': case u')':
        // reserved
        case u';': case u'/': case u'?': case u':': case u'@': case u'&': case u'=': case u'+': case u'$':
        case u',': case u'[': case u']':
            return true;
        default:
            return false;
    }
}

// True when [b, e) holds only URI characters and well-formed escapes.
bool isURIRange(const XMLCh* b, const XMLCh* e) {
    for (const XMLCh* p = b; p < e; ++p) {
        if (*p == u'%') {
            if (e - p < 3 || !isHexDigit(p[1]) || !isHexDigit(p[2])) return false;
            p += 2;
        } else if (!isURIChar(*p)) {
            return false;
        }
    }
    return true;
}

XMLCh* copyRange(const XMLCh* b, const XMLCh* e, MemoryManager* const mm) {
    const XMLSize_t n = XMLSize_t(e - b);
    XMLCh* r = static_cast<XMLCh*>(mm->allocate((n + 1) * sizeof(XMLCh)));
    for (XMLSize_t i = 0; i < n; ++i) r[i] = b[i];
    r[n] = chNull;
    return r;
}

XMLURL::Protocols lookupRange(const XMLCh* b, const XMLCh* e) {
    const XMLSize_t n = XMLSize_t(e - b);
    for (int i = 0; i < XMLURL::Protocols_Count; ++i) {
        const XMLCh* name = gProtocols[i].name;
        XMLSize_t k = 0;
        while (k < n && name[k] && asciiLower(b[k]) == name[k]) ++k;
        if (k == n && !name[k]) return XMLURL::Protocols(i);
    }
    return XMLURL::UnknownProtocol;
}

void freeStr(XMLCh*& s, MemoryManager* const mm) {
    if (s) mm->deallocate(s);
    s = nullptr;
}

XMLCh* dup(const XMLCh* s, MemoryManager* const mm) { return s ? XMLString::replicate(s, mm) : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
//  Statics
// ---------------------------------------------------------------------------
XMLURL::Protocols XMLURL::lookupByName(const XMLCh* const protoName) {
    if (!protoName) return UnknownProtocol;
    return lookupRange(protoName, protoName + XMLString::stringLen(protoName));
}

bool XMLURL::parse(const XMLCh* const urlText, XMLURL& xmlURL) {
    XMLCh* errParam = nullptr;
    const XMLExcepts::Codes code = xmlURL.parseText(urlText, errParam);
    if (errParam) xmlURL.fMemoryManager->deallocate(errParam);
    if (code != XMLExcepts::NoError) {
        xmlURL.cleanUp();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
XMLURL::XMLURL(MemoryManager* const manager)
    : fMemoryManager(manager),
      fFragment(nullptr),
      fHost(nullptr),
      fPassword(nullptr),
      fPath(nullptr),
      fPortNum(0),
      fProtocol(UnknownProtocol),
      fQuery(nullptr),
      fUser(nullptr),
      fURLText(nullptr),
      fHasInvalidChar(false) {}

XMLURL::XMLURL(const XMLCh* const urlText, MemoryManager* const manager) : XMLURL(manager) {
    setURL(urlText);
}

XMLURL::XMLURL(const XMLCh* const baseURL, const XMLCh* const relativeURL, MemoryManager* const manager)
    : XMLURL(manager) {
    setURL(baseURL, relativeURL);
}

XMLURL::XMLURL(const XMLCh* const baseURL, const char* const relativeURL, MemoryManager* const manager)
    : XMLURL(manager) {
    XMLCh* rel = XMLString::transcode(relativeURL, fMemoryManager);
    ArrayJanitor<XMLCh> janRel(rel, fMemoryManager);
    setURL(baseURL, rel);
}

XMLURL::XMLURL(const XMLURL& baseURL, const XMLCh* const relativeURL) : XMLURL(baseURL.fMemoryManager) {
    setURL(baseURL, relativeURL);
}

XMLURL::XMLURL(const XMLURL& baseURL, const char* const relativeURL) : XMLURL(baseURL.fMemoryManager) {
    XMLCh* rel = XMLString::transcode(relativeURL, fMemoryManager);
    ArrayJanitor<XMLCh> janRel(rel, fMemoryManager);
    setURL(baseURL, rel);
}

XMLURL::XMLURL(const XMLURL& toCopy) : XMLURL(toCopy.fMemoryManager) { operator=(toCopy); }

XMLURL::~XMLURL() { cleanUp(); }

XMLURL& XMLURL::operator=(const XMLURL& toAssign) {
    if (this == &toAssign) return *this;
    cleanUp();
    try {
        fFragment = dup(toAssign.fFragment, fMemoryManager);
        fHost = dup(toAssign.fHost, fMemoryManager);
        fPassword = dup(toAssign.fPassword, fMemoryManager);
        fPath = dup(toAssign.fPath, fMemoryManager);
        fQuery = dup(toAssign.fQuery, fMemoryManager);
        fUser = dup(toAssign.fUser, fMemoryManager);
        fURLText = dup(toAssign.fURLText, fMemoryManager);
    } catch (...) {
        cleanUp();
        throw;
    }
    fPortNum = toAssign.fPortNum;
    fProtocol = toAssign.fProtocol;
    fHasInvalidChar = toAssign.fHasInvalidChar;
    return *this;
}

bool XMLURL::operator==(const XMLURL& toCompare) const {
    return XMLString::equals(getURLText(), toCompare.getURLText());
}

void XMLURL::cleanUp() {
    freeStr(fFragment, fMemoryManager);
    freeStr(fHost, fMemoryManager);
    freeStr(fPassword, fMemoryManager);
    freeStr(fPath, fMemoryManager);
    freeStr(fQuery, fMemoryManager);
    freeStr(fUser, fMemoryManager);
    freeStr(fURLText, fMemoryManager);
    fPortNum = 0;
    fProtocol = UnknownProtocol;
    fHasInvalidChar = false;
}

// ---------------------------------------------------------------------------
//  Getters
// ---------------------------------------------------------------------------
unsigned int XMLURL::getPortNum() const {
    if (fPortNum) return fPortNum;
    if (fProtocol == UnknownProtocol) return 0;
    return gProtocols[fProtocol].defPort;
}

const XMLCh* XMLURL::getProtocolName() const {
    if (fProtocol == UnknownProtocol)
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MissingProtocolPrefix, fMemoryManager);
    return gProtocols[fProtocol].name;
}

const XMLCh* XMLURL::getURLText() const {
    if (!fURLText) buildFullText();
    return fURLText;
}

void XMLURL::buildFullText() const {
    XMLCh portText[16];
    portText[0] = chNull;
    if (fPortNum) XMLString::binToText(fPortNum, portText, 15, 10, fMemoryManager);

    auto len = [](const XMLCh* s) { return s ? XMLString::stringLen(s) : XMLSize_t(0); };
    const XMLCh* protoName = fProtocol == UnknownProtocol ? nullptr : gProtocols[fProtocol].name;
    const XMLSize_t total = len(protoName) + 3 + len(fUser) + 1 + len(fPassword) + 1 + len(fHost) + 1 +
                            len(portText) + len(fPath) + 1 + len(fQuery) + 1 + len(fFragment) + 1;
    XMLCh* const out = static_cast<XMLCh*>(fMemoryManager->allocate(total * sizeof(XMLCh)));
    XMLCh* w = out;
    auto put = [&w](const XMLCh* s) {
        while (*s) *w++ = *s++;
    };
    if (protoName) {
        put(protoName);
        put(u"://");
    }
    if (fUser) {
        put(fUser);
        if (fPassword) {
            *w++ = u':';
            put(fPassword);
        }
        *w++ = u'@';
    }
    if (fHost) {
        put(fHost);
        if (fPortNum) {
            *w++ = u':';
            put(portText);
        }
    }
    if (fPath) put(fPath);
    if (fQuery) {
        *w++ = u'?';
        put(fQuery);
    }
    if (fFragment) {
        *w++ = u'#';
        put(fFragment);
    }
    *w = chNull;
    fURLText = out;
}

bool XMLURL::isRelative() const {
    if (fProtocol == UnknownProtocol) return true;
    if (!fPath || *fPath != u'/') return true;
    return false;
}

// ---------------------------------------------------------------------------
//  Parsing
// ---------------------------------------------------------------------------
XMLExcepts::Codes XMLURL::parseText(const XMLCh* const urlText, XMLCh*& errParam) {
    cleanUp();
    errParam = nullptr;
    if (!urlText || !*urlText) return XMLExcepts::MissingProtocolPrefix;

    const XMLCh* const textEnd = urlText + XMLString::stringLen(urlText);

    // '#' only introduces the fragment, so each side is checked on its own.
    {
        const XMLCh* hash = urlText;
        while (hash < textEnd && *hash != u'#') ++hash;
        fHasInvalidChar = !isURIRange(urlText, hash) || (hash < textEnd && !isURIRange(hash + 1, textEnd));
    }

    // "c:/..." and "c:\..." are DOS paths, not URLs.
    if (isASCIIAlpha(urlText[0]) && urlText[1] == u':' && (urlText[2] == u'/' || urlText[2] == u'\\'))
        return XMLExcepts::MissingProtocolPrefix;

    const XMLCh* p = urlText;
    while (*p && XMLChar1_0::isWhitespace(*p)) ++p;
    if (!*p) return XMLExcepts::MissingProtocolPrefix;

    // Protocol: the text before a ':' that comes before any '/'.
    {
        const XMLCh* q = p;
        while (*q && *q != u':' && *q != u'/') ++q;
        if (*q == u':') {
            const Protocols proto = lookupRange(p, q);
            if (proto == UnknownProtocol) {
                errParam = copyRange(p, q, fMemoryManager);
                return XMLExcepts::URLProtocolUnsupported;
            }
            fProtocol = proto;
            p = q + 1;
        }
    }

    // Authority.
    if (p[0] == u'/' && p[1] == u'/') {
        p += 2;
        const XMLCh* authEnd = p;
        while (*authEnd && *authEnd != u'/') ++authEnd;

        const XMLCh* hostStart = p;
        const XMLCh* at = nullptr;
        for (const XMLCh* k = p; k < authEnd; ++k)
            if (*k == u'@') at = k;
        if (at) {
            const XMLCh* colon = p;
            while (colon < at && *colon != u':') ++colon;
            if (colon > p) fUser = copyRange(p, colon, fMemoryManager);
            if (colon < at) fPassword = copyRange(colon + 1, at, fMemoryManager);
            hostStart = at + 1;
        }

        // The port follows the first ':' of the host; for a bracketed IPv6
        // literal, the first ':' after the closing bracket.
        const XMLCh* portSep = hostStart;
        if (portSep < authEnd && *portSep == u'[') {
            while (portSep < authEnd && *portSep != u']') ++portSep;
        }
        while (portSep < authEnd && *portSep != u':') ++portSep;
        if (portSep > hostStart) fHost = copyRange(hostStart, portSep, fMemoryManager);
        if (portSep < authEnd) {
            XMLCh* portText = copyRange(portSep + 1, authEnd, fMemoryManager);
            ArrayJanitor<XMLCh> janPort(portText, fMemoryManager);
            unsigned int port = 0;
            if (!XMLString::textToBin(portText, port, fMemoryManager) || port > 65535)
                return XMLExcepts::PortField16BitDecimalNumber;
            fPortNum = port;
        }
        p = authEnd;
    } else if (fProtocol == HTTPProtocol) {
        return XMLExcepts::DoubleSlashExpectedAfterProtocol;
    }

    if (!*p) {
        if (fHost) fPath = XMLString::replicate(u"/", fMemoryManager);
        return XMLExcepts::NoError;
    }

    const XMLCh* pathEnd = p;
    while (*pathEnd && *pathEnd != u'?' && *pathEnd != u'#') ++pathEnd;
    if (pathEnd > p) fPath = copyRange(p, pathEnd, fMemoryManager);
    p = pathEnd;
    if (*p == u'?') {
        ++p;
        const XMLCh* queryEnd = p;
        while (*queryEnd && *queryEnd != u'#') ++queryEnd;
        fQuery = copyRange(p, queryEnd, fMemoryManager);
        p = queryEnd;
    }
    if (*p == u'#') {
        ++p;
        fFragment = copyRange(p, textEnd, fMemoryManager);
    }
    return XMLExcepts::NoError;
}

void XMLURL::throwCode(XMLExcepts::Codes code, XMLCh* errParam) {
    cleanUp();
    ArrayJanitor<XMLCh> janParam(errParam, fMemoryManager);
    if (errParam) ThrowXMLwithMemMgr1(MalformedURLException, code, errParam, fMemoryManager);
    ThrowXMLwithMemMgr(MalformedURLException, code, fMemoryManager);
}

void XMLURL::setURL(const XMLCh* const urlText) {
    XMLCh* errParam = nullptr;
    const XMLExcepts::Codes code = parseText(urlText, errParam);
    if (code != XMLExcepts::NoError) throwCode(code, errParam);
}

void XMLURL::setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL) {
    setURL(relativeURL);
    if (isRelative() && baseURL && *baseURL) {
        XMLURL basePart(fMemoryManager);
        if (!parse(baseURL, basePart) || !conformTo(basePart))
            throwCode(XMLExcepts::BasePartOfURLCannotBeRelative, nullptr);
    }
}

void XMLURL::setURL(const XMLURL& baseURL, const XMLCh* const relativeURL) {
    setURL(relativeURL);
    if (isRelative() && !conformTo(baseURL)) throwCode(XMLExcepts::BasePartOfURLCannotBeRelative, nullptr);
}

bool XMLURL::setURL(const XMLCh* const baseURL, const XMLCh* const relativeURL, XMLURL& xmlURL) {
    if (!parse(relativeURL, xmlURL)) return false;
    if (xmlURL.isRelative() && baseURL && *baseURL) {
        XMLURL basePart(xmlURL.fMemoryManager);
        if (!parse(baseURL, basePart) || !xmlURL.conformTo(basePart)) {
            xmlURL.cleanUp();
            return false;
        }
    }
    return true;
}

void XMLURL::makeRelativeTo(const XMLCh* const baseURLText) {
    if (!isRelative()) return;
    XMLURL baseURL(baseURLText, fMemoryManager);
    if (!conformTo(baseURL)) throwCode(XMLExcepts::BasePartOfURLCannotBeRelative, nullptr);
}

void XMLURL::makeRelativeTo(const XMLURL& baseURL) {
    if (!isRelative()) return;
    if (!conformTo(baseURL)) throwCode(XMLExcepts::BasePartOfURLCannotBeRelative, nullptr);
}

bool XMLURL::conformTo(const XMLURL& baseURL) {
    if (baseURL.isRelative()) return false;
    freeStr(fURLText, fMemoryManager);

    // A reference to a fragment of the base document.
    if (fProtocol == UnknownProtocol && !fHost && !fPath && fFragment) {
        fProtocol = baseURL.fProtocol;
        fPortNum = baseURL.fPortNum;
        fHost = dup(baseURL.fHost, fMemoryManager);
        fUser = dup(baseURL.fUser, fMemoryManager);
        fPassword = dup(baseURL.fPassword, fMemoryManager);
        fPath = dup(baseURL.fPath, fMemoryManager);
        return true;
    }

    // A URL with a protocol of its own stays as it is.
    if (fProtocol != UnknownProtocol) return true;
    fProtocol = baseURL.fProtocol;

    if (fProtocol != FileProtocol && (fHost || !baseURL.fHost)) return true;

    // A network-path reference ("//host/...") keeps its own host.
    if (baseURL.fHost && !fHost) {
        fHost = dup(baseURL.fHost, fMemoryManager);
        freeStr(fUser, fMemoryManager);
        freeStr(fPassword, fMemoryManager);
        fUser = dup(baseURL.fUser, fMemoryManager);
        fPassword = dup(baseURL.fPassword, fMemoryManager);
        fPortNum = baseURL.fPortNum;
    }

    const bool hadPath = fPath != nullptr;
    if (!(fPath && *fPath == u'/') && baseURL.fPath) {
        XMLCh* woven = XMLPlatformUtils::weavePaths(baseURL.fPath, fPath, fMemoryManager);
        freeStr(fPath, fMemoryManager);
        fPath = woven;
    }
    if (!hadPath && !fQuery) {
        fQuery = dup(baseURL.fQuery, fMemoryManager);
        if (!fFragment) fFragment = dup(baseURL.fFragment, fMemoryManager);
    }
    return true;
}

// ---------------------------------------------------------------------------
//  Opening
// ---------------------------------------------------------------------------
BinInputStream* XMLURL::makeNewStream() const {
    if (fProtocol != FileProtocol || (fHost && XMLString::compareIStringASCII(fHost, XMLUni::fgLocalHostString))) {
        if (XMLPlatformUtils::fgNetAccessor) return XMLPlatformUtils::fgNetAccessor->makeNew(*this);
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::UnsupportedProtocolURL, fMemoryManager);
    }
    if (!fPath) return nullptr;

    // Decode the escapes of the path into single units. "%00" is refused: a
    // NUL would silently cut the name handed to the file manager.
    const XMLSize_t len = XMLString::stringLen(fPath);
    XMLCh* const decoded = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janDecoded(decoded, fMemoryManager);
    XMLSize_t w = 0;
    for (XMLSize_t r = 0; r < len; ++r) {
        if (fPath[r] != u'%') {
            decoded[w++] = fPath[r];
            continue;
        }
        unsigned int value = 0;
        bool ok = (len - r >= 3) && isHexDigit(fPath[r + 1]) && isHexDigit(fPath[r + 2]);
        if (ok) {
            value = hexValue(fPath[r + 1]) * 16 + hexValue(fPath[r + 2]);
            ok = value != 0;
        }
        if (!ok) {
            const XMLSize_t seqEnd = (len - r >= 3) ? r + 3 : len;
            XMLCh seq[4];
            XMLSize_t k = 0;
            for (XMLSize_t i = r; i < seqEnd; ++i) seq[k++] = fPath[i];
            seq[k] = chNull;
            ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::ContainsInvalidEscapeSequence, fPath, seq,
                                fMemoryManager);
        }
        decoded[w++] = XMLCh(value);
        r += 2;
    }
    decoded[w] = chNull;

    BinFileInputStream* stream = new (fMemoryManager) BinFileInputStream(decoded, fMemoryManager);
    if (!stream->getIsOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

}  // namespace tavrinc_3_3
