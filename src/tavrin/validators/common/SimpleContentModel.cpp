/*
 * Matches children directly against models of one or two names: a single name with or without
 * repetition, a choice, or a sequence. match switches on the operator and leaves every name
 * comparison to same; the two public entry points differ only in whether they pass a substitution
 * comparator. On a mismatch the position of the first offending child is reported, which equals
 * childCount when a required child is missing. checkParticleAmbiguity rewrites the URI ids of the
 * stored names, so later matches in a non-DTD model compare against the new ids.
 */
#include <tavrin/validators/common/SimpleContentModel.hpp>

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>
#include <tavrin/validators/common/TavrinElementWildcard.hpp>

namespace tavrinc_3_3 {

// Makes QName objects of its own, and neither pointer is null afterwards, so the other methods use
// both without a test. An absent first name becomes an empty name with URI id 0, an absent second
// one gets fgInvalidElemId, which checkParticleAmbiguity leaves alone.
SimpleContentModel::SimpleContentModel(const bool dtd, QName* const firstChild, QName* const secondChild,
                                       const ContentSpecNode::NodeTypes cmOp, MemoryManager* const manager)
    : fFirstChild(nullptr), fSecondChild(nullptr), fOp(cmOp), fDTD(dtd), fMemoryManager(manager) {
    fFirstChild = firstChild ? new (manager) QName(*firstChild) : new (manager) QName(u"", u"", 0, manager);
    try {
        fSecondChild = secondChild ? new (manager) QName(*secondChild)
                                   : new (manager) QName(u"", u"", XMLElementDecl::fgInvalidElemId, manager);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the first name must be
        // deleted here.
        delete fFirstChild;
        throw;
    }
}

SimpleContentModel::~SimpleContentModel() {
    delete fFirstChild;
    delete fSecondChild;
}

// In a DTD model only the raw names count, and URI ids and the comparator are ignored. Otherwise
// URI id and local name must both agree, and the comparator, if given, is asked only when they do
// not.
bool SimpleContentModel::same(const QName* const child, const QName* const expected,
                              SubstitutionGroupComparator* const comparator) const {
    if (fDTD) return XMLString::equals(child->getRawName(), expected->getRawName());
    if (child->getURI() == expected->getURI() && XMLString::equals(child->getLocalPart(), expected->getLocalPart()))
        return true;
    return comparator && comparator->isEquivalentTo(child, expected);
}

// Writes indexFailingChild only when it returns false. No child is skipped, so a character data
// entry is compared like any other.
bool SimpleContentModel::match(QName** const children, const XMLSize_t childCount,
                               XMLSize_t* const indexFailingChild,
                               SubstitutionGroupComparator* const comparator) const {
    switch (fOp) {
        case ContentSpecNode::Leaf:
            // The count is tested first, so children[0] is not read from an empty list.
            if (childCount == 0 || !same(children[0], fFirstChild, comparator)) {
                *indexFailingChild = 0;
                return false;
            }
            if (childCount > 1) {
                *indexFailingChild = 1;
                return false;
            }
            return true;
        case ContentSpecNode::ZeroOrOne:
            // An empty list passes; a wrong first child is reported before a surplus second one.
            if (childCount >= 1 && !same(children[0], fFirstChild, comparator)) {
                *indexFailingChild = 0;
                return false;
            }
            if (childCount > 1) {
                *indexFailingChild = 1;
                return false;
            }
            return true;
        case ContentSpecNode::ZeroOrMore:
            // With no children the loop does not run and the match succeeds.
            for (XMLSize_t i = 0; i < childCount; ++i) {
                if (!same(children[i], fFirstChild, comparator)) {
                    *indexFailingChild = i;
                    return false;
                }
            }
            return true;
        case ContentSpecNode::OneOrMore:
            // The loop below would accept an empty list, so the required first child is checked
            // separately.
            if (childCount == 0) {
                *indexFailingChild = 0;
                return false;
            }
            for (XMLSize_t i = 0; i < childCount; ++i) {
                if (!same(children[i], fFirstChild, comparator)) {
                    *indexFailingChild = i;
                    return false;
                }
            }
            return true;
        case ContentSpecNode::Choice:
            // Fails at 0 only if the single child matches neither name.
            if (childCount == 0 || (!same(children[0], fFirstChild, comparator) &&
                                    !same(children[0], fSecondChild, comparator))) {
                *indexFailingChild = 0;
                return false;
            }
            if (childCount > 1) {
                *indexFailingChild = 1;
                return false;
            }
            return true;
        case ContentSpecNode::Sequence:
            if (childCount == 0 || !same(children[0], fFirstChild, comparator)) {
                *indexFailingChild = 0;
                return false;
            }
            // For a sequence a, b the children a alone fail at 1, one past the last child, to mark
            // the missing b. Children a, c also fail at 1, and a, b, c fail at 2.
            if (childCount == 1 || !same(children[1], fSecondChild, comparator)) {
                *indexFailingChild = 1;
                return false;
            }
            if (childCount > 2) {
                *indexFailingChild = 2;
                return false;
            }
            return true;
        default:
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fMemoryManager);
    }
}

bool SimpleContentModel::matchChildren(QName** const children, const XMLSize_t childCount, const unsigned int,
                                       XMLSize_t* const indexFailingChild, MemoryManager* const) const {
    return match(children, childCount, indexFailingChild, nullptr);
}

bool SimpleContentModel::matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                                       const unsigned int, GrammarResolver* const pGrammarResolver,
                                                       XMLStringPool* const pStringPool,
                                                       XMLSize_t* const indexFailingChild,
                                                       MemoryManager* const) const {
    // Lives on the stack for this call only, so match must not keep the pointer.
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    return match(children, childCount, indexFailingChild, &comparator);
}

// Translates the URI ids first, for all operators, and then checks a choice for two names that
// conflict. The order matters, as the conflict test has to see the translated ids.
void SimpleContentModel::checkParticleAmbiguity(SchemaGrammar* const pGrammar,
                                                GrammarResolver* const pGrammarResolver,
                                                XMLStringPool* const pStringPool, XMLValidator* const pValidator,
                                                unsigned int* const pContentSpecOrgURI,
                                                const XMLCh* pComplexTypeName) {
    if (pContentSpecOrgURI) {
        QName* const names[2] = {fFirstChild, fSecondChild};
        for (QName* const name : names) {
            const unsigned int uri = name->getURI();
            // These three ids are markers rather than array indexes, so they are left unchanged;
            // any other id must lie within the array.
            if (uri != gEOCFakeId && uri != XMLElementDecl::fgInvalidElemId && uri != XMLElementDecl::fgPCDataElemId)
                name->setURI(pContentSpecOrgURI[uri]);
        }
    }
    // Only in a choice do both names compete for the same child; a sequence tells them apart by
    // position.
    if (fOp != ContentSpecNode::Choice) return;
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    // The test runs even without a validator, which is needed only to report the conflict.
    if (TavrinElementWildcard::conflict(pGrammar, ContentSpecNode::Leaf, fFirstChild, ContentSpecNode::Leaf,
                                        fSecondChild, &comparator) &&
        pValidator)
        pValidator->emitError(XMLValid::ComplexTypeViolatesUniqueParticleAttribution, pComplexTypeName,
                              fFirstChild->getRawName(), fSecondChild->getRawName());
}

}  // namespace tavrinc_3_3
