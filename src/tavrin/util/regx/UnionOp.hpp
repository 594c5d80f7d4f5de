/*
 * Declares the compiled operator that keeps its alternatives in an array of Op pointers;
 * addElement supplies them, and getSize and elementAt give access through the Op interface.
 */
#ifndef TAVRIN_UTIL_REGX_UNIONOP_HPP
#define TAVRIN_UTIL_REGX_UNIONOP_HPP

#include <tavrin/util/regx/Op.hpp>

namespace tavrinc_3_3 {

/// Alternatives, each compiled with the union's continuation.
class UnionOp : public Op {
public:
    UnionOp(const opType type, const XMLSize_t size, MemoryManager* const manager);
    ~UnionOp() override;
    XMLSize_t getSize() const override { return fCount; }
    const Op* elementAt(const XMLSize_t index) const override;
    void addElement(Op* const op);

private:
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    const Op** fBranches;
};

}  // namespace tavrinc_3_3

#endif
