/*
 * Puts the regular expression engine under strain: very long values, patterns with a huge number
 * of possible splits, loops that match nothing, extreme nesting and use from several threads.
 * Expressions built with option X have to match the whole value, while those without it search
 * inside the text, and several tests then read the positions found from a Match. The tests share
 * only the library set-up done by the fixture.
 */
#include <tavrin/util/regx/Match.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>
#include <tavrin/util/regx/RegxParser.hpp>
#include <tavrin/util/ParseException.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tavrinc_3_3;

namespace {

class RegxRobustnessTest : public ::testing::Test {
protected:
    // Runs once before the first test; the matching Terminate comes after the last one, when the
    // expressions local to each test are already destroyed.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Measures wall time on a monotonic clock: a change of the system time cannot distort it, but load
// on the machine counts.
double secondsFor(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// About one megabyte of text through unions and captures: the matcher keeps
// its backtracking state off the call stack.
TEST_F(RegxRobustnessTest, MegabyteValuesDoNotExhaustTheStack) {
    const std::u16string big(1 << 19, u'a');  // 512 Ki units = 1 MiB
    std::u16string bigC = big + u"c";

    RegularExpression schema(u"(a|b)*c?", u"X");
    EXPECT_TRUE(schema.matches(bigC.c_str()));

    // Group 2 is the inner (a), and a repeated group reports its last pass. With 524288 times a,
    // that pass starts at 524287, while the whole match ends behind the c, at 524289.
    RegularExpression search(u"((a)|b)*c");
    Match m;
    ASSERT_TRUE(search.matches(bigC.c_str(), &m));
    EXPECT_EQ(m.getStartPos(0), 0);
    EXPECT_EQ(m.getEndPos(0), int(bigC.size()));
    EXPECT_EQ(m.getStartPos(2), int(big.size()) - 1);

    RegularExpression greedy(u"a*?c");
    EXPECT_TRUE(greedy.matches(bigC.c_str()));

    RegularExpression counted(u"(a{1,2})+");
    Match m2;
    ASSERT_TRUE(counted.matches(big.c_str(), &m2));
    EXPECT_EQ(m2.getEndPos(0), int(big.size()));
}

// Whole-value matching under X does not backtrack: pathological patterns
// take time linear in the value.
TEST_F(RegxRobustnessTest, PathologicalSchemaPatternsRunInLinearTime) {
    const std::u16string run(10000, u'a');
    const std::u16string runB = run + u"b";
    // Each pattern can split a run of a in very many ways; (a|a)*b has two choices for each
    // letter. The run without b is the hard case, since no split succeeds and plain backtracking
    // would try them all.
    const char16_t* patterns[] = {u"(a|a)*b", u"(a*)*b", u"(a|aa)*b", u"(a+a+)+b", u"(a?)*a*b", u"((a*)*|b)*b"};
    for (const char16_t* p : patterns) {
        RegularExpression re(p, u"X");
        bool noMatch = true, match = false;
        const double t = secondsFor([&] {
            noMatch = re.matches(run.c_str());
            match = re.matches(runB.c_str());
        });
        EXPECT_FALSE(noMatch);
        EXPECT_TRUE(match);
        EXPECT_LT(t, 2.0) << std::string(p, p + std::char_traits<char16_t>::length(p));
    }
    // Doubling the value roughly doubles the time.
    RegularExpression re(u"(a|a)*b", u"X");
    // This is four times the length of run, so linear matching gives t4 near 4 * t1 and quadratic
    // matching near 16 * t1. The factor 12 lies between the two, and 0.05 s absorbs timer noise
    // when t1 is tiny.
    const std::u16string run4(40000, u'a');
    const double t1 = secondsFor([&] { for (int i = 0; i < 5; ++i) re.matches(run.c_str()); });
    const double t4 = secondsFor([&] { for (int i = 0; i < 5; ++i) re.matches(run4.c_str()); });
    EXPECT_LT(t4, t1 * 12 + 0.05);
}

// Loops whose body can match the empty string end when an iteration comes
// back without consuming anything, also when such loops nest and when the
// loop is not greedy (these used to loop for ever).
TEST_F(RegxRobustnessTest, EmptyIterationsEndNestedLoops) {
    // For xbb, (b*)*(b)+ finds nothing at 0. At 1 the first loop can take both b but must leave
    // one for (b)+, so the match runs from 1 to 3.
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        int start;  // -1: no match
        int end;
    } cases[] = {
        {u"(b*)*c", u"b", -1, -1},
        {u"(b*)*c", u"xb1b1", -1, -1},
        {u"(b*)*c", u"bbc", 0, 3},
        {u"(b*)+c", u"bb", -1, -1},
        {u"(b*)*(b)+", u"xbb", 1, 3},
        {u"(a?)*?b", u"aac", -1, -1},
        {u"(a?)*?b", u"aab", 0, 3},
        {u"(a*)*?b", u"aa", -1, -1},
        {u"((a*)*|b)*c", u"abab", -1, -1},
        {u"(a|b*)*?c", u"ab", -1, -1},
    };
    for (const auto& c : cases) {
        RegularExpression re(c.pattern);
        Match m;
        const bool found = re.matches(c.text, &m);
        EXPECT_EQ(found, c.start >= 0) << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
        if (found && c.start >= 0) {
            EXPECT_EQ(m.getStartPos(0), c.start);
            EXPECT_EQ(m.getEndPos(0), c.end);
        }
    }
}

// Nesting is bounded, so a hostile pattern cannot exhaust the stack of the
// recursive parser and compiler.
TEST_F(RegxRobustnessTest, DeepNestingIsRefused) {
    auto nested = [](std::size_t n) {
        std::u16string p(n, u'(');
        p += u'a';
        p += std::u16string(n, u')');
        return p;
    };
    // The limit itself must still be accepted, both when compiling and when matching; nested(2)
    // would be ((a)).
    const std::u16string ok = nested(RegxParser::MAX_NESTING);
    RegularExpression re(ok.c_str(), u"X");
    EXPECT_TRUE(re.matches(u"a"));
    const std::u16string deep = nested(100000);
    for (const char16_t* opts : {u"X", u""}) {
        try {
            RegularExpression bad(deep.c_str(), opts);
            ADD_FAILURE() << "deep nesting accepted";
        } catch (const ParseException& e) {
            EXPECT_EQ(e.getCode(), XMLExcepts::IllegalCharacterOffsetRegularExpression);
        }
    }
    // Class subtraction nests without parentheses, as in [a-z-[a-z-[b]]] for two rounds of the
    // loop, so its depth needs a bound as well.
    std::u16string classes;
    for (int i = 0; i < 5000; ++i) classes += u"[a-z-";
    classes += u"[b]";
    for (int i = 0; i < 5000; ++i) classes += u"]";
    EXPECT_THROW(RegularExpression(classes.c_str(), u"X"), ParseException);
}

// One compiled expression serves eight threads at once.
TEST_F(RegxRobustnessTest, SharedExpressionsAcrossThreads) {
    struct Shared {
        std::unique_ptr<RegularExpression> re;
        std::u16string good;
        std::u16string bad;
    };
    std::vector<Shared> shared;
    auto add = [&](const char16_t* p, const char16_t* opts, const char16_t* good, const char16_t* bad) {
        shared.push_back({std::make_unique<RegularExpression>(p, opts), good, bad});
    };
    add(u"\\c+", u"X", u"nm-token", u"nm token");
    add(u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", u"X", u"en-GB", u"en_GB");
    add(u"[\\p{IsGreek}\\p{Lu}]+", u"X", u"\u03b1B", u"b");
    add(u"[A-Z]+\\d", u"Xi", u"abc7", u"abc");
    add(u"(\\w+)@(\\w+)\\.com", u"", u"mail me@host.com now", u"me@host.org");
    add(u"\\p{Lu}\\p{Ll}+", u"i", u"xx hello", u"123");

    std::atomic<int> failures{0};
    // Expressions are also compiled concurrently (the named classes they use
    // are shared and only read).
    auto compileSome = [&] {
        for (int i = 0; i < 20; ++i) {
            RegularExpression a(u"[\\p{Lu}\\d-[5]]+\\P{IsGreek}", u"Xi");
            RegularExpression b(u"(\\w+)\\s*=\\s*(\\c+)", u"");
            if (!a.matches(u"ab4x") || !b.matches(u"key = value")) ++failures;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop changes it while threads are starting. The other captures
        // can be references, as the threads are joined before those locals go out of scope.
        threads.emplace_back([&, t] {
            compileSome();
            for (int i = 0; i < 300; ++i) {
                // Adding t spreads the threads over the entries, and 300 rounds take each thread
                // through the six expressions 50 times.
                const Shared& s = shared[(i + t) % shared.size()];
                Match m;
                if (!s.re->matches(s.good.c_str(), &m)) ++failures;
                if (s.re->matches(s.bad.c_str())) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}
