#ifndef TAVRIN_FRAMEWORK_XMLDOCUMENTHANDLER_HPP
#define TAVRIN_FRAMEWORK_XMLDOCUMENTHANDLER_HPP

#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/TavrinDefs.hpp>

namespace tavrinc_3_3 {

class XMLAttr;
class XMLElementDecl;
class XMLEntityDecl;

/// Receives the content of a document from a scanner: character data,
/// markup, entity boundaries and the XML declaration. A scanner calls a
/// handler only when one is installed.
class XMLDocumentHandler {
public:
    virtual ~XMLDocumentHandler() {}

    /// One delivered run of character data; cdataSection is true for the
    /// content of a CDATA section.
    virtual void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) = 0;
    /// A comment outside the DTD, without its delimiters.
    virtual void docComment(const XMLCh* const comment) = 0;
    /// A processing instruction; data is empty when there is none.
    virtual void docPI(const XMLCh* const target, const XMLCh* const data) = 0;
    virtual void endDocument() = 0;
    /// An end tag (not an empty-element tag).
    virtual void endElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const bool isRoot,
                            const XMLCh* const prefixName = nullptr) = 0;
    /// The reader of an expanded general entity ended.
    virtual void endEntityReference(const XMLEntityDecl& entDecl) = 0;
    /// White space in the prolog, after the root element, and in element
    /// content when validating.
    virtual void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) = 0;
    /// The scanner is resetting for a new parse.
    virtual void resetDocument() = 0;
    virtual void startDocument() = 0;
    /// A start tag or empty-element tag. Only the first attrCount entries
    /// of attrList belong to this tag.
    virtual void startElement(const XMLElementDecl& elemDecl, const unsigned int uriId, const XMLCh* const prefixName,
                              const RefVectorOf<XMLAttr>& attrList, const XMLSize_t attrCount, const bool isEmpty,
                              const bool isRoot) = 0;
    /// A general entity is being expanded in content.
    virtual void startEntityReference(const XMLEntityDecl& entDecl) = 0;
    /// After the XML declaration: version, encoding and standalone as
    /// written (empty when absent), and the reader's encoding afterwards.
    virtual void XMLDecl(const XMLCh* const versionStr, const XMLCh* const encodingStr,
                         const XMLCh* const standaloneStr, const XMLCh* const actualEncodingStr) = 0;

protected:
    XMLDocumentHandler() {}

private:
    XMLDocumentHandler(const XMLDocumentHandler&) = delete;
    XMLDocumentHandler& operator=(const XMLDocumentHandler&) = delete;
};

}  // namespace tavrinc_3_3

#endif
