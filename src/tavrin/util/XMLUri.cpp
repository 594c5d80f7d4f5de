/*
 * Parses, checks, resolves, edits and prints URI references. parseURI splits trimmed text into
 * Parts, whose Ranges point into the caller's text; initialize copies them into strings owned by
 * the object and, given a base, fills in what the reference left out. A refusal travels back as a
 * Failure, which raise turns into a MalformedURLException and isValidURI simply reports as false.
 * Setters check a new value, swap it in and drop the cached text in fURIText, which getUriText
 * rebuilds on demand. A host and a registry-based authority exclude each other.
 */
#include <tavrin/util/XMLUri.hpp>

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MalformedURLException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/NumberFormatException.hpp>
#include <tavrin/util/XMLChar1_0.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

// The checks in this file read gChars and not these strings, so a change to a character set has to
// be made in both places.
const XMLCh XMLUri::MARK_OR_RESERVED_CHARACTERS[] = u"-_.!~*'();/?:@&=+$,[]";
const XMLCh XMLUri::RESERVED_CHARACTERS[] = u";/?:@&=+$,[]";
const XMLCh XMLUri::MARK_CHARACTERS[] = u"-_.!~*'()";
const XMLCh XMLUri::SCHEME_CHARACTERS[] = u"+-.";
const XMLCh XMLUri::USERINFO_CHARACTERS[] = u";:&=+$.";
const XMLCh XMLUri::REG_NAME_CHARACTERS[] = u"$,;:@&=+";
const XMLCh XMLUri::PATH_CHARACTERS[] = u";/:@&=+$,";

namespace {

// ---------------------------------------------------------------------------
//  Character classes of the ASCII range
// ---------------------------------------------------------------------------
enum CharClass : unsigned char {
    // The eight flags fill an unsigned char; a ninth would need a wider type here, in
    // CharTable::bits and in the cls parameters.
    kUnreserved = 0x01,  // letters, digits, marks
    // Includes '[' and ']', so brackets pass in a query, a fragment or an opaque part, but not in
    // a path checked with kPath.
    kReserved = 0x02,
    kScheme = 0x04,      // letters, digits, "+-."
    kUserInfo = 0x08,    // unreserved and ";:&=+$."
    kRegName = 0x10,     // unreserved and "$,;:@&=+"
    kPath = 0x20,        // unreserved and ";/:@&=+$,"
    kAlpha = 0x40,
    kHex = 0x80,
};

struct CharTable {
    unsigned char bits[128];

    // Adds the flag to what is already there, so a character may appear in several lists: '.' ends
    // up with kUnreserved from the marks and kScheme from "+-.".
    constexpr void mark(const char* chars, unsigned char bit) {
        for (const char* c = chars; *c; ++c) bits[static_cast<unsigned char>(*c)] |= bit;
    }

    // Runs at compile time for gChars. 'f' gets kAlpha, kHex and the component flags, '7' the same
    // without kAlpha. '%' gets no flag, which is why checkChars handles escapes itself.
    constexpr CharTable() : bits{} {
        for (int c = 0; c < 128; ++c) {
            const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            if (alpha) bits[c] |= kAlpha;
            if (alpha || digit) bits[c] |= kUnreserved | kScheme | kUserInfo | kRegName | kPath;
            if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) bits[c] |= kHex;
        }
        mark("-_.!~*'()", kUnreserved | kUserInfo | kRegName | kPath);
        mark(";/?:@&=+$,[]", kReserved);
        mark("+-.", kScheme);
        mark(";:&=+$.", kUserInfo);
        mark("$,;:@&=+", kRegName);
        mark(";/:@&=+$,", kPath);
    }
};

constexpr CharTable gChars;

// cls may combine several flags, and one match is enough. The test against 128 must come first,
// because it keeps other characters from indexing past the table; letters outside ASCII belong to
// no class.
inline bool is(XMLCh c, unsigned char cls) { return c < 128 && (gChars.bits[c] & cls) != 0; }
inline bool isDigit(XMLCh c) { return c >= u'0' && c <= u'9'; }
inline bool isAlnum(XMLCh c) { return is(c, kAlpha) || isDigit(c); }

struct Range {
    const XMLCh* b = nullptr;
    const XMLCh* e = nullptr;
    bool present() const { return b != nullptr; }
    XMLSize_t len() const { return XMLSize_t(e - b); }
};

inline Range range(const XMLCh* b, const XMLCh* e) {
    Range r;
    r.b = b;
    r.e = e;
    return r;
}

// Component names used in messages.
const XMLCh kParameters[] = u"parameters";
const XMLCh kScheme_[] = u"scheme";
const XMLCh kPath_[] = u"path";
const XMLCh kQuery_[] = u"query";
const XMLCh kFragment_[] = u"fragment";
const XMLCh kUserInfo_[] = u"userinfo";
const XMLCh kHost_[] = u"host";
const XMLCh kPort_[] = u"port";
const XMLCh kRegName_[] = u"RegName";

// Why a text was refused: a message code, the component it names and the
// offending text.
struct Failure {
    XMLExcepts::Codes code = XMLExcepts::NoError;
    // Null for a message without a component name; raise chooses the number of message arguments
    // from this.
    const XMLCh* what = nullptr;
    // Points into the refused text and is not null-terminated, so raise copies it before building
    // the message.
    Range text;
};

// Returns false in every case, so a check can record the reason and give up in one return
// statement.
inline bool fail(Failure& f, XMLExcepts::Codes code, const XMLCh* what, Range text = Range()) {
    f.code = code;
    f.what = what;
    f.text = text;
    return false;
}

