#ifndef TAVRIN_FRAMEWORK_XMLENTITYDECL_HPP
#define TAVRIN_FRAMEWORK_XMLENTITYDECL_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// The declaration of an entity: its name and either a replacement value
/// (internal entity) or public and system ids (external entity), with the
/// notation name of an unparsed entity. Every setter copies its string.
class XMLEntityDecl : public XSerializable, public XMemory {
public:
    explicit XMLEntityDecl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLEntityDecl(const XMLCh* const entName, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLEntityDecl(const XMLCh* const entName, const XMLCh* const value,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// A one-character value, with length 1.
    XMLEntityDecl(const XMLCh* const entName, const XMLCh value,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    virtual ~XMLEntityDecl();

    TAVRIN_DECLARE_SERIALIZABLE(XMLEntityDecl)

    virtual bool getDeclaredInIntSubset() const = 0;
    virtual bool getIsParameter() const = 0;
    virtual bool getIsSpecialChar() const = 0;

    XMLSize_t getId() const { return fId; }
    const XMLCh* getName() const { return fName; }
    const XMLCh* getNotationName() const { return fNotationName; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    const XMLCh* getValue() const { return fValue; }
    XMLSize_t getValueLen() const { return fValueLen; }
    bool isExternal() const { return fIsExternal; }
    /// True when a notation name is set.
    bool isUnparsed() const { return fNotationName != nullptr; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    /// The pool key: the name.
    const XMLCh* getKey() const { return fName; }

    void setId(const XMLSize_t newId) { fId = newId; }
    void setName(const XMLCh* const entName);
    void setNotationName(const XMLCh* const newName);
    void setPublicId(const XMLCh* const newId);
    void setSystemId(const XMLCh* const newId);
    void setBaseURI(const XMLCh* const uri);
    /// Copies the value and records its length.
    void setValue(const XMLCh* const newValue);
    void setIsExternal(const bool value) { fIsExternal = value; }

    void clearValue() { setValue(nullptr); }

private:
    XMLEntityDecl(const XMLEntityDecl&) = delete;
    XMLEntityDecl& operator=(const XMLEntityDecl&) = delete;

    void cleanUp();
    void replace(XMLCh*& field, const XMLCh* const value);

    XMLSize_t fId;
    XMLSize_t fValueLen;
    XMLCh* fValue;
    XMLCh* fName;
    XMLCh* fNotationName;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    XMLCh* fBaseURI;
    bool fIsExternal;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
