/*
 * Plays short hand-written journals through app::InvariantChecks and expects either no problem or
 * exactly one with a known text. Each row of the table gets its own engine and checks, so nothing
 * carries over between rows. Its events are recorded frame by frame, then the closing cash is
 * written and Finish returns the problems.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InvariantChecks.h"
#include "app/JournalKinds.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "game/JournalKinds.h"
#include "services/core/JournalKinds.h"

namespace {

using Fields = engine::JournalEntry::Fields;
using Event = engine::JournalEntry;
namespace kinds = game::journal;

struct RunCase {
    const char* name;
    std::vector<std::vector<Event>> frames;  // the events of each frame, in order
    // Written straight into the settings rather than summed from the events, so a row can make the
    // two disagree.
    std::int32_t endCash;
    const char* broken;  // a fragment of the one problem expected; null: none
};

Event Profile(const char* key, std::int64_t value, std::optional<std::int64_t> before = std::nullopt) {
    Fields fields{{"key", std::string(key)}, {"value", value}};
    // Left out when no earlier value is given; the stars rows need it to tell a fall (3 to 1) from
    // a rise (1 to 3).
    if (before) fields.emplace_back("before", *before);
    return Event(app::journal::kProfile, fields);
}

TEST(InvariantChecksTest, EachRuleCatchesItsBreakAndPassesTheGoodRun) {
    const Event start(kinds::kLevelStart), complete(kinds::kLevelComplete), fail(kinds::kLevelFail);
    const Event view(services::journal::kRewardedAdCompleted), grant(kinds::kRewardGranted);
    // The purchase row balances as 0 + 1000 - 400 = 600. In the two-grants row the first grant
    // uses up the only view, so the one in the next frame is the problem.
    const RunCase cases[] = {
        {"a clean level",
         {{start, Profile("Grenades", 2)}, {complete, Event(kinds::kCashCredit, {{"amount", 900}})}},
         900,
         nullptr},
        {"a throw with none left, refreshed in the same frame", {{Profile("Grenades", -1), Profile("Grenades", 0)}}, 0, nullptr},
        {"a supply left below zero", {{Profile("HealthKits", -1)}, {}}, 0, "HealthKits is -1 at the end of the frame"},
        {"stars lowered", {{Profile("LevelNo2Chapter0Stars", 1, 3)}}, 0, "LevelNo2Chapter0Stars went down from 3 to 1"},
        {"stars raised", {{Profile("LevelNo2Chapter0Stars", 3, 1)}}, 0, nullptr},
        {"cash with no credit",
         {{Profile("TotalCash", 500)}},
         500,
         "the cash is 500, but 0 at the start + 0 credited - 0 spent is 0"},
        {"a purchase paid for",
         {{Event(kinds::kCashCredit, {{"amount", 1000}}), Event(kinds::kPurchase, {{"price", 400}})}},
         600,
         nullptr},
        {"two grants for one view", {{view, grant}, {grant}}, 0, "a reward granted without a completed view"},
        {"two results for one start", {{start, complete}, {fail}}, 0, "a level fail without a level start"},
        {"a result with no start", {{complete}}, 0, "a level complete without a level start"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        app::InvariantChecks checks(engine);
        engine::Journal& journal = engine.System<engine::Journal>();
        for (const auto& frame : c.frames) {
            engine.Step(1.0f / 60);
            for (const Event& event : frame) journal.Record(event);
        }
        // The loop steps before it records, so the last frame's events need this Step to get a
        // frame end too.
        engine.Step(1.0f / 60);
        engine.settings().SetInt("TotalCash", c.endCash);
        const std::vector<std::string>& problems = checks.Finish();
        if (!c.broken) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Stops the whole test on a wrong count, since front() below needs an element.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems.front());
        EXPECT_NE(problems.front().find(c.broken), std::string::npos) << problems.front();
    }
}

}  // namespace