// Returns e when c does not occur, so the result also serves as the end of the piece before the
// delimiter.
const XMLCh* find(const XMLCh* b, const XMLCh* e, XMLCh c) {
    while (b < e && *b != c) ++b;
    return b;
}

// ---------------------------------------------------------------------------
//  Component checks
// ---------------------------------------------------------------------------

// Checks that [b, e) holds only characters of cls (or spaces when allowed)
// and well-formed escapes.
bool checkChars(const XMLCh* b, const XMLCh* e, unsigned char cls, bool allowSpaces, const XMLCh* what,
                Failure& f) {
    for (const XMLCh* p = b; p < e; ++p) {
        if (*p == u'%') {
            // The length test comes first, so p[1] and p[2] are read only inside the range. A
            // final "%4" is reported as "%4", and "%4G1" as "%4G".
            if (e - p < 3 || !is(p[1], kHex) || !is(p[2], kHex))
                return fail(f, XMLExcepts::ContainsInvalidEscapeSequence, what, range(p, e - p < 3 ? e : p + 3));
            // Together with the loop's own step this passes the whole escape: in "a%20b", p goes
            // from index 1 to index 4.
            p += 2;
        } else if (!is(*p, cls) && !(allowSpaces && *p == u' ')) {
            return fail(f, XMLExcepts::ContainsInvalidCharacter, what, range(p, p + 1));
        }
    }
    return true;
}

// An empty range passes, so callers that need at least one character test for that themselves.
inline bool charsOK(const XMLCh* b, const XMLCh* e, unsigned char cls) {
    Failure ignored;
    return checkChars(b, e, cls, false, nullptr, ignored);
}

bool isConformantScheme(const XMLCh* b, const XMLCh* e) {
    // The first character must be a letter, the rest may also be digits or "+-.": "a+b" passes,
    // "1a" does not.
    if (b == e || !is(*b, kAlpha)) return false;
    for (const XMLCh* p = b + 1; p < e; ++p)
        if (!is(*p, kScheme)) return false;
    return true;
}

bool isIPv4(const XMLCh* b, const XMLCh* e) {
    int parts = 0;
    const XMLCh* p = b;
    for (;;) {
        // Up to four digits are read, one more than allowed, so "1234" is recognised as too long
        // while value stays far from overflow. A missing number, as after the last dot of
        // "1.2.3.", gives zero digits and is refused.
        const XMLCh* q = p;
        unsigned int value = 0;
        while (q < e && isDigit(*q) && q - p < 4) value = value * 10 + unsigned(*q++ - u'0');
        const XMLSize_t digits = XMLSize_t(q - p);
        if (digits == 0 || digits > 3 || value > 255) return false;
        ++parts;
        if (q == e) break;
        if (*q != u'.') return false;
        p = q + 1;
    }
    // The loop does not limit the number of parts, so "1.2.3" and "1.2.3.4.5" are both refused
    // here.
    return parts == 4;
}

// The text between the brackets of an IPv6 reference.
bool isIPv6(const XMLCh* b, const XMLCh* e) {
    if (b == e) return false;
    int groups = 0;
    bool compressed = false;
    const XMLCh* p = b;
    // A leading colon is valid only as part of "::". Both colons are consumed here, so the loop
    // below starts at a group; "::" alone is complete.
    if (*p == u':') {
        if (e - p < 2 || p[1] != u':') return false;
        compressed = true;
        p += 2;
        if (p == e) return true;
    }
    for (;;) {
        const XMLCh* tok = p;
        bool dotted = false;
        while (p < e && *p != u':') {
            if (*p == u'.') dotted = true;
            ++p;
        }
        if (dotted) {
            // an IPv4 address takes the place of the last two groups
            if (p != e || !isIPv4(tok, p)) return false;
            groups += 2;
            break;
        }
        // An empty token means a colon too many: in "1:::2" the "::" is consumed first and the
        // third colon then starts a token of length 0.
        if (p == tok || p - tok > 4) return false;
        for (const XMLCh* k = tok; k < p; ++k)
            if (!is(*k, kHex)) return false;
        ++groups;
        if (p == e) break;
        ++p;  // ':'
        // A second colon marks the compressed run, allowed once and also at the end, so "1::"
        // passes. A single trailing colon, as in "1:", is refused.
        if (p < e && *p == u':') {
            if (compressed) return false;
            compressed = true;
            ++p;
            if (p == e) break;
        } else if (p == e) {
            return false;
        }
        if (groups > 8) return false;
    }
    // The "::" must stand for at least one group, so at most 7 may be written out; without it
    // there must be exactly 8.
    return compressed ? groups <= 7 : groups == 8;
}

