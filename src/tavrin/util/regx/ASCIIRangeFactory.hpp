/*
 * Declares the range factory for the ASCII classes, which overrides the two RangeFactory steps:
 * naming the keywords and building their ranges.
 */
#ifndef TAVRIN_UTIL_REGX_ASCIIRANGEFACTORY_HPP
#define TAVRIN_UTIL_REGX_ASCIIRANGEFACTORY_HPP

#include <tavrin/util/regx/RangeFactory.hpp>

namespace tavrinc_3_3 {

class ASCIIRangeFactory : public RangeFactory {
public:
    ASCIIRangeFactory();
    ~ASCIIRangeFactory() override;
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

}  // namespace tavrinc_3_3

#endif
