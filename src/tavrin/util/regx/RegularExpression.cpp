/*
 * Compiles a pattern into a linked chain of ops and runs that chain over UTF-16 text to search,
 * split and replace. Construction does the expensive work up front: it reads the options, parses
 * to a token tree, checks the expanded size, and then builds the ops, the character-class maps,
 * the search shortcuts and, in schema mode, an automaton. A match call picks the cheapest route it
 * can: the automaton, a plain literal search, or the interpreter started at candidate positions.
 * Whatever changes during a run (group positions, loop marks, backtracking stacks) lives in a
 * Context made for that call, not in the expression. Splitting and replacing first collect every
 * hit and only then cut the text.
 */
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/BMPattern.hpp>
#include <tavrin/util/regx/CharOp.hpp>
#include <tavrin/util/regx/ChildOp.hpp>
#include <tavrin/util/regx/ModifierOp.hpp>
#include <tavrin/util/regx/Op.hpp>
#include <tavrin/util/regx/OpFactory.hpp>
#include <tavrin/util/regx/ParserForXMLSchema.hpp>
#include <tavrin/util/regx/RangeOp.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxAutomaton.hpp>
#include <tavrin/util/regx/RegxParser.hpp>
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/regx/StringOp.hpp>
#include <tavrin/util/regx/Token.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/regx/UnionOp.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/Janitor.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/XMLInitializer.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

// A borrowed pointer, looked up once when the library starts. Termination only clears it, because
// the class belongs to the registry it came from.
RangeToken* RegularExpression::fWordRange = nullptr;

namespace {
const XMLCh fgIsWord[] = u"IsWord";
const XMLCh fgEmptyString[] = u"";

// Kinds of backtracking frames of the interpreter.
enum FrameKind {
    F_CLOSURE,          // greedy loop: child run pending; on failure go on with next
    F_QUESTION,         // optional part: child run pending; on failure go on with next
    F_NONGREEDY,        // next run pending; on failure go into the child
    F_FINITE,           // repeated child run pending
    F_FINITE_NG_FIRST,  // next run pending; on failure repeat the child
    F_UNION,            // alternative run pending
    F_CAPTURE,          // rest of the chain pending; on failure put the old value back
    F_RESTORE_COUNTER   // rest of the chain pending; then put a closure's old mark back
};
}  // namespace

// Plain data without constructors, because pushFrame moves the whole stack with memcpy and fills
// in each field itself. For the loop kinds, aux holds the closure's earlier mark, which has to go
// back when the frame is left.
struct RegularExpression::Context::Frame {
    int kind;
    const Op* op;
    XMLSSize_t pos;
    XMLSSize_t aux;    // capture: old value; union: best end so far
    XMLSize_t alt;     // union: index of the alternative being run
    XMLSize_t snap;    // union: offset of its saved states
};

// ---------------------------------------------------------------------------
// Library initialization
// ---------------------------------------------------------------------------
void XMLInitializer::initializeRegularExpression() {
    RegularExpression::staticInitialize(XMLPlatformUtils::fgMemoryManager);
}

void XMLInitializer::terminateRegularExpression() { RegularExpression::fWordRange = nullptr; }

// The named class has to be registered before this runs. A failed lookup throws, so start-up stops
// here instead of leaving fWordRange null.
void RegularExpression::staticInitialize(MemoryManager* memoryManager) {
    fWordRange = TokenFactory::staticGetRange(fgIsWord, false);
    if (!fWordRange)
        ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableGetRangeToken, fgIsWord, memoryManager);
}

// ---------------------------------------------------------------------------
// Context
// ---------------------------------------------------------------------------
RegularExpression::Context::Context(MemoryManager* const manager)
    : fAdoptMatch(false),
      fStart(0),
      fLimit(0),
      fLength(0),
      fSize(0),
      fStringMaxLen(0),
      fOffsets(nullptr),
      fMatch(nullptr),
      fString(nullptr),
      fOptions(0),
      fMemoryManager(manager),
      fFrames(nullptr),
      fFrameCount(0),
      fFrameCapacity(0),
      fSaved(nullptr),
      fSavedCount(0),
      fSavedCapacity(0) {}

// The pointers are nulled first because the assignment in the body frees whatever it finds in
// fOffsets and fMatch before copying.
RegularExpression::Context::Context(Context* src)
    : fAdoptMatch(false),
      fStart(0),
      fLimit(0),
      fLength(0),
      fSize(0),
      fStringMaxLen(0),
      fOffsets(nullptr),
      fMatch(nullptr),
      fString(nullptr),
      fOptions(0),
      fMemoryManager(src->fMemoryManager),
      fFrames(nullptr),
      fFrameCount(0),
      fFrameCapacity(0),
      fSaved(nullptr),
      fSavedCount(0),
      fSavedCapacity(0) {
    *this = *src;
}

// Deep copy of the inputs and results of a run. The frame stack and the saved union states are
// scratch space and are left alone, and this context keeps its own memory manager.
RegularExpression::Context& RegularExpression::Context::operator=(const Context& other) {
    // Without this test a self-assignment would free fOffsets and then copy from the freed block.
    if (this == &other) return *this;
    fStart = other.fStart;
    fLimit = other.fLimit;
    fLength = other.fLength;
    fStringMaxLen = other.fStringMaxLen;
    fString = other.fString;
    fOptions = other.fOptions;
    if (fOffsets) fMemoryManager->deallocate(fOffsets);
    fOffsets = nullptr;
    fSize = other.fSize;
    if (other.fOffsets && fSize > 0) {
        fOffsets = static_cast<int*>(fMemoryManager->allocate(XMLSize_t(fSize) * sizeof(int)));
        std::memcpy(fOffsets, other.fOffsets, XMLSize_t(fSize) * sizeof(int));
    }
    if (fAdoptMatch) delete fMatch;
    fMatch = nullptr;
    fAdoptMatch = false;
    // The copy is always owned here, even when the other context merely borrowed its Match from a
    // caller, so the two contexts never delete the same object.
    if (other.fMatch) {
        fMatch = new (other.fMatch->getMemoryManager()) Match(*other.fMatch);
        fAdoptMatch = true;
    }
    return *this;
}

// fMatch is deleted only when adopted. A Match passed in by the caller of matches() is borrowed
// and must outlive the context.
RegularExpression::Context::~Context() {
    if (fOffsets) fMemoryManager->deallocate(fOffsets);
    if (fAdoptMatch) delete fMatch;
    if (fFrames) fMemoryManager->deallocate(fFrames);
    if (fSaved) fMemoryManager->deallocate(fSaved);
}

// Prepares the context for a run over [start, limit). It drops any earlier Match, so a caller that
// wants group positions must set fMatch after this call, not before. The stacks are emptied by
// count only, and their memory stays for reuse.
void RegularExpression::Context::reset(const XMLCh* const string, const XMLSize_t stringLen, const XMLSize_t start,
                                       const XMLSize_t limit, const int noClosures, const unsigned int options) {
    fString = string;
    fStringMaxLen = stringLen;
    fStart = start;
    fLimit = limit;
    fLength = limit - start;
    fOptions = options;
    if (fAdoptMatch) delete fMatch;
    fMatch = nullptr;
    fAdoptMatch = false;
    // The mark array is reallocated only when the number of counters changes. With zero counters
    // it stays null, and the loop below then has nothing to fill.
    if (fSize != noClosures) {
        if (fOffsets) fMemoryManager->deallocate(fOffsets);
        fOffsets = nullptr;
        if (noClosures > 0) fOffsets = static_cast<int*>(fMemoryManager->allocate(XMLSize_t(noClosures) * sizeof(int)));
    }
    fSize = noClosures;
    // A mark holds the text position where a loop iteration began. -1 means that the loop is not
    // running, and it can never equal a real position.
    for (int i = 0; i < fSize; ++i) fOffsets[i] = -1;
    fFrameCount = 0;
    fSavedCount = 0;
}

