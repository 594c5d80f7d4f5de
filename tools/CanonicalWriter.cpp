/*
 * Builds a UTF-8 text of a document that can be compared byte by byte. It draws on the SAX 2
 * callbacks and on scanner events caught by two small tap classes. Output goes to one buffer,
 * fOut, in the order of the events, while the version flag steers the escaping and decides whether
 * output() puts a declaration in front. Notations are held back: they are gathered during the DTD
 * and written together when it ends, or at the first element at the latest. A new document starts
 * with startDocument(), which empties the buffer.
 */
#include "CanonicalWriter.hpp"

#include "ToolText.hpp"

#include <tavrin/framework/DocTypeHandler.hpp>
#include <tavrin/framework/XMLDocumentHandler.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/parsers/SAX2XMLReaderImpl.hpp>
#include <tavrin/sax/Attributes.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>

using namespace tavrinc_3_3;

namespace tavrin_tool {

// Receives the scanner's raw document events as an advanced document
// handler, for the version of the XML declaration.
class CanonicalWriter::DocumentTap : public XMLDocumentHandler {
public:
    explicit DocumentTap(CanonicalWriter& writer) : fWriter(writer) {}
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override {}
    void docComment(const XMLCh* const) override {}
    void docPI(const XMLCh* const, const XMLCh* const) override {}
    void endDocument() override {}
    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override {}
    void endEntityReference(const XMLEntityDecl&) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
    // Drops the version of the previous document, so that a document without an XML declaration is
    // not written by the rules of XML 1.1 because the one before it was.
    void resetDocument() override { fWriter.setVersion(nullptr); }
    void startDocument() override {}
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const, const RefVectorOf<XMLAttr>&,
                      const XMLSize_t, const bool, const bool) override {}
    void startEntityReference(const XMLEntityDecl&) override {}
    void XMLDecl(const XMLCh* const versionStr, const XMLCh* const, const XMLCh* const,
                 const XMLCh* const) override {
        fWriter.setVersion(versionStr);
    }

private:
    CanonicalWriter& fWriter;
};

// Stands between the scanner and the reader for the DTD events: passes
// every one on to the reader and gives the processing instructions, which
// SAX 2 does not report from the DTD, to the writer.
class CanonicalWriter::DoctypeTap : public DocTypeHandler {
public:
    DoctypeTap(CanonicalWriter& writer, DocTypeHandler* next) : fWriter(writer), fNext(next) {}
    void attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool ignoring) override {
        if (fNext) fNext->attDef(elemDecl, attDef, ignoring);
    }
    void doctypeComment(const XMLCh* const comment) override {
        if (fNext) fNext->doctypeComment(comment);
    }
    void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId, const XMLCh* const systemId,
                     const bool hasIntSubset, const bool hasExtSubset) override {
        if (fNext) fNext->doctypeDecl(elemDecl, publicId, systemId, hasIntSubset, hasExtSubset);
    }
    void doctypePI(const XMLCh* const target, const XMLCh* const data) override {
        // The writer gets the instruction whether or not there is a next handler.
        fWriter.dtdProcessingInstruction(target, data);
        if (fNext) fNext->doctypePI(target, data);
    }
    void doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length) override {
        if (fNext) fNext->doctypeWhitespace(chars, length);
    }
    void elementDecl(const DTDElementDecl& decl, const bool isIgnored) override {
        if (fNext) fNext->elementDecl(decl, isIgnored);
    }
    void endAttList(const DTDElementDecl& elemDecl) override {
        if (fNext) fNext->endAttList(elemDecl);
    }
    void endIntSubset() override {
        if (fNext) fNext->endIntSubset();
    }
    void endExtSubset() override {
        if (fNext) fNext->endExtSubset();
    }
    void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool isIgnored) override {
        if (fNext) fNext->entityDecl(entityDecl, isPEDecl, isIgnored);
    }
    void resetDocType() override {
        if (fNext) fNext->resetDocType();
    }
    void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) override {
        if (fNext) fNext->notationDecl(notDecl, isIgnored);
    }
    void startAttList(const DTDElementDecl& elemDecl) override {
        if (fNext) fNext->startAttList(elemDecl);
    }
    void startIntSubset() override {
        if (fNext) fNext->startIntSubset();
    }
    void startExtSubset() override {
        if (fNext) fNext->startExtSubset();
    }
    void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) override {
        if (fNext) fNext->TextDecl(versionStr, encodingStr);
    }

