#include <tavrin/util/UnitCompare.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace tavrinc_3_3;

// Every length through several groups of four: equal runs match, a change
// at any position inside the run is seen, and units past the run are not
// looked at.
TEST(UnitCompareTest, EveryLengthAndEveryPosition) {
    for (XMLSize_t len = 0; len <= 24; ++len) {
        std::vector<XMLCh> a(len + 1), b(len + 1);
        for (XMLSize_t i = 0; i < len; ++i) a[i] = b[i] = static_cast<XMLCh>(u'a' + i);
        a[len] = u'x';
        b[len] = u'y';
        EXPECT_TRUE(sameUnits(a.data(), b.data(), len)) << len;
        for (XMLSize_t pos = 0; pos < len; ++pos) {
            b[pos] = u'#';
            EXPECT_FALSE(sameUnits(a.data(), b.data(), len)) << len << " at " << pos;
            b[pos] = a[pos];
        }
    }
}
