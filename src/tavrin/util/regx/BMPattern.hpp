#ifndef TAVRIN_UTIL_REGX_BMPATTERN_HPP
#define TAVRIN_UTIL_REGX_BMPATTERN_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Boyer-Moore search for a fixed string, used to skip texts that cannot
/// hold a match.
class BMPattern : public XMemory {
public:
    BMPattern(const XMLCh* const pattern, bool ignoreCase,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    BMPattern(const XMLCh* const pattern, int tableSize, bool ignoreCase,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~BMPattern();

    /// Index of the first occurrence in [start, limit), or -1.
    int matches(const XMLCh* const content, XMLSize_t start, const XMLSize_t limit) const;

private:
    BMPattern(const BMPattern&) = delete;
    BMPattern& operator=(const BMPattern&) = delete;

    void initialize();
    void cleanUp();

    bool fIgnoreCase;
    unsigned int fShiftTableLen;
    XMLSize_t* fShiftTable;
    XMLCh* fPattern;
    XMLCh* fUppercasePattern;
    XMLSize_t fLength;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
