/*
 * Tests a hash table and a hash set whose entries are found by two keys, a string or pointer and
 * an int. The first key alone picks the bucket, so entries that differ just in the int share a
 * chain. Growth and order are checked with fixed numbers and then against Model, which repeats the
 * same puts and removals on standard containers. Ownership is checked by counting destructor runs
 * and by asking the CountingManager that supplied the storage what is still outstanding.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/RefHash2KeysTableOf.hpp>
#include <tavrin/util/RefHash2KeysTableOfEnumerator.hpp>
#include <tavrin/util/Hash2KeysSetOf.hpp>
#include <tavrin/util/PtrHasher.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>

#include <list>
#include <utility>
#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

typedef std::pair<std::u16string, int> Key;

XMLSize_t refHash(const std::u16string& s, XMLSize_t mod) {
    if (s.empty()) return 0;
    // The h >> 24 term stays 0 until h reaches 2^24, so "ab" gives 97 * 38 + 98 = 3784 before the
    // modulus. Overflow wraps, as the type is unsigned.
    std::uint64_t h = s[0];
    for (std::size_t i = 1; i < s.size(); ++i) h = h * 38 + (h >> 24) + s[i];
    return static_cast<XMLSize_t>(h % mod);
}

// Chained table keyed by the first key's hash, head insertion, rehash to
// mod * 8 + 1 when count >= mod * 4.
struct Model {
    explicit Model(XMLSize_t mod) : fMod(mod), fBuckets(mod) {}
    bool put(const Key& key) {
        // The load is checked before the lookup, so putting a key that is already present can grow
        // the table too.
        if (fCount >= fMod * 4) {
            const XMLSize_t newMod = fMod * 8 + 1;
            std::vector<std::list<Key>> nb(newMod);
            // Reading a chain from its head and pushing to the front reverses entries that meet
            // again in one new bucket.
            for (auto& chain : fBuckets)
                for (auto& k : chain) nb[refHash(k.first, newMod)].push_front(k);
            fBuckets.swap(nb);
            fMod = newMod;
        }
        auto& chain = fBuckets[refHash(key.first, fMod)];
        // A present key keeps its place in the chain, so replacing a value does not change the
        // order.
        for (auto& k : chain)
            if (k == key) return false;
        chain.push_front(key);
        ++fCount;
        return true;
    }
    // The key has to be present: the count drops even if the list finds nothing to remove.
    void remove(const Key& key) {
        fBuckets[refHash(key.first, fMod)].remove(key);
        --fCount;
    }
    std::vector<Key> order() const {
        std::vector<Key> out;
        for (auto& chain : fBuckets)
            for (auto& k : chain) out.push_back(k);
        return out;
    }
    XMLSize_t fMod;
    std::vector<std::list<Key>> fBuckets;
    XMLSize_t fCount = 0;
};

// The item holds the string that putItem passes as the first key, so key and value live equally
// long. fDeaths may be null; otherwise the counter has to outlive the item.
struct Item : public XMemory {
    Item(const std::u16string& name, int n, int* deaths = nullptr) : fName(name), fN(n), fDeaths(deaths) {}
    ~Item() { if (fDeaths) ++*fDeaths; }
    std::u16string fName;
    int fN;
    int* fDeaths;
};

std::vector<Key> keysOf(RefHash2KeysTableOf<Item>& table, MemoryManager* mm) {
    std::vector<Key> out;
    // With false the enumerator does not adopt the table, which therefore survives it.
    RefHash2KeysTableOfEnumerator<Item> en(&table, false, mm);
    while (en.hasMoreElements()) {
        void* k1;
        int k2;
        en.nextElementKey(k1, k2);
        out.emplace_back(str(static_cast<const XMLCh*>(k1)), k2);
    }
    return out;
}

void putItem(RefHash2KeysTableOf<Item>& table, MemoryManager* mm, const std::u16string& name, int n,
             int* deaths = nullptr) {
    Item* item = new (mm) Item(name, n, deaths);
    table.put(item->fName.c_str(), n, item);
}

}  // namespace

TEST(RefHash2KeysTableOf, RehashesAtFourTimesTheModulus) {
    CountingManager mm;
    RefHash2KeysTableOf<Item> table(1, true, &mm);
    for (int i = 1; i <= 40; ++i) {
        putItem(table, &mm, u"name", i);
        // The shared first key puts all entries in one chain, so growth depends on the count and
        // not on the spread. The fifth put finds 4 entries and grows 1 to 9; the 37th finds 36 and
        // grows 9 to 73.
        const XMLSize_t expected = i < 5 ? 1 : (i < 37 ? 9 : 73);
        EXPECT_EQ(expected, table.getHashModulus()) << "after insertion " << i;
    }
    EXPECT_EQ(40u, table.getCount());
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(i, table.get(u"name", i)->fN);
    EXPECT_EQ(nullptr, table.get(u"name", 41));
    EXPECT_EQ(nullptr, table.get(u"other", 1));
}

TEST(RefHash2KeysTableOf, EnumerationOrderFollowsHeadInsertionAndRehash) {
    CountingManager mm;
    RefHash2KeysTableOf<Item> table(1, true, &mm);
    putItem(table, &mm, u"a", 1);
    putItem(table, &mm, u"a", 2);
    putItem(table, &mm, u"b", 1);
    putItem(table, &mm, u"c", 5);
    // With modulus 1 there is one bucket, and each put goes to its head, so the order is the
    // reverse of insertion.
    EXPECT_EQ((std::vector<Key>{{u"c", 5}, {u"b", 1}, {u"a", 2}, {u"a", 1}}), keysOf(table, &mm));
    putItem(table, &mm, u"d", 0);  // count 4 >= 4: rehash to 9 first
    // The first units modulo 9 give the buckets: c is 99 and goes to 0, d 100 to 1, a 97 to 7 and
    // b 98 to 8.
    ASSERT_EQ(9u, table.getHashModulus());
    // bucket 0: c; 1: d; 7: a (a,1 moved last, so first); 8: b
    EXPECT_EQ((std::vector<Key>{{u"c", 5}, {u"d", 0}, {u"a", 1}, {u"a", 2}, {u"b", 1}}), keysOf(table, &mm));
}

TEST(RefHash2KeysTableOf, MatchesAModel) {
    CountingManager mm;
    RefHash2KeysTableOf<Item> table(2, true, &mm);
    Model model(2);
    std::vector<Key> keys;
    // 53 names and 3 ints make 159 different keys, so the 400 puts also replace entries. Digits
    // are added lowest first: i = 1 gives 31 and the name e13.
    for (int i = 0; i < 400; ++i) {
        std::u16string name = u"e";
        for (int v = (i * 31) % 53; v; v /= 10) name += char16_t(u'0' + v % 10);
        keys.emplace_back(name, i % 3);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Item* item = new (&mm) Item(keys[i].first, keys[i].second);
        // A replaced item takes its name string with it, so the entry has to use the new item's
        // string as its key from then on.
        table.put(item->fName.c_str(), keys[i].second, item);
        model.put(keys[i]);
        // removeKey throws for an absent key and the model would miscount, so both removals depend
        // on this check. The name is taken from keys because the string inside the item is
        // destroyed during the removal.
        if (i % 7 == 6 && table.containsKey(keys[i - 3].first.c_str(), keys[i - 3].second)) {
            table.removeKey(keys[i - 3].first.c_str(), keys[i - 3].second);
            model.remove(keys[i - 3]);
        }
    }
    EXPECT_EQ(model.fMod, table.getHashModulus());
    EXPECT_EQ(model.fCount, table.getCount());
    EXPECT_EQ(model.order(), keysOf(table, &mm));

    RefHash2KeysTableOfEnumerator<Item> en(&table, false, &mm);
    EXPECT_EQ(model.fCount, en.size());
    std::vector<Key> byValue;
    while (en.hasMoreElements()) {
        Item& item = en.nextElement();
        byValue.emplace_back(item.fName, item.fN);
    }
    EXPECT_EQ(model.order(), byValue);
}

TEST(RefHash2KeysTableOf, Ownership) {
    CountingManager mm;
    int deaths = 0;
    {
        RefHash2KeysTableOf<Item> table(3, true, &mm);
        putItem(table, &mm, u"x", 1, &deaths);
        putItem(table, &mm, u"x", 2, &deaths);
        putItem(table, &mm, u"x", 1, &deaths);  // replaces (x,1)
        EXPECT_EQ(1, deaths);
        EXPECT_EQ(2u, table.getCount());
        Item* same = table.get(u"x", 1);
        table.put(u"x", 1, same);  // the same object: not deleted
        EXPECT_EQ(1, deaths);
        EXPECT_EQ(1, table.get(u"x", 1)->fN);
        table.removeKey(u"x", 2);
        EXPECT_EQ(2, deaths);
        EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable,
                  codeOf<NoSuchElementException>([&] { table.removeKey(u"x", 2); }));
        putItem(table, &mm, u"y", 7, &deaths);
        putItem(table, &mm, u"z", 7, &deaths);
        // Three items are left here, (x,1), y and z, which brings the count from 2 to 5.
        table.removeAll();
        EXPECT_EQ(5, deaths);
        EXPECT_TRUE(table.isEmpty());
        // The table is usable after removeAll, and this item is left for its destructor to delete.
        putItem(table, &mm, u"w", 0, &deaths);
    }
    EXPECT_EQ(6, deaths);

    // A stack object for a table that does not adopt: replacing, removing and destroying the table
    // must all leave it alone. Its own destructor runs after the last check of deaths.
    Item kept(u"k", 1, &deaths);
    {
        RefHash2KeysTableOf<Item> plain(3, false, &mm);
        plain.put(kept.fName.c_str(), 1, &kept);
        plain.put(kept.fName.c_str(), 1, &kept);
        plain.removeKey(u"k", 1);
        plain.put(kept.fName.c_str(), 1, &kept);
    }
    EXPECT_EQ(6, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

TEST(RefHash2KeysTableOf, Errors) {
    CountingManager mm;
    EXPECT_EQ(XMLExcepts::ZeroHashModulus,
              codeOf<IllegalArgumentException>([&] { RefHash2KeysTableOf<Item> t(0, true, &mm); }));
    EXPECT_EQ(XMLExcepts::NULLPointer,
              codeOf<NullPointerException>([&] { RefHash2KeysTableOfEnumerator<Item> en(nullptr, false, &mm); }));
    // Allocated on the heap because the enumerator adopts the table and deletes it.
    auto* table = new (&mm) RefHash2KeysTableOf<Item>(3, true, &mm);
    putItem(*table, &mm, u"only", 1);
    auto* en = new (&mm) RefHash2KeysTableOfEnumerator<Item>(table, true, &mm);
    en->nextElement();
    void* k1;
    int k2;
    // nextElement has used up the single entry, and nextElementKey moves through the same
    // position.
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en->nextElementKey(k1, k2); }));
    en->Reset();
    EXPECT_TRUE(en->hasMoreElements());
    delete en;  // adopting: the table and its item go too
    EXPECT_EQ(0u, mm.outstanding());
}

TEST(Hash2KeysSetOf, AddsOnceRemovesAndRecyclesEntries) {
    CountingManager mm;
    Hash2KeysSetOf<StringHasher> set(1, &mm);
    EXPECT_TRUE(set.putIfNotPresent(u"a", 1));
    EXPECT_FALSE(set.putIfNotPresent(u"a", 1));
    EXPECT_TRUE(set.putIfNotPresent(u"a", 2));
    EXPECT_TRUE(set.putIfNotPresent(u"b", 1));
    EXPECT_TRUE(set.containsKey(u"a", 2));
    EXPECT_FALSE(set.containsKey(u"b", 2));
    EXPECT_EQ(3u, set.getCount());
    set.removeKey(u"a", 2);
    set.removeKey(u"a", 2);  // absent: nothing happens
    EXPECT_FALSE(set.containsKey(u"a", 2));
    EXPECT_EQ(2u, set.getCount());

    // The count is 2, below the limit of 4, so the next put causes no rehash, which would need
    // storage of its own.
    const int allocsBefore = mm.fAllocs;
    EXPECT_TRUE(set.putIfNotPresent(u"c", 3));  // reuses the removed entry
    EXPECT_EQ(allocsBefore, mm.fAllocs);

    // The count goes from 3 to 13. The second of these puts finds 4 entries and grows the modulus
    // to 9, whose limit is 36.
    for (int i = 0; i < 10; ++i) set.putIfNotPresent(u"d", i);
    EXPECT_EQ(13u, set.getCount());
    EXPECT_EQ(9u, set.getHashModulus());
    set.removeAll();
    EXPECT_TRUE(set.isEmpty());
    const int allocsAfterClear = mm.fAllocs;
    // 13 is the number of entries just cleared, so the free list is exactly enough.
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(set.putIfNotPresent(u"e", i));
    EXPECT_EQ(allocsAfterClear, mm.fAllocs);  // all from the free list
    EXPECT_EQ(XMLExcepts::ZeroHashModulus,
              codeOf<IllegalArgumentException>([&] { Hash2KeysSetOf<StringHasher> bad(0, &mm); }));
}

TEST(Hash2KeysSetOf, PointerKeysAndStorageReturned) {
    CountingManager mm;
    {
        Hash2KeysSetOf<PtrHasher> set(5, &mm);
        // Both hold 0, so comparing the values instead of the addresses would take them for one
        // key.
        int a = 0, b = 0;
        EXPECT_TRUE(set.putIfNotPresent(&a, 0));
        EXPECT_TRUE(set.putIfNotPresent(&b, 0));
        EXPECT_FALSE(set.putIfNotPresent(&a, 0));
        // The removed entry also has to go back to mm by the time the set is destroyed.
        set.removeKey(&b, 0);
        EXPECT_FALSE(set.containsKey(&b, 0));
    }
    EXPECT_EQ(0u, mm.outstanding());
}
