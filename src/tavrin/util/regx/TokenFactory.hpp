/*
 * Declares the source of tokens for an expression: the create methods return raw pointers that
 * stay owned by the factory, so a token tree must not be used after its factory is gone. New
 * tokens are recorded through the private keep template.
 */
#ifndef TAVRIN_UTIL_REGX_TOKENFACTORY_HPP
#define TAVRIN_UTIL_REGX_TOKENFACTORY_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

class RangeToken;
class CharToken;
class ClosureToken;
class ConcatToken;
class ParenToken;
class StringToken;
class UnionToken;

/// Makes every token of an expression and owns them all; they are freed
/// together with the factory.
class TokenFactory : public XMemory {
public:
    explicit TokenFactory(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~TokenFactory();

    Token* createToken(const Token::tokType tkType);
    ParenToken* createParenthesis(Token* const token, const int noGroups);
    ClosureToken* createClosure(Token* const token, const bool isNonGreedy = false);
    ConcatToken* createConcat(Token* const token1, Token* const token2);
    // With isConcat true the same class holds a sequence and is typed T_CONCAT; unlike
    // createConcat it starts without children and takes any number.
    UnionToken* createUnion(const bool isConcat = false);
    RangeToken* createRange(const bool isNegRange = false);
    CharToken* createChar(const XMLInt32 ch, const bool isAnchor = false);
    StringToken* createBackReference(const int refNo);
    StringToken* createString(const XMLCh* const literal);

    /// A named class from the process-wide map (null when unknown).
    static RangeToken* staticGetRange(const XMLCh* const name, const bool complement = false);

    Token* getLineBegin();
    Token* getLineEnd();
    Token* getDot();
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    // Copying is barred because two factories would delete the same tokens.
    TokenFactory(const TokenFactory&) = delete;
    TokenFactory& operator=(const TokenFactory&) = delete;

    template <class T> T* keep(T* const tok);

    XMLSize_t fCount;
    XMLSize_t fCapacity;
    Token** fTokens;
    // Null until first asked for; this and the next three also appear in fTokens, which is what
    // frees them.
    Token* fEmpty;
    Token* fLineBegin;
    Token* fLineEnd;
    Token* fDot;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
