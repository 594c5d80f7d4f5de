#ifndef TAVRIN_FRAMEWORK_XMLATTDEF_HPP
#define TAVRIN_FRAMEWORK_XMLATTDEF_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// The definition of one attribute of an element: its type, its default
/// kind and the default or fixed value. The DTD and schema declarations
/// derive from it.
class XMLAttDef : public XSerializable, public XMemory {
public:
    // The values are stored in grammar streams; keep them.
    enum AttTypes {
        CData = 0,
        ID = 1,
        IDRef = 2,
        IDRefs = 3,
        Entity = 4,
        Entities = 5,
        NmToken = 6,
        NmTokens = 7,
        Notation = 8,
        Enumeration = 9,
        Simple = 10,
        Any_Any = 11,
        Any_Other = 12,
        Any_List = 13,

        AttTypes_Count,
        AttTypes_Min = 0,
        AttTypes_Max = 13,
        AttTypes_Unknown = -1
    };

    enum DefAttTypes {
        Default = 0,
        Fixed = 1,
        Required = 2,
        Required_And_Fixed = 3,
        Implied = 4,
        ProcessContents_Skip = 5,
        ProcessContents_Lax = 6,
        ProcessContents_Strict = 7,
        Prohibited = 8,

        DefAttTypes_Count,
        DefAttTypes_Min = 0,
        DefAttTypes_Max = 8,
        DefAttTypes_Unknown = -1
    };

    enum CreateReasons { NoReason = 0, JustFaultIn = 1 };

    static const unsigned int fgInvalidAttrId;

    /// Display string of a type: "CDATA", "ID", ... Throws
    /// ArrayIndexOutOfBoundsException outside 0 to 13.
    static const XMLCh* getAttTypeString(const AttTypes attrType,
                                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    /// Display string of a default kind: "#DEFAULT", "#FIXED", ... Throws
    /// ArrayIndexOutOfBoundsException outside 0 to 8.
    static const XMLCh* getDefAttTypeString(const DefAttTypes attrType,
                                            MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    virtual ~XMLAttDef();

    TAVRIN_DECLARE_SERIALIZABLE(XMLAttDef)

    virtual const XMLCh* getFullName() const = 0;
    virtual void reset() = 0;

    DefAttTypes getDefaultType() const { return fDefaultType; }
    const XMLCh* getEnumeration() const { return fEnumeration; }
    XMLSize_t getId() const { return fId; }
    AttTypes getType() const { return fType; }
    const XMLCh* getValue() const { return fValue; }
    /// The length of the value, 0 without one.
    XMLSize_t getValueLen() const { return fValueLen; }
    CreateReasons getCreateReason() const { return fCreateReason; }
    bool isExternal() const { return fExternalAttribute; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setDefaultType(const DefAttTypes newValue) { fDefaultType = newValue; }
    void setId(const XMLSize_t newId) { fId = newId; }
    void setType(const AttTypes newValue) { fType = newValue; }
    /// Copies the value (null clears it).
    void setValue(const XMLCh* const newValue);
    /// Copies the space-separated token list (null clears it).
    void setEnumeration(const XMLCh* const newValue);
    void setCreateReason(const CreateReasons newReason) { fCreateReason = newReason; }
    void setExternalAttDeclaration(const bool aValue) { fExternalAttribute = aValue; }

protected:
    XMLAttDef(const AttTypes type = CData, const DefAttTypes defType = Implied,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLAttDef(const XMLCh* const attValue, const AttTypes type, const DefAttTypes defType,
              const XMLCh* const enumValues = nullptr,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLAttDef(const XMLAttDef&) = delete;
    XMLAttDef& operator=(const XMLAttDef&) = delete;

    void cleanUp();

    DefAttTypes fDefaultType;
    AttTypes fType;
    CreateReasons fCreateReason;
    bool fExternalAttribute;
    XMLSize_t fId;
    XMLCh* fValue;
    XMLSize_t fValueLen;
    XMLCh* fEnumeration;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
