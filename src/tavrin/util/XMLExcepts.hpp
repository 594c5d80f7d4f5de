#ifndef TAVRIN_UTIL_XMLEXCEPTS_HPP
#define TAVRIN_UTIL_XMLEXCEPTS_HPP

#include <tavrin/framework/XMLErrorReporter.hpp>

namespace tavrinc_3_3 {

/// Codes of the exception message domain; the catalog texts are in XMLExceptList.inc.
class XMLExcepts {
public:
    enum Codes {
        NoError = 0,
#define TAVRIN_MSG(code, name, text) name = code,
#include <tavrin/util/XMLExceptList.inc>
#undef TAVRIN_MSG
    };

    /// Last code that has a catalog text.
    static const unsigned int fgLastCode = 367;

    /// Severity of a code by its range; codes outside every range are unclassified.
    static XMLErrorReporter::ErrTypes errorType(const Codes toCheck) {
        if (toCheck >= 1 && toCheck <= 3) return XMLErrorReporter::ErrType_Warning;
        if (toCheck >= 4 && toCheck <= 367) return XMLErrorReporter::ErrType_Fatal;
        if (toCheck >= 368 && toCheck <= 369) return XMLErrorReporter::ErrType_Error;
        return XMLErrorReporter::ErrTypes_Unknown;
    }
    static bool isFatal(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Fatal; }
    static bool isWarning(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Warning; }
    static bool isError(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Error; }

};

}  // namespace tavrinc_3_3

#endif
