/*
 * Implements the steps of a compiled expression and the factory that creates them. Every create
 * method passes its new op to keep, which records it in a growing array, and the factory's
 * destructor deletes them all. Links between ops, whether next, child or branch, are plain
 * pointers without ownership. Callers finish the wiring after creation and must not use an op once
 * its factory is gone.
 */
#include <tavrin/util/regx/Op.hpp>
#include <tavrin/util/regx/CharOp.hpp>
#include <tavrin/util/regx/ChildOp.hpp>
#include <tavrin/util/regx/ModifierOp.hpp>
#include <tavrin/util/regx/OpFactory.hpp>
#include <tavrin/util/regx/RangeOp.hpp>
#include <tavrin/util/regx/StringOp.hpp>
#include <tavrin/util/regx/Token.hpp>
#include <tavrin/util/regx/UnionOp.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

// ---------------------------------------------------------------------------
// Op
// ---------------------------------------------------------------------------
XMLInt32 Op::getData() const { ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager); }
// The base accessors throw, so reading a value that an op type does not carry fails with
// NotSupported instead of returning a made-up result.
XMLInt32 Op::getData2() const { ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager); }
XMLSize_t Op::getSize() const { ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager); }
const Op* Op::elementAt(const XMLSize_t) const {
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}
const Op* Op::getChild() const { ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager); }
const Token* Op::getToken() const { ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager); }
const XMLCh* Op::getLiteral() const {
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}

// ---------------------------------------------------------------------------
// StringOp, UnionOp
// ---------------------------------------------------------------------------
StringOp::StringOp(const opType type, const XMLCh* const literal, MemoryManager* const manager)
    : Op(type, manager), fLiteral(XMLString::replicate(literal, manager)), fLength(XMLString::stringLen(literal)) {}

// The literal is the op's own copy, made in the constructor, so the caller's string need not
// outlive it.
StringOp::~StringOp() { fMemoryManager->deallocate(fLiteral); }

// The size is only a starting capacity. Zero becomes 1, because doubling a capacity of zero would
// never make room.
UnionOp::UnionOp(const opType type, const XMLSize_t size, MemoryManager* const manager)
    : Op(type, manager), fCount(0), fCapacity(size ? size : 1), fBranches(nullptr) {
    fBranches = static_cast<const Op**>(manager->allocate(fCapacity * sizeof(Op*)));
}

// Frees the array only; the branches belong to the factory.
UnionOp::~UnionOp() { fMemoryManager->deallocate(fBranches); }

// An index past the last added branch gives null, even when it is within the capacity.
const Op* UnionOp::elementAt(const XMLSize_t index) const { return index < fCount ? fBranches[index] : nullptr; }

// Branches keep the order in which they were added. A full array is doubled, so a union created
// with size 2 grows to 4 on the third branch.
void UnionOp::addElement(Op* const op) {
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity * 2;
        const Op** grown = static_cast<const Op**>(fMemoryManager->allocate(cap * sizeof(Op*)));
        std::memcpy(grown, fBranches, fCount * sizeof(Op*));
        fMemoryManager->deallocate(fBranches);
        fBranches = grown;
        fCapacity = cap;
    }
    fBranches[fCount++] = op;
}

// ---------------------------------------------------------------------------
// OpFactory
// ---------------------------------------------------------------------------
OpFactory::OpFactory(MemoryManager* const manager)
    : fCount(0), fCapacity(0), fOps(nullptr), fMemoryManager(manager) {}

// The destructors of ChildOp and UnionOp do not follow their pointers to other ops, so those links
// do not cause a second delete.
OpFactory::~OpFactory() {
    for (XMLSize_t i = 0; i < fCount; ++i) delete fOps[i];
    if (fOps) fMemoryManager->deallocate(fOps);
}

// Takes ownership of the op at once and returns it with its own type, so the create methods need
// no casts. The template is defined in this source file and is meant to be used from here.
template <class T> T* OpFactory::keep(T* const op) {
    if (fCount == fCapacity) {
        // Capacity runs 0, 32, 64 and so on; the 33rd op causes the second allocation and a copy
        // of 32 pointers.
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : 32;
        Op** grown;
        try {
            grown = static_cast<Op**>(fMemoryManager->allocate(cap * sizeof(Op*)));
        } catch (...) {
            // The op is not yet in the array, so the destructor would miss it; it has to be
            // deleted before the exception goes on.
            delete op;
            throw;
        }
        // On the first growth fOps is null, which memcpy must not be given even for zero bytes.
        if (fCount) std::memcpy(grown, fOps, fCount * sizeof(Op*));
        if (fOps) fMemoryManager->deallocate(fOps);
        fOps = grown;
        fCapacity = cap;
    }
    fOps[fCount++] = op;
    return op;
}

Op* OpFactory::createDotOp() { return keep(new (fMemoryManager) Op(Op::O_DOT, fMemoryManager)); }

CharOp* OpFactory::createCharOp(const XMLInt32 data) {
    return keep(new (fMemoryManager) CharOp(Op::O_CHAR, data, fMemoryManager));
}

CharOp* OpFactory::createAnchorOp(const XMLInt32 data) {
    return keep(new (fMemoryManager) CharOp(Op::O_ANCHOR, data, fMemoryManager));
}

// The following op must already exist, since the link is set here; the other create methods leave
// next null.
CharOp* OpFactory::createCaptureOp(const int number, const Op* const next) {
    CharOp* op = keep(new (fMemoryManager) CharOp(Op::O_CAPTURE, number, fMemoryManager));
    op->setNextOp(next);
    return op;
}

StringOp* OpFactory::createStringOp(const XMLCh* const literal) {
    return keep(new (fMemoryManager) StringOp(Op::O_STRING, literal, fMemoryManager));
}

CharOp* OpFactory::createBackReferenceOp(const int refNo) {
    return keep(new (fMemoryManager) CharOp(Op::O_BACKREFERENCE, refNo, fMemoryManager));
}

// The union starts without branches; they are added with addElement.
UnionOp* OpFactory::createUnionOp(const XMLSize_t size) {
    return keep(new (fMemoryManager) UnionOp(Op::O_UNION, size, fMemoryManager));
}

// The id becomes the first value, read with getData, and the second is fixed at -1. The child
// stays null until the caller sets it.
ChildOp* OpFactory::createClosureOp(const int id) {
    return keep(new (fMemoryManager) ModifierOp(Op::O_CLOSURE, id, -1, fMemoryManager));
}

ChildOp* OpFactory::createNonGreedyClosureOp(const int id) {
    return keep(new (fMemoryManager) ModifierOp(Op::O_NONGREEDYCLOSURE, id, -1, fMemoryManager));
}

// Greediness is expressed only by the op type; no counter is stored, so getData throws on this op.
ChildOp* OpFactory::createQuestionOp(const bool nonGreedy) {
    return keep(new (fMemoryManager)
                    ChildOp(nonGreedy ? Op::O_NONGREEDYQUESTION : Op::O_QUESTION, fMemoryManager));
}

RangeOp* OpFactory::createRangeOp(const Token* const token) {
    return keep(new (fMemoryManager) RangeOp(Op::O_RANGE, token, fMemoryManager));
}

}  // namespace tavrinc_3_3
