/*
 * Implements the optional and repeated nodes of the syntax tree. Repetition changes whether the
 * node can be empty but not where it starts or ends, so its position sets are simply those of its
 * child.
 */
#include <tavrin/validators/common/CMUnaryOp.hpp>

#include <tavrin/util/RuntimeException.hpp>

namespace tavrinc_3_3 {

CMUnaryOp::CMUnaryOp(const ContentSpecNode::NodeTypes type, CMNode* const childToAdopt,
                     const unsigned int maxStates, MemoryManager* const manager)
    : CMNode(type, maxStates, manager), fChild(childToAdopt) {
    if (type != ContentSpecNode::ZeroOrOne && type != ContentSpecNode::ZeroOrMore &&
        type != ContentSpecNode::OneOrMore) {
        // On failure the caller keeps the child.
        fChild = nullptr;
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnaryOperationNodeBinaryNodeType, manager);
    }
    // Zero-or-one and zero-or-more can always be empty; one-or-more only if its child can. So a+
    // is not nullable, while (a?)+ is.
    fIsNullable = type != ContentSpecNode::OneOrMore || (fChild && fChild->isNullable());
}

CMUnaryOp::~CMUnaryOp() { delete fChild; }

void CMUnaryOp::releaseChildren() {
    delete fChild;
    fChild = nullptr;
}

// The cached set is used when present: the children may already be gone.
void CMUnaryOp::addFirstPositions(PositionSet& toUpdate) const {
    if (fFirstPos)
        toUpdate |= *fFirstPos;
    else if (fChild)
        toUpdate |= fChild->getFirstPos();
}

void CMUnaryOp::addLastPositions(PositionSet& toUpdate) const {
    if (fLastPos)
        toUpdate |= *fLastPos;
    else if (fChild)
        toUpdate |= fChild->getLastPos();
}

// The child's sets are moved, not copied, and a set already cached here is kept.
void CMUnaryOp::takeChildPositions() {
    if (!fChild) return;
    if (!fFirstPos) fFirstPos = fChild->takeFirstPos();
    if (!fLastPos) fLastPos = fChild->takeLastPos();
}

}  // namespace tavrinc_3_3