private:
    CanonicalWriter& fWriter;
    // Not owned, and may be null. Each forwarding method tests it, and with no next handler the
    // event ends here.
    DocTypeHandler* fNext;
};

// Constructor and destructor are defined here because the unique_ptr members can delete the tap
// classes only where those are complete types, and the header merely declares them.
CanonicalWriter::CanonicalWriter() = default;
CanonicalWriter::~CanonicalWriter() = default;

void CanonicalWriter::attach(SAX2XMLReaderImpl& reader) {
    if (!fDocumentTap) {
        fDocumentTap.reset(new DocumentTap(*this));
        reader.installAdvDocHandler(fDocumentTap.get());
    }
    // The handler now in the scanner becomes the next one of the new tap, so it has to be fetched
    // before the tap takes its place. Read afterwards, it would be the tap itself, and each DTD
    // event would be forwarded to its own sender without end. The scanner gets a bare pointer; the
    // writer keeps the ownership.
    XMLScanner* const scanner = reader.getScanner();
    fDoctypeTap.reset(new DoctypeTap(*this, scanner->getDocTypeHandler()));
    scanner->setDocTypeHandler(fDoctypeTap.get());
}

// The XML 1.1 flag is not touched here. It follows the scanner's resetDocument and XMLDecl events
// through setVersion().
void CanonicalWriter::reset() {
    fOut.clear();
    fDoctypeName.clear();
    fNotations.clear();
    fDoctypeWritten = false;
}

// The declaration goes into the returned string and not into fOut, so repeated calls give the same
// text and events can still be appended afterwards.
std::string CanonicalWriter::output() const {
    if (!fXml11) return fOut;
    return "<?xml version=\"1.1\"?>" + fOut;
}

void CanonicalWriter::setVersion(const XMLCh* const version) { fXml11 = XMLString::equals(version, u"1.1"); }

// Written at once, whereas notations wait for writeDoctype(). An instruction inside the DTD
// therefore stands before the DOCTYPE in the output.
void CanonicalWriter::dtdProcessingInstruction(const XMLCh* const target, const XMLCh* const data) {
    processingInstruction(target, data);
}

// Copies runs of plain characters in one piece and breaks them only where a reference is needed.
// For a<b the loop stops at index 1, appends "a" and "&lt;" and sets plainStart to 2; the call
// after the loop then appends "b". That last call is needed for the text behind the final
// reference, or for the whole text if there was none.
void CanonicalWriter::appendEscaped(const XMLCh* text, XMLSize_t length) {
    XMLSize_t plainStart = 0;
    for (XMLSize_t i = 0; i < length; ++i) {
        // Stays null for the control characters of XML 1.1, which leave the switch by break and
        // get a decimal reference below, such as &#133; for 0x85. Ordinary characters take the
        // continue and remain in the pending run.
        const char* ref = nullptr;
        switch (text[i]) {
        case u'&': ref = "&amp;"; break;
        case u'<': ref = "&lt;"; break;
        case u'>': ref = "&gt;"; break;
        case u'"': ref = "&quot;"; break;
        case u'\t': ref = "&#9;"; break;
        case u'\n': ref = "&#10;"; break;
        case u'\r': ref = "&#13;"; break;
        default:
            // XML 1.1 writes its control characters as references.
            if (fXml11 && (text[i] < 0x20 || (text[i] >= 0x7F && text[i] <= 0x9F))) break;
            continue;
        }
        appendUtf8(fOut, text + plainStart, i - plainStart);
        if (ref)
            fOut += ref;
        else
            fOut += "&#" + std::to_string(static_cast<unsigned>(text[i])) + ';';
        plainStart = i + 1;
    }
    appendUtf8(fOut, text + plainStart, length - plainStart);
}

