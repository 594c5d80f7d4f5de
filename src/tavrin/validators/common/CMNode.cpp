/*
 * Computes the first and last position sets of a syntax tree node on demand and manages their
 * ownership. The virtual add methods fill a set, the getters cache it, and the take methods move
 * it to a parent so that cachePositions() can build upwards without copying.
 */
#include <tavrin/validators/common/CMNode.hpp>

#include <tavrin/validators/common/CMBinaryOp.hpp>
#include <tavrin/validators/common/CMUnaryOp.hpp>

namespace tavrinc_3_3 {

CMNode::~CMNode() {
    delete fFirstPos;
    delete fLastPos;
}

const PositionSet& CMNode::getFirstPos() {
    if (!fFirstPos) {
        PositionSet* const set = new (fMemoryManager) PositionSet(fMaxStates, fMemoryManager);
        // The member stays null until the set is complete, so a throw leaves no partial cache and
        // an operator's add method reads its children rather than its own cache.
        try {
            addFirstPositions(*set);
        } catch (...) {
            delete set;
            throw;
        }
        fFirstPos = set;
    }
    return *fFirstPos;
}

const PositionSet& CMNode::getLastPos() {
    if (!fLastPos) {
        PositionSet* const set = new (fMemoryManager) PositionSet(fMaxStates, fMemoryManager);
        try {
            addLastPositions(*set);
        } catch (...) {
            delete set;
            throw;
        }
        fLastPos = set;
    }
    return *fLastPos;
}

PositionSet* CMNode::takeFirstPos() {
    getFirstPos();
    PositionSet* const ret = fFirstPos;
    fFirstPos = nullptr;
    return ret;
}

PositionSet* CMNode::takeLastPos() {
    getLastPos();
    PositionSet* const ret = fLastPos;
    fLastPos = nullptr;
    return ret;
}

void CMNode::cachePositions() {
    const int low = fType & 0x0f;
    // Taking over must come first: the getters below then find the sets in place and compute them
    // only for nodes that took nothing.
    if (fType == ContentSpecNode::ZeroOrOne || fType == ContentSpecNode::ZeroOrMore ||
        fType == ContentSpecNode::OneOrMore) {
        static_cast<CMUnaryOp*>(this)->takeChildPositions();
    } else if (low == ContentSpecNode::Choice || low == ContentSpecNode::Sequence) {
        static_cast<CMBinaryOp*>(this)->takeChildPositions();
    }
    getFirstPos();
    getLastPos();
}

}  // namespace tavrinc_3_3
