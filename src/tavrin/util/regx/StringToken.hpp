#ifndef TAVRIN_UTIL_REGX_STRINGTOKEN_HPP
#define TAVRIN_UTIL_REGX_STRINGTOKEN_HPP

#include <tavrin/util/regx/Token.hpp>

namespace tavrinc_3_3 {

/// A literal string of UTF-16 units, or a back reference (group number).
class StringToken : public Token {
public:
    StringToken(const tokType tkType, const XMLCh* const str, const int refNo,
                MemoryManager* const manager);
    ~StringToken() override;
    const XMLCh* getString() const override { return fString; }
    int getReferenceNo() const override { return fRefNo; }
    /// Appends units to the literal (used when literal runs are merged).
    void appendString(const XMLCh* const str, const XMLSize_t len);

private:
    int fRefNo;
    XMLSize_t fLength;
    XMLSize_t fCapacity;
    XMLCh* fString;
};

}  // namespace tavrinc_3_3

#endif
