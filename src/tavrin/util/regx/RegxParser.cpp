/*
 * Parses a regular-expression string into a token tree by recursive descent. processNext() is the
 * scanner: it leaves the kind of the current item in fState, its character in fCharData and
 * fOffset just past it. parse() resets the state, loads the first item and descends through
 * parseRegex(), parseTerm(), parseFactor() and parseAtom(), for alternatives, sequences,
 * quantifiers and single items. These methods start with their first item current and return with
 * the item after their part loaded. Nodes come from fTokenFactory, which must be set before
 * parse(), and malformed patterns end in an exception.
 */
#include <tavrin/util/regx/RegxParser.hpp>
#include <tavrin/util/regx/CharToken.hpp>
#include <tavrin/util/regx/ClosureToken.hpp>
#include <tavrin/util/regx/ConcatToken.hpp>
#include <tavrin/util/regx/ParenToken.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/regx/StringToken.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/UnionToken.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLErrs.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
// Names under which getTokenForShorthand() asks TokenFactory for ranges. An upper-case shorthand
// uses the same name as its lower-case partner.
const XMLCh fgNd[] = u"Nd";
const XMLCh fgInitialNameChar[] = u"xml:isInitialNameChar";
const XMLCh fgNameChar[] = u"xml:isNameChar";
const XMLCh fgSpace[] = u"xml:isSpace";
const XMLCh fgWord[] = u"xml:isWord";

// Accepts ASCII digits only, so digits of other scripts do not count in quantifiers or back
// references.
bool isDigitUnit(const XMLInt32 ch) { return ch >= u'0' && ch <= u'9'; }

// A code point as text: one unit, or its surrogate pair.
void charText(XMLInt32 ch, XMLCh (&buf)[3]) {
    // U+1F600, for instance, becomes D83D DE00 and a terminator, which is why the buffer has three
    // units.
    if (ch >= 0x10000) {
        RegxUtil::decomposeToSurrogates(ch, buf[0], buf[1]);
        buf[2] = 0;
    } else {
        buf[0] = XMLCh(ch);
        buf[1] = 0;
    }
}
}  // namespace

// Group numbers start at 1. The token factory starts out null and has to be supplied before
// parsing.
RegxParser::RegxParser(MemoryManager* const manager)
    : fMemoryManager(manager),
      fHasBackReferences(false),
      fOptions(0),
      fOffset(0),
      fNoGroups(1),
      fParseContext(regexParserStateNormal),
      fStringLen(0),
      fState(REGX_T_EOF),
      fCharData(0),
      fString(nullptr),
      fGroupDepth(0),
      fNestingDepth(0),
      fReferences(nullptr),
      fReferenceCount(0),
      fReferenceCapacity(0),
      fTokenFactory(nullptr) {}

RegxParser::~RegxParser() {
    if (fString) fMemoryManager->deallocate(fString);
    if (fReferences) fMemoryManager->deallocate(fReferences);
}

// Resets the counters, so a parser can be used again even after an exception left the depths
// raised.
Token* RegxParser::parse(const XMLCh* const regxStr, const int options) {
    fOptions = options;
    fOffset = 0;
    fNoGroups = 1;
    fHasBackReferences = false;
    fGroupDepth = 0;
    fNestingDepth = 0;
    fReferenceCount = 0;
    setParseContext(regexParserStateNormal);
    if (fString) fMemoryManager->deallocate(fString);
    // Cleared before the new copy is made, so that the destructor does not free the old block
    // again if copying throws.
    fString = nullptr;
    if (isSet(RegularExpression::EXTENDED_COMMENT))
        fString = RegxUtil::stripExtendedComment(regxStr, fMemoryManager);
    else
        fString = XMLString::replicate(regxStr ? regxStr : u"", fMemoryManager);
    fStringLen = XMLString::stringLen(fString);

    // Loads the first item, which parseRegex() expects to find current.
    processNext();
    Token* retTok = parseRegex();
    // Outside groups parseTerm() does not stop at ')', so in "a)" the parenthesis reaches
    // parseAtom() and is refused there. This test catches any other leftover.
    if (fOffset != fStringLen || fState != REGX_T_EOF) throwIllegalAt(fOffset);
    // References are checked last because a group may open after a reference to it. fNoGroups is
    // one more than the number of groups: with two groups it is 3, so 3 is the first number
    // refused.
    for (XMLSize_t i = 0; i < fReferenceCount; ++i) {
        if (fReferences[i] >= fNoGroups)
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::InvalidReferenceNumber, fMemoryManager);
    }
    return retTok;
}

