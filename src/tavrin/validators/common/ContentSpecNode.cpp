/*
 * Implements the tree from which content models are compiled: owning and copying nodes, writing
 * the tree as text, computing how many elements it allows, and storing and loading it. The work on
 * whole trees is done in loops over explicit stacks that hold nodes still to be handled. Ownership
 * is kept per child in the two adopt flags, so a child may be referenced from several places while
 * at most one parent deletes it. The flags are read by deleteChildren and by the child setters,
 * and loading sets them only after the child has been claimed from the engine.
 */
#include <tavrin/validators/common/ContentSpecNode.hpp>

#include <tavrin/framework/XMLBuffer.hpp>
#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/internal/XSerializeEngine.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/ValueVectorOf.hpp>

#include <climits>
#include <type_traits>

namespace tavrinc_3_3 {

namespace {

// The low four bits give the structural kind. ModelGroupSequence is 21, and 21 & 0x0f is 5, the
// value of Sequence; Any_NS_Choice (20) and ModelGroupChoice (36) both give 4, the value of
// Choice.
inline bool isGroupOf(const int type, const int kind) { return (type & 0x0f) == kind; }

// Lets totalRange compute in long long and store int results. A product past either end of the int
// range becomes INT_MAX or INT_MIN instead of wrapping round.
int clampToInt(const long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

// The enum has gaps, so a plain range check is not enough: 11 to 19, 25 to 35 and 37 are refused.
// Loading relies on this before it casts a stored int to NodeTypes, so a new enum value has to be
// added here as well.
bool ContentSpecNode::isValidNodeType(const int type) {
    return (type >= Leaf && type <= Loop) || type == Any_NS_Choice || type == ModelGroupSequence ||
           (type >= Any_Lax && type <= Any_NS_Lax) || type == ModelGroupChoice ||
           (type >= Any_Skip && type <= Any_NS_Skip);
}

// ---------------------------------------------------------------------------
//  Construction and destruction
// ---------------------------------------------------------------------------
ContentSpecNode::ContentSpecNode(MemoryManager* const manager)
    : fMemoryManager(manager), fElement(nullptr), fElementDecl(nullptr), fFirst(nullptr),
      fSecond(nullptr), fType(Leaf), fAdoptFirst(true), fAdoptSecond(true), fMinOccurs(1),
      fMaxOccurs(1) {}

// The name is copied, so the object passed in stays the caller's. A null name gives a leaf without
// an element.
ContentSpecNode::ContentSpecNode(QName* const toAdopt, MemoryManager* const manager)
    : ContentSpecNode(manager) {
    if (toAdopt) fElement = new (fMemoryManager) QName(*toAdopt);
}

ContentSpecNode::ContentSpecNode(QName* const toAdopt, const bool copyQName,
                                 MemoryManager* const manager)
    : ContentSpecNode(manager) {
    if (copyQName) {
        if (toAdopt) fElement = new (fMemoryManager) QName(*toAdopt);
    } else {
        // Here the node takes the pointer itself and its destructor deletes it, so the caller must
        // not delete it or hand it to a second node.
        fElement = toAdopt;
    }
}

ContentSpecNode::ContentSpecNode(XMLElementDecl* const elemDecl, MemoryManager* const manager)
    : ContentSpecNode(manager) {
    // The declaration is only referenced and is not deleted with the node. The name is a separate
    // copy, so a later change to the declaration's name does not reach this leaf.
    fElementDecl = elemDecl;
    if (elemDecl && elemDecl->getElementName())
        fElement = new (fMemoryManager) QName(*elemDecl->getElementName());
}

// The two adopt flags are independent. With adoptSecond false the second child must outlive this
// node, and some other owner has to delete it.
ContentSpecNode::ContentSpecNode(const NodeTypes type, ContentSpecNode* const firstToAdopt,
                                 ContentSpecNode* const secondToAdopt, const bool adoptFirst,
                                 const bool adoptSecond, MemoryManager* const manager)
    : fMemoryManager(manager), fElement(nullptr), fElementDecl(nullptr), fFirst(firstToAdopt),
      fSecond(secondToAdopt), fType(type), fAdoptFirst(adoptFirst), fAdoptSecond(adoptSecond),
      fMinOccurs(1), fMaxOccurs(1) {}

// Both adopt flags start as true whatever the source had, because the deep copy gives this node
// children of its own.
ContentSpecNode::ContentSpecNode(const ContentSpecNode& toCopy, ShallowTag)
    : XSerializable(toCopy), XMemory(toCopy), fMemoryManager(toCopy.fMemoryManager),
      fElement(nullptr), fElementDecl(toCopy.fElementDecl), fFirst(nullptr), fSecond(nullptr),
      fType(toCopy.fType), fAdoptFirst(true), fAdoptSecond(true), fMinOccurs(toCopy.fMinOccurs),
      fMaxOccurs(toCopy.fMaxOccurs) {
    if (toCopy.fElement) fElement = new (fMemoryManager) QName(*toCopy.fElement);
}

// The shallow constructor copies this node first, then the loop fills in the children level by
// level. A child that the source references three times is copied three times, so the copy can be
// much larger than the source in memory.
ContentSpecNode::ContentSpecNode(const ContentSpecNode& toCopy)
    : ContentSpecNode(toCopy, ShallowTag()) {
    // Pairs of (source, copy) whose children still have to be copied.
    struct Pending {
        const ContentSpecNode* src;
        ContentSpecNode* dst;
    };
    try {
        ValueVectorOf<Pending> work(16, fMemoryManager);
        work.addElement(Pending{&toCopy, this});
        while (work.size()) {
            // The pair is copied out before it is removed, because the additions below reuse or
            // move the vector's storage.
            const Pending cur = work.elementAt(work.size() - 1);
            work.removeLastElement();
            if (cur.src->fFirst) {
                // The new child is attached to its parent before its own children are queued, so
                // the nodes copied so far can be reached from this node.
                cur.dst->fFirst = new (fMemoryManager) ContentSpecNode(*cur.src->fFirst, ShallowTag());
                work.addElement(Pending{cur.src->fFirst, cur.dst->fFirst});
            }
            if (cur.src->fSecond) {
                cur.dst->fSecond = new (fMemoryManager) ContentSpecNode(*cur.src->fSecond, ShallowTag());
                work.addElement(Pending{cur.src->fSecond, cur.dst->fSecond});
            }
        }
    } catch (...) {
        deleteChildren();
        delete fElement;
        throw;
    }
}

ContentSpecNode::~ContentSpecNode() {
    deleteChildren();
    delete fElement;
}

// Deletes the adopted children and everything they adopt in turn. Children that are not adopted
// are simply forgotten, and both pointers end up null, so a second call does nothing.
void ContentSpecNode::deleteChildren() {
    ContentSpecNode* const first = fAdoptFirst ? fFirst : nullptr;
    ContentSpecNode* const second = fAdoptSecond ? fSecond : nullptr;
    fFirst = fSecond = nullptr;
    // This is also where the nested calls end: the loop below empties a node before deleting it,
    // so that node's destructor comes here with no children and returns without creating a stack.
    if (!first && !second) return;

    // Each node taken from the stack gives its adopted children to the
    // stack before it is deleted, so no destructor ever recurses.
    ValueVectorOf<ContentSpecNode*> toDelete(10, fMemoryManager);
    if (first) toDelete.addElement(first);
    if (second) toDelete.addElement(second);
    while (toDelete.size()) {
        ContentSpecNode* const node = toDelete.elementAt(toDelete.size() - 1);
        toDelete.removeLastElement();
        // Both children are detached, adopted or not, but only the adopted ones are put on the
        // stack. A shared child is therefore left to the node that owns it.
        ContentSpecNode* const nodeFirst = node->orphanFirst();
        ContentSpecNode* const nodeSecond = node->orphanSecond();
        if (nodeFirst && node->fAdoptFirst) toDelete.addElement(nodeFirst);
        if (nodeSecond && node->fAdoptSecond) toDelete.addElement(nodeSecond);
        delete node;
    }
}

// ---------------------------------------------------------------------------
//  Setters
// ---------------------------------------------------------------------------
void ContentSpecNode::setElement(QName* const toAdopt) {
    // The copy is made before the old name is deleted. This keeps the old name if copying throws,
    // and it allows the node's own element to be passed in.
    QName* const copy = toAdopt ? new (fMemoryManager) QName(*toAdopt) : nullptr;
    delete fElement;
    fElement = copy;
}

void ContentSpecNode::setFirst(ContentSpecNode* const toAdopt) {
    // Without this test, setting the current child again would delete the very node that is being
    // kept.
    if (fFirst == toAdopt) return;
    ContentSpecNode* const old = fFirst;
    fFirst = toAdopt;
    // The flag is not changed here, so it decides about the old child now and about the new one
    // later. Call setAdoptFirst afterwards if the new child is owned differently.
    if (fAdoptFirst) delete old;
}

void ContentSpecNode::setSecond(ContentSpecNode* const toAdopt) {
    if (fSecond == toAdopt) return;
    ContentSpecNode* const old = fSecond;
    fSecond = toAdopt;
    if (fAdoptSecond) delete old;
}

// The child is handed back undeleted and the adopt flag keeps its value. Whether the caller now
// has to delete the child depends on that flag.
ContentSpecNode* ContentSpecNode::orphanFirst() {
    ContentSpecNode* const ret = fFirst;
    fFirst = nullptr;
    return ret;
}

ContentSpecNode* ContentSpecNode::orphanSecond() {
    ContentSpecNode* const ret = fSecond;
    fSecond = nullptr;
    return ret;
}

// Only the node itself and the child directly under a zero-or-one are examined, so an all-group
// deeper in the tree gives false.
bool ContentSpecNode::hasAllContent() const {
    if (fType == All) return true;
    return fType == ZeroOrOne && fFirst && fFirst->fType == All;
}

// ---------------------------------------------------------------------------
//  Formatting
// ---------------------------------------------------------------------------
void ContentSpecNode::formatSpec(XMLBuffer& bufToFill) const {
    bufToFill.reset();

    // An item is either a node to write, with the type of its parent, or
    // one character still to be written.
    struct Item {
        const ContentSpecNode* node;
        int parentType;
        XMLCh ch;
    };
    // The stack returns the last item first, so parts are pushed in the reverse of the order in
    // which they are written. For a sequence of a and b, "(" is written at once, then ")", b, ","
    // and a are pushed, which gives (a,b).
    ValueVectorOf<Item> stack(16, fMemoryManager);

    // A model that is a single leaf has no group or operator to write parentheses, so they are
    // added here and at the end, giving (a).
    const bool wrapTop = fType == Leaf;
    if (wrapTop) bufToFill.append(u'(');
    stack.addElement(Item{this, -1, 0});

    while (stack.size()) {
        const Item item = stack.elementAt(stack.size() - 1);
        stack.removeLastElement();
        if (!item.node) {
            bufToFill.append(item.ch);
            continue;
        }
        const ContentSpecNode* const node = item.node;
        const int type = node->fType;
        const int parent = item.parentType;
        // Zero stands both for a missing child and for a leaf, since Leaf is 0.
        const int firstType = node->fFirst ? node->fFirst->fType : 0;

        if (type == Leaf) {
            if (node->fElement) {
                // The text placeholder is recognised by its reserved URI id and written with the
                // fixed name instead of the leaf's own raw name.
                if (node->fElement->getURI() == XMLElementDecl::fgPCDataElemId)
                    bufToFill.append(XMLElementDecl::fgPCDataElemName);
                else
                    bufToFill.append(node->fElement->getRawName());
            }
            // Occurrence bounds are reduced to the three DTD signs, so numbers are lost: 0 to 5
            // becomes *, 1 to 3 becomes +, and bounds that fit no sign, such as 2 to 4, write
            // nothing.
            const int min = node->fMinOccurs;
            const int max = node->fMaxOccurs;
            if (min == 0 && (max == -1 || max >= 2))
                bufToFill.append(u'*');
            else if (min == 0 && max == 1)
                bufToFill.append(u'?');
            else if (min == 1 && (max == -1 || max > 1))
                bufToFill.append(u'+');
        } else if (type == ZeroOrOne || type == ZeroOrMore || type == OneOrMore) {
            const bool parens = (firstType != 0 && parent != -1) || (firstType == 0 && parent == -1);
            const XMLCh suffix = type == ZeroOrOne ? u'?' : (type == ZeroOrMore ? u'*' : u'+');
            if (parens) bufToFill.append(u'(');
            // The suffix is pushed first because it has to come out last. For zero-or-more over
            // leaf a at the top, "(" is written and *, ) and a are pushed, giving (a)*.
            stack.addElement(Item{nullptr, 0, suffix});
            if (parens) stack.addElement(Item{nullptr, 0, u')'});
            if (node->fFirst) stack.addElement(Item{node->fFirst, type, 0});
        } else if (isGroupOf(type, Choice) || isGroupOf(type, Sequence)) {
            // A group inside a group of the same kind needs no parentheses, so nested sequences
            // come out flat as a,b,c. The top has parent type -1, whose low bits are 15 and match
            // no group, so a top group is enclosed.
            const bool parens = (parent & 0x0f) != (type & 0x0f);
            if (parens) {
                bufToFill.append(u'(');
                stack.addElement(Item{nullptr, 0, u')'});
            }
            if (node->fSecond) {
                stack.addElement(Item{node->fSecond, type, 0});
                stack.addElement(Item{nullptr, 0, isGroupOf(type, Choice) ? u'|' : u','});
            }
            if (node->fFirst) stack.addElement(Item{node->fFirst, type, 0});
        } else if (type == All) {
            const bool wrap = (parent & 0x0f) != (type & 0x0f);
            if (wrap) {
                bufToFill.append(u"All(");
                stack.addElement(Item{nullptr, 0, u')'});
            }
            if (node->fSecond) stack.addElement(Item{node->fSecond, type, 0});
            stack.addElement(Item{nullptr, 0, u','});
            if (node->fFirst) stack.addElement(Item{node->fFirst, type, 0});
        }
        // Wildcards and the other node types write nothing.
    }

    if (wrapTop) bufToFill.append(u')');
}

// ---------------------------------------------------------------------------
//  Total ranges
// ---------------------------------------------------------------------------
namespace {

// Evaluates the total range bottom-up with an explicit stack; forMax selects
// the maximum's rules. Products beyond int saturate.
int totalRange(const ContentSpecNode* const root, const bool forMax, MemoryManager* const manager) {
    struct Frame {
        const ContentSpecNode* node;
        bool expanded;
    };
    // A group is visited twice: first to queue its children, then, with expanded set, to combine
    // the results they left. Take a sequence with maximum 2 over a leaf with maximum 1 and a
    // choice of leaves with maxima 3 and 1: the choice gives 3, the sequence (1 + 3) * 2 = 8.
    ValueVectorOf<Frame> work(16, manager);
    ValueVectorOf<int> results(16, manager);
    work.addElement(Frame{root, false});

    while (work.size()) {
        const Frame fr = work.elementAt(work.size() - 1);
        work.removeLastElement();
        const ContentSpecNode* const node = fr.node;
        const int type = node->getType();
        const bool isChoice = isGroupOf(type, ContentSpecNode::Choice);
        const bool isGroup = isChoice || isGroupOf(type, ContentSpecNode::Sequence) || type == ContentSpecNode::All;
        const int own = forMax ? node->getMaxOccurs() : node->getMinOccurs();

        // An unbounded node makes the total unbounded, so its children are not even visited. This
        // test also keeps -1 out of the arithmetic below.
        if (forMax && own == -1) {
            results.addElement(-1);
            continue;
        }
        // A node that is not a group counts with its own bound alone, and no child of it is looked
        // at.
        if (!isGroup) {
            results.addElement(own);
            continue;
        }
        if (!node->getFirst()) {
            results.addElement(0);
            continue;
        }
        if (!fr.expanded) {
            work.addElement(Frame{node, true});
            // The first child is pushed last and so is evaluated first, which leaves the second
            // child's result on top when the group is visited again.
            if (node->getSecond()) work.addElement(Frame{node->getSecond(), false});
            work.addElement(Frame{node->getFirst(), false});
            continue;
        }
        const bool hasSecond = node->getSecond() != nullptr;
        int second = 0;
        if (hasSecond) {
            second = results.elementAt(results.size() - 1);
            results.removeLastElement();
        }
        const int first = results.elementAt(results.size() - 1);
        results.removeLastElement();

        // The -1 of a child is a mark and not a number; in a sum or comparison it would make the
        // maximum smaller instead of unbounded.
        if (forMax && (first == -1 || (hasSecond && second == -1))) {
            results.addElement(-1);
            continue;
        }
        long long sum = first;
        // A choice takes the larger child for the maximum and the smaller one for the minimum,
        // while sequences and all-groups add both. A group with one child passes that child's
        // value on.
        if (hasSecond) {
            if (isChoice)
                sum = forMax ? (first > second ? first : second) : (first < second ? first : second);
            else
                sum = static_cast<long long>(first) + second;
        }
        // The group's own bound multiplies the combined value. The sum is held in long long
        // because two int values can already exceed int.
        results.addElement(clampToInt(static_cast<long long>(own) * sum));
    }
    return results.elementAt(0);
}

}  // namespace

int ContentSpecNode::getMinTotalRange() const { return totalRange(this, false, fMemoryManager); }

int ContentSpecNode::getMaxTotalRange() const { return totalRange(this, true, fMemoryManager); }

// ---------------------------------------------------------------------------
//  Serialization
// ---------------------------------------------------------------------------
namespace {

// The element name is stored as an object when names are serializable;
// otherwise its parts (a presence flag, prefix, local part, URI id) are
// written in place.
template <class Name>
void storeElementName(XSerializeEngine& serEng, Name* const name) {
    // The form is chosen at compile time from the name class, and loadElementName makes the same
    // test. A stream has to be read by a build in which that test has the same result.
    if constexpr (std::is_base_of<XSerializable, Name>::value) {
        serEng.write(name);
    } else {
        serEng << (name != nullptr);
        if (!name) return;
        serEng.writeString(name->getPrefix());
        serEng.writeString(name->getLocalPart());
        serEng << name->getURI();
    }
}

// The second parameter serves only to deduce the name class; its value is not read.
template <class Name>
Name* loadElementName(XSerializeEngine& serEng, Name* const, MemoryManager* const manager) {
    if constexpr (std::is_base_of<XSerializable, Name>::value) {
        return static_cast<Name*>(serEng.read(&Name::classQName));
    } else {
        bool present = false;
        serEng >> present;
        if (!present) return nullptr;
        // The strings come from the engine's memory manager.
        MemoryManager* const strings = serEng.getMemoryManager();
        XMLCh* prefix = nullptr;
        XMLCh* local = nullptr;
        // The two strings are temporaries of this function. They are released after the name has
        // been built and also when reading or building throws.
        auto release = [&]() {
            if (prefix) strings->deallocate(prefix);
            if (local) strings->deallocate(local);
        };
        unsigned int uri = 0;
        Name* result = nullptr;
        try {
            serEng.readString(prefix);
            serEng.readString(local);
            serEng >> uri;
            // A string that was read as null becomes an empty one here, so null and empty parts
            // are no longer told apart after loading.
            result = new (manager) Name(prefix ? prefix : u"", local ? local : u"", uri, manager);
        } catch (...) {
            release();
            throw;
        }
        release();
        return result;
    }
}

}  // namespace

TAVRIN_IMPLEMENT_SERIALIZABLE(ContentSpecNode)

void ContentSpecNode::serialize(XSerializeEngine& serEng) {
    // The stream has no field tags, so the order is the format: name, declaration, first child,
    // second child, type, the two adopt flags, then the minimum and maximum. The loading half
    // below has to read in exactly this order.
    if (serEng.isStoring()) {
        storeElementName(serEng, fElement);
        XMLElementDecl::storeElementDecl(serEng, fElementDecl);
        serEng.write(fFirst);
        serEng.write(fSecond);
        serEng << static_cast<int>(fType);
        serEng << fAdoptFirst;
        serEng << fAdoptSecond;
        serEng << fMinOccurs;
        serEng << fMaxOccurs;
        return;
    }

    // Nothing is owned until the adopt flags say so.
    fAdoptFirst = false;
    fAdoptSecond = false;
    fElement = loadElementName(serEng, fElement, fMemoryManager);
    fElementDecl = XMLElementDecl::loadElementDecl(serEng);
    fFirst = static_cast<ContentSpecNode*>(serEng.readShared(&ContentSpecNode::classContentSpecNode));
    // A child that is still being loaded would close a cycle.
    if (fFirst && serEng.isInProgress(fFirst)) serEng.throwCorrupt("content model cycle", 0);
    fSecond = static_cast<ContentSpecNode*>(serEng.readShared(&ContentSpecNode::classContentSpecNode));
    if (fSecond && serEng.isInProgress(fSecond)) serEng.throwCorrupt("content model cycle", 0);
    int type = 0;
    serEng >> type;
    // The number comes from the stream, so it is checked before the cast; the other methods branch
    // on the type and expect a listed value.
    if (!isValidNodeType(type)) serEng.throwCorrupt("content model node type", static_cast<XMLUInt32>(type));
    fType = static_cast<NodeTypes>(type);
    bool adoptFirst = false;
    bool adoptSecond = false;
    serEng >> adoptFirst;
    serEng >> adoptSecond;
    // The flag becomes true only after the claim has returned. If the claim throws, this node does
    // not own the child and its destructor will leave it alone.
    if (adoptFirst && fFirst) {
        serEng.claimObject(fFirst);
        fAdoptFirst = true;
    }
    if (adoptSecond && fSecond) {
        serEng.claimObject(fSecond);
        fAdoptSecond = true;
    }
    // For a null child the stored flag is kept too, so a child set later is treated as it would
    // have been in the stored node.
    fAdoptFirst = adoptFirst;
    fAdoptSecond = adoptSecond;
    serEng >> fMinOccurs;
    serEng >> fMaxOccurs;
}

}  // namespace tavrinc_3_3
