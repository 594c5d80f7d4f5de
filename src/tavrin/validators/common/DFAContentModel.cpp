/*
 * Compiles a content-model tree into a deterministic automaton in the constructor and then checks
 * lists of child names against it. buildDFA numbers the leaves as positions, finds which positions
 * can follow which, merges equal names into element-map entries and turns sets of positions into
 * states. Matching starts at state 0 and takes one transition per child through findTransition,
 * while advanceRepetition keeps a loop count for repeated counted elements. Matching changes no
 * member, but checkParticleAmbiguity rewrites namespace ids in the element map. Construction
 * temporaries live in a Builder, which frees them even when building throws.
 */
#include <tavrin/validators/common/DFAContentModel.hpp>

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/util/ArrayGrowth.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/OutOfMemoryException.hpp>
#include <tavrin/util/RuntimeException.hpp>
#include <tavrin/util/SchemaSymbols.hpp>
#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/validators/common/CMAny.hpp>
#include <tavrin/validators/common/CMBinaryOp.hpp>
#include <tavrin/validators/common/CMLeaf.hpp>
#include <tavrin/validators/common/CMUnaryOp.hpp>
#include <tavrin/validators/common/ContentLeafNameTypeVector.hpp>
#include <tavrin/validators/common/SubstitutionGroupComparator.hpp>
#include <tavrin/validators/common/TavrinElementWildcard.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavrinc_3_3 {

namespace {

// Marks the end of a hash chain, an entry without positions and a missing transition. Dense rows
// are filled with it and later compared with gInvalidTrans, so the two values have to stay equal.
const unsigned int kNone = 0xFFFFFFFF;
// Element maps larger than this keep only the transitions of each state:
// a dense table of a long sequence of distinct names grows with the square
// of its length.
const XMLSize_t kDenseRowLimit = 64;
// The scanner's URI pool gives the empty namespace id 1.
const unsigned int kEmptyNamespaceId = 1;

// Variants of one kind share their low four bits: 22 and 38 both give 6, the value of Any, and 21
// gives 5, the value of Sequence. Loop and the three unary types are compared by their full value
// instead.
inline int lowBits(const int type) { return type & 0x0f; }

// Accepts a full type or one already reduced by lowBits, since masking twice changes nothing.
// addFollow passes the reduced form.
inline bool isWildcardType(const int type) {
    const int low = lowBits(type);
    return low == ContentSpecNode::Any || low == ContentSpecNode::Any_Other || low == ContentSpecNode::Any_NS;
}

// States are hashed with PositionSet::mixedHash: the word hash
// (hashCode) of sets with one bit in a high word takes few distinct values,
// which made long sequences build in quadratic time.
inline XMLSize_t bucketOf(const uint64_t hash, const XMLSize_t modulus) {
    return static_cast<XMLSize_t>(hash % modulus);
}

// Computes h * 31 + c for each character, modulo 2^32. The seed separates equal local names of
// different namespaces, so building and searching a table must use the same seed. Callers keep
// only the low bits of the result, which is why the high half is folded down at the end.
inline XMLSize_t hashName(const XMLCh* s, const uint64_t seed) {
    // A short dependency chain per character; the final multiply spreads
    // the bits over the table.
    uint32_t h = static_cast<uint32_t>(seed) ^ 0x811C9DC5u;
    for (; *s; ++s) h = (h << 5) - h + *s;
    uint64_t m = (static_cast<uint64_t>(h) ^ (seed << 32)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<XMLSize_t>(m ^ (m >> 31));
}

template <class T>
T* allocArray(MemoryManager* const mm, const XMLSize_t count) {
    // Refuses a count whose size in bytes would wrap round to a small number. A count of zero
    // still gets room for one element, and the memory is not initialised.
    if (count > (~XMLSize_t(0)) / sizeof(T)) throw OutOfMemoryException();
    return static_cast<T*>(mm->allocate((count ? count : 1) * sizeof(T)));
}

// Number of positions a content-model tree needs, counted with an explicit
// stack. A left-deep chain of d sequences whose right operand is one shared
// node S counts count(innermost left) + d * count(S), with S counted once.
unsigned int countPositions(const ContentSpecNode* const root, MemoryManager* const mm) {
    // Stage 0 is a node's first visit; stage 1 adds the results of two operands; stage 2 finishes
    // a whole chain with a shared right operand. For (((a,S),S),S) with a single leaf as S, the
    // chain has depth 3 and innermost left a, so the result is 1 + 3 * 1 = 4.
    struct Frame {
        const ContentSpecNode* node;
        unsigned int stage;
        uint64_t depth;
    };
    ValueVectorOf<Frame> work(32, mm);
    ValueVectorOf<uint64_t> results(32, mm);
    const uint64_t limit = 0xFFFFFFFFULL;

    work.addElement(Frame{root, 0, 0});
    while (work.size()) {
        const Frame fr = work.elementAt(work.size() - 1);
        work.removeLastElement();
        const ContentSpecNode* const node = fr.node;
        // A missing operand counts as no position. For a second operand that is a normal case; a
        // missing first operand is refused later, when the tree is built.
        if (!node) {
            results.addElement(0);
            continue;
        }
        const int type = node->getType();
        const int low = lowBits(type);

        // A counted leaf takes one position whatever its bounds are, because the repetitions are
        // counted during matching and not unrolled into states.
        if (type == ContentSpecNode::Loop || low == ContentSpecNode::Leaf || isWildcardType(type)) {
            results.addElement(1);
        } else if (type == ContentSpecNode::ZeroOrOne || type == ContentSpecNode::ZeroOrMore ||
                   type == ContentSpecNode::OneOrMore) {
            // The child's count is the node's count.
            work.addElement(Frame{node->getFirst(), 0, 0});
        } else if (low == ContentSpecNode::Choice || low == ContentSpecNode::Sequence) {
            if (fr.stage == 0) {
                if (low == ContentSpecNode::Sequence && node->getSecond()) {
                    const ContentSpecNode* const shared = node->getSecond();
                    const ContentSpecNode* cur = node;
                    uint64_t d = 0;
                    // Walks down the first operands while the second one is the same node object.
                    // Comparing pointers is enough, as counted repetition refers to one node many
                    // times.
                    while (cur && lowBits(cur->getType()) == ContentSpecNode::Sequence &&
                           cur->getSecond() == shared) {
                        ++d;
                        cur = cur->getFirst();
                    }
                    if (d >= 2) {
                        // The finishing frame lies below its two operands. The innermost left is
                        // evaluated first and the shared node second, so the shared node's count
                        // ends up on top of the results.
                        work.addElement(Frame{node, 2, d});
                        work.addElement(Frame{shared, 0, 0});
                        work.addElement(Frame{cur, 0, 0});
                        continue;
                    }
                }
                work.addElement(Frame{node, 1, 0});
                work.addElement(Frame{node->getSecond(), 0, 0});
                work.addElement(Frame{node->getFirst(), 0, 0});
                continue;
            }
            const uint64_t b = results.elementAt(results.size() - 1);
            results.removeLastElement();
            const uint64_t a = results.elementAt(results.size() - 1);
            results.removeLastElement();
            uint64_t total;
            if (fr.stage == 1) {
                total = a + b;
            } else {
                // a: innermost left, b: the shared right operand.
                uint64_t product;
                // Depth times count can exceed even 64 bits when shared nodes are nested, so both
                // the product and the sum are checked before they are used.
                if (__builtin_mul_overflow(fr.depth, b, &product)) throw OutOfMemoryException();
                total = a + product;
                if (total < a) throw OutOfMemoryException();
            }
            // Positions are numbered with 32 bits, so a larger total cannot be built. Checking at
            // each group also keeps the 64-bit sums of later groups from wrapping.
            if (total > limit) throw OutOfMemoryException();
            results.addElement(total);
        } else {
            ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);
        }
    }
    const uint64_t count = results.elementAt(0);
    if (count > limit) throw OutOfMemoryException();
    return static_cast<unsigned int>(count);
}

}  // namespace

