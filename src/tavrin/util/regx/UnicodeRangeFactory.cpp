#include <tavrin/util/regx/UnicodeRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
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
const unsigned int fgUniCategCount = 37;
enum { CHAR_LETTER = 30, CHAR_MARK, CHAR_NUMBER, CHAR_SEPARATOR, CHAR_OTHER, CHAR_PUNCTUATION, CHAR_SYMBOL };

const XMLCh fgAll[] = u"ALL";
const XMLCh fgIsAlpha[] = u"IsAlpha";
const XMLCh fgIsAlnum[] = u"IsAlnum";
const XMLCh fgIsWord[] = u"IsWord";
const XMLCh fgAssigned[] = u"ASSIGNED";
const XMLCh fgIsSpace[] = u"IsSpace";

unsigned int getUniCategory(const unsigned short type) {
    switch (type) {
    case XMLUniCharacter::UNASSIGNED:
    case XMLUniCharacter::CONTROL:
    case XMLUniCharacter::FORMAT:
    case XMLUniCharacter::PRIVATE_USE:
    case XMLUniCharacter::SURROGATE:
        return CHAR_OTHER;
    case XMLUniCharacter::UPPERCASE_LETTER:
    case XMLUniCharacter::LOWERCASE_LETTER:
    case XMLUniCharacter::TITLECASE_LETTER:
    case XMLUniCharacter::MODIFIER_LETTER:
    case XMLUniCharacter::OTHER_LETTER:
        return CHAR_LETTER;
    case XMLUniCharacter::NON_SPACING_MARK:
    case XMLUniCharacter::COMBINING_SPACING_MARK:
    case XMLUniCharacter::ENCLOSING_MARK:
        return CHAR_MARK;
    case XMLUniCharacter::DECIMAL_DIGIT_NUMBER:
    case XMLUniCharacter::LETTER_NUMBER:
    case XMLUniCharacter::OTHER_NUMBER:
        return CHAR_NUMBER;
    case XMLUniCharacter::SPACE_SEPARATOR:
    case XMLUniCharacter::LINE_SEPARATOR:
    case XMLUniCharacter::PARAGRAPH_SEPARATOR:
        return CHAR_SEPARATOR;
    case XMLUniCharacter::DASH_PUNCTUATION:
    case XMLUniCharacter::START_PUNCTUATION:
    case XMLUniCharacter::END_PUNCTUATION:
    case XMLUniCharacter::CONNECTOR_PUNCTUATION:
    case XMLUniCharacter::OTHER_PUNCTUATION:
    case XMLUniCharacter::INITIAL_PUNCTUATION:
    case XMLUniCharacter::FINAL_PUNCTUATION:
        return CHAR_PUNCTUATION;
    default:
        return CHAR_SYMBOL;
    }
}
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

    RangeToken* ranges[fgUniCategCount];
    for (unsigned int k = 0; k < fgUniCategCount; ++k) ranges[k] = tokFactory->createRange();
    for (XMLInt32 ch = 0; ch <= 0xFFFF; ++ch) {
        const unsigned short type = XMLUniCharacter::getType(XMLCh(ch));
        if (type < CHAR_LETTER) ranges[type]->addRange(ch, ch);
        ranges[getUniCategory(type)]->addRange(ch, ch);
    }
    ranges[XMLUniCharacter::UNASSIGNED]->addRange(0x10000, Token::UTF16_MAX);

    for (unsigned int k = 0; k < fgUniCategCount; ++k) {
        RangeToken* tok = ranges[k];
        tok->sortRanges();
        tok->compactRanges();
        rangeTokMap->setRangeToken(fgUniCategNames[k], tok);
        rangeTokMap->setRangeToken(fgUniCategNames[k], RangeToken::complementRanges(tok, tokFactory, mm), true);
    }

    RangeToken* tok = tokFactory->createRange();
    tok->addRange(0, Token::UTF16_MAX);
    rangeTokMap->setRangeToken(fgAll, tok);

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

    RangeToken* word = tokFactory->createRange();
    word->mergeRanges(alnum);
    word->addRange(u'_', u'_');
    word->compactRanges();
    rangeTokMap->setRangeToken(fgIsWord, word);
    rangeTokMap->setRangeToken(fgIsWord, RangeToken::complementRanges(word, tokFactory, mm), true);

    rangeTokMap->setRangeToken(fgAssigned,
                               RangeToken::complementRanges(ranges[XMLUniCharacter::UNASSIGNED], tokFactory, mm));

    RangeToken* space = tokFactory->createRange();
    space->mergeRanges(ranges[XMLUniCharacter::SPACE_SEPARATOR]);
    space->mergeRanges(ranges[XMLUniCharacter::LINE_SEPARATOR]);
    space->compactRanges();
    rangeTokMap->setRangeToken(fgIsSpace, space);
    rangeTokMap->setRangeToken(fgIsSpace, RangeToken::complementRanges(space, tokFactory, mm), true);

    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
