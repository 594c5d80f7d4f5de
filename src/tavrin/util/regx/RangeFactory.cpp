/*
 * Starts both flags as false, so derived factories run each step.
 */
#include <tavrin/util/regx/RangeFactory.hpp>

namespace tavrinc_3_3 {

RangeFactory::RangeFactory() : fRangesCreated(false), fKeywordsInitialized(false) {}

RangeFactory::~RangeFactory() {}

}  // namespace tavrinc_3_3