// Reads one code point. The caller must have checked offset < fLimit. On a surrogate pair offset
// ends on the second unit, so callers add 1 to get past the character: a pair at 4 and 5 returns
// offset 5, and the next character is at 6. On an unpaired surrogate it returns false with offset
// unmoved and ch holding the bare unit. A pair cut in half by fLimit counts as unpaired.
bool RegularExpression::Context::nextCh(XMLInt32& ch, XMLSize_t& offset) {
    ch = fString[offset];
    if (RegxUtil::isHighSurrogate(ch)) {
        if (offset + 1 < fLimit && RegxUtil::isLowSurrogate(fString[offset + 1])) {
            ch = RegxUtil::composeFromSurrogate(XMLCh(ch), fString[++offset]);
        } else {
            return false;
        }
    } else if (RegxUtil::isLowSurrogate(ch)) {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------
RegularExpression::RegularExpression(const char* const pattern, MemoryManager* const manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0), fNoClosures(0), fOptions(0),
      fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr), fOperations(nullptr), fTokenTree(nullptr),
      fFirstChar(nullptr), fOpFactory(nullptr), fTokenFactory(nullptr), fAutomaton(nullptr), fMemoryManager(manager) {
    // The transcoded text is temporary. setPattern makes its own copy, so the janitor may release
    // this one when the constructor ends.
    XMLCh* tmp = XMLString::transcode(pattern, fMemoryManager);
    ArrayJanitor<XMLCh> janTmp(tmp, fMemoryManager);
    // A destructor does not run for an object whose constructor threw, so what setPattern had
    // already allocated is released here. This works at any stage of failure because all pointers
    // start out null.
    try {
        setPattern(tmp);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::RegularExpression(const char* const pattern, const char* const options, MemoryManager* const manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0), fNoClosures(0), fOptions(0),
      fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr), fOperations(nullptr), fTokenTree(nullptr),
      fFirstChar(nullptr), fOpFactory(nullptr), fTokenFactory(nullptr), fAutomaton(nullptr), fMemoryManager(manager) {
    XMLCh* tmp = XMLString::transcode(pattern, fMemoryManager);
    ArrayJanitor<XMLCh> janTmp(tmp, fMemoryManager);
    XMLCh* tmpOptions = XMLString::transcode(options, fMemoryManager);
    ArrayJanitor<XMLCh> janOps(tmpOptions, fMemoryManager);
    try {
        setPattern(tmp, tmpOptions);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::RegularExpression(const XMLCh* const pattern, MemoryManager* const manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0), fNoClosures(0), fOptions(0),
      fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr), fOperations(nullptr), fTokenTree(nullptr),
      fFirstChar(nullptr), fOpFactory(nullptr), fTokenFactory(nullptr), fAutomaton(nullptr), fMemoryManager(manager) {
    try {
        setPattern(pattern);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::RegularExpression(const XMLCh* const pattern, const XMLCh* const options,
                                     MemoryManager* const manager)
    : fHasBackReferences(false), fFixedStringOnly(false), fNoGroups(0), fMinLength(0), fNoClosures(0), fOptions(0),
      fBMPattern(nullptr), fPattern(nullptr), fFixedString(nullptr), fOperations(nullptr), fTokenTree(nullptr),
      fFirstChar(nullptr), fOpFactory(nullptr), fTokenFactory(nullptr), fAutomaton(nullptr), fMemoryManager(manager) {
    try {
        setPattern(pattern, options);
    } catch (...) {
        cleanUp();
        throw;
    }
}

RegularExpression::~RegularExpression() { cleanUp(); }

// Releases the owned objects and nulls every pointer, so a second call does nothing. The op chain,
// the token tree and the first-character class are only nulled: they were created through the two
// factories and go with them.
void RegularExpression::cleanUp() {
    if (fPattern) fMemoryManager->deallocate(fPattern);
    if (fFixedString) fMemoryManager->deallocate(fFixedString);
    delete fBMPattern;
    delete fAutomaton;
    delete fOpFactory;
    delete fTokenFactory;
    fPattern = nullptr;
    fFixedString = nullptr;
    fBMPattern = nullptr;
    fAutomaton = nullptr;
    fOpFactory = nullptr;
    fTokenFactory = nullptr;
    fOperations = nullptr;
    fTokenTree = nullptr;
    fFirstChar = nullptr;
}

// Returns 0 for a letter that is not an option, which parseOptions takes as the sign to throw. An
// option flag therefore must never have the value 0.
int RegularExpression::getOptionValue(const XMLCh ch) {
    switch (ch) {
    case u'i': return IGNORE_CASE;
    case u's': return SINGLE_LINE;
    case u'm': return MULTIPLE_LINE;
    case u'x': return EXTENDED_COMMENT;
    case u'H': return PROHIBIT_HEAD_CHARACTER_OPTIMIZATION;
    case u'F': return PROHIBIT_FIXED_STRING_OPTIMIZATION;
    case u'X': return XMLSCHEMA_MODE;
    default: return 0;
    }
}

// Combines the flags with OR, so order and repetition do not matter: "im" and "mii" give the same
// value. Null gives 0, and one unknown letter rejects the whole string with a ParseException.
int RegularExpression::parseOptions(const XMLCh* const options, MemoryManager* const manager) {
    if (!options) return 0;
    int opts = 0;
    for (const XMLCh* p = options; *p; ++p) {
        const int v = getOptionValue(*p);
        if (v == 0) ThrowXMLwithMemMgr1(ParseException, XMLExcepts::OptionUnknown, options, manager);
        opts |= v;
    }
    return opts;
}

// The caller owns the returned parser. Schema mode gets its own parser class, so the options have
// to be known before parsing begins.
RegxParser* RegularExpression::getRegexParser(const int options, MemoryManager* const manager) {
    if (options & XMLSCHEMA_MODE) return new (manager) ParserForXMLSchema(manager);
    return new (manager) RegxParser(manager);
}

// The order matters: the token factory must exist before the parser builds tokens with it, and the
// options choose the parser. The janitor deletes the parser at the end, while the tree lives on in
// fTokenFactory.
void RegularExpression::setPattern(const XMLCh* const pattern, const XMLCh* const options) {
    fTokenFactory = new (fMemoryManager) TokenFactory(fMemoryManager);
    fOptions = unsigned(parseOptions(options, fMemoryManager));
    fPattern = XMLString::replicate(pattern ? pattern : fgEmptyString, fMemoryManager);

    RegxParser* regxParser = getRegexParser(int(fOptions), fMemoryManager);
    Janitor<RegxParser> janParser(regxParser);
    regxParser->setTokenFactory(fTokenFactory);
    fTokenTree = regxParser->parse(fPattern, int(fOptions));
    // This count includes group 0, the whole match. A pattern with two capturing groups therefore
    // gives 3, and valid group numbers run from 0 to fNoGroups - 1.
    fNoGroups = regxParser->getNoParen();
    fHasBackReferences = regxParser->hasBackReferences();

    // Must come before prepare(), which really makes the copies that counted repetition asks for.
    // Nested counts multiply, so a short pattern could otherwise expand into a huge op chain.
    checkCompiledSize();
    prepare();
}

// ---------------------------------------------------------------------------
// Size bound of counted repetition
// ---------------------------------------------------------------------------
namespace {
// Number of ops a token compiles to, saturating at cap.
XMLUInt64 compiledSize(const Token* tok, const XMLUInt64 cap) {
    // cap + 1 stands for "too large". Once a sum passes the cap its exact value no longer matters,
    // and holding it there keeps later additions small.
    auto sat = [cap](XMLUInt64 v) { return v > cap ? cap + 1 : v; };
    switch (tok->getTokenType()) {
    case Token::T_EMPTY:
        return 0;
    case Token::T_CONCAT:
    case Token::T_UNION: {
        // A union costs one op of its own plus its alternatives. A concatenation costs only its
        // parts, which are linked directly to each other.
        XMLUInt64 sum = tok->getTokenType() == Token::T_UNION ? 1 : 0;
        for (XMLSize_t i = 0; i < tok->size(); ++i) {
            sum = sat(sum + compiledSize(tok->getChild(i), cap));
            if (sum > cap) return sum;
        }
        return sum;
    }
    case Token::T_PAREN:
        // A capturing group adds two ops, one noting the start and one noting the end. A group
        // numbered 0 captures nothing and adds none.
        return sat(compiledSize(tok->getChild(0), cap) + (tok->getNoParen() ? 2 : 0));
    case Token::T_CLOSURE:
    case Token::T_NONGREEDYCLOSURE: {
        // The arithmetic from here on mirrors compileClosure case by case, and a change in one
        // needs the same change in the other. For a{3,5}, max becomes 2, giving 2 * (1 + 1) = 4
        // ops for the optional part plus 3 for the required copies, 7 in all.
        const XMLUInt64 c = compiledSize(tok->getChild(0), cap);
        const XMLInt32 min = tok->getMin();
        XMLInt32 max = tok->getMax();
        auto times = [&](XMLUInt64 n, XMLUInt64 each) -> XMLUInt64 {
            // A zero factor is handled first, so a repetition of zero times costs nothing even if
            // its child is over the cap.
            if (n == 0 || each == 0) return 0;
            // Both factors are compared with cap before they are multiplied, so the product is
            // formed only from values that are themselves within bounds.
            if (n > cap || each > cap || n * each > cap) return cap + 1;
            return n * each;
        };
        if (min >= 0 && min == max) return times(XMLUInt64(min), c);
        if (min > 0 && max > 0) max -= min;
        XMLUInt64 s = max < 1 ? sat(1 + c) : times(XMLUInt64(max), 1 + c);
        if (min > 0) s = sat(s + times(XMLUInt64(min), c));
        return s;
    }
    default:
        return 1;
    }
}
}  // namespace

// The message carries the whole pattern, since the excess usually comes from several nested counts
// and not from one quantifier.
void RegularExpression::checkCompiledSize() const {
    if (compiledSize(fTokenTree, MAX_COMPILED_SIZE) > MAX_COMPILED_SIZE)
        ThrowXMLwithMemMgr1(ParseException, XMLExcepts::InvalidQuantifierQuantityValueOverflow, fPattern,
                            fMemoryManager);
}

// ---------------------------------------------------------------------------
// Compilation
// ---------------------------------------------------------------------------
void RegularExpression::compile(const Token* const tok) {
    // Runs once per pattern. For a pattern that compiles to no ops at all fOperations stays null,
    // and the interpreter treats a null chain as a match of length zero.
    if (fOperations) return;
    fNoClosures = 0;
    fOpFactory = new (fMemoryManager) OpFactory(fMemoryManager);
    fOperations = compile(tok, nullptr, false);
}

// Returns the first op of the code for token, which continues at next. The chain is built from
// back to front, because an op needs the address of its successor. The ops belong to fOpFactory,
// so several ops may share one successor.
Op* RegularExpression::compile(const Token* const token, Op* const next, const bool reverse) {
    Op* ret = nullptr;
    const Token::tokType tokenType = token->getTokenType();
    switch (tokenType) {
    case Token::T_DOT:
        ret = fOpFactory->createDotOp();
        ret->setNextOp(next);
        break;
    case Token::T_CHAR:
        ret = fOpFactory->createCharOp(token->getChar());
        ret->setNextOp(next);
        break;
    case Token::T_ANCHOR:
        ret = fOpFactory->createAnchorOp(token->getChar());
        ret->setNextOp(next);
        break;
    case Token::T_RANGE:
    case Token::T_NRANGE:
        ret = fOpFactory->createRangeOp(token);
        ret->setNextOp(next);
        break;
    case Token::T_CONCAT:
        ret = next;
        // For the parts a, b, c the loop compiles c in front of next, then b in front of c, then a
        // in front of b, and returns a.
        for (XMLSize_t i = token->size(); i > 0; --i) ret = compile(token->getChild(i - 1), ret, false);
        break;
    case Token::T_UNION:
        ret = compileUnion(token, next, reverse);
        break;
    case Token::T_CLOSURE:
    case Token::T_NONGREEDYCLOSURE:
        ret = compileClosure(token, next, reverse, tokenType);
        break;
    case Token::T_EMPTY:
        // An empty token leaves no op behind, so compile() may return null when next is null.
        // Callers must not assume that they get an op.
        ret = next;
        break;
    case Token::T_STRING:
        ret = fOpFactory->createStringOp(token->getString());
        ret->setNextOp(next);
        break;
    case Token::T_BACKREFERENCE:
        ret = fOpFactory->createBackReferenceOp(token->getReferenceNo());
        ret->setNextOp(next);
        break;
    case Token::T_PAREN:
        ret = compileParenthesis(token, next, reverse);
        break;
    default:
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownTokenType, fMemoryManager);
    }
    return ret;
}

Op* RegularExpression::compileUnion(const Token* const token, Op* const next, const bool reverse) {
    const XMLSize_t tokSize = token->size();
    UnionOp* uniOp = fOpFactory->createUnionOp(tokSize);
    // Every alternative is linked to the same next instead of a copy of it, so the chain grows by
    // the sum of the alternatives. Running an alternative thus also runs everything that follows
    // the union.
    for (XMLSize_t i = 0; i < tokSize; ++i) uniOp->addElement(compile(token->getChild(i), next, reverse));
    return uniOp;
}

Op* RegularExpression::compileParenthesis(const Token* const token, Op* const next, const bool reverse) {
    if (token->getNoParen() == 0) return compile(token->getChild(0), next, reverse);
    const int n = token->getNoParen();
    // The closing op carries -n and the opening op n; the interpreter tells start from end by that
    // sign. The closing op is created first because the group's content has to lead into it. The
    // result is capture n, content, capture -n, next.
    Op* captureOp = fOpFactory->createCaptureOp(-n, next);
    captureOp = compile(token->getChild(0), captureOp, reverse);
    return fOpFactory->createCaptureOp(n, captureOp);
}

// Unrolls the counted parts of a repetition into copies of the child and uses a real loop op only
// when there is no upper bound. Each copy is compiled anew, so loops nested in the child get their
// own counters, while groups in it keep one number and end up with the positions of the last pass.
Op* RegularExpression::compileClosure(const Token* const token, Op* const next, const bool reverse, const int tkType) {
    Op* ret = nullptr;
    const Token* childTok = token->getChild(0);
    const XMLInt32 min = token->getMin();
    XMLInt32 max = token->getMax();
    const bool nonGreedy = tkType == Token::T_NONGREEDYCLOSURE;

    // An exact count needs no choice at run time: a{3} becomes a, a, a, next. A count of zero
    // returns next and leaves the child out.
    if (min >= 0 && min == max) {
        ret = next;
        for (XMLInt32 i = 0; i < min; ++i) ret = compile(childTok, ret, reverse);
        return ret;
    }
    // From here on max counts only the optional copies: {2,5} leaves 3 of them, and the 2 required
    // ones are put in front at the end.
    if (min > 0 && max > 0) max -= min;

    // Builds nested options, so x{0,3} acts like (x(x(x)?)?)?. The innermost one is made first and
    // becomes what the next child runs into.
    if (max > 0) {
        ret = next;
        for (XMLInt32 i = 0; i < max; ++i) {
            ChildOp* childOp = fOpFactory->createQuestionOp(nonGreedy);
            // Each option skips straight to what follows the whole repetition and not to the
            // option inside it. Once one copy is left out, all later copies are left out too.
            childOp->setNextOp(next);
            childOp->setChild(compile(childTok, ret, reverse));
            ret = childOp;
        }
    } else {
        ChildOp* childOp;
        if (nonGreedy) {
            // A counter as for greedy loops, so an empty iteration ends the loop.
            childOp = fOpFactory->createNonGreedyClosureOp(childTok->getMinLength() == 0 ? fNoClosures++ : -1);
        } else {
            // Only a child that can match nothing needs a counter, since only it could go round
            // without moving forward. All other loops get -1 and skip the bookkeeping.
            childOp = fOpFactory->createClosureOp(childTok->getMinLength() == 0 ? fNoClosures++ : -1);
        }
        childOp->setNextOp(next);
        // If the next op can start with a character that the child also accepts, as in a*ab, the
        // loop may have to give back what it took. The child then leads back to the loop op, so
        // each iteration leaves a point to return to.
        if (next && doTokenOverlap(next, childTok)) {
            childOp->setChild(compile(childTok, childOp, reverse));
        } else {
            // With nothing behind the loop, or no shared first character as in a*b, giving
            // characters back could not help. The child is compiled as a chain of its own ending
            // in null, and the interpreter repeats it from a single frame. The type is changed
            // before the child is compiled, but id and next stay as set.
            childOp->setOpType(nonGreedy ? Op::O_FINITE_NONGREEDYCLOSURE : Op::O_FINITE_CLOSURE);
            childOp->setChild(compile(childTok, nullptr, reverse));
        }
        ret = childOp;
    }
    if (min > 0) {
        // The required copies go in front of the loop or the options, so they have to match before
        // any choice is made.
        for (XMLInt32 i = 0; i < min; ++i) ret = compile(childTok, ret, reverse);
    }
    return ret;
}

// Tells whether op and token can begin with the same character. True is the cautious answer and is
// given for every kind not worked out here: it only costs extra frames, whereas a wrong false
// would lose matches that need backtracking.
bool RegularExpression::doTokenOverlap(const Op* op, const Token* token) const {
    const Op::opType opType = op->getOpType();
    const Token::tokType tokType = token->getTokenType();
    if (opType == Op::O_RANGE) {
        const RangeToken* r1 = static_cast<const RangeToken*>(op->getToken());
        if (tokType == Token::T_CHAR) return r1->match(token->getChar());
        if (tokType == Token::T_RANGE || tokType == Token::T_NRANGE)
            return r1->overlaps(static_cast<const RangeToken*>(token));
        if (tokType == Token::T_STRING) return r1->match(token->getString()[0]);
        return true;
    }
    if (opType == Op::O_CHAR || opType == Op::O_STRING) {
        XMLInt32 ch;
        if (opType == Op::O_CHAR) {
            ch = op->getData();
        } else {
            const XMLCh* lit = op->getLiteral();
            ch = lit[0];
            // A literal beginning with a surrogate pair is compared by its full code point,
            // because char tokens and classes hold code points, not single units.
            if (RegxUtil::isHighSurrogate(ch) && RegxUtil::isLowSurrogate(lit[1]))
                ch = RegxUtil::composeFromSurrogate(lit[0], lit[1]);
        }
        if (tokType == Token::T_CHAR) return ch == token->getChar();
        if (tokType == Token::T_RANGE || tokType == Token::T_NRANGE)
            return static_cast<const RangeToken*>(token)->match(ch);
        if (tokType == Token::T_STRING) {
            const XMLCh* s = token->getString();
            XMLInt32 c = s[0];
            if (RegxUtil::isHighSurrogate(c) && RegxUtil::isLowSurrogate(s[1]))
                c = RegxUtil::composeFromSurrogate(s[0], s[1]);
            return ch == c;
        }
        return true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Preparation
// ---------------------------------------------------------------------------
void RegularExpression::readyClasses(const Token* const tok) {
    const Token::tokType type = tok->getTokenType();
    if (type == Token::T_RANGE || type == Token::T_NRANGE) {
        RangeToken* r = const_cast<RangeToken*>(static_cast<const RangeToken*>(tok));
        // Shared classes of the range-token map are complete already and are
        // not written to here.
        if (!r->hasMap()) r->createMap();
        // matchRange later reads this form through a const call that has no factory to build it
        // with, so it has to exist before the first match.
        if (fOptions & IGNORE_CASE) r->getCaseInsensitiveToken(fTokenFactory);
        return;
    }
    for (XMLSize_t i = 0; i < tok->size(); ++i) readyClasses(tok->getChild(i));
}

// Compilation comes first because the literal test below looks at the finished ops. Everything
// computed here is only read afterwards, which lets the matching methods be const.
void RegularExpression::prepare() {
    compile(fTokenTree);
    readyClasses(fTokenTree);

    // A lower bound for the length of any match. The search uses it to skip start positions too
    // close to the end.
    fMinLength = XMLSize_t(fTokenTree->getMinLength());
    fFirstChar = nullptr;

    // Collects the characters a match can begin with, so the search can pass over other positions.
    // Schema mode skips this, since it tries only one start position.
    if (!(fOptions & PROHIBIT_HEAD_CHARACTER_OPTIMIZATION) && !(fOptions & XMLSCHEMA_MODE)) {
        RangeToken* rangeTok = fTokenFactory->createRange();
        const int result = fTokenTree->analyzeFirstCharacter(rangeTok, int(fOptions), fTokenFactory);
        // Only this result means that the set is complete. With any other, a match could begin
        // outside the set, so fFirstChar stays null and every position is tried.
        if (result == Token::FC_TERMINAL) {
            rangeTok->compactRanges();
            rangeTok->createMap();
            if (fOptions & IGNORE_CASE) rangeTok->getCaseInsensitiveToken(fTokenFactory);
            fFirstChar = rangeTok;
        }
    }

    // A chain of one literal op needs no interpreter at all. Ignoring case rules this out, because
    // the pattern search is built here as case-sensitive.
    if (fOperations && !fOperations->getNextOp() &&
        (fOperations->getOpType() == Op::O_STRING || fOperations->getOpType() == Op::O_CHAR) &&
        !(fOptions & IGNORE_CASE)) {
        fFixedStringOnly = true;
        if (fOperations->getOpType() == Op::O_STRING) {
            fFixedString = XMLString::replicate(fOperations->getLiteral(), fMemoryManager);
        } else {
            const XMLInt32 ch = fOperations->getData();
            // A code point from 0x10000 up takes two units in UTF-16, so it is split into a
            // surrogate pair. A smaller one needs one unit plus the terminator, hence the two
            // units allocated below.
            if (ch >= 0x10000) {
                fFixedString = RegxUtil::decomposeToSurrogates(ch, fMemoryManager);
            } else {
                fFixedString = static_cast<XMLCh*>(fMemoryManager->allocate(2 * sizeof(XMLCh)));
                fFixedString[0] = XMLCh(ch);
                fFixedString[1] = 0;
            }
        }
        fBMPattern = new (fMemoryManager) BMPattern(fFixedString, 256, false, fMemoryManager);
    } else if (!(fOptions & XMLSCHEMA_MODE) && !(fOptions & PROHIBIT_FIXED_STRING_OPTIMIZATION) &&
               !(fOptions & IGNORE_CASE)) {
        // Here the literal is only a part that every match must contain. It is used to reject a
        // text quickly, not to find where the match lies.
        const Token* tok = fTokenTree->findFixedString();
        // A single character would reject few texts, so the extra scan is made only for literals
        // of at least two units.
        if (tok && XMLString::stringLen(tok->getString()) >= 2) {
            fFixedString = XMLString::replicate(tok->getString(), fMemoryManager);
            fBMPattern = new (fMemoryManager) BMPattern(fFixedString, 256, false, fMemoryManager);
        }
    }

    // The result may be null. matches() then runs the interpreter and checks for itself that the
    // end of the range was reached.
    if (fOptions & XMLSCHEMA_MODE) fAutomaton = RegxAutomaton::build(fTokenTree, fOptions, fMemoryManager);
}

// ---------------------------------------------------------------------------
// Matching
// ---------------------------------------------------------------------------
bool RegularExpression::matches(const char* const matchString, MemoryManager* const manager) const {
    // The text is converted first, so all positions, including those stored in a Match, count
    // units of the converted text and not bytes of the char string. The same holds for the other
    // char overloads.
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return matches(tmp, 0, XMLString::stringLen(tmp), nullptr, manager);
}

bool RegularExpression::matches(const char* const matchString, const XMLSize_t start, const XMLSize_t end,
                                MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return matches(tmp, start, end, nullptr, manager);
}

bool RegularExpression::matches(const char* const matchString, Match* const pMatch, MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return matches(tmp, 0, XMLString::stringLen(tmp), pMatch, manager);
}

bool RegularExpression::matches(const char* const matchString, const XMLSize_t start, const XMLSize_t end,
                                Match* const pMatch, MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return matches(tmp, start, end, pMatch, manager);
}

bool RegularExpression::matches(const XMLCh* const matchString, MemoryManager* const manager) const {
    return matches(matchString, 0, XMLString::stringLen(matchString), nullptr, manager);
}

bool RegularExpression::matches(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end,
                                MemoryManager* const manager) const {
    return matches(matchString, start, end, nullptr, manager);
}

bool RegularExpression::matches(const XMLCh* const matchString, Match* const pMatch,
                                MemoryManager* const manager) const {
    return matches(matchString, 0, XMLString::stringLen(matchString), pMatch, manager);
}

// May be called only when fAutomaton is set. The automaton answers yes or no for the entire range,
// so only group 0 can be filled in, and it is the range itself.
bool RegularExpression::matchesWhole(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end,
                                     Match* const pMatch) const {
    if (!fAutomaton->matches(text, start, end)) return false;
    if (pMatch) {
        pMatch->setStartPos(0, XMLInt32(start));
        pMatch->setEndPos(0, XMLInt32(end));
    }
    return true;
}

// All other overloads end up here. On success group 0 of pMatch holds the span found. A null text
// counts as empty, and an end beyond the text is pulled back to its length, so a very large end
// means "to the end".
bool RegularExpression::matches(const XMLCh* const expression, const XMLSize_t start, const XMLSize_t end,
                                Match* const pMatch, MemoryManager* const manager) const {
    const XMLCh* text = expression ? expression : fgEmptyString;
    const XMLSize_t strLength = XMLString::stringLen(text);
    XMLSize_t limit = end > strLength ? strLength : end;
    // start == limit is allowed, since a pattern may match an empty range. The test also keeps the
    // unsigned differences below from wrapping.
    if (start > limit) return false;

    // Done before the outcome is known, so the caller's Match is changed even when the result is
    // false.
    if (pMatch) pMatch->setNoGroups(fNoGroups);

    if (fAutomaton) return matchesWhole(text, start, limit, pMatch);

    Context context(manager);
    context.reset(text, strLength, start, limit, fNoClosures, fOptions);
    if (pMatch) {
        // fAdoptMatch stays false here, so the context leaves the caller's object alone when it is
        // destroyed.
        context.fMatch = pMatch;
    } else if (fHasBackReferences) {
        // Back references read group positions, so a private Match is needed even if the caller
        // wants none. Without either, fMatch stays null and the capture ops do nothing.
        context.fMatch = new (manager) Match(manager);
        context.fMatch->setNoGroups(fNoGroups);
        context.fAdoptMatch = true;
    }

    if (fOptions & XMLSCHEMA_MODE) {
        const XMLInt32 matchEnd = match(&context, fOperations, start);
        // A schema pattern must cover the whole range: one attempt from start is made, and an end
        // short of limit counts as a failure.
        if (matchEnd < 0 || XMLSize_t(matchEnd) != limit) return false;
        if (context.fMatch) {
            context.fMatch->setStartPos(0, XMLInt32(start));
            context.fMatch->setEndPos(0, matchEnd);
        }
        return true;
    }

    if (fFixedStringOnly) {
        const int ret = fBMPattern->matches(text, start, limit);
        if (ret < 0) return false;
        // The match length is simply that of the literal, so a hit at 5 for a three-unit literal
        // gives the span 5 to 8.
        if (context.fMatch) {
            context.fMatch->setStartPos(0, ret);
            context.fMatch->setEndPos(0, XMLInt32(ret + XMLString::stringLen(fFixedString)));
        }
        return true;
    }

    if (fFixedString && fBMPattern->matches(text, start, limit) < 0) return false;
    // This comparison makes the subtraction in the next step valid. With 10 units from position 0
    // and a minimum of 3, the last start worth trying is 7.
    if (limit - start < fMinLength) return false;

    const XMLSize_t limitStart = limit - fMinLength;
    XMLSize_t matchStart = start;
    XMLInt32 matchEnd = -1;

    const Op::opType firstType = fOperations ? fOperations->getOpType() : Op::O_DOT;
    if (fOperations && (firstType == Op::O_CLOSURE || firstType == Op::O_FINITE_CLOSURE) &&
        fOperations->getChild()->getOpType() == Op::O_DOT) {
        if (fOptions & SINGLE_LINE) {
            // Here the dot also takes line ends, so a leading dot loop run from the start already
            // covers every later start position. One attempt decides.
            matchEnd = match(&context, fOperations, matchStart);
        } else {
            // The beginning of the range counts as the beginning of a line.
            bool previousIsEOL = true;
            for (; matchStart <= limitStart; ++matchStart) {
                // At limit a 0 takes the place of the character, since limit may lie inside a
                // longer text whose next unit is not part of the range.
                const XMLCh ch = matchStart < limit ? text[matchStart] : XMLCh(0);
                if (RegxUtil::isEOLChar(ch)) {
                    previousIsEOL = true;
                } else {
                    if (previousIsEOL) {
                        // Only the first position of a line is tried. If the loop fails from
                        // there, it would fail from later positions in the same line as well,
                        // because it could already have consumed everything up to them.
                        matchEnd = match(&context, fOperations, matchStart);
                        if (matchEnd >= 0) break;
                    }
                    previousIsEOL = false;
                }
            }
        }
    } else if (fFirstChar) {
        const RangeToken* range = (fOptions & IGNORE_CASE) ? fFirstChar->getCaseInsensitiveForm() : fFirstChar;
        for (; matchStart <= limitStart; ++matchStart) {
            XMLInt32 ch = text[matchStart];
            XMLSize_t at = matchStart;
            if (RegxUtil::isHighSurrogate(ch) || RegxUtil::isLowSurrogate(ch)) {
                if (RegxUtil::isHighSurrogate(ch) && matchStart + 1 < limit &&
                    RegxUtil::isLowSurrogate(text[matchStart + 1])) {
                    ch = RegxUtil::composeFromSurrogate(text[matchStart], text[matchStart + 1]);
                    // matchStart moves to the second half of the pair so that the loop steps over
                    // the whole character. The true start is kept in at, and it is put back after
                    // a hit because group 0 is filled from matchStart.
                    ++matchStart;
                } else {
                    break;
                }
            }
            if (range->match(ch)) {
                matchEnd = match(&context, fOperations, at);
                if (matchEnd >= 0) {
                    matchStart = at;
                    break;
                }
            }
        }
    } else {
        for (; matchStart <= limitStart; ++matchStart) {
            matchEnd = match(&context, fOperations, matchStart);
            if (matchEnd >= 0) break;
        }
    }

    if (matchEnd < 0) return false;
    if (context.fMatch) {
        context.fMatch->setStartPos(0, XMLInt32(matchStart));
        context.fMatch->setEndPos(0, matchEnd);
    }
    return true;
}

// Appends one Match per hit to subEx, from left to right and without overlaps. It starts the
// interpreter at each position and uses none of the shortcuts of matches(), so it also works for
// patterns that have an automaton.
void RegularExpression::allMatches(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end,
                                   RefVectorOf<Match>* const subEx, MemoryManager* const manager) const {
    const XMLCh* text = matchString ? matchString : fgEmptyString;
    const XMLSize_t strLength = XMLString::stringLen(text);
    const XMLSize_t limit = end > strLength ? strLength : end;
    Context context(manager);
    context.reset(text, strLength, start, limit, fNoClosures, fOptions);

    Match* current = new (manager) Match(manager);
    current->setNoGroups(fNoGroups);
    context.fMatch = current;
    context.fAdoptMatch = true;

    XMLSize_t matchStart = start;
    while (matchStart <= limit) {
        const XMLInt32 matchEnd = match(&context, fOperations, matchStart);
        if (matchEnd < 0) {
            ++matchStart;
            continue;
        }
        current->setStartPos(0, XMLInt32(matchStart));
        current->setEndPos(0, matchEnd);
        // The context has to let go before the vector receives the object; otherwise both would
        // regard it as theirs. The fresh Match created after this is owned by the context again
        // until it is handed over in turn.
        context.fAdoptMatch = false;
        subEx->addElement(current);
        // Each match reports only its own groups.
        current = new (manager) Match(manager);
        current->setNoGroups(fNoGroups);
        context.fMatch = current;
        context.fAdoptMatch = true;
        // After an empty match move on one unit, so the loop ends.
        matchStart = XMLSize_t(matchEnd) == matchStart ? matchStart + 1 : XMLSize_t(matchEnd);
    }
}

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const char* const matchString, MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return tokenize(tmp, 0, XMLString::stringLen(tmp), manager);
}

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const char* const matchString, const XMLSize_t start,
                                                     const XMLSize_t end, MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    return tokenize(tmp, start, end, manager);
}

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const XMLCh* const matchString, MemoryManager* const manager) const {
    return tokenize(matchString, 0, XMLString::stringLen(matchString), manager);
}

namespace {
// Returns a terminated copy that the caller owns. An end at or before the beginning gives an empty
// string, which covers two adjacent hits as well as a start beyond the text.
XMLCh* copyPiece(const XMLCh* text, const XMLSize_t from, const XMLSize_t to, MemoryManager* manager) {
    const XMLSize_t len = to > from ? to - from : 0;
    XMLCh* piece = static_cast<XMLCh*>(manager->allocate((len + 1) * sizeof(XMLCh)));
    if (len) std::memcpy(piece, text + from, len * sizeof(XMLCh));
    piece[len] = 0;
    return piece;
}

// Appends n units and keeps the buffer terminated, so it is a valid string after every call. src
// may be null when n is 0.
void appendUnits(XMLCh*& out, XMLSize_t& outLen, XMLSize_t& outCap, const XMLCh* src, const XMLSize_t n,
                 MemoryManager* manager) {
    if (outLen + n + 1 > outCap) {
        // Capacity starts at 64 and doubles until the text and its terminator fit: 60 units held
        // plus 10 more need 71, so the buffer grows to 128.
        XMLSize_t cap = outCap ? outCap * 2 : 64;
        while (cap < outLen + n + 1) cap *= 2;
        XMLCh* grown = static_cast<XMLCh*>(manager->allocate(cap * sizeof(XMLCh)));
        if (outLen) std::memcpy(grown, out, outLen * sizeof(XMLCh));
        // The old block is freed only after the new one exists. If the allocation throws, out is
        // still valid for the caller's cleanup.
        if (out) manager->deallocate(out);
        out = grown;
        outCap = cap;
    }
    if (n) std::memcpy(out + outLen, src, n * sizeof(XMLCh));
    outLen += n;
    out[outLen] = 0;
}
}  // namespace

RefArrayVectorOf<XMLCh>* RegularExpression::tokenize(const XMLCh* const matchString, const XMLSize_t start,
                                                     const XMLSize_t end, MemoryManager* const manager) const {
    // Patterns that accept empty text are refused before anything is allocated, since they could
    // match between any two characters and give no useful cut.
    if (matches(fgEmptyString, manager))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReplacePatternCannotMatchEmptyString, manager);
    const XMLCh* text = matchString ? matchString : fgEmptyString;
    const XMLSize_t strLength = XMLString::stringLen(text);
    const XMLSize_t limit = end > strLength ? strLength : end;

    RefVectorOf<Match> subEx(10, true, manager);
    allMatches(text, start, limit, &subEx, manager);

    RefArrayVectorOf<XMLCh>* tokens = new (manager) RefArrayVectorOf<XMLCh>(16, true, manager);
    try {
        // There is always one piece more than there are hits: splitting "a,b," at commas gives
        // "a", "b" and an empty piece. Text outside [start, limit) appears in no piece.
        XMLSize_t tokStart = start;
        for (XMLSize_t i = 0; i < subEx.size(); ++i) {
            const Match* m = subEx.elementAt(i);
            const XMLSize_t ms = XMLSize_t(m->getStartPos(0));
            tokens->addElement(copyPiece(text, tokStart, ms, manager));
            tokStart = XMLSize_t(m->getEndPos(0));
        }
        tokens->addElement(copyPiece(text, tokStart, limit, manager));
    } catch (...) {
        delete tokens;
        throw;
    }
    return tokens;
}

XMLCh* RegularExpression::replace(const char* const matchString, const char* const replaceString,
                                  MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    XMLCh* tmpRep = XMLString::transcode(replaceString, manager);
    ArrayJanitor<XMLCh> janRep(tmpRep, manager);
    return replace(tmp, tmpRep, 0, XMLString::stringLen(tmp), manager);
}

XMLCh* RegularExpression::replace(const char* const matchString, const char* const replaceString,
                                  const XMLSize_t start, const XMLSize_t end, MemoryManager* const manager) const {
    XMLCh* tmp = XMLString::transcode(matchString, manager);
    ArrayJanitor<XMLCh> jan(tmp, manager);
    XMLCh* tmpRep = XMLString::transcode(replaceString, manager);
    ArrayJanitor<XMLCh> janRep(tmpRep, manager);
    return replace(tmp, tmpRep, start, end, manager);
}

XMLCh* RegularExpression::replace(const XMLCh* const matchString, const XMLCh* const replaceString,
                                  MemoryManager* const manager) const {
    return replace(matchString, replaceString, 0, XMLString::stringLen(matchString), manager);
}

// Returns a new string that the caller must release through the same manager. It covers only
// [start, limit): text before start and after limit is not carried over.
XMLCh* RegularExpression::replace(const XMLCh* const matchString, const XMLCh* const replaceString,
                                  const XMLSize_t start, const XMLSize_t end, MemoryManager* const manager) const {
    if (matches(fgEmptyString, manager))
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::ReplacePatternCannotMatchEmptyString, manager);
    const XMLCh* text = matchString ? matchString : fgEmptyString;
    const XMLSize_t strLength = XMLString::stringLen(text);
    const XMLSize_t limit = end > strLength ? strLength : end;

    RefVectorOf<Match> subEx(10, true, manager);
    allMatches(text, start, limit, &subEx, manager);

    XMLCh* out = nullptr;
    XMLSize_t outLen = 0;
    XMLSize_t outCap = 0;
    try {
        // Appending nothing still allocates the buffer, so the result is an empty string and not
        // null when the range is empty.
        appendUnits(out, outLen, outCap, nullptr, 0, manager);
        XMLSize_t tokStart = start;
        for (XMLSize_t i = 0; i < subEx.size(); ++i) {
            const Match* m = subEx.elementAt(i);
            const XMLSize_t ms = XMLSize_t(m->getStartPos(0));
            if (ms > tokStart) appendUnits(out, outLen, outCap, text + tokStart, ms - tokStart, manager);
            subInExp(replaceString ? replaceString : fgEmptyString, text, m, out, outLen, outCap, manager);
            tokStart = XMLSize_t(m->getEndPos(0));
        }
        if (limit > tokStart) appendUnits(out, outLen, outCap, text + tokStart, limit - tokStart, manager);
    } catch (...) {
        if (out) manager->deallocate(out);
        throw;
    }
    return out;
}

// Expands the replacement text for one hit: $n inserts group n, and a backslash lets a dollar sign
// or a backslash stand for itself. Everything else is copied unit by unit.
void RegularExpression::subInExp(const XMLCh* const repString, const XMLCh* const origString, const Match* subEx,
                                 XMLCh*& out, XMLSize_t& outLen, XMLSize_t& outCap,
                                 MemoryManager* const manager) const {
    // The group count includes group 0, so the highest number usable after a dollar sign is one
    // less.
    const int numSubExp = subEx->getNoGroups() - 1;
    for (const XMLCh* p = repString; *p; ++p) {
        const XMLCh ch = *p;
        if (ch == u'$') {
            ++p;
            // A dollar sign at the very end is caught here too: p then points at the terminator,
            // which is not a digit, and the throw keeps the loop from running past it.
            if (*p < u'0' || *p > u'9')
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidReplacePattern, manager);
            int index = *p - u'0';
            // Takes further digits only while the number is still an existing group. With 3
            // groups, $12 would give 12, which is too large, so it means group 1 followed by the
            // character 2.
            while (p[1] >= u'0' && p[1] <= u'9') {
                const int next = index * 10 + (p[1] - u'0');
                if (next > numSubExp) break;
                index = next;
                ++p;
            }
            // A first digit above the highest group inserts nothing, and neither does a group that
            // took no part in the match, whose positions are negative.
            if (index <= numSubExp) {
                const XMLInt32 s = subEx->getStartPos(index);
                const XMLInt32 e = subEx->getEndPos(index);
                if (s >= 0 && e >= s) appendUnits(out, outLen, outCap, origString + s, XMLSize_t(e - s), manager);
            }
        } else if (ch == u'\\') {
            ++p;
            // As with the dollar sign, a backslash at the end of the replacement meets the
            // terminator here and throws.
            if (*p != u'$' && *p != u'\\')
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::InvalidReplacePattern, manager);
            appendUnits(out, outLen, outCap, p, 1, manager);
        } else {
            appendUnits(out, outLen, outCap, p, 1, manager);
        }
    }
}

