#ifndef TAVRIN_SAX_HANDLERBASE_HPP
#define TAVRIN_SAX_HANDLERBASE_HPP

#include <tavrin/sax/DTDHandler.hpp>
#include <tavrin/sax/DocumentHandler.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>

namespace tavrinc_3_3 {

/// A SAX 1 handler for every kind of event that does nothing, for
/// applications to derive from. fatalError throws a copy of the exception
/// it is given, so the first fatal error ends the parse by default.
class HandlerBase : public EntityResolver, public DTDHandler, public DocumentHandler, public ErrorHandler {
public:
    HandlerBase() {}
    ~HandlerBase() override {}

    // DocumentHandler
    void characters(const XMLCh* const, const XMLSize_t) override {}
    void endDocument() override {}
    void endElement(const XMLCh* const) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}
    void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
    void resetDocument() override {}
    void setDocumentLocator(const Locator* const) override {}
    void startDocument() override {}
    void startElement(const XMLCh* const, AttributeList&) override {}

    // EntityResolver
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return nullptr; }

    // ErrorHandler
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& exc) override { throw exc; }
    void warning(const SAXParseException&) override {}
    void resetErrors() override {}

    // DTDHandler
    void notationDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void unparsedEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                            const XMLCh* const) override {}
    void resetDocType() override {}

private:
    HandlerBase(const HandlerBase&) = delete;
    HandlerBase& operator=(const HandlerBase&) = delete;
};

}  // namespace tavrinc_3_3

#endif