// Chooses the kind of host: brackets mean IPv6, a last label starting with a digit means IPv4,
// anything else must be a host name of dot-separated labels.
bool isWellFormedAddress(const XMLCh* b, const XMLCh* e) {
    if (b == e) return false;
    if (*b == u'[') return e - b >= 2 && e[-1] == u']' && isIPv6(b + 1, e - 1);
    if (*b == u'.' || *b == u'-' || e[-1] == u'-') return false;

    // One trailing dot is allowed; the last label decides the kind of address.
    const XMLCh* end = (e[-1] == u'.') ? e - 1 : e;
    if (end == b) return false;
    const XMLCh* lastLabel = end;
    while (lastLabel > b && lastLabel[-1] != u'.') --lastLabel;
    // Reading *lastLabel stays in range even for an empty last label: it then points at the
    // trailing dot that was cut off. "1.example" goes on as a name, while "a.1b" must be IPv4 and
    // fails.
    if (isDigit(*lastLabel)) return isIPv4(b, end);

    // The limit of 255 includes the trailing dot, since it measures up to e and not to end.
    if (e - b > 255) return false;
    XMLSize_t labelLen = 0;
    XMLCh prev = 0;
    for (const XMLCh* p = b; p < end; ++p) {
        const XMLCh c = *p;
        if (c == u'.') {
            // A dot closes a label, which must be non-empty and end in a letter or digit, so
            // "a..b" and "a-.b" are refused.
            if (labelLen == 0 || !isAlnum(prev)) return false;
            labelLen = 0;
        } else if (isAlnum(c) || c == u'-') {
            if (labelLen == 0 && !isAlnum(c)) return false;
            if (++labelLen > 63) return false;
        } else {
            return false;
        }
        prev = c;
    }
    // No dot inside the loop closes the last label, so its end is checked here.
    return labelLen > 0 && isAlnum(prev);
}

// The test for emptiness is needed because charsOK accepts an empty range.
inline bool isValidRegName(const XMLCh* b, const XMLCh* e) { return b < e && charsOK(b, e, kRegName); }

// ---------------------------------------------------------------------------
//  Parsing
// ---------------------------------------------------------------------------
struct Parts {
    Range scheme;
    bool hasAuthority = false;
    bool serverBased = false;
    Range userInfo;
    Range host;
    int port = -1;
    // The whole authority text when it is not a valid server form but passes as a registry name;
    // absent otherwise.
    Range regAuth;
    Range path;
    Range query;
    Range fragment;
};

// The port text after a host: digits only, at most 65535. Empty means none.
bool parsePort(const XMLCh* b, const XMLCh* e, int& port, MemoryManager* const manager) {
    port = -1;
    if (b == e) return true;
    // Ten digits and the terminator fill the buffer below exactly.
    if (e - b > 10) return false;
    XMLCh digits[11];
    XMLSize_t n = 0;
    for (const XMLCh* p = b; p < e; ++p) {
        // parseInt would also take signs and surrounding spaces
        if (!isDigit(*p)) return false;
        digits[n++] = *p;
    }
    digits[n] = chNull;
    // Ten digits can exceed a 32-bit int. A NumberFormatException becomes an ordinary refusal
    // here, so parseAuthority can still try the registry form.
    try {
        port = XMLString::parseInt(digits, manager);
    } catch (const NumberFormatException&) {
        port = -1;
        return false;
    }
    return port <= 65535;
}

// Tries userinfo@host:port first and falls back to a registry name over the whole text. "a_b" is
// no host name because of the underscore, yet passes as a registry name. Only when both forms fail
// is a Failure recorded.
bool parseAuthority(const XMLCh* b, const XMLCh* e, Parts& out, MemoryManager* const manager, Failure& f) {
    const XMLCh* hostStart = b;
    Range userInfo;
    const XMLCh* at = find(b, e, u'@');
    if (at < e) {
        userInfo = range(b, at);
        hostStart = at + 1;
    }

    const XMLCh* hostEnd;
    bool ok = true;
    if (hostStart < e && *hostStart == u'[') {
        const XMLCh* close = find(hostStart, e, u']');
        if (close == e) {
            hostEnd = e;
            ok = false;
        } else {
            hostEnd = close + 1;
            // After the closing bracket only a port may follow, so "[::1]x" is not a server form.
            if (hostEnd < e && *hostEnd != u':') ok = false;
        }
    } else {
        hostEnd = find(hostStart, e, u':');
    }

    int port = -1;
    // A bad port does not refuse the URI by itself: "h:99999" fails here but passes the registry
    // check, which allows ':' and digits.
    if (ok && hostEnd < e) ok = parsePort(hostEnd + 1, e, port, manager);
    ok = ok && hostStart < hostEnd && isWellFormedAddress(hostStart, hostEnd);
    ok = ok && (!userInfo.present() || charsOK(userInfo.b, userInfo.e, kUserInfo));
    // out is written only after all server checks have passed, so the fallback below finds no
    // half-filled host or port.
    if (ok) {
        out.serverBased = true;
        out.userInfo = userInfo;
        out.host = range(hostStart, hostEnd);
        out.port = port;
        return true;
    }
    if (isValidRegName(b, e)) {
        out.regAuth = range(b, e);
        return true;
    }
    return fail(f, XMLExcepts::NotConformant, kRegName_, range(b, e));
}

// Path, then '?' query, then '#' fragment.
bool parsePathQueryFragment(const XMLCh* p, const XMLCh* e, bool hasScheme, bool allowSpaces, Parts& out,
                            Failure& f) {
    const XMLCh* pathEnd = p;
    while (pathEnd < e && *pathEnd != u'?' && *pathEnd != u'#') ++pathEnd;
    // The opaque part of an absolute URI allows every URI character.
    const bool opaque = hasScheme && pathEnd > p && *p != u'/';
    // With a scheme and no leading '/', as in "urn:a[1]", brackets are allowed; in "/a[1]" they
    // are refused.
    if (!checkChars(p, pathEnd, opaque ? (kReserved | kUnreserved) : kPath, allowSpaces, kPath_, f))
        return false;
    // Set even when the path is empty, so a successful parse leaves it present.
    out.path = range(p, pathEnd);
    p = pathEnd;

    if (p < e && *p == u'?') {
        const XMLCh* queryEnd = find(p + 1, e, u'#');
        if (!checkChars(p + 1, queryEnd, kReserved | kUnreserved, allowSpaces, kQuery_, f)) return false;
        // A lone '?' gives a present, empty query, and the '?' is written again by buildFullText.
        // Further '?' characters belong to the query.
        out.query = range(p + 1, queryEnd);
        p = queryEnd;
    }
    if (p < e && *p == u'#') {
        if (!checkChars(p + 1, e, kReserved | kUnreserved, allowSpaces, kFragment_, f)) return false;
        // Unlike the query, an empty fragment counts as absent, so "a#" gives the same parts as
        // "a". A second '#' has been refused by checkChars, as '#' is in no class.
        if (p + 1 < e) out.fragment = range(p + 1, e);
    }
    return true;
}

