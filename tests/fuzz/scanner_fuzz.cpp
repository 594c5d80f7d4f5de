// libFuzzer target for whole documents through scanDocument, from memory.
//
// Input layout: the first byte selects the settings, the rest up to the
// first pair of 0xFF bytes is the document, and what follows that pair is
// the text served for every external entity (DTD subset, parameter or
// general entity) the document names.
//
//   bit 0  namespaces on
//   bit 1  IGXMLScanner (else WFXMLScanner)
//   bit 2  validation scheme auto (else never)
//   bit 3  exit on the first fatal error (else the scan goes on after it)
//   bit 4  external entities served from the tail (else resolution is
//          disabled: the entity handler gives nothing and default
//          resolution is off); past 32 resolutions in one parse the
//          text served is empty
//   bit 5  a tiny input buffer size, so character data arrives in pieces
//
// No file is ever opened: the file manager is replaced by one that aborts
// on open, so any attempt to reach the file system is a finding.
//
// The document handler checks the events against what the scanner
// promises:
//   - until the first fatal error, start and end tags are strictly
//     balanced: every endElement names the innermost open element with the
//     URI id and prefix its startElement had, the root flags agree with the
//     nesting, nothing follows the root element's end, character data only
//     comes inside the root element, entity references nest, and the
//     document ends with no element open;
//   - with exit-on-first-fatal on, no event at all follows a fatal error
//     (not even endDocument);
//   - after a fatal error with the scan going on, the recovery rules allow
//     some tags to go unreported (a start tag that cannot be completed
//     keeps its level without startElement, an end tag with the wrong name
//     closes the open element without endElement), so the handler then
//     follows the scanner's own element stack: the root flags must agree
//     with its depth, and every reported declaration and attribute must be
//     readable;
//   - endDocument comes at most once and is the last event of the parse.
#include "NoOpenFileMgr.hpp"

#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLEntityDecl.hpp>
#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace tavrinc_3_3;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "scanner_fuzz: %s\n", what);
    std::abort();
}

/// Gives the handler a view of the scanner's element stack.
template <class Scanner>
class Probe : public Scanner {
public:
    using Scanner::Scanner;
    XMLSize_t depth() const { return this->fElemStack.getLevel(); }
};

