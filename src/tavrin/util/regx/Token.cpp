/*
 * Implements the nodes of the parsed pattern tree: the base token, literal strings and child
 * lists. Three analyses walk the tree recursively, switching on the token type, to find the
 * minimum match length, the characters that can begin a match, and the longest literal that must
 * occur. Building a concatenation flattens nested ones and joins neighbouring literals, which
 * gives the literal search longer strings to find. Nodes hold plain pointers to their children and
 * do not free them.
 */
#include <tavrin/util/regx/Token.hpp>
#include <tavrin/util/regx/CharToken.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/StringToken.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/UnionToken.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

// ---------------------------------------------------------------------------
// Token
// ---------------------------------------------------------------------------
Token::Token(const tokType tkType, MemoryManager* const manager)
    : fTokenType(tkType), fMemoryManager(manager) {}

Token::~Token() {}

// These neutral answers let a tree walk query any node without knowing its class. The -1 from
// getMin is read by getMinLength as no minimum.
XMLSize_t Token::size() const { return 0; }
Token* Token::getChild(const XMLSize_t) const { return nullptr; }
XMLInt32 Token::getMin() const { return -1; }
XMLInt32 Token::getMax() const { return -1; }
XMLInt32 Token::getChar() const { return -1; }
const XMLCh* Token::getString() const { return nullptr; }
int Token::getNoParen() const { return 0; }
int Token::getReferenceNo() const { return 0; }

#define TAVRIN_REGX_UNSUPPORTED() \
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager)

// Unlike the accessors, the mutators throw, so changing a node of a kind that does not support the
// operation fails at once instead of being lost.
void Token::addChild(Token* const, TokenFactory* const) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::addRange(const XMLInt32, const XMLInt32) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::mergeRanges(const Token* const) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::sortRanges() { TAVRIN_REGX_UNSUPPORTED(); }
void Token::compactRanges() { TAVRIN_REGX_UNSUPPORTED(); }
void Token::subtractRanges(RangeToken* const) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::intersectRanges(RangeToken* const) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::setMin(const XMLInt32) { TAVRIN_REGX_UNSUPPORTED(); }
void Token::setMax(const XMLInt32) { TAVRIN_REGX_UNSUPPORTED(); }

// Computes a lower bound, not an exact length. Strings count UTF-16 units, while a single
// character or class counts 1 even where it takes a surrogate pair, which keeps the bound low
// enough.
XMLInt32 Token::getMinLength() const {
    switch (fTokenType) {
    case T_CHAR:
    case T_RANGE:
    case T_NRANGE:
    case T_DOT:
        return 1;
    case T_STRING:
        return XMLInt32(XMLString::stringLen(getString()));
    case T_CONCAT: {
        // The 64-bit sum cannot overflow, because it is checked after each child and a child adds
        // at most 0x7FFFFFFF; larger totals are capped there.
        XMLInt64 sum = 0;
        for (XMLSize_t i = 0; i < size(); ++i) {
            sum += getChild(i)->getMinLength();
            if (sum > 0x7FFFFFFF) return 0x7FFFFFFF;
        }
        return XMLInt32(sum);
    }
    case T_UNION: {
        const XMLSize_t n = size();
        if (n == 0) return 0;
        XMLInt32 ret = getChild(0)->getMinLength();
        for (XMLSize_t i = 1; i < n; ++i) {
            const XMLInt32 m = getChild(i)->getMinLength();
            if (m < ret) ret = m;
        }
        return ret;
    }
    case T_CLOSURE:
    case T_NONGREEDYCLOSURE: {
        if (getMin() < 0) return 0;
        // A closure over "ab" with minimum 3 gives 3 * 2 = 6. The product is formed in 64 bits and
        // then capped.
        const XMLInt64 v = XMLInt64(getMin()) * getChild(0)->getMinLength();
        return v > 0x7FFFFFFF ? 0x7FFFFFFF : XMLInt32(v);
    }
    case T_PAREN:
        return getChild(0)->getMinLength();
    case T_EMPTY:
    case T_ANCHOR:
    // A back reference counts 0 because the group it repeats may have matched empty text.
    case T_BACKREFERENCE:
    default:
        return 0;
    }
}

