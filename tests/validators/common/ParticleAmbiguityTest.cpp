/*
 * Runs the unique particle attribution check on DFA, simple and all-group content models and
 * compares the messages it produces. A model reports a conflict to the validator, whose base class
 * builds the message and passes it to the Recorder, where the test reads it. The check also takes
 * a table that turns the grammar's URI ids into the scanner's, and the DFA model keeps the new
 * ids. Matching therefore has to use scanner ids once the check has run.
 */
#include "validators/common/CMTestSupport.hpp"

#include <tavrin/framework/XMLErrorReporter.hpp>
#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLValid.hpp>
#include <tavrin/validators/common/AllContentModel.hpp>
#include <tavrin/validators/common/DFAContentModel.hpp>
#include <tavrin/validators/common/SimpleContentModel.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrinc_3_3;
using namespace cmtest;

namespace {

class ParticleAmbiguityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

// Codes and texts grow in step, one entry in each per report, so the same index describes the same
// error.
class Recorder : public XMLErrorReporter {
public:
    void error(unsigned int code, const XMLCh*, ErrTypes, const XMLCh* text, const XMLCh*, const XMLCh*, XMLFileLoc,
               XMLFileLoc) override {
        codes.push_back(code);
        texts.push_back(narrow(text));
    }
    // Nothing is cleared here, so one recorder can serve several checks and its counts add up
    // across them.
    void resetErrors() override {}
    std::vector<unsigned int> codes;
    std::vector<std::string> texts;
};

// Only the reporting path of XMLValidator is used.
class ReportingValidator : public XMLValidator {
public:
    // The reporter is passed as a pointer and not owned, so the tests declare the recorder before
    // the validator. The overrides do nothing or give fixed answers.
    explicit ReportingValidator(XMLErrorReporter* r) : XMLValidator(r) {}
    bool checkContent(XMLElementDecl* const, QName** const, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return true; }
    void validateAttrValue(const XMLAttDef*, const XMLCh* const, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return false; }
    bool handlesSchema() const override { return true; }
};

// Grammar URI ids 0..15 map to scanner ids 100..115.
struct UriMap {
    // The grammar's id is the index, so 3 becomes 103. Ids of 16 and above would fall outside the
    // array.
    UriMap() {
        for (unsigned int i = 0; i < 16; ++i) ids[i] = 100 + i;
    }
    unsigned int ids[16];
};

}  // namespace

namespace {

// The node copies the name, so the local one may go out of scope. The caller owns the result and
// normally hands it to a parent node.
ContentSpecNode* wildcard(ContentSpecNode::NodeTypes type, unsigned int uri) {
    QName w(u"", u"", uri);
    ContentSpecNode* n = new ContentSpecNode(&w);
    n->setType(type);
    return n;
}

}  // namespace

// ((x:a | ##targetNamespace), (x:a | ##targetNamespace)) in namespace 3: two
// states offer both particles; the pair is reported once.
TEST_F(ParticleAmbiguityTest, ConflictingParticlesReportedOncePerPair) {
    std::unique_ptr<ContentSpecNode> top(node(
        ContentSpecNode::Sequence, node(ContentSpecNode::Choice, leaf("x:a", 3), wildcard(ContentSpecNode::Any_NS, 3)),
        node(ContentSpecNode::Choice, leaf("x:a", 3), wildcard(ContentSpecNode::Any_NS, 3))));
    // The first choice is offered at the start and the second after one child, so the same pair
    // clashes in two states but must give a single message.
    DFAContentModel dfa(false, top.get());
    Recorder rec;
    ReportingValidator validator(&rec);
    UriMap map;
    dfa.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"T");
    ASSERT_EQ(rec.codes.size(), 1u);
    EXPECT_EQ(rec.codes[0], static_cast<unsigned int>(XMLValid::ComplexTypeViolatesUniqueParticleAttribution));
    // The wildcard for namespace 3 is expected as ##any, without its URI.
    EXPECT_EQ(rec.texts[0], "complex type 'T' violates the unique particle attribution rule in its components 'x:a' and '##any'");
    // The URI ids now are the scanner's; the end-of-content id stays.
    EXPECT_EQ(dfa.getElemMapName(0)->getURI(), 103u);
    EXPECT_EQ(dfa.getElemMapName(dfa.getElemMapSize() - 1)->getURI(), XMLContentModel::gEOCFakeId);
}

