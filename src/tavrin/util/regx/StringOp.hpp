/*
 * Declares the matching step that carries a literal and its length, handing the text to the
 * matcher through the getLiteral override of Op.
 */
#ifndef TAVRIN_UTIL_REGX_STRINGOP_HPP
#define TAVRIN_UTIL_REGX_STRINGOP_HPP

#include <tavrin/util/regx/Op.hpp>

namespace tavrinc_3_3 {

/// A literal string step.
class StringOp : public Op {
public:
    StringOp(const opType type, const XMLCh* const literal, MemoryManager* const manager);
    ~StringOp() override;
    const XMLCh* getLiteral() const override { return fLiteral; }
    XMLSize_t getLength() const { return fLength; }

private:
    XMLCh* fLiteral;
    XMLSize_t fLength;
};

}  // namespace tavrinc_3_3

#endif
