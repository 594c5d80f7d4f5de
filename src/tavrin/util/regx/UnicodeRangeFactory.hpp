/*
 * Declares the range factory for Unicode classes: one override registers the class names, the
 * other builds and stores their character ranges.
 */
#ifndef TAVRIN_UTIL_REGX_UNICODERANGEFACTORY_HPP
#define TAVRIN_UTIL_REGX_UNICODERANGEFACTORY_HPP

#include <tavrin/util/regx/RangeFactory.hpp>

namespace tavrinc_3_3 {

class UnicodeRangeFactory : public RangeFactory {
public:
    UnicodeRangeFactory();
    ~UnicodeRangeFactory() override;
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

}  // namespace tavrinc_3_3

#endif
