#ifndef TAVRIN_VALIDATORS_COMMON_TAVRINELEMENTWILDCARD_HPP
#define TAVRIN_VALIDATORS_COMMON_TAVRINELEMENTWILDCARD_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>

namespace tavrinc_3_3 {

class SchemaGrammar;
class SubstitutionGroupComparator;

/// Namespace tests between element leaves and element wildcards, used by
/// the unique particle attribution checks of the content models.
class TavrinElementWildcard {
public:
    /// True when one element could match both particles. Types are node
    /// types (leaf or wildcard; the low four bits are used); a wildcard's
    /// name carries its namespace as the URI id. Substitution groups are
    /// considered only through a comparator that has a grammar resolver and
    /// a string pool.
    static bool conflict(SchemaGrammar* const pGrammar, const ContentSpecNode::NodeTypes type1,
                         const QName* const q1, const ContentSpecNode::NodeTypes type2, const QName* const q2,
                         SubstitutionGroupComparator* const comparator);

    /// True when the wildcard (type and namespace) allows the namespace
    /// uri; the empty namespace has id 1.
    static bool wildcardAllowsNamespace(const ContentSpecNode::NodeTypes wildType, const unsigned int wildUri,
                                        const unsigned int uri);

private:
    TavrinElementWildcard() = delete;
};

}  // namespace tavrinc_3_3

#endif
