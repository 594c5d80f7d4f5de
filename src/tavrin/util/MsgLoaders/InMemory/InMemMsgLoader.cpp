/*
 * Looks up a message by code in the compiled catalog and writes it to the caller's buffer. The
 * constructor picks one domain's part of the shared slot array by setting fSlots and fLastCode,
 * and these two decide which codes are served. The loadMsg overloads are layered: the char one
 * transcodes its texts and calls the XMLCh one, which calls the plain copy and then replaces
 * tokens in place.
 */
#include <tavrin/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>

#include <tavrin/util/MsgLoaders/InMemory/InMemMsgCatalog.hpp>
#include <tavrin/util/PanicHandler.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>
#include <tavrin/util/XMLString.hpp>
#include <tavrin/util/XMLUni.hpp>

namespace tavrinc_3_3 {

InMemMsgLoader::InMemMsgLoader(const XMLCh* const msgDomain)
    : fMsgDomain(nullptr), fMemoryManager(XMLPlatformUtils::fgMemoryManager), fSlots(nullptr), fLastCode(0) {
    using namespace InMemMsgCatalog;
    if (XMLString::equals(msgDomain, XMLUni::fgXMLErrDomain)) {
        fSlots = fgSlots + fgXMLErrFirst;
        fLastCode = fgXMLErrCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgExceptDomain)) {
        // The exception texts follow 287 XML error and 79 validity slots, so code 1 of this domain
        // is slot 366 of the whole array.
        fSlots = fgSlots + fgExceptFirst;
        fLastCode = fgExceptCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgValidityDomain)) {
        fSlots = fgSlots + fgValidityFirst;
        fLastCode = fgValidityCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgXMLDOMMsgDomain)) {
        fSlots = fgSlots + fgDOMMsgFirst;
        fLastCode = fgDOMMsgCount;
    } else {
        // Should a panic handler return, the loader serves no codes.
        XMLPlatformUtils::panic(PanicHandler::ForeignMessageDomain);
        return;
    }
    // Without a default manager the name stays null, yet messages still load.
    if (fMemoryManager) fMsgDomain = XMLString::replicate(msgDomain, fMemoryManager);
}

InMemMsgLoader::~InMemMsgLoader() {
    if (fMsgDomain) XMLString::release(&fMsgDomain, fMemoryManager);
}

bool InMemMsgLoader::loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars) {
    // On failure toFill is left untouched, not even terminated.
    if (!fSlots || msgToLoad == 0 || msgToLoad > fLastCode) return false;
    const XMLCh* src = fSlots[msgToLoad - 1];
    XMLSize_t i = 0;
    // maxChars leaves out the terminator, so toFill needs maxChars + 1 units. With maxChars 10 a
    // longer text is cut to ten units and the null lands in toFill[10].
    while (i < maxChars && src[i]) {
        toFill[i] = src[i];
        ++i;
    }
    toFill[i] = chNull;
    return true;
}

bool InMemMsgLoader::loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                             const XMLCh* const repText1, const XMLCh* const repText2,
                             const XMLCh* const repText3, const XMLCh* const repText4,
                             MemoryManager* const manager) {
    if (!loadMsg(msgToLoad, toFill, maxChars)) return false;
    XMLString::replaceTokens(toFill, maxChars, repText1, repText2, repText3, repText4,
                             manager ? manager : XMLPlatformUtils::fgMemoryManager);
    return true;
}

bool InMemMsgLoader::loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                             const char* const repText1, const char* const repText2,
                             const char* const repText3, const char* const repText4,
                             MemoryManager* const manager) {
    // Repeats the check of the plain overload so that an unknown code fails before any text is
    // transcoded.
    if (!fSlots || msgToLoad == 0 || msgToLoad > fLastCode) return false;
    MemoryManager* const mgr = manager ? manager : XMLPlatformUtils::fgMemoryManager;
    const char* const narrow[4] = {repText1, repText2, repText3, repText4};
    // All start as null because the release loops visit all four, including those never
    // transcoded.
    XMLCh* wide[4] = {nullptr, nullptr, nullptr, nullptr};
    bool loaded = false;
    try {
        for (int i = 0; i < 4; ++i)
            if (narrow[i]) wide[i] = XMLString::transcode(narrow[i], mgr);
        // The XMLCh arguments select the wide overload, so this does not call itself.
        loaded = loadMsg(msgToLoad, toFill, maxChars, wide[0], wide[1], wide[2], wide[3], mgr);
    } catch (...) {
        for (int i = 0; i < 4; ++i) XMLString::release(&wide[i], mgr);
        throw;
    }
    for (int i = 0; i < 4; ++i) XMLString::release(&wide[i], mgr);
    return loaded;
}

}  // namespace tavrinc_3_3
