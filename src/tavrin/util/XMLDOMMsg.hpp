#ifndef TAVRIN_UTIL_XMLDOMMSG_HPP
#define TAVRIN_UTIL_XMLDOMMSG_HPP

#include <tavrin/framework/XMLErrorReporter.hpp>

namespace tavrinc_3_3 {

/// Codes of the DOM message domain; the catalog texts are in XMLDOMMsgList.inc.
class XMLDOMMsg {
public:
    enum Codes {
        NoError = 0,
#define TAVRIN_MSG(code, name, text) name = code,
#include <tavrin/util/XMLDOMMsgList.inc>
#undef TAVRIN_MSG
    };

    /// Last code that has a catalog text.
    static const unsigned int fgLastCode = 36;

    /// Severity of a code by its range; codes outside every range are unclassified.
    static XMLErrorReporter::ErrTypes errorType(const Codes toCheck) {
        if (toCheck >= 1 && toCheck <= 36) return XMLErrorReporter::ErrType_Fatal;
        return XMLErrorReporter::ErrTypes_Unknown;
    }
    static bool isFatal(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Fatal; }
    static bool isWarning(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Warning; }
    static bool isError(const Codes toCheck) { return errorType(toCheck) == XMLErrorReporter::ErrType_Error; }

};

}  // namespace tavrinc_3_3

#endif
