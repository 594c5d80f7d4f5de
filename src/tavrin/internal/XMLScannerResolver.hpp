/*
 * Declares a purely static factory that turns a scanner name, or no name at all, into a newly
 * allocated XMLScanner. Each function falls back to the platform's memory manager when the caller
 * passes none.
 */
#ifndef TAVRIN_INTERNAL_XMLSCANNERRESOLVER_HPP
#define TAVRIN_INTERNAL_XMLSCANNERRESOLVER_HPP

#include <tavrin/internal/XMLScanner.hpp>

namespace tavrinc_3_3 {

/// Makes scanners by name.
class XMLScannerResolver {
public:
    /// A new scanner for a known name, null for any other.
    static XMLScanner* resolveScanner(const XMLCh* const scannerName, XMLValidator* const valToAdopt,
                                      GrammarResolver* const grammarResolver,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // Here the handlers go to the scanner's constructor. The name lookup and the null result for
    // an unknown name are those of the shorter overload.
    static XMLScanner* resolveScanner(const XMLCh* const scannerName, XMLDocumentHandler* const docHandler,
                                      DocTypeHandler* const docTypeHandler, XMLEntityHandler* const entityHandler,
                                      XMLErrorReporter* const errReporter, XMLValidator* const valToAdopt,
                                      GrammarResolver* const grammarResolver,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// The front ends' default scanner.
    static XMLScanner* getDefaultScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLScannerResolver() = delete;
};

}  // namespace tavrinc_3_3

#endif
