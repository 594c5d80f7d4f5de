/*
 * Declares the factory through which compiled expressions get their ops. Returned pointers stay
 * valid as long as the factory lives, and callers link them but never delete them.
 */
#ifndef TAVRIN_UTIL_REGX_OPFACTORY_HPP
#define TAVRIN_UTIL_REGX_OPFACTORY_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class Op;
class CharOp;
class ChildOp;
class ModifierOp;
class RangeOp;
class StringOp;
class UnionOp;
class Token;

/// Makes every op of a compiled expression and owns them all.
class OpFactory : public XMemory {
public:
    explicit OpFactory(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~OpFactory();

    Op* createDotOp();
    CharOp* createCharOp(const XMLInt32 data);
    CharOp* createAnchorOp(const XMLInt32 data);
    CharOp* createCaptureOp(const int number, const Op* const next);
    StringOp* createStringOp(const XMLCh* const literal);
    CharOp* createBackReferenceOp(const int refNo);
    UnionOp* createUnionOp(const XMLSize_t size);
    ChildOp* createClosureOp(const int id);
    // The default id of -1 means the closure has no counter.
    ChildOp* createNonGreedyClosureOp(const int id = -1);
    ChildOp* createQuestionOp(const bool nonGreedy);
    RangeOp* createRangeOp(const Token* const token);
    XMLSize_t getOpCount() const { return fCount; }

private:
    // Copying is disabled because two factories holding the same array would delete each op twice.
    OpFactory(const OpFactory&) = delete;
    OpFactory& operator=(const OpFactory&) = delete;

    // Registers a new op, growing the array when full, and deletes the op if that growth fails.
    template <class T> T* keep(T* const op);

    XMLSize_t fCount;
    XMLSize_t fCapacity;
    // The first fCount entries are in use; null until the first op is kept.
    Op** fOps;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
