#ifndef TAVRIN_UTIL_REGX_UNIONTOKEN_HPP
#define TAVRIN_UTIL_REGX_UNIONTOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// Alternatives (T_UNION) or a sequence (T_CONCAT) of any number of tokens.
/// Adding to a sequence flattens nested sequences and merges runs of literal
/// characters into one string token.
class UnionToken : public Token {
public:
    static constexpr XMLSize_t INITIALSIZE = 8;

    UnionToken(const tokType tkType, MemoryManager* const manager);
    ~UnionToken() override;

    XMLSize_t size() const override { return fCount; }
    Token* getChild(const XMLSize_t index) const override;
    void addChild(Token* const child, TokenFactory* const tokFactory) override;

private:
    void append(Token* const child);

    XMLSize_t fCount;
    bool fLastMerged;  // the last child is a string this sequence made by merging
    XMLSize_t fCapacity;
    Token** fChildren;
};

}  // namespace tavrinc_3_3

#endif
