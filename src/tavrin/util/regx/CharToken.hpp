#ifndef TAVRIN_UTIL_REGX_CHARTOKEN_HPP
#define TAVRIN_UTIL_REGX_CHARTOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// One code point, or an anchor character (^ or $).
class CharToken : public Token {
public:
    CharToken(const tokType tkType, const XMLInt32 ch, MemoryManager* const manager)
        : Token(tkType, manager), fCharData(ch) {}
    ~CharToken() override {}
    XMLInt32 getChar() const override { return fCharData; }

private:
    XMLInt32 fCharData;
};

}  // namespace tavrinc_3_3

#endif
