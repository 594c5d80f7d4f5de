#ifndef TAVRIN_VALIDATORS_COMMON_SUBSTITUTIONGROUPCOMPARATOR_HPP
#define TAVRIN_VALIDATORS_COMMON_SUBSTITUTIONGROUPCOMPARATOR_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class GrammarResolver;
class QName;
class SchemaGrammar;
class XMLStringPool;

/// Answers for the content models whether an element may stand for another
/// through substitution groups, and whether an element may match a wildcard
/// through its substitution group.
class SubstitutionGroupComparator : public XMemory {
public:
    SubstitutionGroupComparator(GrammarResolver* const pGrammarResolver, XMLStringPool* const pStringPool)
        : fGrammarResolver(pGrammarResolver), fStringPool(pStringPool) {}
    ~SubstitutionGroupComparator() {}

    /// True when anElement may appear where exemplar is required. Two null
    /// names are equivalent, one null is not, equal local part and URI id
    /// are. Otherwise a missing resolver or string pool throws
    /// RuntimeException.
    bool isEquivalentTo(const QName* const anElement, const QName* const exemplar);

    /// True when the wildcard (one namespace wuri, or any namespace but
    /// wuri when wother) allows element, directly or through a member of
    /// its substitution group.
    bool isAllowedByWildcard(SchemaGrammar* const pGrammar, const QName* const element,
                             const unsigned int wuri, const bool wother);

    GrammarResolver* getGrammarResolver() const { return fGrammarResolver; }
    XMLStringPool* getStringPool() const { return fStringPool; }

private:
    SubstitutionGroupComparator(const SubstitutionGroupComparator&) = delete;
    SubstitutionGroupComparator& operator=(const SubstitutionGroupComparator&) = delete;

    GrammarResolver* fGrammarResolver;
    XMLStringPool* fStringPool;
};

}  // namespace tavrinc_3_3

#endif
