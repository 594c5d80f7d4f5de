/*
 * Limits the integrated scanner to DTD work: construction, parsing and teardown are left to the
 * base class, while preloading is let through for one grammar type. The constructors pass their
 * arguments on unchanged, so ownership and defaults are those of IGXMLScanner.
 */
#include <tavrin/internal/DGXMLScanner.hpp>

#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

DGXMLScanner::DGXMLScanner(XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : IGXMLScanner(valToAdopt, grammarResolver, manager) {}

DGXMLScanner::DGXMLScanner(XMLDocumentHandler* const docHandler, DocTypeHandler* const docTypeHandler,
                           XMLEntityHandler* const entityHandler, XMLErrorReporter* const errReporter,
                           XMLValidator* const valToAdopt, GrammarResolver* const grammarResolver,
                           MemoryManager* const manager)
    : IGXMLScanner(docHandler, docTypeHandler, entityHandler, errReporter, valToAdopt, grammarResolver, manager) {}

DGXMLScanner::~DGXMLScanner() {}

const XMLCh* DGXMLScanner::getName() const { return XMLUni::fgDGXMLScanner; }

Grammar* DGXMLScanner::loadGrammar(const InputSource& src, const short grammarType, const bool toCache) {
    // The base would run its guarded scan and reset caching flags before giving up on another
    // type.
    if (grammarType != Grammar::DTDGrammarType) return nullptr;
    return IGXMLScanner::loadGrammar(src, grammarType, toCache);
}

}  // namespace tavrinc_3_3
