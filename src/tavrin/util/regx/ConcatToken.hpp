/*
 * Represents a sequence in the token tree as a fixed pair, so longer sequences need nesting.
 */
#ifndef TAVRIN_UTIL_REGX_CONCATTOKEN_HPP
#define TAVRIN_UTIL_REGX_CONCATTOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// Exactly two tokens in a row.
class ConcatToken : public Token {
public:
    ConcatToken(Token* const tok1, Token* const tok2, MemoryManager* const manager)
        : Token(T_CONCAT, manager), fChild1(tok1), fChild2(tok2) {}
    ~ConcatToken() override {}
    XMLSize_t size() const override { return 2; }
    // Any index other than 0 gives the second child; there is no range check.
    Token* getChild(const XMLSize_t index) const override { return index == 0 ? fChild1 : fChild2; }

private:
    // Neither child is owned, and both may point to the same token.
    Token* fChild1;
    Token* fChild2;
};

}  // namespace tavrinc_3_3

#endif
