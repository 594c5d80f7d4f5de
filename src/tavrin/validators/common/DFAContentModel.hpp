#ifndef TAVRIN_VALIDATORS_COMMON_DFACONTENTMODEL_HPP
#define TAVRIN_VALIDATORS_COMMON_DFACONTENTMODEL_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/XMLContentModel.hpp>

namespace tavrinc_3_3 {

class ContentLeafNameTypeVector;

/// A content model compiled into a deterministic automaton by the position
/// (follow-set) construction. Bounded repetition of a single leaf or
/// wildcard (node type Loop) is handled by counting states.
///
/// The syntax tree is built, counted and discarded with explicit stacks, so
/// trees of any depth (long chains of sequences or choices) are
/// compiled without deep recursion. Matching is a walk over the transition
/// table and allocates nothing.
class DFAContentModel : public XMLContentModel {
public:
    /// Bounds of a counting state.
    struct RepetitionBounds {
        int fMinOccurs;
        int fMaxOccurs;  // -1 unbounded
        XMLSize_t fElemIndex;
    };

    DFAContentModel(const bool dtd, ContentSpecNode* const elemContentSpec,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DFAContentModel(const bool dtd, ContentSpecNode* const elemContentSpec, const bool isMixed,
                    MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DFAContentModel() override;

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
    ContentLeafNameTypeVector* getLeafNameTypes() const override { return fLeafNameTypeVector; }
    unsigned int nextState(const unsigned int currentState, const XMLSize_t elementIndex) const override;
    bool advanceRepetition(const QName* const curElem, const unsigned int curState, const unsigned int currentLoop,
                           unsigned int& nextState, unsigned int& nextLoop, const XMLSize_t elementIndex,
                           SubstitutionGroupComparator* const comparator) const override;

    // Inspection.
    XMLSize_t getElemMapSize() const { return fElemMapSize; }
    const QName* getElemMapName(const XMLSize_t index) const { return fElemMap[index]; }
    ContentSpecNode::NodeTypes getElemMapType(const XMLSize_t index) const { return fElemMapType[index]; }
    unsigned int getStateCount() const { return fTransTableSize; }
    /// Number of positions, the end-of-content leaf included.
    unsigned int getPositionCount() const { return fLeafCount; }
    bool isEmptyOk() const { return fEmptyOk; }
    bool isFinalState(const unsigned int state) const { return state < fTransTableSize && fFinalStateFlags[state]; }
    /// True when the rows keep only their transitions (large element maps).
    bool hasCompactRows() const { return fCompactRows; }
    /// The bounds of a counting state, or null.
    const RepetitionBounds* getCountingState(const unsigned int state) const {
        return (fCountingStates && state < fTransTableSize) ? fCountingStates[state] : nullptr;
    }

private:
    DFAContentModel(const DFAContentModel&) = delete;
    DFAContentModel& operator=(const DFAContentModel&) = delete;

    struct Builder;
    void buildDFA(ContentSpecNode* const curNode);
    void cleanUp();
    void buildNameIndex();

    bool matchEntry(const QName* const child, const XMLSize_t entry,
                    SubstitutionGroupComparator* const comparator) const;
    // The first entry (in map order) that matches child and has a
    // transition from state; gInvalidTrans in next when none.
    XMLSize_t findTransition(const QName* const child, const unsigned int state, unsigned int& next,
                             SubstitutionGroupComparator* const comparator) const;
    // The transition from state on entry, or gInvalidTrans.
    unsigned int transition(const unsigned int state, const XMLSize_t entry) const {
        const unsigned int* const row = fTransTable[state];
        if (!fCompactRows) return row[entry];
        return compactTransition(row, entry);
    }
    static unsigned int compactTransition(const unsigned int* const row, const XMLSize_t entry);
    // Calls f(entry, target) for every transition of state, in map order;
    // stops when f returns true.
    template <class F>
    void forEachTransition(const unsigned int state, const XMLSize_t firstEntry, F f) const;
    bool matchAll(QName** const children, const XMLSize_t childCount, XMLSize_t* const indexFailingChild,
                  SubstitutionGroupComparator* const comparator) const;

    QName** fElemMap;
    ContentSpecNode::NodeTypes* fElemMapType;
    XMLSize_t fElemMapSize;
    bool fEmptyOk;
    unsigned int fLeafCount;
    bool* fFinalStateFlags;
    // One row per state. A dense row has one entry per element-map entry.
    // With a large element map (fCompactRows) a row holds only the
    // transitions: its count, then (entry, target) pairs in map order.
    unsigned int** fTransTable;
    unsigned int fTransTableSize;
    bool fCompactRows;
    RepetitionBounds** fCountingStates;
    bool fDTD;
    bool fIsMixed;
    ContentLeafNameTypeVector* fLeafNameTypeVector;
    MemoryManager* fMemoryManager;

    // Name index over the element entries, used when the map holds no
    // wildcard: every child matches at most one entry. Open addressing,
    // fNameIndexMask + 1 slots holding entry index + 1 (0 empty).
    XMLSize_t* fNameIndex;
    XMLSize_t fNameIndexMask;
};

}  // namespace tavrinc_3_3

#endif