// Reports the offset as decimal text. Digits come out lowest first, so 305 is collected as 503 and
// then reversed; the do loop still yields one digit for 0.
void RegxParser::throwIllegalAt(const XMLSize_t offset) {
    XMLCh value[24];
    XMLCh rev[24];
    XMLSize_t n = 0;
    XMLSize_t off = offset;
    do {
        rev[n++] = XMLCh(u'0' + off % 10);
        off /= 10;
    } while (off);
    for (XMLSize_t i = 0; i < n; ++i) value[i] = rev[n - 1 - i];
    value[n] = 0;
    ThrowXMLwithMemMgr2(ParseException, XMLExcepts::IllegalCharacterOffsetRegularExpression, value, fString,
                        fMemoryManager);
}

// Limits how deep groups and character classes may recurse, on one shared counter. The scanner is
// already past the opening bracket, so the reported offset is one back.
void RegxParser::enterNesting() {
    if (fNestingDepth >= MAX_NESTING) throwIllegalAt(fOffset > 0 ? fOffset - 1 : 0);
    ++fNestingDepth;
}

// Records a reference for the check at the end of parse(). The array doubles from 8 entries.
void RegxParser::addReference(const int refNo) {
    if (fReferenceCount == fReferenceCapacity) {
        const XMLSize_t cap = fReferenceCapacity ? fReferenceCapacity * 2 : 8;
        int* grown = static_cast<int*>(fMemoryManager->allocate(cap * sizeof(int)));
        if (fReferenceCount) std::memcpy(grown, fReferences, fReferenceCount * sizeof(int));
        if (fReferences) fMemoryManager->deallocate(fReferences);
        fReferences = grown;
        fReferenceCapacity = cap;
    }
    fReferences[fReferenceCount++] = refNo;
}

// The parse context must be set before the call, because it decides how the next item is read: '*'
// is an operator outside brackets and a plain character inside. At the end of the pattern
// fCharData becomes -1, which no character equals.
void RegxParser::processNext() {
    if (fOffset >= fStringLen) {
        fCharData = -1;
        fState = REGX_T_EOF;
        return;
    }
    parserState nextState;
    XMLCh ch = fString[fOffset++];
    fCharData = ch;

    // Inside brackets only the backslash and "-[" get a kind of their own. '^' and ']' arrive as
    // plain characters, and parseCharacterClass() judges them by position.
    if (fParseContext == regexParserStateInBrackets) {
        switch (ch) {
        case u'\\':
            nextState = REGX_T_BACKSOLIDUS;
            if (fOffset >= fStringLen)
                ThrowXMLwithMemMgr(ParseException, XMLExcepts::CharacterExpectedAfterBackslash, fMemoryManager);
            fCharData = fString[fOffset++];
            break;
        case u'-':
            // "-[" is read as one item, so in [a-z-[aeiou]] the second hyphen opens a subtraction
            // and the inner '[' is already consumed.
            if (fOffset < fStringLen && fString[fOffset] == u'[') {
                ++fOffset;
                nextState = REGX_T_XMLSCHEMA_CC_SUBTRACTION;
            } else {
                nextState = REGX_T_CHAR;
            }
            break;
        default:
            if (RegxUtil::isHighSurrogate(ch) && fOffset < fStringLen) {
                const XMLCh low = fString[fOffset];
                // The value thrown is an XMLErrs code, not a ParseException. A high surrogate that
                // is the last unit of the pattern skips this branch and stays a plain character.
                if (!RegxUtil::isLowSurrogate(low)) throw XMLErrs::LeadingSurrogateNotFollowedByTrailing;
                fCharData = RegxUtil::composeFromSurrogate(ch, low);
                ++fOffset;
            }
            nextState = REGX_T_CHAR;
        }
        fState = nextState;
        return;
    }

    switch (ch) {
    case u'|': nextState = REGX_T_OR; break;
    case u'*': nextState = REGX_T_STAR; break;
    case u'+': nextState = REGX_T_PLUS; break;
    case u'?': nextState = REGX_T_QUESTION; break;
    case u')': nextState = REGX_T_RPAREN; break;
    case u'.': nextState = REGX_T_DOT; break;
    case u'[': nextState = REGX_T_LBRACKET; break;
    case u'^': nextState = REGX_T_CARET; break;
    case u'$': nextState = REGX_T_DOLLAR; break;
    case u'(': nextState = REGX_T_LPAREN; break;
    case u'\\':
        nextState = REGX_T_BACKSOLIDUS;
        if (fOffset >= fStringLen)
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::CharacterExpectedAfterBackslash, fMemoryManager);
        // fCharData takes the character after the backslash, and fOffset moves past both.
        fCharData = fString[fOffset++];
        break;
    default:
        // '{' has no kind of its own; parseFactor() recognises it as a quantifier when it follows
        // an atom.
        nextState = REGX_T_CHAR;
        if (RegxUtil::isHighSurrogate(ch) && fOffset < fStringLen) {
            const XMLCh low = fString[fOffset];
            if (!RegxUtil::isLowSurrogate(low)) throw XMLErrs::LeadingSurrogateNotFollowedByTrailing;
            fCharData = RegxUtil::composeFromSurrogate(ch, low);
            ++fOffset;
        }
    }
    fState = nextState;
}

