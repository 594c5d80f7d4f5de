#include <tavrin/validators/common/CMBinaryOp.hpp>

#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/validators/common/CMLeaf.hpp>

namespace tavrinc_3_3 {

CMBinaryOp::CMBinaryOp(const ContentSpecNode::NodeTypes type, CMNode* const leftToAdopt,
                       CMNode* const rightToAdopt, const unsigned int maxStates, MemoryManager* const manager)
    : CMNode(type, maxStates, manager), fLeftChild(leftToAdopt), fRightChild(rightToAdopt) {
    const int low = type & 0x0f;
    if (low != ContentSpecNode::Choice && low != ContentSpecNode::Sequence) {
        // On failure the caller keeps the children.
        fLeftChild = fRightChild = nullptr;
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::BinaryOperationNodeUnaryNodeType, manager);
    }
    if (low == ContentSpecNode::Choice)
        fIsNullable = fLeftChild->isNullable() || fRightChild->isNullable();
    else
        fIsNullable = fLeftChild->isNullable() && fRightChild->isNullable();
}

CMBinaryOp::~CMBinaryOp() {
    delete fLeftChild;
    delete fRightChild;
}

void CMBinaryOp::releaseChildren() {
    delete fLeftChild;
    delete fRightChild;
    fLeftChild = fRightChild = nullptr;
}

// The cached sets are used when present: the children may already be gone.
void CMBinaryOp::addFirstPositions(PositionSet& toUpdate) const {
    if (fFirstPos) {
        toUpdate |= *fFirstPos;
        return;
    }
    if (!fLeftChild) return;
    toUpdate |= fLeftChild->getFirstPos();
    if (isChoice() || fLeftChild->isNullable()) toUpdate |= fRightChild->getFirstPos();
}

void CMBinaryOp::addLastPositions(PositionSet& toUpdate) const {
    if (fLastPos) {
        toUpdate |= *fLastPos;
        return;
    }
    if (!fLeftChild) return;
    toUpdate |= fRightChild->getLastPos();
    if (isChoice() || fRightChild->isNullable()) toUpdate |= fLeftChild->getLastPos();
}

namespace {

bool isLeafNode(const CMNode* const node) {
    const int low = node->getType() & 0x0f;
    return low == ContentSpecNode::Leaf || low == ContentSpecNode::Any || low == ContentSpecNode::Any_Other ||
           low == ContentSpecNode::Any_NS || low == ContentSpecNode::Loop;
}

}  // namespace

// The children's sets are taken over instead of copied: the larger set
// (that of an operator child) becomes this node's and the other child's
// positions are added to it, so long chains cost the size of each step
// rather than the size of the whole chain.
void CMBinaryOp::takeChildPositions() {
    if (!fLeftChild) return;
    CMNode* const left = fLeftChild;
    CMNode* const right = fRightChild;

    if (!fFirstPos) {
        if (isChoice()) {
            if (isLeafNode(left) && !isLeafNode(right)) {
                fFirstPos = right->takeFirstPos();
                left->addFirstPositions(*fFirstPos);
            } else {
                fFirstPos = left->takeFirstPos();
                right->addFirstPositions(*fFirstPos);
            }
        } else {
            fFirstPos = left->takeFirstPos();
            if (left->isNullable()) right->addFirstPositions(*fFirstPos);
        }
    }
    if (!fLastPos) {
        if (isChoice()) {
            if (isLeafNode(left) && !isLeafNode(right)) {
                fLastPos = right->takeLastPos();
                left->addLastPositions(*fLastPos);
            } else {
                fLastPos = left->takeLastPos();
                right->addLastPositions(*fLastPos);
            }
        } else {
            fLastPos = right->takeLastPos();
            if (right->isNullable()) left->addLastPositions(*fLastPos);
        }
    }
}

}  // namespace tavrinc_3_3
