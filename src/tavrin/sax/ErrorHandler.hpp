/*
 * Pure virtual callbacks that sort the problems of a parse into three severities, each passed as a
 * SAXParseException. An implementation may throw from them, as DefaultHandler and HandlerBase do
 * in fatalError.
 */
#ifndef TAVRIN_SAX_ERRORHANDLER_HPP
#define TAVRIN_SAX_ERRORHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class SAXParseException;

/// Receives the warnings, errors and fatal errors of a parse.
class ErrorHandler {
public:
    virtual ~ErrorHandler() {}

    virtual void warning(const SAXParseException& exc) = 0;
    virtual void error(const SAXParseException& exc) = 0;
    virtual void fatalError(const SAXParseException& exc) = 0;
    virtual void resetErrors() = 0;

protected:
    ErrorHandler() {}

private:
    ErrorHandler(const ErrorHandler&) = delete;
    ErrorHandler& operator=(const ErrorHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