// ---------------------------------------------------------------------------
// Interpreter steps
// ---------------------------------------------------------------------------
bool RegularExpression::matchIgnoreCase(const XMLInt32 ch1, const XMLInt32 ch2) {
    XMLCh a[3] = {0, 0, 0};
    XMLCh b[3] = {0, 0, 0};
    if (ch1 >= 0x10000) RegxUtil::decomposeToSurrogates(ch1, a[0], a[1]);
    else a[0] = XMLCh(ch1);
    if (ch2 >= 0x10000) RegxUtil::decomposeToSurrogates(ch2, b[0], b[1]);
    else b[0] = XMLCh(ch2);
    // If only one of the two needs a surrogate pair, the other is filled up with a space, so both
    // strings have the same length.
    if (a[1] == 0 && b[1] != 0) a[1] = u' ';
    if (b[1] == 0 && a[1] != 0) b[1] = u' ';
    return XMLString::compareIString(a, b) == 0;
}

// Like the other match steps, it moves offset only on success and leaves it untouched on failure.
bool RegularExpression::matchChar(Context* const context, const XMLInt32 ch, XMLSize_t& offset,
                                  const bool ignoreCase) const {
    if (offset >= context->fLimit) return false;
    XMLInt32 strCh = 0;
    XMLSize_t at = offset;
    // An unpaired surrogate is compared as the single unit it is, so a pattern can still name it.
    // matchRange does the same, whereas the dot refuses it.
    if (!context->nextCh(strCh, at)) strCh = context->fString[offset];
    if (ignoreCase ? !matchIgnoreCase(ch, strCh) : ch != strCh) return false;
    offset = at + 1;
    return true;
}

