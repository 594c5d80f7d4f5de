/*
 * Declares a regular expression engine that finds, splits and replaces text. A pattern becomes a
 * tree of Token objects, and the compile methods turn that tree into linked Op objects held in
 * fOperations. Matching then follows one of two routes: an interpreter that walks those operations
 * with backtracking, or an automaton for whole values. The matching methods are const and
 * positions, captures and stacks live in a Context, which is what lets calls share one compiled
 * expression.
 */
#ifndef TAVRIN_UTIL_REGX_REGULAREXPRESSION_HPP
#define TAVRIN_UTIL_REGX_REGULAREXPRESSION_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/regx/Match.hpp>

namespace tavrinc_3_3 {

// Pointers are enough for these types here, so their definitions stay out of the header; code that
// dereferences or deletes one must include its definition.
class BMPattern;
class Op;
class RangeToken;
class RegxParser;
class RegxAutomaton;
class Token;
class TokenFactory;
class OpFactory;

/// A compiled regular expression. The constructor parses, compiles and
/// prepares the pattern; afterwards the object is only read, so one
/// expression may serve matching calls from several threads at once.
///
/// Option X (XML Schema syntax) matches whole values: a value matches when
/// it is in the language of the pattern. Those calls run an automaton whose
/// time grows linearly with the length of the value.
class RegularExpression : public XMemory {
public:
    // Each value is a single bit, so options combine with a bitwise or: IGNORE_CASE with
    // XMLSCHEMA_MODE gives 2 + 512 = 514. A new option needs a bit that is not used here.
    enum {
        IGNORE_CASE = 2,
        SINGLE_LINE = 4,
        MULTIPLE_LINE = 8,
        EXTENDED_COMMENT = 16,
        PROHIBIT_HEAD_CHARACTER_OPTIMIZATION = 128,
        PROHIBIT_FIXED_STRING_OPTIMIZATION = 256,
        XMLSCHEMA_MODE = 512
    };

    /// Largest number of steps a pattern may compile to; counted repetition
    /// expanding beyond it is refused as a quantifier overflow.
    static constexpr XMLSize_t MAX_COMPILED_SIZE = 1000000;

