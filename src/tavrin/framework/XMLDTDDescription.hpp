/*
 * Narrows the general grammar description to DTDs by fixing the grammar type, while leaving the
 * name and id accessors, and the grammar key inherited as pure virtual, to a concrete subclass.
 */
#ifndef TAVRIN_FRAMEWORK_XMLDTDDESCRIPTION_HPP
#define TAVRIN_FRAMEWORK_XMLDTDDESCRIPTION_HPP

#include <tavrin/framework/XMLGrammarDescription.hpp>

namespace tavrinc_3_3 {

/// Description of a DTD grammar: its root element name and system id.
class XMLDTDDescription : public XMLGrammarDescription {
public:
    virtual ~XMLDTDDescription();

    TAVRIN_DECLARE_SERIALIZABLE(XMLDTDDescription)

    Grammar::GrammarType getGrammarType() const override { return Grammar::DTDGrammarType; }

    // No field here backs these accessors, so the implementing class chooses how both strings are
    // stored.
    virtual const XMLCh* getRootName() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    virtual void setRootName(const XMLCh* const rootName) = 0;
    virtual void setSystemId(const XMLCh* const systemId) = 0;

protected:
    explicit XMLDTDDescription(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
};

}  // namespace tavrinc_3_3

#endif
