/*
 * Builds the nodes of a parsed expression and remembers each in one growing pointer array, so that
 * callers can link tokens freely and must not delete them. Each create method allocates from the
 * factory's memory manager and passes the new token through keep, which records it or, failing
 * that, destroys it. The empty, dot and line-anchor tokens are made on first request and then
 * shared. Pointers handed out die with the factory, except the ranges from staticGetRange, which
 * come from the process-wide map.
 */
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/CharToken.hpp>
#include <tavrin/util/regx/ClosureToken.hpp>
#include <tavrin/util/regx/ConcatToken.hpp>
#include <tavrin/util/regx/ParenToken.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/StringToken.hpp>
#include <tavrin/util/regx/UnionToken.hpp>
#include <tavrin/util/MemoryManager.hpp>

#include <cstring>

namespace tavrinc_3_3 {

TokenFactory::TokenFactory(MemoryManager* const manager)
    : fCount(0),
      fCapacity(0),
      fTokens(nullptr),
      fEmpty(nullptr),
      fLineBegin(nullptr),
      fLineEnd(nullptr),
      fDot(nullptr),
      fMemoryManager(manager) {}

// Shared tokens sit in the array once, like the others, so this loop deletes each token exactly
// once and fEmpty, fDot and the two anchors need no step of their own.
TokenFactory::~TokenFactory() {
    for (XMLSize_t i = 0; i < fCount; ++i) delete fTokens[i];
    if (fTokens) fMemoryManager->deallocate(fTokens);
}

// Takes ownership at once: the caller's token is either in the array on return or deleted before
// the exception leaves.
template <class T> T* TokenFactory::keep(T* const tok) {
    if (fCount == fCapacity) {
        // Capacity goes 0, 32, 64, 128, so the 33rd token triggers the first copy.
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : 32;
        Token** grown;
        try {
            grown = static_cast<Token**>(fMemoryManager->allocate(cap * sizeof(Token*)));
        } catch (...) {
            delete tok;
            throw;
        }
        // On the first growth fTokens is null and fCount is 0, so both the copy and the release
        // are skipped.
        if (fCount) std::memcpy(grown, fTokens, fCount * sizeof(Token*));
        if (fTokens) fMemoryManager->deallocate(fTokens);
        fTokens = grown;
        fCapacity = cap;
    }
    fTokens[fCount++] = tok;
    return tok;
}

Token* TokenFactory::createToken(const Token::tokType tkType) {
    if (tkType == Token::T_EMPTY) {
        if (!fEmpty) fEmpty = keep(new (fMemoryManager) Token(Token::T_EMPTY, fMemoryManager));
        return fEmpty;
    }
    // Going through getDot keeps one dot token per factory; a plain new Token here would make a
    // second.
    if (tkType == Token::T_DOT) return getDot();
    return keep(new (fMemoryManager) Token(tkType, fMemoryManager));
}

ParenToken* TokenFactory::createParenthesis(Token* const token, const int noGroups) {
    return keep(new (fMemoryManager) ParenToken(Token::T_PAREN, token, noGroups, fMemoryManager));
}

ClosureToken* TokenFactory::createClosure(Token* const token, const bool isNonGreedy) {
    return keep(new (fMemoryManager) ClosureToken(
        isNonGreedy ? Token::T_NONGREEDYCLOSURE : Token::T_CLOSURE, token, fMemoryManager));
}

ConcatToken* TokenFactory::createConcat(Token* const token1, Token* const token2) {
    return keep(new (fMemoryManager) ConcatToken(token1, token2, fMemoryManager));
}

UnionToken* TokenFactory::createUnion(const bool isConcat) {
    return keep(new (fMemoryManager)
                    UnionToken(isConcat ? Token::T_CONCAT : Token::T_UNION, fMemoryManager));
}

RangeToken* TokenFactory::createRange(const bool isNegRange) {
    return keep(new (fMemoryManager)
                    RangeToken(isNegRange ? Token::T_NRANGE : Token::T_RANGE, fMemoryManager));
}

CharToken* TokenFactory::createChar(const XMLInt32 ch, const bool isAnchor) {
    return keep(new (fMemoryManager)
                    CharToken(isAnchor ? Token::T_ANCHOR : Token::T_CHAR, ch, fMemoryManager));
}

StringToken* TokenFactory::createBackReference(const int refNo) {
    return keep(new (fMemoryManager) StringToken(Token::T_BACKREFERENCE, nullptr, refNo, fMemoryManager));
}

StringToken* TokenFactory::createString(const XMLCh* const literal) {
    return keep(new (fMemoryManager) StringToken(Token::T_STRING, literal, 0, fMemoryManager));
}

RangeToken* TokenFactory::staticGetRange(const XMLCh* const name, const bool complement) {
    RangeTokenMap* map = RangeTokenMap::instance();
    return map ? map->getRange(name, complement) : nullptr;
}

Token* TokenFactory::getLineBegin() {
    if (!fLineBegin) fLineBegin = createChar(u'^', true);
    return fLineBegin;
}

Token* TokenFactory::getLineEnd() {
    if (!fLineEnd) fLineEnd = createChar(u'$', true);
    return fLineEnd;
}

Token* TokenFactory::getDot() {
    if (!fDot) fDot = keep(new (fMemoryManager) Token(Token::T_DOT, fMemoryManager));
    return fDot;
}

}  // namespace tavrinc_3_3