// ---------------------------------------------------------------------------
//  Construction temporaries, freed however the construction ends
// ---------------------------------------------------------------------------
struct DFAContentModel::Builder {
    explicit Builder(MemoryManager* const manager) : mm(manager) {}
    // Whatever a pointer member still holds is freed here. Results that go on to the model are
    // stored directly in the model's members and not in the Builder, and a temporary freed early
    // has to be set to null, as is done with initial.
    ~Builder() {
        for (XMLSize_t i = 0; i < treeNodes; ++i) delete treeStack[i];
        if (treeStack) mm->deallocate(treeStack);
        if (leafList) {
            for (unsigned int i = 0; i < posCount; ++i) delete leafList[i];
            mm->deallocate(leafList);
        }
        if (leafTypes) mm->deallocate(leafTypes);
        if (followList) {
            for (unsigned int i = 0; i < posCount; ++i) delete followList[i];
            mm->deallocate(followList);
        }
        if (stateSets) {
            for (XMLSize_t i = 0; i < stateCount; ++i) {
                delete stateSets[i].dense;
                if (stateSets[i].positions) mm->deallocate(stateSets[i].positions);
            }
            mm->deallocate(stateSets);
        }
        delete scratch;
        delete initial;
        if (buckets) mm->deallocate(buckets);
        if (chainNext) mm->deallocate(chainNext);
        if (stateHashes) mm->deallocate(stateHashes);
        if (posEntry) mm->deallocate(posEntry);
        if (entryStart) mm->deallocate(entryStart);
        if (entryPositions) mm->deallocate(entryPositions);
        if (entryBounds) mm->deallocate(entryBounds);
        if (entryHasBounds) mm->deallocate(entryHasBounds);
        if (entryHead) mm->deallocate(entryHead);
        if (bitNext) mm->deallocate(bitNext);
        if (touched) mm->deallocate(touched);
        if (pairs) mm->deallocate(pairs);
        if (mapIndex) mm->deallocate(mapIndex);
    }

    // Takes over the node only when it returns. If the larger array cannot be allocated, the stack
    // is unchanged and the caller still has to delete the node.
    void pushTree(CMNode* const node) {
        if (treeNodes == treeCap) {
            const XMLSize_t newCap = treeCap ? treeCap * 2 : 32;
            CMNode** const grown = allocArray<CMNode*>(mm, newCap);
            for (XMLSize_t i = 0; i < treeNodes; ++i) grown[i] = treeStack[i];
            if (treeStack) mm->deallocate(treeStack);
            treeStack = grown;
            treeCap = newCap;
        }
        treeStack[treeNodes++] = node;
    }
    // Hands the node to the caller and does not test for an empty stack. The traversal order
    // guarantees that operands were pushed before their operator pops them.
    CMNode* popTree() { return treeStack[--treeNodes]; }

    // Every position in last(from) gets first(to) added to its follow set.
    void addFollow(CMNode* const from, CMNode* const to) {
        // For a sequence, from is the left operand and to the right one; for a repetition both are
        // the repeated child. An empty first set would add nothing, so it ends the work early.
        const PositionSet& first = to->getFirstPos();
        if (first.isEmpty()) return;
        const int low = lowBits(from->getType());
        // A leaf's last set is its own position, so the follow set is updated directly without
        // walking a set. The epsilon position has no follow set and is skipped.
        if (low == ContentSpecNode::Leaf) {
            const unsigned int pos = static_cast<CMLeaf*>(from)->getPosition();
            if (pos != CMLeaf::kEpsilonPosition) *followList[pos] |= first;
            return;
        }
        if (isWildcardType(low)) {
            const unsigned int pos = static_cast<CMAny*>(from)->getPosition();
            if (pos != CMLeaf::kEpsilonPosition) *followList[pos] |= first;
            return;
        }
        const PositionSet& last = from->getLastPos();
        PositionSetEnumerator it(&last);
        while (it.hasMoreElements()) *followList[it.nextElement()] |= first;
    }

    MemoryManager* mm;
    unsigned int posCount = 0;  // positions including the end-of-content leaf
    unsigned int nextPos = 0;

    // Syntax-tree result stack.
    CMNode** treeStack = nullptr;
    XMLSize_t treeNodes = 0;
    XMLSize_t treeCap = 0;

    CMLeaf** leafList = nullptr;
    ContentSpecNode::NodeTypes* leafTypes = nullptr;
    PositionSet** followList = nullptr;

    // Element map construction.
    unsigned int* posEntry = nullptr;        // position -> entry
    unsigned int* entryStart = nullptr;      // entry -> first index into entryPositions
    unsigned int* entryPositions = nullptr;  // positions grouped by entry, ascending
    RepetitionBounds* entryBounds = nullptr;
    bool* entryHasBounds = nullptr;
    XMLSize_t* mapIndex = nullptr;

    // Subset construction.
    // A state's set: sparse sets (few positions for the set size) are kept
    // as their ascending positions, the others as a PositionSet.
    struct StoredSet {
        PositionSet* dense;
        unsigned int* positions;
        unsigned int count;
    };
    StoredSet* stateSets = nullptr;

    // A listed position takes 32 bits and a full set one bit per position, so the list is chosen
    // when it is no larger. With 320 positions, sets of up to 10 members are stored as lists.
    bool isSparse(const XMLSize_t count) const { return count * 32 <= posCount; }

    // Stores set (which is left empty or unchanged) as a state's set.
    StoredSet store(PositionSet& set, const XMLSize_t count) {
        StoredSet out{nullptr, nullptr, static_cast<unsigned int>(count)};
        if (isSparse(count)) {
            out.positions = allocArray<unsigned int>(mm, count);
            XMLSize_t i = 0;
            PositionSetEnumerator it(&set);
            while (it.hasMoreElements()) out.positions[i++] = static_cast<unsigned int>(it.nextElement());
        } else {
            // The bits are exchanged with a fresh set of the same size instead of being copied.
            // The caller's set is usable afterwards, but its former contents are gone.
            out.dense = new (mm) PositionSet(set.getSize(), mm);
            out.dense->swap(set);
        }
        return out;
    }

    static bool same(const StoredSet& stored, const PositionSet& set, const XMLSize_t count) {
        // Equal counts make the test below sufficient: if every stored position is in the set and
        // both have the same number of members, they are the same set.
        if (stored.count != count) return false;
        if (stored.dense) return *stored.dense == set;
        for (unsigned int i = 0; i < stored.count; ++i)
            if (!set.getBit(stored.positions[i])) return false;
        return true;
    }
    XMLSize_t stateCount = 0;
    XMLSize_t stateCap = 0;
    PositionSet* scratch = nullptr;
    PositionSet* initial = nullptr;  // state 0's set until it is added
    unsigned int* buckets = nullptr;
    XMLSize_t modulus = 0;
    unsigned int* chainNext = nullptr;
    uint64_t* stateHashes = nullptr;
    unsigned int* entryHead = nullptr;
    unsigned int* bitNext = nullptr;
    unsigned int* touched = nullptr;
    unsigned int* pairs = nullptr;
};

