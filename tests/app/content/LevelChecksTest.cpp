/*
 * Runs the level checks over the content folder and expects none to complain; the problems are
 * joined so that a failure prints them all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LevelChecks.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

TEST(LevelChecksTest, TheShippedChaptersHaveNoLevelProblems) { EXPECT_EQ(Joined(app::CheckLevels(kContent)), ""); }

}  // namespace
