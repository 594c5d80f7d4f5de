#ifndef TAVRIN_UTIL_REGX_RANGETOKENMAP_HPP
#define TAVRIN_UTIL_REGX_RANGETOKENMAP_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

class RangeToken;
class RangeFactory;
class RangeTokenElemMap;
class TokenFactory;
class XMLMutex;

/// The process-wide registry of named character classes ("Lu", "IsGreek",
/// "xml:isNameChar", "ascii:isSpace", ...). Library initialization builds
/// every class, its complement, their 256-bit maps and their
/// case-insensitive forms, so afterwards the map and its tokens are only
/// read.
class RangeTokenMap : public XMemory {
public:
    ~RangeTokenMap();

    static RangeTokenMap* instance();

    /// The class of that name (its complement on request); null when the
    /// name is not registered.
    RangeToken* getRange(const XMLCh* const name, const bool complement = false);

    void addCategory(const XMLCh* const categoryName);
    void addRangeMap(const XMLCh* const categoryName, RangeFactory* const rangeFactory);
    void addKeywordMap(const XMLCh* const keyword, const XMLCh* const categoryName);
    void setRangeToken(const XMLCh* const keyword, RangeToken* const tok, const bool complement = false);
    TokenFactory* getTokenFactory() const { return fTokenFactory; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    /// Builds all four categories (XML, ASCII, UNICODE, BLOCK) and readies
    /// every token for lock-free use.
    void buildTokenRanges();

    /// Number of registered names.
    XMLSize_t getKeywordCount() const { return fKeywordCount; }

protected:
    explicit RangeTokenMap(MemoryManager* const manager);
    void initializeRegistry();

private:
    RangeTokenMap(const RangeTokenMap&) = delete;
    RangeTokenMap& operator=(const RangeTokenMap&) = delete;

    struct Slot {
        XMLCh* name;
        RangeTokenElemMap* elem;
    };
    static const XMLSize_t kSlots = 1024;
    static const unsigned int kMaxCategories = 8;

    Slot* findSlot(const XMLCh* const name) const;
    int findCategory(const XMLCh* const categoryName) const;
    void cleanUp();
    void finishToken(RangeTokenElemMap* const elem, const bool complement);

    Slot* fSlots;
    XMLSize_t fKeywordCount;
    XMLCh* fCategories[kMaxCategories];
    RangeFactory* fFactories[kMaxCategories];
    unsigned int fCategoryCount;
    TokenFactory* fTokenFactory;
    XMLMutex* fMutex;
    MemoryManager* fMemoryManager;

    static RangeTokenMap* fgInstance;
    friend class XMLInitializer;
};

}  // namespace tavrinc_3_3

#endif
