/*
 * Holds the context of a schema reference and offers it through plain getters, most of which hand
 * out internal pointers. What the setters store differs: strings and names are copied, while the
 * attributes are kept as the caller's pointer. The target namespace doubles as the grammar key, so
 * setting it changes the key as well.
 */
#ifndef TAVRIN_VALIDATORS_SCHEMA_XMLSCHEMADESCRIPTIONIMPL_HPP
#define TAVRIN_VALIDATORS_SCHEMA_XMLSCHEMADESCRIPTIONIMPL_HPP

#include <tavrin/framework/XMLSchemaDescription.hpp>

namespace tavrinc_3_3 {

/// The schema description. Its grammar key is the target namespace. The
/// triggering component and the enclosing element name are copies; the
/// attributes pointer is not owned.
class XMLSchemaDescriptionImpl : public XMLSchemaDescription {
public:
    explicit XMLSchemaDescriptionImpl(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    XMLSchemaDescriptionImpl(const XMLCh* const targetNamespace,
                             MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    ~XMLSchemaDescriptionImpl() override;

    TAVRIN_DECLARE_SERIALIZABLE(XMLSchemaDescriptionImpl)

    const XMLCh* getGrammarKey() const override { return fNamespace; }

    ContextType getContextType() const override { return fContextType; }
    // The string is freed by the next setTargetNamespace, so a caller that keeps it longer needs
    // its own copy.
    const XMLCh* getTargetNamespace() const override { return fNamespace; }
    const RefArrayVectorOf<XMLCh>* getLocationHints() const override { return fLocationHints; }
    const QName* getTriggeringComponent() const override { return fTriggeringComponent; }
    const QName* getEnclosingElementName() const override { return fEnclosingElementName; }
    const XMLAttDef* getAttributes() const override { return fAttributes; }
    void setContextType(ContextType type) override { fContextType = type; }
    void setTargetNamespace(const XMLCh* const newNamespace) override;
    void setLocationHints(const XMLCh* const hint) override;
    void setTriggeringComponent(const QName* const trigger) override;
    void setEnclosingElementName(const QName* const encl) override;
    // Only the pointer is stored; the attributes have to outlive their use through this
    // description.
    void setAttributes(const XMLAttDef* const attDefs) override { fAttributes = attDefs; }

private:
    // The destructor frees the owned pointers, so a memberwise copy would free them twice.
    XMLSchemaDescriptionImpl(const XMLSchemaDescriptionImpl&) = delete;
    XMLSchemaDescriptionImpl& operator=(const XMLSchemaDescriptionImpl&) = delete;

    ContextType fContextType;
    XMLCh* fNamespace;
    // Created by the constructors, and replaced when a stored description is loaded.
    RefArrayVectorOf<XMLCh>* fLocationHints;
    QName* fTriggeringComponent;
    QName* fEnclosingElementName;
    const XMLAttDef* fAttributes;
};

}  // namespace tavrinc_3_3

#endif
