#ifndef TAVRIN_INTERNAL_SAXFRONTEND_HPP
#define TAVRIN_INTERNAL_SAXFRONTEND_HPP

#include <tavrin/framework/XMLEntityHandler.hpp>
#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/framework/XMLPScanToken.hpp>
#include <tavrin/internal/XMLScanner.hpp>
#include <tavrin/internal/XMLScannerResolver.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/util/IOException.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>
#include <tavrin/validators/common/Grammar.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

// The short event paths of the front ends are kept apart from the longer
// ones, so that they stay small and end in a jump to the handler.
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_SAX_LIKELY(cond) __builtin_expect(!!(cond), 1)
#define TAVRIN_SAX_UNLIKELY(cond) __builtin_expect(!!(cond), 0)
#define TAVRIN_SAX_NOINLINE __attribute__((noinline))
#else
#define TAVRIN_SAX_LIKELY(cond) (cond)
#define TAVRIN_SAX_UNLIKELY(cond) (cond)
#define TAVRIN_SAX_NOINLINE
#endif

namespace tavrinc_3_3 {

class InputSource;

/// What the SAX 1 parser and the SAX 2 reader do alike with their scanner:
/// parses, grammar loads, scanner replacement, the error handler and the
/// entity resolvers.
namespace SAXFrontEnd {

/// Sets a flag for the life of a scope, so that a parse-in-progress mark
/// ends with the parse however it ends.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : fFlag(flag) { fFlag = true; }
    ~FlagGuard() { fFlag = false; }

private:
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    bool& fFlag;
};

/// IOException "parsing in progress" while a parse runs.
inline void throwIfParsing(const bool parsing, MemoryManager* const manager) {
    if (parsing) ThrowXMLwithMemMgr(IOException, XMLExcepts::ParsingInProgress, manager);
}

/// A whole-document parse from a source or a system id, refused while one
/// runs.
template <typename Source>
void parse(XMLScanner* const scanner, bool& parsing, const Source& source, MemoryManager* const manager) {
    throwIfParsing(parsing, manager);
    FlagGuard guard(parsing);
    scanner->scanDocument(source);
}

/// The first step of a progressive parse, refused while a parse runs.
template <typename Source>
bool parseFirst(XMLScanner* const scanner, const bool parsing, const Source& source, XMLPScanToken& toFill,
                MemoryManager* const manager) {
    throwIfParsing(parsing, manager);
    return scanner->scanFirst(source, toFill);
}

/// A grammar load, bracketed as a parse.
template <typename Source>
Grammar* loadGrammar(XMLScanner* const scanner, bool& parsing, const Source& source,
                     const Grammar::GrammarType grammarType, const bool toCache, MemoryManager* const manager) {
    throwIfParsing(parsing, manager);
    FlagGuard guard(parsing);
    return scanner->loadGrammar(source, grammarType, toCache);
}

/// Drops the cached grammars; the grammars of a running parse must stay
/// alive until it ends.
inline void resetCachedGrammarPool(XMLScanner* const scanner, GrammarResolver* const resolver, const bool parsing,
                                   MemoryManager* const manager) {
    throwIfParsing(parsing, manager);
    resolver->resetCachedGrammar();
    scanner->resetCachedGrammar();
}

/// Replaces the scanner by the one of that name, carrying every setting
/// over; false, with nothing changed, for an unknown name. The scanner in
/// use owns the validator set with setValidator and deletes it with itself,
/// so the replacement cannot share it: it starts without.
inline bool replaceScanner(XMLScanner*& scanner, const XMLCh* const name, GrammarResolver* const resolver,
                           XMLStringPool* const uriPool, MemoryManager* const manager) {
    XMLScanner* const newScanner = XMLScannerResolver::resolveScanner(name, nullptr, resolver, manager);
    if (!newScanner) return false;
    newScanner->setParseSettings(scanner);
    // What setParseSettings leaves behind.
    newScanner->setLowWaterMark(scanner->getLowWaterMark());
    newScanner->setInputBufferSize(scanner->getInputBufferSize());
    newScanner->setGenerateSyntheticAnnotations(scanner->getGenerateSyntheticAnnotations());
    newScanner->setValidateAnnotations(scanner->getValidateAnnotations());
    newScanner->setIgnoreAnnotations(scanner->getIgnoreAnnotations());
    newScanner->setIgnoredCachedDTD(scanner->getIgnoreCachedDTD());
    newScanner->setDisableDefaultEntityResolution(scanner->getDisableDefaultEntityResolution());
    newScanner->setSkipDTDValidation(scanner->getSkipDTDValidation());
    newScanner->setHandleMultipleImports(scanner->getHandleMultipleImports());
    newScanner->setURIStringPool(uriPool);
    delete scanner;
    scanner = newScanner;
    return true;
}

/// The scanner reports errors to the front end while the application has
/// an error handler, and to nobody otherwise.
inline void connectErrorHandler(XMLScanner* const scanner, XMLErrorReporter* const frontEnd,
                                ErrorHandler* const handler) {
    scanner->setErrorReporter(handler ? frontEnd : nullptr);
    scanner->setErrorHandler(handler);
}

/// Passes a document error to the application's handler by severity.
inline void reportError(ErrorHandler* const handler, const XMLErrorReporter::ErrTypes errType,
                        const XMLCh* const errorText, const XMLCh* const systemId, const XMLCh* const publicId,
                        const XMLFileLoc lineNum, const XMLFileLoc colNum, MemoryManager* const manager) {
    if (!handler) return;
    SAXParseException toThrow(errorText, publicId, systemId, lineNum, colNum, manager);
    if (errType == XMLErrorReporter::ErrType_Warning)
        handler->warning(toThrow);
    else if (errType == XMLErrorReporter::ErrType_Fatal)
        handler->fatalError(toThrow);
    else
        handler->error(toThrow);
}

/// The application's two kinds of entity resolver: installing one drops
/// the other.
class EntityResolvers {
public:
    EntityResolvers() : fResolver(nullptr), fXMLResolver(nullptr) {}

