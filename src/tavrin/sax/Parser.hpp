/*
 * Abstract entry point of a SAX 1 parse. The application registers its handlers through the
 * setters first and then calls one of the parse overloads. These return nothing, so content and
 * errors reach the application through the handlers or as exceptions.
 */
#ifndef TAVRIN_SAX_PARSER_HPP
#define TAVRIN_SAX_PARSER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class DTDHandler;
class DocumentHandler;
class EntityResolver;
class ErrorHandler;
class InputSource;

/// The SAX 1 parser interface.
class Parser {
public:
    virtual ~Parser() {}

    virtual void setEntityResolver(EntityResolver* const resolver) = 0;
    virtual void setDTDHandler(DTDHandler* const handler) = 0;
    virtual void setDocumentHandler(DocumentHandler* const handler) = 0;
    virtual void setErrorHandler(ErrorHandler* const handler) = 0;
    virtual void parse(const char* const systemId) = 0;
    virtual void parse(const XMLCh* const systemId) = 0;
    virtual void parse(const InputSource& source) = 0;

protected:
    Parser() {}

private:
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
};

}  // namespace tavrinc_3_3

#endif