// Splits the trimmed, non-empty text [b, e) into its parts and checks them.
bool parseURI(const XMLCh* b, const XMLCh* e, bool haveBase, bool allowSpaces, Parts& out,
              MemoryManager* const manager, Failure& f) {
    const XMLCh* p = b;

    // A scheme ends at the first ':', unless a '/', '?' or '#' comes first.
    const XMLCh* colon = b;
    while (colon < e && *colon != u':' && *colon != u'/' && *colon != u'?' && *colon != u'#') ++colon;
    if (colon < e && *colon == u':' && colon > b) {
        // Text before such a colon must be a scheme even when there is a base: "1a:b" is refused,
        // not read as a relative path.
        if (!isConformantScheme(b, colon)) return fail(f, XMLExcepts::NotConformant, kScheme_, range(b, colon));
        out.scheme = range(b, colon);
        p = colon + 1;
        // A scheme needs something after it: "http:" and "http:#x" are refused, while "http:?q"
        // gets past this test.
        if (p == e || *p == u'#') return fail(f, XMLExcepts::UnableConstructURINULLEmpty, kPath_);
    } else if ((colon < e && colon == b && *colon == u':') || (!haveBase && *b != u'#')) {
        // Reached for a leading ':' and, without a base, for text that has no scheme and does not
        // start with '#'. So "a/b" needs a base, but "#x" does not.
        return fail(f, XMLExcepts::NoSchemeFoundURI, nullptr);
    }

    if (e - p >= 2 && p[0] == u'/' && p[1] == u'/') {
        p += 2;
        const XMLCh* authEnd = p;
        while (authEnd < e && *authEnd != u'/' && *authEnd != u'?' && *authEnd != u'#') ++authEnd;
        out.hasAuthority = true;
        if (authEnd == p) {
            out.serverBased = true;
            out.host = range(p, p);
        } else if (!parseAuthority(p, authEnd, out, manager, f)) {
            return false;
        }
        p = authEnd;
    }

    // After an authority, p stands at '/', '?', '#' or the end, so such a URI is never treated as
    // opaque.
    return parsePathQueryFragment(p, e, out.scheme.present(), allowSpaces, out, f);
}

// Narrows the text to [b, e) without copying. Null text gives two null pointers, so callers handle
// null, empty and blank text with the single test b == e.
void trimmed(const XMLCh* text, const XMLCh*& b, const XMLCh*& e) {
    b = text;
    e = text ? text + XMLString::stringLen(text) : text;
    if (!text) return;
    while (b < e && XMLChar1_0::isWhitespace(*b)) ++b;
    while (e > b && XMLChar1_0::isWhitespace(e[-1])) --e;
}

// The caller owns the result and must free it with the same manager. An empty or absent range
// gives an allocated empty string, not null.
XMLCh* copyRange(const Range& r, MemoryManager* const mm) {
    const XMLSize_t n = r.len();
    XMLCh* s = static_cast<XMLCh*>(mm->allocate((n + 1) * sizeof(XMLCh)));
    for (XMLSize_t i = 0; i < n; ++i) s[i] = r.b[i];
    s[n] = chNull;
    return s;
}

XMLCh* dup(const XMLCh* s, MemoryManager* const mm) { return s ? XMLString::replicate(s, mm) : nullptr; }

// Resetting the pointer makes a second call harmless, which lets cleanUp run repeatedly on one
// object.
void freeStr(XMLCh*& s, MemoryManager* const mm) {
    if (s) mm->deallocate(s);
    s = nullptr;
}

// Takes ownership of with. Callers build the new string first, so an allocation failure leaves the
// old one in place.
void replaceStr(XMLCh*& s, XMLCh* with, MemoryManager* const mm) {
    freeStr(s, mm);
    s = with;
}

[[noreturn]] void raise(const Failure& f, MemoryManager* const mm) {
    XMLCh* text = f.text.present() ? copyRange(f.text, mm) : nullptr;
    // Frees the copied text while the exception leaves this function.
    ArrayJanitor<XMLCh> janText(text, mm);
    if (f.what && text) ThrowXMLwithMemMgr2(MalformedURLException, f.code, f.what, text, mm);
    if (f.what) ThrowXMLwithMemMgr1(MalformedURLException, f.code, f.what, mm);
    ThrowXMLwithMemMgr(MalformedURLException, f.code, mm);
}

// Whether buf (of length len) holds s at pos.
inline bool at(const XMLCh* buf, XMLSize_t len, XMLSize_t pos, const char16_t* s) {
    for (XMLSize_t k = 0; s[k]; ++k)
        if (pos + k >= len || buf[pos + k] != s[k]) return false;
    return true;
}

