// The registry's classes against independent per-code-point derivations:
// the general categories and xml:isWord against XMLUniCharacter, and every
// case-insensitive form against the partner rules applied member by member.
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxTables.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLUniCharacter.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tavrinc_3_3;

namespace {

// Each pair is an inclusive range {low, high}, so a single code point c is stored as {c, c}.
typedef std::vector<std::pair<XMLInt32, XMLInt32>> Pairs;

// The platform is initialized once for the suite, before a test asks for
// RangeTokenMap::instance(). gtest builds a new fixture object for each test, so each test starts
// with its own empty fFactory. Tokens made by it are never deleted here.
class RangeTokenMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
    TokenFactory fFactory;
};

// getRanges() is one flat array of alternating low and high ends, and getRangeCount() counts its
// values, not the pairs: {1, 3, 5, 9} has count 4 and gives {1,3} and {5,9}. For a negated token
// this returns the stored pairs, which are the code points it refuses.
Pairs pairsOf(const RangeToken* tok) {
    Pairs r;
    // The bound is written as i + 1 < count because the count is unsigned: count - 1 would wrap to
    // a huge value for an empty token.
    for (XMLSize_t i = 0; i + 1 < tok->getRangeCount(); i += 2) r.emplace_back(tok->getRanges()[i], tok->getRanges()[i + 1]);
    return r;
}

// Brings pairs to the form the tests compare with: sorted, with overlapping and touching ranges
// joined. It works on its own copy, so the caller's list keeps its order.
Pairs compact(Pairs p) {
    std::sort(p.begin(), p.end());
    Pairs out;
    for (const auto& r : p) {
        // The + 1 joins neighbours: after {1,3}, the range {4,6} starts at 3 + 1 and gives {1,6}.
        // The max is needed for nested ranges, since {2,3} after {1,10} must not shorten the end
        // to 3.
        if (!out.empty() && r.first <= out.back().second + 1) out.back().second = std::max(out.back().second, r.second);
        else out.push_back(r);
    }
    return out;
}

// Case partners of one code point beyond the ASCII letters.
const XMLInt32 kPartners[][2] = {
    {0x0049, 0x0130}, {0x0049, 0x0131}, {0x004B, 0x212A}, {0x0053, 0x017F}, {0x0069, 0x0130},
    {0x0069, 0x0131}, {0x006B, 0x212A}, {0x0073, 0x017F}, {0x00C5, 0x212B}, {0x00E5, 0x212B},
    {0x01C4, 0x01C5}, {0x01C6, 0x01C5}, {0x01C7, 0x01C8}, {0x01C9, 0x01C8}, {0x01CA, 0x01CB},
    {0x01CC, 0x01CB}, {0x01F1, 0x01F2}, {0x01F3, 0x01F2}, {0x0392, 0x03D0}, {0x0395, 0x03F5},
    {0x0398, 0x03D1}, {0x0398, 0x03F4}, {0x0399, 0x0345}, {0x0399, 0x1FBE}, {0x039A, 0x03F0},
    {0x039C, 0x00B5}, {0x03A0, 0x03D6}, {0x03A1, 0x03F1}, {0x03A3, 0x03C2}, {0x03A6, 0x03D5},
    {0x03A9, 0x2126}, {0x03B2, 0x03D0}, {0x03B5, 0x03F5}, {0x03B8, 0x03D1}, {0x03B8, 0x03F4},
    {0x03B9, 0x0345}, {0x03B9, 0x1FBE}, {0x03BA, 0x03F0}, {0x03BC, 0x00B5}, {0x03C0, 0x03D6},
    {0x03C1, 0x03F1}, {0x03C3, 0x03C2}, {0x03C6, 0x03D5}, {0x03C9, 0x2126}, {0x1E60, 0x1E9B},
    {0x1E61, 0x1E9B}};

