// Whole-document scan of one file for side-by-side runs with other parsers
// on a corpus.
//
//   tavrin_sax [--sax2] [--scanner=NAME] [--validate] [--no-namespaces] FILE
//
// Without options the well-formedness scanner runs with namespaces on and
// a raw scanner event handler (no front end).
//
//   --sax2           parse with the SAX 2 reader (SAX2XMLReaderImpl) and a
//                    content handler; its default scanner unless --scanner
//   --scanner=NAME   the scanner by name ("WFXMLScanner", "IGXMLScanner",
//                    "DGXMLScanner"); also for the raw handler
//   --validate       validate against the document's DTD (scheme always;
//                    the SAX 2 "validation" feature)
//   --no-namespaces  namespace processing off
//
// Prints "elements=N attributes=N chars=N" as the last line: start tags,
// attributes written in start tags (namespace declarations included,
// attributes defaulted from the DTD excluded) and code points of character
// data inside the root element, ignorable whitespace included. Exit status
// 0 on success, 1 when the document is not well-formed, 2 when it is
// invalid, 3 for usage errors.
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/XMLAttr.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/internal/VecAttributesImpl.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/Attributes.hpp>
#include <tavrin/sax/DefaultHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace tavrinc_3_3;

namespace {

struct Counts {
    unsigned long long elements = 0;
    unsigned long long attributes = 0;
    unsigned long long chars = 0;
    unsigned long long fatal = 0;
    unsigned long long errors = 0;

    // Code points: the second half of a surrogate pair is not counted.
    // Most text has none, which two overlapping word-wide tests show for
    // any length from four units; only text with a unit of 8000 hex or
    // above is counted unit by unit.
    void addText(const XMLCh* const text, const XMLSize_t length) {
        chars += length;
        if (length >= 4) {
            std::uint64_t any = 0;
            for (XMLSize_t i = 0; i + 4 <= length; i += 4) any |= word(text + i);
            any |= word(text + length - 4);
            if (!(any & 0x8000800080008000ULL)) return;
        }
        XMLSize_t trailing = 0;
        for (XMLSize_t i = 0; i < length; ++i) trailing += (text[i] & 0xFC00) == 0xDC00;
        chars -= trailing;
    }

    static std::uint64_t word(const XMLCh* const at) {
        std::uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    }

    void report(const char* kind, const XMLCh* text, XMLFileLoc line, XMLFileLoc col) {
        char* msg = XMLString::transcode(text);
        std::fprintf(stderr, "%llu:%llu: %s: %s\n", static_cast<unsigned long long>(line),
                     static_cast<unsigned long long>(col), kind, msg ? msg : "");
        XMLString::release(&msg);
    }

    int status() const { return fatal ? 1 : errors ? 2 : 0; }
};

std::size_t specifiedCount(const RefVectorOf<XMLAttr>& attrs, const XMLSize_t count) {
    std::size_t n = 0;
    for (XMLSize_t i = 0; i < count; ++i) n += attrs.elementAt(i)->getSpecified();
    return n;
}

// ---------------------------------------------------------------------------
// Raw scanner events
// ---------------------------------------------------------------------------
// The scanner also reports whitespace outside the root element; only text
// inside it is counted.
class RawCounter : public XMLDocumentHandler, public XMLErrorReporter {
public:
    Counts c;

    void docCharacters(const XMLCh* const text, const XMLSize_t length, const bool) override {
        if (fDepth) c.addText(text, length);
    }
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {
        if (fDepth) --fDepth;
    }
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const text, const XMLSize_t length, const bool) override {
        if (fDepth) c.addText(text, length);
    }
    void resetDocument() override { fDepth = 0; }
    void startDocument() override {}
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>& list,
                      const XMLSize_t attrCount, const bool isEmpty, const bool) override {
        ++c.elements;
        c.attributes += specifiedCount(list, attrCount);
        if (!isEmpty) ++fDepth;
    }
    void startEntityReference(const XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

    void error(unsigned int, const XMLCh*, ErrTypes type, const XMLCh* text, const XMLCh*, const XMLCh*,
               XMLFileLoc line, XMLFileLoc col) override {
        if (type == ErrType_Warning) return;
        ++(type == ErrType_Fatal ? c.fatal : c.errors);
        c.report(type == ErrType_Fatal ? "fatal error" : "error", text, line, col);
    }
    void resetErrors() override {}

private:
    XMLSize_t fDepth = 0;
};

// ---------------------------------------------------------------------------
// SAX 2
// ---------------------------------------------------------------------------

// The content handler comes first among the bases, so that the reader's
// calls reach it without a thunk.
class SAX2Counter : public ContentHandler, public ErrorHandler, public DTDHandler {
public:
    Counts c;

    void characters(const XMLCh* const text, const XMLSize_t length) override { c.addText(text, length); }
    void ignorableWhitespace(const XMLCh* const text, const XMLSize_t length) override { c.addText(text, length); }
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const Attributes& attrs) override {
        ++c.elements;
        c.attributes += attrs.getLength();
    }
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override { ++c.attributes; }
    void endDocument() override {}
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
    void setDocumentLocator(const Locator* const) override {}
    void startDocument() override {}
    void endPrefixMapping(const XMLCh* const) override {}
    void skippedEntity(const XMLCh* const) override {}

    void notationDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void unparsedEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void resetDocType() override {}

    void resetErrors() override {}
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override {
        ++c.errors;
        c.report("error", e.getMessage(), e.getLineNumber(), e.getColumnNumber());
    }
    void fatalError(const SAXParseException& e) override {
        ++c.fatal;
        c.report("fatal error", e.getMessage(), e.getLineNumber(), e.getColumnNumber());
    }
};