// ---------------------------------------------------------------------------
//  Construction and destruction
// ---------------------------------------------------------------------------
DFAContentModel::DFAContentModel(const bool dtd, ContentSpecNode* const elemContentSpec,
                                 MemoryManager* const manager)
    : DFAContentModel(dtd, elemContentSpec, false, manager) {}

DFAContentModel::DFAContentModel(const bool dtd, ContentSpecNode* const elemContentSpec, const bool isMixed,
                                 MemoryManager* const manager)
    : fElemMap(nullptr), fElemMapType(nullptr), fElemMapSize(0), fEmptyOk(false), fLeafCount(0),
      fFinalStateFlags(nullptr), fTransTable(nullptr), fTransTableSize(0), fCompactRows(false), fCountingStates(nullptr), fDTD(dtd),
      fIsMixed(isMixed), fLeafNameTypeVector(nullptr), fMemoryManager(manager), fNameIndex(nullptr),
      fNameIndexMask(0) {
    // The destructor does not run for a constructor that throws, so whatever buildDFA has already
    // stored in the members is freed here.
    try {
        buildDFA(elemContentSpec);
    } catch (...) {
        cleanUp();
        throw;
    }
}

DFAContentModel::~DFAContentModel() { cleanUp(); }

// Also runs on a partly built model, so every pointer is tested. The two sizes are cleared last
// because the loops above need them to find rows, bounds and names.
void DFAContentModel::cleanUp() {
    if (fTransTable) {
        // Under compact rows, a state that was added but not yet processed still has a null row.
        for (unsigned int i = 0; i < fTransTableSize; ++i)
            if (fTransTable[i]) fMemoryManager->deallocate(fTransTable[i]);
        fMemoryManager->deallocate(fTransTable);
        fTransTable = nullptr;
    }
    if (fCountingStates) {
        for (unsigned int i = 0; i < fTransTableSize; ++i)
            if (fCountingStates[i]) fMemoryManager->deallocate(fCountingStates[i]);
        fMemoryManager->deallocate(fCountingStates);
        fCountingStates = nullptr;
    }
    if (fFinalStateFlags) {
        fMemoryManager->deallocate(fFinalStateFlags);
        fFinalStateFlags = nullptr;
    }
    if (fElemMap) {
        for (XMLSize_t i = 0; i < fElemMapSize; ++i) delete fElemMap[i];
        fMemoryManager->deallocate(fElemMap);
        fElemMap = nullptr;
    }
    if (fElemMapType) {
        fMemoryManager->deallocate(fElemMapType);
        fElemMapType = nullptr;
    }
    delete fLeafNameTypeVector;
    fLeafNameTypeVector = nullptr;
    if (fNameIndex) {
        fMemoryManager->deallocate(fNameIndex);
        fNameIndex = nullptr;
    }
    fElemMapSize = 0;
    fTransTableSize = 0;
}

