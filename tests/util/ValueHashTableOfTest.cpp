/*
 * Exercises the hash table that stores values, together with its enumerator. Order, replacement,
 * rehashing and error codes are checked with string keys, then pointer keys are combined with
 * values that own memory. Enumeration follows the buckets, so the order in which keys come out
 * shows where entries sit in the table. An enumerator can borrow its table or adopt it, and the
 * last test checks that adoption returns all manager memory.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/ValueHashTableOf.hpp>
#include <tavrin/util/ValueHashTableOfEnumerator.hpp>
#include <tavrin/util/PtrHasher.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>

#include <string>
#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

// Lists the keys in enumeration order. Passing false leaves the table with the caller, so it
// survives the local enumerator.
std::vector<std::u16string> keysOf(ValueHashTableOf<int>& table, MemoryManager* mm) {
    std::vector<std::u16string> out;
    ValueHashTableOfEnumerator<int> en(&table, false, mm);
    while (en.hasMoreElements()) out.push_back(str(static_cast<const XMLCh*>(en.nextElementKey())));
    return out;
}

}  // namespace

TEST(ValueHashTableOf, PutGetReplaceAndRehash) {
    CountingManager mm;
    ValueHashTableOf<int> table(4, &mm);
    // 'a' (97) and U+0085 (133) share bucket 1 of 4 and bucket 7 of 9.
    table.put(u"a", 1);
    table.put(u"\u0085", 2);
    table.put(u"b", 3);
    EXPECT_EQ(4u, table.getHashModulus());
    // A new entry goes to the front of its bucket, so U+0085 comes before the older 'a'. 'b' (98)
    // follows in bucket 2.
    EXPECT_EQ((std::vector<std::u16string>{u"\u0085", u"a", u"b"}), keysOf(table, &mm));
    table.put(u"c", 4);  // count 3 >= 3: rehash to 9 first
    EXPECT_EQ(9u, table.getHashModulus());
    // With 9 buckets, 'c' (99) falls in bucket 0 and 'b' in bucket 8. Moving the shared chain
    // entry by entry to the front of bucket 7 reverses it, so 'a' now precedes U+0085.
    EXPECT_EQ((std::vector<std::u16string>{u"c", u"a", u"\u0085", u"b"}), keysOf(table, &mm));

    table.put(u"a", 10);
    EXPECT_EQ(4u, table.getCount());
    EXPECT_EQ(10, table.get(u"a"));
    // get returns a reference into the table, so assigning through it changes the stored value.
    table.get(u"b") = 30;
    EXPECT_EQ(30, table.get(u"b"));
    EXPECT_TRUE(table.containsKey(u"c"));
    table.removeKey(u"c");
    EXPECT_FALSE(table.containsKey(u"c"));

    ValueHashTableOfEnumerator<int> en(&table, false, &mm);
    int sum = 0;
    while (en.hasMoreElements()) sum += en.nextElement();
    EXPECT_EQ(10 + 2 + 30, sum);
    EXPECT_EQ(3u, en.size());

    table.removeAll();
    EXPECT_TRUE(table.isEmpty());
    // Emptying the table keeps the enlarged bucket array; it does not go back to 4.
    EXPECT_EQ(9u, table.getHashModulus());
}

// A missing key is an error for get and removeKey alike, so callers unsure of a key need
// containsKey first. A zero modulus and a null table are refused in the constructors.
TEST(ValueHashTableOf, AbsentKeysThrow) {
    CountingManager mm;
    ValueHashTableOf<int> table(3, &mm);
    table.put(u"k", 1);
    EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable, codeOf<NoSuchElementException>([&] { table.get(u"none"); }));
    const ValueHashTableOf<int>& constTable = table;
    EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable, codeOf<NoSuchElementException>([&] { constTable.get(u"none"); }));
    EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable, codeOf<NoSuchElementException>([&] { table.removeKey(u"none"); }));
    EXPECT_EQ(1u, table.getCount());
    EXPECT_EQ(XMLExcepts::ZeroHashModulus,
              codeOf<IllegalArgumentException>([&] { ValueHashTableOf<int> bad(0, &mm); }));
    EXPECT_EQ(XMLExcepts::NULLPointer,
              codeOf<NullPointerException>([&] { ValueHashTableOfEnumerator<int> en(nullptr, false, &mm); }));
    ValueHashTableOfEnumerator<int> en(&table, false, &mm);
    en.nextElement();
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en.nextElement(); }));
}

TEST(ValueHashTableOf, NonTrivialValuesAndPointerKeys) {
    CountingManager mm;
    {
        ValueHashTableOf<std::u16string, PtrHasher> table(2, &mm);
        // The ints are never read; only their addresses serve as keys, which is why they can stay
        // uninitialized.
        int keys[20];
        for (int i = 0; i < 20; ++i) table.put(&keys[i], std::u16string(40, char16_t(u'a' + i)));
        EXPECT_EQ(std::u16string(40, u'c'), table.get(&keys[2]));
        table.put(&keys[2], u"short");
        EXPECT_EQ(u"short", table.get(&keys[2]));
        table.removeKey(&keys[3]);
        // Replacing the value of keys[2] adds no entry, so 20 insertions less one removal leave
        // 19.
        EXPECT_EQ(19u, table.getCount());
        auto* owned = new (&mm) ValueHashTableOf<std::u16string, PtrHasher>(5, &mm);
        owned->put(&keys[0], u"x");
        auto* en = new (&mm) ValueHashTableOfEnumerator<std::u16string, PtrHasher>(owned, true, &mm);
        EXPECT_EQ(u"x", en->nextElement());
        // The enumerator adopted the table, so this one delete must release both, along with the
        // stored string.
        delete en;
    }
    EXPECT_EQ(0u, mm.outstanding());
}