    EntityResolver* getEntityResolver() const { return fResolver; }
    XMLEntityResolver* getXMLEntityResolver() const { return fXMLResolver; }
    void setEntityResolver(EntityResolver* const resolver) {
        fResolver = resolver;
        if (resolver) fXMLResolver = nullptr;
    }
    void setXMLEntityResolver(XMLEntityResolver* const resolver) {
        fXMLResolver = resolver;
        if (resolver) fResolver = nullptr;
    }

    /// The scanner asks the front end while either resolver is installed;
    /// without one it falls back to its own resolution.
    void connect(XMLScanner* const scanner, XMLEntityHandler* const frontEnd) const {
        scanner->setEntityHandler((fResolver || fXMLResolver) ? frontEnd : nullptr);
    }

    /// Asks whichever resolver is installed; null when there is none.
    InputSource* resolve(XMLResourceIdentifier* const resourceIdentifier) const {
        if (fResolver)
            return fResolver->resolveEntity(resourceIdentifier->getPublicId(), resourceIdentifier->getSystemId());
        if (fXMLResolver) return fXMLResolver->resolveEntity(resourceIdentifier);
        return nullptr;
    }

private:
    EntityResolver* fResolver;
    XMLEntityResolver* fXMLResolver;
};

/// The scanner's error and entity callbacks, which both front ends answer
/// alike: errors go to the application's error handler by severity, entity
/// requests to its resolvers, and the input-source and system-id hooks do
/// nothing. The front end connects itself with connectErrorHandler and
/// EntityResolvers::connect.
class ScannerCallbacks : public XMLErrorReporter, public XMLEntityHandler {
public:
    ~ScannerCallbacks() override {}

    // ---- XMLErrorReporter ----
    void error(const unsigned int, const XMLCh* const, const XMLErrorReporter::ErrTypes errType,
               const XMLCh* const errorText, const XMLCh* const systemId, const XMLCh* const publicId,
               const XMLFileLoc lineNum, const XMLFileLoc colNum) override {
        reportError(fErrorHandler, errType, errorText, systemId, publicId, lineNum, colNum, fMemoryManager);
    }
    void resetErrors() override {
        if (fErrorHandler) fErrorHandler->resetErrors();
    }

    // ---- XMLEntityHandler ----
    void endInputSource(const InputSource&) override {}
    bool expandSystemId(const XMLCh* const, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) override {
        return fResolvers.resolve(resourceIdentifier);
    }
    void startInputSource(const InputSource&) override {}

protected:
    explicit ScannerCallbacks(MemoryManager* const manager) : fErrorHandler(nullptr), fMemoryManager(manager) {}

    ErrorHandler* fErrorHandler;
    EntityResolvers fResolvers;
    MemoryManager* fMemoryManager;

private:
    ScannerCallbacks(const ScannerCallbacks&) = delete;
    ScannerCallbacks& operator=(const ScannerCallbacks&) = delete;
};

}  // namespace SAXFrontEnd

}  // namespace tavrinc_3_3

#endif