void DFAContentModel::buildDFA(ContentSpecNode* const curNode) {
    if (!curNode) ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, fMemoryManager);
    MemoryManager* const mm = fMemoryManager;
    Builder b(mm);

    // 1. Count the positions; one more for the end-of-content leaf.
    const unsigned int count = countPositions(curNode, mm);
    // One more position is added next, and this count would wrap to zero.
    if (count == 0xFFFFFFFF) throw OutOfMemoryException();
    const unsigned int posCount = count + 1;
    const unsigned int eocPos = count;
    fLeafCount = posCount;

    // 2. Leaf list, leaf types and one empty follow set per position.
    b.leafList = allocArray<CMLeaf*>(mm, posCount);
    for (unsigned int i = 0; i < posCount; ++i) b.leafList[i] = nullptr;
    b.followList = allocArray<PositionSet*>(mm, posCount);
    for (unsigned int i = 0; i < posCount; ++i) b.followList[i] = nullptr;
    // The Builder's destructor deletes this many entries of both lists, so the number is set only
    // once both lists have been filled with null.
    b.posCount = posCount;
    b.leafTypes = allocArray<ContentSpecNode::NodeTypes>(mm, posCount);
    for (unsigned int i = 0; i < posCount; ++i)
        b.followList[i] = new (mm) PositionSet(posCount, mm);

    // 3. Build the syntax tree bottom-up with an explicit stack. Each
    //    operator node computes its follow-set contributions and its own
    //    first and last sets as soon as its children are done, then frees
    //    the children, so only the pending part of the tree is alive.
    struct Frame {
        const ContentSpecNode* node;
        bool expanded;
    };
    {
        ValueVectorOf<Frame> work(32, mm);
        // Operands are visited left to right, so positions are numbered in the order of the
        // content model. A shared node is visited again for every reference and receives new
        // positions each time, in agreement with countPositions.
        work.addElement(Frame{curNode, false});
        while (work.size()) {
            const Frame fr = work.elementAt(work.size() - 1);
            work.removeLastElement();
            const ContentSpecNode* const node = fr.node;
            const ContentSpecNode::NodeTypes type = node->getType();
            const int low = lowBits(type);

            // The Loop node supplies the bounds, while its child supplies the name and the leaf
            // type. Only a leaf or a wildcard can be counted this way; a repeated group is refused
            // here.
            if (type == ContentSpecNode::Loop) {
                const ContentSpecNode* const child = node->getFirst();
                if (!child || (lowBits(child->getType()) != ContentSpecNode::Leaf && !isWildcardType(child->getType())))
                    ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);
                const unsigned int pos = b.nextPos++;
                QName* const name = const_cast<QName*>(child->getElement());
                CMLeaf* treeLeaf;
                if (isWildcardType(child->getType())) {
                    const unsigned int uri = name ? name->getURI() : 0;
                    // Two objects are made for one position: the one in leafList lasts until the
                    // element map has been built, while the one in the tree is freed as soon as
                    // its parent has used it.
                    b.leafList[pos] = new (mm) CMRepeatingLeaf(u"", u"", uri, node->getMinOccurs(),
                                                               node->getMaxOccurs(), pos, posCount, mm);
                    treeLeaf = new (mm) CMRepeatingLeaf(u"", u"", uri, node->getMinOccurs(), node->getMaxOccurs(),
                                                        pos, posCount, mm);
                } else {
                    b.leafList[pos] = new (mm)
                        CMRepeatingLeaf(name, node->getMinOccurs(), node->getMaxOccurs(), pos, false, posCount, mm);
                    treeLeaf = new (mm) CMRepeatingLeaf(name, node->getMinOccurs(), node->getMaxOccurs(), pos,
                                                        false, posCount, mm);
                }
                b.leafTypes[pos] = child->getType();
                try {
                    b.pushTree(treeLeaf);
                } catch (...) {
                    delete treeLeaf;
                    throw;
                }
            } else if (low == ContentSpecNode::Leaf) {
                const unsigned int pos = b.nextPos++;
                QName* const name = const_cast<QName*>(node->getElement());
                b.leafList[pos] = new (mm) CMLeaf(name, pos, false, posCount, mm);
                b.leafTypes[pos] = type;
                CMLeaf* const treeLeaf = new (mm) CMLeaf(name, pos, false, posCount, mm);
                try {
                    b.pushTree(treeLeaf);
                } catch (...) {
                    delete treeLeaf;
                    throw;
                }
            } else if (isWildcardType(type)) {
                const unsigned int pos = b.nextPos++;
                const unsigned int uri = node->getElement() ? node->getElement()->getURI() : 0;
                b.leafList[pos] = new (mm) CMLeaf(u"", u"", uri, pos, posCount, mm);
                b.leafTypes[pos] = type;
                // The list holds a plain leaf for a wildcard, with its kind kept in leafTypes,
                // while the tree needs a CMAny node. addFollow casts according to that node type.
                CMAny* const treeAny = new (mm) CMAny(type, uri, pos, posCount, mm);
                try {
                    b.pushTree(treeAny);
                } catch (...) {
                    delete treeAny;
                    throw;
                }
            } else if (type == ContentSpecNode::ZeroOrOne || type == ContentSpecNode::ZeroOrMore ||
                       type == ContentSpecNode::OneOrMore) {
                if (!fr.expanded) {
                    if (!node->getFirst())
                        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);
                    // The operator's own frame goes below the child's, so when it comes up again
                    // the child's finished node is on the tree stack.
                    work.addElement(Frame{node, true});
                    work.addElement(Frame{node->getFirst(), false});
                    continue;
                }
                CMNode* const child = b.popTree();
                CMUnaryOp* op;
                try {
                    op = new (mm) CMUnaryOp(type, child, posCount, mm);
                } catch (...) {
                    delete child;
                    throw;
                }
                b.pushTree(op);  // the stack had room for the child
                // In a repetition the child may start again after it ends, so its first positions
                // follow its last ones. Zero-or-one adds nothing. This reads the child's sets and
                // must therefore come before releaseChildren.
                if (type != ContentSpecNode::ZeroOrOne) b.addFollow(child, child);
                op->cachePositions();
                op->releaseChildren();
            } else if (low == ContentSpecNode::Choice || low == ContentSpecNode::Sequence) {
                if (!fr.expanded) {
                    if (!node->getFirst())
                        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);
                    work.addElement(Frame{node, true});
                    // The second operand is pushed before the first, so the first is built first.
                    // That puts the right operand on top of the tree stack, which is why it is
                    // popped first below.
                    if (node->getSecond()) work.addElement(Frame{node->getSecond(), false});
                    work.addElement(Frame{node->getFirst(), false});
                    continue;
                }
                // A group with one child stands for the child.
                if (!node->getSecond()) continue;
                CMNode* const right = b.popTree();
                CMNode* const left = b.popTree();
                CMBinaryOp* op;
                try {
                    op = new (mm) CMBinaryOp(type, left, right, posCount, mm);
                } catch (...) {
                    delete left;
                    delete right;
                    throw;
                }
                b.pushTree(op);
                // Only a sequence links its operands: whatever can end the left part is followed
                // by whatever can start the right part. The alternatives of a choice never follow
                // each other through the choice itself.
                if (low == ContentSpecNode::Sequence) b.addFollow(left, right);
                op->cachePositions();
                op->releaseChildren();
            } else {
                ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);
            }
        }
    }
    // Exactly one finished node must remain, and as many positions must have been given out as
    // were counted, because the lists were sized from that count.
    if (b.treeNodes != 1 || b.nextPos != count)
        ThrowXMLwithMemMgr(RuntimeException, XMLExcepts::UnknownContentSpecType, mm);

    // 4. Append the end-of-content leaf: the root becomes the sequence of
    //    the old root and that leaf.
    fEmptyOk = b.treeStack[0]->isNullable();
    // The extra leaf turns the end of the content into an ordinary position. A state whose set
    // contains it can end the content, and that is how the final flags are found later.
    b.leafList[eocPos] = new (mm) CMLeaf(u"", u"", gEOCFakeId, eocPos, posCount, mm);
    b.leafTypes[eocPos] = ContentSpecNode::Leaf;
    b.pushTree(new (mm) CMLeaf(u"", u"", gEOCFakeId, eocPos, posCount, mm));  // room for two
    // Each position that can end the model now has the end-of-content position in its follow set.
    // The end position itself gets an empty follow set.
    b.addFollow(b.treeStack[0], b.treeStack[1]);
    {
        CMNode* const eocLeaf = b.popTree();
        CMNode* const oldRoot = b.popTree();
        CMBinaryOp* root;
        try {
            root = new (mm) CMBinaryOp(ContentSpecNode::Sequence, oldRoot, eocLeaf, posCount, mm);
        } catch (...) {
            delete oldRoot;
            delete eocLeaf;
            throw;
        }
        b.pushTree(root);
        root->cachePositions();
    }
    b.scratch = new (mm) PositionSet(posCount, mm);
    // The first positions of the whole tree form the start state. They are copied because the tree
    // is deleted on the next line.
    b.initial = new (mm) PositionSet(b.treeStack[0]->getFirstPos());
    delete b.popTree();

    // 5. Element map, compared by qualified name (DTD) or by leaf type, URI
    //    id and local name. A hash over the keys finds earlier entries.
    fElemMap = allocArray<QName*>(mm, posCount);
    fElemMapType = allocArray<ContentSpecNode::NodeTypes>(mm, posCount);
    b.posEntry = allocArray<unsigned int>(mm, posCount);
    b.entryBounds = allocArray<RepetitionBounds>(mm, posCount);
    b.entryHasBounds = allocArray<bool>(mm, posCount);
    XMLSize_t indexSlots = 16;
    while (indexSlots < XMLSize_t(posCount) * 2) indexSlots *= 2;
    // A slot holds the entry number plus one, with zero for a free slot. There are at least twice
    // as many slots as positions, so a probe always reaches a free slot and ends.
    b.mapIndex = allocArray<XMLSize_t>(mm, indexSlots);
    for (XMLSize_t i = 0; i < indexSlots; ++i) b.mapIndex[i] = 0;
    bool anyCounted = false;
    bool anyWildcard = false;
    for (unsigned int pos = 0; pos < posCount; ++pos) {
        CMLeaf* const leaf = b.leafList[pos];
        const QName* const name = leaf->getElement();
        const ContentSpecNode::NodeTypes leafType = b.leafTypes[pos];
        XMLSize_t entry = fElemMapSize;
        // The end-of-content leaf is not looked up, so it cannot merge with a real name. As the
        // last position it always receives the last entry, on which buildNameIndex depends.
        if (pos != eocPos) {
            // The key must cover the same parts as the comparison below. For schemas the leaf type
            // belongs to it, which keeps an element and a wildcard with equal URI ids in separate
            // entries.
            const XMLSize_t h = fDTD ? hashName(name->getRawName(), 0)
                                     : hashName(name->getLocalPart(),
                                                (uint64_t(name->getURI()) << 8) ^ uint64_t(leafType & 0xff));
            XMLSize_t slot = h & (indexSlots - 1);
            while (b.mapIndex[slot]) {
                const XMLSize_t e = b.mapIndex[slot] - 1;
                const QName* const other = fElemMap[e];
                const bool same = fDTD ? XMLString::equals(other->getRawName(), name->getRawName())
                                       : (fElemMapType[e] == leafType && other->getURI() == name->getURI() &&
                                          XMLString::equals(other->getLocalPart(), name->getLocalPart()));
                if (same) {
                    entry = e;
                    break;
                }
                slot = (slot + 1) & (indexSlots - 1);
            }
            if (entry == fElemMapSize) b.mapIndex[slot] = fElemMapSize + 1;
        }
        if (entry == fElemMapSize) {
            // The size is raised only after the name exists, so a failure at this point leaves
            // cleanUp with complete entries only.
            fElemMap[entry] = new (mm) QName(*name);
            fElemMapType[entry] = leafType;
            b.entryHasBounds[entry] = false;
            ++fElemMapSize;
            if (isWildcardType(leafType)) anyWildcard = true;
        }
        // The first counted leaf of an entry decides its bounds; later positions with the same
        // name do not change them. The entry number is stored too, so that matching can tell
        // whether a state was entered through the counted element.
        if (leaf->isCountedLeaf() && !b.entryHasBounds[entry]) {
            const CMRepeatingLeaf* const rep = static_cast<const CMRepeatingLeaf*>(leaf);
            b.entryBounds[entry] = RepetitionBounds{rep->getMinOccurs(), rep->getMaxOccurs(), entry};
            b.entryHasBounds[entry] = true;
            anyCounted = true;
        }
        b.posEntry[pos] = static_cast<unsigned int>(entry);
    }
    if (anyWildcard) fLeafNameTypeVector = new (mm) ContentLeafNameTypeVector(mm);

    // 6. The positions of each entry, ascending.
    b.entryStart = allocArray<unsigned int>(mm, fElemMapSize + 1);
    for (XMLSize_t e = 0; e <= fElemMapSize; ++e) b.entryStart[e] = 0;
    for (unsigned int pos = 0; pos < posCount; ++pos) ++b.entryStart[b.posEntry[pos] + 1];
    for (XMLSize_t e = 0; e < fElemMapSize; ++e) b.entryStart[e + 1] += b.entryStart[e];
    b.entryPositions = allocArray<unsigned int>(mm, posCount);
    {
        unsigned int* const fill = allocArray<unsigned int>(mm, fElemMapSize);
        for (XMLSize_t e = 0; e < fElemMapSize; ++e) fill[e] = b.entryStart[e];
        for (unsigned int pos = 0; pos < posCount; ++pos) b.entryPositions[fill[b.posEntry[pos]]++] = pos;
        mm->deallocate(fill);
    }

    // 7. Subset construction. States are found by hashing their sets.
    const XMLSize_t initialCap = XMLSize_t(posCount) * 4;
    // A first guess of four states per position; addState enlarges the arrays by half when the
    // guess is too small, for example from 8 to 12.
    b.stateCap = initialCap;
    b.stateSets = allocArray<Builder::StoredSet>(mm, initialCap);
    fTransTable = allocArray<unsigned int*>(mm, initialCap);
    fFinalStateFlags = allocArray<bool>(mm, initialCap);
    b.chainNext = allocArray<unsigned int>(mm, initialCap);
    b.stateHashes = allocArray<uint64_t>(mm, initialCap);
    // The number of buckets stays fixed while states are added, so chains never have to be
    // rebuilt; they only become longer.
    b.modulus = initialCap;
    b.buckets = allocArray<unsigned int>(mm, b.modulus);
    for (XMLSize_t i = 0; i < b.modulus; ++i) b.buckets[i] = kNone;
    b.entryHead = allocArray<unsigned int>(mm, fElemMapSize);
    for (XMLSize_t e = 0; e < fElemMapSize; ++e) b.entryHead[e] = kNone;
    b.bitNext = allocArray<unsigned int>(mm, posCount);
    b.touched = allocArray<unsigned int>(mm, fElemMapSize);
    // With more than 64 entries, a row lists only the transitions that exist. The flag has to be
    // set before the first state is added, because addState creates dense rows but no compact
    // ones.
    fCompactRows = fElemMapSize > kDenseRowLimit;
    // A compact row is written once its state is processed.
    unsigned int* const pairs = fCompactRows ? allocArray<unsigned int>(mm, 2 * fElemMapSize) : nullptr;
    b.pairs = pairs;

    // Adds a state for set (a sparse set is copied, a dense one taken over).
    auto addState = [&](PositionSet& set, const XMLSize_t count, const uint64_t hash) -> unsigned int {
        // The per-state arrays grow together, so one index is valid in all of them. References
        // into them become invalid here.
        if (b.stateCount == b.stateCap) {
            const XMLSize_t newCap = b.stateCap + b.stateCap / 2;
            // State numbers are 32 bits wide and kNone is reserved as a mark, so no state may
            // reach that number.
            if (newCap >= kNone) throw OutOfMemoryException();
            growArray(mm, b.stateSets, b.stateCount, newCap);
            growArray(mm, fTransTable, b.stateCount, newCap);
            growArray(mm, fFinalStateFlags, b.stateCount, newCap);
            growArray(mm, b.chainNext, b.stateCount, newCap);
            growArray(mm, b.stateHashes, b.stateCount, newCap);
            b.stateCap = newCap;
        }
        unsigned int* const row = fCompactRows ? nullptr : allocArray<unsigned int>(mm, fElemMapSize);
        Builder::StoredSet stored;
        try {
            // Both allocations are finished before any table is changed. If this one fails, the
            // row is not yet known to the model and has to be freed here.
            stored = b.store(set, count);
        } catch (...) {
            if (row) mm->deallocate(row);
            throw;
        }
        if (row)
            for (XMLSize_t e = 0; e < fElemMapSize; ++e) row[e] = kNone;
        const unsigned int index = static_cast<unsigned int>(b.stateCount);
        fTransTable[index] = row;
        fFinalStateFlags[index] = false;
        b.stateSets[index] = stored;
        ++b.stateCount;
        // Kept up to date with every new state, so that cleanUp frees exactly the rows created so
        // far if building stops early.
        fTransTableSize = static_cast<unsigned int>(b.stateCount);
        const XMLSize_t bucket = bucketOf(hash, b.modulus);
        b.stateHashes[index] = hash;
        b.chainNext[index] = b.buckets[bucket];
        b.buckets[bucket] = index;
        return index;
    };

    // This becomes state 0, where matching starts.
    addState(*b.initial, b.initial->countBits(), b.initial->mixedHash());
    delete b.initial;
    b.initial = nullptr;

    // New states are appended while the loop runs, and it ends when every state has been
    // processed. For (a,b*) with positions a 0, b 1 and end 2, state 0 is {0}. Name a leads to
    // {1,2}, which becomes state 1 and is final; from there b leads to {1,2} again, so no third
    // state is created.
    for (XMLSize_t cur = 0; cur < b.stateCount; ++cur) {
        // This reference may be used only until the grouping is finished, because addState can
        // move the array it points into.
        const Builder::StoredSet& set = b.stateSets[cur];

        // Group the state's positions by their entry.
        XMLSize_t touchedCount = 0;
        auto group = [&](const unsigned int pos) {
            const unsigned int e = b.posEntry[pos];
            // Positions with the same name are linked through bitNext, with the newest as head. An
            // entry is noted the first time it appears, so only entries present in this state are
            // visited below.
            if (b.entryHead[e] == kNone) b.touched[touchedCount++] = e;
            b.bitNext[pos] = b.entryHead[e];
            b.entryHead[e] = pos;
        };
        if (set.dense) {
            fFinalStateFlags[cur] = set.dense->getBit(eocPos);
            PositionSetEnumerator it(set.dense);
            while (it.hasMoreElements()) group(static_cast<unsigned int>(it.nextElement()));
        } else {
            // The end-of-content position is the highest number and the list is ascending, so
            // looking at the last member is enough.
            fFinalStateFlags[cur] = set.count && set.positions[set.count - 1] == eocPos;
            for (unsigned int i = 0; i < set.count; ++i) group(set.positions[i]);
        }
        // Ascending entry order makes the state numbers independent of the grouping order, and
        // compactTransition needs it for its binary search.
        std::sort(b.touched, b.touched + touchedCount);
        unsigned int pairCount = 0;

        for (XMLSize_t t = 0; t < touchedCount; ++t) {
            const unsigned int e = b.touched[t];
            PositionSet& next = *b.scratch;
            next.zeroBits();
            // The target set is the union of the follow sets of the positions with this name. This
            // makes the automaton deterministic: one name leads to one state even if several
            // positions could take it.
            for (unsigned int pos = b.entryHead[e]; pos != kNone; pos = b.bitNext[pos]) next |= *b.followList[pos];
            // Reset before any early exit, so the next state starts with empty chains.
            b.entryHead[e] = kNone;
            const XMLSize_t count = next.countBits();
            // The end-of-content entry has no followers and ends here, so it never gets a
            // transition.
            if (count == 0) continue;

            const uint64_t hash = next.mixedHash();
            unsigned int target = kNone;
            // Equal hashes do not prove equal sets, so the members are compared too; the stored
            // hash only avoids most of those comparisons.
            for (unsigned int s = b.buckets[bucketOf(hash, b.modulus)]; s != kNone; s = b.chainNext[s]) {
                if (b.stateHashes[s] == hash && Builder::same(b.stateSets[s], next, count)) {
                    target = s;
                    break;
                }
            }
            if (target == kNone) target = addState(next, count, hash);
            if (fCompactRows) {
                pairs[2 * pairCount] = e;
                pairs[2 * pairCount + 1] = target;
                ++pairCount;
            } else {
                // The row is looked up after addState, which may have replaced the table.
                fTransTable[cur][e] = target;
            }
        }
        if (fCompactRows) {
            // A compact row holds the number of pairs followed by entry and target for each pair.
            // The row 2, 3, 7, 9, 4 means that entry 3 leads to state 7 and entry 9 to state 4.
            unsigned int* const row = allocArray<unsigned int>(mm, 1 + 2 * XMLSize_t(pairCount));
            row[0] = pairCount;
            for (unsigned int i = 0; i < 2 * pairCount; ++i) row[1 + i] = pairs[i];
            fTransTable[cur] = row;
        }
    }

    // 8. Counting states: the first entry (in map order) leading back to the
    //    state decides.
    if (anyCounted) {
        fCountingStates = allocArray<RepetitionBounds*>(mm, fTransTableSize);
        for (unsigned int s = 0; s < fTransTableSize; ++s) fCountingStates[s] = nullptr;
        for (unsigned int s = 0; s < fTransTableSize; ++s) {
            // The map size stands for no entry found. If the first entry leading back has no
            // bounds, the state does not count, even if a later one has.
            XMLSize_t back = fElemMapSize;
            forEachTransition(s, 0, [&](const XMLSize_t e, const unsigned int target) {
                if (target != s) return false;
                back = e;
                return true;
            });
            if (back != fElemMapSize && b.entryHasBounds[back]) {
                RepetitionBounds* const rb = allocArray<RepetitionBounds>(mm, 1);
                *rb = b.entryBounds[back];
                fCountingStates[s] = rb;
            }
        }
    }

    // The vector shares the QName objects of the element map, so a URI id changed later by
    // checkParticleAmbiguity is visible through it too.
    if (fLeafNameTypeVector) fLeafNameTypeVector->setValues(fElemMap, fElemMapType, fElemMapSize);
    // A wildcard can match a name that no table lists, so the direct lookup is prepared only for
    // models without one.
    if (!anyWildcard) buildNameIndex();
    // 9. The builder frees the follow sets, leaves and state sets.
}

