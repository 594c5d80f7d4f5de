#ifndef TAVRIN_FRAMEWORK_XMLSCHEMADESCRIPTION_HPP
#define TAVRIN_FRAMEWORK_XMLSCHEMADESCRIPTION_HPP

#include <tavrin/framework/XMLGrammarDescription.hpp>
#include <tavrin/util/RefArrayVectorOf.hpp>

namespace tavrinc_3_3 {

class QName;
class XMLAttDef;

/// Description of a schema grammar: why it is being loaded (the context),
/// its target namespace, the location hints and the component that asked
/// for it.
class XMLSchemaDescription : public XMLGrammarDescription {
public:
    // A new description holds 8 (no context yet); schema import sets 2 and
    // a location hint of an instance document 3.
    enum ContextType {
        CONTEXT_INCLUDE = 0,
        CONTEXT_REDEFINE = 1,
        CONTEXT_IMPORT = 2,
        CONTEXT_PREPARSE = 3,
        CONTEXT_INSTANCE = 4,
        CONTEXT_ELEMENT = 5,
        CONTEXT_ATTRIBUTE = 6,
        CONTEXT_XSITYPE = 7,
        CONTEXT_UNKNOWN = 8
    };

    virtual ~XMLSchemaDescription();

    TAVRIN_DECLARE_SERIALIZABLE(XMLSchemaDescription)

    Grammar::GrammarType getGrammarType() const override { return Grammar::SchemaGrammarType; }

    virtual ContextType getContextType() const = 0;
    virtual const XMLCh* getTargetNamespace() const = 0;
    virtual const RefArrayVectorOf<XMLCh>* getLocationHints() const = 0;
    virtual const QName* getTriggeringComponent() const = 0;
    virtual const QName* getEnclosingElementName() const = 0;
    virtual const XMLAttDef* getAttributes() const = 0;
    virtual void setContextType(ContextType) = 0;
    virtual void setTargetNamespace(const XMLCh* const) = 0;
    /// Appends a copy of the hint.
    virtual void setLocationHints(const XMLCh* const) = 0;
    virtual void setTriggeringComponent(const QName* const) = 0;
    virtual void setEnclosingElementName(const QName* const) = 0;
    virtual void setAttributes(const XMLAttDef* const) = 0;

protected:
    explicit XMLSchemaDescription(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
};

}  // namespace tavrinc_3_3

#endif
