/*
 * Records events through JsonlAnalytics and checks them from two sides: the list it keeps in
 * memory and the lines it appends to events.jsonl in a temporary folder. The log counts tell a
 * lasting fault, reported once, from refused events, reported one by one. Time moves only when a
 * test runs the rig, so the delayed dependency answer can be checked on both sides of its due
 * moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/ServiceRig.h"
#include "services/analytics/JsonlAnalytics.h"

namespace services {
namespace {

using nlohmann::json;
using testing::ServiceRig;
using testing::TempDir;

// A file that cannot be opened gives an empty list, so callers assert the size before they index.
// A last piece without a newline still counts as a line.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    std::unique_ptr<JsonlAnalytics> Make(std::filesystem::path dataDir) {
        return std::make_unique<JsonlAnalytics>(rig.context(), AnalyticsSettings{}, std::move(dataDir));
    }
    ServiceRig rig;
    TempDir dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsParameterAndTime) {
    auto analytics = Make(dir.path() / "profile");  // the folder is made on first write
    analytics->Record("level complete", "level no. ", std::int64_t{3});
    analytics->Record("start_btn_click", "home", "start_button");
    analytics->Record("plain");
    analytics->RecordLevelUp(4);

    const auto lines = Lines(dir.path() / "profile" / "events.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["name"], "level complete");
    // The extra parentheses are for the macro: braces do not stop it from splitting its arguments
    // at the comma.
    EXPECT_EQ(first["params"], (json{{"level no. ", 3}}));  // the trailing space is kept
    EXPECT_EQ(first["time"], "2024-01-01T00:00:00.000Z");
    EXPECT_EQ(json::parse(lines[1])["params"], (json{{"home", "start_button"}}));
    // An event without a parameter still writes an empty object, so readers find params on each
    // line.
    EXPECT_EQ(json::parse(lines[2])["params"], json::object());
    EXPECT_EQ(json::parse(lines[3])["name"], "level_up");
    EXPECT_EQ(json::parse(lines[3])["params"], (json{{"level", 4}}));

    const auto& events = analytics->events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].numberValue(), 3);
    EXPECT_EQ(events[1].textValue(), "start_button");
    EXPECT_FALSE(events[2].parameter);

    // A later run appends.
    Make(dir.path() / "profile")->Record("again");
    // Four earlier lines plus one make five; opening the file afresh would have left one.
    EXPECT_EQ(Lines(dir.path() / "profile" / "events.jsonl").size(), 5u);
}

TEST_F(AnalyticsTest, AFullDiskIsLoggedOnceAndNeverThrows) {
    // This device opens normally and refuses writes with a disk-full error, so the failure comes
    // while writing and not while opening.
    ASSERT_TRUE(std::filesystem::exists("/dev/full"));
    std::filesystem::create_symlink("/dev/full", dir.path() / "events.jsonl");
    auto analytics = Make(dir.path());
    EXPECT_NO_THROW({
        analytics->Record("a");
        analytics->Record("b", "n", std::int64_t{1});
        analytics->Record("c");
    });
    EXPECT_EQ(rig.log.Count("cannot write events"), 1u);
    EXPECT_EQ(analytics->events().size(), 3u);
}

TEST_F(AnalyticsTest, ALineCutShortEarlierDoesNotSwallowTheNextEvent) {
    const std::string earlier = R"({"name":"ok","params":{},"time":"x"})"
                                "\n"
                                R"({"name":"cut)";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next writer opens the file.
    std::ofstream(dir.path() / "events.jsonl") << earlier;
    Make(dir.path())->Record("next");
    const auto lines = Lines(dir.path() / "events.jsonl");
    // The cut line must be ended before the new event is written; joined together they would give
    // two lines, the second unparsable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(json::parse(lines[2])["name"], "next");
}

TEST_F(AnalyticsTest, NamelessEventsAreRefusedAndMemoryOnlyWithoutAFolder) {
    auto analytics = Make({});
    analytics->Record("");
    analytics->Record("x", "", "y");
    EXPECT_TRUE(analytics->events().empty());
    // An empty event name and an empty parameter name are each refused, which makes two.
    EXPECT_EQ(rig.log.Count("need names"), 2u);
    analytics->Record("kept");
    EXPECT_EQ(analytics->events().size(), 1u);
    EXPECT_TRUE(analytics->file().empty());
}

TEST_F(AnalyticsTest, DependencyCheckAnswersTheConfiguredStatusAfterItsDelay) {
    AnalyticsSettings settings;
    settings.readiness = Readiness::Updating;
    settings.dependencyCheckSeconds = 0.2;
    JsonlAnalytics analytics(rig.context(), settings, {});
    std::optional<Readiness> status;
    analytics.CheckDependencies([&](Readiness s) { status = s; });
    rig.Run(0.1);
    EXPECT_FALSE(status);
    // The two runs of 0.1 add up to the delay of 0.2.
    rig.Run(0.1);
    EXPECT_EQ(status, Readiness::Updating);
    EXPECT_EQ(ToString(*status), "updating");
}

TEST_F(AnalyticsTest, WithoutItsDependenciesNothingIsRecorded) {
    AnalyticsSettings settings;
    settings.readiness = Readiness::Missing;
    JsonlAnalytics analytics(rig.context(), settings, dir.path());
    analytics.Record("level complete", "level no. ", std::int64_t{3});
    analytics.RecordLevelUp(4);
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / JsonlAnalytics::kFileName));
    EXPECT_EQ(rig.log.Count("dependencies are not available (missing)"), 1u) << "said once, not per event";
}

}  // namespace
}  // namespace services