// Attributes defaulted from a DTD are not counted. A document without a
// DOCTYPE has none, so this handler takes over from the plain one only
// when a DOCTYPE starts, before the root element.
class SAX2DefaultsCounter : public SAX2Counter {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const Attributes& attrs) override {
        ++c.elements;
        // The SAX 2 reader hands its own view of the scanner's records.
        const VecAttributesImpl& view = static_cast<const VecAttributesImpl&>(attrs);
        const XMLSize_t count = view.getLength();
        for (XMLSize_t i = 0; i < count; ++i) c.attributes += view.isSpecified(i);
    }
};

class SAX2DocTypeWatcher : public SAX2Counter {
public:
    explicit SAX2DocTypeWatcher(SAX2XMLReaderImpl& reader) : fReader(reader) {}

    void resetDocType() override {
        if (fReader.getContentHandler() != this) return;
        fDefaults.c = c;
        fReader.setContentHandler(&fDefaults);
        fReader.setErrorHandler(&fDefaults);
    }

    /// The counts of whichever handler saw the document's end.
    const Counts& counts() const { return fReader.getContentHandler() == this ? c : fDefaults.c; }

private:
    SAX2XMLReaderImpl& fReader;
    SAX2DefaultsCounter fDefaults;
};

struct Options {
    bool sax2 = false;
    bool validate = false;
    bool namespaces = true;
    std::u16string scanner;
    const char* file = nullptr;
};

int usage(const char* prog) {
    std::fprintf(stderr, "usage: %s [--sax2] [--scanner=NAME] [--validate] [--no-namespaces] FILE\n", prog);
    return 3;
}

int runRaw(const Options& o, const XMLCh* path, Counts& out) {
    RawCounter counter;
    GrammarResolver resolver(nullptr);
    const XMLCh* const name = o.scanner.empty() ? XMLUni::fgWFXMLScanner : o.scanner.c_str();
    std::unique_ptr<XMLScanner> scanner(
        XMLScannerResolver::resolveScanner(name, &counter, nullptr, nullptr, &counter, nullptr, &resolver));
    if (!scanner) return 3;
    scanner->setURIStringPool(resolver.getStringPool());
    scanner->setDoNamespaces(o.namespaces);
    scanner->setValidationScheme(o.validate ? XMLScanner::Val_Always : XMLScanner::Val_Never);
    {
        LocalFileInputSource src(path);
        scanner->scanDocument(src);
    }
    // Errors that reached no handler still make the document fail.
    if (scanner->getErrorCount() && !counter.c.fatal && !counter.c.errors) ++counter.c.errors;
    out = counter.c;
    return 0;
}

int runSAX2(const Options& o, const XMLCh* path, Counts& out) {
    SAX2XMLReaderImpl reader;
    if (!o.scanner.empty()) {
        reader.setProperty(XMLUni::fgTavrinScannerName, const_cast<XMLCh*>(o.scanner.c_str()));
        if (!XMLString::equals(reader.getScanner()->getName(), o.scanner.c_str())) return 3;
    }
    SAX2DocTypeWatcher counter(reader);
    reader.setContentHandler(&counter);
    reader.setErrorHandler(&counter);
    reader.setDTDHandler(&counter);
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, o.namespaces);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, o.validate);
    {
        LocalFileInputSource src(path);
        reader.parse(src);
    }
    out = counter.counts();
    if (reader.getErrorCount() && !out.fatal && !out.errors) ++out.errors;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string scannerArg;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sax2")
            o.sax2 = true;
        else if (arg == "--validate")
            o.validate = true;
        else if (arg == "--no-namespaces")
            o.namespaces = false;
        else if (arg.rfind("--scanner=", 0) == 0 && arg.size() > 10)
            scannerArg = arg.substr(10);
        else if (arg.rfind("--", 0) == 0 || o.file)
            return usage(argv[0]);
        else
            o.file = argv[i];
    }
    if (!o.file) return usage(argv[0]);
    // Scanner names are ASCII.
    for (const char ch : scannerArg) o.scanner.push_back(static_cast<char16_t>(static_cast<unsigned char>(ch)));

    XMLPlatformUtils::Initialize();
    int status = 0;
    {
        Counts counts;
        XMLCh* path = XMLString::transcode(o.file);
        status = o.sax2 ? runSAX2(o, path, counts) : runRaw(o, path, counts);
        XMLString::release(&path);
        if (status == 3) {
            std::fprintf(stderr, "unknown scanner '%s'\n", scannerArg.c_str());
        } else {
            status = counts.status();
            std::printf("elements=%llu attributes=%llu chars=%llu\n", counts.elements, counts.attributes,
                        counts.chars);
        }
    }
    XMLPlatformUtils::Terminate();
    return status;
}
