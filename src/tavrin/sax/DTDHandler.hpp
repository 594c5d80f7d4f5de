#ifndef TAVRIN_SAX_DTDHANDLER_HPP
#define TAVRIN_SAX_DTDHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Receives the notations and unparsed entities of the DTD.
class DTDHandler {
public:
    virtual ~DTDHandler() {}

    virtual void notationDecl(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) = 0;
    virtual void unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                    const XMLCh* const systemId, const XMLCh* const notationName) = 0;
    /// The DTD of the previous document is being discarded.
    virtual void resetDocType() = 0;

protected:
    DTDHandler() {}

private:
    DTDHandler(const DTDHandler&) = delete;
    DTDHandler& operator=(const DTDHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
