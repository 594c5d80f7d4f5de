#ifndef TAVRIN_UTIL_XMLMSGLOADER_HPP
#define TAVRIN_UTIL_XMLMSGLOADER_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Source of the message texts of one message domain. A loader fills a
/// caller's buffer, which must hold maxChars characters plus the null.
/// Parameters replace the placeholders "{0}" to "{3}" of the text.
class XMLMsgLoader : public XMemory {
public:
    virtual ~XMLMsgLoader();

    /// Text of msgToLoad with four narrow parameters (any may be null),
    /// transcoded with the local code page. False if the code is unknown.
    virtual bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                         const char* const repText1, const char* const repText2,
                         const char* const repText3, const char* const repText4,
                         MemoryManager* const manager) = 0;
    /// Text of msgToLoad with four XMLCh parameters (any may be null).
    virtual bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars,
                         const XMLCh* const repText1, const XMLCh* const repText2,
                         const XMLCh* const repText3, const XMLCh* const repText4,
                         MemoryManager* const manager) = 0;
    /// Plain text of msgToLoad.
    virtual bool loadMsg(const unsigned int msgToLoad, XMLCh* const toFill, const XMLSize_t maxChars) = 0;

    /// Stores a locale name of the form "ll" or "ll_..." (two characters, or
    /// more than three with '_' third); any other value clears the locale.
    static void setLocale(const char* const localeToAdopt);
    /// The stored locale, or null.
    static const char* getLocale();
    /// Stores the directory of external catalogs; null clears it.
    static void setNLSHome(const char* const nlsHomeToAdopt);
    /// The stored directory, or null.
    static const char* getNLSHome();

protected:
    XMLMsgLoader();

private:
    XMLMsgLoader(const XMLMsgLoader&) = delete;
    XMLMsgLoader& operator=(const XMLMsgLoader&) = delete;

    static char* fLocale;
    static char* fPath;
};

}  // namespace tavrinc_3_3

#endif