void DFAContentModel::buildNameIndex() {
    // The end-of-content entry is the last one and never matches a child.
    const XMLSize_t entries = fElemMapSize ? fElemMapSize - 1 : 0;
    XMLSize_t slots = 8;
    while (slots < entries * 2) slots *= 2;
    // Slots hold the entry plus one. The table is a power of two and at most half full, so masking
    // can replace the remainder and every search meets a free slot.
    fNameIndex = allocArray<XMLSize_t>(fMemoryManager, slots);
    fNameIndexMask = slots - 1;
    for (XMLSize_t i = 0; i < slots; ++i) fNameIndex[i] = 0;
    for (XMLSize_t e = 0; e < entries; ++e) {
        const QName* const name = fElemMap[e];
        const XMLSize_t h = fDTD ? hashName(name->getRawName(), 0) : hashName(name->getLocalPart(), name->getURI());
        XMLSize_t slot = h & fNameIndexMask;
        while (fNameIndex[slot]) slot = (slot + 1) & fNameIndexMask;
        fNameIndex[slot] = e + 1;
    }
}

// ---------------------------------------------------------------------------
//  Matching
// ---------------------------------------------------------------------------
bool DFAContentModel::matchEntry(const QName* const child, const XMLSize_t entry,
                                 SubstitutionGroupComparator* const comparator) const {
    const QName* const name = fElemMap[entry];
    // A DTD compares the raw name including its prefix, while a schema compares URI id and local
    // name. Only if that fails, and a comparator was given, is the child accepted as a substitute
    // for the named element.
    switch (lowBits(fElemMapType[entry])) {
        case ContentSpecNode::Leaf:
            if (fDTD) return XMLString::equals(child->getRawName(), name->getRawName());
            if (child->getURI() == name->getURI() && XMLString::equals(child->getLocalPart(), name->getLocalPart()))
                return true;
            return comparator && comparator->isEquivalentTo(child, name);
        case ContentSpecNode::Any:
            return true;
        case ContentSpecNode::Any_NS:
            return child->getURI() == name->getURI();
        case ContentSpecNode::Any_Other:
            // Matches any namespace except the one named by the wildcard, and also refuses
            // children without a namespace.
            return child->getURI() != kEmptyNamespaceId && child->getURI() != name->getURI();
        default:
            return false;
    }
}