inline void erase(XMLCh* buf, XMLSize_t& len, XMLSize_t from, XMLSize_t to) {
    // The added 1 moves the terminator too. Erasing [2, 4) from "a/./b" leaves "a/b" and reduces
    // the caller's len from 5 to 3.
    XMLString::moveChars(buf + from, buf + to, len - to + 1);
    len -= to - from;
}

inline bool isDotDot(const XMLCh* buf, XMLSize_t from, XMLSize_t to) {
    return to - from == 2 && buf[from] == u'.' && buf[from + 1] == u'.';
}

// Start of the segment that ends at end (after the nearest '/' before it).
inline XMLSize_t segmentStart(const XMLCh* buf, XMLSize_t end) {
    while (end > 0 && buf[end - 1] != u'/') --end;
    return end;
}

// Removes "." and "segment/.." steps from a merged path, in place.
void removeDotSegments(XMLCh* buf, XMLSize_t len) {
    // every "/./" becomes "/"
    for (XMLSize_t i = 0; i + 2 < len;) {
        // After an erase, i stays put, because the remaining '/' may start another match, as in
        // "a/././b".
        if (at(buf, len, i, u"/./")) erase(buf, len, i + 1, i + 3);
        else ++i;
    }
    // a final "/." loses its "."
    if (len >= 2 && at(buf, len, len - 2, u"/.")) erase(buf, len, len - 1, len);

    // "segment/../" goes away, segment being anything but ".."
    XMLSize_t from = 1;
    for (;;) {
        // The search starts at index 1 because a "/../" at index 0 has no segment before it; such
        // a leading step stays in the path.
        XMLSize_t idx = from;
        while (idx + 4 <= len && !at(buf, len, idx, u"/../")) ++idx;
        if (idx + 4 > len) break;
        const XMLSize_t seg = segmentStart(buf, idx);
        if (isDotDot(buf, seg, idx)) {
            // A ".." cannot be cancelled by the one after it, so "../../x" keeps both and the
            // search moves on.
            from = idx + 1;
        } else {
            // In "/a/b/../c", idx is 4 and seg is 3; erasing [3, 8) leaves "/a/c".
            erase(buf, len, seg, idx + 4);
            // The erase can create a match further left: "a/b/../../c" becomes "a/../c", with the
            // next match at index 1.
            from = 1;
        }
    }

    // a final "segment/.." goes too, keeping the '/' before the segment
    if (len >= 4 && at(buf, len, len - 3, u"/..")) {
        const XMLSize_t idx = len - 3;
        const XMLSize_t seg = segmentStart(buf, idx);
        // "/a/b/.." becomes "/a/", since the erase starts after the '/' that precedes the segment.
        if (!isDotDot(buf, seg, idx)) erase(buf, len, seg, len);
    }
}

void portText(int port, XMLCh* buf, XMLSize_t max, MemoryManager* const mm) {
    // Callers pass 15 for arrays of 16, which leaves room for the terminator; an int with its sign
    // needs at most 11 characters.
    XMLString::binToText(port, buf, max, 10, mm);
}

}  // namespace

// ---------------------------------------------------------------------------
//  Construction
// ---------------------------------------------------------------------------
XMLUri::XMLUri(MemoryManager* const manager)
    : fPort(-1),
      fScheme(nullptr),
      fUserInfo(nullptr),
      fHost(nullptr),
      fRegAuth(nullptr),
      fPath(nullptr),
      fQueryString(nullptr),
      fFragment(nullptr),
      fURIText(nullptr),
      fMemoryManager(manager) {}

XMLUri::XMLUri(const XMLCh* const uriSpec, MemoryManager* const manager) : XMLUri(manager) {
    try {
        initialize(nullptr, uriSpec);
    } catch (...) {
        // The delegated constructor has finished, so the destructor also runs when this body
        // throws. cleanUp is then called twice, which works because it leaves null pointers
        // behind.
        cleanUp();
        throw;
    }
}

XMLUri::XMLUri(const XMLUri* const baseURI, const XMLCh* const uriSpec, MemoryManager* const manager)
    : XMLUri(manager) {
    try {
        initialize(baseURI, uriSpec);
    } catch (...) {
        cleanUp();
        throw;
    }
}

// The copy allocates from the same memory manager as the source.
XMLUri::XMLUri(const XMLUri& toCopy) : XMLUri(toCopy.fMemoryManager) {
    try {
        copyFrom(toCopy);
    } catch (...) {
        cleanUp();
        throw;
    }
}

XMLUri& XMLUri::operator=(const XMLUri& toAssign) {
    // Without this test, self-assignment would free the strings it is about to copy. A failed copy
    // leaves the object empty rather than with its former value, and the object keeps its own
    // memory manager.
    if (this != &toAssign) {
        cleanUp();
        try {
            copyFrom(toAssign);
        } catch (...) {
            cleanUp();
            throw;
        }
    }
    return *this;
}

XMLUri::~XMLUri() { cleanUp(); }

// Brings the object back to the state the manager-only constructor gives it, apart from keeping
// the manager.
void XMLUri::cleanUp() {
    freeStr(fScheme, fMemoryManager);
    freeStr(fUserInfo, fMemoryManager);
    freeStr(fHost, fMemoryManager);
    freeStr(fRegAuth, fMemoryManager);
    freeStr(fPath, fMemoryManager);
    freeStr(fQueryString, fMemoryManager);
    freeStr(fFragment, fMemoryManager);
    freeStr(fURIText, fMemoryManager);
    fPort = -1;
}

