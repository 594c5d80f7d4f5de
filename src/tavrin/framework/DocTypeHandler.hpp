/*
 * Defines the callback interface through which DTD declarations, comments, processing instructions
 * and subset boundaries are reported. It holds no data and has no default behaviour: every event
 * is pure virtual, so a concrete handler must implement them all, if only with empty bodies.
 */
#ifndef TAVRIN_FRAMEWORK_DOCTYPEHANDLER_HPP
#define TAVRIN_FRAMEWORK_DOCTYPEHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

// Forward declarations are enough because the events take these types by reference only.
class DTDAttDef;
class DTDElementDecl;
class DTDEntityDecl;
class XMLNotationDecl;

/// Receives the events of a DOCTYPE declaration and of the DTD subsets.
/// The trailing flag of attDef, elementDecl, entityDecl and notationDecl
/// tells that the declaration is ignored.
class DocTypeHandler {
public:
    virtual ~DocTypeHandler() {}

    virtual void attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, const bool ignoring) = 0;
    virtual void doctypeComment(const XMLCh* const comment) = 0;
    // The default for hasExtSubset is chosen by the static type at the call, so an override should
    // not declare a different one.
    virtual void doctypeDecl(const DTDElementDecl& elemDecl, const XMLCh* const publicId,
                             const XMLCh* const systemId, const bool hasIntSubset,
                             const bool hasExtSubset = false) = 0;
    virtual void doctypePI(const XMLCh* const target, const XMLCh* const data) = 0;
    virtual void doctypeWhitespace(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void elementDecl(const DTDElementDecl& decl, const bool isIgnored) = 0;
    virtual void endAttList(const DTDElementDecl& elemDecl) = 0;
    virtual void endIntSubset() = 0;
    virtual void endExtSubset() = 0;
    // Two bool flags stand side by side, so swapping them would compile unnoticed.
    virtual void entityDecl(const DTDEntityDecl& entityDecl, const bool isPEDecl, const bool isIgnored) = 0;
    virtual void resetDocType() = 0;
    virtual void notationDecl(const XMLNotationDecl& notDecl, const bool isIgnored) = 0;
    virtual void startAttList(const DTDElementDecl& elemDecl) = 0;
    virtual void startIntSubset() = 0;
    virtual void startExtSubset() = 0;
    virtual void TextDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr) = 0;

protected:
    DocTypeHandler() {}

private:
    // Handlers cannot be copied, so pass them by pointer or reference.
    DocTypeHandler(const DocTypeHandler&) = delete;
    DocTypeHandler& operator=(const DocTypeHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