// Called from endDTD() and again for each start tag, but acts only once per document. The flag is
// set before the test for notations, so a document without them is settled by the first call too.
void CanonicalWriter::writeDoctype() {
    if (fDoctypeWritten) return;
    fDoctypeWritten = true;
    if (fNotations.empty()) return;
    fOut += "<!DOCTYPE ";
    fOut += fDoctypeName;
    fOut += " [\n";
    for (const auto& entry : fNotations) {
        const Notation& n = entry.second;
        fOut += "<!NOTATION ";
        fOut += entry.first;
        if (n.hasPublicId) {
            fOut += " PUBLIC '";
            fOut += n.publicId;
            fOut += '\'';
            // A notation may have a public id alone, so the system id is optional in this branch.
            // In the SYSTEM branch it is written in any case.
            if (n.hasSystemId) {
                fOut += " '";
                fOut += n.systemId;
                fOut += '\'';
            }
        } else {
            fOut += " SYSTEM '";
            fOut += n.systemId;
            fOut += '\'';
        }
        fOut += ">\n";
    }
    fOut += "]>\n";
}

void CanonicalWriter::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qName,
                                   const Attributes& attrs) {
    // Without a name from startDTD() the first element, which is the root, supplies it. Later
    // elements find the name set and leave it as it is.
    if (fDoctypeName.empty()) fDoctypeName = toUtf8(qName);
    writeDoctype();

    const XMLSize_t count = attrs.getLength();
    fAttributes.clear();
    fAttributes.reserve(count);
    for (XMLSize_t i = 0; i < count; ++i) {
        std::string value;
        // appendEscaped() writes only to fOut, so the buffer is swapped out for the length of one
        // value. With fOut holding "<r>", the first swap parks that text in value and leaves fOut
        // empty; after the escaping, the second swap restores "<r>" and leaves the escaped value
        // in value.
        std::swap(value, fOut);
        const XMLCh* const text = attrs.getValue(i);
        appendEscaped(text, text ? XMLString::stringLen(text) : 0);
        std::swap(value, fOut);
        // Names are converted before the sort because UTF-16 order differs: U+10000 begins with
        // the unit D800 and would come before U+FFFD, although its code point is higher.
        fAttributes.emplace_back(toUtf8(attrs.getQName(i)), std::move(value));
    }
    // UTF-8 byte order is code point order.
    std::sort(fAttributes.begin(), fAttributes.end());

    fOut += '<';
    appendUtf8(fOut, qName);
    for (const auto& attr : fAttributes) {
        fOut += ' ';
        fOut += attr.first;
        fOut += "=\"";
        fOut += attr.second;
        fOut += '"';
    }
    fOut += '>';
}

void CanonicalWriter::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qName) {
    fOut += "</";
    appendUtf8(fOut, qName);
    fOut += '>';
}

void CanonicalWriter::characters(const XMLCh* const chars, const XMLSize_t length) { appendEscaped(chars, length); }

void CanonicalWriter::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) {
    appendEscaped(chars, length);
}

// The data is not escaped, since references are not recognised inside a processing instruction.
// The space after the target is written even when the data is empty, which gives <?a ?>.
void CanonicalWriter::processingInstruction(const XMLCh* const target, const XMLCh* const data) {
    fOut += "<?";
    appendUtf8(fOut, target);
    fOut += ' ';
    appendUtf8(fOut, data);
    fOut += "?>";
}

void CanonicalWriter::startDTD(const XMLCh* const name, const XMLCh* const, const XMLCh* const) {
    fDoctypeName = toUtf8(name);
}

void CanonicalWriter::endDTD() { writeDoctype(); }

// A public id is compared with white space runs made single spaces and
// the white space at either end removed.
static std::string normalizePublicId(const std::string& id) {
    std::string out;
    bool pendingSpace = false;
    for (const char c : id) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A space is only noted here and written when another character follows, so trailing
            // white space vanishes. The test for empty output drops leading white space. Two
            // spaces, "a", a line feed, a space, "b" and a space come out as "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

void CanonicalWriter::notationDecl(const XMLCh* const name, const XMLCh* const publicId,
                                   const XMLCh* const systemId) {
    Notation n;
    // A null id and an empty one both count as absent, and writeDoctype() chooses between PUBLIC
    // and SYSTEM by these flags.
    n.hasPublicId = publicId && *publicId;
    n.hasSystemId = systemId && *systemId;
    n.publicId = normalizePublicId(toUtf8(publicId));
    n.systemId = toUtf8(systemId);
    // The first declaration of a name is the binding one.
    fNotations.emplace(toUtf8(name), std::move(n));
}

}  // namespace tavrin_tool