// The expected case-insensitive pairs: the class plus, member by member,
// the other-case ASCII letter and the listed partners.
Pairs expectedCaseInsensitive(const RangeToken* tok) {
    Pairs p = pairsOf(tok);
    // The loop walks a second pairsOf(tok) and not p, because p grows inside the loop and
    // emplace_back may invalidate its iterators. It also keeps the rules to one step: a code point
    // added as a partner is not expanded again.
    for (const auto& r : pairsOf(tok)) {
        // 0x1E61 is the highest code point in the first column of kPartners, so members above it
        // can add nothing. The cap spares a walk up to 0x10FFFF for wide classes.
        for (XMLInt32 c = r.first; c <= std::min<XMLInt32>(r.second, 0x1E61); ++c) {
            if (c >= 'A' && c <= 'Z') p.emplace_back(c + 0x20, c + 0x20);
            if (c >= 'a' && c <= 'z') p.emplace_back(c - 0x20, c - 0x20);
            // The scan does not stop at the first hit because a code point can have several rows:
            // 0x0049 brings in both 0x0130 and 0x0131. Rows are read from left to right only, so
            // 0x004B adds 0x212A, but 0x212A does not add 0x004B.
            for (const auto& row : kPartners)
                if (row[0] == c) p.emplace_back(row[1], row[1]);
        }
    }
    return compact(p);
}