bool RegularExpression::matchDot(Context* const context, XMLSize_t& offset) const {
    if (offset >= context->fLimit) return false;
    XMLInt32 strCh = 0;
    XMLSize_t at = offset;
    if (!context->nextCh(strCh, at)) return false;
    // The range test comes before the cast to 16 bits. Otherwise 0x1000A would be cut down to
    // 0x000A and be taken for a line feed.
    if (!(context->fOptions & SINGLE_LINE) && strCh <= 0xFFFF && RegxUtil::isEOLChar(XMLCh(strCh))) return false;
    offset = at + 1;
    return true;
}

bool RegularExpression::matchRange(Context* const context, const Op* const op, XMLSize_t& offset,
                                   const bool ignoreCase) const {
    if (offset >= context->fLimit) return false;
    XMLInt32 strCh = 0;
    XMLSize_t at = offset;
    if (!context->nextCh(strCh, at)) strCh = context->fString[offset];
    const RangeToken* tok = static_cast<const RangeToken*>(op->getToken());
    // This form is only fetched here, not built. readyClasses created it for every class in the
    // tree when the pattern was compiled.
    if (ignoreCase) tok = tok->getCaseInsensitiveForm();
    if (!tok->match(strCh)) return false;
    offset = at + 1;
    return true;
}

