#ifndef TAVRIN_FRAMEWORK_XMLREFINFO_HPP
#define TAVRIN_FRAMEWORK_XMLREFINFO_HPP

#include <tavrin/internal/XSerializable.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// One entry of the ID/IDREF table: a value, whether an ID with it was
/// declared and whether an IDREF used it.
class XMLRefInfo : public XSerializable, public XMemory {
public:
    explicit XMLRefInfo(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLRefInfo(const XMLCh* const refName, const bool declared = false, const bool used = false,
               MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLRefInfo();

    TAVRIN_DECLARE_SERIALIZABLE(XMLRefInfo)

    bool getDeclared() const { return fDeclared; }
    const XMLCh* getRefName() const { return fRefName; }
    bool getUsed() const { return fUsed; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }
    /// The table key: the value.
    const XMLCh* getKey() const { return fRefName; }

    void setDeclared(const bool newValue) { fDeclared = newValue; }
    void setUsed(const bool newValue) { fUsed = newValue; }

private:
    XMLRefInfo(const XMLRefInfo&) = delete;
    XMLRefInfo& operator=(const XMLRefInfo&) = delete;

    bool fDeclared;
    bool fUsed;
    XMLCh* fRefName;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
