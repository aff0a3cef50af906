/*
 * Checks the list's running entries against a plain scan of flags kept beside it. Each test fills
 * the list through Add, changes it through SetRuns, Clear or Compact, and brings the fixture's
 * runs to the state it expects by hand, since nothing ties the two together. Walk then steps
 * through the list with NextRunning and must find the same indices as Scan.
 */
#include "engine/core/PhaseList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Entries stand for behaviours by address only: the list never reads through them.
struct Fixture {
    std::vector<char> behaviours = std::vector<char>(200);
    engine::PhaseList list;
    std::vector<bool> runs;  // what a plain scan of the entries would see

    engine::Behaviour* B(std::size_t i) { return reinterpret_cast<engine::Behaviour*>(&behaviours[i]); }

    // NextRunning looks from the given index on, and a result not below end means none is left.
    // Asking again from i + 1 keeps an entry from being found twice.
    std::vector<std::size_t> Walk(std::size_t from, std::size_t end) const {
        std::vector<std::size_t> found;
        for (std::size_t i = list.NextRunning(from, end); i < end; i = list.NextRunning(i + 1, end)) found.push_back(i);
        return found;
    }
    std::vector<std::size_t> Scan(std::size_t from, std::size_t end) const {
        std::vector<std::size_t> found;
        for (std::size_t i = from; i < end; ++i) {
            if (runs[i]) found.push_back(i);
        }
        return found;
    }
};

TEST(PhaseListTest, StepsToTheSameRunningEntriesAsAScanAcrossWordBoundaries) {
    Fixture f;
    for (std::size_t i = 0; i < 150; ++i) {
        // 63 and 64 lie on either side of a 64-bit boundary, 127 ends the second word and 149 is
        // the last entry.
        const bool runs = i % 7 == 0 || i == 63 || i == 64 || i == 127 || i == 149;
        EXPECT_EQ(f.list.Add(f.B(i), runs), i);
        f.runs.push_back(runs);
    }
    for (const auto& [from, end] : {std::pair<std::size_t, std::size_t>{0, 150},
                                    {1, 150},
                                    {64, 128},
                                    {65, 127},
                                    {100, 101},
                                    {128, 150},
                                    {149, 150},
                                    {150, 150},
                                    {0, 64}}) {
        SCOPED_TRACE(testing::Message() << from << ".." << end);
        EXPECT_EQ(f.Walk(from, end), f.Scan(from, end));
    }
    // Switched off and on again, and the gaps of those gone.
    f.list.SetRuns(63, false), f.runs[63] = false;
    f.list.SetRuns(65, true), f.runs[65] = true;
    // 70 is a multiple of 7, so it was running; clearing it leaves the later indices as they were.
    f.list.Clear(70), f.runs[70] = false;
    EXPECT_EQ(f.Walk(0, 150), f.Scan(0, 150));
}

TEST(PhaseListTest, CompactingKeepsTheOrderWhetherEachRunsAndTellsTheNewPlaces) {
    Fixture f;
    for (std::size_t i = 0; i < 140; ++i) f.list.Add(f.B(i), i % 3 == 0);
    for (std::size_t i = 0; i < 140; i += 2) f.list.Clear(i);  // the even ones go
    // SIZE_MAX stands for never told, so a survivor the callback missed fails the comparison with
    // k.
    std::vector<std::size_t> told(140, SIZE_MAX);
    f.list.Compact(
        [&](engine::Behaviour& b, std::size_t index) { told[reinterpret_cast<char*>(&b) - f.behaviours.data()] = index; });

    ASSERT_EQ(f.list.size(), 70u);
    for (std::size_t k = 0; k < 70; ++k) {
        // Only odd entries survive: place 1 now holds old entry 3, which runs since 3 % 3 is 0.
        const std::size_t was = 2 * k + 1;
        EXPECT_EQ(f.list.at(k), f.B(was));
        EXPECT_EQ(told[was], k);
        f.runs.push_back(was % 3 == 0);
    }
    EXPECT_EQ(f.Walk(0, 70), f.Scan(0, 70));
    // Nothing of the dropped tail is left to run: new entries start off as they are added.
    f.list.Add(f.B(140), false), f.runs.push_back(false);
    f.list.Add(f.B(141), true), f.runs.push_back(true);
    EXPECT_EQ(f.Walk(0, 72), f.Scan(0, 72));
}

}  // namespace