// A single term is returned bare. The first '|' wraps it in a union, and later alternatives join
// the same union. In "a||b" the middle term is an empty token.
Token* RegxParser::parseRegex() {
    Token* tok = parseTerm();
    Token* parentTok = nullptr;
    while (fState == REGX_T_OR) {
        processNext();
        if (!parentTok) {
            parentTok = fTokenFactory->createUnion();
            parentTok->addChild(tok, fTokenFactory);
            tok = parentTok;
        }
        tok->addChild(parseTerm(), fTokenFactory);
    }
    return tok;
}

Token* RegxParser::parseTerm() {
    auto atEnd = [this]() {
        // A ')' ends a term only inside a group. Elsewhere it falls through to parseAtom(), which
        // throws.
        return fState == REGX_T_OR || fState == REGX_T_EOF || (fState == REGX_T_RPAREN && fGroupDepth > 0);
    };
    // Covers an empty pattern, an empty group and an empty alternative.
    if (atEnd()) return fTokenFactory->createToken(Token::T_EMPTY);
    Token* tok = parseFactor();
    Token* concatTok = nullptr;
    while (!atEnd()) {
        if (!concatTok) {
            // The argument true asks for a concatenation. It is created at the second factor, so a
            // lone factor stays unwrapped.
            concatTok = fTokenFactory->createUnion(true);
            concatTok->addChild(tok, fTokenFactory);
            tok = concatTok;
        }
        concatTok->addChild(parseFactor(), fTokenFactory);
    }
    return tok;
}

void RegxParser::throwQuantifier(const int code) {
    // The whole pattern serves as the message text.
    ThrowXMLwithMemMgr1(ParseException, XMLExcepts::Codes(code), fString, fMemoryManager);
}

