/*
 * Tests a hash table with one key, its enumerator, and the string and pointer hashers. The hashers
 * come first, since the bucket orders expected later rest on their results. Growth and enumeration
 * order are worked out by hand for small tables and then compared with Model over a long run of
 * puts and removals. A table made with true deletes its values, while one made with false leaves
 * them to the test. Destructor counts and the outstanding count of the CountingManager show
 * whether a value was deleted too early, twice or not at all.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/RefHashTableOfEnumerator.hpp>
#include <tavrin/util/PtrHasher.hpp>
#include <tavrin/util/StringHasher.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>

#include <list>
#include <map>
#include <memory>
#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

// The string hash written out independently: h = first unit, then
// h = h * 38 + (h >> 24) + c in wrapping 64-bit arithmetic.
XMLSize_t refHash(const std::u16string& s, XMLSize_t mod) {
    // The first unit is the start value, so empty text needs its own result, the same 0 that the
    // hasher gives.
    if (s.empty()) return 0;
    std::uint64_t h = s[0];
    for (std::size_t i = 1; i < s.size(); ++i) h = h * 38 + (h >> 24) + s[i];
    return static_cast<XMLSize_t>(h % mod);
}

// Model of a chained table: head insertion, rehash to mod * 2 + 1 when
// count >= mod * 3 / 4, old buckets in order and each chain from its head.
struct Model {
    explicit Model(XMLSize_t mod) : fMod(mod), fBuckets(mod) {}
    void put(const std::u16string& key) {
        // The division rounds down, so the limit is 3 for modulus 4, 6 for 9 and 14 for 19. For
        // modulus 1 it is 0, and the very first put grows the table to 3. The check comes before
        // the lookup, so putting a present key can grow the table too.
        if (fCount >= fMod * 3 / 4) {
            const XMLSize_t newMod = fMod * 2 + 1;
            std::vector<std::list<std::u16string>> nb(newMod);
            // A chain read from its head and pushed to the front comes out reversed where its
            // entries share a new bucket, and this shows in the enumeration order.
            for (auto& chain : fBuckets)
                for (auto& k : chain) nb[refHash(k, newMod)].push_front(k);
            fBuckets.swap(nb);
            fMod = newMod;
        }
        auto& chain = fBuckets[refHash(key, fMod)];
        // A present key returns before the push, so neither its place nor the count changes.
        for (auto& k : chain)
            if (k == key) return;
        chain.push_front(key);
        ++fCount;
    }
    // The caller has to pass a present key, as the count drops without a check.
    void remove(const std::u16string& key) {
        fBuckets[refHash(key, fMod)].remove(key);
        --fCount;
    }
    std::vector<std::u16string> order() const {
        std::vector<std::u16string> out;
        for (auto& chain : fBuckets)
            for (auto& k : chain) out.push_back(k);
        return out;
    }
    XMLSize_t fMod;
    std::vector<std::list<std::u16string>> fBuckets;
    XMLSize_t fCount = 0;
};

// A value that carries its own key. It is used on the heap and on the stack; fDeaths may be null,
// and otherwise points to a counter that has to outlive the object.
struct Named : public XMemory {
    explicit Named(const std::u16string& name, int* deaths = nullptr) : fName(name), fDeaths(deaths) {}
    ~Named() { if (fDeaths) ++*fDeaths; }
    // The pointer is good while the object lives and fName is unchanged, so an entry keyed by it
    // must not be searched after the value is gone.
    const XMLCh* key() const { return fName.c_str(); }
    std::u16string fName;
    int* fDeaths;
};

template <class Table>
std::vector<std::u16string> enumerateKeys(Table& table, MemoryManager* mm) {
    std::vector<std::u16string> out;
    // This enumerator type uses the default hasher, so a table with PtrHasher does not fit here.
    RefHashTableOfEnumerator<Named> en(&table, false, mm);
    while (en.hasMoreElements()) out.push_back(str(static_cast<const XMLCh*>(en.nextElementKey())));
    return out;
}

}  // namespace

TEST(StringHasher, UsesTheLibraryStringHash) {
    StringHasher h;
    EXPECT_EQ(0u, h.getHashVal(u"", 17));
    EXPECT_EQ(0u, h.getHashVal(nullptr, 17));
    // A single unit is its own hash before the modulus: 97 % 13 is 6. For "ab" the sum is 3784,
    // which leaves 784 modulo 1000.
    EXPECT_EQ(97u % 13, h.getHashVal(u"a", 13));
    EXPECT_EQ((97u * 38 + 98) % 1000, h.getHashVal(u"ab", 1000));
    // Long enough to bring in the h >> 24 term and the 64-bit wrap, which the short keys above do
    // not reach.
    const std::u16string longKey = u"http://www.w3.org/2001/XMLSchema-instance#someLongLocalName";
    for (XMLSize_t mod : {1u, 2u, 29u, 109u, 4099u, 65521u})
        EXPECT_EQ(refHash(longKey, mod), h.getHashVal(longKey.c_str(), mod)) << mod;
    EXPECT_TRUE(h.equals(u"abc", u"abc"));
    EXPECT_FALSE(h.equals(u"abc", u"abd"));
}

TEST(PtrHasher, HashesTheAddressAndComparesIdentity) {
    PtrHasher h;
    // Equal values at different addresses, so comparing contents would give the wrong answer.
    int a = 0, b = 0;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&a) % 31, h.getHashVal(&a, 31));
    EXPECT_LT(h.getHashVal(&b, 7), 7u);
    EXPECT_TRUE(h.equals(&a, &a));
    EXPECT_FALSE(h.equals(&a, &b));
}

TEST(RefHashTableOf, RehashesAtThreeQuartersOfTheModulus) {
    CountingManager mm;
    RefHashTableOf<Named> table(4, true, &mm);
    const char16_t* keys[] = {u"k1", u"k2", u"k3", u"k4", u"k5", u"k6", u"k7", u"k8"};
    // The fourth put finds 3 entries, the limit for 4, and the modulus becomes 9. The seventh
    // finds 6, the limit for 9, and makes it 19.
    const XMLSize_t modAfter[] = {4, 4, 4, 9, 9, 9, 19, 19};
    for (int i = 0; i < 8; ++i) {
        Named* n = new (&mm) Named(keys[i]);
        table.put(n->key(), n);
        EXPECT_EQ(modAfter[i], table.getHashModulus()) << "after insertion " << i + 1;
    }
    EXPECT_EQ(8u, table.getCount());
    EXPECT_EQ(4u, table.getInitialModulus());
    // Replacing a present key checks the load too but adds nothing.
    Named* again = new (&mm) Named(u"k1");
    // With 8 entries and a limit of 14 for modulus 19, this put does not grow the table.
    table.put(again->key(), again);
    EXPECT_EQ(8u, table.getCount());
    for (auto k : keys) EXPECT_EQ(str(k), table.get(k)->fName);
}

TEST(RefHashTableOf, EnumerationOrderFollowsHeadInsertionAndRehash) {
    CountingManager mm;
    RefHashTableOf<Named> table(4, true, &mm);
    // 'a' (97) and U+0085 (133) share bucket 1 of 4 and bucket 7 of 9.
    const std::u16string keys[] = {u"a", u"\u0085", u"b"};
    for (auto& k : keys) {
        Named* n = new (&mm) Named(k);
        table.put(n->key(), n);
    }
    // Bucket 1 comes first, with U+0085 at its head because it was put in after a; then b follows
    // from bucket 2.
    EXPECT_EQ((std::vector<std::u16string>{u"\u0085", u"a", u"b"}), enumerateKeys(table, &mm));
    Named* c = new (&mm) Named(u"c");
    table.put(c->key(), c);  // count 3 >= 3: rehash to 9 first
    ASSERT_EQ(9u, table.getHashModulus());
    // bucket 0: c; bucket 7: a then U+0085 (the rehash reversed the chain); bucket 8: b
    EXPECT_EQ((std::vector<std::u16string>{u"c", u"a", u"\u0085", u"b"}), enumerateKeys(table, &mm));
}

TEST(RefHashTableOf, MatchesAModelThroughGrowthAndRemoval) {
    CountingManager mm;
    RefHashTableOf<Named> table(3, true, &mm);
    Model model(3);
    std::vector<std::u16string> names;
    // 7919 and 1000 have no common factor, so the 300 remainders differ and no put replaces a
    // value. Digits are added lowest first: i = 10 gives 190 and the name n091.
    for (int i = 0; i < 300; ++i) {
        std::u16string k = u"n";
        for (int v = i * 7919 % 1000; v; v /= 10) k += char16_t(u'0' + v % 10);
        names.push_back(k);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        Named* n = new (&mm) Named(names[i]);
        table.put(n->key(), n);
        model.put(names[i]);
        // Every fifth put is followed by removing the key put two steps before it, so 300 puts and
        // 60 removals leave 240 entries. On the way the modulus grows from 3 through 7, 15, 31,
        // 63, 127 and 255 to 511.
        if (i % 5 == 4) {
            // The key is read from names, since the string inside the value is destroyed together
            // with it.
            table.removeKey(names[i - 2].c_str());
            model.remove(names[i - 2]);
        }
    }
    EXPECT_EQ(model.fMod, table.getHashModulus());
    EXPECT_EQ(model.fCount, table.getCount());
    EXPECT_EQ(model.order(), enumerateKeys(table, &mm));

    RefHashTableOfEnumerator<Named> en(&table, false, &mm);
    EXPECT_EQ(model.fCount, en.size());
    std::vector<std::u16string> byValue;
    while (en.hasMoreElements()) byValue.push_back(en.nextElement().fName);
    EXPECT_EQ(model.order(), byValue);
    // The pass above ran to the end, and Reset has to bring the position back to the first entry.
    en.Reset();
    ASSERT_TRUE(en.hasMoreElements());
    EXPECT_EQ(model.order().front(), en.nextElement().fName);
}

TEST(RefHashTableOf, AdoptingTableDeletesReplacedRemovedAndRemainingValues) {
    CountingManager mm;
    int deaths = 0;
    {
        RefHashTableOf<Named> table(7, true, &mm);
        Named* first = new (&mm) Named(u"x", &deaths);
        table.put(first->key(), first);
        Named* second = new (&mm) Named(u"x", &deaths);
        // This deletes first and its string with it, so the entry has to take over the key pointer
        // of second. Otherwise the lookups below would compare with freed text.
        table.put(second->key(), second);
        EXPECT_EQ(1, deaths);  // the replaced value
        EXPECT_EQ(1u, table.getCount());
        EXPECT_EQ(second, table.get(u"x"));

        // Storing the same object again must not delete it.
        table.put(second->key(), second);
        EXPECT_EQ(1, deaths);
        EXPECT_EQ(u"x", table.get(u"x")->fName);

        Named* y = new (&mm) Named(u"y", &deaths);
        table.put(y->key(), y);
        table.removeKey(u"y");
        EXPECT_EQ(2, deaths);
        EXPECT_FALSE(table.containsKey(u"y"));

        Named* z = new (&mm) Named(u"z", &deaths);
        table.put(z->key(), z);
        Named* w = new (&mm) Named(u"w", &deaths);
        table.put(w->key(), w);
    }
    EXPECT_EQ(5, deaths);  // x, z and w at destruction
    EXPECT_EQ(0u, mm.outstanding());
}

TEST(RefHashTableOf, ReplacingTakesTheNewKeyPointer) {
    CountingManager mm;
    RefHashTableOf<Named> table(5, false, &mm);
    // The same text in two objects is one key for the lookup, but the pointers differ. The final
    // check compares addresses and so tells which of the two the entry holds.
    Named one(u"key"), two(u"key");
    table.put(one.key(), &one);
    table.put(two.key(), &two);
    RefHashTableOfEnumerator<Named> en(&table, false, &mm);
    EXPECT_EQ(static_cast<const void*>(two.key()), en.nextElementKey());
}

TEST(RefHashTableOf, NonAdoptingTableAndOrphanLeaveValuesAlone) {
    CountingManager mm;
    int deaths = 0;
    Named a(u"a", &deaths), b(u"b", &deaths);
    {
        RefHashTableOf<Named> table(2, false, &mm);
        table.put(a.key(), &a);
        table.put(b.key(), &b);
        // b is now the value under two keys, which would mean two deletes if the table adopted.
        table.put(u"a", &b);
        table.removeKey(u"a");
        table.removeAll();
        EXPECT_TRUE(table.isEmpty());
        // Leaves one entry for the table's destructor, which must not delete it either.
        table.put(a.key(), &a);
    }
    EXPECT_EQ(0, deaths);

    RefHashTableOf<Named> adopting(2, true, &mm);
    Named* only = new (&mm) Named(u"only", &deaths);
    adopting.put(only->key(), only);
    // orphanKey takes the entry out and hands the value to the caller, so deaths stays at 0 until
    // the delete below.
    Named* back = adopting.orphanKey(u"only");
    EXPECT_EQ(only, back);
    EXPECT_TRUE(adopting.isEmpty());
    EXPECT_EQ(0, deaths);
    delete back;
    EXPECT_EQ(1, deaths);
}

TEST(RefHashTableOf, RemoveAllEmptiesButKeepsTheModulus) {
    CountingManager mm;
    int deaths = 0;
    RefHashTableOf<Named> table(1, true, &mm);
    table.removeAll();  // empty: nothing to do
    // The limit for modulus 1 is 0, so p already grows the table to 3. r finds 2 entries, the
    // limit for 3, and grows it to 7; s leaves it there.
    for (const char16_t* k : {u"p", u"q", u"r", u"s"}) {
        Named* n = new (&mm) Named(k, &deaths);
        table.put(n->key(), n);
    }
    const XMLSize_t mod = table.getHashModulus();
    EXPECT_GT(mod, 1u);
    table.removeAll();
    EXPECT_EQ(4, deaths);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(mod, table.getHashModulus());
    // The chains have to be empty as well as the count, because an entry left behind would point
    // to a deleted value.
    EXPECT_EQ(nullptr, table.get(u"p"));
    RefHashTableOfEnumerator<Named> en(&table, false, &mm);
    EXPECT_FALSE(en.hasMoreElements());
}

TEST(RefHashTableOf, PointerKeys) {
    CountingManager mm;
    RefHashTableOf<Named, PtrHasher> table(3, false, &mm);
    Named a(u"a"), b(u"b"), c(u"c");
    table.put(&a, &a);
    table.put(&b, &b);
    table.put(&c, &c);
    EXPECT_EQ(&b, table.get(&b));
    // The same text as b at another address, so a lookup by address does not find it.
    Named other(u"b");
    EXPECT_EQ(nullptr, table.get(&other));
    EXPECT_EQ(&c, table.orphanKey(&c));
    EXPECT_EQ(2u, table.getCount());
    // The enumerator has to name the same hasher as the table, since the hasher is part of both
    // types.
    RefHashTableOfEnumerator<Named, PtrHasher> en(&table, false, &mm);
    int seen = 0;
    while (en.hasMoreElements()) {
        en.nextElement();
        ++seen;
    }
    EXPECT_EQ(2, seen);
}

TEST(RefHashTableOf, Errors) {
    CountingManager mm;
    EXPECT_EQ(XMLExcepts::ZeroHashModulus,
              codeOf<IllegalArgumentException>([&] { RefHashTableOf<Named> t(0, true, &mm); }));
    EXPECT_EQ(XMLExcepts::ZeroHashModulus, codeOf<IllegalArgumentException>([&] {
                  // The constructor throws inside the new expression, so the delete is not
                  // reached, and the language gives the storage back through the matching operator
                  // delete.
                  RefHashTableOf<Named>* t = new (&mm) RefHashTableOf<Named>(0, true, &mm);
                  delete t;
              }));
    RefHashTableOf<Named> table(3, true, &mm);
    Named* n = new (&mm) Named(u"here");
    table.put(n->key(), n);
    EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable, codeOf<NoSuchElementException>([&] { table.removeKey(u"gone"); }));
    EXPECT_EQ(XMLExcepts::NoSuchKeyHashTable, codeOf<NoSuchElementException>([&] { table.orphanKey(u"gone"); }));
    // The two failed calls have not touched the entry that is there.
    EXPECT_EQ(1u, table.getCount());
    EXPECT_EQ(nullptr, table.get(u"gone"));

    RefHashTableOfEnumerator<Named> en(&table, false, &mm);
    // Uses up the single entry, so both ways to step on must throw from here.
    en.nextElement();
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en.nextElement(); }));
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en.nextElementKey(); }));
    EXPECT_EQ(XMLExcepts::NULLPointer,
              codeOf<NullPointerException>([&] { RefHashTableOfEnumerator<Named> bad(nullptr, false, &mm); }));
}

TEST(RefHashTableOf, AdoptingEnumeratorDeletesItsTable) {
    CountingManager mm;
    int deaths = 0;
    auto* table = new (&mm) RefHashTableOf<Named>(5, true, &mm);
    Named* n = new (&mm) Named(u"v", &deaths);
    table->put(n->key(), n);
    // Held by its base type, so the delete below has to reach the derived destructor. That one
    // deletes the table, and the table deletes its value.
    XMLEnumerator<Named>* en = new (&mm) RefHashTableOfEnumerator<Named>(table, true, &mm);
    EXPECT_EQ(1u, en->size());
    delete en;
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

namespace {
RefHashTableOfEnumerator<Named> enumeratorOf(RefHashTableOf<Named>* table, MemoryManager* mm) {
    // The caller's enumerator has to work after this local is gone, and with false neither of them
    // deletes the table.
    RefHashTableOfEnumerator<Named> en(table, false, mm);
    return en;
}
}  // namespace

TEST(RefHashTableOf, EnumeratorCopiesKeepThePositionAndNeverAdopt) {
    CountingManager mm;
    int deaths = 0;
    auto* table = new (&mm) RefHashTableOf<Named>(5, true, &mm);
    for (const char16_t* k : {u"a", u"b", u"c"}) {
        Named* n = new (&mm) Named(k, &deaths);
        table->put(n->key(), n);
    }
    RefHashTableOfEnumerator<Named> en = enumeratorOf(table, &mm);
    // Modulo 5 the keys a, b and c go to buckets 2, 3 and 4, so this is a. The copy then starts at
    // b just as en does, and its second step gives c, which differs from first.
    const std::u16string first = en.nextElement().fName;
    RefHashTableOfEnumerator<Named> copy(en);
    EXPECT_EQ(en.nextElement().fName, copy.nextElement().fName);
    EXPECT_NE(first, copy.nextElement().fName);
    {
        auto* owner = new (&mm) RefHashTableOfEnumerator<Named>(table, true, &mm);
        // A copy does not adopt even when its source does. A second adopter would delete the table
        // again when it leaves this block.
        RefHashTableOfEnumerator<Named> notOwner(*owner);
        notOwner = en;
        delete owner;  // deletes the table once
    }
    // en and copy still point to the deleted table, so from here on they can just be destroyed,
    // not used.
    EXPECT_EQ(3, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}
