#ifndef TAVRIN_UTIL_REGX_RANGEOP_HPP
#define TAVRIN_UTIL_REGX_RANGEOP_HPP

#include <tavrin/util/regx/Op.hpp>

namespace tavrinc_3_3 {

/// A character class step (the token may be negated).
class RangeOp : public Op {
public:
    RangeOp(const opType type, const Token* const tok, MemoryManager* const manager)
        : Op(type, manager), fToken(tok) {}
    ~RangeOp() override {}
    const Token* getToken() const override { return fToken; }

private:
    const Token* fToken;
};

}  // namespace tavrinc_3_3

#endif