// Takes one atom and at most one quantifier. In "a**" the second star starts a new factor and
// parseAtom() refuses it.
Token* RegxParser::parseFactor() {
    Token* tok = parseAtom();
    switch (fState) {
    case REGX_T_STAR:
        return processStar(tok);
    case REGX_T_PLUS:
        return processPlus(tok);
    case REGX_T_QUESTION:
        return processQuestion(tok);
    case REGX_T_CHAR:
        // A '{' that ends the pattern is not treated as a quantifier; it stays current and
        // parseAtom() refuses it.
        if (fCharData == u'{' && fOffset < fStringLen) {
            // The bounds are read with a private cursor straight from the string, and fOffset
            // moves only once the quantifier is complete. In "a{2,5}" this gives min 2 and max 5,
            // while "a{2}" leaves max equal to min.
            XMLSize_t off = fOffset;
            auto readNumber = [&]() -> XMLInt32 {
                XMLInt64 v = 0;
                while (off < fStringLen && isDigitUnit(fString[off])) {
                    v = v * 10 + (fString[off] - u'0');
                    // Testing after each digit keeps v far below the 64-bit limit. 2147483647
                    // passes and 2147483648 is refused.
                    if (v > 0x7FFFFFFF) throwQuantifier(XMLExcepts::InvalidQuantifierQuantityValueOverflow);
                    ++off;
                }
                return XMLInt32(v);
            };
            if (!isDigitUnit(fString[off])) throwQuantifier(XMLExcepts::InvalidQuantifierDigitExpected);
            const XMLInt32 min = readNumber();
            XMLInt32 max = min;
            if (off < fStringLen && fString[off] == u',') {
                ++off;
                if (off >= fStringLen) throwQuantifier(XMLExcepts::InvalidQuantifierDigitExpected2);
                if (isDigitUnit(fString[off])) {
                    max = readNumber();
                    if (max < min) throwQuantifier(XMLExcepts::InvalidQuantifierMinQuantityLessThan);
                } else {
                    // -1 stands for no upper bound, as in {2,}; RegxAutomaton::compile() turns it
                    // into a loop.
                    max = -1;
                }
            }
            if (off >= fStringLen || fString[off] != u'}')
                throwQuantifier(XMLExcepts::InvalidQuantifierInvalidQuantityMissing);
            ++off;
            // The '?' of a reluctant quantifier is consumed here through off, so that
            // processNext() below loads the item behind it.
            if (checkQuestion(off)) {
                tok = fTokenFactory->createClosure(tok, true);
                ++off;
            } else {
                tok = fTokenFactory->createClosure(tok);
            }
            tok->setMin(min);
            tok->setMax(max);
            fOffset = off;
            processNext();
        }
        break;
    default:
        break;
    }
    return tok;
}

// Each branch either consumes its item and loads the next or throws, which is what lets the loop
// in parseTerm() end.
Token* RegxParser::parseAtom() {
    Token* tok = nullptr;
    switch (fState) {
    case REGX_T_LPAREN:
        return processParen();
    case REGX_T_DOT:
        processNext();
        return fTokenFactory->getDot();
    case REGX_T_CARET:
        return processCaret();
    case REGX_T_DOLLAR:
        return processDollar();
    case REGX_T_LBRACKET:
        return parseCharacterClass(true);
    case REGX_T_BACKSOLIDUS:
        switch (fCharData) {
        case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
        case u'i': case u'I': case u'c': case u'C':
            tok = getTokenForShorthand(fCharData);
            processNext();
            return tok;
        // \0 is not listed, so it goes on to decodeEscaped(), which refuses it.
        case u'1': case u'2': case u'3': case u'4': case u'5':
        case u'6': case u'7': case u'8': case u'9':
            return processBackReference();
        case u'p':
        case u'P':
            tok = processBacksolidus_pP(fCharData);
            if (!tok) ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnknownProperty, fMemoryManager);
            processNext();
            return tok;
        default: {
            const XMLInt32 ch = decodeEscaped();
            if (ch < 0x10000) {
                tok = fTokenFactory->createChar(ch);
            } else {
                XMLCh buf[3];
                charText(ch, buf);
                tok = fTokenFactory->createString(buf);
            }
            processNext();
            return tok;
        }
        }
    case REGX_T_CHAR:
        // These three must be escaped to stand for themselves. A '{' arrives here when there is no
        // atom for it to repeat, as in "{2}" or "a{2}{3}".
        if (fCharData == u'{' || fCharData == u'}' || fCharData == u']')
            ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedMetaCharacter, fMemoryManager);
        tok = fTokenFactory->createChar(fCharData);
        processNext();
        return tok;
    default:
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedMetaCharacter, fMemoryManager);
    }
}

// Reads the {name} part after \p or \P, starting with fOffset at the brace. It returns null for a
// name the factory does not know, which the callers report, and stops just past '}' without
// loading the next item.
RangeToken* RegxParser::processBacksolidus_pP(const XMLInt32 ch) {
    if (fOffset >= fStringLen || fString[fOffset] != u'{')
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::OpenBraceExpectedBeforeCategory, fMemoryManager);
    ++fOffset;
    const XMLSize_t nameStart = fOffset;
    XMLSize_t nameEnd = nameStart;
    while (nameEnd < fStringLen && fString[nameEnd] != u'}') ++nameEnd;
    if (nameEnd >= fStringLen)
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::PropertyNameClosed, fMemoryManager);
    const XMLSize_t len = nameEnd - nameStart;
    // The lookup takes a terminated string and the name sits in the middle of the pattern, so it
    // is copied: for \p{Lu} that is two units and a zero.
    XMLCh* name = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    std::memcpy(name, fString + nameStart, len * sizeof(XMLCh));
    name[len] = 0;
    fOffset = nameEnd + 1;
    RangeToken* tok = TokenFactory::staticGetRange(name, ch == u'P');
    fMemoryManager->deallocate(name);
    return tok;
}