// Lists each expected registry name once: 5 xml, 5 ascii, 30 categories, 7 groups and 6 further
// names, then the block names from the table.
std::vector<std::u16string> registeredNames() {
    std::vector<std::u16string> names = {
        u"xml:isSpace", u"xml:isDigit", u"xml:isWord", u"xml:isNameChar", u"xml:isInitialNameChar",
        u"ascii:isSpace", u"ascii:isDigit", u"ascii:isWord", u"ascii:isXDigit", u"ascii:isAscii",
        u"Cn", u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"Mn", u"Me", u"Mc", u"Nd", u"Nl", u"No", u"Zs",
        u"Zl", u"Zp", u"Cc", u"Cf", u"Co", u"Cs", u"Pd", u"Ps", u"Pe", u"Pc", u"Po", u"Sm", u"Sc",
        u"Sk", u"So", u"Pi", u"Pf", u"L", u"M", u"N", u"Z", u"C", u"P", u"S",
        u"ALL", u"IsAlpha", u"IsAlnum", u"IsWord", u"ASSIGNED", u"IsSpace"};
    for (XMLSize_t i = 0; i < RegxTables::fgBlockRangesCount; ++i) {
        const std::u16string name = RegxTables::fgBlockRanges[i].name;
        // A block made of several ranges takes several rows with the same name. Comparing with the
        // last name drops the repeats only while such rows are adjacent; a repeat further on would
        // be listed twice and upset the count check against getKeywordCount().
        if (names.back() != name) names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(RangeTokenMapTest, GeneralCategoriesFollowXMLUniCharacter) {
    // The order matters: the index of each name must equal the number XMLUniCharacter::getType()
    // returns for that category, because expected[type] is later compared with the class
    // cats[type].
    const char16_t* cats[] = {u"Cn", u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"Mn", u"Me", u"Mc", u"Nd",
                              u"Nl", u"No", u"Zs", u"Zl", u"Zp", u"Cc", u"Cf", u"Co", u"Cs", u"Pd",
                              u"Ps", u"Pe", u"Pc", u"Po", u"Sm", u"Sc", u"Sk", u"So", u"Pi", u"Pf"};
    const char16_t* groups[] = {u"L", u"M", u"N", u"Z", u"C", u"P", u"S"};
    RangeTokenMap* map = RangeTokenMap::instance();
    std::vector<Pairs> expected(30), expectedGroups(7), expectedWord(1);
    // The counter is wider than XMLCh on purpose. A 16-bit counter would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (XMLInt32 c = 0; c <= 0xFFFF; ++c) {
        const unsigned type = XMLUniCharacter::getType(XMLCh(c));
        // ASSERT stops the test here, before an unexpected type could index past the 30 entries of
        // expected and cats.
        ASSERT_LT(type, 30u);
        expected[type].emplace_back(c, c);
        // The first letter of a category name is its group, so "Lu" counts for "L" and "Sm" for
        // "S".
        const char group = char(cats[type][0]);
        for (unsigned g = 0; g < 7; ++g)
            if (char(groups[g][0]) == group) expectedGroups[g].emplace_back(c, c);
        // What is left for the word class are the groups L, M, N and S.
        if (group != 'Z' && group != 'C' && group != 'P') expectedWord[0].emplace_back(c, c);
    }
    expected[0].emplace_back(0x10000, 0x10FFFF);  // Cn only, not the group C
    expectedWord[0].emplace_back(0x10000, 0x10FFFF);
    for (unsigned k = 0; k < 30; ++k) {
        // The expected list was built one code point at a time; compact() folds it into runs.
        // Equality therefore also requires the registry's own list to be sorted and fully merged.
        EXPECT_EQ(pairsOf(map->getRange(cats[k])), compact(expected[k])) << k;
        // The complement is the rest of 0..U+10FFFF.
        const RangeToken* neg = map->getRange(cats[k], true);
        // EXPECT_NE on the two results means exactly one of class and complement accepts c. The
        // samples include both ends of the code space and both sides of the step from 0xFFFF to
        // 0x10000.
        for (XMLInt32 c : {0, 0x41, 0x3A3, 0xFFFF, 0x10000, 0x10FFFF})
            EXPECT_NE(neg->match(c), map->getRange(cats[k])->match(c)) << k << ' ' << c;
    }
    for (unsigned g = 0; g < 7; ++g) EXPECT_EQ(pairsOf(map->getRange(groups[g])), compact(expectedGroups[g])) << g;
    EXPECT_EQ(pairsOf(map->getRange(u"xml:isWord")), compact(expectedWord[0]));
}

TEST_F(RangeTokenMapTest, XMLNameClassesMatchTheirParts) {
    RangeTokenMap* map = RangeTokenMap::instance();
    auto table = [](const XMLInt32* t, XMLSize_t n) {
        Pairs p;
        for (XMLSize_t i = 0; i + 1 < n; i += 2) p.emplace_back(t[i], t[i + 1]);
        return p;
    };
    Pairs letter = table(RegxTables::fgXMLLetter, RegxTables::fgXMLLetterCount);
    Pairs name = letter;
    // '-' and '.' have adjacent codes, so {'-', '.'} is one range holding just these two
    // characters. The parts are appended in no particular order, which is why the comparison below
    // goes through compact().
    for (const Pairs& part : {table(RegxTables::fgXMLDigit, RegxTables::fgXMLDigitCount),
                              table(RegxTables::fgXMLCombining, RegxTables::fgXMLCombiningCount),
                              table(RegxTables::fgXMLExtender, RegxTables::fgXMLExtenderCount),
                              Pairs{{'-', '.'}, {':', ':'}, {'_', '_'}}})
        name.insert(name.end(), part.begin(), part.end());
    letter.insert(letter.end(), {{':', ':'}, {'_', '_'}});
    EXPECT_EQ(pairsOf(map->getRange(u"xml:isNameChar")), compact(name));
    EXPECT_EQ(pairsOf(map->getRange(u"xml:isInitialNameChar")), compact(letter));
}

TEST_F(RangeTokenMapTest, EveryClassIsReadyAndItsCaseInsensitiveFormIsExact) {
    RangeTokenMap* map = RangeTokenMap::instance();
    const std::vector<std::u16string> names = registeredNames();
    // Catches a class that is registered but absent from the list above, which the loop would
    // otherwise pass over silently.
    EXPECT_EQ(names.size(), map->getKeywordCount());
    for (const std::u16string& name : names) {
        for (bool complement : {false, true}) {
            RangeToken* tok = map->getRange(name.c_str(), complement);
            ASSERT_NE(tok, nullptr) << std::string(name.begin(), name.end());
            EXPECT_TRUE(tok->hasMap());
            const RangeToken* ci = tok->getCaseInsensitiveForm();
            EXPECT_TRUE(ci->hasMap());
            // The form must be its own form, so asking twice adds no further partners.
            EXPECT_EQ(ci->getCaseInsensitiveForm(), ci);
            EXPECT_EQ(ci->getTokenType(), tok->getTokenType());
            // Partners are added to the stored pairs whatever the token type is; the type itself
            // is compared separately above.
            EXPECT_EQ(pairsOf(ci), expectedCaseInsensitive(tok)) << std::string(name.begin(), name.end()) << complement;
        }
    }
}

TEST_F(RangeTokenMapTest, CaseInsensitiveFormOfBuiltClasses) {
    // The fixed seed repeats the same classes on each run of a build, so the round number in a
    // failure message is enough to find the class again.
    std::mt19937 rng(7);
    // Classes around the letters and the partner rows, some negated.
    const XMLInt32 anchors[] = {0, 0x40, 0x41, 0x5A, 0x5B, 0x60, 0x61, 0x7A, 0x7B, 0xB5, 0xC5, 0xE5,
                                0x130, 0x17F, 0x1C4, 0x1CC, 0x1F3, 0x345, 0x392, 0x3C9, 0x3F5,
                                0x1E60, 0x1E61, 0x1E9B, 0x2126, 0x212B, 0xFFFF, 0x10FFFF};
    for (int round = 0; round < 300; ++round) {
        // Rounds 0, 5, 10 and so on build a negated class, 60 of the 300.
        RangeToken* tok = fFactory.createRange(round % 5 == 0);
        const int n = 1 + int(rng() % 6);
        for (int i = 0; i < n; ++i) {
            // The last term shifts the start by -1, 0 or +1, so ranges begin just before, on and
            // just after an anchor. One length in four may reach 0x2FF, the others stay below 8.
            const XMLInt32 a = anchors[rng() % (sizeof(anchors) / sizeof(anchors[0]))] + XMLInt32(rng() % 3) - 1;
            const XMLInt32 len = (rng() % 4 == 0) ? XMLInt32(rng() % 0x300) : XMLInt32(rng() % 8);
            // Anchor 0 shifted by -1 would give a negative code point; it is raised to 0.
            const XMLInt32 lo = std::max<XMLInt32>(0, a);
            tok->addRange(lo, std::min<XMLInt32>(0x10FFFF, lo + len));
        }
        // addRange() may leave overlapping pairs behind, so the list is compacted before it serves
        // as the base of the expectation.
        tok->compactRanges();
        const Pairs expected = expectedCaseInsensitive(tok);
        RangeToken* ci = tok->getCaseInsensitiveToken(&fFactory);
        EXPECT_EQ(pairsOf(ci), expected) << round;
        EXPECT_EQ(ci->getTokenType(), tok->getTokenType());
        EXPECT_TRUE(ci->hasMap());
        for (XMLInt32 c = 0; c < 0x180; ++c) {
            bool in = false;
            for (const auto& r : expected) in = in || (r.first <= c && c <= r.second);
            // For a T_NRANGE token the pairs name what is refused, so the expected answer is
            // inverted.
            EXPECT_EQ(ci->match(c), tok->getTokenType() == Token::T_NRANGE ? !in : in) << round << ' ' << c;
        }
        // Without a factory no new token can be made here, so getting ci back shows that the form
        // was cached on tok.
        EXPECT_EQ(tok->getCaseInsensitiveToken(nullptr), ci);
    }
}

TEST_F(RangeTokenMapTest, SetRangesTakesCanonicalListsAndRepairsOthers) {
    RangeToken* tok = fFactory.createRange();
    const XMLInt32 canonical[] = {1, 3, 5, 9, 0x100, 0x10FFFF};
    // The second argument counts values, so 6 means three pairs.
    tok->setRanges(canonical, 6);
    EXPECT_EQ(pairsOf(tok), (Pairs{{1, 3}, {5, 9}, {0x100, 0x10FFFF}}));
    const XMLInt32 messy[] = {20, 10, 1, 3, 4, 6, 8, 9, 30, 40};
    tok->setRanges(messy, 10);
    // {20,10} is turned round to {10,20} and joins {8,9}, giving {8,20}. {1,3} and {4,6} touch and
    // give {1,6}. {30,40} stays alone.
    EXPECT_EQ(pairsOf(tok), (Pairs{{1, 6}, {8, 20}, {30, 40}}));
    tok->setRanges(messy, 0);
    EXPECT_TRUE(tok->empty());
    // Building the map must also work for a class without ranges, and the class then matches
    // nothing.
    tok->createMap();
    EXPECT_FALSE(tok->match(1));
}
