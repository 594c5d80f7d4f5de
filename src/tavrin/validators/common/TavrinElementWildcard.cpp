/*
 * Decides whether two particles of a content model could both claim the same element, working on
 * node types, names and namespace ids. conflict sorts the pair into leaf against leaf, leaf
 * against wildcard or wildcard against wildcard; the mixed case goes through leafAgainstWildcard,
 * which tries wildcardAllowsNamespace before it asks the comparator. No state is kept between
 * calls.
 */
#include <tavrin/validators/common/TavrinElementWildcard.hpp>

#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>

namespace tavrinc_3_3 {

namespace {

// Must equal the constant of the same name used by SubstitutionGroupComparator, or the two tests
// for "other" wildcards would disagree.
const unsigned int kEmptyNamespaceId = 1;

// Only the low four bits are compared, so a type with higher bits set still counts as its basic
// wildcard.
bool isWildcard(const int type) {
    const int low = type & 0x0f;
    return low == ContentSpecNode::Any || low == ContentSpecNode::Any_Other || low == ContentSpecNode::Any_NS;
}

// Substitution groups are known only through a grammar resolver.
bool usable(const SubstitutionGroupComparator* const comparator) {
    // isEquivalentTo throws for unequal names when the resolver or the pool is missing; checking
    // here first turns that case into a plain no.
    return comparator && comparator->getGrammarResolver() && comparator->getStringPool();
}

// Whether the element leaf may match the wildcard, directly or through its
// substitution group.
bool leafAgainstWildcard(SchemaGrammar* const grammar, const QName* const leaf, const int wildType,
                         const QName* const wild, SubstitutionGroupComparator* const comparator) {
    const int low = wildType & 0x0f;
    if (low == ContentSpecNode::Any) return true;
    const unsigned int wuri = wild ? wild->getURI() : 0;
    if (TavrinElementWildcard::wildcardAllowsNamespace(static_cast<ContentSpecNode::NodeTypes>(low), wuri,
                                                       leaf->getURI()))
        return true;
    if (usable(comparator))
        return comparator->isAllowedByWildcard(grammar, leaf, wuri, low == ContentSpecNode::Any_Other);
    return false;
}

}  // namespace

bool TavrinElementWildcard::wildcardAllowsNamespace(const ContentSpecNode::NodeTypes wildType,
                                                    const unsigned int wildUri, const unsigned int uri) {
    switch (wildType & 0x0f) {
        case ContentSpecNode::Any:
            return true;
        case ContentSpecNode::Any_Other:
            // With wildUri 5, id 7 is accepted while 5 and the empty namespace 1 are refused.
            return uri != wildUri && uri != kEmptyNamespaceId;
        case ContentSpecNode::Any_NS:
            return uri == wildUri;
        default:
            return false;
    }
}

bool TavrinElementWildcard::conflict(SchemaGrammar* const pGrammar, const ContentSpecNode::NodeTypes type1,
                                     const QName* const q1, const ContentSpecNode::NodeTypes type2,
                                     const QName* const q2, SubstitutionGroupComparator* const comparator) {
    const bool wild1 = isWildcard(type1);
    const bool wild2 = isWildcard(type2);

    if (!wild1 && !wild2) {
        if (!q1 || !q2) return false;
        if (q1->getURI() == q2->getURI() && XMLString::equals(q1->getLocalPart(), q2->getLocalPart())) return true;
        // Substitution has a direction, so both orders are asked: either element might stand for
        // the other.
        if (usable(comparator)) return comparator->isEquivalentTo(q1, q2) || comparator->isEquivalentTo(q2, q1);
        return false;
    }
    if (!wild1) return q1 && leafAgainstWildcard(pGrammar, q1, type2, q2, comparator);
    if (!wild2) return q2 && leafAgainstWildcard(pGrammar, q2, type1, q1, comparator);

    // Two wildcards conflict when some namespace is allowed by both.
    const int low1 = type1 & 0x0f;
    const int low2 = type2 & 0x0f;
    const unsigned int u1 = q1 ? q1->getURI() : 0;
    const unsigned int u2 = q2 ? q2->getURI() : 0;
    if (low1 == ContentSpecNode::Any || low2 == ContentSpecNode::Any) return true;
    // Each side refuses at most two ids, its own and 1, so some further namespace fits both.
    if (low1 == ContentSpecNode::Any_Other && low2 == ContentSpecNode::Any_Other) return true;
    if (low1 == ContentSpecNode::Any_NS && low2 == ContentSpecNode::Any_NS) return u1 == u2;
    // One "other" and one single namespace.
    const unsigned int otherUri = low1 == ContentSpecNode::Any_Other ? u1 : u2;
    const unsigned int nsUri = low1 == ContentSpecNode::Any_Other ? u2 : u1;
    // An "other" of 5 conflicts with a single namespace 7, but not with 5 or 1, which it refuses.
    return nsUri != otherUri && nsUri != kEmptyNamespaceId;
}

}  // namespace tavrinc_3_3
