/*
 * Implements the callbacks of the six SAX 2 handler interfaces, so an application can derive once,
 * override the events it needs and register the same object with a SAX2XMLReader for each role.
 * Two bodies are not empty: resolveEntity returns null, which asks for the default resolution, and
 * fatalError throws. Since error and warning drop their argument, an application that leaves error
 * alone gets no sign of recoverable errors from this class.
 */
#ifndef TAVRIN_SAX_DEFAULTHANDLER_HPP
#define TAVRIN_SAX_DEFAULTHANDLER_HPP

#include <tavrin/sax/ContentHandler.hpp>
#include <tavrin/sax/DTDHandler.hpp>
#include <tavrin/sax/DeclHandler.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/LexicalHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>

namespace tavrinc_3_3 {

/// A SAX 2 handler for every kind of event that does nothing, for
/// applications to derive from. fatalError throws a copy of the exception
/// it is given, so the first fatal error ends the parse by default.
class DefaultHandler : public EntityResolver,
                       public DTDHandler,
                       public ContentHandler,
                       public ErrorHandler,
                       public LexicalHandler,
                       public DeclHandler {
public:
    DefaultHandler() {}
    // All six bases have virtual destructors, so deleting through a pointer to one of these
    // interfaces still runs the derived destructor.
    ~DefaultHandler() override {}

    // ContentHandler
    void characters(const XMLCh* const, const XMLSize_t) override {}
    void endDocument() override {}
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}
    void processingInstruction(const XMLCh* const, const XMLCh* const) override {}
    // Not an override: ContentHandler has no resetDocument, unlike the SAX 1 DocumentHandler, so
    // this introduces a new virtual that cannot be called through a ContentHandler pointer.
    virtual void resetDocument() {}
    void setDocumentLocator(const Locator* const) override {}
    void startDocument() override {}
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const Attributes&) override {}
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override {}
    void endPrefixMapping(const XMLCh* const) override {}
    void skippedEntity(const XMLCh* const) override {}

    // EntityResolver
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override { return nullptr; }

    // ErrorHandler
    void error(const SAXParseException&) override {}
    // The copy has the static type SAXParseException, so an object of a class derived from it is
    // sliced here. An override that returns normally throws nothing and leaves the next step to
    // the caller.
    void fatalError(const SAXParseException& exc) override { throw exc; }
    void warning(const SAXParseException&) override {}
    void resetErrors() override {}

    // DTDHandler
    void notationDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void resetDocType() override {}
    void unparsedEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                            const XMLCh* const) override {}

    // LexicalHandler
    void comment(const XMLCh* const, const XMLSize_t) override {}
    void endCDATA() override {}
    void endDTD() override {}
    void endEntity(const XMLCh* const) override {}
    void startCDATA() override {}
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void startEntity(const XMLCh* const) override {}

    // DeclHandler
    void elementDecl(const XMLCh* const, const XMLCh* const) override {}
    void attributeDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const,
                       const XMLCh* const) override {}
    void internalEntityDecl(const XMLCh* const, const XMLCh* const) override {}
    void externalEntityDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

private:
    // The bases already delete their copy operations; repeating it here states the rule for the
    // combined class.
    DefaultHandler(const DefaultHandler&) = delete;
    DefaultHandler& operator=(const DefaultHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
