/*
 * Pure virtual callbacks for markup details that ContentHandler does not report. The start and end
 * calls bracket the events between them: the text of a CDATA section still goes to
 * ContentHandler::characters, between startCDATA and endCDATA.
 */
#ifndef TAVRIN_SAX_LEXICALHANDLER_HPP
#define TAVRIN_SAX_LEXICALHANDLER_HPP

#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

/// Receives comments, CDATA boundaries, the DTD's bounds and entity
/// boundaries from a SAX 2 reader.
class LexicalHandler {
public:
    virtual ~LexicalHandler() {}

    virtual void comment(const XMLCh* const chars, const XMLSize_t length) = 0;
    virtual void endCDATA() = 0;
    virtual void endDTD() = 0;
    virtual void endEntity(const XMLCh* const name) = 0;
    virtual void startCDATA() = 0;
    virtual void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) = 0;
    virtual void startEntity(const XMLCh* const name) = 0;

protected:
    LexicalHandler() {}

private:
    LexicalHandler(const LexicalHandler&) = delete;
    LexicalHandler& operator=(const LexicalHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
