/*
 * Declares a class that can stand at both ends of a SAX connection: as a SAX2XMLReader it is
 * driven by an application, and through the four handler interfaces it can be plugged into another
 * reader. Two sets of handler slots are therefore in play, the parent's, which point to this
 * filter, and the filter's own, which point to the application's handlers. The accessors in the
 * class work on the second set only. A derived class changes the stream by overriding an event
 * method and calling the base version for whatever should continue.
 */
#ifndef TAVRIN_PARSERS_SAX2XMLFILTERIMPL_HPP
#define TAVRIN_PARSERS_SAX2XMLFILTERIMPL_HPP

#include <tavrin/sax/ContentHandler.hpp>
#include <tavrin/sax/DTDHandler.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/SAX2XMLReader.hpp>
#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

/// A SAX 2 reader on top of another one (the parent). It installs itself
/// as the parent's content, DTD, entity and error handler and passes each
/// event on to the handler of the same kind installed on the filter.
/// Every reader operation is forwarded to the parent; without a parent it
/// does nothing and returns false, 0 or null. Lexical and declaration
/// events are not passed on.
class SAX2XMLFilterImpl : public XMemory,
                          public SAX2XMLReader,
                          public EntityResolver,
                          public DTDHandler,
                          public ContentHandler,
                          public ErrorHandler {
public:
    // Null is accepted and gives a detached filter that can be connected later with setParent.
    // Explicit keeps a reader pointer from turning into a filter by implicit conversion.
    explicit SAX2XMLFilterImpl(SAX2XMLReader* const parent);
    ~SAX2XMLFilterImpl() override;

    // Installing one of the four handlers directly on the returned reader displaces the filter.
    // After getParent()->setContentHandler(other), content events go to other and no longer pass
    // through here.
    SAX2XMLReader* getParent() const { return fParentReader; }
    /// Disconnects from the previous parent and connects to the new one.
    void setParent(SAX2XMLReader* const parent);

    // ---- SAX2XMLReader ----
    ContentHandler* getContentHandler() const override { return fDocHandler; }
    // These getters return what was set on the filter, not what the parent holds, so null here
    // does not mean that the parent's slot is empty.
    DTDHandler* getDTDHandler() const override { return fDTDHandler; }
    EntityResolver* getEntityResolver() const override { return fEntityResolver; }
    ErrorHandler* getErrorHandler() const override { return fErrorHandler; }
    bool getFeature(const XMLCh* const name) const override;
    void* getProperty(const XMLCh* const name) const override;
    // The setters change one pointer and do not touch the parent, so they work before or after
    // setParent and survive a change of parent. Null drops events of that kind. The filter must
    // not be given itself, since an event would then call its own method without end.
    void setContentHandler(ContentHandler* const handler) override { fDocHandler = handler; }
    void setDTDHandler(DTDHandler* const handler) override { fDTDHandler = handler; }
    void setEntityResolver(EntityResolver* const resolver) override { fEntityResolver = resolver; }
    void setErrorHandler(ErrorHandler* const handler) override { fErrorHandler = handler; }
    void setFeature(const XMLCh* const name, const bool value) override;
    void setProperty(const XMLCh* const name, void* value) override;
    void parse(const char* const systemId) override;
    void parse(const XMLCh* const systemId) override;
    void parse(const InputSource& source) override;
    // Null is returned even if the parent has such a handler. setParent leaves these two slots of
    // the parent alone, so a handler installed there directly receives its events without going
    // through the filter.
    DeclHandler* getDeclarationHandler() const override { return nullptr; }
    LexicalHandler* getLexicalHandler() const override { return nullptr; }
    // The argument is ignored, so the matching getter still returns null afterwards.
    void setDeclarationHandler(DeclHandler* const) override {}
    void setLexicalHandler(LexicalHandler* const) override {}
    XMLValidator* getValidator() const override;
    XMLSize_t getErrorCount() const override;
    bool getExitOnFirstFatalError() const override;
    bool getValidationConstraintFatal() const override;
    Grammar* getGrammar(const XMLCh* const nameSpaceKey) override;
    Grammar* getRootGrammar() override;
    const XMLCh* getURIText(unsigned int uriId) const override;
    XMLFilePos getSrcOffset() const override;
    void setValidator(XMLValidator* valueToAdopt) override;
    void setExitOnFirstFatalError(const bool newState) override;
    void setValidationConstraintFatal(const bool newState) override;
    bool parseFirst(const char* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) override;
    bool parseFirst(const InputSource& source, XMLPScanToken& toFill) override;
    bool parseNext(XMLPScanToken& token) override;
    void parseReset(XMLPScanToken& token) override;
    // The default for toCache is chosen by the static type of the object expression, not by the
    // override that runs, so an override in a derived class should repeat the same default.
    Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                         const bool toCache = false) override;
    void resetCachedGrammarPool() override;
    void setInputBufferSize(const XMLSize_t bufferSize) override;
    // Advanced document handlers are not supported by the filter: installing one has no effect,
    // and removal reports false because none can have been installed.
    void installAdvDocHandler(XMLDocumentHandler* const) override {}
    bool removeAdvDocHandler(XMLDocumentHandler* const) override { return false; }

    // ---- ContentHandler ----
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    // An override of an event method decides what goes on. To rename an element, for example,
    // startElement and endElement both have to be overridden and call the base versions with the
    // same new name, or the handler sees tags that do not match.
    void endDocument() override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    void setDocumentLocator(const Locator* const locator) override;
    void startDocument() override;
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const Attributes& attrs) override;
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void endPrefixMapping(const XMLCh* const prefix) override;
    void skippedEntity(const XMLCh* const name) override;

    // ---- ErrorHandler ----
    void warning(const SAXParseException& exc) override;
    void error(const SAXParseException& exc) override;
    void fatalError(const SAXParseException& exc) override;
    void resetErrors() override;

    // ---- DTDHandler ----
    void notationDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override;
    void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId,
                            const XMLCh* const notationName) override;
    void resetDocType() override;

    // ---- EntityResolver ----
    InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;

private:
    // Copying is disabled because the parent holds the address of one particular filter. A copy
    // would point to the same parent without receiving its events, and calling setParent on it
    // would disconnect the original.
    SAX2XMLFilterImpl(const SAX2XMLFilterImpl&) = delete;
    SAX2XMLFilterImpl& operator=(const SAX2XMLFilterImpl&) = delete;

    // Null, or the reader whose four handler slots setParent last filled with this object. Only
    // setParent may change it after construction, as a plain assignment would leave those slots
    // out of step. The filter does not delete it.
    SAX2XMLReader* fParentReader;
    // This and the next three pointers are borrowed. Each may be null on its own, which drops just
    // that kind of event, and each must stay valid while the parent can still send events.
    ContentHandler* fDocHandler;
    DTDHandler* fDTDHandler;
    EntityResolver* fEntityResolver;
    ErrorHandler* fErrorHandler;
};

}  // namespace tavrinc_3_3

#endif
