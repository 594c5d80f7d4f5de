/*
 * Exercises the vector and the stack that hold elements by value. Capacity, editing and bounds are
 * checked with plain integers, and a value type that counts its live instances then shows when
 * element destructors run. Growth is computed from the number of elements in use, and because
 * elements are copied between buffers, the live count also reveals copies that were not destroyed.
 * A CountingManager confirms that the buffers themselves are returned.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/ValueVectorOf.hpp>
#include <tavrin/util/ValueStackOf.hpp>
#include <tavrin/util/ArrayIndexOutOfBoundsException.hpp>
#include <tavrin/util/EmptyStackException.hpp>

#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

// Relies on the elements being contiguous from rawData(); the result is a copy that later edits of
// v do not affect.
std::vector<int> contents(const ValueVectorOf<int>& v) {
    return std::vector<int>(v.rawData(), v.rawData() + v.size());
}

// Value that counts live instances, to check destructor handling.
struct Tracked {
    explicit Tracked(int v = 0) : fValue(v) { ++fgLive; }
    Tracked(const Tracked& o) : fValue(o.fValue) { ++fgLive; }
    Tracked& operator=(const Tracked& o) { fValue = o.fValue; return *this; }
    ~Tracked() { --fgLive; }
    bool operator==(const Tracked& o) const { return fValue == o.fValue; }
    int fValue;
    static int fgLive;
};
int Tracked::fgLive = 0;

}  // namespace

// A full vector grows to the larger of the size needed and 1.25 times the current size, rounded
// down. For small sizes the first wins: from 5 elements, 6 against 6.25 gives 6, so the capacity
// climbs one at a time to 8.
TEST(ValueVectorOf, GrowsFromTheCurrentSize) {
    CountingManager mm;
    ValueVectorOf<int> v(4, &mm);
    for (int i = 0; i < 4; ++i) v.addElement(i);
    EXPECT_EQ(4u, v.curCapacity());
    v.addElement(4);  // larger of 5 and 4 * 1.25
    EXPECT_EQ(5u, v.curCapacity());
    for (int i = 5; i < 8; ++i) v.addElement(i);
    EXPECT_EQ(8u, v.curCapacity());
    v.addElement(8);  // larger of 9 and 8 * 1.25 = 10
    EXPECT_EQ(10u, v.curCapacity());
    v.ensureExtraCapacity(5);  // 14 > 9 * 1.25
    EXPECT_EQ(14u, v.curCapacity());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), contents(v));

    // A zero capacity allocates no buffer, and the first append must create one with room for 1.
    ValueVectorOf<int> empty(0, &mm);
    EXPECT_EQ(nullptr, empty.rawData());
    empty.addElement(7);
    EXPECT_EQ(1u, empty.curCapacity());
}

TEST(ValueVectorOf, EditingOperations) {
    CountingManager mm;
    ValueVectorOf<int> v(2, &mm);
    v.addElement(10);
    v.addElement(30);
    v.insertElementAt(20, 1);
    v.insertElementAt(0, 0);
    v.insertElementAt(40, 4);  // index == size appends
    EXPECT_EQ((std::vector<int>{0, 10, 20, 30, 40}), contents(v));
    // The orphaned value is returned by copy, and the gap closes: 0, 10, 30, 40 remain.
    EXPECT_EQ(20, v.orphanElementAt(2));
    v.removeElementAt(0);
    EXPECT_EQ((std::vector<int>{10, 30, 40}), contents(v));
    v.setElementAt(31, 1);
    v.elementAt(2) = 41;
    EXPECT_EQ((std::vector<int>{10, 31, 41}), contents(v));
    EXPECT_TRUE(v.containsElement(31));
    // The second argument is the index where the search starts, so the 10 at index 0 is passed
    // over.
    EXPECT_FALSE(v.containsElement(10, 1));
    v.removeLastElement();
    EXPECT_EQ(2u, v.size());
    // Adding a value that lives in the vector while the storage grows.
    while (v.size() < v.curCapacity()) v.addElement(5);
    // The argument is a reference into the buffer that this call has to replace. The value must be
    // taken before the old storage is given up, or the last element would not read 10.
    v.addElement(v.elementAt(0));
    EXPECT_EQ(10, v.elementAt(v.size() - 1));
    v.removeAllElements();
    EXPECT_EQ(0u, v.size());
}

// Access stops at the size even though there is room for four, while insertion still allows index
// 1 and first fails at 2.
TEST(ValueVectorOf, BoundsErrors) {
    CountingManager mm;
    ValueVectorOf<int> v(4, &mm);
    v.addElement(1);
    const auto code = XMLExcepts::IndexBeyondVectorBounds;
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.elementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.setElementAt(3, 1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.removeElementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.orphanElementAt(1); }));
    EXPECT_EQ(code, codeOf<ArrayIndexOutOfBoundsException>([&] { v.insertElementAt(3, 2); }));
    EXPECT_EQ((std::vector<int>{1}), contents(v));
}

// The third constructor argument decides whether the vector runs element destructors. With true,
// the live count must match the size after each step; with false, dropped elements stay counted
// although the buffer is still freed.
TEST(ValueVectorOf, DestructorsRunOnlyWhenAsked) {
    CountingManager mm;
    Tracked::fgLive = 0;
    {
        ValueVectorOf<Tracked> v(1, &mm, true);
        for (int i = 0; i < 6; ++i) v.addElement(Tracked(i));
        // Starting from capacity 1, the appends force repeated reallocation. A count of exactly 6
        // means the copies left in old buffers, and the temporaries, were all destroyed.
        EXPECT_EQ(6, Tracked::fgLive);
        v.insertElementAt(Tracked(9), 2);
        EXPECT_EQ(7, Tracked::fgLive);
        v.removeElementAt(0);
        EXPECT_EQ(Tracked(1).fValue, v.elementAt(0).fValue);
        EXPECT_EQ(6, Tracked::fgLive);
        { Tracked t = v.orphanElementAt(0); }
        EXPECT_EQ(5, Tracked::fgLive);
        v.removeLastElement();
        EXPECT_EQ(4, Tracked::fgLive);
        EXPECT_TRUE(v.containsElement(Tracked(9)));
    }
    EXPECT_EQ(0, Tracked::fgLive);

    Tracked::fgLive = 0;
    {
        ValueVectorOf<Tracked> v(8, &mm, false);
        for (int i = 0; i < 3; ++i) v.addElement(Tracked(i));
        v.removeAllElements();
    }
    EXPECT_EQ(3, Tracked::fgLive);  // dropped without destruction, as requested
    EXPECT_EQ(0u, mm.outstanding());
}

// The top is the highest index and index 0 the bottom. Removing 10 from the bottom shifts the rest
// down to 20, 30, 40, so index 3 becomes the first one past the top.
TEST(ValueStackOf, PushPopPeekAndErrors) {
    CountingManager mm;
    ValueStackOf<unsigned> s(2, &mm);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(XMLExcepts::EmptyStack, codeOf<EmptyStackException>([&] { s.pop(); }));
    EXPECT_EQ(XMLExcepts::EmptyStack, codeOf<EmptyStackException>([&] { s.peek(); }));
    for (unsigned i = 1; i <= 5; ++i) s.push(i * 10);
    EXPECT_EQ(5u, s.size());
    EXPECT_EQ(50u, s.peek());
    EXPECT_EQ(10u, s.elementAt(0));
    EXPECT_EQ(50u, s.pop());
    EXPECT_EQ(40u, s.peek());
    s.removeElementAt(0);
    EXPECT_EQ(20u, s.elementAt(0));
    EXPECT_EQ(XMLExcepts::IndexPastTopStack, codeOf<ArrayIndexOutOfBoundsException>([&] { s.elementAt(3); }));
    EXPECT_EQ(XMLExcepts::IndexPastTopStack,
              codeOf<ArrayIndexOutOfBoundsException>([&] { s.removeElementAt(3); }));
    EXPECT_EQ(3u, s.size());
    s.removeAllElements();
    EXPECT_TRUE(s.empty());
}
