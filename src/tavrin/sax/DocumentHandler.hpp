/*
 * Pure virtual callbacks that push document content from a SAX 1 parser to the application.
 * Elements carry a single name with no namespace URI, and there are no prefix mapping or skipped
 * entity events as in ContentHandler.
 */
#ifndef TAVRIN_SAX_DOCUMENTHANDLER_HPP
#define TAVRIN_SAX_DOCUMENTHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class AttributeList;
class Locator;

/// Receives the content of a document from a SAX 1 parser.
class DocumentHandler {
public:
    virtual ~DocumentHandler() {}

    virtual void characters(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endDocument() = 0;
    virtual void endElement(const XMLCh* const name) = 0;
    virtual void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void processingInstruction(const XMLCh* const target, const XMLCh* const data) = 0;
    virtual void resetDocument() = 0;
    virtual void setDocumentLocator(const Locator* const locator) = 0;
    virtual void startDocument() = 0;
    // attrs is a non-const reference although AttributeList has just const getters. An override
    // must repeat that, or it declares a different function.
    virtual void startElement(const XMLCh* const name, AttributeList& attrs) = 0;

protected:
    DocumentHandler() {}

private:
    DocumentHandler(const DocumentHandler&) = delete;
    DocumentHandler& operator=(const DocumentHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
