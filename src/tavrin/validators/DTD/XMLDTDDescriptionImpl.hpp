#ifndef TAVRIN_VALIDATORS_DTD_XMLDTDDESCRIPTIONIMPL_HPP
#define TAVRIN_VALIDATORS_DTD_XMLDTDDESCRIPTIONIMPL_HPP

#include <tavrin/framework/XMLDTDDescription.hpp>

namespace tavrinc_3_3 {

/// The DTD description: root element name and system id (both copied, may
/// be null). Its grammar key is the system id.
class XMLDTDDescriptionImpl : public XMLDTDDescription {
public:
    explicit XMLDTDDescriptionImpl(MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    XMLDTDDescriptionImpl(const XMLCh* const systemId,
                          MemoryManager* const memMgr = XMLPlatformUtils::fgMemoryManager);
    ~XMLDTDDescriptionImpl() override;

    TAVRIN_DECLARE_SERIALIZABLE(XMLDTDDescriptionImpl)

    const XMLCh* getGrammarKey() const override { return fSystemId; }
    const XMLCh* getRootName() const override { return fRootName; }
    const XMLCh* getSystemId() const override { return fSystemId; }
    void setRootName(const XMLCh* const rootName) override;
    void setSystemId(const XMLCh* const systemId) override;

private:
    XMLDTDDescriptionImpl(const XMLDTDDescriptionImpl&) = delete;
    XMLDTDDescriptionImpl& operator=(const XMLDTDDescriptionImpl&) = delete;

    XMLCh* fSystemId;
    XMLCh* fRootName;
};

}  // namespace tavrinc_3_3

#endif