// Called after each change of a component. It frees the cached text, so a pointer obtained earlier
// from getUriText is no longer valid.
void XMLUri::dropText() const { freeStr(fURIText, fMemoryManager); }

// Overwrites the pointers without freeing them, so the object must be empty. The cached text is
// left out and gets built on demand.
void XMLUri::copyFrom(const XMLUri& other) {
    fPort = other.fPort;
    fScheme = dup(other.fScheme, fMemoryManager);
    fUserInfo = dup(other.fUserInfo, fMemoryManager);
    fHost = dup(other.fHost, fMemoryManager);
    fRegAuth = dup(other.fRegAuth, fMemoryManager);
    fPath = dup(other.fPath, fMemoryManager);
    fQueryString = dup(other.fQueryString, fMemoryManager);
    fFragment = dup(other.fFragment, fMemoryManager);
}

// Expects an empty object. On a throw, the strings stored so far are left for the calling
// constructor to free.
void XMLUri::initialize(const XMLUri* const baseURI, const XMLCh* const uriSpec) {
    const XMLCh* b;
    const XMLCh* e;
    trimmed(uriSpec, b, e);
    if (b == e) {
        if (!baseURI) {
            Failure f;
            fail(f, XMLExcepts::UnableConstructURINULLEmpty, kParameters);
            raise(f, fMemoryManager);
        }
        // A blank reference yields a copy of the base, including its query and fragment.
        copyFrom(*baseURI);
        return;
    }

    Parts parts;
    Failure f;
    if (!parseURI(b, e, baseURI != nullptr, false, parts, fMemoryManager, f)) raise(f, fMemoryManager);

    if (parts.scheme.present()) {
        fScheme = copyRange(parts.scheme, fMemoryManager);
        // Schemes are case-insensitive, so they are stored in one form; setScheme does the same.
        XMLString::lowerCaseASCII(fScheme);
    }
    if (parts.serverBased) {
        if (parts.userInfo.present()) fUserInfo = copyRange(parts.userInfo, fMemoryManager);
        fHost = copyRange(parts.host, fMemoryManager);
        fPort = parts.port;
    } else if (parts.regAuth.present()) {
        fRegAuth = copyRange(parts.regAuth, fMemoryManager);
    }
    // Stored even when empty, so the code below can read *fPath without a null test.
    fPath = copyRange(parts.path, fMemoryManager);
    if (parts.query.present()) fQueryString = copyRange(parts.query, fMemoryManager);
    if (parts.fragment.present()) fFragment = copyRange(parts.fragment, fMemoryManager);

    // A reference with its own scheme is absolute: the base is ignored and dot segments in its
    // path stay as written.
    if (!baseURI || fScheme) return;

    // Resolution against the base (RFC 2396, section 5.2).
    if (!*fPath && !fHost && !fRegAuth) {
        // a reference to the base document itself
        fScheme = dup(baseURI->fScheme, fMemoryManager);
        fUserInfo = dup(baseURI->fUserInfo, fMemoryManager);
        fHost = dup(baseURI->fHost, fMemoryManager);
        fPort = baseURI->fPort;
        fRegAuth = dup(baseURI->fRegAuth, fMemoryManager);
        replaceStr(fPath, dup(baseURI->fPath, fMemoryManager), fMemoryManager);
        if (!fQueryString) fQueryString = dup(baseURI->fQueryString, fMemoryManager);
        return;
    }

    fScheme = dup(baseURI->fScheme, fMemoryManager);
    // A reference such as "//h2/p" brings its own authority and takes just the scheme from the
    // base.
    if (fHost || fRegAuth) return;

    fUserInfo = dup(baseURI->fUserInfo, fMemoryManager);
    fHost = dup(baseURI->fHost, fMemoryManager);
    fPort = baseURI->fPort;
    fRegAuth = dup(baseURI->fRegAuth, fMemoryManager);
    // A path from the root replaces the base path as it is, without removal of dot segments.
    if (*fPath == u'/') return;

    // Merge: the base path up to and including its last '/', then this path.
    const XMLCh* basePath = baseURI->fPath ? baseURI->fPath : u"";
    const XMLSize_t baseLen = XMLString::stringLen(basePath);
    // For base path "/a/b" and reference "../c", keep is 3, the merged text is "/a/../c" and
    // removeDotSegments turns it into "/c".
    XMLSize_t keep = baseLen;
    while (keep > 0 && basePath[keep - 1] != u'/') --keep;
    const XMLSize_t relLen = XMLString::stringLen(fPath);
    XMLCh* merged = static_cast<XMLCh*>(fMemoryManager->allocate((keep + relLen + 1) * sizeof(XMLCh)));
    for (XMLSize_t i = 0; i < keep; ++i) merged[i] = basePath[i];
    // Runs up to and including relLen to copy the terminator, which removeDotSegments relies on
    // when it moves the tail.
    for (XMLSize_t i = 0; i <= relLen; ++i) merged[keep + i] = fPath[i];
    removeDotSegments(merged, keep + relLen);
    replaceStr(fPath, merged, fMemoryManager);
}

// ---------------------------------------------------------------------------
//  Full text
// ---------------------------------------------------------------------------
const XMLCh* XMLUri::getUriText() const {
    // The text is cached and owned by the object, so callers must not free it. As this const
    // method may write the cache, threads sharing an object have to synchronise their calls.
    if (!fURIText) buildFullText();
    return fURIText;
}

