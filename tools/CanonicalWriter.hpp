#ifndef TAVRIN_TOOLS_CANONICALWRITER_HPP
#define TAVRIN_TOOLS_CANONICALWRITER_HPP

// Writes a document in the canonical form used for the expected outputs of
// the XML conformance tests: no XML declaration, attributes sorted by name,
// the characters & < > " TAB LF CR as references in text and attribute
// values, empty elements as a start and an end tag, processing
// instructions kept, comments dropped. When the DTD declares notations, a
// DOCTYPE listing them, sorted by name, comes where the DTD ends.
// Processing instructions of the DTD are written where they occur. A
// document of XML 1.1 starts with an XML declaration of that version and
// has its control characters written as character references.

#include "ToolText.hpp"

#include <tavrin/sax/DefaultHandler.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrinc_3_3 {
class SAX2XMLReaderImpl;
}

namespace tavrin_tool {

class CanonicalWriter : public tavrinc_3_3::DefaultHandler {
public:
    CanonicalWriter();
    ~CanonicalWriter() override;

    /// Connects the writer to the events that SAX 2 does not pass on (the
    /// XML declaration, processing instructions in the DTD). Call it after
    /// the reader's handlers are set and before parsing; the writer must
    /// outlive the reader's parses.
    void attach(tavrinc_3_3::SAX2XMLReaderImpl& reader);
    /// Clears the output and the state of the previous document.
    void reset();
    /// The UTF-8 output so far.
    std::string output() const;

    void startDocument() override { reset(); }
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName,
                      const tavrinc_3_3::Attributes& attrs) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qName) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override;
    void endDTD() override;
    void notationDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override;
    void fatalError(const tavrinc_3_3::SAXParseException&) override {}

    /// Called with the version of the XML or text declaration of the document.
    void setVersion(const XMLCh* const version);
    /// Called for each processing instruction of the DTD.
    void dtdProcessingInstruction(const XMLCh* const target, const XMLCh* const data);

private:
    class DocumentTap;
    class DoctypeTap;

    struct Notation {
        std::string publicId;
        std::string systemId;
        bool hasPublicId = false;
        bool hasSystemId = false;
    };

    void appendEscaped(const XMLCh* text, XMLSize_t length);
    void writeDoctype();

    std::string fOut;
    std::string fDoctypeName;
    // Keyed by the UTF-8 name, so that the order is that of the code points.
    std::map<std::string, Notation> fNotations;
    bool fDoctypeWritten = false;
    bool fXml11 = false;
    std::unique_ptr<DocumentTap> fDocumentTap;
    std::unique_ptr<DoctypeTap> fDoctypeTap;
    std::vector<std::pair<std::string, std::string>> fAttributes;
};

}  // namespace tavrin_tool

#endif
