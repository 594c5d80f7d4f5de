// Whole-document scan of one file with the well-formedness scanner,
// namespaces on, for side-by-side runs with other parsers on a corpus.
//
//   tavrin_sax FILE
//
// Prints "elements=N attributes=N chars=N" as the last line: start tags,
// attributes written in start tags (namespace declarations included) and
// code points of character data inside the root element. Exit status 0 on
// success, 1 when the document is not well-formed, 3 for usage errors.
#include <tavrin/framework/LocalFileInputSource.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLStringPool.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>

using namespace tavrinc_3_3;

namespace {

class Counter : public XMLDocumentHandler, public XMLErrorReporter {
public:
    unsigned long long elements = 0;
    unsigned long long attributes = 0;
    unsigned long long chars = 0;
    unsigned long long fatal = 0;

    void docCharacters(const XMLCh* const text, const XMLSize_t length, const bool) override {
        // Code points: the second half of a surrogate pair is not counted.
        // Most text has none, which a word-wide test over four units shows.
        XMLSize_t trailing = 0;
        XMLSize_t i = 0;
        for (; i + 4 <= length; i += 4) {
            std::uint64_t w;
            std::memcpy(&w, text + i, sizeof w);
            // Units of D800 and above have their top bits set; test those only.
            if (w & 0x8000800080008000ULL)
                for (XMLSize_t k = i; k < i + 4; ++k) trailing += (text[k] & 0xFC00) == 0xDC00;
        }
        for (; i < length; ++i) trailing += (text[i] & 0xFC00) == 0xDC00;
        chars += length - trailing;
    }
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>&,
                      const XMLSize_t attrCount, const bool, const bool) override {
        ++elements;
        attributes += attrCount;
    }
    void startEntityReference(const XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

    void error(unsigned int, const XMLCh*, ErrTypes type, const XMLCh* text, const XMLCh*, const XMLCh*,
               XMLFileLoc line, XMLFileLoc col) override {
        if (type == ErrType_Fatal) ++fatal;
        char* msg = XMLString::transcode(text);
        std::fprintf(stderr, "%llu:%llu: %s\n", static_cast<unsigned long long>(line),
                     static_cast<unsigned long long>(col), msg ? msg : "");
        XMLString::release(&msg);
    }
    void resetErrors() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 3;
    }
    XMLPlatformUtils::Initialize();
    int status = 0;
    {
        Counter counter;
        XMLStringPool uriPool;
        WFXMLScanner scanner(&counter, nullptr, nullptr, &counter, nullptr, nullptr);
        scanner.setURIStringPool(&uriPool);
        scanner.setDoNamespaces(true);
        XMLCh* path = XMLString::transcode(argv[1]);
        {
            LocalFileInputSource src(path);
            scanner.scanDocument(src);
        }
        XMLString::release(&path);
        if (counter.fatal || scanner.getErrorCount()) status = 1;
        std::printf("elements=%llu attributes=%llu chars=%llu\n", counter.elements, counter.attributes,
                    counter.chars);
    }
    XMLPlatformUtils::Terminate();
    return status;
}
