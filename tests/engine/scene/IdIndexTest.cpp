/*
 * Fills an id index with a thousand ids and checks lookup, the refusal of a duplicate and the
 * order of iteration.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/IdIndex.h"

namespace {

TEST(IdIndex, FindsEveryIdAsItGrowsAndRefusesOneTakenTwice) {
    engine::IdIndex ids;
    EXPECT_FALSE(ids.Find("player"));
    for (std::uint32_t i = 0; i < 1000; ++i) EXPECT_FALSE(ids.Add("o" + std::to_string(i), i));
    // Add returns nothing on success and the present holder on a clash; node 5000 is not stored,
    // as the size and the lookups below confirm.
    EXPECT_EQ(ids.Add("o7", 5000), 7u) << "the node that already has it";
    EXPECT_EQ(ids.size(), 1000u);
    for (std::uint32_t i = 0; i < 1000; ++i) EXPECT_EQ(ids.Find("o" + std::to_string(i)), i);
    EXPECT_FALSE(ids.Find("o1000"));
    EXPECT_FALSE(ids.Find(""));
    std::uint32_t seen = 0;
    // seen is both the count and the next expected number, so a skipped or swapped entry fails at
    // once.
    ids.ForEach([&](std::string_view id, std::uint32_t node) {
        EXPECT_EQ(id, "o" + std::to_string(seen));
        EXPECT_EQ(node, seen++);
    });
    EXPECT_EQ(seen, 1000u) << "in the order they were added";
}

}  // namespace
