#ifndef TAVRIN_INTERNAL_SAXFRONTEND_HPP
#define TAVRIN_INTERNAL_SAXFRONTEND_HPP

#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/sax/EntityResolver.hpp>
#include <tavrin/sax/ErrorHandler.hpp>
#include <tavrin/sax/SAXParseException.hpp>
#include <tavrin/sax/XMLEntityResolver.hpp>
#include <tavrin/util/XMLResourceIdentifier.hpp>

namespace tavrinc_3_3 {

class InputSource;

/// What the SAX 1 parser and the SAX 2 reader do alike with the scanner's
/// errors and entity requests.
namespace SAXFrontEnd {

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

/// Asks whichever entity resolver is installed; null when there is none.
inline InputSource* resolveEntity(EntityResolver* const resolver, XMLEntityResolver* const xmlResolver,
                                  XMLResourceIdentifier* const resourceIdentifier) {
    if (resolver) return resolver->resolveEntity(resourceIdentifier->getPublicId(), resourceIdentifier->getSystemId());
    if (xmlResolver) return xmlResolver->resolveEntity(resourceIdentifier);
    return nullptr;
}

}  // namespace SAXFrontEnd

}  // namespace tavrinc_3_3

#endif