// Two leaves of one name merge into one entry of the automaton: (x:a | y:a)
// in one namespace is deterministic as a DFA.
TEST_F(ParticleAmbiguityTest, SameNameLeavesShareAnEntry) {
    std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::Choice, leaf("x:a", 3),
                                              node(ContentSpecNode::Sequence, leaf("y:a", 3), leaf("b", 3))));
    DFAContentModel dfa(false, top.get());
    // The prefixes differ, but local name and URI agree, so x:a and y:a take one entry between
    // them. After that child the automaton may stop or go on to b, with no choice between
    // particles left to make.
    EXPECT_EQ(dfa.getElemMapSize(), 3u);  // a, b, end of content
    Recorder rec;
    ReportingValidator validator(&rec);
    UriMap map;
    dfa.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"T");
    EXPECT_TRUE(rec.codes.empty());
}

TEST_F(ParticleAmbiguityTest, WildcardAgainstElementNamesTheWildcard) {
    // Ownership passes to the tree built below, so this pointer is not deleted here.
    ContentSpecNode* any = wildcard(ContentSpecNode::Any_Other, 3);
    // (b | ##other): an element of namespace 4 matches both b{4} and ##other{3}.
    std::unique_ptr<ContentSpecNode> top(node(ContentSpecNode::Choice, leaf("b", 4), any));
    DFAContentModel dfa(false, top.get());
    Recorder rec;
    ReportingValidator validator(&rec);
    UriMap map;
    dfa.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"T");
    ASSERT_EQ(rec.texts.size(), 1u);
    // The element is named before the wildcard, which appears by its kind instead of by a name.
    EXPECT_EQ(rec.texts[0], "complex type 'T' violates the unique particle attribution rule in its components 'b' and '##other'");
}

TEST_F(ParticleAmbiguityTest, DeterministicModelsReportNothing) {
    // After a, the next child can be b, c or d. The names all differ, so each child points to a
    // single particle, even around the loop.
    std::unique_ptr<ContentSpecNode> top(modelTree("(a,(b|c)*,d?)"));
    DFAContentModel dfa(false, top.get());
    Recorder rec;
    ReportingValidator validator(&rec);
    UriMap map;
    dfa.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"T");
    EXPECT_TRUE(rec.codes.empty());
    // Matching still works after the URI ids were remapped.
    Children kids("a b c d", 100);
    XMLSize_t failing = 0;
    EXPECT_TRUE(dfa.matchChildren(kids.data(), kids.size(), 1, &failing));
}

TEST_F(ParticleAmbiguityTest, SimpleAndAllModels) {
    // The names p:a and q:a differ in prefix alone: both are a in namespace 2, which is what makes
    // them clash.
    QName a1(u"p:a", 2), a2(u"q:a", 2), b(u"b", 2);
    Recorder rec;
    ReportingValidator validator(&rec);
    UriMap map;
    // Either branch of the choice would accept the same element, so the check reports the pair.
    SimpleContentModel choice(false, &a1, &a2, ContentSpecNode::Choice);
    choice.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"S");
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0], "complex type 'S' violates the unique particle attribution rule in its components 'p:a' and 'q:a'");
    // In a sequence the first child can belong to the first particle alone and the second to the
    // other, so equal names do no harm. The count stays at the 1 left by the choice.
    SimpleContentModel seq(false, &a1, &a2, ContentSpecNode::Sequence);
    seq.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"S");
    EXPECT_EQ(rec.texts.size(), 1u);  // sequences are never ambiguous here

    // The group is nested to the right and has three members, p:a, b and q:a. The clashing ones
    // are not neighbours, so the check has to compare more than adjacent members.
    std::unique_ptr<ContentSpecNode> all(node(ContentSpecNode::All, leaf("p:a", 2), node(ContentSpecNode::All, leaf("b", 2), leaf("q:a", 2))));
    AllContentModel allModel(all.get(), false);
    allModel.checkParticleAmbiguity(nullptr, nullptr, nullptr, &validator, map.ids, u"A");
    // The recorder still holds the message for S, so the one for A is at index 1.
    ASSERT_EQ(rec.texts.size(), 2u);
    EXPECT_EQ(rec.texts[1], "complex type 'A' violates the unique particle attribution rule in its components 'p:a' and 'q:a'");
}
