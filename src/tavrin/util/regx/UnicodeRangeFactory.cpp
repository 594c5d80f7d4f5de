/*
 * Fills the range map with the Unicode general categories, their one-letter groups and a few
 * derived classes such as IsWord. initializeKeywordMap only registers the names under one
 * category; buildRanges creates the tokens with the map's own token factory and stores them under
 * those names. The derived classes are made from category ranges built earlier in the same call,
 * so the order of the steps matters. A flag for each method makes later calls return at once.
 */
#include <tavrin/util/regx/UnicodeRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxTables.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/XMLUniCharacter.hpp>

#include <initializer_list>
namespace tavrinc_3_3 {

namespace {
const XMLCh fgCategory[] = u"UNICODE";

// The general categories in the order of their XMLUniCharacter type, then
// the seven groups.
const XMLCh* const fgUniCategNames[] = {
    u"Cn", u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"Mn", u"Me", u"Mc", u"Nd", u"Nl", u"No", u"Zs",
    u"Zl", u"Zp", u"Cc", u"Cf", u"Co", u"Cs", u"Pd", u"Ps", u"Pe", u"Pc", u"Po", u"Sm", u"Sc",
    u"Sk", u"So", u"Pi", u"Pf", u"L",  u"M",  u"N",  u"Z",  u"C",  u"P",  u"S"};
// 30 categories plus 7 groups; buildRanges checks the sum against the array at compile time.
const unsigned int fgUniCategCount = 37;

const XMLCh fgAll[] = u"ALL";
const XMLCh fgIsAlpha[] = u"IsAlpha";
const XMLCh fgIsAlnum[] = u"IsAlnum";
const XMLCh fgIsWord[] = u"IsWord";
const XMLCh fgAssigned[] = u"ASSIGNED";
const XMLCh fgIsSpace[] = u"IsSpace";

}  // namespace

UnicodeRangeFactory::UnicodeRangeFactory() {}
UnicodeRangeFactory::~UnicodeRangeFactory() {}

void UnicodeRangeFactory::initializeKeywordMap(RangeTokenMap* rangeTokMap) {
    if (fKeywordsInitialized) return;
    for (unsigned int k = 0; k < fgUniCategCount; ++k) rangeTokMap->addKeywordMap(fgUniCategNames[k], fgCategory);
    for (const XMLCh* name : {fgAll, fgIsAlpha, fgIsAlnum, fgIsWord, fgAssigned, fgIsSpace})
        rangeTokMap->addKeywordMap(name, fgCategory);
    fKeywordsInitialized = true;
}

void UnicodeRangeFactory::buildRanges(RangeTokenMap* rangeTokMap) {
    if (fRangesCreated) return;
    TokenFactory* tokFactory = rangeTokMap->getTokenFactory();
    MemoryManager* mm = rangeTokMap->getMemoryManager();

    static_assert(sizeof(fgUniCategNames) / sizeof(fgUniCategNames[0]) == fgUniCategCount,
                  "one name per category list");
    RangeToken* ranges[fgUniCategCount];
    for (unsigned int k = 0; k < fgUniCategCount; ++k) {
        RangeToken* tok = tokFactory->createRange();
        // Kept by index so that the classes below can pick a category by its XMLUniCharacter
        // constant, which works only while the names, the table and those constants share one
        // order.
        ranges[k] = tok;
        // A name past the end of the table keeps an empty range instead of reading beyond it.
        if (k < RegxTables::fgUniCategoryRangesCount)
            tok->setRanges(RegxTables::fgUniCategoryRanges[k].ranges, RegxTables::fgUniCategoryRanges[k].count);
        rangeTokMap->setRangeToken(fgUniCategNames[k], tok);
        rangeTokMap->setRangeToken(fgUniCategNames[k], RangeToken::complementRanges(tok, tokFactory, mm), true);
    }

    RangeToken* tok = tokFactory->createRange();
    tok->addRange(0, Token::UTF16_MAX);
    rangeTokMap->setRangeToken(fgAll, tok);

    // Merges upper case, lower case and other letters; title case (Lt) and modifier letters (Lm)
    // are not part of this class.
    RangeToken* alpha = tokFactory->createRange();
    alpha->mergeRanges(ranges[XMLUniCharacter::UPPERCASE_LETTER]);
    alpha->mergeRanges(ranges[XMLUniCharacter::LOWERCASE_LETTER]);
    alpha->mergeRanges(ranges[XMLUniCharacter::OTHER_LETTER]);
    alpha->compactRanges();
    rangeTokMap->setRangeToken(fgIsAlpha, alpha);

    RangeToken* alnum = tokFactory->createRange();
    alnum->mergeRanges(alpha);
    alnum->mergeRanges(ranges[XMLUniCharacter::DECIMAL_DIGIT_NUMBER]);
    alnum->compactRanges();
    rangeTokMap->setRangeToken(fgIsAlnum, alnum);

    // Builds on alnum, so IsWord is the letters of IsAlpha, the decimal digits and the underscore.
    RangeToken* word = tokFactory->createRange();
    word->mergeRanges(alnum);
    word->addRange(u'_', u'_');
    word->compactRanges();
    rangeTokMap->setRangeToken(fgIsWord, word);
    rangeTokMap->setRangeToken(fgIsWord, RangeToken::complementRanges(word, tokFactory, mm), true);

    // Assigned means everything outside Cn, so a complement is stored here as the plain form.
    rangeTokMap->setRangeToken(fgAssigned,
                               RangeToken::complementRanges(ranges[XMLUniCharacter::UNASSIGNED], tokFactory, mm));

    RangeToken* space = tokFactory->createRange();
    space->mergeRanges(ranges[XMLUniCharacter::SPACE_SEPARATOR]);
    space->mergeRanges(ranges[XMLUniCharacter::LINE_SEPARATOR]);
    space->compactRanges();
    rangeTokMap->setRangeToken(fgIsSpace, space);
    rangeTokMap->setRangeToken(fgIsSpace, RangeToken::complementRanges(space, tokFactory, mm), true);

    // Set last, so a call that ends in an exception leaves the flag false.
    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
