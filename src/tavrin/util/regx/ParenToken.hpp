/*
 * Represents a parenthesised group in the token tree as one child plus a group number.
 */
#ifndef TAVRIN_UTIL_REGX_PARENTOKEN_HPP
#define TAVRIN_UTIL_REGX_PARENTOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// A group; group number 0 does not capture.
class ParenToken : public Token {
public:
    ParenToken(const tokType tkType, Token* const tok, const int noParen,
               MemoryManager* const manager)
        : Token(tkType, manager), fNoParen(noParen), fChild(tok) {}
    ~ParenToken() override {}
    XMLSize_t size() const override { return 1; }
    // The index is ignored, so any value returns the one child.
    Token* getChild(const XMLSize_t) const override { return fChild; }
    int getNoParen() const override { return fNoParen; }

private:
    int fNoParen;
    // Not owned: the destructor does not delete the child.
    Token* fChild;
};

}  // namespace tavrinc_3_3

#endif