XMLSize_t DFAContentModel::findTransition(const QName* const child, const unsigned int state, unsigned int& next,
                                          SubstitutionGroupComparator* const comparator) const {
    // A comparator may accept a child whose name differs from the entry's, which a lookup by name
    // cannot find, so substitution always takes the scan below.
    if (fNameIndex && !comparator) {
        // Without wildcards at most one entry matches the child.
        const XMLSize_t h = fDTD ? hashName(child->getRawName(), 0)
                                 : hashName(child->getLocalPart(), child->getURI());
        for (XMLSize_t slot = h & fNameIndexMask; fNameIndex[slot]; slot = (slot + 1) & fNameIndexMask) {
            const XMLSize_t e = fNameIndex[slot] - 1;
            const QName* const name = fElemMap[e];
            const bool same = fDTD ? XMLString::equals(child->getRawName(), name->getRawName())
                                   : (child->getURI() == name->getURI() &&
                                      XMLString::equals(child->getLocalPart(), name->getLocalPart()));
            if (same) {
                // The name is known, but the current state may have no transition for it. The
                // entry is then returned with next invalid, so callers should test next and not
                // the returned entry.
                next = transition(state, e);
                return e;
            }
        }
        next = gInvalidTrans;
        return fElemMapSize;
    }
    // Takes the first matching entry in map order that has a transition from this state. With
    // overlapping entries this order decides, and advanceRepetition continues after it when a
    // count is used up.
    XMLSize_t found = fElemMapSize;
    next = gInvalidTrans;
    forEachTransition(state, 0, [&](const XMLSize_t e, const unsigned int target) {
        if (!matchEntry(child, e, comparator)) return false;
        found = e;
        next = target;
        return true;
    });
    return found;
}

