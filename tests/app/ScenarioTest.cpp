/*
 * Tests scripted play from text to report, and the clock that such scripts can move. Parsing
 * either yields steps or refuses the whole script with one message naming file and line. A parsed
 * script is then run against a real headless engine, where each failed step adds a line to the
 * output and the run carries on. The last test drives the clock alone up to its upper limit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/Scenario.h"
#include "app/SteppedClock.h"
#include "engine/core/Engine.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

struct BadScript {
    std::string text;
    std::string error;
};

TEST(ScenarioTest, ProblemsNameTheFileAndLineAndNothingRuns) {
    const BadScript cases[] = {
        {"tap\n", "s.txt:1: \"tap\" takes an object path"},
        {"\n# fine\nwaiting 3\n", "s.txt:3: unknown step \"waiting\" (tap, wait, walk, frames, expect, set, ads, level, clock)"},
        {"wait nan\n", "s.txt:1: wait takes seconds from 0 to 86400, got \"nan\""},
        {"wait 1e9\n", "s.txt:1: wait takes seconds from 0 to 86400, got \"1e9\""},
        {"frames 0\n", "s.txt:1: frames takes a whole number from 1 to 4294967296, got \"0\""},
        {"expect colour Canvas\n", "s.txt:1: \"expect\" takes active, profile, log or event, got \"colour\""},
        {"expect profile TotalCash\n", "s.txt:1: \"expect profile\" takes a key and a value"},
        {"set TotalCash 5\n", "s.txt:1: \"set\" takes \"profile KEY VALUE\""},
        {"ads fail third\n", "s.txt:1: \"ads\" takes \"fail primary\" or \"fail second\""},
        {"level 0\n", "s.txt:1: level takes a level number from 1 to 99, got \"0\""},
        {"clock -24\n", "s.txt:1: clock takes hours from more than 0 to 8784, got \"-24\""},
        {"clock\n", "s.txt:1: \"clock\" takes a number of hours"},
        {"walk -1\n", "s.txt:1: walk takes seconds from 0 to 86400, got \"-1\""},
        {"walk\n", "s.txt:1: \"walk\" takes a number of seconds"},
        {"frames 2\nexpect log " + std::string(5000, 'x') + "\n", "s.txt:2: longer than 4096 bytes; not a step"},
    };
    for (const BadScript& c : cases) {
        // Cut to 40 characters so that the script with 5000 x's does not flood the trace.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(app::Scenario::Parse(c.text, "s.txt", error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScenarioTest, TextsKeepTheirSpaces) {
    std::string error;
    const auto scenario =
        app::Scenario::Parse("expect log scene \"StartUp\" loaded\nset profile Name Ace Pilot\n", "s.txt", error);
    ASSERT_TRUE(scenario) << error;
    // The words leave out the step's own name: "log" is 0 and the text 1, while for "set" the key
    // is 1 and the value 2. The last word takes the rest of the line, inner spaces and quotes
    // included.
    EXPECT_EQ(scenario->steps[0].words[1], "scene \"StartUp\" loaded");
    EXPECT_EQ(scenario->steps[1].words[2], "Ace Pilot");
}

// From consent into the menu, scripted: what held passes, what did not is named by its line.
TEST(ScenarioTest, EachFailedExpectationIsReportedByLine) {
    engine::Engine engine;
    app::GameSetupOptions setup;
    setup.contentDir = kContent;
    setup.headless = true;
    ASSERT_EQ(app::SetUpGame(engine, setup), "");
    std::string error;
    const auto scenario = app::Scenario::Parse(R"(frames 2
expect active StartUpCanvas/PrivacyPanel
tap StartUpCanvas/PrivacyPanel/AcceptButton
wait 8
expect event scene
expect log scene "MainMenu" loaded
expect profile TotalCash 50
set profile Sound 0
expect profile Sound 0
expect profile TotalCash 51
expect active StartUpCanvas/Nowhere
tap StartUpCanvas/PrivacyPanel/AcceptButton
)",
                                               "startup.txt", error);
    ASSERT_TRUE(scenario) << error;
    std::ostringstream out;
    app::HeadlessRunner runner(engine, out);
    // The result is 1 although three steps fail, so it is not a count of failures; the count
    // stands in the report.
    EXPECT_EQ(app::RunScenario(*scenario, runner, {}, engine, out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("startup.txt:10: expect profile TotalCash 51: profile TotalCash is 50, not 51"), std::string::npos)
        << report;
    EXPECT_NE(report.find("startup.txt:11: expect active StartUpCanvas/Nowhere: no object StartUpCanvas/Nowhere"),
              std::string::npos);
    EXPECT_NE(report.find("startup.txt:12: tap StartUpCanvas/PrivacyPanel/AcceptButton: the tap did nothing"), std::string::npos);
    EXPECT_NE(report.find("startup.txt: 12 steps, 3 failed"), std::string::npos);
}

// Clock steps (and --clock-jump) once added up past what a time point holds.
TEST(SteppedClockTest, StandsRatherThanPassTheStartOf2200) {
    using namespace std::chrono;
    app::SteppedClock clock(system_clock::time_point(seconds(1'700'000'000)), seconds(0));
    const hours year(24 * 366);
    int years = 0;
    while (clock.Advance(year)) ++years;
    // 175 steps of 31,622,400 s from 1,700,000,000 reach 7,233,920,000; one more would give
    // 7,265,542,400, past the start of 2200 at 7,258,118,400.
    EXPECT_EQ(years, 175);
    EXPECT_LE(duration_cast<seconds>(clock.UtcNow().time_since_epoch()).count(), app::SteppedClock::kLatestSeconds);
    EXPECT_FALSE(clock.Advance(seconds(-1)));
    // A refused step leaves the clock where it was, so a smaller one that still fits is accepted.
    EXPECT_TRUE(clock.Advance(hours(1)));
}

}  // namespace