void XMLUri::buildFullText() const {
    XMLCh port[16];
    // Makes the port text empty, so the length sum below can include it even when there is no
    // port.
    port[0] = chNull;
    if (fHost && fPort != -1) portText(fPort, port, 15, fMemoryManager);

    auto len = [](const XMLCh* s) { return s ? XMLString::stringLen(s) : XMLSize_t(0); };
    // Counts every separator and the terminator whether or not it gets written, so total is an
    // upper limit. Anything new written below must be added here as well, since put does not check
    // for space.
    const XMLSize_t total = len(fScheme) + 1 + 2 + len(fUserInfo) + 1 + len(fHost) + 1 + len(port) +
                            len(fRegAuth) + len(fPath) + 1 + len(fQueryString) + 1 + len(fFragment) + 1;
    XMLCh* const out = static_cast<XMLCh*>(fMemoryManager->allocate(total * sizeof(XMLCh)));
    XMLCh* w = out;
    auto put = [&w](const XMLCh* s) {
        while (*s) *w++ = *s++;
    };
    if (fScheme) {
        put(fScheme);
        *w++ = u':';
    }
    if (fHost || fRegAuth) {
        put(u"//");
        if (fHost) {
            if (fUserInfo) {
                put(fUserInfo);
                *w++ = u'@';
            }
            put(fHost);
            // The same condition as the one that filled port above, within the branch where fHost
            // is set.
            if (fPort != -1) {
                *w++ = u':';
                put(port);
            }
        } else {
            put(fRegAuth);
        }
    }
    if (fPath) put(fPath);
    if (fQueryString) {
        *w++ = u'?';
        put(fQueryString);
    }
    if (fFragment) {
        *w++ = u'#';
        put(fFragment);
    }
    *w = chNull;
    // Stored only once the text is complete.
    fURIText = out;
}

// ---------------------------------------------------------------------------
//  Setters
// ---------------------------------------------------------------------------
void XMLUri::setScheme(const XMLCh* const newScheme) {
    // Null is refused, so this setter can replace a scheme but not remove it.
    if (!newScheme) ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::CannotBeNULL, kScheme_, fMemoryManager);
    const XMLSize_t n = XMLString::stringLen(newScheme);
    if (!isConformantScheme(newScheme, newScheme + n))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotConformant, kScheme_, newScheme, fMemoryManager);
    // The copy is made before the old scheme is freed, so newScheme may even be the object's own
    // string.
    XMLCh* s = XMLString::replicate(newScheme, fMemoryManager);
    XMLString::lowerCaseASCII(s);
    replaceStr(fScheme, s, fMemoryManager);
    dropText();
}

void XMLUri::setUserInfo(const XMLCh* const newUserInfo) {
    if (!newUserInfo) {
        freeStr(fUserInfo, fMemoryManager);
        dropText();
        return;
    }
    // An empty host is enough here; what is refused is a URI with no host, for example one with a
    // registry-based authority.
    if (!fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotSpecifiedWithoutHost, kUserInfo_, newUserInfo,
                            fMemoryManager);
    Failure f;
    if (!checkChars(newUserInfo, newUserInfo + XMLString::stringLen(newUserInfo), kUserInfo, false, kUserInfo_, f))
        raise(f, fMemoryManager);
    replaceStr(fUserInfo, XMLString::replicate(newUserInfo, fMemoryManager), fMemoryManager);
    dropText();
}

void XMLUri::setHost(const XMLCh* const newHost) {
    if (!newHost) {
        freeStr(fHost, fMemoryManager);
        // User info and port qualify a host, so they go with it.
        freeStr(fUserInfo, fMemoryManager);
        fPort = -1;
        dropText();
        return;
    }
    const XMLSize_t n = XMLString::stringLen(newHost);
    if (n && !isWellFormedAddress(newHost, newHost + n))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotConformant, kHost_, newHost, fMemoryManager);
    replaceStr(fHost, XMLString::replicate(newHost, fMemoryManager), fMemoryManager);
    // The new host replaces a registry-based authority; an existing user info and port are kept.
    freeStr(fRegAuth, fMemoryManager);
    dropText();
}

void XMLUri::setPort(int newPort) {
    if (newPort != -1) {
        XMLCh text[16];
        // Formatted before the checks because both messages need the number as text. The value -1
        // skips them and removes the port, with or without a host.
        portText(newPort, text, 15, fMemoryManager);
        if (newPort < 0 || newPort > 65535)
            ThrowXMLwithMemMgr1(MalformedURLException, XMLExcepts::PortNumber065535Range, text, fMemoryManager);
        if (!fHost)
            ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotSpecifiedWithoutHost, kPort_, text,
                                fMemoryManager);
    }
    fPort = newPort;
    dropText();
}

void XMLUri::setRegBasedAuthority(const XMLCh* const newRegAuth) {
    if (!newRegAuth) {
        freeStr(fRegAuth, fMemoryManager);
        dropText();
        return;
    }
    if (!isValidRegName(newRegAuth, newRegAuth + XMLString::stringLen(newRegAuth)))
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotConformant, kRegName_, newRegAuth, fMemoryManager);
    replaceStr(fRegAuth, XMLString::replicate(newRegAuth, fMemoryManager), fMemoryManager);
    // Needed because buildFullText prefers fHost: a host left in place would hide the new
    // authority.
    freeStr(fHost, fMemoryManager);
    freeStr(fUserInfo, fMemoryManager);
    fPort = -1;
    dropText();
}

