/*
 * Checks UTF-16 strings as names, name tokens, qualified names or whitespace by looking up units
 * in the class's flag table. The name checks share the loop in checkName, which takes one test for
 * the first character and another for the rest, and leaves surrogate pairs to checkNameUnit. A
 * qualified name is split at its first colon and both sides go through the colon-free check.
 */
#include <tavrin/util/XMLChar1_1.hpp>

namespace tavrinc_3_3 {

namespace {

inline bool isHighSurrogate(const XMLCh ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
inline bool isLowSurrogate(const XMLCh ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// Checks the unit (or surrogate pair) at pos with the given single-unit test;
// a high surrogate D800-DB7F followed by a low one counts as a name character
// (supplementary characters up to U+EFFFF). Advances pos past what it checked.
template <typename Test>
inline bool checkNameUnit(const XMLCh* const s, const XMLSize_t count, XMLSize_t& pos, Test test) {
    const XMLCh ch = s[pos];
    if (isHighSurrogate(ch)) {
        // The bounds test comes before the read of s[pos + 1], so a high surrogate in the last
        // place fails without reading past count. DB7F DFFF, which is U+EFFFF, is the last pair
        // accepted.
        if (ch > 0xDB7F || pos + 1 >= count || !isLowSurrogate(s[pos + 1])) return false;
        pos += 2;
        return true;
    }
    // A lone low surrogate has no flags set, so the test rejects it.
    ++pos;
    return test(ch);
}

template <typename FirstTest, typename RestTest>
inline bool checkName(const XMLCh* const s, const XMLSize_t count, FirstTest first, RestTest rest) {
    // An empty string is refused here because the loop below would otherwise have no first
    // character to test.
    if (!s || count == 0) return false;
    XMLSize_t pos = 0;
    if (!checkNameUnit(s, count, pos, first)) return false;
    while (pos < count) {
        if (!checkNameUnit(s, count, pos, rest)) return false;
    }
    return true;
}

inline bool firstName(const XMLCh ch) { return XMLChar1_1::isFirstNameChar(ch); }
inline bool firstNCName(const XMLCh ch) { return XMLChar1_1::isFirstNCNameChar(ch); }
inline bool name(const XMLCh ch) { return XMLChar1_1::isNameChar(ch); }
inline bool ncName(const XMLCh ch) { return XMLChar1_1::isNCNameChar(ch); }

}  // namespace

bool XMLChar1_1::isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (!isWhitespace(toCheck[i])) return false;
    }
    return true;
}

bool XMLChar1_1::containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck) return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (isWhitespace(toCheck[i])) return true;
    }
    return false;
}

bool XMLChar1_1::isValidNmtoken(const XMLCh* const toCheck, const XMLSize_t count) {
    // One test serves both roles, so a token may start with a digit or hyphen: "-1" passes here
    // but fails isValidName.
    return checkName(toCheck, count, name, name);
}

bool XMLChar1_1::isValidName(const XMLCh* const toCheck, const XMLSize_t count) {
    return checkName(toCheck, count, firstName, name);
}

bool XMLChar1_1::isValidName(const XMLCh* const toCheck) {
    if (!toCheck) return false;
    XMLSize_t len = 0;
    while (toCheck[len]) ++len;
    return isValidName(toCheck, len);
}

bool XMLChar1_1::isValidNCName(const XMLCh* const toCheck, const XMLSize_t count) {
    return checkName(toCheck, count, firstNCName, ncName);
}

bool XMLChar1_1::isValidQName(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    XMLSize_t colon = 0;
    while (colon < count && toCheck[colon] != u':') ++colon;
    if (colon == count) return isValidNCName(toCheck, count);
    // A colon at either end would leave one side empty.
    if (colon == 0 || colon == count - 1) return false;
    // For "a:b" colon is 1 and the right side has 3 - 1 - 1 = 1 unit. In "a:b:c" the second colon
    // falls in the right side, where the NCName test refuses it.
    return isValidNCName(toCheck, colon) && isValidNCName(toCheck + colon + 1, count - colon - 1);
}

}  // namespace tavrinc_3_3
