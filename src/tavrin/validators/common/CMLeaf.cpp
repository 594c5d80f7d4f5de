/*
 * Implements the element leaf of the syntax tree. Its single position is both its first and its
 * last, and the adopt flag decides whether the name is deleted with the leaf.
 */
#include <tavrin/validators/common/CMLeaf.hpp>

namespace tavrinc_3_3 {

CMLeaf::CMLeaf(QName* const element, const unsigned int position, const bool adoptName,
               const unsigned int maxStates, MemoryManager* const manager)
    : CMNode(ContentSpecNode::Leaf, maxStates, manager), fElement(element), fPosition(position),
      fAdopt(adoptName) {
    // The flag is forced to true because the substitute name belongs to this leaf even if the
    // caller passed adoptName as false.
    if (!fElement) {
        fElement = new (fMemoryManager) QName(u"", u"", 0, fMemoryManager);
        fAdopt = true;
    }
    fIsNullable = position == kEpsilonPosition;
}

CMLeaf::CMLeaf(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId,
               const unsigned int position, const unsigned int maxStates, MemoryManager* const manager)
    : CMNode(ContentSpecNode::Leaf, maxStates, manager), fElement(nullptr), fPosition(position), fAdopt(true) {
    fElement = new (fMemoryManager) QName(prefix, localPart, uriId, fMemoryManager);
    fIsNullable = position == kEpsilonPosition;
}

CMLeaf::~CMLeaf() {
    if (fAdopt) delete fElement;
}

void CMLeaf::addFirstPositions(PositionSet& toUpdate) const {
    // The epsilon position is a marker, 0xFFFFFFFE, and not a bit number within the set, so it
    // must not reach setBit().
    if (fPosition != kEpsilonPosition) toUpdate.setBit(fPosition);
}

void CMLeaf::addLastPositions(PositionSet& toUpdate) const {
    if (fPosition != kEpsilonPosition) toUpdate.setBit(fPosition);
}

}  // namespace tavrinc_3_3
