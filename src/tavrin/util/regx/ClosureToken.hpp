/*
 * Represents repetition in the token tree as one child plus optional bounds. The token type given
 * at construction tells greedy from non-greedy, and the bounds are filled in afterwards through
 * the setters.
 */
#ifndef TAVRIN_UTIL_REGX_CLOSURETOKEN_HPP
#define TAVRIN_UTIL_REGX_CLOSURETOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// A repeated token, greedy or not; min and max are -1 when not set.
class ClosureToken : public Token {
public:
    ClosureToken(const tokType tkType, Token* const tok, MemoryManager* const manager)
        : Token(tkType, manager), fMin(-1), fMax(-1), fChild(tok) {}
    ~ClosureToken() override {}
    XMLSize_t size() const override { return 1; }
    // The index is ignored, so any value returns the one child.
    Token* getChild(const XMLSize_t) const override { return fChild; }
    XMLInt32 getMin() const override { return fMin; }
    XMLInt32 getMax() const override { return fMax; }
    void setMin(const XMLInt32 minVal) override { fMin = minVal; }
    void setMax(const XMLInt32 maxVal) override { fMax = maxVal; }

private:
    XMLInt32 fMin;
    XMLInt32 fMax;
    // Not owned: the destructor leaves the child alone.
    Token* fChild;
};

}  // namespace tavrinc_3_3

#endif
