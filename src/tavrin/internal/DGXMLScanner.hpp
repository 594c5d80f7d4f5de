#ifndef TAVRIN_INTERNAL_DGXMLSCANNER_HPP
#define TAVRIN_INTERNAL_DGXMLSCANNER_HPP

#include <tavrin/internal/IGXMLScanner.hpp>

namespace tavrinc_3_3 {

/// The DTD-only validating scanner: the integrated scanner's DTD path with
/// schema processing never switched on.
class DGXMLScanner : public IGXMLScanner {
public:
    DGXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DGXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                 XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                 XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DGXMLScanner() override;

    const XMLCh* getName() const override;
    Grammar* loadGrammar(const InputSource& src, const short grammarType, const bool toCache = false) override;

    using XMLScanner::loadGrammar;

protected:
    bool schemaCapable() const override { return false; }
    /// The integrated scanner's start tag, with the schema setting off
    /// while it is read: the exemption of undeclared xmlns and xmlns:*
    /// attributes from the DTD's checks belongs to schema processing, which
    /// this scanner never does.
    void scanStartTagToken(bool& gotData) override;

private:
    DGXMLScanner(const DGXMLScanner&) = delete;
    DGXMLScanner& operator=(const DGXMLScanner&) = delete;
};

}  // namespace tavrinc_3_3

#endif
