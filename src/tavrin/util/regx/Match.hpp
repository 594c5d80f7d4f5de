#ifndef TAVRIN_UTIL_REGX_MATCH_HPP
#define TAVRIN_UTIL_REGX_MATCH_HPP

#include <tavrin/util/XMemory.hpp>
#include <tavrin/util/XMLPlatformUtils.hpp>

namespace tavrinc_3_3 {

/// Start and end positions of the groups of one match (group 0 is the whole
/// match); -1 when not set.
class Match : public XMemory {
public:
    explicit Match(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    Match(const Match& toCopy);
    Match& operator=(const Match& toAssign);
    ~Match();

    int getNoGroups() const;
    XMLInt32 getStartPos(int index) const;
    XMLInt32 getEndPos(int index) const;
    void setNoGroups(const int n);
    void setStartPos(const int index, const XMLInt32 value);
    void setEndPos(const int index, const XMLInt32 value);
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Unchecked access for the matcher.
    XMLInt32* startPositions() { return fStartPositions; }
    XMLInt32* endPositions() { return fEndPositions; }

private:
    void cleanUp();
    void checkIndex(const int index) const;

    int fNoGroups;
    int fPositionsSize;
    XMLInt32* fStartPositions;
    XMLInt32* fEndPositions;
    MemoryManager* fMemoryManager;
};

}  // namespace tavrinc_3_3

#endif
