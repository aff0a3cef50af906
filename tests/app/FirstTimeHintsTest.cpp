/*
 * Runs the real game headless with a bot at the controls and checks which first-time hints appear,
 * and when. A journal listener notes the hints and the checkpoints with their game time while
 * PlayUntil steps the engine; the tests then compare the two lists and read what the profile
 * remembers. StartLevel has to come first, since it sets up the game and makes the bot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/bot/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/ui/UiInput.h"
#include "game/JournalKinds.h"
#include "game/level/FirstTimeHints.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The first level of a new profile, played by the bot with the hints asked for, as a new
// player would meet them.
class FirstTimeHintsTest : public ::testing::Test {
protected:
    void StartLevel(bool showHints) {
        app::GameSetupOptions options;
        options.contentDir = kContent;
        options.headless = true;
        options.firstTimeHints = showHints;
        ASSERT_EQ(app::SetUpGame(engine, options), "");
        profile.SetPrivacyChecked(1);
        profile.SetChapter(0);
        profile.SetLevelNo(0);
        // Listening starts before the scene loads, so entries made during loading are caught too.
        listener = engine.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) {
            const float now = engine.time().gameTime();
            // Relies on the hint's text being the entry's first field; another type there would
            // make std::get throw.
            if (e.kind == game::journal::kHint) hints.push_back({std::get<std::string>(e.fields.at(0).second), now});
            if (e.kind == game::journal::kCheckpoint) fightsStarted.push_back(now);
        });
        bot = std::make_unique<app::Autoplay>(engine, 1, 1, 1);
        engine.scenes().Load("GameplayChapter01");
    }
    // Plays until `done` or the game seconds run out; false when they ran out.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine.time().realTime() + seconds;
        // The condition is tested before the clock, so one met by the last allowed frame still
        // returns true, and one that already holds steps nothing.
        while (!done()) {
            if (engine.time().realTime() > end) return false;
            bot->BeforeFrame();
            engine.Step(1.0f / 60);
        }
        return true;
    }
    bool ResultShown() const {
        const game::GameManager* level = game::GameManager::instance.get();
        return level && level->resultsStarted();
    }

    struct Shown {
        std::string hint;
        float at;
    };
    // Declared first so that it is destroyed last: the profile and the bot are built on it.
    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
    std::unique_ptr<app::Autoplay> bot;
    engine::Subscription listener;
    std::vector<Shown> hints;
    std::vector<float> fightsStarted;
};

TEST_F(FirstTimeHintsTest, EachHintOnceAtItsMomentNeverInAFightsFirstSecondAndOnlyInTheFirstLevel) {
    StartLevel(true);
    ASSERT_TRUE(PlayUntil([&] { return !hints.empty(); }, 60)) << "the first hint";
    EXPECT_EQ(hints[0].hint, "move and look");
    // A tap puts it away.
    ASSERT_EQ(engine.System<engine::UiInput>().TapPath("LevelCanvas/HUD/FirstTimeHints/Hint").outcome,
              engine::TapOutcome::Pressed);
    // Gives the tap a frame to take effect before the hint is looked for.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(engine.FindByPath("LevelCanvas/HUD/FirstTimeHints/Hint")) << "dismissed";

    ASSERT_TRUE(PlayUntil([&] { return ResultShown(); }, 240)) << "level 1 played to its result";
    engine.Step(1.0f / 60);
    std::map<std::string, int> times;
    for (const Shown& shown : hints) {
        ++times[shown.hint];
        for (const float fight : fightsStarted) {
            // The window includes its start and excludes its end: with a fight at 20 s, a hint at
            // 19.9 s passes and one at exactly 20 s fails.
            EXPECT_FALSE(shown.at >= fight && shown.at < fight + game::FirstTimeHints::kCalmAfterFightStarts)
                << shown.hint << " at " << shown.at << " s, a fight started at " << fight << " s";
        }
    }
    // The map holds just the hints that appeared, so this catches repeats; a missing hint needs
    // its own check, as below.
    for (const auto& [hint, count] : times) EXPECT_EQ(count, 1) << hint;
    EXPECT_TRUE(times.count("aim and fire"));
    EXPECT_NE(profile.HintsSeen() & game::FirstTimeHints::kFirstLevelDoneBit, 0);

    // The same level again (or any later one): nothing more to teach.
    const std::size_t shown = hints.size();
    profile.SetLevelNo(0);
    engine.scenes().Load("GameplayChapter01");
    // The condition never holds, so this plays the full 30 seconds and its false result is
    // expected.
    PlayUntil([] { return false; }, 30);
    EXPECT_EQ(hints.size(), shown);
    EXPECT_FALSE(engine.FindByPath("LevelCanvas/HUD/FirstTimeHints/Hint"));
}

TEST_F(FirstTimeHintsTest, TheBotSkipsThemUnlessAsked) {
    StartLevel(false);
    PlayUntil([&] { return ResultShown(); }, 240);
    EXPECT_TRUE(hints.empty());
    // Hints that were not shown must not be marked as seen either.
    EXPECT_EQ(profile.HintsSeen(), 0);
}

}  // namespace
