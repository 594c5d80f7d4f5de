/*
 * Tests two pools that number their elements from 1 and find them by id or by key, together with
 * the enumerators that walk them. One pool takes the key from the element, the other is given a
 * string and two integers with each put. Putting an element also stores its id in it. Heap
 * elements come from a CountingManager and can count their own destruction, which lets the tests
 * check who deletes what and that no memory is left outstanding.
 */
#include "util/CollTestSupport.hpp"

#include <tavrin/util/NameIdPool.hpp>
#include <tavrin/util/NameIdPoolEnumerator.hpp>
#include <tavrin/util/RefHash3KeysIdPool.hpp>
#include <tavrin/util/RefHash3KeysIdPoolEnumerator.hpp>
#include <tavrin/util/IllegalArgumentException.hpp>
#include <tavrin/util/NoSuchElementException.hpp>
#include <tavrin/util/NullPointerException.hpp>

#include <list>
#include <string>
#include <tuple>
#include <vector>

using namespace tavrinc_3_3;
using namespace colltest;

namespace {

// XMemory lets new take a manager, so new (&mm) Decl is counted by mm. The pointer from getKey
// leads into fName and is good only while the element lives. The optional deaths counter must
// outlive the element, as the destructor increments it.
struct Decl : public XMemory {
    explicit Decl(const std::u16string& name, int* deaths = nullptr) : fName(name), fDeaths(deaths) {}
    ~Decl() { if (fDeaths) ++*fDeaths; }
    const XMLCh* getKey() const { return fName.c_str(); }
    XMLSize_t getId() const { return fId; }
    void setId(XMLSize_t id) { fId = id; }
    std::u16string fName;
    XMLSize_t fId = 0;
    int* fDeaths;
};

// Digits are appended from the lowest up, so 12 gives "decl21". The names are still distinct, and
// the do loop makes 0 give "decl0" and not a bare "decl".
std::u16string nameOf(int i) {
    std::u16string s = u"decl";
    do {
        s += char16_t(u'0' + i % 10);
        i /= 10;
    } while (i);
    return s;
}

}  // namespace

TEST(NameIdPool, IssuesIdsFromOneAndGrowsTheIdArray) {
    CountingManager mm;
    NameIdPool<Decl> pool(7, 4, &mm);
    // Ids start at 1, which leaves slot 0 unused: a capacity of 4 holds ids 1 to 3. The fourth put
    // therefore grows the array, by half, to 6.
    EXPECT_EQ(4u, pool.getIdCapacity());
    for (int i = 1; i <= 3; ++i) {
        Decl* d = new (&mm) Decl(nameOf(i));
        EXPECT_EQ(XMLSize_t(i), pool.put(d));
        EXPECT_EQ(XMLSize_t(i), d->getId());
    }
    EXPECT_EQ(4u, pool.getIdCapacity());
    EXPECT_EQ(4u, pool.put(new (&mm) Decl(nameOf(4))));
    EXPECT_EQ(6u, pool.getIdCapacity());
    for (int i = 5; i <= 40; ++i) EXPECT_EQ(XMLSize_t(i), pool.put(new (&mm) Decl(nameOf(i))));
    EXPECT_EQ(40u, pool.getIdCount());
    for (int i = 1; i <= 40; ++i) {
        EXPECT_EQ(nameOf(i), pool.getById(i)->fName);
        EXPECT_EQ(XMLSize_t(i), pool.getByKey(nameOf(i).c_str())->getId());
    }
    EXPECT_TRUE(pool.containsKey(u"decl7"));
    EXPECT_EQ(nullptr, pool.getByKey(u"nothing"));
    // The embedded table follows the single-key growth rule: 7, 15, 31, 63.
    EXPECT_EQ(63u, pool.getHashModulus());

    // An initial size of 0 selects the default of 256.
    NameIdPool<Decl> dflt(11, 0, &mm);
    EXPECT_EQ(256u, dflt.getIdCapacity());
}

