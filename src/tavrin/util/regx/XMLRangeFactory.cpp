#include <tavrin/util/regx/XMLRangeFactory.hpp>
#include <tavrin/util/regx/RangeToken.hpp>
#include <tavrin/util/regx/RangeTokenMap.hpp>
#include <tavrin/util/regx/RegxTables.hpp>
#include <tavrin/util/regx/TokenFactory.hpp>
#include <tavrin/util/XMLUniCharacter.hpp>

#include <initializer_list>
namespace tavrinc_3_3 {

namespace {
const XMLCh fgCategory[] = u"XML";
const XMLCh fgSpace[] = u"xml:isSpace";
const XMLCh fgDigit[] = u"xml:isDigit";
const XMLCh fgWord[] = u"xml:isWord";
const XMLCh fgNameChar[] = u"xml:isNameChar";
const XMLCh fgInitialNameChar[] = u"xml:isInitialNameChar";

void addTable(RangeToken* tok, const XMLInt32* table, const XMLSize_t count) {
    for (XMLSize_t i = 0; i + 1 < count; i += 2) tok->addRange(table[i], table[i + 1]);
}

// General categories excluded from word characters: groups Z, C and P.
bool isNonWordType(const unsigned short type) {
    switch (type) {
    case XMLUniCharacter::SPACE_SEPARATOR:
    case XMLUniCharacter::LINE_SEPARATOR:
    case XMLUniCharacter::PARAGRAPH_SEPARATOR:
    case XMLUniCharacter::UNASSIGNED:
    case XMLUniCharacter::CONTROL:
    case XMLUniCharacter::FORMAT:
    case XMLUniCharacter::PRIVATE_USE:
    case XMLUniCharacter::SURROGATE:
    case XMLUniCharacter::DASH_PUNCTUATION:
    case XMLUniCharacter::START_PUNCTUATION:
    case XMLUniCharacter::END_PUNCTUATION:
    case XMLUniCharacter::CONNECTOR_PUNCTUATION:
    case XMLUniCharacter::OTHER_PUNCTUATION:
    case XMLUniCharacter::INITIAL_PUNCTUATION:
    case XMLUniCharacter::FINAL_PUNCTUATION:
        return true;
    default:
        return false;
    }
}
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
    auto store = [&](const XMLCh* name, RangeToken* tok) {
        tok->sortRanges();
        tok->compactRanges();
        rangeTokMap->setRangeToken(name, tok);
        rangeTokMap->setRangeToken(name, RangeToken::complementRanges(tok, tokFactory, mm), true);
    };

    RangeToken* tok = tokFactory->createRange();
    tok->addRange(0x09, 0x0A);
    tok->addRange(0x0D, 0x0D);
    tok->addRange(0x20, 0x20);
    store(fgSpace, tok);

    tok = tokFactory->createRange();
    addTable(tok, RegxTables::fgXMLDigit, RegxTables::fgXMLDigitCount);
    store(fgDigit, tok);

    tok = tokFactory->createRange();
    for (XMLInt32 ch = 0; ch <= 0xFFFF; ++ch) {
        if (!isNonWordType(XMLUniCharacter::getType(XMLCh(ch)))) tok->addRange(ch, ch);
    }
    tok->addRange(0x10000, Token::UTF16_MAX);
    store(fgWord, tok);

    tok = tokFactory->createRange();
    addTable(tok, RegxTables::fgXMLLetter, RegxTables::fgXMLLetterCount);
    addTable(tok, RegxTables::fgXMLDigit, RegxTables::fgXMLDigitCount);
    addTable(tok, RegxTables::fgXMLCombining, RegxTables::fgXMLCombiningCount);
    addTable(tok, RegxTables::fgXMLExtender, RegxTables::fgXMLExtenderCount);
    tok->addRange(u'-', u'.');
    tok->addRange(u':', u':');
    tok->addRange(u'_', u'_');
    store(fgNameChar, tok);

    tok = tokFactory->createRange();
    addTable(tok, RegxTables::fgXMLLetter, RegxTables::fgXMLLetterCount);
    tok->addRange(u':', u':');
    tok->addRange(u'_', u'_');
    store(fgInitialNameChar, tok);

    fRangesCreated = true;
}

}  // namespace tavrinc_3_3
