/*
 * Implements the wildcard leaf of the syntax tree, whose first and last sets are both just its own
 * position, or empty if it matches the empty sequence.
 */
#include <tavrin/validators/common/CMAny.hpp>

#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/validators/common/CMLeaf.hpp>

namespace tavrinc_3_3 {

CMAny::CMAny(const ContentSpecNode::NodeTypes type, const unsigned int uri, const unsigned int position,
             const unsigned int maxStates, MemoryManager* const manager)
    : CMNode(type, maxStates, manager), fURI(uri), fPosition(position) {
    // Only the low four bits are tested, so types with higher bits set pass too, and fType keeps
    // them.
    const int low = type & 0x0f;
    if (low != ContentSpecNode::Any && low != ContentSpecNode::Any_Other && low != ContentSpecNode::Any_NS)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::InvalidSpecType, u"CMAny", manager);
    // Decided once here; a later setPosition() does not change it.
    fIsNullable = position == CMLeaf::kEpsilonPosition;
}

void CMAny::addFirstPositions(PositionSet& toUpdate) const {
    if (fPosition != CMLeaf::kEpsilonPosition) toUpdate.setBit(fPosition);
}

void CMAny::addLastPositions(PositionSet& toUpdate) const {
    if (fPosition != CMLeaf::kEpsilonPosition) toUpdate.setBit(fPosition);
}

}  // namespace tavrinc_3_3
