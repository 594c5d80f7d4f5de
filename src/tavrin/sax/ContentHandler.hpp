/*
 * Pure virtual callbacks through which a SAX 2 reader pushes document content to the application.
 * Elements arrive as a namespace URI, local name and qualified name, and their attributes as a
 * const Attributes reference. Attributes and Locator are just forward-declared, so an
 * implementation that reads attributes or positions has to include those headers itself.
 */
#ifndef TAVRIN_SAX_CONTENTHANDLER_HPP
#define TAVRIN_SAX_CONTENTHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class Attributes;
class Locator;

/// Receives the logical content of a document from a SAX 2 reader.
class ContentHandler {
public:
    virtual ~ContentHandler() {}

    // Go by length rather than look for a terminator. A run of text may come in several calls, so
    // collect the pieces until the next other event.
    virtual void characters(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endDocument() = 0;
    virtual void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) = 0;
    virtual void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void processingInstruction(const XMLCh* const target, const XMLCh* const data) = 0;
    virtual void setDocumentLocator(const Locator* const locator) = 0;
    virtual void startDocument() = 0;
    virtual void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                              const Attributes& attrs) = 0;
    virtual void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) = 0;
    virtual void endPrefixMapping(const XMLCh* const prefix) = 0;
    virtual void skippedEntity(const XMLCh* const name) = 0;

protected:
    ContentHandler() {}

private:
    ContentHandler(const ContentHandler&) = delete;
    ContentHandler& operator=(const ContentHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