TEST(NameIdPool, TinyIdArrayStillGrows) {
    CountingManager mm;
    // Growing by half is not enough here, since 1 plus a half of 1 is still 1 in integer
    // arithmetic. The pool has to make sure that each growth gains at least one slot.
    NameIdPool<Decl> pool(3, 1, &mm);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(XMLSize_t(i), pool.put(new (&mm) Decl(nameOf(i))));
    EXPECT_EQ(u"decl5", pool.getById(5)->fName);
}

TEST(NameIdPool, ErrorsAndRemoveAll) {
    CountingManager mm;
    int deaths = 0;
    {
        NameIdPool<Decl> pool(5, 8, &mm);
        pool.put(new (&mm) Decl(u"item", &deaths));
        // The duplicate lives on the stack and the pool deletes what it accepts, so put has to
        // refuse it without taking ownership.
        Decl dup(u"item");
        try {
            pool.put(&dup);
            ADD_FAILURE() << "nothing thrown";
        } catch (const IllegalArgumentException& e) {
            EXPECT_EQ(XMLExcepts::ElementAlreadyPool, e.getCode());
        }
        EXPECT_EQ(1u, pool.getIdCount());
        EXPECT_EQ(XMLExcepts::InvalidPoolElementId, codeOf<IllegalArgumentException>([&] { pool.getById(0); }));
        // The count sets the limit, not the capacity: id 2 fails with one element stored, although
        // the array has room for it.
        EXPECT_EQ(XMLExcepts::InvalidPoolElementId, codeOf<IllegalArgumentException>([&] { pool.getById(2); }));

        pool.put(new (&mm) Decl(u"second", &deaths));
        pool.removeAll();
        EXPECT_EQ(2, deaths);
        EXPECT_EQ(0u, pool.getIdCount());
        EXPECT_EQ(XMLExcepts::InvalidPoolElementId, codeOf<IllegalArgumentException>([&] { pool.getById(1); }));
        EXPECT_EQ(1u, pool.put(new (&mm) Decl(u"item", &deaths)));  // ids restart at 1
        pool.put(new (&mm) Decl(u"third", &deaths));
    }
    // Two elements died in removeAll and two with the pool. The stack duplicate has no counter and
    // does not add to this.
    EXPECT_EQ(4, deaths);
    EXPECT_EQ(0u, mm.outstanding());
    EXPECT_EQ(XMLExcepts::ZeroHashModulus2,
              codeOf<IllegalArgumentException>([&] { NameIdPool<Decl> bad(0, 8, &mm); }));
}

TEST(NameIdPoolEnumerator, VisitsIdsInOrder) {
    CountingManager mm;
    // Allocated from the manager because an adopting enumerator deletes the pool further down.
    auto* pool = new (&mm) NameIdPool<Decl>(3, 2, &mm);
    int deaths = 0;
    for (const char16_t* n : {u"zeta", u"alpha", u"mid"}) pool->put(new (&mm) Decl(n, &deaths));
    {
        NameIdPoolEnumerator<Decl> en(pool, false, &mm);
        std::vector<std::u16string> seen;
        while (en.hasMoreElements()) seen.push_back(en.nextElement().fName);
        EXPECT_EQ((std::vector<std::u16string>{u"zeta", u"alpha", u"mid"}), seen);
        EXPECT_EQ(3u, en.size());
        EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en.nextElement(); }));
        en.Reset();
        // The copy has its own position: advancing it to "zeta" must not move the original, which
        // returns "zeta" next as well.
        NameIdPoolEnumerator<Decl> copy(en);
        EXPECT_EQ(u"zeta", copy.nextElement().fName);
        EXPECT_EQ(u"zeta", en.nextElement().fName);
    }
    EXPECT_EQ(XMLExcepts::NULLPointer,
              codeOf<NullPointerException>([&] { NameIdPoolEnumerator<Decl> en(nullptr, false, &mm); }));
    {
        NameIdPoolEnumerator<Decl> owner(pool, true, &mm);
        // The copy is destroyed first and the owner after it. If both adopted the pool, it would
        // be deleted twice.
        NameIdPoolEnumerator<Decl> copy(owner);  // a copy never adopts
    }
    EXPECT_EQ(3, deaths);
    EXPECT_EQ(0u, mm.outstanding());
}

