/*
 * Overrides the parsing hooks of RegxParser where XML Schema syntax differs. The hooks share the
 * parser's current state: each consumes its symbol with processNext and then returns a token made
 * by fTokenFactory. Repetition is expressed with closures, concatenations and unions.
 */
#include <tavrin/util/regx/ParserForXMLSchema.hpp>
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/regx/Token.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/CharToken.hpp>
#include <tavrin/util/regx/ClosureToken.hpp>
#include <tavrin/util/regx/ConcatToken.hpp>
#include <tavrin/util/regx/ParenToken.hpp>
#include <tavrin/util/regx/UnionToken.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>

namespace tavrinc_3_3 {

ParserForXMLSchema::ParserForXMLSchema(MemoryManager* const manager) : RegxParser(manager) {}

ParserForXMLSchema::~ParserForXMLSchema() {}

Token* ParserForXMLSchema::processCaret() {
    processNext();
    return fTokenFactory->createChar(u'^');
}

Token* ParserForXMLSchema::processDollar() {
    processNext();
    return fTokenFactory->createChar(u'$');
}

Token* ParserForXMLSchema::processStar(Token* const tok) {
    processNext();
    return fTokenFactory->createClosure(tok);
}

// Builds x+ as x followed by x*. The same token is used in both places, so a change made to it
// affects both.
Token* ParserForXMLSchema::processPlus(Token* const tok) {
    processNext();
    return fTokenFactory->createConcat(tok, fTokenFactory->createClosure(tok));
}

// Builds x? as a union of x and the empty token, with x as the first alternative.
Token* ParserForXMLSchema::processQuestion(Token* const tok) {
    processNext();
    Token* parentTok = fTokenFactory->createUnion();
    parentTok->addChild(tok, fTokenFactory);
    parentTok->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
    return parentTok;
}

// Parses the group body recursively, with the nesting and depth counters raised only around the
// inner call.
Token* ParserForXMLSchema::processParen() {
    enterNesting();
    processNext();
    ++fGroupDepth;
    Token* child = parseRegex();
    --fGroupDepth;
    leaveNesting();
    Token* tok = fTokenFactory->createParenthesis(child, 0);
    // The inner parse must have stopped at the closing parenthesis; anything else, including the
    // end of the pattern, is an error.
    if (fState != REGX_T_RPAREN) ThrowXMLwithMemMgr(ParseException, XMLExcepts::CloseParenExpected, fMemoryManager);
    processNext();
    return tok;
}

Token* ParserForXMLSchema::processBackReference() {
    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
}

// Always false, so a question mark after a quantifier is not taken as a non-greedy mark.
bool ParserForXMLSchema::checkQuestion(const XMLSize_t) { return false; }

// Maps the character after a backslash to its code point: n gives 0x0A, while a listed punctuation
// mark stands for itself. Any other character raises a ParseException.
XMLInt32 ParserForXMLSchema::decodeEscaped() {
    const XMLInt32 ch = fCharData;
    switch (ch) {
    case u'n': return 0x0A;
    case u'r': return 0x0D;
    case u't': return 0x09;
    case u'(': case u')': case u'*': case u'+': case u'-': case u'.': case u'?':
    case u'[': case u']': case u'\\': case u'^': case u'{': case u'}': case u'|':
        return ch;
    default: {
        // Holds the backslash, up to two UTF-16 units and the terminating zero for the error
        // message.
        XMLCh buf[4] = {u'\\', 0, 0, 0};
        if (ch >= 0x10000) {
            RegxUtil::decomposeToSurrogates(ch, buf[1], buf[2]);
        } else {
            buf[1] = XMLCh(ch);
        }
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidCharacterEscapeSequence, buf, fMemoryManager);
    }
    }
}

}  // namespace tavrinc_3_3
