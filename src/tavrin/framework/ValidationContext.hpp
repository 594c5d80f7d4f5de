#ifndef TAVRIN_FRAMEWORK_VALIDATIONCONTEXT_HPP
#define TAVRIN_FRAMEWORK_VALIDATIONCONTEXT_HPP

#include <tavrin/util/RefHashTableOf.hpp>
#include <tavrin/util/StringHasher.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class DatatypeValidator;
class DTDEntityDecl;
class ElemStack;
class NamespaceScope;
class XMLRefInfo;
class XMLScanner;
template <class TElem> class NameIdPool;

/// What the datatype validators and the scanner share while validating one
/// document: the table of ID values and references, the entity pool for
/// ENTITY values, and the namespace context for QName values.
class ValidationContext : public XMemory {
public:
    virtual ~ValidationContext() {}

    virtual RefHashTableOf<XMLRefInfo>* getIdRefList() const = 0;
    /// Deletes the previous table and adopts the new one.
    virtual void setIdRefList(RefHashTableOf<XMLRefInfo>* const newIdRefList) = 0;
    virtual void clearIdRefList() = 0;
    virtual void addId(const XMLCh* const content) = 0;
    virtual void addIdRef(const XMLCh* const content) = 0;
    virtual void toCheckIdRefList(bool toCheck) = 0;
    virtual const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const = 0;
    /// Returns the previous pool.
    virtual const NameIdPool<DTDEntityDecl>* setEntityDeclPool(const NameIdPool<DTDEntityDecl>* const entityDeclPool) = 0;
    virtual void checkEntity(const XMLCh* const content) const = 0;
    virtual DatatypeValidator* getValidatingMemberType() const = 0;
    virtual void setValidatingMemberType(DatatypeValidator* validatingMemberType) = 0;
    virtual bool isPrefixUnknown(XMLCh* prefix) = 0;
    virtual void setElemStack(ElemStack* elemStack) = 0;
    virtual const XMLCh* getURIForPrefix(XMLCh* prefix) = 0;
    virtual void setScanner(XMLScanner* scanner) = 0;
    virtual void setNamespaceScope(NamespaceScope* nsStack) = 0;

protected:
    explicit ValidationContext(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(memMgr) {}

    MemoryManager* fMemoryManager;

private:
    ValidationContext(const ValidationContext&) = delete;
    ValidationContext& operator=(const ValidationContext&) = delete;
};

}  // namespace tavrinc_3_3

#endif
