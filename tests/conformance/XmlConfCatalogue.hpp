// The catalogue of the W3C XML conformance suite as the conformance tests
// read it, and their lists of known failures.
//
// Test selection follows the suite's own runner: tests for an XML 1.0 Fifth
// Edition processor that also handles XML 1.1 (EDITION and VERSION
// attributes) whose document exists; NAMESPACE="no" tests parse with
// namespaces off.
#ifndef TAVRIN_TESTS_CONFORMANCE_XMLCONFCATALOGUE_HPP
#define TAVRIN_TESTS_CONFORMANCE_XMLCONFCATALOGUE_HPP

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace xmlconf {

inline const std::string& suiteDir() {
    static const std::string dir = TAVRIN_SHARED_DIR "/conformance/xmlconf";
    return dir;
}

struct ConfTest {
    std::string id;
    std::string type;    // not-wf, valid, invalid, error
    std::string path;    // absolute
    std::string folder;  // the contributor folder under the suite
    bool namespaces;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

inline std::string dirOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// Drops "." and ".." segments of an absolute path.
inline std::string normalizePath(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string seg; std::getline(in, seg, '/');) {
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(seg);
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out;
}

inline std::string stripComments(const std::string& text) {
    std::string out;
    std::string::size_type pos = 0;
    while (true) {
        const std::string::size_type open = text.find("<!--", pos);
        if (open == std::string::npos) break;
        out.append(text, pos, open - pos);
        const std::string::size_type close = text.find("-->", open + 4);
        if (close == std::string::npos) return out;
        pos = close + 3;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

inline std::string unescape(std::string value) {
    static const std::pair<const char*, const char*> refs[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& r : refs)
        for (std::string::size_type at; (at = value.find(r.first)) != std::string::npos;)
            value.replace(at, std::strlen(r.first), r.second);
    return value;
}

inline std::map<std::string, std::string> attributesOf(const std::string& tag) {
    static const std::regex attRe("([A-Za-z:_.-]+)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::map<std::string, std::string> atts;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attRe), end; it != end; ++it)
        atts[(*it)[1]] = unescape((*it)[3].matched ? (*it)[3].str() : (*it)[4].str());
    return atts;
}

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

/// Whether the runner would run the test: EDITION must name edition 5 when
/// present; VERSION (1.0 when only an edition is given) must name 1.0 or
/// 1.1; the type must be known and the document must exist.
inline bool applies(const std::map<std::string, std::string>& atts, const std::string& path) {
    auto get = [&](const char* name) {
        auto it = atts.find(name);
        return it == atts.end() ? std::string() : it->second;
    };
    const std::vector<std::string> editions = words(get("EDITION"));
    if (!editions.empty() && std::find(editions.begin(), editions.end(), "5") == editions.end()) return false;
    std::vector<std::string> versions = words(get("VERSION"));
    if (versions.empty() && !editions.empty()) versions.push_back("1.0");
    if (!versions.empty() &&
        std::none_of(versions.begin(), versions.end(), [](const std::string& v) { return v == "1.0" || v == "1.1"; }))
        return false;
    const std::string type = get("TYPE");
    if (type != "not-wf" && type != "valid" && type != "invalid" && type != "error") return false;
    return isFile(path);
}

/// The tests of every contributor catalogue named by xmlconf.xml, with
/// document paths taken relative to the catalogue file (the contributor
/// catalogues carry no xml:base of their own). Read once per program.
inline const std::vector<ConfTest>& catalogue() {
    static const std::vector<ConfTest> tests = [] {
        const std::string& suite = suiteDir();
        std::vector<ConfTest> out;
        const std::string top = stripComments(readFile(suite + "/xmlconf.xml"));
        static const std::regex entityRe("<!ENTITY\\s+([^\\s]+)\\s+SYSTEM\\s+\"([^\"]+)\"\\s*>");
        static const std::regex testRe("<TEST\\b[^>]*>");
        for (std::sregex_iterator it(top.begin(), top.end(), entityRe), end; it != end; ++it) {
            const std::string entityFile = suite + "/" + (*it)[2].str();
            const std::string base = dirOf(entityFile);
            const std::string text = stripComments(readFile(entityFile));
            for (std::sregex_iterator t(text.begin(), text.end(), testRe), tend; t != tend; ++t) {
                const auto atts = attributesOf(t->str());
                if (!atts.count("ID") || !atts.count("TYPE") || !atts.count("URI")) continue;
                const std::string path = normalizePath(base + atts.at("URI"));
                if (!applies(atts, path)) continue;
                const std::string rel = path.substr(normalizePath(suite).size() + 1);
                const auto ns = atts.find("NAMESPACE");
                out.push_back({atts.at("ID"), atts.at("TYPE"), path, rel.substr(0, rel.find('/')),
                               ns == atts.end() || ns->second != "no"});
            }
        }
        return out;
    }();
    return tests;
}

/// The file name next to the source file self (pass __FILE__).
inline std::string besideSource(const std::string& self, const std::string& name) {
    return self.substr(0, self.rfind('/') + 1) + name;
}

/// ID -> reason, from a list of known failures ("ID reason" lines; "#"
/// starts a comment line).
inline std::map<std::string, std::string> readExpectations(const std::string& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << "cannot read " << file;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string::size_type space = line.find_first_of(" \t");
        out[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return out;
}

}  // namespace xmlconf

#endif
