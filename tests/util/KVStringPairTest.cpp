/*
 * Checks that a key/value pair keeps its own terminated copies of both strings, however they are
 * given: by constructor, by setter with or without a length, or by assignment.
 */
#include <tavrin/util/KVStringPair.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tavrinc_3_3;

namespace {

class KVStringPairTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Copies the text so that comparisons look at characters and not at pointers; p must not be null.
std::u16string s(const XMLCh* p) { return std::u16string(p); }

}  // namespace

TEST_F(KVStringPairTest, Constructors) {
    KVStringPair empty;
    EXPECT_EQ(u"", s(empty.getKey()));
    EXPECT_EQ(u"", s(empty.getValue()));

    KVStringPair kv(u"key", u"value");
    EXPECT_EQ(u"key", s(kv.getKey()));
    EXPECT_EQ(u"value", s(kv.getValue()));

    KVStringPair copy(kv);
    EXPECT_EQ(u"key", s(copy.getKey()));
    EXPECT_EQ(u"value", s(copy.getValue()));
    EXPECT_NE(kv.getKey(), copy.getKey());

    // Null arguments become empty strings, so the getters still return readable text.
    KVStringPair nulls(nullptr, nullptr);
    EXPECT_EQ(u"", s(nulls.getKey()));
    EXPECT_EQ(u"", s(nulls.getValue()));
}

TEST_F(KVStringPairTest, LengthsCopyExactlyThatManyUnitsAndTerminate) {
    // The sources go on past the given lengths: the copies must still end
    // where the lengths say.
    const XMLCh* const key = u"attrXXXX";
    const XMLCh* const value = u"val=more text";
    KVStringPair a(key, 4, value, 3);
    EXPECT_EQ(u"attr", s(a.getKey()));
    EXPECT_EQ(u"val", s(a.getValue()));

    KVStringPair b(u"k", value, 3);
    EXPECT_EQ(u"k", s(b.getKey()));
    EXPECT_EQ(u"val", s(b.getValue()));

    // Reuse of a larger buffer must terminate too.
    KVStringPair c(u"a-long-key-here", u"a-long-value-here");
    // The old key is longer than the new one. Without a terminator after four units it would read
    // "attrng-key-here".
    c.set(key, 4, value, 3);
    EXPECT_EQ(u"attr", s(c.getKey()));
    EXPECT_EQ(u"val", s(c.getValue()));
    c.setKey(key, 0);
    c.setValue(value, 0);
    EXPECT_EQ(u"", s(c.getKey()));
    EXPECT_EQ(u"", s(c.getValue()));
    c.setKey(u"abc");
    c.setValue(u"def");
    EXPECT_EQ(u"abc", s(c.getKey()));
    EXPECT_EQ(u"def", s(c.getValue()));
}

TEST_F(KVStringPairTest, SetFromOwnStringsAndAssignment) {
    KVStringPair kv(u"short", u"x");
    kv.setValue(kv.getKey());  // a value longer than its buffer, from our own key
    EXPECT_EQ(u"short", s(kv.getValue()));
    // The source lies inside the key being replaced: offset 1 and length 3 of "short" give "hor".
    // Freeing or overwriting the old buffer before the copy is complete would spoil the source.
    kv.setKey(kv.getKey() + 1, 3);
    EXPECT_EQ(u"hor", s(kv.getKey()));
    KVStringPair other(u"o", u"p");
    other = kv;
    EXPECT_EQ(u"hor", s(other.getKey()));
    EXPECT_EQ(u"short", s(other.getValue()));
    KVStringPair& self = other;
    other = self;
    EXPECT_EQ(u"hor", s(other.getKey()));
}