bool DFAContentModel::matchAll(QName** const children, const XMLSize_t childCount,
                               XMLSize_t* const indexFailingChild,
                               SubstitutionGroupComparator* const comparator) const {
    // Empty content is answered from the flag that was taken from the tree before the
    // end-of-content leaf was added.
    if (childCount == 0) {
        if (fEmptyOk) return true;
        *indexFailingChild = 0;
        return false;
    }
    unsigned int curState = 0;
    unsigned int curLoop = 0;
    for (XMLSize_t i = 0; i < childCount; ++i) {
        const QName* const child = children[i];
        // Text in mixed content uses no transition and does not touch the loop count.
        if (fIsMixed && child->getURI() == XMLElementDecl::fgPCDataElemId) continue;
        unsigned int next;
        const XMLSize_t e = findTransition(child, curState, next, comparator);
        if (next == gInvalidTrans) {
            *indexFailingChild = i;
            return false;
        }
        // The transition alone does not respect occurrence bounds. This step can refuse the child
        // or replace next with another state, so curState is assigned only after it.
        if (fCountingStates) {
            unsigned int nextLoop = 0;
            if (!advanceRepetition(child, curState, curLoop, next, nextLoop, e, comparator)) {
                *indexFailingChild = i;
                return false;
            }
            curLoop = nextLoop;
        }
        curState = next;
    }
    // The children ended too early. The failing index is then childCount, one past the last child,
    // which tells this case from a child that was refused.
    if (!fFinalStateFlags[curState]) {
        *indexFailingChild = childCount;
        return false;
    }
    if (fCountingStates) {
        // Ending in a counting state also needs the minimum. For an element required 2 to 3 times,
        // a single occurrence reaches a final state with a count of 1 and is refused here.
        const RepetitionBounds* const cs = fCountingStates[curState];
        if (cs && static_cast<long long>(curLoop) < cs->fMinOccurs) {
            *indexFailingChild = childCount;
            return false;
        }
    }
    return true;
}

bool DFAContentModel::matchChildren(QName** const children, const XMLSize_t childCount, const unsigned int,
                                    XMLSize_t* const indexFailingChild, MemoryManager* const) const {
    return matchAll(children, childCount, indexFailingChild, nullptr);
}

bool DFAContentModel::matchChildrenWithSubstitution(QName** const children, const XMLSize_t childCount,
                                                    const unsigned int, GrammarResolver* const pGrammarResolver,
                                                    XMLStringPool* const pStringPool,
                                                    XMLSize_t* const indexFailingChild, MemoryManager* const) const {
    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    return matchAll(children, childCount, indexFailingChild, &comparator);
}

unsigned int DFAContentModel::nextState(const unsigned int currentState, const XMLSize_t elementIndex) const {
    // An invalid state stays invalid without an exception, so a caller can continue after a failed
    // step. Other numbers outside the tables throw.
    if (currentState == gInvalidTrans) return gInvalidTrans;
    if (currentState >= fTransTableSize || elementIndex >= fElemMapSize)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexBeyondVectorBounds, fMemoryManager);
    return transition(currentState, elementIndex);
}

// Finds the first pair whose entry is not smaller than the one wanted. In the row 2, 3, 7, 9, 4,
// entry 9 is found as the second pair and gives state 4. Entry 5 stops at the same pair, which
// does not match, and gives gInvalidTrans.
unsigned int DFAContentModel::compactTransition(const unsigned int* const row, const XMLSize_t entry) {
    const unsigned int* const pairs = row + 1;
    XMLSize_t lo = 0;
    XMLSize_t hi = row[0];
    while (lo < hi) {
        const XMLSize_t mid = (lo + hi) / 2;
        if (pairs[2 * mid] < entry)
            lo = mid + 1;
        else
            hi = mid;
    }
    return (lo < row[0] && pairs[2 * lo] == entry) ? pairs[2 * lo + 1] : gInvalidTrans;
}

// Calls f in ascending entry order for the transitions that exist, starting at firstEntry, until f
// returns true. It hides the two row layouts, so callers need not know which one the model uses.
template <class F>
void DFAContentModel::forEachTransition(const unsigned int state, const XMLSize_t firstEntry, F f) const {
    const unsigned int* const row = fTransTable[state];
    if (!fCompactRows) {
        for (XMLSize_t e = firstEntry; e < fElemMapSize; ++e)
            if (row[e] != gInvalidTrans && f(e, row[e])) return;
        return;
    }
    const unsigned int count = row[0];
    for (unsigned int i = 0; i < count; ++i) {
        const XMLSize_t e = row[1 + 2 * i];
        if (e >= firstEntry && f(e, row[2 + 2 * i])) return;
    }
}

bool DFAContentModel::advanceRepetition(const QName* const curElem, const unsigned int curState,
                                        const unsigned int currentLoop, unsigned int& nextState,
                                        unsigned int& nextLoop, const XMLSize_t elementIndex,
                                        SubstitutionGroupComparator* const comparator) const {
    // A model without counted elements accepts the step as it is and reports a count of zero.
    if (!fCountingStates) {
        nextLoop = 0;
        return true;
    }
    nextLoop = currentLoop;
    // Entering a counting state through its counted element is already the first occurrence, so
    // the count starts at 1; through another entry it starts at 0. A state that does not count
    // leaves the old number, which is not read there and is set anew on entering the next counting
    // state.
    auto enterState = [&](const unsigned int target, const XMLSize_t entry) {
        const RepetitionBounds* const ts = target < fTransTableSize ? fCountingStates[target] : nullptr;
        if (ts) nextLoop = (entry == ts->fElemIndex) ? 1 : 0;
    };
    const RepetitionBounds* const cs = curState < fTransTableSize ? fCountingStates[curState] : nullptr;
    if (!cs) {
        enterState(nextState, elementIndex);
        return true;
    }
    // Consider one-or-more over a counted leaf with bounds 2 to 3. The first child goes from state
    // 0 to state 1 and sets the count to 1; the second and third stay in state 1 and raise it to 2
    // and 3. A fourth would make it 4, which is over the maximum.
    if (nextState == curState) {
        nextLoop = currentLoop + 1;
        if (cs->fMaxOccurs != -1 && static_cast<long long>(nextLoop) > cs->fMaxOccurs) {
            // The count is used up: another entry may take the child.
            bool redirected = false;
            // The search starts behind the entry just used, because findTransition has already
            // passed over the earlier ones. A wildcard after the counted element can take the
            // child this way; if nothing does, the child is refused.
            forEachTransition(curState, elementIndex + 1, [&](const XMLSize_t e, const unsigned int target) {
                if (!curElem || !matchEntry(curElem, e, comparator)) return false;
                nextState = target;
                enterState(target, e);
                redirected = true;
                return true;
            });
            return redirected;
        }
        return true;
    }
    // The counted element may not be left before its minimum has been reached.
    if (static_cast<long long>(currentLoop) < cs->fMinOccurs) return false;
    enterState(nextState, elementIndex);
    return true;
}