// Collects possible first characters into rangeTok and returns how the walk should proceed.
// FC_TERMINAL means this node consumes a character, so later siblings cannot begin the match;
// FC_CONTINUE lets the next sibling add its own. After FC_ANY the set must not be used to rule out
// positions, since T_DOT returns it without adding a range.
int Token::analyzeFirstCharacter(RangeToken* const rangeTok, const int options,
                                 TokenFactory* const tokFactory) const {
    const bool ignoreCase = (options & RegularExpression::IGNORE_CASE) != 0;
    switch (fTokenType) {
    case T_CONCAT: {
        int ret = FC_CONTINUE;
        for (XMLSize_t i = 0; i < size(); ++i) {
            ret = getChild(i)->analyzeFirstCharacter(rangeTok, options, tokFactory);
            if (ret != FC_CONTINUE) break;
        }
        return ret;
    }
    case T_UNION: {
        // Any alternative that may begin with any character makes the whole
        // union do so; otherwise what follows the union may also begin a
        // match, so the caller goes on.
        for (XMLSize_t i = 0; i < size(); ++i) {
            if (getChild(i)->analyzeFirstCharacter(rangeTok, options, tokFactory) == FC_ANY)
                return FC_ANY;
        }
        return FC_CONTINUE;
    }
    case T_CLOSURE:
    case T_NONGREEDYCLOSURE:
        // A repeated part that may begin with anything leaves no useful set.
        if (getChild(0)->analyzeFirstCharacter(rangeTok, options, tokFactory) == FC_ANY)
            return FC_ANY;
        // The body may be repeated zero times, so what follows can also begin a match: a*b yields
        // both a and b. With a minimum above zero this merely widens the set.
        return FC_CONTINUE;
    case T_PAREN:
        return getChild(0)->analyzeFirstCharacter(rangeTok, options, tokFactory);
    case T_EMPTY:
    case T_ANCHOR:
        return FC_CONTINUE;
    case T_CHAR:
        rangeTok->addRange(getChar(), getChar());
        return FC_TERMINAL;
    case T_STRING: {
        const XMLCh* str = getString();
        XMLInt32 ch = str[0];
        // Reading str[1] stays inside the string, since a high surrogate in str[0] is followed at
        // least by the terminator. The pair 0xD83D 0xDE00 is added as 0x1F600.
        if (RegxUtil::isHighSurrogate(ch) && RegxUtil::isLowSurrogate(str[1]))
            ch = RegxUtil::composeFromSurrogate(str[0], str[1]);
        rangeTok->addRange(ch, ch);
        return FC_TERMINAL;
    }
    case T_RANGE: {
        RangeToken* self = const_cast<RangeToken*>(static_cast<const RangeToken*>(this));
        rangeTok->mergeRanges(ignoreCase ? self->getCaseInsensitiveToken(tokFactory) : self);
        return FC_TERMINAL;
    }
    case T_NRANGE: {
        RangeToken* self = const_cast<RangeToken*>(static_cast<const RangeToken*>(this));
        RangeToken* src = ignoreCase ? self->getCaseInsensitiveToken(tokFactory) : self;
        rangeTok->mergeRanges(RangeToken::complementRanges(src, tokFactory, fMemoryManager));
        rangeTok->addRange(0, UTF16_MAX);
        return FC_ANY;
    }
    case T_BACKREFERENCE:
        rangeTok->addRange(0, UTF16_MAX);
        return FC_ANY;
    case T_DOT:
    default:
        return FC_ANY;
    }
}