// Tests a position without consuming text, so offset is passed by value. The edges are fStart and
// fLimit, the ends of the searched range, not those of the whole string.
bool RegularExpression::matchAnchor(Context* const context, const XMLInt32 ch, const XMLSize_t offset) const {
    const bool multiLine = (context->fOptions & MULTIPLE_LINE) != 0;
    switch (ch) {
    case u'$':
        if (multiLine) {
            return offset == context->fLimit ||
                   (offset < context->fLimit && RegxUtil::isEOLChar(context->fString[offset]));
        }
        // Without the multi-line option, $ also matches just before a final line end. For "ab"
        // followed by CR LF with the limit at 4 it holds at 4, at 3 before the LF, and at 2 before
        // the pair.
        if (offset == context->fLimit) return true;
        if (offset + 1 == context->fLimit && RegxUtil::isEOLChar(context->fString[offset])) return true;
        if (offset + 2 == context->fLimit && context->fString[offset] == 0x0D && context->fString[offset + 1] == 0x0A)
            return true;
        return false;
    case u'^':
        if (multiLine) {
            return offset == context->fStart ||
                   (offset > context->fStart && RegxUtil::isEOLChar(context->fString[offset - 1]));
        }
        return offset == context->fStart;
    default:
        return true;
    }
}

// Expects the text that the group captured to appear again at offset. It needs context->fMatch,
// which matches() supplies itself for patterns with back references.
bool RegularExpression::matchBackReference(Context* const context, const XMLInt32 refNo, XMLSize_t& offset,
                                           const bool ignoreCase) const {
    if (refNo <= 0 || refNo >= fNoGroups)
        ThrowXMLwithMemMgr(IllegalArgumentException, XMLExcepts::ReferenceNumberGreaterThanZero, fMemoryManager);
    const XMLInt32 s = context->fMatch->getStartPos(refNo);
    const XMLInt32 e = context->fMatch->getEndPos(refNo);
    // A group that has not been set yet counts as empty: the step succeeds and consumes nothing.
    if (s < 0 || e < 0) return true;
    const XMLSize_t len = XMLSize_t(e - s);
    // The interpreter never calls this with offset beyond fLimit, so the unsigned subtraction
    // cannot wrap. matchString relies on the same.
    if (context->fLimit - offset < len) return false;
    const XMLCh* src = context->fString + s;
    const XMLCh* dst = context->fString + offset;
    if (ignoreCase) {
        for (XMLSize_t i = 0; i < len; ++i) {
            if (src[i] != dst[i] && !matchIgnoreCase(src[i], dst[i])) return false;
        }
    } else if (len && std::memcmp(src, dst, len * sizeof(XMLCh)) != 0) {
        return false;
    }
    offset += len;
    return true;
}