// ---------------------------------------------------------------------------
//  Unique particle attribution
// ---------------------------------------------------------------------------
void DFAContentModel::checkParticleAmbiguity(SchemaGrammar* const pGrammar, GrammarResolver* const pGrammarResolver,
                                             XMLStringPool* const pStringPool, XMLValidator* const pValidator,
                                             unsigned int* const pContentSpecOrgURI,
                                             const XMLCh* pComplexTypeName) {
    // Replaces the ids in the element map with those in the table, leaving the reserved ids alone.
    // The change is permanent, and a second call with a table would map the ids again.
    if (pContentSpecOrgURI) {
        for (XMLSize_t e = 0; e < fElemMapSize; ++e) {
            const unsigned int uri = fElemMap[e]->getURI();
            if (uri != gEOCFakeId && uri != gEpsilonFakeId && uri != XMLElementDecl::fgInvalidElemId &&
                uri != XMLElementDecl::fgPCDataElemId)
                fElemMap[e]->setURI(pContentSpecOrgURI[uri]);
        }
        // Schema names are hashed with their URI id, so the index no longer fits after the change.
        // The pointer is cleared first, so that a failed rebuild does not leave it pointing to
        // freed memory. DTD names are hashed without the id and keep their index.
        if (fNameIndex && !fDTD) {
            fMemoryManager->deallocate(fNameIndex);
            fNameIndex = nullptr;
            buildNameIndex();
        }
    }
    if (fElemMapSize == 0) return;

    // Pairs of entries already decided (no conflict, or reported): a bit
    // matrix for small maps, a hash set of pair keys for large ones.
    const XMLSize_t n = fElemMapSize;
    MemoryManager* const mm = fMemoryManager;
    // Remembers pairs across states, so that the comparison runs once for a decided pair and a
    // conflict is reported once however many states contain it.
    struct Decided {
        MemoryManager* mm;
        XMLSize_t n;
        unsigned char* matrix = nullptr;
        uint64_t* keys = nullptr;  // key + 1, 0 empty
        XMLSize_t slots = 0;
        XMLSize_t used = 0;
        unsigned int* ents = nullptr;
        unsigned int* targets = nullptr;
        ~Decided() {
            if (matrix) mm->deallocate(matrix);
            if (keys) mm->deallocate(keys);
            if (ents) mm->deallocate(ents);
            if (targets) mm->deallocate(targets);
        }
        static XMLSize_t slotOf(const uint64_t key, const XMLSize_t slots) {
            return static_cast<XMLSize_t>((key * 0x9E3779B97F4A7C15ULL) >> 17) & (slots - 1);
        }
        bool test(const XMLSize_t k, const XMLSize_t l) const {
            if (matrix) return matrix[k * n + l] != 0;
            // Since l is less than n, k * n + l is different for every pair, and adding one keeps
            // zero free for empty slots. With n at 5000, the pair 2 and 7 gives 10008.
            const uint64_t key = uint64_t(k) * n + l + 1;
            for (XMLSize_t i = slotOf(key, slots); keys[i]; i = (i + 1) & (slots - 1))
                if (keys[i] == key) return true;
            return false;
        }
        void mark(const XMLSize_t k, const XMLSize_t l) {
            if (matrix) {
                matrix[k * n + l] = 1;
                return;
            }
            // The table stays at most half full, so probing always ends. With 1024 slots, the
            // 513th pair doubles it to 2048; the keys are placed anew because the slot depends on
            // the table size.
            if ((used + 1) * 2 > slots) {
                const XMLSize_t newSlots = slots * 2;
                uint64_t* const grown = allocArray<uint64_t>(mm, newSlots);
                for (XMLSize_t i = 0; i < newSlots; ++i) grown[i] = 0;
                for (XMLSize_t i = 0; i < slots; ++i) {
                    if (!keys[i]) continue;
                    XMLSize_t j = slotOf(keys[i], newSlots);
                    while (grown[j]) j = (j + 1) & (newSlots - 1);
                    grown[j] = keys[i];
                }
                mm->deallocate(keys);
                keys = grown;
                slots = newSlots;
            }
            const uint64_t key = uint64_t(k) * n + l + 1;
            // Adds without looking for the same key, so callers must have tested the pair first.
            XMLSize_t i = slotOf(key, slots);
            while (keys[i]) i = (i + 1) & (slots - 1);
            keys[i] = key;
            ++used;
        }
    } decided{mm, n};
    // The matrix takes one byte per pair, at most 16 MiB at this limit. Beyond it, memory grows
    // with the pairs actually met and not with the square of the map size.
    if (n <= 4096) {
        decided.matrix = allocArray<unsigned char>(mm, n * n);
        std::memset(decided.matrix, 0, n * n);
    } else {
        decided.slots = 1024;
        decided.keys = allocArray<uint64_t>(mm, decided.slots);
        for (XMLSize_t i = 0; i < decided.slots; ++i) decided.keys[i] = 0;
    }
    decided.ents = allocArray<unsigned int>(mm, n);
    decided.targets = allocArray<unsigned int>(mm, n);

    SubstitutionGroupComparator comparator(pGrammarResolver, pStringPool);
    // Wildcard leaves were built with empty names, so a fixed text is shown for them in the
    // message.
    auto displayName = [](const QName* const name, const int type) -> const XMLCh* {
        const int low = lowBits(type);
        if (low == ContentSpecNode::Any || low == ContentSpecNode::Any_NS) return SchemaSymbols::fgATTVAL_TWOPOUNDANY;
        if (low == ContentSpecNode::Any_Other) return SchemaSymbols::fgATTVAL_TWOPOUNDOTHER;
        return name->getRawName();
    };
    for (unsigned int s = 0; s < fTransTableSize; ++s) {
        // The entries with a transition from s, in map order.
        XMLSize_t m = 0;
        // Returning false makes the walk visit every transition. Both arrays have room for the
        // whole map.
        forEachTransition(s, 0, [&](const XMLSize_t e, const unsigned int target) {
            decided.ents[m] = static_cast<unsigned int>(e);
            decided.targets[m] = target;
            ++m;
            return false;
        });
        for (XMLSize_t i = 0; i < m; ++i) {
            const XMLSize_t k = decided.ents[i];
            // Entries come in ascending order, so k is less than l and each pair is tested in one
            // order only.
            for (XMLSize_t j = i + 1; j < m; ++j) {
                const XMLSize_t l = decided.ents[j];
                if (decided.test(k, l)) continue;
                if (fIsMixed && (fElemMap[k]->getURI() == XMLElementDecl::fgPCDataElemId ||
                                 fElemMap[l]->getURI() == XMLElementDecl::fgPCDataElemId))
                    continue;
                // The answer depends on the two entries and not on the state, so a pair without
                // conflict is settled for the remaining states too.
                if (!TavrinElementWildcard::conflict(pGrammar, fElemMapType[k], fElemMap[k], fElemMapType[l],
                                                     fElemMap[l], &comparator)) {
                    decided.mark(k, l);
                    continue;
                }
                // If just one of the two entries stays in this state and the count is fixed, the
                // count itself decides: below it leaving is refused, and at it staying is refused.
                // The pair is not marked, because it may still conflict in another state.
                if (fCountingStates && fCountingStates[s]) {
                    const RepetitionBounds* const cs = fCountingStates[s];
                    const bool kBack = decided.targets[i] == s;
                    const bool lBack = decided.targets[j] == s;
                    if (kBack != lBack && cs->fMinOccurs == cs->fMaxOccurs) continue;
                }
                // Marked even when there is no validator to report to, so the pair is not examined
                // again.
                decided.mark(k, l);
                if (pValidator)
                    pValidator->emitError(XMLValid::ComplexTypeViolatesUniqueParticleAttribution, pComplexTypeName,
                                          displayName(fElemMap[k], fElemMapType[k]),
                                          displayName(fElemMap[l], fElemMapType[l]));
            }
        }
    }
}

}  // namespace tavrinc_3_3
