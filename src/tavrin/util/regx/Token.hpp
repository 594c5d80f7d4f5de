#ifndef TAVRIN_UTIL_REGX_TOKEN_HPP
#define TAVRIN_UTIL_REGX_TOKEN_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class RangeToken;
class TokenFactory;

/// Node of a parsed regular expression. Leaves answer 0 children; the
/// operations a kind does not support throw RuntimeException.
class Token : public XMemory {
public:
    enum tokType {
        T_CHAR = 0,
        T_CONCAT = 1,
        T_UNION = 2,
        T_CLOSURE = 3,
        T_RANGE = 4,
        T_NRANGE = 5,
        T_PAREN = 6,
        T_EMPTY = 7,
        T_ANCHOR = 8,
        T_NONGREEDYCLOSURE = 9,
        T_STRING = 10,
        T_DOT = 11,
        T_BACKREFERENCE = 12
    };

    /// Results of analyzeFirstCharacter.
    enum firstCharacterOptions { FC_CONTINUE = 0, FC_TERMINAL = 1, FC_ANY = 2 };

    static constexpr XMLInt32 UTF16_MAX = 0x10FFFF;

    Token(const tokType tkType, MemoryManager* const manager);
    virtual ~Token();

    tokType getTokenType() const { return fTokenType; }
    void setTokenType(const tokType tkType) { fTokenType = tkType; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    virtual XMLSize_t size() const;
    virtual Token* getChild(const XMLSize_t index) const;
    virtual XMLInt32 getMin() const;
    virtual XMLInt32 getMax() const;
    virtual XMLInt32 getChar() const;
    virtual const XMLCh* getString() const;
    virtual int getNoParen() const;
    virtual int getReferenceNo() const;

    virtual void addChild(Token* const child, TokenFactory* const tokFactory);
    virtual void addRange(const XMLInt32 start, const XMLInt32 end);
    virtual void mergeRanges(const Token* const tok);
    virtual void sortRanges();
    virtual void compactRanges();
    virtual void subtractRanges(RangeToken* const tok);
    virtual void intersectRanges(RangeToken* const tok);
    virtual void setMin(const XMLInt32 minVal);
    virtual void setMax(const XMLInt32 maxVal);

    /// Shortest text the token can match, in UTF-16 units.
    XMLInt32 getMinLength() const;
    /// Adds to rangeTok the characters a match can begin with.
    int analyzeFirstCharacter(RangeToken* const rangeTok, const int options,
                              TokenFactory* const tokFactory) const;
    /// The longest literal every match contains, or null.
    const Token* findFixedString() const;

private:
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    tokType fTokenType;

protected:
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
