#ifndef TAVRIN_FRAMEWORK_XMLELEMENTDECL_HPP
#define TAVRIN_FRAMEWORK_XMLELEMENTDECL_HPP

#include <tavrin/framework/XMLAttDefList.hpp>
#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/QName.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class ContentSpecNode;
class XMLContentModel;

/// The declaration of one element, shared by the DTD and schema grammars:
/// the element's name, why the declaration exists, its id in the grammar's
/// pool and whether it came from an external entity.
class XMLElementDecl : public XSerializable, public XMemory {
public:
    // Object type tags; stored in grammar streams. Note the order: schema
    // declarations are 0, DTD declarations 1.
    enum objectType { Schema = 0, DTD = 1, UnKnown = 2 };

    enum CreateReasons { NoReason = 0, Declared = 1, AttList = 2, InContentModel = 3, AsRootElem = 4, JustFaultIn = 5 };

    enum CharDataOpts { NoCharData = 0, SpacesOk = 1, AllCharData = 2 };

    static const unsigned int fgInvalidElemId;
    static const unsigned int fgPCDataElemId;
    static const XMLCh fgPCDataElemName[];

    virtual ~XMLElementDecl();

    TAVRIN_DECLARE_SERIALIZABLE(XMLElementDecl)

    virtual XMLAttDefList& getAttDefList() const = 0;
    virtual CharDataOpts getCharDataOpts() const = 0;
    virtual bool hasAttDefs() const = 0;
    virtual const ContentSpecNode* getContentSpec() const = 0;
    virtual ContentSpecNode* getContentSpec() = 0;
    virtual void setContentSpec(ContentSpecNode* toAdopt) = 0;
    virtual XMLContentModel* getContentModel() = 0;
    virtual void setContentModel(XMLContentModel* const newModelToAdopt) = 0;
    virtual const XMLCh* getFormattedContentModel() const = 0;
    virtual objectType getObjectType() const = 0;

    /// The name's local part, raw name and URI id; empty strings and 0
    /// before a name is set.
    const XMLCh* getBaseName() const { return fElementName ? fElementName->getLocalPart() : &chNull; }
    XMLCh* getBaseName() { return const_cast<XMLCh*>(static_cast<const XMLElementDecl*>(this)->getBaseName()); }
    unsigned int getURI() const;
    const QName* getElementName() const { return fElementName; }
    QName* getElementName() { return fElementName; }
    const XMLCh* getFullName() const { return fElementName ? fElementName->getRawName() : &chNull; }
    CreateReasons getCreateReason() const { return fCreateReason; }
    XMLSize_t getId() const { return fId; }
    bool isDeclared() const { return fCreateReason == Declared; }
    bool isExternal() const { return fExternalElement; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// Each overload overwrites the held name in place or creates it.
    void setElementName(const XMLCh* const prefix, const XMLCh* const localPart, const unsigned int uriId);
    void setElementName(const XMLCh* const rawName, const unsigned int uriId);
    void setElementName(const QName* const elementName);
    void setCreateReason(const CreateReasons newReason) { fCreateReason = newReason; }
    void setId(const XMLSize_t newId) { fId = newId; }
    void setExternalElemDeclaration(const bool aValue) { fExternalElement = aValue; }

    /// Writes the object type (int) and then the declaration as an object
    /// reference; a null declaration is the type 2 alone.
    static void storeElementDecl(XSerializeEngine& serEng, XMLElementDecl* const element);
    /// Reads what storeElementDecl wrote.
    static XMLElementDecl* loadElementDecl(XSerializeEngine& serEng);

protected:
    explicit XMLElementDecl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLElementDecl(const XMLElementDecl&) = delete;
    XMLElementDecl& operator=(const XMLElementDecl&) = delete;

    MemoryManager* fMemoryManager;
    QName* fElementName;
    CreateReasons fCreateReason;
    XMLSize_t fId;
    bool fExternalElement;
};

}  // namespace tavrinc_3_3

#endif
