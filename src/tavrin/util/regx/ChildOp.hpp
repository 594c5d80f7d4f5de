#ifndef TAVRIN_UTIL_REGX_CHILDOP_HPP
#define TAVRIN_UTIL_REGX_CHILDOP_HPP

#include <tavrin/util/regx/Op.hpp>

namespace tavrinc_3_3 {

/// An op with one child program (closures and optional parts).
class ChildOp : public Op {
public:
    ChildOp(const opType type, MemoryManager* const manager) : Op(type, manager), fChild(nullptr) {}
    ~ChildOp() override {}
    const Op* getChild() const override { return fChild; }
    void setChild(const Op* const child) { fChild = child; }

private:
    const Op* fChild;
};

}  // namespace tavrinc_3_3

#endif
