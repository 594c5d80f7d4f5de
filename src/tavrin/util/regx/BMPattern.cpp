/*
 * Searches text for a fixed string by comparing from the end of the pattern and skipping ahead on
 * a mismatch. The constructor copies the pattern and builds a shift table indexed by character
 * modulo the table length. The search only reads that state, and cleanUp releases it.
 */
#include <tavrin/util/regx/BMPattern.hpp>
#include <tavrin/util/MemoryManager.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

BMPattern::BMPattern(const XMLCh* const pattern, bool ignoreCase, MemoryManager* const manager)
    : BMPattern(pattern, 256, ignoreCase, manager) {}

BMPattern::BMPattern(const XMLCh* const pattern, int tableSize, bool ignoreCase, MemoryManager* const manager)
    : fIgnoreCase(ignoreCase),
      fShiftTableLen(unsigned(tableSize > 0 ? tableSize : 256)),
      fShiftTable(nullptr),
      fPattern(nullptr),
      fUppercasePattern(nullptr),
      fLength(0),
      fMemoryManager(manager) {
    try {
        fPattern = XMLString::replicate(pattern, manager);
        fLength = XMLString::stringLen(fPattern);
        initialize();
    } catch (...) {
        // The destructor does not run when this constructor throws, so the buffers already
        // allocated are released here.
        cleanUp();
        throw;
    }
}

BMPattern::~BMPattern() { cleanUp(); }

void BMPattern::cleanUp() {
    if (fPattern) fMemoryManager->deallocate(fPattern);
    if (fUppercasePattern) fMemoryManager->deallocate(fUppercasePattern);
    if (fShiftTable) fMemoryManager->deallocate(fShiftTable);
    fPattern = fUppercasePattern = nullptr;
    fShiftTable = nullptr;
}

void BMPattern::initialize() {
    fShiftTable = static_cast<XMLSize_t*>(fMemoryManager->allocate(fShiftTableLen * sizeof(XMLSize_t)));
    // A character absent from the pattern allows a skip of the whole pattern length.
    for (unsigned int k = 0; k < fShiftTableLen; ++k) fShiftTable[k] = fLength;
    auto update = [&](const XMLCh* pat) {
        for (XMLSize_t i = 0; i < fLength; ++i) {
            const unsigned int idx = pat[i] % fShiftTableLen;
            const XMLSize_t diff = fLength - i - 1;
            // Keeping the smallest distance means that characters sharing a slot can only shorten
            // a skip, not jump over a match. For "abc" the distances are a=2, b=1, c=0.
            if (diff < fShiftTable[idx]) fShiftTable[idx] = diff;
        }
    };
    update(fPattern);
    // The table is looked up with the raw text character, so both upper and lower case forms must
    // be entered.
    if (fIgnoreCase) {
        fUppercasePattern = XMLString::replicate(fPattern, fMemoryManager);
        XMLString::upperCase(fUppercasePattern);
        update(fUppercasePattern);
        XMLCh* lower = XMLString::replicate(fPattern, fMemoryManager);
        XMLString::lowerCase(lower);
        update(lower);
        fMemoryManager->deallocate(lower);
    }
}

static XMLCh upperUnit(const XMLCh ch) {
    XMLCh buf[2] = {ch, 0};
    XMLString::upperCase(buf);
    return buf[0];
}

int BMPattern::matches(const XMLCh* const content, XMLSize_t start, const XMLSize_t limit) const {
    if (fLength == 0) return int(start);
    const XMLCh* pat = fIgnoreCase ? fUppercasePattern : fPattern;
    // index is the exclusive end of the current window, so a window fits as long as it does not
    // exceed limit.
    XMLSize_t index = start + fLength;
    while (index <= limit) {
        XMLSize_t patIndex = fLength;
        XMLSize_t nIndex = index + 1;
        XMLCh ch = 0;
        while (true) {
            --index;
            ch = content[index];
            const XMLCh cmp = fIgnoreCase ? upperUnit(ch) : ch;
            --patIndex;
            if (cmp != pat[patIndex]) break;
            if (patIndex == 0) return int(index);
        }
        // For "abc" in "xxabc", the first window ends at 3 and 'a' at index 2 mismatches 'c'; 2 +
        // 2 + 1 gives 5, and the next window matches at 2.
        index += fShiftTable[ch % fShiftTableLen] + 1;
        // After a partial match the shift can point at or before the old window end, so the window
        // is moved by at least one to guarantee progress.
        if (index < nIndex) index = nIndex;
    }
    return -1;
}

}  // namespace tavrinc_3_3
