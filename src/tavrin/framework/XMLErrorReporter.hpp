#ifndef TAVRIN_FRAMEWORK_XMLERRORREPORTER_HPP
#define TAVRIN_FRAMEWORK_XMLERRORREPORTER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Callback through which document errors leave the scanner and validators.
class XMLErrorReporter {
public:
    enum ErrTypes { ErrType_Warning = 0, ErrType_Error = 1, ErrType_Fatal = 2, ErrTypes_Unknown = 3 };

    virtual ~XMLErrorReporter() {}
    /// Code, domain name, severity, message text, system id, public id,
    /// line and column (both counted from 1).
    virtual void error(unsigned int errCode, const XMLCh* errDomain, ErrTypes type,
                       const XMLCh* errorText, const XMLCh* systemId, const XMLCh* publicId,
                       XMLFileLoc lineNum, XMLFileLoc colNum) = 0;
    virtual void resetErrors() = 0;

protected:
    XMLErrorReporter() {}
};

}  // namespace tavrinc_3_3

#endif
