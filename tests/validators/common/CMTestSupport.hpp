/*
 * Turns short strings into the inputs a content-model test needs: an owned tree of ContentSpecNode
 * and an array of child names. Tree text goes through a recursive-descent reader that moves one
 * cursor along the string and builds nodes from the inside out. Child lists keep owned names
 * beside a parallel array of raw pointers, the form that matching takes. Malformed model text
 * raises std::runtime_error instead of giving a partial tree.
 */
#ifndef TAVRIN_TESTS_VALIDATORS_COMMON_CMTESTSUPPORT_HPP
#define TAVRIN_TESTS_VALIDATORS_COMMON_CMTESTSUPPORT_HPP

// Helpers shared by the content-model tests: a small reader of DTD content
// model text that builds ContentSpecNode trees the way a DTD scanner does
// (right-leaning chains of sequences and choices), and child lists.

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/validators/common/ContentSpecNode.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace cmtest {

using namespace tavrinc_3_3;

// Copies byte by byte without decoding, so it suits ASCII names only.
inline std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A null pointer and an empty string both give "".
inline std::string narrow(const XMLCh* p) {
    std::string out;
    for (; p && *p; ++p) out += static_cast<char>(*p);
    return out;
}

// The QName is a local that dies on return, so the node must not depend on its address afterwards.
// For #PCDATA the uri argument is ignored in favour of the reserved element id. The caller owns
// the result.
inline ContentSpecNode* leaf(const std::string& name, const unsigned int uri = 0) {
    if (name == "#PCDATA") {
        QName q(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId);
        return new ContentSpecNode(&q);
    }
    const std::u16string w = widen(name);
    QName q(w.c_str(), uri);
    return new ContentSpecNode(&q);
}

// Pass false for a child that another parent also holds, so that just one of them deletes it.
inline ContentSpecNode* node(ContentSpecNode::NodeTypes type, ContentSpecNode* a, ContentSpecNode* b = nullptr,
                             bool adoptFirst = true, bool adoptSecond = true) {
    return new ContentSpecNode(type, a, b, adoptFirst, adoptSecond);
}

// Reads "(a,(b|c)*,d?)" and the like. Names are [A-Za-z0-9_:.#-]+.
class ModelTreeReader {
public:
    explicit ModelTreeReader(const std::string& text) : fText(text), fPos(0) {}

    // Text left after the first full particle is an error. The cursor is not rewound, so a reader
    // serves one call.
    ContentSpecNode* read() {
        ContentSpecNode* n = particle();
        if (fPos != fText.size()) throw std::runtime_error("trailing text in " + fText);
        return n;
    }

private:
    ContentSpecNode* particle() {
        ContentSpecNode* n;
        if (peek() == '(') {
            ++fPos;
            std::vector<ContentSpecNode*> items;
            items.push_back(particle());
            char sep = 0;
            while (peek() == ',' || peek() == '|') {
                // The last separator read sets the type of the whole group, so a group must keep
                // to one kind.
                sep = fText[fPos++];
                items.push_back(particle());
            }
            expect(')');
            // Right-leaning: (a,b,c) is a,(b,c).
            n = items.back();
            const auto type = sep == '|' ? ContentSpecNode::Choice : ContentSpecNode::Sequence;
            // For (a,b,c) this starts from c, makes (b,c), then a,(b,c). With a single item it
            // does not run, so (a) is just the leaf.
            for (size_t i = items.size() - 1; i-- > 0;) n = node(type, items[i], n);
        } else {
            const size_t start = fPos;
            while (fPos < fText.size() && (isalnum(static_cast<unsigned char>(fText[fPos])) ||
                                           std::string("_:.#-").find(fText[fPos]) != std::string::npos))
                ++fPos;
            if (start == fPos) throw std::runtime_error("name expected in " + fText);
            n = leaf(fText.substr(start, fPos - start));
        }
        const char c = peek();
        if (c == '?') {
            ++fPos;
            n = node(ContentSpecNode::ZeroOrOne, n);
        } else if (c == '*') {
            ++fPos;
            n = node(ContentSpecNode::ZeroOrMore, n);
        } else if (c == '+') {
            ++fPos;
            n = node(ContentSpecNode::OneOrMore, n);
        }
        return n;
    }
    // Returns 0 at the end of the text, which matches no token, so callers need no bounds check.
    char peek() const { return fPos < fText.size() ? fText[fPos] : 0; }
    void expect(char c) {
        if (peek() != c) throw std::runtime_error(std::string("expected ") + c + " in " + fText);
        ++fPos;
    }

    std::string fText;
    size_t fPos;
};

inline std::unique_ptr<ContentSpecNode> modelTree(const std::string& text) {
    return std::unique_ptr<ContentSpecNode>(ModelTreeReader(text).read());
}

// A list of child names: "a b #PCDATA c" (space separated). A name of the
// form "{7}x" gets URI id 7; other names get uri (default 0).
class Children {
public:
    explicit Children(const std::string& list, const unsigned int uri = 0) {
        size_t i = 0;
        while (i < list.size()) {
            while (i < list.size() && list[i] == ' ') ++i;
            const size_t start = i;
            while (i < list.size() && list[i] != ' ') ++i;
            // Reached when only trailing spaces were left.
            if (start == i) break;
            add(list.substr(start, i - start), uri);
        }
    }
    Children() {}

    void add(const std::string& name, const unsigned int uri = 0) {
        if (name == "#PCDATA") {
            fNames.emplace_back(new QName(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId));
        } else if (name.size() > 2 && name[0] == '{') {
            // For "{7}x" close is 2, so the id is read from "7" and the name is "x".
            const size_t close = name.find('}');
            const unsigned int id = static_cast<unsigned int>(std::stoul(name.substr(1, close - 1)));
            const std::u16string w = widen(name.substr(close + 1));
            fNames.emplace_back(new QName(w.c_str(), id));
        } else {
            const std::u16string w = widen(name);
            fNames.emplace_back(new QName(w.c_str(), uri));
        }
        // Points at the heap object, so it stays valid when fNames grows and moves its owners.
        fPtrs.push_back(fNames.back().get());
    }

    QName** data() { return fPtrs.empty() ? nullptr : fPtrs.data(); }
    XMLSize_t size() const { return fPtrs.size(); }

private:
    std::vector<std::unique_ptr<QName>> fNames;
    std::vector<QName*> fPtrs;
};

}  // namespace cmtest

#endif
