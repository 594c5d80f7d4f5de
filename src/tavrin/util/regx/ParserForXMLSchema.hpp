#ifndef TAVRIN_UTIL_REGX_PARSERFORXMLSCHEMA_HPP
#define TAVRIN_UTIL_REGX_PARSERFORXMLSCHEMA_HPP

#include <tavrin/util/regx/RegxParser.hpp>

namespace tavrinc_3_3 {

/// Parser of the XML Schema syntax: ^ and $ are characters, groups do not
/// capture, no non-greedy forms, no back references, and '$' cannot be
/// escaped.
class ParserForXMLSchema : public RegxParser {
public:
    explicit ParserForXMLSchema(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~ParserForXMLSchema() override;

protected:
    Token* processCaret() override;
    Token* processDollar() override;
    Token* processStar(Token* const tok) override;
    Token* processPlus(Token* const tok) override;
    Token* processQuestion(Token* const tok) override;
    Token* processParen() override;
    Token* processBackReference() override;
    bool checkQuestion(const XMLSize_t off) override;
    XMLInt32 decodeEscaped() override;
};

}  // namespace tavrinc_3_3

#endif
