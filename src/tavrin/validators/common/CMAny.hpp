#ifndef TAVRIN_VALIDATORS_COMMON_CMANY_HPP
#define TAVRIN_VALIDATORS_COMMON_CMANY_HPP

#include <tavrin/validators/common/CMNode.hpp>

namespace tavrinc_3_3 {

/// A wildcard of the syntax tree: a node type whose low four bits are 6,
/// 7 or 8, a namespace URI id and a position (-2 matches the empty
/// sequence).
class CMAny : public CMNode {
public:
    /// Throws RuntimeException for any other node type.
    CMAny(const ContentSpecNode::NodeTypes type, const unsigned int uri, const unsigned int position,
          const unsigned int maxStates, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    void addFirstPositions(PositionSet& toUpdate) const override;
    void addLastPositions(PositionSet& toUpdate) const override;

    unsigned int getURI() const { return fURI; }
    unsigned int getPosition() const { return fPosition; }
    void setPosition(const unsigned int position) { fPosition = position; }

private:
    unsigned int fURI;
    unsigned int fPosition;
};

}  // namespace tavrinc_3_3

#endif
