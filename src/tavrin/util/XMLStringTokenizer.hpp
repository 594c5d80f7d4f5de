#ifndef TAVRIN_UTIL_XMLSTRINGTOKENIZER_HPP
#define TAVRIN_UTIL_XMLSTRINGTOKENIZER_HPP

#include <tavrin/util/RefArrayVectorOf.hpp>
#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class MemoryManager;

/// Splits a copy of a string at runs of delimiter characters (by default
/// space, tab, CR and LF). Every token handed out stays valid until the
/// tokenizer is destroyed.
class XMLStringTokenizer : public XMemory {
public:
    explicit XMLStringTokenizer(const XMLCh* const srcStr,
                                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLStringTokenizer(const XMLCh* const srcStr, const XMLCh* const delim,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLStringTokenizer();

    bool hasMoreTokens();
    /// The number of tokens from the current position on; does not move.
    unsigned int countTokens();
    /// The next token, or null when none remain.
    XMLCh* nextToken();

private:
    XMLStringTokenizer(const XMLStringTokenizer&) = delete;
    XMLStringTokenizer& operator=(const XMLStringTokenizer&) = delete;

    void cleanUp();
    bool isDelimeter(const XMLCh ch) const;

    XMLSize_t fOffset;
    XMLSize_t fStringLen;
    XMLCh* fString;
    XMLCh* fDelimeters;
    RefArrayVectorOf<XMLCh>* fTokens;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