    // A string pointer converts implicitly to an expression, which costs a full compilation. The
    // type of the second argument selects the overload, so a bare nullptr there is ambiguous and
    // does not compile.
    RegularExpression(const char* const pattern, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const char* const pattern, const char* const options,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const XMLCh* const pattern, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    RegularExpression(const XMLCh* const pattern, const XMLCh* const options,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~RegularExpression();

    static int getOptionValue(const XMLCh ch);
    static void staticInitialize(MemoryManager* memoryManager);

    bool matches(const char* const matchString, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const char* const matchString, const XMLSize_t start, const XMLSize_t end,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    // To match without collecting positions, use an overload that has no Match parameter; a bare
    // nullptr as second argument fits both Match and MemoryManager.
    bool matches(const char* const matchString, Match* const pMatch,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const char* const matchString, const XMLSize_t start, const XMLSize_t end, Match* const pMatch,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;

    bool matches(const XMLCh* const matchString, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* const matchString, Match* const pMatch,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    bool matches(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end, Match* const pMatch,
                 MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;

    /// Appends a new Match for each successive match in [start, end).
    void allMatches(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end,
                    RefVectorOf<Match>* const subEx, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;

    /// The pieces of the text between matches (caller owns the vector).
    RefArrayVectorOf<XMLCh>* tokenize(const char* const matchString,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    // The pieces are XMLCh strings even when the input is char, so a caller working in char has to
    // convert them back.
    RefArrayVectorOf<XMLCh>* tokenize(const char* const matchString, const XMLSize_t start, const XMLSize_t end,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    RefArrayVectorOf<XMLCh>* tokenize(const XMLCh* const matchString,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    RefArrayVectorOf<XMLCh>* tokenize(const XMLCh* const matchString, const XMLSize_t start, const XMLSize_t end,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;

    /// The text with each match replaced (caller owns the string).
    XMLCh* replace(const char* const matchString, const char* const replaceString,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    XMLCh* replace(const char* const matchString, const char* const replaceString, const XMLSize_t start,
                   const XMLSize_t end, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    XMLCh* replace(const XMLCh* const matchString, const XMLCh* const replaceString,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;
    XMLCh* replace(const XMLCh* const matchString, const XMLCh* const replaceString, const XMLSize_t start,
                   const XMLSize_t end, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const;

    // The accessors that return pointers hand out the object's own members, not copies, so the
    // caller gains no ownership and must not use them after the expression is gone.
    const XMLCh* getPattern() const { return fPattern; }
    int getOptions() const { return fOptions; }
    int getNoGroups() const { return fNoGroups; }
    XMLInt32 getMinLength() const { return fMinLength; }
    bool isFixedStringOnly() const { return fFixedStringOnly; }
    const XMLCh* getFixedString() const { return fFixedString; }
    const RangeToken* getFirstChar() const { return fFirstChar; }
    const Op* getOperations() const { return fOperations; }
    const Token* getTokenTree() const { return fTokenTree; }

    /// Per-call matching state.
    class Context : public XMemory {
    public:
        explicit Context(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
        Context(Context* src);
        ~Context();
        // Written by hand because a memberwise copy would leave two contexts pointing at the same
        // offset and stack arrays, which each changes while it matches.
        Context& operator=(const Context& other);

        void reset(const XMLCh* const string, const XMLSize_t stringLen, const XMLSize_t start,
                   const XMLSize_t limit, const int noClosures, const unsigned int options);
        // The character and the new position come back through the references, so test the result
        // before using ch. The 32-bit ch has room for a character that UTF-16 stores as two units:
        // U+10000 is D800 DC00, and reading it moves the offset by two.
        bool nextCh(XMLInt32& ch, XMLSize_t& offset);

        bool fAdoptMatch;
        XMLSize_t fStart;
        XMLSize_t fLimit;
        XMLSize_t fLength;
        int fSize;
        XMLSize_t fStringMaxLen;
        int* fOffsets;
        Match* fMatch;
        const XMLCh* fString;
        unsigned int fOptions;
        MemoryManager* fMemoryManager;

        // Backtracking stacks of the interpreter (explicit, so matching
        // depth does not use the call stack).
        struct Frame;
        // The count must stay within the capacity, as a raw array checks nothing itself. Enlarging
        // the array can move it, so keep indexes rather than Frame pointers across a push.
        Frame* fFrames;
        XMLSize_t fFrameCount;
        XMLSize_t fFrameCapacity;
        XMLInt32* fSaved;
        XMLSize_t fSavedCount;
        XMLSize_t fSavedCapacity;

    private:
        // Copying by value is refused; a new context is made from another through the constructor
        // that takes a pointer.
        Context(const Context&) = delete;
    };

protected:
    // A call made while the base constructor runs reaches this version, not an override, because
    // the derived part does not exist yet.
    virtual RegxParser* getRegexParser(const int options, MemoryManager* const manager);

private:
    // The object holds raw pointers to its compiled parts, so a copy would share them. Declaring
    // these also suppresses implicit moves, so pass expressions by pointer or reference.
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    void setPattern(const XMLCh* const pattern, const XMLCh* const options = nullptr);
    // C++ does not run the destructor of an object whose constructor throws, so a failed pattern
    // needs a release path apart from the destructor.
    void cleanUp();
    static int parseOptions(const XMLCh* const options, MemoryManager* const manager);
    // Nested counts multiply: (a{1001}){1000} asks for 1,001,000 copies of a, which is past
    // MAX_COMPILED_SIZE although each count alone is small.
    void checkCompiledSize() const;
    void prepare();
    void compile(const Token* const tok);
    // The successor is an argument, so a chain is built from its last step to its first: for ab
    // read forward, b must be compiled before a, because b's operation is the next of a. Pass
    // reverse on unchanged to nested tokens so that one chain keeps one direction.
    Op* compile(const Token* const token, Op* const next, const bool reverse);
    // The alternatives share one next and so rejoin there: in (a|b)c both branches continue at the
    // operation for c.
    Op* compileUnion(const Token* const token, Op* const next, const bool reverse);
    Op* compileParenthesis(const Token* const token, Op* const next, const bool reverse);
    // Where a repetition is a loop rather than expanded copies, its body leads back to the loop
    // operation, so that operation must exist before the body is compiled.
    Op* compileClosure(const Token* const token, Op* const next, const bool reverse, const int tkType);
    bool doTokenOverlap(const Op* op, const Token* token) const;
    // Class data has to be complete before the constructor returns; building it on first use would
    // make concurrent matches write to shared tokens.
    void readyClasses(const Token* const tok);

    // The offset is taken by value, so the caller keeps its starting position and can try another
    // one after a failure.
    XMLInt32 match(Context* const context, const Op* const operations, XMLSize_t offset) const;
    // Helpers that consume text take the offset by reference; a caller that may try an alternative
    // must keep its own copy of the position.
    bool matchChar(Context* const context, const XMLInt32 ch, XMLSize_t& offset, const bool ignoreCase) const;
    bool matchDot(Context* const context, XMLSize_t& offset) const;
    bool matchRange(Context* const context, const Op* const op, XMLSize_t& offset, const bool ignoreCase) const;
    // An anchor tests a position and consumes nothing, hence the const offset.
    bool matchAnchor(Context* const context, const XMLInt32 ch, const XMLSize_t offset) const;
    bool matchBackReference(Context* const context, const XMLInt32 ch, XMLSize_t& offset, const bool ignoreCase) const;
    bool matchString(Context* const context, const XMLCh* const literal, XMLSize_t& offset, const bool ignoreCase) const;
    static bool matchIgnoreCase(const XMLInt32 ch1, const XMLInt32 ch2);
    // Whole matching cannot settle for the first branch that fits: for a|ab and the value ab,
    // stopping after a would wrongly reject it.
    bool matchesWhole(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end, Match* const pMatch) const;
    // The buffer pointer, length and capacity are passed by reference and belong together; after a
    // call use the updated out, since the buffer may have been replaced by a larger one.
    void subInExp(const XMLCh* const repString, const XMLCh* const origString, const Match* subEx,
                  XMLCh*& out, XMLSize_t& outLen, XMLSize_t& outCap, MemoryManager* const manager) const;

    bool fHasBackReferences;
    bool fFixedStringOnly;
    int fNoGroups;
    XMLSize_t fMinLength;
    int fNoClosures;
    unsigned int fOptions;
    const BMPattern* fBMPattern;
    XMLCh* fPattern;
    XMLCh* fFixedString;
    // Matching calls share these operations, so loop counters and positions belong in the Context
    // and not in an Op.
    const Op* fOperations;
    Token* fTokenTree;
    RangeToken* fFirstChar;
    OpFactory* fOpFactory;
    TokenFactory* fTokenFactory;
    // A const method can still write through this pointer, so the compiler does not guard the
    // sharing between threads; keep the state of a run outside the automaton.
    RegxAutomaton* fAutomaton;
    MemoryManager* fMemoryManager;

    // One range serves all expressions, so destroying a single expression must not release it.
    static RangeToken* fWordRange;
    friend class XMLInitializer;
};

}  // namespace tavrinc_3_3

#endif
