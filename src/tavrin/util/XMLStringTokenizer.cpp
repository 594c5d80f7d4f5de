/*
 * Cuts a private copy of a string into tokens on request. nextToken moves fOffset past each token
 * it returns, while countTokens and hasMoreTokens scan from fOffset without moving it. Returned
 * tokens are separate, terminated copies held by fTokens, so callers must not free them.
 */
#include <tavrin/util/XMLStringTokenizer.hpp>

#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

#include <cstring>

namespace tavrinc_3_3 {

namespace {
const XMLCh gDefaultDelimiters[] = {u' ', u'\t', u'\r', u'\n', 0};
}

XMLStringTokenizer::XMLStringTokenizer(const XMLCh* const srcStr, MemoryManager* const manager)
    : XMLStringTokenizer(srcStr, gDefaultDelimiters, manager) {}

XMLStringTokenizer::XMLStringTokenizer(const XMLCh* const srcStr, const XMLCh* const delim,
                                       MemoryManager* const manager)
    : fOffset(0), fStringLen(XMLString::stringLen(srcStr)), fString(nullptr), fDelimeters(nullptr),
      fTokens(nullptr), fMemoryManager(manager) {
    try {
        fString = XMLString::replicate(srcStr ? srcStr : u"", fMemoryManager);
        fDelimeters = XMLString::replicate(delim ? delim : gDefaultDelimiters, fMemoryManager);
        // An empty source gets no vector; nextToken returns null before it would use fTokens.
        if (fStringLen > 0) fTokens = new (fMemoryManager) RefArrayVectorOf<XMLCh>(4, true, fMemoryManager);
    } catch (...) {
        // The destructor does not run after a throw here. The pointers start as null, so cleanUp
        // frees just what was made.
        cleanUp();
        throw;
    }
}

XMLStringTokenizer::~XMLStringTokenizer() { cleanUp(); }

void XMLStringTokenizer::cleanUp() {
    if (fString) fMemoryManager->deallocate(fString);
    if (fDelimeters) fMemoryManager->deallocate(fDelimeters);
    delete fTokens;
    fString = fDelimeters = nullptr;
    fTokens = nullptr;
}

bool XMLStringTokenizer::isDelimeter(const XMLCh ch) const {
    // With an empty delimiter string the loop ends at once, so the whole source is one token.
    for (const XMLCh* d = fDelimeters; *d; ++d) {
        if (*d == ch) return true;
    }
    return false;
}

bool XMLStringTokenizer::hasMoreTokens() { return countTokens() > 0; }

unsigned int XMLStringTokenizer::countTokens() {
    unsigned int count = 0;
    bool inToken = false;
    for (XMLSize_t pos = fOffset; pos < fStringLen; ++pos) {
        if (isDelimeter(fString[pos])) {
            inToken = false;
        } else if (!inToken) {
            // Counts a token at its first character: in "ab  c" the a and the c add one each,
            // giving 2.
            inToken = true;
            ++count;
        }
    }
    return count;
}

XMLCh* XMLStringTokenizer::nextToken() {
    while (fOffset < fStringLen && isDelimeter(fString[fOffset])) ++fOffset;
    if (fOffset >= fStringLen) return nullptr;

    const XMLSize_t start = fOffset;
    while (fOffset < fStringLen && !isDelimeter(fString[fOffset])) ++fOffset;
    const XMLSize_t len = fOffset - start;

    XMLCh* const token = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    std::memcpy(token, fString + start, len * sizeof(XMLCh));
    token[len] = 0;
    try {
        // The vector owns the token once this succeeds; until then it has to be freed by hand.
        fTokens->addElement(token);
    } catch (...) {
        fMemoryManager->deallocate(token);
        throw;
    }
    return token;
}

}  // namespace tavrinc_3_3