XMLSize_t touch(const XMLCh* s) {
    XMLSize_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

class Checker : public XMLDocumentHandler, public XMLErrorReporter, public XMLEntityHandler {
public:
    struct Open {
        const XMLElementDecl* decl;
        unsigned int uri;
        const XMLCh* prefix;
    };

    XMLScanner* fScanner = nullptr;
    XMLSize_t (*fDepth)(const XMLScanner*) = nullptr;
    bool fExitOnFatal = true;
    bool fNamespaces = false;
    bool fServeEntities = false;
    const XMLByte* fEntBytes = nullptr;
    XMLSize_t fEntLen = 0;

    bool fFatal = false;
    bool fStarted = false;
    bool fEnded = false;
    bool fRootDone = false;
    std::vector<Open> fOpen;
    std::vector<const XMLEntityDecl*> fEntities;
    XMLSize_t fSink = 0;
    XMLBuffer fUriBuf;
    static const unsigned kMaxResolved = 32;
    unsigned fResolved = 0;

    // ---- XMLDocumentHandler ----
    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool) override {
        event();
        if (!chars && length) fail("docCharacters: null text");
        for (XMLSize_t i = 0; i < length; ++i) fSink += chars[i];
        if (!fFatal && fOpen.empty()) fail("docCharacters outside the root element");
    }
    void docComment(const XMLCh* const c) override {
        event();
        fSink += touch(c);
    }
    void docPI(const XMLCh* const t, const XMLCh* const d) override {
        event();
        fSink += touch(t) + touch(d);
    }
    void endDocument() override {
        event();
        if (!fStarted) fail("endDocument without startDocument");
        if (!fFatal) {
            if (!fOpen.empty()) fail("endDocument with elements open and no fatal error");
            if (!fEntities.empty()) fail("endDocument inside an entity reference");
        }
        fEnded = true;
    }
    void endElement(const XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override {
        event();
        fSink += touch(decl.getFullName()) + touch(prefix);
        checkUri(uriId);
        const XMLSize_t scannerDepth = fDepth(fScanner);
        if (isRoot != (scannerDepth == 0)) fail("endElement: root flag disagrees with the scanner's stack");
        if (!fFatal) {
            if (fOpen.empty()) fail("endElement without an open element");
            const Open& top = fOpen.back();
            if (top.decl != &decl) fail("endElement for another element than the innermost open one");
            if (fNamespaces && top.uri != uriId) fail("endElement URI id differs from startElement's");
            if (!XMLString::equals(top.prefix, prefix)) fail("endElement prefix differs from startElement's");
            if (isRoot != (fOpen.size() == 1)) fail("endElement: root flag disagrees with the nesting");
            if (scannerDepth != fOpen.size() - 1) fail("endElement: scanner stack depth disagrees with events");
            fOpen.pop_back();
        } else {
            fOpen.resize(scannerDepth < fOpen.size() ? scannerDepth : fOpen.size());
        }
        if (isRoot && !fFatal) fRootDone = true;
    }
    void endEntityReference(const XMLEntityDecl& e) override {
        event();
        fSink += touch(e.getName());
        if (!fFatal) {
            if (fEntities.empty()) fail("endEntityReference without startEntityReference");
            if (fEntities.back() != &e) fail("endEntityReference for another entity than the innermost");
            fEntities.pop_back();
        } else if (!fEntities.empty()) {
            fEntities.pop_back();
        }
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool) override {
        event();
        for (XMLSize_t i = 0; i < length; ++i) fSink += chars[i];
    }
    void resetDocument() override {
        fFatal = false;
        fStarted = false;
        fEnded = false;
        fRootDone = false;
        fOpen.clear();
        fEntities.clear();
    }
    void startDocument() override {
        event();
        if (fStarted) fail("startDocument twice");
        fStarted = true;
    }
    void startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        event();
        fSink += touch(decl.getFullName()) + touch(decl.getBaseName()) + touch(prefix);
        checkUri(uriId);
        if (attrCount > attrs.size()) fail("startElement: attribute count beyond the list");
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* a = attrs.elementAt(i);
            if (!a) fail("startElement: null attribute");
            fSink += touch(a->getQName()) + touch(a->getName()) + touch(a->getPrefix()) + touch(a->getValue());
            if (fNamespaces) checkUri(a->getURIId());
        }
        const XMLSize_t scannerDepth = fDepth(fScanner);
        if (!isEmpty && scannerDepth == 0) fail("startElement: open element not on the scanner's stack");
        if (!isEmpty && isRoot != (scannerDepth == 1)) fail("startElement: root flag disagrees with the scanner");
        if (!fFatal) {
            if (fRootDone) fail("startElement after the root element ended");
            if (isRoot != fOpen.empty()) fail("startElement: root flag disagrees with the nesting");
            if (!isEmpty && scannerDepth != fOpen.size() + 1)
                fail("startElement: scanner stack depth disagrees with events");
            if (isEmpty) {
                if (isRoot) fRootDone = true;
                return;
            }
        } else {
            if (isEmpty) return;
            fOpen.resize(scannerDepth - 1 < fOpen.size() ? scannerDepth - 1 : fOpen.size());
            while (fOpen.size() < scannerDepth - 1) fOpen.push_back(Open{nullptr, 0, nullptr});
        }
        fOpen.push_back(Open{&decl, uriId, prefix});
    }
    void startEntityReference(const XMLEntityDecl& e) override {
        event();
        fSink += touch(e.getName());
        fEntities.push_back(&e);
    }
    void XMLDecl(const XMLCh* const v, const XMLCh* const e, const XMLCh* const s, const XMLCh* const a) override {
        event();
        fSink += touch(v) + touch(e) + touch(s) + touch(a);
    }

    // ---- XMLErrorReporter ----
    void error(unsigned int, const XMLCh*, ErrTypes type, const XMLCh* text, const XMLCh* sysId, const XMLCh* pubId,
               XMLFileLoc, XMLFileLoc) override {
        fSink += touch(text) + touch(sysId) + touch(pubId);
        if (fEnded) fail("error after endDocument");
        if (type == ErrType_Fatal) fFatal = true;
    }
    void resetErrors() override {}

    // ---- XMLEntityHandler ----
    void endInputSource(const InputSource&) override {}
    bool expandSystemId(const XMLCh* const, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* id) override {
        if (!fServeEntities) return nullptr;
        // Every entity gets the same text, so a text naming several
        // entities expands exponentially; past a few dozen the rest are
        // served empty.
        const XMLSize_t len = ++fResolved <= kMaxResolved ? fEntLen : 0;
        const XMLCh* sysId = id->getSystemId();
        return new MemBufInputSource(fEntBytes, len, sysId && *sysId ? sysId : u"ext", false);
    }
    void startInputSource(const InputSource&) override {}