// Returns the longest literal that every match must contain, or null. Unions and closures fall to
// the default, since an alternative may not be taken and a body may be skipped. For "ab", x*,
// "cde" in sequence the result is "cde".
const Token* Token::findFixedString() const {
    switch (fTokenType) {
    case T_STRING:
        return this;
    case T_PAREN:
        return getChild(0)->findFixedString();
    case T_CONCAT: {
        const Token* best = nullptr;
        XMLSize_t bestLen = 0;
        for (XMLSize_t i = 0; i < size(); ++i) {
            const Token* t = getChild(i)->findFixedString();
            if (!t) continue;
            const XMLSize_t len = XMLString::stringLen(t->getString());
            // The strict comparison keeps the earliest of equally long literals.
            if (!best || len > bestLen) {
                best = t;
                bestLen = len;
            }
        }
        return best;
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// StringToken
// ---------------------------------------------------------------------------
StringToken::StringToken(const tokType tkType, const XMLCh* const str, const int refNo,
                         MemoryManager* const manager)
    : Token(tkType, manager), fRefNo(refNo), fLength(0), fCapacity(0), fString(nullptr) {
    // With a null str no buffer exists and getString returns null until the first append.
    if (str) appendString(str, XMLString::stringLen(str));
}

StringToken::~StringToken() {
    if (fString) fMemoryManager->deallocate(fString);
}

// Takes an explicit length, so str needs no terminator. It must not point into this token's own
// buffer, which growth frees before the new units are copied.
void StringToken::appendString(const XMLCh* const str, const XMLSize_t len) {
    if (fLength + len + 1 > fCapacity) {
        // Capacity includes the terminator. Adding 5 units to 14 needs 20, so a capacity of 16
        // doubles to 32.
        XMLSize_t cap = fCapacity ? fCapacity * 2 : 16;
        while (cap < fLength + len + 1) cap *= 2;
        XMLCh* grown = static_cast<XMLCh*>(fMemoryManager->allocate(cap * sizeof(XMLCh)));
        if (fLength) std::memcpy(grown, fString, fLength * sizeof(XMLCh));
        if (fString) fMemoryManager->deallocate(fString);
        fString = grown;
        fCapacity = cap;
    }
    std::memcpy(fString + fLength, str, len * sizeof(XMLCh));
    fLength += len;
    fString[fLength] = 0;
}

// ---------------------------------------------------------------------------
// UnionToken
// ---------------------------------------------------------------------------
UnionToken::UnionToken(const tokType tkType, MemoryManager* const manager)
    : Token(tkType, manager), fCount(0), fLastMerged(false), fCapacity(0), fChildren(nullptr) {}

UnionToken::~UnionToken() {
    // Only the pointer array is released; the children belong to the token factory.
    if (fChildren) fMemoryManager->deallocate(fChildren);
}

Token* UnionToken::getChild(const XMLSize_t index) const {
    return index < fCount ? fChildren[index] : nullptr;
}

void UnionToken::append(Token* const child) {
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : INITIALSIZE;
        Token** grown = static_cast<Token**>(fMemoryManager->allocate(cap * sizeof(Token*)));
        if (fCount) std::memcpy(grown, fChildren, fCount * sizeof(Token*));
        if (fChildren) fMemoryManager->deallocate(fChildren);
        fChildren = grown;
        fCapacity = cap;
    }
    fChildren[fCount++] = child;
}

// Presents a T_CHAR or T_STRING token as a run of units. For a character, str points into the
// caller's buf and is not terminated, so the returned count must be used and buf must outlive str.
static XMLSize_t literalUnits(const Token* tok, XMLCh (&buf)[2], const XMLCh*& str) {
    if (tok->getTokenType() == Token::T_STRING) {
        str = tok->getString();
        return XMLString::stringLen(str);
    }
    const XMLInt32 ch = tok->getChar();
    str = buf;
    if (ch >= 0x10000) {
        RegxUtil::decomposeToSurrogates(ch, buf[0], buf[1]);
        return 2;
    }
    buf[0] = XMLCh(ch);
    return 1;
}

// A union keeps each alternative as a separate child; any other type is built as a concatenation,
// where adjacent literals are merged. A null child is ignored.
void UnionToken::addChild(Token* const child, TokenFactory* const tokFactory) {
    if (!child) return;
    if (getTokenType() == T_UNION) {
        append(child);
        return;
    }
    const tokType childType = child->getTokenType();
    if (childType == T_CONCAT) {
        // Adding the parts one by one lets the first of them merge with the literal already at the
        // end of this node.
        for (XMLSize_t i = 0; i < child->size(); ++i) addChild(child->getChild(i), tokFactory);
        return;
    }
    if (fCount > 0 && (childType == T_CHAR || childType == T_STRING)) {
        Token* prev = fChildren[fCount - 1];
        const tokType prevType = prev->getTokenType();
        if (prevType == T_CHAR || prevType == T_STRING) {
            XMLCh buf[2];
            const XMLCh* units = nullptr;
            // The previous child came from outside and may be held elsewhere, so its text is
            // copied into a fresh string token rather than extended in place. Adding a, b, c
            // creates that token at b, and c is then appended directly to "ab".
            if (!fLastMerged) {
                const XMLSize_t n = literalUnits(prev, buf, units);
                StringToken* merged = tokFactory->createString(nullptr);
                merged->appendString(units, n);
                fChildren[fCount - 1] = merged;
                fLastMerged = true;
                prev = merged;
            }
            // Reusing buf is fine here because appendString has already copied the previous units.
            const XMLSize_t n = literalUnits(child, buf, units);
            static_cast<StringToken*>(prev)->appendString(units, n);
            return;
        }
    }
    append(child);
    // The new last child was not created here, so the next literal must start a fresh merged
    // token.
    fLastMerged = false;
}

}  // namespace tavrinc_3_3
