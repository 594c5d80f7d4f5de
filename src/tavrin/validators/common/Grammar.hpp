#ifndef TAVRIN_VALIDATORS_COMMON_GRAMMAR_HPP
#define TAVRIN_VALIDATORS_COMMON_GRAMMAR_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class XMLElementDecl;
class XMLNotationDecl;
class XMLGrammarDescription;

/// The abstract grammar: a set of element and notation declarations that
/// a validator checks a document against. DTDGrammar and SchemaGrammar
/// implement it.
class Grammar : public XSerializable, public XMemory {
public:
    // Stored in grammar streams; keep the values.
    enum GrammarType { DTDGrammarType = 0, SchemaGrammarType = 1, UnKnown = 2 };

    /// Scope given to lookups of top-level declarations.
    enum { TOP_LEVEL_SCOPE = -1, UNKNOWN_SCOPE = -2 };

    virtual ~Grammar() {}

    TAVRIN_DECLARE_SERIALIZABLE(Grammar)

    virtual GrammarType getGrammarType() const = 0;
    virtual const XMLCh* getTargetNamespace() const = 0;
    virtual bool getValidated() const = 0;

    /// The declaration found by name, or a new one faulted in; wasAdded
    /// tells which.
    virtual XMLElementDecl* findOrAddElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                              const XMLCh* const prefixName, const XMLCh* const qName,
                                              unsigned int scope, bool& wasAdded) = 0;
    virtual XMLSize_t getElemId(const unsigned int uriId, const XMLCh* const baseName,
                                const XMLCh* const qName, unsigned int scope) const = 0;
    virtual const XMLElementDecl* getElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                              const XMLCh* const qName, unsigned int scope) const = 0;
    virtual XMLElementDecl* getElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                        const XMLCh* const qName, unsigned int scope) = 0;
    virtual const XMLElementDecl* getElemDecl(const unsigned int elemId) const = 0;
    virtual XMLElementDecl* getElemDecl(const unsigned int elemId) = 0;
    virtual const XMLNotationDecl* getNotationDecl(const XMLCh* const notName) const = 0;
    virtual XMLNotationDecl* getNotationDecl(const XMLCh* const notName) = 0;

    /// Adds a declaration; with notDeclared true it goes to the pool of
    /// elements met without a declaration. Returns the id given.
    virtual XMLSize_t putElemDecl(XMLElementDecl* const elemDecl, const bool notDeclared = false) = 0;
    virtual XMLElementDecl* putElemDecl(const unsigned int uriId, const XMLCh* const baseName,
                                        const XMLCh* const prefixName, const XMLCh* const qName,
                                        unsigned int scope, const bool notDeclared = false) = 0;
    virtual XMLSize_t putNotationDecl(XMLNotationDecl* const notationDecl) const = 0;

    virtual void setValidated(const bool newState) = 0;
    virtual void reset() = 0;
    virtual void setGrammarDescription(XMLGrammarDescription*) = 0;
    virtual XMLGrammarDescription* getGrammarDescription() const = 0;

    /// Writes the grammar type (int) and then the grammar as an object
    /// reference; a null grammar is the type 2 alone.
    static void storeGrammar(XSerializeEngine& serEng, Grammar* const grammar);
    /// Reads what storeGrammar wrote; null for a type other than 0 or 1.
    static Grammar* loadGrammar(XSerializeEngine& serEng);

protected:
    Grammar() {}

private:
    Grammar(const Grammar&) = delete;
    Grammar& operator=(const Grammar&) = delete;
};

}  // namespace tavrinc_3_3

#endif
