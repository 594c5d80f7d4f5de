#ifndef TAVRIN_SAX_DECLHANDLER_HPP
#define TAVRIN_SAX_DECLHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Receives the element, attribute and entity declarations of the DTD.
class DeclHandler {
public:
    virtual ~DeclHandler() {}

    virtual void elementDecl(const XMLCh* const name, const XMLCh* const model) = 0;
    /// mode is "#FIXED", "#REQUIRED", "#IMPLIED" or "null"; value is null
    /// when nothing is declared.
    virtual void attributeDecl(const XMLCh* const eName, const XMLCh* const aName, const XMLCh* const type,
                               const XMLCh* const mode, const XMLCh* const value) = 0;
    /// A parameter entity's name starts with "%".
    virtual void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) = 0;
    virtual void externalEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                    const XMLCh* const systemId) = 0;

protected:
    DeclHandler() {}

private:
    DeclHandler(const DeclHandler&) = delete;
    DeclHandler& operator=(const DeclHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
