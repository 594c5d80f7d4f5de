#ifndef TAVRIN_VALIDATORS_DTD_DTDELEMENTDECL_HPP
#define TAVRIN_VALIDATORS_DTD_DTDELEMENTDECL_HPP

#include <tavrin/framework/XMLElementDecl.hpp>
#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/validators/DTD/DTDAttDef.hpp>
#include <tavrin/validators/DTD/DTDAttDefList.hpp>

namespace tavrinc_3_3 {

class ContentSpecNode;
class XMLContentModel;

/// An element of a DTD: its content model type, its attribute definitions
/// and its content-model tree, from which the compiled content model is built
/// on first use.
class DTDElementDecl : public XMLElementDecl {
public:
    // Stored in grammar streams; keep the values.
    enum ModelTypes { Empty = 0, Any = 1, Mixed_Simple = 2, Children = 3, ModelTypes_Count };

    explicit DTDElementDecl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDElementDecl(const XMLCh* const elemRawName, const unsigned int uriId, const ModelTypes modelType,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    DTDElementDecl(const QName* const elementName, const ModelTypes modelType = Any,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDElementDecl() override;

    TAVRIN_DECLARE_SERIALIZABLE(DTDElementDecl)

    XMLAttDefList& getAttDefList() const override;
    CharDataOpts getCharDataOpts() const override;
    bool hasAttDefs() const override;
    const ContentSpecNode* getContentSpec() const override { return fContentSpec; }
    ContentSpecNode* getContentSpec() override { return fContentSpec; }
    void setContentSpec(ContentSpecNode* toAdopt) override;
    XMLContentModel* getContentModel() override;
    void setContentModel(XMLContentModel* const newModelToAdopt) override;
    const XMLCh* getFormattedContentModel() const override;
    objectType getObjectType() const override { return DTD; }

    /// The pool key: the full name.
    const XMLCh* getKey() const { return getFullName(); }
    ModelTypes getModelType() const { return fModelType; }
    void setModelType(const ModelTypes toSet) { fModelType = toSet; }

    /// The attribute definition of that full name, or null.
    const DTDAttDef* getAttDef(const XMLCh* const attName) const;
    DTDAttDef* getAttDef(const XMLCh* const attName);
    /// The attribute definitions in the order of the attribute list, count
    /// of them; null with a count of 0 when there are none.
    DTDAttDef* const* getAttDefArray(XMLSize_t& count) const {
        count = fAttList ? fAttList->getAttDefCount() : 0;
        return count ? fAttList->getAttDefArray() : nullptr;
    }
    /// Gives the definition this element's id, stores it under its full
    /// name (the table owns it) and appends it to the attribute list.
    void addAttDef(DTDAttDef* const toAdd);

private:
    DTDElementDecl(const DTDElementDecl&) = delete;
    DTDElementDecl& operator=(const DTDElementDecl&) = delete;

    void cleanUp();
    void faultInAttDefList() const;
    XMLContentModel* createChildModel();
    XMLContentModel* makeContentModel();
    XMLCh* formatContentModel() const;

    ModelTypes fModelType;
    mutable RefHashTableOf<DTDAttDef>* fAttDefs;
    mutable DTDAttDefList* fAttList;
    ContentSpecNode* fContentSpec;
    XMLContentModel* fContentModel;
    mutable XMLCh* fFormattedModel;
};

}  // namespace tavrinc_3_3

#endif