TEST(RefHash3KeysIdPool, IdsKeysAndFixedModulus) {
    CountingManager mm;
    RefHash3KeysIdPool<Decl> pool(3, true, 4, &mm);
    std::vector<Decl*> made;
    // Ten names combined with three values of i / 10 give 30 different keys. Element 14, for
    // example, is stored under "decl4", 1 and 7 with id 15; a lookup has to match all three parts.
    for (int i = 0; i < 30; ++i) {
        Decl* d = new (&mm) Decl(nameOf(i % 10));
        made.push_back(d);
        EXPECT_EQ(XMLSize_t(i + 1), pool.put(d->getKey(), i / 10, 7, d));
        EXPECT_EQ(XMLSize_t(i + 1), d->getId());
    }
    EXPECT_EQ(3u, pool.getHashModulus());  // never rehashes
    EXPECT_EQ(30u, pool.getIdCount());
    EXPECT_EQ(made[14], pool.getByKey(u"decl4", 1, 7));
    EXPECT_EQ(nullptr, pool.getByKey(u"decl4", 1, 8));
    EXPECT_EQ(nullptr, pool.getByKey(u"decl4", 3, 7));
    EXPECT_TRUE(pool.containsKey(u"decl9", 2, 7));
    for (int i = 0; i < 30; ++i) EXPECT_EQ(made[i], pool.getById(i + 1));
    // Thirty ids plus the unused slot 0 need at least 31 slots.
    EXPECT_GE(pool.getIdCapacity(), 31u);

    RefHash3KeysIdPool<Decl> dflt(5, false, 0, &mm);
    EXPECT_EQ(256u, dflt.getIdCapacity());
}

TEST(RefHash3KeysIdPool, ReplacementKeepsTheIdAndOwnership) {
    CountingManager mm;
    int deaths = 0;
    {
        RefHash3KeysIdPool<Decl> pool(7, true, 8, &mm);
        Decl* a = new (&mm) Decl(u"a", &deaths);
        Decl* b = new (&mm) Decl(u"b", &deaths);
        EXPECT_EQ(1u, pool.put(a->getKey(), 0, 0, a));
        EXPECT_EQ(2u, pool.put(b->getKey(), 0, 0, b));
        Decl* a2 = new (&mm) Decl(u"a", &deaths);
        // An equal key replaces the element: the old one is deleted, and the new one takes over id
        // 1 while the count stays at 2. The old key text dies with its element, so the entry must
        // switch to the key passed with a2.
        EXPECT_EQ(1u, pool.put(a2->getKey(), 0, 0, a2));
        EXPECT_EQ(1, deaths);
        EXPECT_EQ(1u, a2->getId());
        EXPECT_EQ(a2, pool.getById(1));
        EXPECT_EQ(a2, pool.getByKey(u"a", 0, 0));
        EXPECT_EQ(2u, pool.getIdCount());
        // Storing the same object again keeps it alive.
        EXPECT_EQ(2u, pool.put(b->getKey(), 0, 0, b));
        EXPECT_EQ(1, deaths);
        EXPECT_EQ(u"b", pool.getById(2)->fName);

        EXPECT_EQ(XMLExcepts::InvalidPoolElementId, codeOf<IllegalArgumentException>([&] { pool.getById(0); }));
        EXPECT_EQ(XMLExcepts::InvalidPoolElementId, codeOf<IllegalArgumentException>([&] { pool.getById(3); }));
        pool.removeAll();
        // The replaced element plus the two that were still stored.
        EXPECT_EQ(3, deaths);
        EXPECT_TRUE(pool.isEmpty());
        Decl* c = new (&mm) Decl(u"c", &deaths);
        EXPECT_EQ(1u, pool.put(c->getKey(), 1, 2, c));
    }
    EXPECT_EQ(4, deaths);

    Decl local(u"local", &deaths);
    {
        // Without adoption, neither the second put nor the pool's destructor may delete the stack
        // object, so the death count stays at 4.
        RefHash3KeysIdPool<Decl> plain(7, false, 8, &mm);
        plain.put(local.getKey(), 0, 0, &local);
        plain.put(local.getKey(), 0, 0, &local);
    }
    EXPECT_EQ(4, deaths);
    EXPECT_EQ(0u, mm.outstanding());
    EXPECT_EQ(XMLExcepts::ZeroHashModulus2,
              codeOf<IllegalArgumentException>([&] { RefHash3KeysIdPool<Decl> bad(0, true, 8, &mm); }));
}