private:
    void event() {
        if (fEnded) fail("event after endDocument");
        if (fFatal && fExitOnFatal) fail("event after a fatal error with exit-on-first-fatal on");
    }
    void checkUri(unsigned int uriId) {
        if (!fNamespaces) return;
        if (!fScanner->getURIText(uriId, fUriBuf)) fail("URI id not in the URI pool");
        fSink += fUriBuf.getLen();
    }
};

template <class Scanner>
XMLSize_t depthOf(const XMLScanner* s) {
    return static_cast<const Probe<Scanner>*>(s)->depth();
}

template <class Scanner>
void run(Checker& checker, const uint8_t flags, const XMLByte* doc, const size_t docLen) {
    XMLStringPool uriPool;
    Probe<Scanner> scanner(&checker, nullptr, &checker, &checker, nullptr, nullptr);
    scanner.setURIStringPool(&uriPool);
    checker.fScanner = &scanner;
    checker.fDepth = &depthOf<Scanner>;
    scanner.setDoNamespaces(checker.fNamespaces);
    scanner.setValidationScheme((flags & 4) ? XMLScanner::Val_Auto : XMLScanner::Val_Never);
    scanner.setExitOnFirstFatal(checker.fExitOnFatal);
    scanner.setDisableDefaultEntityResolution(!checker.fServeEntities);
    if (flags & 0x20) scanner.setInputBufferSize(7);

    MemBufInputSource src(doc, docLen, u"doc.xml", false);
    try {
        scanner.scanDocument(src);
    } catch (const XMLException&) {
        // Only out-of-memory should get here; nothing to check.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    NoOpenFileMgr::initializePlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const XMLByte* text = data + 1;
    const size_t rest = size - 1;
    size_t docLen = rest;
    for (size_t i = 0; i + 1 < rest; ++i) {
        if (text[i] == 0xFF && text[i + 1] == 0xFF) {
            docLen = i;
            break;
        }
    }

    Checker checker;
    checker.fNamespaces = (flags & 1) != 0;
    checker.fExitOnFatal = (flags & 8) != 0;
    checker.fServeEntities = (flags & 0x10) != 0;
    if (docLen + 2 <= rest) {
        checker.fEntBytes = text + docLen + 2;
        checker.fEntLen = rest - docLen - 2;
    } else {
        checker.fEntBytes = text;
        checker.fEntLen = 0;
    }

    if (flags & 2)
        run<IGXMLScanner>(checker, flags, text, docLen);
    else
        run<WFXMLScanner>(checker, flags, text, docLen);
    return 0;
}
