/*
 * Declares the state behind ID, entity and prefix checks made while values are validated. The
 * table collects IDs and references as they come, while the setters plug in the collaborators that
 * the lookups need. Those collaborators must outlive their use here, since only their pointers are
 * kept.
 */
#ifndef TAVRIN_INTERNAL_VALIDATIONCONTEXTIMPL_HPP
#define TAVRIN_INTERNAL_VALIDATIONCONTEXTIMPL_HPP

#include <tavrin/framework/ValidationContext.hpp>

namespace tavrinc_3_3 {

/// The scanner's validation context: it owns the ID table and refers to
/// the entity pool, the element stack and the scanner it is given.
class ValidationContextImpl : public ValidationContext {
public:
    explicit ValidationContextImpl(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    ~ValidationContextImpl() override;

    RefHashTableOf<XMLRefInfo>* getIdRefList() const override { return fIdRefList; }
    void setIdRefList(RefHashTableOf<XMLRefInfo>* const newIdRefList) override;
    void clearIdRefList() override;
    void addId(const XMLCh* const content) override;
    void addIdRef(const XMLCh* const content) override;
    // Switching checks off stops addId and addIdRef from recording, but entries already in the
    // table stay until clearIdRefList or a new table.
    void toCheckIdRefList(bool toCheck) override { fToCheckIdRefList = toCheck; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override { return fEntityDeclPool; }
    // Returns the pool set before, so a caller can put it back later; neither pool is deleted.
    const NameIdPool<DTDEntityDecl>* setEntityDeclPool(const NameIdPool<DTDEntityDecl>* const entityDeclPool) override;
    void checkEntity(const XMLCh* const content) const override;
    DatatypeValidator* getValidatingMemberType() const override { return fValidatingMemberType; }
    void setValidatingMemberType(DatatypeValidator* validatingMemberType) override {
        fValidatingMemberType = validatingMemberType;
    }
    bool isPrefixUnknown(XMLCh* prefix) override;
    void setElemStack(ElemStack* elemStack) override { fElemStack = elemStack; }
    const XMLCh* getURIForPrefix(XMLCh* prefix) override;
    void setScanner(XMLScanner* scanner) override { fScanner = scanner; }
    void setNamespaceScope(NamespaceScope* nsStack) override { fNamespaceScope = nsStack; }

private:
    // Deleted by setIdRefList and the destructor; a table got from getIdRefList is therefore on
    // loan.
    RefHashTableOf<XMLRefInfo>* fIdRefList;
    // While this is null, checkEntity rejects every name.
    const NameIdPool<DTDEntityDecl>* fEntityDeclPool;
    bool fToCheckIdRefList;
    DatatypeValidator* fValidatingMemberType;
    ElemStack* fElemStack;
    XMLScanner* fScanner;
    NamespaceScope* fNamespaceScope;
};

}  // namespace tavrinc_3_3

#endif
