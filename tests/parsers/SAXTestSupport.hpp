// Handlers that record SAX events as lines of text, for the front-end tests.
#ifndef TAVRIN_TESTS_PARSERS_SAXTESTSUPPORT_HPP
#define TAVRIN_TESTS_PARSERS_SAXTESTSUPPORT_HPP

#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/sax/AttributeList.hpp>
#include <tavrin/sax/Attributes.hpp>
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/sax/HandlerBase.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace saxtest {

using namespace tavrinc_3_3;

// Copies UTF-16 text into a plain string that tests can compare. Null gives "(null)", so an absent
// value differs from an empty one. The default length is the largest XMLSize_t, which leaves the
// terminating zero as the only stop; with a real length the copy ends at whichever comes first.
inline std::string narrow(const XMLCh* s, XMLSize_t len = static_cast<XMLSize_t>(-1)) {
    if (!s) return "(null)";
    std::string out;
    for (XMLSize_t i = 0; i < len && s[i]; ++i) {
        if (s[i] < 0x80) {
            out += static_cast<char>(s[i]);
        } else {
            // Backslash, u, at most eight hex digits of a 32-bit unsigned and the terminator need
            // 11 bytes, so 16 cannot truncate.
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(s[i]));
            out += buf;
        }
    }
    return out;
}

/// A memory source over a copy of the text (the source does not own it).
class DocSource {
public:
    // The source reads straight from fText's buffer, so the DocSource has to outlive any parse
    // that uses it.
    explicit DocSource(const std::string& text, const char* id = "test.xml")
        : fText(text),
          fSource(reinterpret_cast<const XMLByte*>(fText.data()), fText.size(), id, false) {}
    MemBufInputSource& get() { return fSource; }
    // Lets a test pass a DocSource directly where a const InputSource& is expected.
    operator const InputSource&() const { return fSource; }

private:
    // Must stay declared before fSource: members are initialised in declaration order, and the
    // source's constructor takes fText's data pointer and size.
    std::string fText;
    MemBufInputSource fSource;
};

/// Records every SAX 2 event as one line. "start" lists the attributes as
/// {uri}local(qname)=value.
class SAX2Recorder : public DefaultHandler {
public:
    // Grows across parses, because no method here clears it; a test that reuses the recorder sees
    // the events of earlier parses first.
    std::vector<std::string> events;
    // Kept apart from events, so the two lists do not show where an error fell between two events.
    std::vector<std::string> errors;  // "warning|error|fatal:line:col:text"
    /// Called from startElement, for tests that act during a parse.
    std::function<void()> onStartElement;
    // When false, fatalError returns to its caller after recording, unlike the DefaultHandler
    // version, which throws. Set it to have the exception leave the handler.
    bool throwOnFatal = false;

    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        events.push_back("chars:" + narrow(chars, length));
    }
    void endDocument() override { events.push_back("endDocument"); }
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
        events.push_back("end:{" + narrow(uri) + "}" + narrow(localname) + "(" + narrow(qname) + ")");
    }
    // The "ws:" prefix keeps whitespace reported through this callback distinct from text reported
    // through characters.
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        events.push_back("ws:" + narrow(chars, length));
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
        events.push_back("pi:" + narrow(target) + "|" + narrow(data));
    }
    // Records only whether a locator was given; the pointer itself is not kept.
    void setDocumentLocator(const Locator* const locator) override {
        events.push_back(locator ? "locator" : "locator:null");
    }
    void startDocument() override { events.push_back("startDocument"); }
    // Attributes follow in index order, each after one space. With empty URIs, an element a with
    // x="1" gives "start:{}a(a) {}x(x)=1".
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const Attributes& attrs) override {
        std::string line = "start:{" + narrow(uri) + "}" + narrow(localname) + "(" + narrow(qname) + ")";
        for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
            line += " {" + narrow(attrs.getURI(i)) + "}" + narrow(attrs.getLocalName(i)) + "(" +
                    narrow(attrs.getQName(i)) + ")=" + narrow(attrs.getValue(i));
        events.push_back(line);
        // Runs after the event is stored, so the callback finds this element last in events, and
        // the record survives if the callback throws. The check is needed because calling an empty
        // std::function throws bad_function_call.
        if (onStartElement) onStartElement();
    }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
        events.push_back("startPrefix:" + narrow(prefix) + "=" + narrow(uri));
    }
    void endPrefixMapping(const XMLCh* const prefix) override { events.push_back("endPrefix:" + narrow(prefix)); }

    void warning(const SAXParseException& e) override { record("warning", e); }
    void error(const SAXParseException& e) override { record("error", e); }
    void fatalError(const SAXParseException& e) override {
        // Recorded before the throw, so the entry is in errors even when the exception ends the
        // parse.
        record("fatal", e);
        if (throwOnFatal) throw e;
    }
    // Drops the errors but leaves the events, so errors holds only what was reported since the
    // last reset.
    void resetErrors() override { errors.clear(); }

    // Both identifiers are written even when null, so a notation with only a public identifier
    // ends in "|(null)".
    void notationDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override {
        events.push_back("notation:" + narrow(name) + "|" + narrow(publicId) + "|" + narrow(systemId));
    }
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId,
                            const XMLCh* const notationName) override {
        events.push_back("unparsed:" + narrow(name) + "|" + narrow(publicId) + "|" + narrow(systemId) + "|" +
                         narrow(notationName));
    }
    void resetDocType() override { events.push_back("resetDocType"); }

    // The length bounds the copy, as in characters, so the text need not end in a zero.
    void comment(const XMLCh* const chars, const XMLSize_t length) override {
        events.push_back("comment:" + narrow(chars, length));
    }
    void startCDATA() override { events.push_back("startCDATA"); }
    void endCDATA() override { events.push_back("endCDATA"); }
    // A DTD without external identifiers, passed as nulls, shows as "startDTD:doc|(null)|(null)",
    // which differs from one with empty identifiers.
    void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override {
        events.push_back("startDTD:" + narrow(name) + "|" + narrow(publicId) + "|" + narrow(systemId));
    }
    void endDTD() override { events.push_back("endDTD"); }
    void startEntity(const XMLCh* const name) override { events.push_back("startEntity:" + narrow(name)); }
    void endEntity(const XMLCh* const name) override { events.push_back("endEntity:" + narrow(name)); }

    void elementDecl(const XMLCh* const name, const XMLCh* const model) override {
        events.push_back("elementDecl:" + narrow(name) + "|" + narrow(model));
    }
    // The five fields keep their places even when mode or value is null, so a declaration without
    // a default value still has four bars.
    void attributeDecl(const XMLCh* const eName, const XMLCh* const aName, const XMLCh* const type,
                       const XMLCh* const mode, const XMLCh* const value) override {
        events.push_back("attributeDecl:" + narrow(eName) + "|" + narrow(aName) + "|" + narrow(type) + "|" +
                         narrow(mode) + "|" + narrow(value));
    }
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override {
        events.push_back("internalEntity:" + narrow(name) + "|" + narrow(value));
    }
    void externalEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                            const XMLCh* const systemId) override {
        events.push_back("externalEntity:" + narrow(name) + "|" + narrow(publicId) + "|" + narrow(systemId));
    }

