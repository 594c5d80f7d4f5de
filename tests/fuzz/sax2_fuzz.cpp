// libFuzzer target for the SAX 2 reader. Each input is parsed twice from
// memory: once with the application's handlers alone, when the reader
// takes its short paths for the common events, and once with an advanced
// document handler installed beside them, which sends every event through
// the reader's general paths. The SAX events of the two parses, the
// attributes as the handler sees them, the diagnostics and their
// positions must be identical.
//
// The first byte selects the settings, the rest is the document:
//
//   bit 0  namespaces on
//   bit 1  namespace-prefixes feature on
//   bit 2  IGXMLScanner (else WFXMLScanner)
//   bit 3  validation feature on
//   bit 4  a tiny input buffer size, so character data arrives in pieces
//
// External entities are never loaded: default resolution is disabled and
// the file manager aborts on open.
#include "../support/NullDocumentHandler.hpp"
#include "NoOpenFileMgr.hpp"

#include <tavrin/framework/MemBufInputSource.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/Attributes.hpp>
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/XMLException.hpp>
#include <tavrin/util/XMLUni.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tavrinc_3_3;

namespace {

/// Writes every SAX event into one text.
class Recorder : public DefaultHandler {
public:
    std::u16string fLog;

    void characters(const XMLCh* const chars, const XMLSize_t length) override {
        fLog += u"C";
        fLog.append(chars, length);
        fLog += u'\n';
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        fLog += u"W";
        fLog.append(chars, length);
        fLog += u'\n';
    }
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const Attributes& attrs) override {
        fLog += u"S";
        text(uri);
        text(localname);
        text(qname);
        const XMLSize_t count = attrs.getLength();
        for (XMLSize_t i = 0; i < count; ++i) {
            fLog += u" @";
            text(attrs.getURI(i));
            text(attrs.getLocalName(i));
            text(attrs.getQName(i));
            text(attrs.getValue(i));
            text(attrs.getType(i));
        }
        fLog += u'\n';
    }
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override {
        fLog += u"E";
        text(uri);
        text(localname);
        text(qname);
        fLog += u'\n';
    }
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override {
        fLog += u"P";
        text(prefix);
        text(uri);
        fLog += u'\n';
    }
    void endPrefixMapping(const XMLCh* const prefix) override {
        fLog += u"p";
        text(prefix);
        fLog += u'\n';
    }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override {
        fLog += u"?";
        text(target);
        text(data);
        fLog += u'\n';
    }
    void startDocument() override { fLog += u"D\n"; }
    void endDocument() override { fLog += u"d\n"; }
    void startCDATA() override { fLog += u"[\n"; }
    void endCDATA() override { fLog += u"]\n"; }
    void comment(const XMLCh* const chars, const XMLSize_t length) override {
        fLog += u"!";
        fLog.append(chars, length);
        fLog += u'\n';
    }
    void warning(const SAXParseException& e) override { diagnostic(u"w", e); }
    void error(const SAXParseException& e) override { diagnostic(u"e", e); }
    void fatalError(const SAXParseException& e) override { diagnostic(u"f", e); }

private:
    void text(const XMLCh* const s) {
        fLog += u'|';
        if (s)
            fLog += s;
        else
            fLog += u"(null)";
    }
    void diagnostic(const char16_t* kind, const SAXParseException& e) {
        fLog += kind;
        text(e.getMessage());
        number(e.getLineNumber());
        number(e.getColumnNumber());
        fLog += u'\n';
    }
    void number(const unsigned long long n) {
        fLog += u'|';
        for (const char digit : std::to_string(n)) fLog += static_cast<char16_t>(digit);
    }
};

std::u16string parse(const uint8_t flags, const XMLByte* doc, const size_t len, const bool withAdvanced) {
    SAX2XMLReaderImpl reader;
    if (flags & 4) reader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(XMLUni::fgIGXMLScanner));
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, (flags & 1) != 0);
    reader.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, (flags & 2) != 0);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, (flags & 8) != 0);
    reader.setFeature(XMLUni::fgTavrinDisableDefaultEntityResolution, true);
    if (flags & 0x10) reader.setInputBufferSize(7);

    Recorder recorder;
    tavrintest::NullDocumentHandler silent;
    reader.setContentHandler(&recorder);
    reader.setErrorHandler(&recorder);
    reader.setLexicalHandler(&recorder);
    if (withAdvanced) reader.installAdvDocHandler(&silent);

    MemBufInputSource src(doc, len, u"doc.xml", false);
    try {
        reader.parse(src);
    } catch (const XMLException& e) {
        recorder.fLog += u"X";
        recorder.fLog += e.getMessage();
    } catch (const SAXException& e) {
        recorder.fLog += u"x";
        recorder.fLog += e.getMessage();
    }
    return recorder.fLog;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    NoOpenFileMgr::initializePlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::u16string shortPaths = parse(data[0], data + 1, size - 1, false);
    const std::u16string generalPaths = parse(data[0], data + 1, size - 1, true);
    if (shortPaths != generalPaths) {
        std::fprintf(stderr, "sax2_fuzz: the events differ with an advanced handler installed\n");
        std::abort();
    }
    return 0;
}