// Does not advance the scanner; the caller loads the next item.
Token* RegxParser::getTokenForShorthand(const XMLInt32 ch) {
    const XMLCh* name = nullptr;
    switch (ch) {
    case u'd': case u'D': name = fgNd; break;
    case u'i': case u'I': name = fgInitialNameChar; break;
    case u'c': case u'C': name = fgNameChar; break;
    case u's': case u'S': name = fgSpace; break;
    case u'w': case u'W': name = fgWord; break;
    default:
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::NotSupported, fMemoryManager);
    }
    // An upper-case letter sets the flag, so that \D stands for what \d leaves out.
    RangeToken* tok = TokenFactory::staticGetRange(name, ch >= u'A' && ch <= u'Z');
    if (!tok) ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableGetRangeToken, name, fMemoryManager);
    return tok;
}

// The message has two slots for text, and the same character fills both.
void RegxParser::throwInvalidRange(const XMLInt32 ch) {
    XMLCh buf[3];
    charText(ch, buf);
    ThrowXMLwithMemMgr2(ParseException, XMLExcepts::InvalidCharacterRangeUseInstead, buf, buf, fMemoryManager);
}

// Parses a class from just after its '[' to the item after its ']'. With useNRange a negated class
// keeps its listed ranges and is only marked T_NRANGE. Without it the complement is worked out,
// because a class to be subtracted has to hold the ranges it really covers.
RangeToken* RegxParser::parseCharacterClass(const bool useNRange) {
    enterNesting();
    setParseContext(regexParserStateInBrackets);
    processNext();
    RangeToken* tok = fTokenFactory->createRange();
    bool nRange = false;
    // Only an unescaped '^' in first place negates. Since firstLoop is still true afterwards, the
    // item behind it also counts as the first.
    if (fState == REGX_T_CHAR && fCharData == u'^') {
        nRange = true;
        processNext();
    }
    bool firstLoop = true;
    while (fState != REGX_T_EOF) {
        // A ']' in first place does not close the class. It is treated as an item and refused
        // below, so [] is an error.
        if (fState == REGX_T_CHAR && fCharData == u']' && !firstLoop) break;

        XMLInt32 ch = fCharData;
        parserState type = fState;
        bool end = false;
        bool escapedHyphen = false;

        if (type == REGX_T_BACKSOLIDUS) {
            switch (ch) {
            case u'd': case u'D': case u'w': case u'W': case u's': case u'S':
            case u'i': case u'I': case u'c': case u'C':
                tok->mergeRanges(getTokenForShorthand(ch));
                // A shorthand or property is a complete item and cannot start a range, so the
                // range handling is skipped.
                end = true;
                break;
            case u'p':
            case u'P': {
                RangeToken* tok2 = processBacksolidus_pP(ch);
                if (!tok2) ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnknownProperty, fMemoryManager);
                tok->mergeRanges(tok2);
                end = true;
                break;
            }
            case u'-':
                // An escaped hyphen is added as a single character, even when another hyphen
                // follows it.
                escapedHyphen = true;
                break;
            default:
                ch = decodeEscaped();
            }
        } else if (type == REGX_T_XMLSCHEMA_CC_SUBTRACTION) {
            if (!firstLoop) {
                // Negation applies before subtraction: [^a-z-[0-9]] is everything but a to z, less
                // the digits. Clearing nRange keeps the result from being complemented again at
                // the end.
                if (nRange) {
                    nRange = false;
                    tok = RangeToken::complementRanges(tok, fTokenFactory, fMemoryManager);
                }
                RangeToken* rangeTok = parseCharacterClass(false);
                tok->subtractRanges(rangeTok);
                // The inner call has already loaded the item after its own ']'. The outer ']' must
                // follow at once, since a subtraction has to come last in its class.
                if (fState != REGX_T_CHAR || fCharData != u']')
                    ThrowXMLwithMemMgr(ParseException, XMLExcepts::CloseBracketExpected, fMemoryManager);
                break;
            }
            // "-[" as the first item: a hyphen, then "[" as the next item.
            --fOffset;
            // The next round then meets '[' as a plain character, and the bracket test refuses it.
            type = REGX_T_CHAR;
            ch = u'-';
        }

        // Looks one item ahead, since a following hyphen decides whether ch is a single character
        // or starts a range.
        processNext();
        if (!end) {
            if (type == REGX_T_CHAR) {
                if (ch == u'[' || ch == u']') throwInvalidRange(ch);
                // Refuses a class that holds nothing but an unescaped hyphen, [-].
                if (ch == u'-' && firstLoop && fState == REGX_T_CHAR && fCharData == u']') throwInvalidRange(ch);
                // Two unescaped hyphens in a row are ambiguous, as in [--a], and are refused.
                if (ch == u'-' && fState == REGX_T_CHAR && fCharData == u'-') throwInvalidRange(ch);
            }
            if (escapedHyphen || fState != REGX_T_CHAR || fCharData != u'-') {
                tok->addRange(ch, ch);
            } else {
                processNext();
                const parserState endType = fState;
                if (endType == REGX_T_EOF)
                    ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedEndPatternCharacterClass, fMemoryManager);
                // In [a-] the hyphen before the closing bracket is an ordinary character, so both
                // are added.
                if (endType == REGX_T_CHAR && fCharData == u']') {
                    tok->addRange(ch, ch);
                    tok->addRange(u'-', u'-');
                } else if (endType == REGX_T_XMLSCHEMA_CC_SUBTRACTION) {
                    throwInvalidRange(u'-');
                } else {
                    XMLInt32 rangeEnd = fCharData;
                    if (endType == REGX_T_CHAR) {
                        if (rangeEnd == u'[' || rangeEnd == u']' || rangeEnd == u'-') throwInvalidRange(rangeEnd);
                    } else if (endType == REGX_T_BACKSOLIDUS) {
                        // Only single-character escapes can end a range; [a-\d] is refused by
                        // decodeEscaped().
                        rangeEnd = decodeEscaped();
                    }
                    // Advances only now, because decodeEscaped() reads the character still held in
                    // fCharData.
                    processNext();
                    // Equal ends are allowed, so [a-a] is the single character a, while [z-a] is
                    // refused.
                    if (ch > rangeEnd) {
                        XMLCh endText[3];
                        XMLCh startText[3];
                        charText(rangeEnd, endText);
                        charText(ch, startText);
                        ThrowXMLwithMemMgr2(ParseException, XMLExcepts::RangeEndCodePointLessThan, endText,
                                            startText, fMemoryManager);
                    }
                    tok->addRange(ch, rangeEnd);
                }
            }
        }
        firstLoop = false;
    }

    if (fState == REGX_T_EOF)
        ThrowXMLwithMemMgr(ParseException, XMLExcepts::UnexpectedEndPatternCharacterClass, fMemoryManager);

    // A class with a subtraction has been complemented already and does not get here with nRange
    // set.
    if (nRange) {
        if (useNRange) {
            tok->setTokenType(Token::T_NRANGE);
        } else {
            tok = RangeToken::complementRanges(tok, fTokenFactory, fMemoryManager);
        }
    }
    // Items were added in pattern order, as in [za-c], so they are sorted before being compacted.
    // The map comes last, to be made from the final ranges.
    tok->sortRanges();
    tok->compactRanges();
    tok->createMap();
    // The result is not needed here. The call comes while the factory is at hand, and the
    // automaton later asks the finished token for its case-insensitive form.
    if (isSet(RegularExpression::IGNORE_CASE)) tok->getCaseInsensitiveToken(fTokenFactory);
    // The context must change before the next item is read; otherwise the '*' in [ab]* would come
    // back as a plain character.
    setParseContext(regexParserStateNormal);
    processNext();
    leaveNesting();
    return tok;
}

