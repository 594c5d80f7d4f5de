/*
 * Supplies the range map with five XML character classes: space, digit, word, name character and
 * initial name character. initializeKeywordMap registers the names, and buildRanges fills a token
 * for each, from literals for space and from RegxTables for the rest, then hands it to one local
 * helper that stores it with its complement. A flag per method makes repeated calls return at
 * once.
 */
#include <tavrin/util/regx/XMLRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxTables.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>

#include <initializer_list>
namespace tavrinc_3_3 {

namespace {
const XMLCh fgCategory[] = u"XML";
const XMLCh fgSpace[] = u"xml:isSpace";
const XMLCh fgDigit[] = u"xml:isDigit";
const XMLCh fgWord[] = u"xml:isWord";
const XMLCh fgNameChar[] = u"xml:isNameChar";
const XMLCh fgInitialNameChar[] = u"xml:isInitialNameChar";


}  // namespace

XMLRangeFactory::XMLRangeFactory() {}
XMLRangeFactory::~XMLRangeFactory() {}

void XMLRangeFactory::initializeKeywordMap(RangeTokenMap* rangeTokMap) {
    if (fKeywordsInitialized) return;
    for (const XMLCh* name : {fgSpace, fgDigit, fgWord, fgNameChar, fgInitialNameChar})
        rangeTokMap->addKeywordMap(name, fgCategory);
    fKeywordsInitialized = true;
}

void XMLRangeFactory::buildRanges(RangeTokenMap* rangeTokMap) {
    if (fRangesCreated) return;
    TokenFactory* tokFactory = rangeTokMap->getTokenFactory();
    MemoryManager* mm = rangeTokMap->getMemoryManager();
    // Sorting and compacting come first because the complement is computed from tok as it stands
    // then, and the map receives the same token.
    auto store = [&](const XMLCh* name, RangeToken* tok) {
        tok->sortRanges();
        tok->compactRanges();
        rangeTokMap->setRangeToken(name, tok);
        rangeTokMap->setRangeToken(name, RangeToken::complementRanges(tok, tokFactory, mm), true);
    };

    RangeToken* tok = tokFactory->createRange();
    // Tab and line feed, carriage return, and space; the complement therefore resumes at 0x0B,
    // 0x0E and 0x21.
    tok->addRange(0x09, 0x0A);
    tok->addRange(0x0D, 0x0D);
    tok->addRange(0x20, 0x20);
    store(fgSpace, tok);

    tok = tokFactory->createRange();
    tok->setRanges(RegxTables::fgXMLDigit, RegxTables::fgXMLDigitCount);
    store(fgDigit, tok);

    tok = tokFactory->createRange();
    tok->setRanges(RegxTables::fgXMLWord, RegxTables::fgXMLWordCount);
    store(fgWord, tok);

    tok = tokFactory->createRange();
    tok->setRanges(RegxTables::fgXMLNameChar, RegxTables::fgXMLNameCharCount);
    store(fgNameChar, tok);

    tok = tokFactory->createRange();
    tok->setRanges(RegxTables::fgXMLInitialNameChar, RegxTables::fgXMLInitialNameCharCount);
    store(fgInitialNameChar, tok);

    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
