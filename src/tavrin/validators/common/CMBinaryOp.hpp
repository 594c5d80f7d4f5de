#ifndef TAVRIN_VALIDATORS_COMMON_CMBINARYOP_HPP
#define TAVRIN_VALIDATORS_COMMON_CMBINARYOP_HPP

#include <tavrin/validators/common/CMNode.hpp>

namespace tavrinc_3_3 {

/// A choice or a sequence (structurally: low four bits 4 or 5) of two
/// children (adopted).
class CMBinaryOp : public CMNode {
public:
    /// Throws RuntimeException for any other node type (the children then
    /// stay the caller's).
    CMBinaryOp(const ContentSpecNode::NodeTypes type, CMNode* const leftToAdopt, CMNode* const rightToAdopt,
               const unsigned int maxStates, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~CMBinaryOp() override;

    void releaseChildren() override;
    void addFirstPositions(PositionSet& toUpdate) const override;
    void addLastPositions(PositionSet& toUpdate) const override;
    /// Caches this node's sets, taking over the children's (see
    /// CMNode::cachePositions).
    void takeChildPositions();

    CMNode* getLeft() { return fLeftChild; }
    const CMNode* getLeft() const { return fLeftChild; }
    CMNode* getRight() { return fRightChild; }
    const CMNode* getRight() const { return fRightChild; }

private:
    bool isChoice() const { return (fType & 0x0f) == ContentSpecNode::Choice; }

    CMNode* fLeftChild;
    CMNode* fRightChild;
};

}  // namespace tavrinc_3_3

#endif