private:
    // Puts the position before the message, as in "fatal:2:7:text". The message comes last because
    // it may contain colons itself.
    void record(const char* kind, const SAXParseException& e) {
        errors.push_back(std::string(kind) + ":" + std::to_string(e.getLineNumber()) + ":" +
                         std::to_string(e.getColumnNumber()) + ":" + narrow(e.getMessage()));
    }
};

/// Records every SAX 1 event as one line. "start" lists name=value pairs.
class SAX1Recorder : public HandlerBase {
public:
    // Like the SAX 2 list, it is not cleared by any reset callback.
    std::vector<std::string> events;
    // Holds "kind:message" without line and column, so expectations written for SAX2Recorder's
    // errors do not fit here.
    std::vector<std::string> errors;
    std::function<void()> onStartElement;

    // Uses the same "chars:" form as SAX2Recorder, so expectations about text can be shared
    // between the two interfaces.
    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        events.push_back("chars:" + narrow(chars, length));
    }
    void endDocument() override { events.push_back("endDocument"); }
    void endElement(const XMLCh* const name) override { events.push_back("end:" + narrow(name)); }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        events.push_back("ws:" + narrow(chars, length));
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
        events.push_back("pi:" + narrow(target) + "|" + narrow(data));
    }
    // Stored as an event rather than acted on, so a test can check when the reset arrives relative
    // to startDocument.
    void resetDocument() override { events.push_back("resetDocument"); }
    void setDocumentLocator(const Locator* const locator) override {
        events.push_back(locator ? "locator" : "locator:null");
    }
    void startDocument() override { events.push_back("startDocument"); }
    // SAX 1 passes a single name, so there are no URI or local name parts: x="1" on a gives
    // "start:a x=1".
    void startElement(const XMLCh* const name, AttributeList& attrs) override {
        std::string line = "start:" + narrow(name);
        for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
            line += " " + narrow(attrs.getName(i)) + "=" + narrow(attrs.getValue(i));
        events.push_back(line);
        // Called after the event is stored, as in SAX2Recorder, and skipped when no callback is
        // set.
        if (onStartElement) onStartElement();
    }
    void warning(const SAXParseException& e) override { errors.push_back("warning:" + narrow(e.getMessage())); }
    void error(const SAXParseException& e) override { errors.push_back("error:" + narrow(e.getMessage())); }
    // Replaces the HandlerBase version, which throws, so the caller gets control back after a
    // fatal error. There is no switch for throwing here.
    void fatalError(const SAXParseException& e) override { errors.push_back("fatal:" + narrow(e.getMessage())); }
    void resetErrors() override { errors.clear(); }
    // The public and system identifiers are left out of the line, so tests that need them have to
    // use SAX2Recorder.
    void notationDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const) override {
        events.push_back("notation:" + narrow(name));
    }
    // Only the entity name and its notation are kept; the two identifiers are ignored.
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const,
                            const XMLCh* const notationName) override {
        events.push_back("unparsed:" + narrow(name) + "|" + narrow(notationName));
    }
    void resetDocType() override { events.push_back("resetDocType"); }
};

}  // namespace saxtest

#endif
