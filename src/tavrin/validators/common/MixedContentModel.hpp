#ifndef TAVRIN_VALIDATORS_COMMON_MIXEDCONTENTMODEL_HPP
#define TAVRIN_VALIDATORS_COMMON_MIXEDCONTENTMODEL_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

/// Mixed content: character data between elements whose names come from a
/// set of leaves (element names or wildcards). Unordered (the DTD case),
/// each element must match some leaf; ordered, the n-th element must match
/// the n-th leaf. Character-data children are always skipped.
class MixedContentModel : public XMLContentModel {
public:
    /// Collects the leaves of parentContentSpec depth-first, first child
    /// before second. A null tree throws RuntimeException.
    MixedContentModel(const bool dtd, ContentSpecNode* const parentContentSpec, const bool ordered = false,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~MixedContentModel() override;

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
    ContentLeafNameTypeVector* getLeafNameTypes() const override { return nullptr; }
    unsigned int nextState(const unsigned int, const XMLSize_t) const override { return gInvalidTrans; }
    bool advanceRepetition(const QName* const, const unsigned int, const unsigned int, unsigned int&, unsigned int&,
                           const XMLSize_t, SubstitutionGroupComparator* const) const override {
        return true;
    }

    /// True when two leaves share a name (qualified name in a DTD model,
    /// else URI id and local name); never with fewer than two leaves.
    bool hasDups() const;

    XMLSize_t getLeafCount() const { return fCount; }
    const QName* getLeafName(const XMLSize_t index) const { return fChildren[index]; }
    /// 0 (element) or a wildcard type 6, 7 or 8.
    ContentSpecNode::NodeTypes getLeafType(const XMLSize_t index) const { return fChildTypes[index]; }

private:
    MixedContentModel(const MixedContentModel&) = delete;
    MixedContentModel& operator=(const MixedContentModel&) = delete;

    void cleanUp();
    void buildNameIndex();
    bool matchLeaf(const QName* const child, const XMLSize_t leaf,
                   SubstitutionGroupComparator* const comparator) const;
    bool match(QName** const children, const XMLSize_t childCount, XMLSize_t* const indexFailingChild,
               SubstitutionGroupComparator* const comparator) const;
    XMLSize_t findByName(const QName* const child) const;

    XMLSize_t fCount;
    QName** fChildren;
    ContentSpecNode::NodeTypes* fChildTypes;
    bool fOrdered;
    bool fDTD;
    MemoryManager* fMemoryManager;

    // For unordered models without wildcards: an index of the leaf names
    // (open addressing, slots hold leaf index + 1).
    XMLSize_t* fNameIndex;
    XMLSize_t fNameIndexMask;
};

}  // namespace tavrinc_3_3

#endif
