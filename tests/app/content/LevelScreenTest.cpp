#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/GameSetup.h"
#include "app/InvariantChecks.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Gun.h"
#include "support/ScreenTaps.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// The shipped level screen with the ads facade of a real start: its video offers, buys,
// health kit and results are used as a player uses them, the local primary network shows a
// video to its end, and the level's grant arrives through the scene's own wiring.
class LevelScreenTest : public ::testing::Test {
protected:
    LevelScreenTest() {
        app::GameSetupOptions options;
        options.contentDir = kContent;
        options.headless = true;
        options.serviceOverrides = {"primary.loadSuccessRate=1"};  // the video never falls back
        EXPECT_EQ(app::SetUpGame(engine, options), "");
        profile.SetPrivacyChecked(1);
        profile.SetsysString(game::claim_time::Encode(engine.clock().UtcNow()));
        engine.scenes().Load("StartUp");
        Run(7.0);
        EXPECT_EQ(engine.scenes().activeSceneName(), "MainMenu");
    }
    // What the episode list leaves in the profile, then the chapter's scene, its objective
    // read and OK pressed.
    void OpenLevel(int chapter, int level) {
        profile.SetChapter(chapter);
        profile.SetLevelNo(level);
        engine.scenes().Load(chapter == 0 ? "GameplayChapter01" : "GameplayChapter02");
        for (int i = 0; i < 600 && !Shown("LevelCanvas/ObjectivePanel/OkButton"); ++i) engine.Step(1.0f / 60);
        Tap("LevelCanvas/ObjectivePanel/OkButton");
        Run(1.0);
    }
    void Run(double seconds) { test_support::Frames(engine, seconds); }
    void Tap(const std::string& path) {
        const engine::TapResult result = test_support::TapWhenFree(engine, path);
        ASSERT_EQ(result.outcome, engine::TapOutcome::Pressed) << path << ": " << result.Describe();
    }
    bool Shown(const std::string& path) { return engine.FindByPath(path) != nullptr; }
    void SetCounts(int grenades, int refills, int kits) {
        profile.SetGrenades(grenades);
        profile.SetAmmoRefill(refills);
        profile.SetHealthKits(kits);
        game::GameManager::instance->UpdateAdons();
    }

    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
};

struct SupplyVideo {
    const char* hudButton;  // shown while the supply is used up
    const char* offer;
    int counts[3];  // grenades, refills, kits after the grant
};

TEST_F(LevelScreenTest, EachSupplyVideoGrantsItsSupply) {
    OpenLevel(0, 0);
    const SupplyVideo videos[] = {
        {"GrenadeRewarded", "GrenadeAddonPanel", {4, 2, 2}},
        {"AmmoRefillRewarded", "AmmoAddonPanel", {3, 3, 2}},
        {"HealthRewarded", "HealthAddonPanel", {3, 2, 3}},
    };
    for (const SupplyVideo& v : videos) {
        SCOPED_TRACE(v.offer);
        SetCounts(0, 0, 0);
        Tap(std::string("LevelCanvas/HUD/") + v.hudButton);
        Tap(std::string("LevelCanvas/") + v.offer + "/WatchButton");
        Run(15.0);  // the overlay, then the video to its end
        EXPECT_EQ(profile.Grenades(), v.counts[0]);
        EXPECT_EQ(profile.AmmoRefill(), v.counts[1]);
        EXPECT_EQ(profile.HealthKits(), v.counts[2]);
        EXPECT_FALSE(game::GameManager::instance->supplies().videoPending());
        if (Shown(std::string("LevelCanvas/") + v.offer)) Tap(std::string("LevelCanvas/") + v.offer + "/CloseButton");
    }
}

TEST_F(LevelScreenTest, TheResultsVideoPaysFiveHundred) {
    OpenLevel(0, 0);
    game::GameManager::instance->LevelComplete();
    Run(9.0);  // the stars, the count-up and the level's cash
    const int paid = profile.TotalCash();
    ASSERT_TRUE(Shown("LevelCanvas/MissionCompPanel/DoubleRewardButton"));
    Tap("LevelCanvas/MissionCompPanel/DoubleRewardButton");
    Run(15.0);
    EXPECT_EQ(profile.TotalCash(), paid + 500);
    EXPECT_FALSE(Shown("LevelCanvas/MissionCompPanel/DoubleRewardButton"));
}

