#ifndef TAVRIN_FRAMEWORK_XMLENTITYHANDLER_HPP
#define TAVRIN_FRAMEWORK_XMLENTITYHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class InputSource;
class XMLBuffer;
class XMLResourceIdentifier;

/// Receives the opening and closing of input sources and resolves
/// entities and system ids for a scanner and its reader manager.
class XMLEntityHandler {
public:
    virtual ~XMLEntityHandler() {}

    virtual void endInputSource(const InputSource& inputSource) = 0;
    /// True when the handler wrote a replacement for systemId into toFill.
    virtual bool expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill) = 0;
    /// Called at each reset of the scanner.
    virtual void resetEntities() = 0;
    /// A source for the resource, or null for the default resolution.
    virtual InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) = 0;
    virtual void startInputSource(const InputSource& inputSource) = 0;

protected:
    XMLEntityHandler() {}

private:
    XMLEntityHandler(const XMLEntityHandler&) = delete;
    XMLEntityHandler& operator=(const XMLEntityHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
