/*
 * Turns the block table in RegxTables into range tokens and stores each, with its complement, in a
 * RangeTokenMap. Block names are announced under one category, then runs of table entries with the
 * same name are merged into a single token. Separate flags in the factory make each step run once.
 */
#include <tavrin/util/regx/BlockRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxTables.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/XMLString.hpp>

namespace tavrinc_3_3 {

namespace {
const XMLCh fgCategory[] = u"BLOCK";
}

BlockRangeFactory::BlockRangeFactory() {}
BlockRangeFactory::~BlockRangeFactory() {}

void BlockRangeFactory::initializeKeywordMap(RangeTokenMap* rangeTokMap) {
    if (fKeywordsInitialized) return;
    for (XMLSize_t i = 0; i < RegxTables::fgBlockRangesCount; ++i)
        rangeTokMap->addKeywordMap(RegxTables::fgBlockRanges[i].name, fgCategory);
    fKeywordsInitialized = true;
}

void BlockRangeFactory::buildRanges(RangeTokenMap* rangeTokMap) {
    if (fRangesCreated) return;
    TokenFactory* tokFactory = rangeTokMap->getTokenFactory();
    MemoryManager* mm = rangeTokMap->getMemoryManager();
    XMLSize_t i = 0;
    // The entries of one block must be adjacent in the table; a name that reappeared later would
    // start a new token and be stored again. The inner loop always consumes at least one entry,
    // because the first one matches its own name, so the outer loop advances.
    while (i < RegxTables::fgBlockRangesCount) {
        const XMLCh* name = RegxTables::fgBlockRanges[i].name;
        RangeToken* tok = tokFactory->createRange();
        // A block made of several ranges is listed once per range.
        while (i < RegxTables::fgBlockRangesCount && XMLString::equals(RegxTables::fgBlockRanges[i].name, name)) {
            tok->addRange(RegxTables::fgBlockRanges[i].low, RegxTables::fgBlockRanges[i].high);
            ++i;
        }
        tok->sortRanges();
        tok->compactRanges();
        rangeTokMap->setRangeToken(name, tok);
        rangeTokMap->setRangeToken(name, RangeToken::complementRanges(tok, tokFactory, mm), true);
    }
    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
