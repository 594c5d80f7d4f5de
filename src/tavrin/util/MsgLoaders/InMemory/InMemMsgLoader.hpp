#ifndef TAVRIN_UTIL_MSGLOADERS_INMEMORY_INMEMMSGLOADER_HPP
#define TAVRIN_UTIL_MSGLOADERS_INMEMORY_INMEMMSGLOADER_HPP

#include <tavrin/util/XMLMsgLoader.hpp>

namespace tavrinc_3_3 {

/// Message loader over the English catalogs compiled into the library.
/// It serves one of the four message domains, whatever the locale.
class InMemMsgLoader : public XMLMsgLoader {
public:
    /// Panics with ForeignMessageDomain when msgDomain names none of the
    /// library's message domains.
    explicit InMemMsgLoader(const XMLCh* const msgDomain);
    ~InMemMsgLoader() override;

    bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                 const char* const repText1, const char* const repText2,
                 const char* const repText3, const char* const repText4,
                 MemoryManager* const manager) override;
    bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                 const XMLCh* const repText1, const XMLCh* const repText2,
                 const XMLCh* const repText3, const XMLCh* const repText4,
                 MemoryManager* const manager) override;
    bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars) override;

    /// The domain name this loader was made for.
    const XMLCh* getMsgDomain() const { return fMsgDomain; }

private:
    InMemMsgLoader(const InMemMsgLoader&) = delete;
    InMemMsgLoader& operator=(const InMemMsgLoader&) = delete;

    XMLCh* fMsgDomain;
    // The manager that holds fMsgDomain.
    MemoryManager* fMemoryManager;
    // First slot of this domain's catalog and the number of codes in it.
    const XMLCh (*fSlots)[128];
    unsigned int fLastCode;
};

}  // namespace tavrinc_3_3

#endif