TEST(RefHash3KeysIdPoolEnumerator, ElementsByIdKeysByBucket) {
    CountingManager mm;
    RefHash3KeysIdPool<Decl> pool(4, true, 2, &mm);
    // 'a' (97) and 'e' (101) share bucket 1 of 4; 'b' (98) is in bucket 2.
    std::vector<std::tuple<std::u16string, int, int>> puts = {{u"a", 1, 1}, {u"b", 2, 2}, {u"e", 3, 3}, {u"a", 4, 4}};
    for (auto& p : puts) {
        Decl* d = new (&mm) Decl(std::get<0>(p));
        pool.put(d->getKey(), std::get<1>(p), std::get<2>(p), d);
    }
    // Elements and keys are walked by separate cursors. Reaching the end of the elements leaves
    // the key walk at its start, and resetKey rewinds the keys while Reset brings the elements
    // back to id 1.
    RefHash3KeysIdPoolEnumerator<Decl> en(&pool, false, &mm);
    EXPECT_EQ(4u, en.size());
    std::vector<XMLSize_t> ids;
    while (en.hasMoreElements()) ids.push_back(en.nextElement().getId());
    EXPECT_EQ((std::vector<XMLSize_t>{1, 2, 3, 4}), ids);
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator, codeOf<NoSuchElementException>([&] { en.nextElement(); }));

    std::vector<std::tuple<std::u16string, int, int>> keys;
    while (en.hasMoreKeys()) {
        void* k1;
        int k2, k3;
        en.nextElementKey(k1, k2, k3);
        keys.emplace_back(str(static_cast<const XMLCh*>(k1)), k2, k3);
    }
    // bucket 1 from its head (latest first), then bucket 2
    EXPECT_EQ((std::vector<std::tuple<std::u16string, int, int>>{{u"a", 4, 4}, {u"e", 3, 3}, {u"a", 1, 1}, {u"b", 2, 2}}),
              keys);
    void* k1;
    int k2, k3;
    EXPECT_EQ(XMLExcepts::NoMoreElementsEnumerator,
              codeOf<NoSuchElementException>([&] { en.nextElementKey(k1, k2, k3); }));
    en.resetKey();
    EXPECT_TRUE(en.hasMoreKeys());
    en.Reset();
    EXPECT_EQ(1u, en.nextElement().getId());
    EXPECT_EQ(XMLExcepts::NULLPointer,
              codeOf<NullPointerException>([&] { RefHash3KeysIdPoolEnumerator<Decl> bad(nullptr, false, &mm); }));

    auto* owned = new (&mm) RefHash3KeysIdPool<Decl>(3, true, 4, &mm);
    owned->put(u"x", 0, 0, new (&mm) Decl(u"x"));
    // Both adopt flags are true, so deleting the enumerator deletes the pool, which in turn
    // deletes its element.
    delete new (&mm) RefHash3KeysIdPoolEnumerator<Decl>(owned, true, &mm);
}
