// Whole-value pattern matching side by side with libxml2's schema-syntax
// engine (xmlRegexpCompile / xmlRegexpExec). Both run exactly the same
// cases as bench/regx_bench.cpp: the same patterns and values, each
// compiled once outside the timed loop, and one iteration matching every
// value once. Ours gets its values as UTF-16, libxml2 as UTF-8 (each
// library's own string type), converted ahead of the timed loop.
//
// Names are <case>/tavrin and <case>/libxml2, so one filtered run, e.g.
//   regx_peer_bench --benchmark_filter='Schema_'
// prints both columns. Before timing a case the program checks that both
// engines give the same verdict on every value and labels a case whose
// verdicts differ (or where libxml2 refuses the pattern or gives up).
//
// libxml2 backtracks on patterns that are not deterministic: on
// "(a+a+)+b" it gives up (its exec returns -1, labelled) and on
// "(a|aa){1,100}(a*)*b" it does not finish on 10,000 characters in
// reasonable time, so its libxml2 case runs on 20 and 25 characters
// instead (the names say so).
#include <benchmark/benchmark.h>

#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/regx/RegularExpression.hpp>

#include <libxml/parser.h>
#include <libxml/xmlregexp.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tavrinc_3_3;

namespace {

struct Case {
    std::string name;
    std::u16string pattern;
    std::vector<std::u16string> values;
};

std::string toUtf8(const std::u16string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<Case> typicalCases() {
    return {
        {"Schema_NMTOKEN", u"\\c+", {u"token", u"xsd:string", u"a-b.c_d", u"12345", u"not a token", u"\u00e9l\u00e8ve"}},
        {"Schema_Language",
         u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*",
         {u"en", u"en-US", u"de-CH-1901", u"zh-Hant-TW", u"x-private1", u"toolonglanguage"}},
        {"Schema_Integer", u"[+\\-]?[0-9]+", {u"0", u"-42", u"+7", u"123456789012", u"5.0", u"2147483647"}},
        {"Schema_NCName", u"[\\i-[:]][\\c-[:]]*", {u"local", u"a-long-element-name", u"p:q", u"_x1"}},
        {"Schema_LongValue/100", u"\\c+", {std::u16string(100, u'x')}},
        {"Schema_LongValue/10000", u"\\c+", {std::u16string(10000, u'x')}},
    };
}

const char16_t* const kPathological[][2] = {
    {u"alt_star", u"(a|a)*b"},
    {u"star_star", u"(a*)*b"},
    {u"plus_plus", u"(a+a+)+b"},
    {u"counted", u"(a|aa){1,100}(a*)*b"},
};

struct PlatformGuard {
    PlatformGuard() {
        XMLPlatformUtils::Initialize();
        xmlInitParser();
    }
    ~PlatformGuard() {
        xmlCleanupParser();
        XMLPlatformUtils::Terminate();
    }
};

// Verdicts: 1 match, 0 no match, negative an error (libxml2 only).
std::vector<int> oursVerdicts(const Case& c) {
    RegularExpression re(c.pattern.c_str(), u"X");
    std::vector<int> out;
    for (const auto& v : c.values) out.push_back(re.matches(v.c_str()) ? 1 : 0);
    return out;
}

std::vector<int> libxml2Verdicts(const Case& c) {
    std::vector<int> out;
    xmlRegexpPtr re = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(toUtf8(c.pattern).c_str()));
    if (!re) return out;
    for (const auto& v : c.values)
        out.push_back(xmlRegexpExec(re, reinterpret_cast<const xmlChar*>(toUtf8(v).c_str())));
    xmlRegFreeRegexp(re);
    return out;
}

std::string verdictLabel(const std::vector<int>& mine, const std::vector<int>& theirs) {
    if (theirs.empty()) return "libxml2 refused the pattern";
    for (int v : theirs) {
        if (v < 0) return "libxml2 gave up (exec returned " + std::to_string(v) + ")";
    }
    return mine == theirs ? std::string() : std::string("verdicts differ");
}

// The verdict check runs when a case is run (outside its timed loop), so a
// filtered run pays only for the cases it selects. Ours checks against
// libxml2 only where libxml2 is quick (checkPeer); libxml2's run always
// checks against ours.
void runOurs(benchmark::State& state, const Case& c, const bool checkPeer) {
    const std::string label = checkPeer && verdictLabel(oursVerdicts(c), libxml2Verdicts(c)) == "verdicts differ"
                                  ? "verdicts differ"
                                  : "";
    RegularExpression re(c.pattern.c_str(), u"X");
    std::size_t units = 0;
    for (const auto& v : c.values) units += v.size();
    for (auto _ : state) {
        for (const auto& v : c.values) benchmark::DoNotOptimize(re.matches(v.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * c.values.size());
    state.SetBytesProcessed(state.iterations() * units * sizeof(char16_t));
    if (!label.empty()) state.SetLabel(label);
}

void runLibxml2(benchmark::State& state, const Case& c) {
    const std::string label = verdictLabel(oursVerdicts(c), libxml2Verdicts(c));
    xmlRegexpPtr re = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(toUtf8(c.pattern).c_str()));
    if (!re) {
        state.SkipWithError("libxml2 refused the pattern");
        for (auto _ : state) {
        }
        return;
    }
    std::vector<std::string> values;
    std::size_t units = 0;
    for (const auto& v : c.values) {
        values.push_back(toUtf8(v));
        units += v.size();
    }
    for (auto _ : state) {
        for (const auto& v : values)
            benchmark::DoNotOptimize(xmlRegexpExec(re, reinterpret_cast<const xmlChar*>(v.c_str())));
    }
    // Same item and byte counts as ours (bytes counted as UTF-16), so the
    // rate columns compare directly.
    state.SetItemsProcessed(state.iterations() * values.size());
    state.SetBytesProcessed(state.iterations() * units * sizeof(char16_t));
    if (!label.empty()) state.SetLabel(label);
    xmlRegFreeRegexp(re);
}

void registerOurs(const Case& c, const bool checkPeer) {
    benchmark::RegisterBenchmark((c.name + "/tavrin").c_str(),
                                 [c, checkPeer](benchmark::State& st) { runOurs(st, c, checkPeer); });
}

void registerLibxml2(const Case& c) {
    benchmark::RegisterBenchmark((c.name + "/libxml2").c_str(), [c](benchmark::State& st) { runLibxml2(st, c); });
}

}  // namespace

int main(int argc, char** argv) {
    PlatformGuard guard;
    for (const Case& c : typicalCases()) {
        registerOurs(c, true);
        registerLibxml2(c);
    }
    for (const auto& p : kPathological) {
        const std::string name = std::string("Schema_Pathological/") + toUtf8(p[0]);
        const Case c{name, p[1], {std::u16string(10000, u'a')}};
        registerOurs(c, false);
        if (std::u16string(p[0]) != u"counted") {
            registerLibxml2(c);
            continue;
        }
        // Exponential in libxml2: two short values instead of 10,000.
        for (std::size_t n : {20, 25})
            registerLibxml2({name + "_" + std::to_string(n) + "chars", p[1], {std::u16string(n, u'a')}});
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
