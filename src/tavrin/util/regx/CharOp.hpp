#ifndef TAVRIN_UTIL_REGX_CHAROP_HPP
#define TAVRIN_UTIL_REGX_CHAROP_HPP

#include <tavrin/util/regx/Op.hpp>

namespace tavrinc_3_3 {

/// A character, an anchor, a capture mark (+n / -n) or a back reference.
class CharOp : public Op {
public:
    CharOp(const opType type, const XMLInt32 charData, MemoryManager* const manager)
        : Op(type, manager), fCharData(charData) {}
    ~CharOp() override {}
    XMLInt32 getData() const override { return fCharData; }

private:
    XMLInt32 fCharData;
};

}  // namespace tavrinc_3_3

#endif
