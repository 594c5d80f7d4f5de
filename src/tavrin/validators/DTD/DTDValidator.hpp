#ifndef TAVRIN_VALIDATORS_DTD_DTDVALIDATOR_HPP
#define TAVRIN_VALIDATORS_DTD_DTDVALIDATOR_HPP

#include <tavrin/framework/XMLValidator.hpp>
#include <tavrin/validators/DTD/DTDGrammar.hpp>

namespace tavrinc_3_3 {

class XMLAttDef;

/// The validator of documents with a DTD: attribute values by their
/// declared type, element content against the declared model, defaulted
/// attributes, and the consistency of the DTD itself once it is read.
class DTDValidator : public XMLValidator {
public:
    explicit DTDValidator(XMLErrorReporter* const errReporter = nullptr);
    ~DTDValidator() override;

    bool checkContent(XMLElementDecl* const elemDecl, QName** const children, XMLSize_t childCount,
                      XMLSize_t* failingChildIndex) override;
    void faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const override;
    void preContentValidation(bool reuseGrammar, bool validateDefAttr = false) override;
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef* attDef, const XMLCh* const attrValue, bool preValidation = false,
                           const XMLElementDecl* elemDecl = nullptr) override;
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return fDTDGrammar; }
    void setGrammar(Grammar* aGrammar) override { fDTDGrammar = static_cast<DTDGrammar*>(aGrammar); }
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }

private:
    DTDValidator(const DTDValidator&) = delete;
    DTDValidator& operator=(const DTDValidator&) = delete;

    /// Checks the token list of an enumeration or NOTATION definition:
    /// repeated tokens and, for NOTATION, undeclared notations.
    void checkTokenList(const XMLAttDef& attDef, const bool toValidateNotation);
    /// Whether the value equals one of the space-separated tokens of list.
    static bool isInTokenList(const XMLCh* const list, const XMLCh* const value, const XMLSize_t valueLen);
    MemoryManager* memoryManager() const;

    DTDGrammar* fDTDGrammar;
};

}  // namespace tavrinc_3_3

#endif