bool RegularExpression::matchString(Context* const context, const XMLCh* const literal, XMLSize_t& offset,
                                    const bool ignoreCase) const {
    const XMLSize_t len = XMLString::stringLen(literal);
    if (context->fLimit - offset < len) return false;
    const XMLCh* dst = context->fString + offset;
    if (ignoreCase) {
        for (XMLSize_t i = 0; i < len; ++i) {
            if (literal[i] != dst[i] && !matchIgnoreCase(literal[i], dst[i])) return false;
        }
    } else if (len && std::memcmp(literal, dst, len * sizeof(XMLCh)) != 0) {
        return false;
    }
    offset += len;
    return true;
}

// ---------------------------------------------------------------------------
// The interpreter: a walk along the op chain with an explicit stack of the
// points to come back to, so neither long texts nor deep nesting use the
// call stack. Each frame stands for "a run was started here; when it ends
// with result r, go on like this".
// ---------------------------------------------------------------------------
namespace {
typedef RegularExpression::Context Ctx;

// May move the whole stack to a larger block, so a reference to a frame must not be kept across a
// call. The capacity goes 16, 32, 64 and so on.
void pushFrame(Ctx* c, const int kind, const Op* op, const XMLSSize_t pos, const XMLSSize_t aux) {
    if (c->fFrameCount == c->fFrameCapacity) {
        const XMLSize_t cap = c->fFrameCapacity ? c->fFrameCapacity * 2 : 16;
        Ctx::Frame* grown = static_cast<Ctx::Frame*>(c->fMemoryManager->allocate(cap * sizeof(Ctx::Frame)));
        if (c->fFrameCount) std::memcpy(grown, c->fFrames, c->fFrameCount * sizeof(Ctx::Frame));
        if (c->fFrames) c->fMemoryManager->deallocate(c->fFrames);
        c->fFrames = grown;
        c->fFrameCapacity = cap;
    }
    Ctx::Frame& f = c->fFrames[c->fFrameCount++];
    f.kind = kind;
    f.op = op;
    f.pos = pos;
    f.aux = aux;
    f.alt = 0;
    f.snap = 0;
}

// Size of the state an alternative may change: group positions and closure
// counters.
XMLSize_t stateSize(const Ctx* c) {
    // With 2 loop counters and 3 groups this gives 2 + 2 * 3 = 8 values: the counters, then a
    // start and an end for each group.
    XMLSize_t n = XMLSize_t(c->fSize);
    if (c->fMatch) n += 2 * XMLSize_t(c->fMatch->getNoGroups());
    return n;
}

// Returns an offset and not a pointer, because a nested union may reserve more and move the block.
// Blocks are given back in reverse order when a union frame sets fSavedCount back to its own
// offset.
XMLSize_t reserveSaved(Ctx* c, const XMLSize_t n) {
    if (c->fSavedCount + n > c->fSavedCapacity) {
        XMLSize_t cap = c->fSavedCapacity ? c->fSavedCapacity * 2 : 64;
        while (cap < c->fSavedCount + n) cap *= 2;
        XMLInt32* grown = static_cast<XMLInt32*>(c->fMemoryManager->allocate(cap * sizeof(XMLInt32)));
        if (c->fSavedCount) std::memcpy(grown, c->fSaved, c->fSavedCount * sizeof(XMLInt32));
        if (c->fSaved) c->fMemoryManager->deallocate(c->fSaved);
        c->fSaved = grown;
        c->fSavedCapacity = cap;
    }
    const XMLSize_t at = c->fSavedCount;
    c->fSavedCount += n;
    return at;
}

// Layout from at: all counters, then the group starts, then the group ends. restoreState reads the
// same order, so both must be changed together.
void saveState(Ctx* c, const XMLSize_t at) {
    XMLInt32* dst = c->fSaved + at;
    if (c->fSize) std::memcpy(dst, c->fOffsets, XMLSize_t(c->fSize) * sizeof(XMLInt32));
    if (c->fMatch) {
        const XMLSize_t g = XMLSize_t(c->fMatch->getNoGroups());
        std::memcpy(dst + c->fSize, c->fMatch->startPositions(), g * sizeof(XMLInt32));
        std::memcpy(dst + c->fSize + g, c->fMatch->endPositions(), g * sizeof(XMLInt32));
    }
}

void restoreState(Ctx* c, const XMLSize_t at) {
    const XMLInt32* src = c->fSaved + at;
    if (c->fSize) std::memcpy(c->fOffsets, src, XMLSize_t(c->fSize) * sizeof(XMLInt32));
    if (c->fMatch) {
        const XMLSize_t g = XMLSize_t(c->fMatch->getNoGroups());
        std::memcpy(c->fMatch->startPositions(), src + c->fSize, g * sizeof(XMLInt32));
        std::memcpy(c->fMatch->endPositions(), src + c->fSize + g, g * sizeof(XMLInt32));
    }
}
}  // namespace

