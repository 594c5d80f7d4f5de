/*
 * Declares a content model that judges a whole list of children at once and keeps just the one or
 * two names and the operation needed for it. The state-driven part of the base interface is
 * stubbed here: there is no leaf list, no transition and no repetition count. Callers therefore
 * have to use the two matching methods rather than step through the model child by child. The
 * private helpers take a comparator, which is where substitution groups can enter the name test.
 */
#ifndef TAVRIN_VALIDATORS_COMMON_SIMPLECONTENTMODEL_HPP
#define TAVRIN_VALIDATORS_COMMON_SIMPLECONTENTMODEL_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

/// A content model of one or two element names under one operation: a
/// leaf, zero-or-one, zero-or-more or one-or-more of one name, or a choice
/// or sequence of two.
class SimpleContentModel : public XMLContentModel {
public:
    /// secondChild may be null for the one-name operations. Both names are
    /// copied.
    SimpleContentModel(const bool dtd, QName* const firstChild, QName* const secondChild,
                       const ContentSpecNode::NodeTypes cmOp,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~SimpleContentModel() override;

    bool matchChildren(QName** const children, const XMLSize_t childCount, const unsigned int emptyNamespaceId,
                       XMLSize_t* const indexFailingChild,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override;
    bool matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                       const unsigned int emptyNamespaceId, GrammarResolver* const pGrammarResolver,
                                       XMLStringPool* const pStringPool, XMLSize_t* const indexFailingChild,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override;
    void checkParticleAmbiguity(SchemaGrammar* const pGrammar, GrammarResolver* const pGrammarResolver,
                                XMLStringPool* const pStringPool, XMLValidator* const pValidator,
                                unsigned int* const pContentSpecOrgURI,
                                const XMLCh* pComplexTypeName = nullptr) override;
    // Null tells the caller that the model has no leaf list to offer, so the result needs a test
    // before use.
    ContentLeafNameTypeVector* getLeafNameTypes() const override { return nullptr; }
    // Both arguments are ignored, so a caller that steps state by state is stopped on its first
    // child.
    unsigned int nextState(const unsigned int, const XMLSize_t) const override { return gInvalidTrans; }
    // Leaves nextState and nextLoop as the caller passed them; true means no repetition bound
    // refuses the child.
    bool advanceRepetition(const QName* const, const unsigned int, const unsigned int, unsigned int&, unsigned int&,
                           const XMLSize_t, SubstitutionGroupComparator* const) const override {
        return true;
    }

    const QName* getFirstChild() const { return fFirstChild; }
    // Can be null when the operation takes a single name.
    const QName* getSecondChild() const { return fSecondChild; }
    ContentSpecNode::NodeTypes getOperation() const { return fOp; }

private:
    // A memberwise copy would leave two models holding the same name pointers.
    SimpleContentModel(const SimpleContentModel&) = delete;
    SimpleContentModel& operator=(const SimpleContentModel&) = delete;

    bool match(QName** const children, const XMLSize_t childCount, XMLSize_t* const indexFailingChild,
               SubstitutionGroupComparator* const comparator) const;
    bool same(const QName* const child, const QName* const expected,
              SubstitutionGroupComparator* const comparator) const;

    QName* fFirstChild;
    QName* fSecondChild;
    ContentSpecNode::NodeTypes fOp;
    bool fDTD;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