void XMLUri::setPath(const XMLCh* const newPath) {
    // Null clears the query and fragment along with the path.
    if (!newPath) {
        freeStr(fPath, fMemoryManager);
        freeStr(fQueryString, fMemoryManager);
        freeStr(fFragment, fMemoryManager);
        dropText();
        return;
    }
    Parts parts;
    Failure f;
    // The text may carry a query and a fragment. Whether a scheme is set decides if a path without
    // a leading '/' is checked as an opaque part.
    if (!parsePathQueryFragment(newPath, newPath + XMLString::stringLen(newPath), fScheme != nullptr, false, parts,
                                f))
        raise(f, fMemoryManager);
    XMLCh* path = copyRange(parts.path, fMemoryManager);
    // The janitors hold the new strings until all copies exist, so a failed allocation frees them
    // and leaves the object unchanged. The fragment needs none, since no allocation follows it.
    ArrayJanitor<XMLCh> janPath(path, fMemoryManager);
    XMLCh* query = parts.query.present() ? copyRange(parts.query, fMemoryManager) : nullptr;
    ArrayJanitor<XMLCh> janQuery(query, fMemoryManager);
    XMLCh* fragment = parts.fragment.present() ? copyRange(parts.fragment, fMemoryManager) : nullptr;
    replaceStr(fPath, janPath.release(), fMemoryManager);
    // Without a query in the new text this stores null, so setPath with "/a" also removes the
    // former query; the fragment is treated alike.
    replaceStr(fQueryString, janQuery.release(), fMemoryManager);
    replaceStr(fFragment, fragment, fMemoryManager);
    dropText();
}

void XMLUri::setQueryString(const XMLCh* const newQueryString) {
    if (!newQueryString) {
        freeStr(fQueryString, fMemoryManager);
        dropText();
        return;
    }
    // A query can be set only on a URI with a host and a path, though null is accepted above in
    // any state.
    if (!fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::SetGenericURI, kQuery_, newQueryString,
                            fMemoryManager);
    if (!fPath)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotSpecifiedWithoutPath, kQuery_, newQueryString,
                            fMemoryManager);
    Failure f;
    if (!checkChars(newQueryString, newQueryString + XMLString::stringLen(newQueryString), kReserved | kUnreserved,
                    false, kQuery_, f)) {
        // Replaces the code for a malformed escape as well, so the message names an invalid
        // character; the offending text stays the one checkChars found.
        f.code = XMLExcepts::ContainsInvalidCharacter;
        raise(f, fMemoryManager);
    }
    replaceStr(fQueryString, XMLString::replicate(newQueryString, fMemoryManager), fMemoryManager);
    dropText();
}

void XMLUri::setFragment(const XMLCh* const newFragment) {
    // Empty text removes the fragment, in line with the parser, where "a#" has none.
    if (!newFragment || !*newFragment) {
        freeStr(fFragment, fMemoryManager);
        dropText();
        return;
    }
    if (!fHost)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::SetGenericURI, kFragment_, newFragment,
                            fMemoryManager);
    if (!fPath)
        ThrowXMLwithMemMgr2(MalformedURLException, XMLExcepts::NotSpecifiedWithoutPath, kFragment_, newFragment,
                            fMemoryManager);
    Failure f;
    if (!checkChars(newFragment, newFragment + XMLString::stringLen(newFragment), kReserved | kUnreserved, false,
                    kFragment_, f)) {
        f.code = XMLExcepts::ContainsInvalidCharacter;
        raise(f, fMemoryManager);
    }
    replaceStr(fFragment, XMLString::replicate(newFragment, fMemoryManager), fMemoryManager);
    dropText();
}

// ---------------------------------------------------------------------------
//  Static checks
// ---------------------------------------------------------------------------
bool XMLUri::isURIString(const XMLCh* const uric) {
    // Tests characters and escapes, not structure. Empty text, spaces and '#' fail.
    if (!uric || !*uric) return false;
    return charsOK(uric, uric + XMLString::stringLen(uric), kReserved | kUnreserved);
}

bool XMLUri::isValidURI(const XMLUri* const baseURI, const XMLCh* const uriStr, bool bAllowSpaces) {
    // Only the presence of a base matters; its components are not examined.
    return isValidURI(baseURI != nullptr, uriStr, bAllowSpaces);
}

bool XMLUri::isValidURI(bool haveBaseURI, const XMLCh* const uriStr, bool bAllowSpaces) {
    const XMLCh* b;
    const XMLCh* e;
    trimmed(uriStr, b, e);
    // Mirrors initialize, where blank text stands for the base and is refused without one.
    if (b == e) return haveBaseURI;
    Parts parts;
    Failure f;
    // The same parse as in the constructors, with the reason for a refusal dropped. They do not
    // allow spaces, so text accepted here with bAllowSpaces can still be refused there.
    return parseURI(b, e, haveBaseURI, bAllowSpaces, parts, XMLPlatformUtils::fgMemoryManager, f);
}

void XMLUri::normalizeURI(const XMLCh* const systemURI, XMLBuffer& normalizedURI) {
    // Comes before the null test, so a null systemURI leaves an empty buffer.
    normalizedURI.reset();
    if (!systemURI) return;
    const XMLCh* p = systemURI;
    while (*p) {
        // The comparisons stop at the terminator, so a short tail such as "%2" is not read past
        // its end. Other escapes are copied unchanged: "a%20b%41" becomes "a b%41".
        if (p[0] == u'%' && p[1] == u'2' && p[2] == u'0') {
            normalizedURI.append(u' ');
            p += 3;
        } else {
            normalizedURI.append(*p++);
        }
    }
}

}  // namespace tavrinc_3_3
