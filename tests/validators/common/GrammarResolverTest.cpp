/*
 * Follows a grammar as it moves between a resolver's own bucket, the shared grammar pool and the
 * caller. Two switches steer the path: cacheGrammarFromParse sends newly put grammars to the pool,
 * and useCachedGrammarInParse lets lookups reach what the pool holds. The tests count the entries
 * on each side to show where a grammar ended up. Pools are declared before the resolvers that
 * point to them and so are destroyed after them.
 */
#include <tavrin/framework/XMLGrammarPoolImpl.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>
#include <tavrin/validators/common/GrammarResolver.hpp>

#include <gtest/gtest.h>

using namespace tavrinc_3_3;

namespace {

class GrammarResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

DTDGrammar* makeGrammar(const XMLCh* key) {
    DTDGrammar* const grammar = new DTDGrammar();
    // The resolver and the pool file a grammar under the key in its description, so it must be set
    // before the grammar is put anywhere.
    grammar->setGrammarDescription(new XMLDTDDescriptionImpl(key));
    return grammar;
}

// The enumerator is taken by value, so a temporary returned by a getter can be passed and advanced
// here.
int count(RefHashTableOfEnumerator<Grammar, StringHasher> grammars) {
    int n = 0;
    while (grammars.hasMoreElements()) {
        grammars.nextElement();
        ++n;
    }
    return n;
}

TEST_F(GrammarResolverTest, BucketLookupsWithoutThePool) {
    // Without a pool from the caller the resolver provides one itself, and both share one string
    // pool for URIs.
    GrammarResolver resolver(nullptr);
    ASSERT_NE(nullptr, resolver.getGrammarPool());
    EXPECT_EQ(resolver.getGrammarPool()->getURIStringPool(), resolver.getStringPool());
    DTDGrammar* const grammar = makeGrammar(u"a.dtd");
    resolver.putGrammar(grammar);
    // Putting null is accepted and adds nothing, as the count of 1 below confirms.
    resolver.putGrammar(nullptr);
    EXPECT_EQ(grammar, resolver.getGrammar(u"a.dtd"));
    XMLDTDDescriptionImpl desc(u"a.dtd");
    EXPECT_EQ(grammar, resolver.getGrammar(&desc));
    // The cast picks an overload, since a bare nullptr would fit both the key and the description
    // version.
    EXPECT_EQ(nullptr, resolver.getGrammar(static_cast<XMLGrammarDescription*>(nullptr)));
    EXPECT_TRUE(resolver.containsNameSpace(u"a.dtd"));
    EXPECT_FALSE(resolver.containsNameSpace(nullptr));
    EXPECT_FALSE(resolver.containsNameSpace(u"b.dtd"));
    EXPECT_EQ(1, count(resolver.getGrammarEnumerator()));

    // Orphaning takes the grammar out of the bucket without destroying it. A second attempt finds
    // nothing, and the caller has to delete the first result.
    Grammar* const orphan = resolver.orphanGrammar(u"a.dtd");
    EXPECT_EQ(grammar, orphan);
    EXPECT_EQ(nullptr, resolver.getGrammar(u"a.dtd"));
    EXPECT_EQ(nullptr, resolver.orphanGrammar(u"a.dtd"));
    delete orphan;

    resolver.putGrammar(makeGrammar(u"c.dtd"));
    resolver.reset();
    EXPECT_EQ(0, count(resolver.getGrammarEnumerator()));
}

TEST_F(GrammarResolverTest, CachedGrammarFromOneParseIsFoundInTheNext) {
    XMLGrammarPoolImpl pool;
    {
        GrammarResolver parse1(&pool);
        // This has to precede putGrammar: the grammar then goes straight to the pool, the bucket
        // stays at 0, and the grammar outlives parse1.
        parse1.cacheGrammarFromParse(true);
        DTDGrammar* const grammar = makeGrammar(u"cached.dtd");
        parse1.putGrammar(grammar);
        EXPECT_EQ(0, count(parse1.getGrammarEnumerator()));
        EXPECT_EQ(1, count(parse1.getCachedGrammarEnumerator()));
    }
    GrammarResolver parse2(&pool);
    // The pool already holds the grammar at this point, yet the lookup by name gives null until
    // cached grammars are switched on.
    EXPECT_EQ(nullptr, parse2.getGrammar(u"cached.dtd"));
    parse2.useCachedGrammarInParse(true);
    XMLDTDDescriptionImpl desc(u"cached.dtd");
    Grammar* const found = parse2.getGrammar(&desc);
    ASSERT_NE(nullptr, found);
    // A pool hit is also recorded as referenced, and repeating the lookup returns the same object.
    EXPECT_EQ(1, count(parse2.getReferencedGrammarEnumerator()));
    EXPECT_EQ(found, parse2.getGrammar(&desc));
    EXPECT_TRUE(parse2.containsNameSpace(u"cached.dtd"));

    // With caching on, orphaning asks the pool first.
    parse2.cacheGrammarFromParse(true);
    Grammar* const orphan = parse2.orphanGrammar(u"cached.dtd");
    EXPECT_EQ(found, orphan);
    // The grammar must leave both the referenced table and the pool, or either would keep a
    // pointer to what is deleted below.
    EXPECT_EQ(0, count(parse2.getReferencedGrammarEnumerator()));
    EXPECT_EQ(0, count(pool.getGrammarEnumerator()));
    delete orphan;
}

TEST_F(GrammarResolverTest, CacheGrammarsMovesWhatThePoolTakes) {
    XMLGrammarPoolImpl pool;
    pool.cacheGrammar(makeGrammar(u"taken.dtd"));
    GrammarResolver resolver(&pool);
    DTDGrammar* const duplicate = makeGrammar(u"taken.dtd");
    DTDGrammar* const fresh = makeGrammar(u"fresh.dtd");
    // Caching from the parse is still off, so both grammars land in the bucket although the pool
    // already has one of the keys.
    resolver.putGrammar(duplicate);
    resolver.putGrammar(fresh);
    resolver.cacheGrammars();
    // The pool refused the duplicate key: it stays in the bucket.
    EXPECT_EQ(duplicate, resolver.getGrammar(u"taken.dtd"));
    EXPECT_EQ(nullptr, resolver.getGrammar(u"fresh.dtd"));
    // These are the grammar cached at the start and the fresh one.
    EXPECT_EQ(2, count(pool.getGrammarEnumerator()));

    // A locked pool takes nothing.
    pool.lockPool();
    resolver.cacheGrammarFromParse(true);
    DTDGrammar* const refused = makeGrammar(u"later.dtd");
    resolver.putGrammar(refused);
    // With caching on but the pool locked, putGrammar falls back to the bucket, where the grammar
    // can still be found.
    EXPECT_EQ(refused, resolver.getGrammar(u"later.dtd"));
    pool.unlockPool();

    resolver.resetCachedGrammar();
    EXPECT_EQ(0, count(pool.getGrammarEnumerator()));
}

}  // namespace
