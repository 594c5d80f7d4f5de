#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>

#include <tavrin/util/QName.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {

// The scanner's URI pool gives the empty namespace id 1.
const unsigned int kEmptyNamespaceId = 1;

}  // namespace

bool SubstitutionGroupComparator::isEquivalentTo(const QName* const anElement, const QName* const exemplar) {
    if (!anElement && !exemplar) return true;
    if (!anElement || !exemplar) return false;
    if (anElement->getURI() == exemplar->getURI() &&
        XMLString::equals(anElement->getLocalPart(), exemplar->getLocalPart()))
        return true;
    if (!fGrammarResolver || !fStringPool)
        ThrowXML(RuntimeException, XMLExcepts::SubstitutionGroupComparatorNoGrammarResolver);
    // TODO: walk the substitution group heads of anElement's global
    // declaration in the schema grammar of its namespace, checking the
    // heads' block sets and the type derivations. Until schema grammars are
    // looked up here no element substitutes for another.
    return false;
}

bool SubstitutionGroupComparator::isAllowedByWildcard(SchemaGrammar* const pGrammar, const QName* const element,
                                                      const unsigned int wuri, const bool wother) {
    if (!element) return false;
    const unsigned int uri = element->getURI();
    if (!wother) {
        if (uri == wuri) return true;
    } else if (uri != wuri && uri != kEmptyNamespaceId) {
        return true;
    }
    // TODO: test the members of element's substitution group from
    // pGrammar's valid substitution groups.
    (void)pGrammar;
    return false;
}

}  // namespace tavrinc_3_3
