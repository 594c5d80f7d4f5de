/*
 * Abstract entry point of a SAX 2 parse, covering handler registration, configuration, parsing and
 * grammar loading. Handlers and features are set first; then the document is read either in one go
 * with parse or in steps with parseFirst and parseNext. Events reach the application through the
 * registered handlers, while the getters expose reader state such as the error count and the
 * grammars. Grammar.hpp is included rather than forward-declared because the nested type
 * Grammar::GrammarType needs the full class.
 */
#ifndef TAVRIN_SAX_SAX2XMLREADER_HPP
#define TAVRIN_SAX_SAX2XMLREADER_HPP

#include <tavrin/framework/XMLPScanToken.hpp>
#include <tavrin/util/TavrinDefs.hpp>
#include <tavrin/validators/common/Grammar.hpp>

namespace tavrinc_3_3 {

class ContentHandler;
class DTDHandler;
class DeclHandler;
class EntityResolver;
class ErrorHandler;
class InputSource;
class LexicalHandler;
class XMLDocumentHandler;
class XMLValidator;

/// The SAX 2 reader interface: namespace-aware events, features and
/// properties addressed by URI, lexical and declaration events.
class SAX2XMLReader {
public:
    virtual ~SAX2XMLReader() {}

    virtual ContentHandler* getContentHandler() const = 0;
    virtual DTDHandler* getDTDHandler() const = 0;
    virtual EntityResolver* getEntityResolver() const = 0;
    virtual ErrorHandler* getErrorHandler() const = 0;
    virtual bool getFeature(const XMLCh* const name) const = 0;
    // The result is untyped: the caller must cast it to the type that belongs to the named
    // property.
    virtual void* getProperty(const XMLCh* const name) const = 0;
    virtual void setContentHandler(ContentHandler* const handler) = 0;
    virtual void setDTDHandler(DTDHandler* const handler) = 0;
    virtual void setEntityResolver(EntityResolver* const resolver) = 0;
    virtual void setErrorHandler(ErrorHandler* const handler) = 0;
    virtual void setFeature(const XMLCh* const name, const bool value) = 0;
    // The compiler cannot check what value points to, so it must match the type that the named
    // property expects.
    virtual void setProperty(const XMLCh* const name, void* value) = 0;
    virtual void parse(const char* const systemId) = 0;
    virtual void parse(const XMLCh* const systemId) = 0;
    virtual void parse(const InputSource& source) = 0;
    virtual DeclHandler* getDeclarationHandler() const = 0;
    virtual LexicalHandler* getLexicalHandler() const = 0;
    virtual void setDeclarationHandler(DeclHandler* const handler) = 0;
    virtual void setLexicalHandler(LexicalHandler* const handler) = 0;
    virtual XMLValidator* getValidator() const = 0;
    virtual XMLSize_t getErrorCount() const = 0;
    virtual bool getExitOnFirstFatalError() const = 0;
    virtual bool getValidationConstraintFatal() const = 0;
    virtual Grammar* getGrammar(const XMLCh* const nameSpaceKey) = 0;
    virtual Grammar* getRootGrammar() = 0;
    virtual const XMLCh* getURIText(unsigned int uriId) const = 0;
    virtual XMLFilePos getSrcOffset() const = 0;
    virtual void setValidator(XMLValidator* valueToAdopt) = 0;
    virtual void setExitOnFirstFatalError(const bool newState) = 0;
    virtual void setValidationConstraintFatal(const bool newState) = 0;
    // Starts a stepwise parse and fills toFill. Pass that same token to each parseNext call while
    // the calls return true, or to parseReset to abandon the parse early.
    virtual bool parseFirst(const char* const systemId, XMLPScanToken& toFill) = 0;
    virtual bool parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill) = 0;
    virtual bool parseFirst(const InputSource& source, XMLPScanToken& toFill) = 0;
    virtual bool parseNext(XMLPScanToken& token) = 0;
    virtual void parseReset(XMLPScanToken& token) = 0;
    /// toCache asks to keep the grammar in the grammar pool.
    virtual Grammar* loadGrammar(const char* const systemId, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    // Default arguments follow the static type, so a call through this interface that omits
    // toCache passes false, whatever default an override declares.
    virtual Grammar* loadGrammar(const XMLCh* const systemId, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    virtual Grammar* loadGrammar(const InputSource& source, const Grammar::GrammarType grammarType,
                                 const bool toCache = false) = 0;
    virtual void resetCachedGrammarPool() = 0;
    // Has a body, unlike the other operations, so a reader that does not override it accepts the
    // call and ignores the size. The cast to void avoids an unused parameter warning.
    virtual void setInputBufferSize(const XMLSize_t bufferSize) { (void)bufferSize; }
    virtual void installAdvDocHandler(XMLDocumentHandler* const toInstall) = 0;
    virtual bool removeAdvDocHandler(XMLDocumentHandler* const toRemove) = 0;

protected:
    SAX2XMLReader() {}

private:
    SAX2XMLReader(const SAX2XMLReader&) = delete;
    SAX2XMLReader& operator=(const SAX2XMLReader&) = delete;
};

}  // namespace tavrinc_3_3

#endif