// Returns the end position of a match beginning at offset, or -1. The outer loop alternates
// between two phases: walking the chain until it ends or a step fails, and then unwinding frames
// with that result until one of them starts a new walk. Loop marks are put back on success as well
// as on failure, so the context is ready for the next start position, while group positions
// survive a success.
XMLInt32 RegularExpression::match(Context* const context, const Op* const operations, XMLSize_t offset) const {
    const bool ignoreCase = (context->fOptions & IGNORE_CASE) != 0;
    // Only frames pushed by this call are unwound, and the call returns once the stack is back at
    // this height.
    const XMLSize_t base = context->fFrameCount;
    const XMLSSize_t start = XMLSSize_t(context->fStart);
    const XMLSSize_t limit = XMLSSize_t(context->fLimit);
    const Op* op = operations;
    XMLSSize_t pos = XMLSSize_t(offset);
    XMLSSize_t ret = -1;

    for (;;) {
        // Walk forward until the chain ends or a step fails.
        for (;;) {
            // A null op is the end of the whole pattern or of the child of a finite loop. The
            // frames below decide which of the two it was.
            if (!op) {
                ret = pos;
                break;
            }
            if (pos > limit || pos < start) {
                ret = -1;
                break;
            }
            bool ok = true;
            switch (op->getOpType()) {
            case Op::O_CHAR: {
                XMLSize_t o = XMLSize_t(pos);
                ok = matchChar(context, op->getData(), o, ignoreCase);
                pos = XMLSSize_t(o);
                // op moves on even if the step failed. That does no harm, since a failed walk ends
                // below and the frame that resumes sets both op and pos anew.
                op = op->getNextOp();
                break;
            }
            case Op::O_DOT: {
                XMLSize_t o = XMLSize_t(pos);
                ok = matchDot(context, o);
                pos = XMLSSize_t(o);
                op = op->getNextOp();
                break;
            }
            case Op::O_RANGE:
            case Op::O_NRANGE: {
                XMLSize_t o = XMLSize_t(pos);
                ok = matchRange(context, op, o, ignoreCase);
                pos = XMLSSize_t(o);
                op = op->getNextOp();
                break;
            }
            case Op::O_ANCHOR:
                ok = matchAnchor(context, op->getData(), XMLSize_t(pos));
                op = op->getNextOp();
                break;
            case Op::O_BACKREFERENCE: {
                XMLSize_t o = XMLSize_t(pos);
                ok = matchBackReference(context, op->getData(), o, ignoreCase);
                pos = XMLSSize_t(o);
                op = op->getNextOp();
                break;
            }
            case Op::O_STRING: {
                XMLSize_t o = XMLSize_t(pos);
                ok = matchString(context, op->getLiteral(), o, ignoreCase);
                pos = XMLSSize_t(o);
                op = op->getNextOp();
                break;
            }
            // The greedy loop tries its child first. Take (a?)*b on "b": the loop marks 0, the
            // child matches nothing and leads back here still at 0. The mark equals pos, so the
            // walk goes on to b instead of looping without end. Unwinding then sets the mark first
            // to 0 and finally to -1.
            case Op::O_CLOSURE: {
                const XMLInt32 id = op->getData();
                XMLSSize_t old = -1;
                if (id >= 0) {
                    old = context->fOffsets[id];
                    if (old == pos) {
                        // Back here without consuming anything: leave the loop.
                        pushFrame(context, F_RESTORE_COUNTER, op, pos, old);
                        // The mark is cleared while the rest of the chain runs, so that a later
                        // entry, for instance from an enclosing loop, starts afresh. The frame
                        // just pushed brings the old value back.
                        context->fOffsets[id] = -1;
                        op = op->getNextOp();
                        break;
                    }
                    context->fOffsets[id] = int(pos);
                }
                pushFrame(context, F_CLOSURE, op, pos, old);
                op = op->getChild();
                break;
            }
            case Op::O_QUESTION:
                pushFrame(context, F_QUESTION, op, pos, 0);
                op = op->getChild();
                break;
            // The lazy loop tries what follows it first and enters the child only if that fails.
            // The mark is therefore not set here but when the frame is resumed.
            case Op::O_NONGREEDYCLOSURE: {
                const XMLInt32 id = op->getData();
                if (id >= 0 && context->fOffsets[id] == pos) {
                    pushFrame(context, F_RESTORE_COUNTER, op, pos, pos);
                    context->fOffsets[id] = -1;
                    op = op->getNextOp();
                    break;
                }
                pushFrame(context, F_NONGREEDY, op, pos, 0);
                op = op->getNextOp();
                break;
            }
            case Op::O_NONGREEDYQUESTION:
                pushFrame(context, F_NONGREEDY, op, pos, 0);
                op = op->getNextOp();
                break;
            case Op::O_FINITE_CLOSURE: {
                const XMLInt32 id = op->getData();
                XMLSSize_t old = -1;
                if (id >= 0) {
                    old = context->fOffsets[id];
                    if (old == pos) {
                        pushFrame(context, F_RESTORE_COUNTER, op, pos, old);
                        context->fOffsets[id] = -1;
                        op = op->getNextOp();
                        break;
                    }
                    context->fOffsets[id] = int(pos);
                }
                // One frame serves the entire loop. It moves its own position forward after each
                // pass, so a long run of characters does not deepen the stack as O_CLOSURE does.
                pushFrame(context, F_FINITE, op, pos, old);
                op = op->getChild();
                break;
            }
            case Op::O_FINITE_NONGREEDYCLOSURE:
                pushFrame(context, F_FINITE_NG_FIRST, op, pos, 0);
                op = op->getNextOp();
                break;
            case Op::O_UNION: {
                // A union without alternatives has nothing that could match, so it fails at once.
                if (op->getSize() == 0) {
                    ok = false;
                    break;
                }
                const XMLSize_t n = stateSize(context);
                // Reserves room for two states: the one at entry, from which every alternative
                // starts, and the one left by the best alternative so far.
                const XMLSize_t at = reserveSaved(context, 2 * n);
                saveState(context, at);
                pushFrame(context, F_UNION, op, pos, -1);
                // Set after the push, because pushFrame clears this field. The new frame is
                // addressed through the array, which the push may have moved.
                context->fFrames[context->fFrameCount - 1].snap = at;
                op = op->elementAt(0);
                break;
            }
            case Op::O_CAPTURE: {
                const XMLInt32 refNo = op->getData();
                // Without a Match there is nowhere to note positions, so the op is passed over and
                // no frame is needed.
                if (context->fMatch && refNo != 0) {
                    if (refNo > 0) {
                        pushFrame(context, F_CAPTURE, op, pos, context->fMatch->startPositions()[refNo]);
                        context->fMatch->startPositions()[refNo] = XMLInt32(pos);
                    } else {
                        pushFrame(context, F_CAPTURE, op, pos, context->fMatch->endPositions()[-refNo]);
                        context->fMatch->endPositions()[-refNo] = XMLInt32(pos);
                    }
                }
                op = op->getNextOp();
                break;
            }
            default:
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownTokenType, fMemoryManager);
            }
            if (!ok) {
                ret = -1;
                break;
            }
        }

        // The walk ended with ret: hand it to the pending frames until one
        // of them resumes a walk.
        bool resumed = false;
        while (!resumed && context->fFrameCount > base) {
            // Nothing in this loop pushes a frame, so the reference stays valid for the whole
            // pass, even after the count has been lowered.
            Ctx::Frame& f = context->fFrames[context->fFrameCount - 1];
            switch (f.kind) {
            case F_RESTORE_COUNTER:
                context->fOffsets[f.op->getData()] = int(f.aux);
                --context->fFrameCount;
                break;
            case F_CLOSURE: {
                const XMLInt32 id = f.op->getData();
                // Put back in both cases: before the rest of the chain runs from here after a
                // failure, and when leaving with a success.
                if (id >= 0) context->fOffsets[id] = int(f.aux);
                const Op* fop = f.op;
                const XMLSSize_t fpos = f.pos;
                --context->fFrameCount;
                // If the child run failed, this iteration is given up and the walk goes on behind
                // the loop from where the iteration began. A success already includes the rest of
                // the pattern, so it is passed down unchanged.
                if (ret < 0) {
                    op = fop->getNextOp();
                    pos = fpos;
                    resumed = true;
                }
                break;
            }
            case F_QUESTION: {
                const Op* fop = f.op;
                const XMLSSize_t fpos = f.pos;
                --context->fFrameCount;
                if (ret < 0) {
                    op = fop->getNextOp();
                    pos = fpos;
                    resumed = true;
                }
                break;
            }
            case F_NONGREEDY: {
                const Op* fop = f.op;
                const XMLSSize_t fpos = f.pos;
                // What follows the loop matched without another iteration, which is the shortest
                // choice, so the child is not tried.
                if (ret >= 0) {
                    --context->fFrameCount;
                    break;
                }
                // F_NONGREEDY is shared with the lazy option, and only the loop uses its data as
                // the number of a counter.
                const XMLInt32 id = fop->getOpType() == Op::O_NONGREEDYCLOSURE ? fop->getData() : -1;
                if (id >= 0) {
                    // Entering the loop: note where, put the old mark back later.
                    f.kind = F_RESTORE_COUNTER;
                    f.aux = context->fOffsets[id];
                    context->fOffsets[id] = int(fpos);
                } else {
                    --context->fFrameCount;
                }
                op = fop->getChild();
                pos = fpos;
                resumed = true;
                break;
            }
            case F_FINITE_NG_FIRST:
                if (ret >= 0) {
                    --context->fFrameCount;
                } else {
                    const XMLInt32 id = f.op->getData();
                    // Once what follows has failed, the frame turns into that of an ordinary
                    // finite loop: the child is repeated as often as it matches, and then the rest
                    // is tried again.
                    f.kind = F_FINITE;
                    f.aux = id >= 0 ? context->fOffsets[id] : -1;
                    op = f.op->getChild();
                    pos = f.pos;
                    resumed = true;
                }
                break;
            case F_FINITE:
                // A pass that moved forward is kept and the child runs again from there. A failed
                // or empty pass ends the loop at the last good position. For a*b on "aab" the
                // frame goes from 0 to 1 to 2, the third pass fails, and b is tried at 2.
                if (ret >= 0 && ret != f.pos) {
                    f.pos = ret;
                    op = f.op->getChild();
                    pos = ret;
                    resumed = true;
                } else {
                    const XMLInt32 id = f.op->getData();
                    op = f.op->getNextOp();
                    pos = f.pos;
                    if (id >= 0) {
                        // The old mark comes back when the rest of the chain fails.
                        const XMLSSize_t old = f.aux;
                        f.kind = F_RESTORE_COUNTER;
                        f.aux = old;
                    } else {
                        --context->fFrameCount;
                    }
                    resumed = true;
                }
                break;
            case F_UNION: {
                const XMLSize_t n = stateSize(context);
                bool stop = false;
                // The alternative that gets furthest wins, not the first that matches: with a and
                // ab on "ab" the ends are 1 and 2, and 2 is kept. The end is that of the rest of
                // the pattern as well. On a tie the earlier alternative stays, because the test is
                // strict.
                if (ret >= 0 && ret <= limit && ret > f.aux) {
                    f.aux = ret;
                    saveState(context, f.snap + n);
                    // No alternative can get beyond the limit, so the remaining ones need not be
                    // run.
                    if (ret == limit) stop = true;
                }
                ++f.alt;
                if (!stop && f.alt < f.op->getSize()) {
                    // Each alternative has to start from the state at entry. Groups set by a
                    // previous successful one would otherwise show through.
                    restoreState(context, f.snap);
                    op = f.op->elementAt(f.alt);
                    pos = f.pos;
                    resumed = true;
                } else {
                    // Leaves the groups and counters as the winner left them, or as they were at
                    // entry if no alternative matched. In that case aux is still -1 and becomes
                    // the failing result.
                    restoreState(context, f.aux >= 0 ? f.snap + n : f.snap);
                    ret = f.aux;
                    context->fSavedCount = f.snap;
                    --context->fFrameCount;
                }
                break;
            }
            case F_CAPTURE:
                // Only a failure puts the old position back. After a success the new one stays,
                // which is how group positions reach the caller.
                if (ret < 0) {
                    const XMLInt32 refNo = f.op->getData();
                    if (refNo > 0) context->fMatch->startPositions()[refNo] = XMLInt32(f.aux);
                    else context->fMatch->endPositions()[-refNo] = XMLInt32(f.aux);
                }
                --context->fFrameCount;
                break;
            default:
                --context->fFrameCount;
                break;
            }
        }
        // No frame is left to offer another way, so ret is final: the end position, or -1 after a
        // failure.
        if (!resumed) return XMLInt32(ret);
    }
}

}  // namespace tavrinc_3_3
