/*
 * Exercises the containers that hold pointers: how they grow, shift and report errors and, above
 * all, who deletes an element. Containers and heap elements take their memory from a
 * CountingManager, and where deletions matter each Counted is given a deaths counter, so a step
 * can be checked by comparing numbers. Ownership tests put the container in an inner block, so its
 * destructor has already run when the final deaths and mm.outstanding() are compared. The manager
 * is declared before the containers, since they give memory back to it on destruction.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/RefVectorOf.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/BaseRefVectorEnumerator.hpp>
#include <tavrin/util/RefStackOf.hpp>
#include <tavrin/util/RefArrayOf.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/EmptyStackException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>

#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

// Copies the fValue of each element in index order, so a whole vector can be compared with a
// literal list. The pointers stay owned by whoever owned them before.
std::vector<int> values(const BaseRefVectorOf<Counted>& v) {
    std::vector<int> out;
    for (XMLSize_t i = 0; i < v.size(); ++i) out.push_back(v.elementAt(i)->fValue);
    return out;
}

// Duplicates a zero-terminated string into memory from mm. The result must go back to the same
// manager, either by an explicit deallocate or by a vector that adopts it.
XMLCh* copyOf(const XMLCh* s, MemoryManager* mm) {
    XMLSize_t n = 0;
    while (s[n]) ++n;
    // One unit more than the length leaves room for the terminator: "one" has n = 3, so 4 units
    // are requested. The size passed is in bytes, hence the sizeof.
    XMLCh* out = static_cast<XMLCh*>(mm->allocate((n + 1) * sizeof(XMLCh)));
    // The loop runs to n inclusive, so the terminating zero is copied too.
    for (XMLSize_t i = 0; i <= n; ++i) out[i] = s[i];
    return out;
}

}  // namespace

TEST(RefVectorOf, GrowsByHalfTheCapacity) {
    CountingManager mm;
    RefVectorOf<Counted> v(4, true, &mm);
    EXPECT_EQ(4u, v.curCapacity());
    EXPECT_EQ(0u, v.size());
    // Capacity after each append. A full vector grows by half, rounded down: 4 + 2 = 6 at the
    // fifth append, 6 + 3 = 9 at the seventh, 9 + 4 = 13 at the tenth.
    const XMLSize_t capAfter[] = {4, 4, 4, 4, 6, 6, 9, 9, 9, 13};
    for (int i = 0; i < 10; ++i) {
        v.addElement(new (&mm) Counted(i, nullptr));
        EXPECT_EQ(capAfter[i], v.curCapacity()) << "after append " << i + 1;
    }
    v.ensureExtraCapacity(3);  // 13 covers 10 + 3
    EXPECT_EQ(13u, v.curCapacity());
    v.ensureExtraCapacity(20);  // 30 > 13 + 6
    EXPECT_EQ(30u, v.curCapacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), values(v));

    // Half of a zero capacity is still zero, so growth must fall back to the room actually needed,
    // which is 1 here.
    RefVectorOf<Counted> empty(0, true, &mm);
    empty.addElement(new (&mm) Counted(1, nullptr));
    EXPECT_EQ(1u, empty.curCapacity());
}

// Follows one adopting vector through its edits. Removing or replacing an element deletes it,
// while orphaning hands it to the caller alive; deaths is compared after each such step to tell
// the two apart.
TEST(RefVectorOf, InsertRemoveOrphanAndSetKeepOrderAndOwnership) {
    CountingManager mm;
    int deaths = 0;
    {
        RefVectorOf<Counted> v(2, true, &mm);
        for (int i : {10, 20, 30}) v.addElement(new (&mm) Counted(i, &deaths));
        // Inserting at 0 shifts every element up, and inserting at 3 then shifts only the tail: 5,
        // 10, 20, 30 becomes 5, 10, 20, 25, 30.
        v.insertElementAt(new (&mm) Counted(5, &deaths), 0);
        v.insertElementAt(new (&mm) Counted(25, &deaths), 3);
        v.insertElementAt(new (&mm) Counted(40, &deaths), v.size());  // index == size appends
        EXPECT_EQ((std::vector<int>{5, 10, 20, 25, 30, 40}), values(v));

        v.removeElementAt(1);
        EXPECT_EQ(1, deaths);
        // The vector drops the pointer without deleting it, so deaths stays at 1 and the test has
        // to delete the orphan itself.
        Counted* orphan = v.orphanElementAt(0);
        EXPECT_EQ(5, orphan->fValue);
        EXPECT_EQ(1, deaths);
        EXPECT_EQ((std::vector<int>{20, 25, 30, 40}), values(v));
        // The orphan is still alive here, so its address cannot have been reused by another
        // element and the lookup is meaningful.
        EXPECT_FALSE(v.containsElement(orphan));
        EXPECT_TRUE(v.containsElement(v.elementAt(2)));
        delete orphan;
        EXPECT_EQ(2, deaths);

        // Replacing deletes the old occupant, the element with value 20, which is the third death.
        v.setElementAt(new (&mm) Counted(21, &deaths), 0);
        EXPECT_EQ(3, deaths);
        Counted* same = v.elementAt(0);
        v.setElementAt(same, 0);  // storing the element already there deletes nothing
        EXPECT_EQ(3, deaths);
        EXPECT_EQ(21, v.elementAt(0)->fValue);

        v.removeLastElement();
        EXPECT_EQ(4, deaths);
        EXPECT_EQ((std::vector<int>{21, 25, 30}), values(v));
    }
    // Four elements died inside the block; the vector's destructor deletes the remaining 21, 25
    // and 30, giving 7.
    EXPECT_EQ(7, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

// With adoption off, the elements may be stack objects, as here, and the same pointer may be
// stored twice. Each path that would delete in an adopting vector is taken once, including
// destruction with an element still stored.
TEST(RefVectorOf, NonAdoptingVectorNeverDeletes) {
    CountingManager mm;
    int deaths = 0;
    Counted a(1, &deaths), b(2, &deaths);
    {
        RefVectorOf<Counted> v(1, false, &mm);
        v.addElement(&a);
        v.addElement(&b);
        v.setElementAt(&b, 0);
        v.removeElementAt(0);
        v.removeLastElement();
        v.addElement(&a);
        v.removeAllElements();
        EXPECT_EQ(0u, v.size());
        v.addElement(&b);
    }
    // a and b are still in scope, so a nonzero count could only come from the vector deleting
    // them.
    EXPECT_EQ(0, deaths);
}

// cleanup deletes the elements, and reinitialize then makes the vector usable again at its
// constructed capacity of 3, although five appends had made it grow. removeAllElements, by
// contrast, empties the vector and keeps it ready for use.
TEST(RefVectorOf, CleanupAndReinitialize) {
    CountingManager mm;
    int deaths = 0;
    RefVectorOf<Counted> v(3, true, &mm);
    for (int i = 0; i < 5; ++i) v.addElement(new (&mm) Counted(i, &deaths));
    v.cleanup();
    EXPECT_EQ(5, deaths);
    v.reinitialize();
    EXPECT_EQ(3u, v.curCapacity());
    EXPECT_EQ(0u, v.size());
    v.addElement(new (&mm) Counted(9, &deaths));
    v.removeAllElements();
    EXPECT_EQ(6, deaths);
    EXPECT_EQ(3u, v.curCapacity());
}

// The limit is the size, not the capacity: with one element in room for four, index 1 is already
// refused. Insertion also accepts index == size, so its first bad index is 2. Passing nullptr to
// the refused calls leaves no element without an owner.
TEST(RefVectorOf, BoundsErrors) {
    CountingManager mm;
    RefVectorOf<Counted> v(4, true, &mm);
    v.addElement(new (&mm) Counted(1, nullptr));
    const auto code = XMLExcepts::IndexBeyondVectorBounds;
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.elementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.setElementAt(nullptr, 1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.removeElementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.orphanElementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.insertElementAt(nullptr, 2); }));
    EXPECT_EQ(1u, v.size());
    RefVectorOf<Counted> empty(0, true, &mm);
    empty.removeLastElement();  // nothing to remove
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { empty.elementAt(0); }));
}

// Repeats the ownership checks for raw arrays, which have no destructor to count. The evidence is
// mm.outstanding(): a replaced, removed or leftover string that was not returned to the manager
// would keep it above zero.
TEST(RefArrayVectorOf, FreesOwnedArraysThroughTheManager) {
    CountingManager mm;
    {
        RefArrayVectorOf<XMLCh> v(1, true, &mm);
        v.addElement(copyOf(u"one", &mm));
        v.addElement(copyOf(u"two", &mm));
        v.addElement(copyOf(u"three", &mm));
        EXPECT_EQ(str(u"two"), str(v.elementAt(1)));
        v.setElementAt(copyOf(u"deux", &mm), 1);
        // Stores the pointer that is already in the slot. It must not be freed first, because
        // "deux" is read back two steps later.
        v.setElementAt(v.elementAt(1), 1);
        v.removeElementAt(0);
        // After "one" is removed, "deux" sits at index 0. Orphaning makes the test responsible for
        // it, so it is returned to mm by hand.
        XMLCh* mine = v.orphanElementAt(0);
        EXPECT_EQ(str(u"deux"), str(mine));
        mm.deallocate(mine);
        v.addElement(copyOf(u"four", &mm));
        v.removeLastElement();
        v.addElement(copyOf(u"five", &mm));
        EXPECT_EQ(2u, v.size());
        v.cleanup();
        v.reinitialize();
        v.addElement(copyOf(u"six", &mm));
        v.insertElementAt(copyOf(u"zero", &mm), 0);
        v.removeAllElements();
        v.addElement(copyOf(u"seven", &mm));
    }
    EXPECT_EQ(0u, mm.outstanding());

    // text is a local array that never came from mm, so a non-adopting vector has to leave it
    // alone.
    RefArrayVectorOf<XMLCh> plain(2, false, &mm);
    XMLCh text[] = u"kept";
    plain.addElement(text);
    plain.removeAllElements();
    EXPECT_EQ(str(u"kept"), str(text));
}

TEST(BaseRefVectorEnumerator, VisitsIndexesInOrder) {
    CountingManager mm;
    auto* v = new (&mm) RefVectorOf<Counted>(2, true, &mm);
    int deaths = 0;
    for (int i : {3, 1, 2}) v->addElement(new (&mm) Counted(i, &deaths));
    BaseRefVectorEnumerator<Counted>* en = new (&mm) BaseRefVectorEnumerator<Counted>(v, true, &mm);
    std::vector<int> seen;
    while (en->hasMoreElements()) seen.push_back(en->nextElement().fValue);
    EXPECT_EQ((std::vector<int>{3, 1, 2}), seen);
    EXPECT_EQ(3u, en->size());
    // Running past the end throws instead of returning a reference to nothing. The enumerator
    // stays usable, and Reset takes it back to index 0.
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en->nextElement(); }));
    en->Reset();
    EXPECT_EQ(3, en->nextElement().fValue);
    delete en;  // adopting: deletes the vector and its elements
    EXPECT_EQ(3, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

// pop and popAt pass ownership to the caller, whereas removeElementAt and removeAllElements
// delete. Deaths therefore rise at the explicit deletes of 4 and 2 and at the stack's own removals
// of 1, 3 and 5.
TEST(RefStackOf, PushPopPeekAndDepthIndexes) {
    CountingManager mm;
    int deaths = 0;
    {
        RefStackOf<Counted> s(2, true, &mm);
        EXPECT_TRUE(s.isEmpty());
        for (int i : {1, 2, 3, 4}) s.push(new (&mm) Counted(i, &deaths));
        EXPECT_EQ(4u, s.size());
        EXPECT_EQ(4, s.peek()->fValue);
        EXPECT_EQ(1, s.elementAt(0)->fValue);  // depth counts from the bottom
        EXPECT_EQ(3, s.elementAt(2)->fValue);
        Counted* top = s.pop();
        EXPECT_EQ(4, top->fValue);
        EXPECT_EQ(0, deaths);
        delete top;
        s.removeElementAt(0);
        EXPECT_EQ(2, deaths);
        // Value 1 has left the bottom, so index 0 now names 2, and 3 is left as the top.
        Counted* mid = s.popAt(0);
        EXPECT_EQ(2, mid->fValue);
        delete mid;
        EXPECT_EQ(1u, s.size());
        EXPECT_EQ(3, s.peek()->fValue);
        s.push(new (&mm) Counted(5, &deaths));
        s.removeAllElements();
        EXPECT_EQ(5, deaths);
        EXPECT_TRUE(s.empty());
        s.push(new (&mm) Counted(6, &deaths));
    }
    EXPECT_EQ(6, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

// An empty stack and a bad index have separate error codes. Refused calls leave the single element
// in place.
TEST(RefStackOf, Errors) {
    CountingManager mm;
    RefStackOf<Counted> s(1, true, &mm);
    EXPECT_EQ(XMLExcepts::EmptyStack, codeOf<EmptyStackException>([&] { s.pop(); }));
    EXPECT_EQ(XMLExcepts::EmptyStack, codeOf<EmptyStackException>([&] { s.peek(); }));
    s.push(new (&mm) Counted(1, nullptr));
    EXPECT_EQ(XMLExcepts::IndexPastTopStack, codeOf<ArrayIndexOutOfBoundsException>([&] { s.elementAt(1); }));
    EXPECT_EQ(XMLExcepts::IndexPastTopStack, codeOf<ArrayIndexOutOfBoundsException>([&] { s.removeElementAt(1); }));
    EXPECT_EQ(XMLExcepts::IndexPastTopStack, codeOf<ArrayIndexOutOfBoundsException>([&] { s.popAt(5); }));
    EXPECT_EQ(1u, s.size());
}

// This array only refers to its elements: a and b live on the stack, outlast it and must not be
// deleted. Slots start as null, both those from construction and those added by resize.
TEST(RefArrayOf, IndexingResizeAndBounds) {
    CountingManager mm;
    int deaths = 0;
    Counted a(1, &deaths), b(2, &deaths);
    {
        RefArrayOf<Counted> arr(3, &mm);
        EXPECT_EQ(3u, arr.size());
        for (XMLSize_t i = 0; i < 3; ++i) EXPECT_EQ(nullptr, arr[i]);
        arr[0] = &a;
        arr[2] = &b;
        const RefArrayOf<Counted>& view = arr;
        EXPECT_EQ(&b, view[2]);
        // The const and the non-const subscript operators are separate overloads, so each gets its
        // own bounds check.
        EXPECT_EQ(XMLExcepts::IndexBeyondArrayBounds, codeOf<ArrayIndexOutOfBoundsException>([&] { arr[3]; }));
        EXPECT_EQ(XMLExcepts::IndexBeyondArrayBounds, codeOf<ArrayIndexOutOfBoundsException>([&] { view[7]; }));
        arr.resize(5);
        EXPECT_EQ(5u, arr.size());
        EXPECT_EQ(&a, arr[0]);
        EXPECT_EQ(&b, arr[2]);
        EXPECT_EQ(nullptr, arr[4]);
        // Shrinking is refused, and the array keeps its 5 slots.
        EXPECT_EQ(XMLExcepts::NewArraySizeLessThanOld, codeOf<IllegalArgumentException>([&] { arr.resize(2); }));
        EXPECT_EQ(5u, arr.size());
        RefArrayOf<Counted> none(0, &mm);
        EXPECT_EQ(XMLExcepts::IndexBeyondArrayBounds, codeOf<ArrayIndexOutOfBoundsException>([&] { none[0]; }));
        none.resize(1);
        EXPECT_EQ(nullptr, none[0]);
    }
    EXPECT_EQ(0, deaths);  // never owned
    EXPECT_EQ(0u, mm.outstanding());
}
