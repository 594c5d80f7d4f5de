/*
 * Maps a scanner name to a concrete XMLScanner subclass and allocates it through the caller's
 * memory manager. Both resolveScanner overloads compare the name with the WF, IG and DG constants
 * of XMLUni in turn; the longer one also passes the document, DTD, entity and error handlers to
 * the constructor. A name that matches none of them gives null and no exception, so callers have
 * to test the result. getDefaultScanner skips the lookup and builds an IGXMLScanner.
 */
#include <tavrin/internal/XMLScannerResolver.hpp>

#include <tavrin/internal/DGXMLScanner.hpp>
#include <tavrin/internal/IGXMLScanner.hpp>
#include <tavrin/internal/WFXMLScanner.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* const scannerName, XMLValidator* const valToAdopt,
                                               GrammarResolver* const grammarResolver, MemoryManager* const manager) {
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return new (manager) WFXMLScanner(valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return new (manager) IGXMLScanner(valToAdopt, grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgDGXMLScanner))
        return new (manager) DGXMLScanner(valToAdopt, grammarResolver, manager);
    // No scanner has been constructed on this path, so valToAdopt has not been handed to anything
    // and stays with the caller.
    return nullptr;
}

XMLScanner* XMLScannerResolver::resolveScanner(const XMLCh* const scannerName, XMLDocumentHandler* const docHandler,
                                               DocTypeHandler* const docTypeHandler,
                                               XMLEntityHandler* const entityHandler,
                                               XMLErrorReporter* const errReporter, XMLValidator* const valToAdopt,
                                               GrammarResolver* const grammarResolver, MemoryManager* const manager) {
    // These tests repeat those of the shorter overload; a scanner type added to one chain only
    // would resolve or fail depending on which arguments the caller has.
    if (XMLString::equals(scannerName, XMLUni::fgWFXMLScanner))
        return new (manager) WFXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                                          grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgIGXMLScanner))
        return new (manager) IGXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                                          grammarResolver, manager);
    if (XMLString::equals(scannerName, XMLUni::fgDGXMLScanner))
        return new (manager) DGXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt,
                                          grammarResolver, manager);
    return nullptr;
}

XMLScanner* XMLScannerResolver::getDefaultScanner(XMLValidator* const valToAdopt,
                                                  GrammarResolver* const grammarResolver,
                                                  MemoryManager* const manager) {
    return new (manager) IGXMLScanner(valToAdopt, grammarResolver, manager);
}

}  // namespace tavrinc_3_3
