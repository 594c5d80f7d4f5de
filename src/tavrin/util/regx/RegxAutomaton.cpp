/*
 * Compiles a regular-expression token tree into a graph of states and runs text ranges through it.
 * build() adds the accepting state, has compile() wire the tree backwards from it, stores the
 * start state and lets buildDeterministic() try for a table. matches() uses the table when there
 * is one and otherwise advances a set of live states one code point at a time. States refer to one
 * another by index into a growing array, with -1 for no edge. Range states point at range tokens
 * obtained from the tree, so the tree must outlive the automaton.
 */
#include <tavrin/util/regx/RegxAutomaton.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/RegxUtil.hpp>
#include <tavrin/util/regx/Token.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <initializer_list>
#include <vector>

namespace tavrinc_3_3 {

namespace {
// Standard-container allocator drawing on a MemoryManager.
template <class T> struct ManagedAllocator {
    typedef T value_type;
    MemoryManager* fManager;
    explicit ManagedAllocator(MemoryManager* manager) : fManager(manager) {}
    // Containers rebind their allocator, as std::map does for its nodes, so the conversion has to
    // carry the manager over.
    template <class U> ManagedAllocator(const ManagedAllocator<U>& other) : fManager(other.fManager) {}
    T* allocate(std::size_t n) { return static_cast<T*>(fManager->allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { fManager->deallocate(p); }
    // Equal allocators may free each other's memory, which holds here when they share a manager.
    template <class U> bool operator==(const ManagedAllocator<U>& o) const { return fManager == o.fManager; }
    template <class U> bool operator!=(const ManagedAllocator<U>& o) const { return fManager != o.fManager; }
};
typedef std::vector<XMLInt32, ManagedAllocator<XMLInt32>> IntVec;
// Finds the table row of a state set. Vectors compare element by element, so a set must be sorted
// to be found again.
typedef std::map<IntVec, XMLInt32, std::less<IntVec>, ManagedAllocator<std::pair<const IntVec, XMLInt32>>> SetIndex;
typedef std::vector<IntVec, ManagedAllocator<IntVec>> SetList;
}  // namespace

RegxAutomaton::RegxAutomaton(const unsigned int options, MemoryManager* const manager)
    : fStates(nullptr),
      fCount(0),
      fCapacity(0),
      fStart(-1),
      fOptions(options),
      fMemoryManager(manager),
      fDfaStates(0),
      fClassCount(0),
      fBounds(nullptr),
      fTrans(nullptr),
      fAccepting(nullptr),
      fLowClass() {}

// Also runs on an automaton that build() abandons halfway, hence the null tests. The range tokens
// that states point at are not freed here.
RegxAutomaton::~RegxAutomaton() {
    if (fStates) fMemoryManager->deallocate(fStates);
    if (fBounds) fMemoryManager->deallocate(fBounds);
    if (fTrans) fMemoryManager->deallocate(fTrans);
    if (fAccepting) fMemoryManager->deallocate(fAccepting);
}

// Returns null when compile() refuses the tree; otherwise the caller owns the result. The
// accepting state comes first because compile() needs a successor for the last token. An exception
// on the way frees the partial automaton before it travels on.
RegxAutomaton* RegxAutomaton::build(const Token* const tree, const unsigned int options, MemoryManager* const manager) {
    RegxAutomaton* a = new (manager) RegxAutomaton(options, manager);
    try {
        const XMLInt32 accept = a->add(K_ACCEPT, 0, nullptr, -1, -1);
        XMLInt32 start = -1;
        if (!a->compile(tree, accept, start)) {
            delete a;
            return nullptr;
        }
        a->fStart = start;
        a->buildDeterministic();
    } catch (...) {
        delete a;
        throw;
    }
    return a;
}

// Appends a state and returns its index. Growth doubles the array (16, 32, 64) and moves it, so a
// State reference held across add() or compile() would dangle; keep the index instead.
XMLInt32 RegxAutomaton::add(const Kind kind, const XMLInt32 ch, const RangeToken* const range, const XMLInt32 out1,
                            const XMLInt32 out2) {
    if (fCount == fCapacity) {
        const XMLSize_t cap = fCapacity ? fCapacity * 2 : 16;
        State* grown = static_cast<State*>(fMemoryManager->allocate(cap * sizeof(State)));
        if (fCount) std::memcpy(grown, fStates, fCount * sizeof(State));
        if (fStates) fMemoryManager->deallocate(fStates);
        fStates = grown;
        fCapacity = cap;
    }
    State& s = fStates[fCount];
    s.kind = kind;
    s.ch = ch;
    s.range = range;
    s.out1 = out1;
    s.out2 = out2;
    return XMLInt32(fCount++);
}

// Compiles tok so that its states lead to next; start receives the entry.
bool RegxAutomaton::compile(const Token* const tok, const XMLInt32 next, XMLInt32& start) {
    const bool ignoreCase = (fOptions & RegularExpression::IGNORE_CASE) != 0;
    // Each case works from the end of its token to the beginning, so a successor's index is known
    // when a state is added. States added before a false return stay in the array, and build()
    // discards the whole automaton.
    switch (tok->getTokenType()) {
    case Token::T_CHAR:
        start = add(K_CHAR, tok->getChar(), nullptr, next, -1);
        return true;
    case Token::T_STRING: {
        const XMLCh* str = tok->getString();
        const XMLSize_t len = XMLString::stringLen(str);
        XMLInt32 cur = next;
        XMLSize_t i = len;
        // For "ab" the state for b is added first and leads to next, then the one for a leads to
        // b. A surrogate pair becomes one state, because the matchers read whole code points. An
        // empty string adds nothing and starts at next.
        while (i > 0) {
            --i;
            XMLInt32 ch = str[i];
            if (RegxUtil::isLowSurrogate(ch) && i > 0 && RegxUtil::isHighSurrogate(str[i - 1])) {
                ch = RegxUtil::composeFromSurrogate(str[i - 1], str[i]);
                --i;
            }
            cur = add(K_CHAR, ch, nullptr, cur, -1);
        }
        start = cur;
        return true;
    }
    case Token::T_RANGE:
    case Token::T_NRANGE: {
        const RangeToken* range = static_cast<const RangeToken*>(tok);
        if (ignoreCase) range = range->getCaseInsensitiveForm();
        start = add(K_RANGE, 0, range, next, -1);
        return true;
    }
    case Token::T_DOT:
        start = add(K_DOT, 0, nullptr, next, -1);
        return true;
    case Token::T_EMPTY:
        start = next;
        return true;
    case Token::T_CONCAT: {
        XMLInt32 cur = next;
        for (XMLSize_t i = tok->size(); i > 0; --i) {
            // cur can be both arguments because next is taken by value before start is written.
            if (!compile(tok->getChild(i - 1), cur, cur)) return false;
        }
        start = cur;
        return true;
    }
    case Token::T_UNION: {
        const XMLSize_t n = tok->size();
        if (n == 0) {
            start = add(K_FAIL, 0, nullptr, -1, -1);
            return true;
        }
        XMLInt32 cur = -1;
        // For a|b|c this compiles c, then b with a split over b and c, then a with a split over a
        // and the earlier split. All alternatives lead to the same next.
        if (!compile(tok->getChild(n - 1), next, cur)) return false;
        for (XMLSize_t i = n - 1; i > 0; --i) {
            XMLInt32 alt = -1;
            if (!compile(tok->getChild(i - 1), next, alt)) return false;
            cur = add(K_SPLIT, 0, nullptr, alt, cur);
        }
        start = cur;
        return true;
    }
    case Token::T_PAREN:
        // A nonzero number marks a capturing group, and the states have no means of recording what
        // it captured.
        if (tok->getNoParen() != 0) return false;
        return compile(tok->getChild(0), next, start);
    case Token::T_CLOSURE:
    case Token::T_NONGREEDYCLOSURE: {
        const Token* child = tok->getChild(0);
        const XMLInt32 min = tok->getMin();
        XMLInt32 max = tok->getMax();
        XMLInt32 cur = next;
        // x{3} becomes three copies in a row and x{0} is just next. States hold no counter, so
        // repetition is spelled out and the state count grows with the bound.
        if (min >= 0 && min == max) {
            for (XMLInt32 i = 0; i < min; ++i) {
                if (!compile(child, cur, cur)) return false;
            }
            start = cur;
            return true;
        }
        // From here max counts the optional copies beyond the mandatory ones: x{2,5} leaves 3. A
        // missing upper bound, -1, stays below 1 and takes the loop.
        if (min > 0 && max > 0) max -= min;
        if (max < 1) {
            // The split is added before its body because the body must lead back to it. Its out1
            // is filled in afterwards, through the index, since compile() may have moved the
            // array.
            const XMLInt32 loop = add(K_SPLIT, 0, nullptr, -1, next);
            XMLInt32 body = -1;
            if (!compile(child, loop, body)) return false;
            fStates[loop].out1 = body;
            cur = loop;
        } else {
            for (XMLInt32 i = 0; i < max; ++i) {
                XMLInt32 body = -1;
                if (!compile(child, cur, body)) return false;
                // The skip edge goes straight to next, so declining one copy declines the rest
                // too. Linking it to cur would only add longer ways to the same place.
                cur = add(K_SPLIT, 0, nullptr, body, next);
            }
        }
        // The mandatory copies go in front of the optional part; a min of zero or less adds none.
        for (XMLInt32 i = 0; i < min; ++i) {
            if (!compile(child, cur, cur)) return false;
        }
        start = cur;
        return true;
    }
    default:
        // Anchors and back references need more than the language.
        return false;
    }
}

// Tells whether reading ch leaves s through out1. unpaired marks a lone surrogate, which the dot
// refuses, while character and range states judge it by its value. Kinds that read nothing answer
// false.
bool RegxAutomaton::step(const State& s, const XMLInt32 ch, const bool unpaired) const {
    switch (s.kind) {
    case K_CHAR:
        if (s.ch == ch) return true;
        if (fOptions & RegularExpression::IGNORE_CASE) {
            XMLCh a[3] = {0, 0, 0};
            XMLCh b[3] = {0, 0, 0};
            if (s.ch >= 0x10000) RegxUtil::decomposeToSurrogates(s.ch, a[0], a[1]);
            else a[0] = XMLCh(s.ch);
            if (ch >= 0x10000) RegxUtil::decomposeToSurrogates(ch, b[0], b[1]);
            else b[0] = XMLCh(ch);
            // When just one side is a surrogate pair, a space pads the other so that both strings
            // have two units.
            if (a[1] == 0 && b[1] != 0) a[1] = u' ';
            if (b[1] == 0 && a[1] != 0) b[1] = u' ';
            return XMLString::compareIString(a, b) == 0;
        }
        return false;
    case K_RANGE:
        return s.range->match(ch);
    case K_DOT:
        if (unpaired) return false;
        if (!(fOptions & RegularExpression::SINGLE_LINE) && ch <= 0xFFFF && RegxUtil::isEOLChar(XMLCh(ch)))
            return false;
        return true;
    default:
        return false;
    }
}

// Each early return leaves fDfaStates at 0, which makes matches() simulate, so giving up is no
// error. fStart must already be set, as it seeds the first set.
void RegxAutomaton::buildDeterministic() {
    if (fOptions & RegularExpression::IGNORE_CASE) return;  // characters compare through case folding
    if (fCount > MAX_DFA_STATES * 8) return;
    ManagedAllocator<XMLInt32> alloc(fMemoryManager);

    // Character classes: the code points between consecutive bounds behave
    // the same in every state.
    IntVec bounds(alloc);
    // Bound 0 lets class 0 begin at the first code point, so a class search does not come out
    // below 0. The character 'a' then adds 97 and 98, which cuts the classes 0 to 96, 97 alone,
    // and 98 upward.
    bounds.push_back(0);
    for (XMLSize_t i = 0; i < fCount; ++i) {
        const State& st = fStates[i];
        if (st.kind == K_CHAR) {
            bounds.push_back(st.ch);
            bounds.push_back(st.ch + 1);
        } else if (st.kind == K_RANGE) {
            // Ranges are inclusive pairs, so a new class starts one past each end. A negated range
            // changes its answer at the same places and needs no other bounds.
            const XMLInt32* r = st.range->getRanges();
            for (XMLSize_t k = 0; k + 1 < st.range->getRangeCount(); k += 2) {
                bounds.push_back(r[k]);
                bounds.push_back(r[k + 1] + 1);
            }
        } else if (st.kind == K_DOT) {
            // These are the places where a dot's answer can change: the line ends and the
            // surrogate block, each given as its first code point and one past its last.
            for (XMLInt32 b : {0x0A, 0x0B, 0x0D, 0x0E, 0x2028, 0x202A, 0xD800, 0xE000}) bounds.push_back(b);
        }
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    while (!bounds.empty() && bounds.back() > Token::UTF16_MAX) bounds.pop_back();
    const XMLSize_t classes = bounds.size();
    if (classes == 0 || classes > MAX_DFA_CELLS) return;

    // Subset construction over the states that read or accept.
    // The construction gives up (and matching simulates the automaton
    // instead) when it would take too long.
    XMLSize_t budget = MAX_DFA_WORK;
    IntVec stamp(fCount, -1, alloc);
    IntVec stack(alloc);
    XMLInt32 gen = 0;
    // Follows splits from the seeds and returns the reading and accepting states found. Stamping
    // with the current generation visits a state once per call, even in a loop of splits, without
    // clearing the stamps. If the budget runs out the set is incomplete.
    auto closure = [&](const IntVec& seeds) {
        ++gen;
        IntVec set(alloc);
        stack.clear();
        for (XMLInt32 seed : seeds) stack.push_back(seed);
        while (!stack.empty()) {
            if (budget == 0) return set;
            --budget;
            const XMLInt32 x = stack.back();
            stack.pop_back();
            if (x < 0 || stamp[XMLSize_t(x)] == gen) continue;
            stamp[XMLSize_t(x)] = gen;
            const State& st = fStates[x];
            if (st.kind == K_SPLIT) {
                stack.push_back(st.out2);
                stack.push_back(st.out1);
            } else if (st.kind != K_FAIL) {
                set.push_back(x);
            }
        }
        // Sorting gives equal sets equal keys, whatever order the splits were followed in.
        std::sort(set.begin(), set.end());
        return set;
    };

    SetList sets{ManagedAllocator<IntVec>(fMemoryManager)};
    SetIndex index{std::less<IntVec>(), ManagedAllocator<std::pair<const IntVec, XMLInt32>>(fMemoryManager)};
    IntVec trans(alloc);
    IntVec seeds(alloc);
    seeds.push_back(fStart);
    // This first call cannot exhaust the budget: it takes at most 2 * fCount + 1 steps, and fCount
    // is capped above.
    sets.push_back(closure(seeds));
    index.emplace(sets.back(), 0);
    // sets grows inside the loop, which ends once each set found has its row of one entry per
    // class.
    for (XMLSize_t d = 0; d < sets.size(); ++d) {
        for (XMLSize_t k = 0; k < classes; ++k) {
            // The first code point of a class answers for the whole class.
            const XMLInt32 rep = bounds[k];
            const bool unpaired = rep >= 0xD800 && rep <= 0xDFFF;
            seeds.clear();
            for (XMLInt32 x : sets[d]) {
                const State& st = fStates[x];
                if (st.kind != K_ACCEPT && step(st, rep, unpaired)) seeds.push_back(st.out1);
            }
            XMLInt32 target = -1;
            if (!seeds.empty()) {
                IntVec next = closure(seeds);
                // sets[d] is not empty here, so a budget of 0 fails this test and an incomplete
                // set is not entered in the table.
                if (budget < next.size() + sets[d].size()) return;
                budget -= next.size() + sets[d].size();
                // Seeds that lead only to failing states give an empty set, and the entry stays at
                // -1 as a dead end.
                if (!next.empty()) {
                    auto found = index.find(next);
                    if (found != index.end()) {
                        target = found->second;
                    } else {
                        if (sets.size() >= MAX_DFA_STATES) return;
                        target = XMLInt32(sets.size());
                        index.emplace(next, target);
                        sets.push_back(next);
                    }
                }
            }
            trans.push_back(target);
            if (trans.size() > MAX_DFA_CELLS) return;
        }
    }

    const XMLSize_t states = sets.size();
    // The blocks go straight into the members, so the destructor frees them if a later allocation
    // throws.
    fBounds = static_cast<XMLInt32*>(fMemoryManager->allocate(classes * sizeof(XMLInt32)));
    fTrans = static_cast<XMLInt32*>(fMemoryManager->allocate(trans.size() * sizeof(XMLInt32)));
    fAccepting = static_cast<bool*>(fMemoryManager->allocate(states * sizeof(bool)));
    std::copy(bounds.begin(), bounds.end(), fBounds);
    // Entries hold the start of the target's row, so a step is one read.
    for (XMLSize_t i = 0; i < trans.size(); ++i) fTrans[i] = trans[i] < 0 ? -1 : XMLInt32(XMLSize_t(trans[i]) * classes);
    for (XMLSize_t d = 0; d < states; ++d) {
        fAccepting[d] = false;
        for (XMLInt32 x : sets[d]) {
            if (fStates[x].kind == K_ACCEPT) fAccepting[d] = true;
        }
    }
    fClassCount = classes;
    // A nonzero count switches matches() to the table.
    fDfaStates = states;
    for (XMLInt32 c = 0; c < 256; ++c) {
        // upper_bound finds the first bound above c, and the class is the one before it. With
        // bounds 0, 97 and 98, c = 97 finds index 2 and gets class 1.
        fLowClass[c] = XMLInt32(std::upper_bound(bounds.begin(), bounds.end(), c) - bounds.begin()) - 1;
    }
}

XMLInt32 RegxAutomaton::classOf(const XMLInt32 ch) const {
    if (ch < 256) return fLowClass[ch];
    return XMLInt32(std::upper_bound(fBounds, fBounds + fClassCount, ch) - fBounds) - 1;
}

// Needs a built table. A lone surrogate is looked up by its own value, and the text is refused at
// the first dead end.
bool RegxAutomaton::matchesDeterministic(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end) const {
    const XMLInt32* const trans = fTrans;
    const XMLInt32* const low = fLowClass;
    const XMLSize_t classes = fClassCount;
    // The start set was numbered 0, so its row begins at offset 0.
    XMLSize_t row = 0;
    XMLSize_t pos = start;
    while (pos < end) {
        XMLInt32 ch = text[pos++];
        XMLInt32 k;
        if (ch < 256) {
            k = low[ch];
        } else {
            if (RegxUtil::isHighSurrogate(ch) && pos < end && RegxUtil::isLowSurrogate(text[pos])) {
                ch = RegxUtil::composeFromSurrogate(XMLCh(ch), text[pos]);
                ++pos;
            }
            k = classOf(ch);
        }
        const XMLInt32 next = trans[row + XMLSize_t(k)];
        if (next < 0) return false;
        row = XMLSize_t(next);
    }
    // Turns the row offset back into a state number: with 3 classes, row 6 is state 2. An empty
    // range asks about the start state.
    return fAccepting[row / classes];
}

bool RegxAutomaton::matches(const XMLCh* const text, const XMLSize_t start, const XMLSize_t end) const {
    if (fDfaStates) return matchesDeterministic(text, start, end);
    const XMLSize_t n = fCount;
    // One block: two state lists, the visit stamps and the closure stack
    // (a state is pushed at most once per edge into it: 2n + 1 entries).
    // Small automata (the usual schema patterns) work in a local buffer.
    XMLInt32 local[5 * 64 + 2];
    XMLInt32* block = n <= 64 ? local
                              : static_cast<XMLInt32*>(fMemoryManager->allocate((5 * n + 2) * sizeof(XMLInt32)));
    XMLInt32* cur = block;
    XMLInt32* nxt = block + n;
    XMLInt32* stamp = block + 2 * n;
    XMLInt32* stack = block + 3 * n;
    // Generations count from 0, so -1 marks a state as not yet visited.
    for (XMLSize_t i = 0; i < n; ++i) stamp[i] = -1;
    XMLSize_t curCount = 0;
    XMLSize_t nxtCount = 0;
    XMLInt32 gen = 0;

    // Adds s and every state reachable from it without reading.
    auto addState = [&](XMLInt32* list, XMLSize_t& count, XMLInt32 s) {
        XMLSize_t sp = 0;
        stack[sp++] = s;
        while (sp > 0) {
            const XMLInt32 x = stack[--sp];
            // The stamp keeps a state from entering a list twice, so n entries are enough. It also
            // ends the cycle of splits that a loop over a possibly empty body creates, as in
            // (x*)*.
            if (x < 0 || stamp[x] == gen) continue;
            stamp[x] = gen;
            const State& st = fStates[x];
            if (st.kind == K_SPLIT) {
                stack[sp++] = st.out2;
                stack[sp++] = st.out1;
            } else if (st.kind != K_FAIL) {
                list[count++] = x;
            }
        }
    };

    addState(cur, curCount, fStart);
    XMLSize_t pos = start;
    bool alive = curCount > 0;
    while (alive && pos < end) {
        XMLInt32 ch = text[pos++];
        bool unpaired = false;
        if (RegxUtil::isHighSurrogate(ch)) {
            if (pos < end && RegxUtil::isLowSurrogate(text[pos])) {
                ch = RegxUtil::composeFromSurrogate(XMLCh(ch), text[pos]);
                ++pos;
            } else {
                unpaired = true;
            }
        } else if (RegxUtil::isLowSurrogate(ch)) {
            unpaired = true;
        }
        // A new generation makes the previous character's stamps stale. It is shared by all
        // addState() calls for this character, so two live states with the same successor add it
        // once.
        ++gen;
        nxtCount = 0;
        for (XMLSize_t i = 0; i < curCount; ++i) {
            const State& st = fStates[cur[i]];
            if (st.kind != K_ACCEPT && step(st, ch, unpaired)) addState(nxt, nxtCount, st.out1);
        }
        // The lists swap roles, and the old one is overwritten on the next round.
        XMLInt32* t = cur;
        cur = nxt;
        nxt = t;
        curCount = nxtCount;
        alive = curCount > 0;
    }
    bool accepted = false;
    // Acceptance counts only at the end of the range. An accepting state reached earlier reads
    // nothing and drops out at the next character.
    if (alive) {
        for (XMLSize_t i = 0; i < curCount; ++i) {
            if (fStates[cur[i]].kind == K_ACCEPT) {
                accepted = true;
                break;
            }
        }
    }
    if (block != local) fMemoryManager->deallocate(block);
    return accepted;
}

}  // namespace tavrinc_3_3
