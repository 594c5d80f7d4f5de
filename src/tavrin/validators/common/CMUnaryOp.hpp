#ifndef TAVRIN_VALIDATORS_COMMON_CMUNARYOP_HPP
#define TAVRIN_VALIDATORS_COMMON_CMUNARYOP_HPP

#include <tavrin/validators/common/CMNode.hpp>

namespace tavrinc_3_3 {

/// Zero-or-one, zero-or-more or one-or-more of one child (adopted).
class CMUnaryOp : public CMNode {
public:
    /// Throws RuntimeException for any other node type (the child then
    /// stays the caller's).
    CMUnaryOp(const ContentSpecNode::NodeTypes type, CMNode* const childToAdopt, const unsigned int maxStates,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~CMUnaryOp() override;

    void releaseChildren() override;
    void addFirstPositions(PositionSet& toUpdate) const override;
    void addLastPositions(PositionSet& toUpdate) const override;
    /// Caches this node's sets, taking over the children's (see
    /// CMNode::cachePositions).
    void takeChildPositions();

    CMNode* getChild() { return fChild; }
    const CMNode* getChild() const { return fChild; }

private:
    CMNode* fChild;
};

}  // namespace tavrinc_3_3

#endif