// The offer's "BUY" takes the price its panel shows, and the run's cash rule (--check)
// sees the purchase.
TEST_F(LevelScreenTest, ABuyTakesThePriceShownAndTheCashRuleSeesIt) {
    OpenLevel(0, 0);
    const SupplyVideo offers[] = {
        {"GrenadeRewarded", "GrenadeAddonPanel", {1, 0, 0}},
        {"AmmoRefillRewarded", "AmmoAddonPanel", {0, 0, 0}},
        {"HealthRewarded", "HealthAddonPanel", {0, 0, 0}},
    };
    profile.SetTotalCash(5000);
    app::InvariantChecks checks(engine);
    for (const SupplyVideo& o : offers) {
        SCOPED_TRACE(o.offer);
        SetCounts(0, 0, 0);
        game::GameManager::instance->playerHealth()->Deal(100);
        const int reserve = game::GameManager::instance->playerGun()->reserve;
        const int cash = profile.TotalCash();
        Tap(std::string("LevelCanvas/HUD/") + o.hudButton);
        const std::string price = engine.FindByPath(std::string("LevelCanvas/") + o.offer + "/Price")->Get<engine::Text>()->text;
        Tap(std::string("LevelCanvas/") + o.offer + "/BuyButton");
        EXPECT_EQ(profile.TotalCash(), cash - std::stoi(price)) << price;
        EXPECT_EQ(profile.Grenades(), o.counts[0]);
        EXPECT_FALSE(Shown(std::string("LevelCanvas/") + o.offer));
        if (std::string(o.offer) == "AmmoAddonPanel") {
            EXPECT_EQ(game::GameManager::instance->playerGun()->reserve, reserve + 120);
        }
        if (std::string(o.offer) == "HealthAddonPanel") {
            EXPECT_FLOAT_EQ(game::GameManager::instance->playerHealth()->health(), 400);
        }
    }
    EXPECT_TRUE(checks.Finish().empty()) << checks.Finish().front();
}

TEST_F(LevelScreenTest, TheHealthKitIsRefusedAtFullHealth) {
    OpenLevel(0, 0);
    SetCounts(3, 2, 2);
    ASSERT_FLOAT_EQ(game::GameManager::instance->playerHealth()->health(), 400);
    Tap("LevelCanvas/HUD/HealthKitBtn");
    EXPECT_EQ(profile.HealthKits(), 2);
    EXPECT_EQ(engine.FindByPath("LevelCanvas/HUD/MessageText")->Get<engine::Text>()->text, "Health Full");
}

// The second chapter pays double: each row shows what it pays, and only the stars earned
// are ticked (the health star is missed here).
TEST_F(LevelScreenTest, TheResultsRowsShowWhatEachStarPaysAndTickOnlyTheStarsEarned) {
    OpenLevel(1, 0);
    game::GameManager::instance->playerHealth()->SetHealth(150);
    game::GameManager::instance->LevelComplete();
    Run(9.0);
    const char* rows[3] = {"1600", "X", "200"};
    for (int i = 0; i < 3; ++i) {
        const std::string row = fmt::format("LevelCanvas/MissionCompPanel/Objective{}", i + 1);
        EXPECT_EQ(engine.FindByPath(row + "/Reward")->Get<engine::Text>()->text, rows[i]) << row;
        EXPECT_EQ(engine.FindByPath(row)->Get<engine::Toggle>()->isOn, i != 1) << row;
        EXPECT_EQ(engine.FindByPath(row + "/Mark")->Get<engine::Image>()->enabled(), i != 1) << row << ": the green mark";
    }
    EXPECT_EQ(engine.FindByPath("LevelCanvas/MissionCompPanel/TotalReward")->Get<engine::Text>()->text, "1800");
}

}  // namespace
