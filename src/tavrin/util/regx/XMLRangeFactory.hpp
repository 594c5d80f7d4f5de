/*
 * Declares the range factory for the XML character classes, with one override to register their
 * names and one to build their ranges.
 */
#ifndef TAVRIN_UTIL_REGX_XMLRANGEFACTORY_HPP
#define TAVRIN_UTIL_REGX_XMLRANGEFACTORY_HPP

#include <tavrin/util/regx/RangeFactory.hpp>

namespace tavrinc_3_3 {

class XMLRangeFactory : public RangeFactory {
public:
    XMLRangeFactory();
    ~XMLRangeFactory() override;
    void initializeKeywordMap(RangeTokenMap* rangeTokMap) override;
    void buildRanges(RangeTokenMap* rangeTokMap) override;
};

}  // namespace tavrinc_3_3

#endif
