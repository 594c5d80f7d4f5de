#ifndef TAVRIN_VALIDATORS_COMMON_CMNODE_HPP
#define TAVRIN_VALIDATORS_COMMON_CMNODE_HPP

#include <tavrin/validators/common/ContentSpecNode.hpp>
#include <tavrin/validators/common/PositionSet.hpp>

namespace tavrinc_3_3 {

/// A node of the syntax tree a DFA content model is built from. Every
/// node knows whether it matches the empty sequence and, once asked, caches
/// its first and last position sets; every set has the size of the whole
/// tree's position count.
class CMNode : public XMemory {
public:
    virtual ~CMNode();

    /// Deletes the children (leaves have none).
    virtual void releaseChildren() {}
    /// Add this node's first (last) positions to toUpdate.
    virtual void addFirstPositions(PositionSet& toUpdate) const = 0;
    virtual void addLastPositions(PositionSet& toUpdate) const = 0;

    ContentSpecNode::NodeTypes getType() const { return fType; }
    bool isNullable() const { return fIsNullable; }
    unsigned int getMaxStates() const { return fMaxStates; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// The cached first and last sets, computed on first request.
    const PositionSet& getFirstPos();
    const PositionSet& getLastPos();

    /// Hands the cached first (last) set over to the caller, computing it
    /// first if needed; the node forgets it.
    PositionSet* takeFirstPos();
    PositionSet* takeLastPos();

    /// Computes and caches both sets. Operator nodes take over the cached
    /// sets of their children, which must not be asked for them afterwards
    /// (the builder releases them right away).
    void cachePositions();

protected:
    CMNode(const ContentSpecNode::NodeTypes type, const unsigned int maxStates, MemoryManager* const manager)
        : fMemoryManager(manager), fType(type), fFirstPos(nullptr), fLastPos(nullptr), fMaxStates(maxStates),
          fIsNullable(false) {}

    MemoryManager* fMemoryManager;
    ContentSpecNode::NodeTypes fType;
    PositionSet* fFirstPos;
    PositionSet* fLastPos;
    unsigned int fMaxStates;
    bool fIsNullable;

private:
    CMNode(const CMNode&) = delete;
    CMNode& operator=(const CMNode&) = delete;
};

}  // namespace tavrinc_3_3

#endif
