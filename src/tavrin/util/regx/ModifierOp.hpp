#ifndef TAVRIN_UTIL_REGX_MODIFIEROP_HPP
#define TAVRIN_UTIL_REGX_MODIFIEROP_HPP

#include <tavrin/util/regx/ChildOp.hpp>

namespace tavrinc_3_3 {

/// A closure with its counter index (-1: none) and a second value.
class ModifierOp : public ChildOp {
public:
    ModifierOp(const opType type, const XMLInt32 v1, const XMLInt32 v2, MemoryManager* const manager)
        : ChildOp(type, manager), fVal1(v1), fVal2(v2) {}
    ~ModifierOp() override {}
    XMLInt32 getData() const override { return fVal1; }
    XMLInt32 getData2() const override { return fVal2; }

private:
    XMLInt32 fVal1;
    XMLInt32 fVal2;
};

}  // namespace tavrinc_3_3

#endif
