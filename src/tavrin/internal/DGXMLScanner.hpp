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
    /// Also keeps undeclared xmlns and xmlns:* attributes under the DTD's
    /// checks: their exemption belongs to schema processing.
    bool schemaCapable() const override { return false; }

private:
    DGXMLScanner(const DGXMLScanner&) = delete;
    DGXMLScanner& operator=(const DGXMLScanner&) = delete;
};

}  // namespace tavrinc_3_3

#endif