// ---------------------------------------------------------------------------
// Points where the two syntaxes differ
// ---------------------------------------------------------------------------
Token* RegxParser::processCaret() {
    processNext();
    return fTokenFactory->getLineBegin();
}

Token* RegxParser::processDollar() {
    processNext();
    return fTokenFactory->getLineEnd();
}

// Enters with the star current. The closure gets no bounds here; only the {n,m} form in
// parseFactor() sets them. A following '?' makes it reluctant.
Token* RegxParser::processStar(Token* const tok) {
    processNext();
    if (fState == REGX_T_QUESTION) {
        processNext();
        return fTokenFactory->createClosure(tok, true);
    }
    return fTokenFactory->createClosure(tok);
}

// x+ is built as x followed by x*. Both places share the same child token, so a change made to
// that node in place would affect both.
Token* RegxParser::processPlus(Token* const tok) {
    processNext();
    if (fState == REGX_T_QUESTION) {
        processNext();
        return fTokenFactory->createConcat(tok, fTokenFactory->createClosure(tok, true));
    }
    return fTokenFactory->createConcat(tok, fTokenFactory->createClosure(tok));
}

Token* RegxParser::processQuestion(Token* const tok) {
    processNext();
    Token* parentTok = fTokenFactory->createUnion();
    if (fState == REGX_T_QUESTION) {
        processNext();
        parentTok->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
        parentTok->addChild(tok, fTokenFactory);
    } else {
        parentTok->addChild(tok, fTokenFactory);
        parentTok->addChild(fTokenFactory->createToken(Token::T_EMPTY), fTokenFactory);
    }
    return parentTok;
}

