#ifndef TAVRIN_UTIL_REGX_REGXPARSER_HPP
#define TAVRIN_UTIL_REGX_REGXPARSER_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class Token;
class RangeToken;
class TokenFactory;

/// Recursive-descent parser of the full regular-expression syntax.
class RegxParser : public XMemory {
public:
    enum parserState {
        REGX_T_CHAR = 0,
        REGX_T_EOF = 1,
        REGX_T_OR = 2,
        REGX_T_STAR = 3,
        REGX_T_PLUS = 4,
        REGX_T_QUESTION = 5,
        REGX_T_LPAREN = 6,
        REGX_T_RPAREN = 7,
        REGX_T_DOT = 8,
        REGX_T_LBRACKET = 9,
        REGX_T_BACKSOLIDUS = 10,
        REGX_T_CARET = 11,
        REGX_T_DOLLAR = 12,
        REGX_T_XMLSCHEMA_CC_SUBTRACTION = 24
    };

    enum parseContext { regexParserStateNormal = 0, regexParserStateInBrackets = 1 };

    /// Deepest nesting of groups and class subtractions a pattern may use;
    /// a deeper pattern is refused as an illegal character at the opening
    /// that goes too deep (the later stages walk the tree recursively).
    static constexpr XMLSize_t MAX_NESTING = 1000;

    explicit RegxParser(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~RegxParser();

    parserState getState() const { return fState; }
    XMLInt32 getCharData() const { return fCharData; }
    int getNoParen() const { return fNoGroups; }
    XMLSize_t getOffset() const { return fOffset; }
    bool hasBackReferences() const { return fHasBackReferences; }
    TokenFactory* getTokenFactory() const { return fTokenFactory; }
    void setTokenFactory(TokenFactory* const tokFactory) { fTokenFactory = tokFactory; }
    int getOptions() const { return fOptions; }
    void setParseContext(const parseContext value) { fParseContext = value; }

    /// Parses the pattern; the tokens belong to the token factory.
    Token* parse(const XMLCh* const regxStr, const int options);

protected:
    virtual Token* processCaret();
    virtual Token* processDollar();
    virtual Token* processStar(Token* const tok);
    virtual Token* processPlus(Token* const tok);
    virtual Token* processQuestion(Token* const tok);
    virtual Token* processParen();
    virtual Token* processBackReference();
    virtual bool checkQuestion(const XMLSize_t off);
    virtual XMLInt32 decodeEscaped();

    Token* parseRegex();
    Token* parseTerm();
    Token* parseFactor();
    Token* parseAtom();
    RangeToken* parseCharacterClass(const bool useNRange);
    RangeToken* processBacksolidus_pP(const XMLInt32 ch);
    Token* getTokenForShorthand(const XMLInt32 ch);
    void processNext();
    bool isSet(const int flag) const { return (fOptions & flag) == flag; }
    /// Counts one more level of nesting opened at the unit before fOffset.
    void enterNesting();
    void leaveNesting() { --fNestingDepth; }

    MemoryManager* fMemoryManager;
    bool fHasBackReferences;
    int fOptions;
    XMLSize_t fOffset;
    int fNoGroups;
    parseContext fParseContext;
    XMLSize_t fStringLen;
    parserState fState;
    XMLInt32 fCharData;
    XMLCh* fString;
    XMLSize_t fGroupDepth;
    XMLSize_t fNestingDepth;
    int* fReferences;
    XMLSize_t fReferenceCount;
    XMLSize_t fReferenceCapacity;
    TokenFactory* fTokenFactory;

private:
    RegxParser(const RegxParser&) = delete;
    RegxParser& operator=(const RegxParser&) = delete;

    void addReference(const int refNo);
    void throwInvalidRange(const XMLInt32 ch);
    [[noreturn]] void throwIllegalAt(const XMLSize_t offset);
    [[noreturn]] void throwQuantifier(const int code);
};

}  // namespace tavrinc_3_3

#endif
