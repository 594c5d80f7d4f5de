#ifndef TAVRIN_UTIL_REGX_REGXAUTOMATON_HPP
#define TAVRIN_UTIL_REGX_REGXAUTOMATON_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class RangeToken;
class Token;

/// Nondeterministic automaton of a pattern, used to decide whether a whole
/// text range is in the pattern's language. Simulating all states at once
/// takes time proportional to (length of text) x (number of states), with
/// no backtracking, and considers every way the pattern can match.
///
/// Built from a token tree without anchors, back references or capturing
/// groups (the XML Schema syntax); build() answers null for other trees.
///
/// When the pattern is case-sensitive and its deterministic form stays
/// small, build() also makes that form ahead: a table from (state,
/// character class) to state, so matching costs one class lookup and one
/// table read per character. Nothing is built lazily, so one automaton may
/// be used by several threads at once.
class RegxAutomaton : public XMemory {
public:
    static RegxAutomaton* build(const Token* const tree, const unsigned int options, MemoryManager* const manager);
    ~RegxAutomaton();

    bool matches(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end) const;
    XMLSize_t getStateCount() const { return fCount; }
    /// Number of states of the deterministic form, 0 when there is none.
    XMLSize_t getDeterministicStateCount() const { return fDfaStates; }

    /// Limits of the deterministic form.
    static constexpr XMLSize_t MAX_DFA_STATES = 2048;
    static constexpr XMLSize_t MAX_DFA_CELLS = XMLSize_t(1) << 20;
    static constexpr XMLSize_t MAX_DFA_WORK = XMLSize_t(1) << 19;

private:
    enum Kind { K_CHAR, K_RANGE, K_DOT, K_SPLIT, K_FAIL, K_ACCEPT };
    struct State {
        Kind kind;
        XMLInt32 ch;
        const RangeToken* range;
        XMLInt32 out1;
        XMLInt32 out2;
    };

    RegxAutomaton(const unsigned int options, MemoryManager* const manager);
    RegxAutomaton(const RegxAutomaton&) = delete;
    RegxAutomaton& operator=(const RegxAutomaton&) = delete;

    XMLInt32 add(const Kind kind, const XMLInt32 ch, const RangeToken* const range, const XMLInt32 out1,
                 const XMLInt32 out2);
    bool compile(const Token* const tok, const XMLInt32 next, XMLInt32& start);
    bool step(const State& s, const XMLInt32 ch, const bool unpaired) const;
    void buildDeterministic();
    bool matchesDeterministic(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end) const;
    XMLInt32 classOf(const XMLInt32 ch) const;

    State* fStates;
    XMLSize_t fCount;
    XMLSize_t fCapacity;
    XMLInt32 fStart;
    unsigned int fOptions;
    MemoryManager* fMemoryManager;

    // Deterministic form: fBounds[i] starts character class i; fLowClass
    // gives the class of the code points below 256; fTrans[d * fClassCount
    // + k] is the start of the next state's row (-1: no match possible);
    // fAccepting[d].
    XMLSize_t fDfaStates;
    XMLSize_t fClassCount;
    XMLInt32* fBounds;
    XMLInt32* fTrans;
    bool* fAccepting;
    XMLInt32 fLowClass[256];
};

}  // namespace tavrinc_3_3

#endif