Token* RegxParser::processParen() {
    enterNesting();
    processNext();
    // The number is taken before the content is parsed, so groups count by their opening
    // parenthesis: in ((a)b) the outer one is 1 and the inner one 2.
    const int num = fNoGroups++;
    // A raised depth is what lets parseTerm() stop at the ')' of this group.
    ++fGroupDepth;
    Token* child = parseRegex();
    --fGroupDepth;
    leaveNesting();
    Token* tok = fTokenFactory->createParenthesis(child, num);
    if (fState != REGX_T_RPAREN) ThrowXMLwithMemMgr(ParseException, XMLExcepts::CloseParenExpected, fMemoryManager);
    // Loads the item after ')', so that parseFactor() can apply a quantifier to the whole group.
    processNext();
    return tok;
}

// Takes further digits only while the number names a group already opened. After one group \12 is
// reference 1 followed by the character 2; after twelve groups it is reference 12. The first digit
// is accepted unchecked, and parse() verifies it at the end.
Token* RegxParser::processBackReference() {
    int refNo = int(fCharData - u'0');
    while (fOffset < fStringLen && isDigitUnit(fString[fOffset])) {
        const int next = refNo * 10 + int(fString[fOffset] - u'0');
        if (next >= fNoGroups) break;
        refNo = next;
        ++fOffset;
    }
    fHasBackReferences = true;
    addReference(refNo);
    Token* tok = fTokenFactory->createBackReference(refNo);
    processNext();
    return tok;
}

// Looks at the string itself and consumes nothing, so the caller has to step over the '?'.
bool RegxParser::checkQuestion(const XMLSize_t off) {
    return off < fStringLen && fString[off] == u'?';
}

// Translates the character after a backslash, held in fCharData, and leaves the scanner where it
// is. Letters other than n, r and t are refused here, so callers must deal with shorthands and
// properties first.
XMLInt32 RegxParser::decodeEscaped() {
    const XMLInt32 ch = fCharData;
    switch (ch) {
    case u'n': return 0x0A;
    case u'r': return 0x0D;
    case u't': return 0x09;
    case u'$': case u'(': case u')': case u'*': case u'+': case u'-': case u'.': case u'?':
    case u'[': case u']': case u'\\': case u'^': case u'{': case u'}': case u'|':
        return ch;
    default: {
        // Room for the backslash, up to two units of the character and the terminator.
        XMLCh buf[4] = {u'\\', 0, 0, 0};
        XMLCh c[3];
        charText(ch, c);
        buf[1] = c[0];
        buf[2] = c[1];
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidCharacterEscapeSequence, buf, fMemoryManager);
    }
    }
}

}  // namespace tavrinc_3_3
