/*
 * Checks the seeded Random generator: repeatable sequences, range limits and when Chance consumes
 * a number.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/util/Random.h"

namespace {

TEST(RandomTest, SameSeedSameSequence) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomTest, IntRangeExcludesItsEndAndFloatRangeStaysInside) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
        const float f = r.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // All three possible values, 2, 3 and 4, must turn up.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty int range gives its start";
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, ChanceDrawsOnlyWhenInDoubt) {
    engine::Random sure(9), plain(9);
    for (double rate : {0.0, -1.0, 1.0, 2.0}) EXPECT_EQ(sure.Chance(rate), rate >= 1);
    // Both generators share a seed, so equal next values prove that the four calls drew nothing.
    EXPECT_EQ(sure.value(), plain.value()) << "certain answers leave the sequence alone";

    int hits = 0;
    for (int i = 0; i < 4000; ++i) hits += sure.Chance(0.25) ? 1 : 0;
    // 4000 x 0.25 = 1000 hits are expected, with a standard deviation of about 27.
    EXPECT_NEAR(hits, 1000, 100);
}

}  // namespace
