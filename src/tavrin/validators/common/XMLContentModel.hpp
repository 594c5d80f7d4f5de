#ifndef TAVRIN_VALIDATORS_COMMON_XMLCONTENTMODEL_HPP
#define TAVRIN_VALIDATORS_COMMON_XMLCONTENTMODEL_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class ContentLeafNameTypeVector;
class GrammarResolver;
class MemoryManager;
class QName;
class SchemaGrammar;
class SubstitutionGroupComparator;
class XMLStringPool;
class XMLValidator;

/// A compiled content model: checks the children of one element against
/// the element's content-model tree. A model keeps no validation state;
/// the caller holds the current state and repetition count.
///
/// Children are given as an array of QName pointers. A child whose URI id
/// is XMLElementDecl::fgPCDataElemId stands for character data. On failure
/// indexFailingChild is the index of the first child that does not fit, or
/// childCount when the children ran out before the model was satisfied.
class XMLContentModel : public XMemory {
public:
    /// No transition.
    static const unsigned int gInvalidTrans;
    /// URI id of the end-of-content leaf.
    static const unsigned int gEOCFakeId;
    /// URI id of an epsilon leaf.
    static const unsigned int gEpsilonFakeId;

    virtual ~XMLContentModel() {}

    virtual bool matchChildren(QName** const children, const XMLSize_t childCount,
                               const unsigned int emptyNamespaceId, XMLSize_t* const indexFailingChild,
                               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const = 0;

    /// As matchChildren, but an element leaf also accepts any element that
    /// may substitute for it.
    virtual bool matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                               const unsigned int emptyNamespaceId,
                                               GrammarResolver* const pGrammarResolver,
                                               XMLStringPool* const pStringPool,
                                               XMLSize_t* const indexFailingChild,
                                               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const = 0;

    /// Maps each leaf's URI id through pContentSpecOrgURI (grammar ids to
    /// scanner ids), then reports violations of the unique particle
    /// attribution rule through pValidator.
    virtual void checkParticleAmbiguity(SchemaGrammar* const pGrammar, GrammarResolver* const pGrammarResolver,
                                        XMLStringPool* const pStringPool, XMLValidator* const pValidator,
                                        unsigned int* const pContentSpecOrgURI,
                                        const XMLCh* pComplexTypeName = nullptr) = 0;

    /// The names and types of the model's leaves, or null.
    virtual ContentLeafNameTypeVector* getLeafNameTypes() const = 0;

    /// The state reached from currentState on the element-map entry
    /// elementIndex, or gInvalidTrans.
    virtual unsigned int nextState(const unsigned int currentState, const XMLSize_t elementIndex) const = 0;

    /// Applies the repetition bounds of counting states to a proposed
    /// transition from curState to nextState; false when the child is not
    /// allowed. nextState may be redirected, nextLoop receives the new
    /// repetition count.
    virtual bool advanceRepetition(const QName* const curElem, const unsigned int curState,
                                   const unsigned int currentLoop, unsigned int& nextState,
                                   unsigned int& nextLoop, const XMLSize_t elementIndex,
                                   SubstitutionGroupComparator* const comparator) const = 0;

protected:
    XMLContentModel() {}

private:
    XMLContentModel(const XMLContentModel&) = delete;
    XMLContentModel& operator=(const XMLContentModel&) = delete;
};

}  // namespace tavrinc_3_3

#endif
