/*
 * Declares the range factory for Unicode blocks, which overrides the two RangeFactory steps:
 * naming the keywords and building their ranges.
 */
#ifndef TAVRIN_UTIL_REGX_BLOCKRANGEFACTORY_HPP
#define TAVRIN_UTIL_REGX_BLOCKRANGEFACTORY_HPP

#include <tavrin/util/regx/RangeFactory.hpp>

namespace tavrinc_3_3 {

class BlockRangeFactory : public RangeFactory {
public:
    BlockRangeFactory();
    ~BlockRangeFactory() override;
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

}  // namespace tavrinc_3_3

#endif
