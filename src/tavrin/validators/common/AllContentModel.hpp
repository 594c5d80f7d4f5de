/*
 * Declares a content model decided by ticking off names rather than by state transitions, so the
 * interface calls that serve state machines have fixed answers here. The constructor sets up the
 * names, their optional flags and the required count. Matching is const and only reads them, while
 * checkParticleAmbiguity() may change the URI ids of the names.
 */
#ifndef TAVRIN_VALIDATORS_COMMON_ALLCONTENTMODEL_HPP
#define TAVRIN_VALIDATORS_COMMON_ALLCONTENTMODEL_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

/// A schema all-group: each element at most once, in any order; required
/// elements must all appear. Names compare by URI id and local name.
class AllContentModel : public XMLContentModel {
public:
    /// A null tree throws RuntimeException, as does any node other
    /// than all-groups, leaves and zero-or-one of a leaf.
    AllContentModel(ContentSpecNode* const parentContentSpec, const bool isMixed,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~AllContentModel() override;

    // On failure indexFailingChild receives the index of the unexpected or repeated child, or
    // childCount if a required element is missing; on success it is not written. The empty
    // namespace id has no influence on the result.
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
    // There is no transition table to expose, so callers get null here and gInvalidTrans from
    // nextState() for any state.
    ContentLeafNameTypeVector* getLeafNameTypes() const override { return nullptr; }
    unsigned int nextState(const unsigned int, const XMLSize_t) const override { return gInvalidTrans; }
    bool advanceRepetition(const QName* const, const unsigned int, const unsigned int, unsigned int&, unsigned int&,
                           const XMLSize_t, SubstitutionGroupComparator* const) const override {
        return true;
    }

    XMLSize_t getLeafCount() const { return fCount; }
    // The index must be below getLeafCount() and is not checked; the name stays owned by the
    // model.
    const QName* getLeafName(const XMLSize_t index) const { return fChildren[index]; }
    bool isOptional(const XMLSize_t index) const { return fChildOptional[index]; }
    unsigned int getNumRequired() const { return fNumRequired; }
    bool hasOptionalContent() const { return fHasOptionalContent; }

private:
    // A copy would share the owned arrays and free them twice.
    AllContentModel(const AllContentModel&) = delete;
    AllContentModel& operator=(const AllContentModel&) = delete;

    void cleanUp();
    bool match(QName** const children, const XMLSize_t childCount, XMLSize_t* const indexFailingChild,
               SubstitutionGroupComparator* const comparator, MemoryManager* const manager) const;

    MemoryManager* fMemoryManager;
    // Length of both arrays; during construction it counts the names built so far.
    XMLSize_t fCount;
    QName** fChildren;
    // Parallel to fChildren: entry i tells whether name i may be left out.
    bool* fChildOptional;
    unsigned int fNumRequired;
    bool fIsMixed;
    // True if the whole group may be absent, which lets an empty element pass even when
    // fNumRequired is above zero.
    bool fHasOptionalContent;
};

}  // namespace tavrinc_3_3

#endif
