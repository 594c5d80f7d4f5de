#ifndef TAVRIN_UTIL_REGX_RANGEFACTORY_HPP
#define TAVRIN_UTIL_REGX_RANGEFACTORY_HPP

#include <tavrin/util/XMemory.hpp>

namespace tavrinc_3_3 {

class RangeTokenMap;

/// Builds the named classes of one category of the range-token map.
class RangeFactory : public XMemory {
public:
    virtual ~RangeFactory();
    /// Registers the category's names with the map (once).
    virtual void initializeKeywordMap(RangeTokenMap* rangeTokMap) = 0;
    /// Builds and stores the tokens of all the category's names (once).
    virtual void buildRanges(RangeTokenMap* rangeTokMap) = 0;

protected:
    RangeFactory();

    bool fRangesCreated;
    bool fKeywordsInitialized;

private:
    RangeFactory(const RangeFactory&) = delete;
    RangeFactory& operator=(const RangeFactory&) = delete;
};

}  // namespace tavrinc_3_3

#endif
