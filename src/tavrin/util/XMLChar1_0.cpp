/*
 * Checks whole strings against the XML 1.0 character classes by applying the header's single-unit
 * tests to each unit and stopping at the first one that decides the answer. The name checks build
 * on each other: a qualified name is split at its colon and its parts go through isValidNCName().
 */
#include <tavrin/util/XMLChar1_0.hpp>

namespace tavrinc_3_3 {

bool XMLChar1_0::isAllSpaces(const XMLCh* const toCheck, const XMLSize_t count) {
    // An empty string needs its own test, because the loop would not run and the method would
    // return true.
    if (!toCheck || count == 0) return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (!isWhitespace(toCheck[i])) return false;
    }
    return true;
}

bool XMLChar1_0::containsWhiteSpace(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck) return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (isWhitespace(toCheck[i])) return true;
    }
    return false;
}

bool XMLChar1_0::isValidNmtoken(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    for (XMLSize_t i = 0; i < count; ++i) {
        if (!isNameChar(toCheck[i])) return false;
    }
    return true;
}

bool XMLChar1_0::isValidName(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    // The first unit has a stricter rule than the rest, which is why the loop starts at 1.
    if (!isFirstNameChar(toCheck[0])) return false;
    for (XMLSize_t i = 1; i < count; ++i) {
        if (!isNameChar(toCheck[i])) return false;
    }
    return true;
}

bool XMLChar1_0::isValidName(const XMLCh* const toCheck) {
    if (!toCheck) return false;
    XMLSize_t len = 0;
    while (toCheck[len]) ++len;
    // An empty string arrives with length 0 and is turned down there.
    return isValidName(toCheck, len);
}

bool XMLChar1_0::isValidNCName(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    if (!isFirstNCNameChar(toCheck[0])) return false;
    for (XMLSize_t i = 1; i < count; ++i) {
        if (!isNCNameChar(toCheck[i])) return false;
    }
    return true;
}

bool XMLChar1_0::isValidQName(const XMLCh* const toCheck, const XMLSize_t count) {
    if (!toCheck || count == 0) return false;
    XMLSize_t colon = 0;
    while (colon < count && toCheck[colon] != u':') ++colon;
    // Without a colon, the whole string must be one unprefixed name.
    if (colon == count) return isValidNCName(toCheck, count);
    if (colon == 0 || colon == count - 1) return false;
    // For "a:b", colon is 1 and both parts have length 1. Only the first colon splits, so in
    // "a:b:c" the second part is "b:c" and its colon is tested as a name character.
    return isValidNCName(toCheck, colon) && isValidNCName(toCheck + colon + 1, count - colon - 1);
}

}  // namespace tavrinc_3_3
