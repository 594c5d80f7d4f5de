/*
 * Builds the ASCII character classes for regular expressions and stores them in a RangeTokenMap.
 * One method announces the five names under a common category, and the other fills in each range
 * together with its complement. Each has its own flag in the factory, so repeated calls return at
 * once.
 */
#include <tavrin/util/regx/ASCIIRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>

#include <initializer_list>
namespace tavrinc_3_3 {

namespace {
const XMLCh fgCategory[] = u"ASCII";
const XMLCh fgSpace[] = u"ascii:isSpace";
const XMLCh fgDigit[] = u"ascii:isDigit";
const XMLCh fgWord[] = u"ascii:isWord";
const XMLCh fgXDigit[] = u"ascii:isXDigit";
const XMLCh fgAscii[] = u"ascii:isAscii";
}  // namespace

ASCIIRangeFactory::ASCIIRangeFactory() {}
ASCIIRangeFactory::~ASCIIRangeFactory() {}

void ASCIIRangeFactory::initializeKeywordMap(RangeTokenMap* rangeTokMap) {
    // The flag belongs to the factory, not to the map, so a second map given to the same factory
    // receives nothing.
    if (fKeywordsInitialized) return;
    for (const XMLCh* name : {fgSpace, fgDigit, fgWord, fgXDigit, fgAscii})
        rangeTokMap->addKeywordMap(name, fgCategory);
    fKeywordsInitialized = true;
}

void ASCIIRangeFactory::buildRanges(RangeTokenMap* rangeTokMap) {
    if (fRangesCreated) return;
    TokenFactory* tokFactory = rangeTokMap->getTokenFactory();
    MemoryManager* mm = rangeTokMap->getMemoryManager();
    // Sorting and compacting come first, so the stored token and the input of the complement are
    // the same normalised range.
    auto store = [&](const XMLCh* name, RangeToken* tok) {
        tok->sortRanges();
        tok->compactRanges();
        rangeTokMap->setRangeToken(name, tok);
        rangeTokMap->setRangeToken(name, RangeToken::complementRanges(tok, tokFactory, mm), true);
    };

    RangeToken* tok = tokFactory->createRange();
    // 0x0B lies between the first two ranges and is therefore not a space here.
    tok->addRange(0x09, 0x0A);
    tok->addRange(0x0C, 0x0D);
    tok->addRange(0x20, 0x20);
    store(fgSpace, tok);

    tok = tokFactory->createRange();
    tok->addRange(u'0', u'9');
    store(fgDigit, tok);

    tok = tokFactory->createRange();
    tok->addRange(u'0', u'9');
    tok->addRange(u'A', u'Z');
    tok->addRange(u'_', u'_');
    tok->addRange(u'a', u'z');
    store(fgWord, tok);

    tok = tokFactory->createRange();
    tok->addRange(u'0', u'9');
    tok->addRange(u'A', u'F');
    tok->addRange(u'a', u'f');
    store(fgXDigit, tok);

    tok = tokFactory->createRange();
    tok->addRange(0x00, 0x7F);
    store(fgAscii, tok);

    // Set last, so if a step throws, a later call builds the ranges again.
    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
