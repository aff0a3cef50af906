/*
 * Checks what follows the end of a level: star grading, cash, unlocks, banners, panels and the
 * events reported. A test opens a level with chosen chapter and level indices, adjusts the
 * profile, health or time limit, then calls the level controller's completion or failure and steps
 * through the timed sequence. Progress is stored early in that sequence and cash only after the
 * count-up, so the moment a value is read matters. Tables of cases cover the grading, unlock and
 * gun hint rules.
 */
#include <string>

#include <gtest/gtest.h>

#include "support/FaultyStore.h"

#include "engine/core/Journal.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"
#include "game/level/SupportLevelScene.h"
#include "kit/character/CharacterHealth.h"
#include "services/analytics/AnalyticsEvent.h"

namespace {

// Inherits the level scene, so tests reach its profile, manager, texts and engine by bare name.
class ResultsTest : public ::testing::Test, protected level_test::LevelScene {
protected:
    // The setup has to be filled before Load. Both lists get eight entries, one for each level
    // index from 0 to 7; the limit for the time star is 60 s unless a test replaces it afterwards.
    void Open(int chapter = 0, int level = 0) {
        setup.chapter = chapter;
        setup.levelNo = level;
        setup.routePoints.assign(8, 3);
        setup.timeForStar3.assign(8, 60);
        Load();
        StartPlaying();
    }
    void Complete() {
        manager->LevelComplete();
        // The sequence needs at most 7.5 s, so 9 s leaves a margin and the cash is already
        // credited when this returns.
        StepSeconds(9.0f);  // 0.5 + 3 s of banners, up to four 1 s count-ups
    }
};

// One graded completion. An "X" in a row stands for a star not earned, and a time limit of 0
// denies the time star.
struct StarCase {
    int chapter;
    float health;
    int timeLimit;
    int stars;
    const char* rows[3];
    const char* total;
    int cash;
};

class StarTest : public ResultsTest, public ::testing::WithParamInterface<StarCase> {};

// The first row is always paid, the second needs health of at least 200 (199.5 misses it), the
// third a play time within the limit. Chapter 1 pays double: with 199.5 health and 60 s it gives
// 1600, nothing and 200, so 1800 and two stars.
TEST_P(StarTest, GradesPaysByChapterAndShowsTheRows) {
    const StarCase& c = GetParam();
    Open(c.chapter);
    // Replaces the limits Open put in; the level is already loaded, so the change goes to the live
    // results object.
    manager->results().LevelTimeForStar3.assign(8, c.timeLimit);
    player().health->SetHealth(c.health);
    // A balance that is not zero shows that the reward is added to it and does not overwrite it:
    // 50 becomes 1050 in the first case.
    profile.SetTotalCash(50);
    // Starting from ticked, an unearned row passes only if the results code clears its toggle.
    for (engine::Toggle* tick : ticks) tick->isOn = true;  // a panel built ticked
    Complete();

    for (int i = 0; i < 3; ++i) {
        const bool earned = std::string(c.rows[i]) != "X";
        EXPECT_EQ(rewardTexts[i]->text, c.rows[i]) << "row " << i;
        EXPECT_EQ(stars[i]->active(), earned) << "row " << i;
        EXPECT_EQ(ticks[i]->isOn, earned) << "row " << i;
        EXPECT_EQ(rewardTexts[i]->color == engine::Color::Red(), !earned) << "row " << i;
        EXPECT_EQ(rewardTexts[i]->Get<engine::Animation>()->enabled(), earned) << "row " << i;
    }
    EXPECT_EQ(totalReward->text, c.total);
    EXPECT_TRUE(totalReward->Get<engine::Animation>()->enabled());
    EXPECT_EQ(profile.TotalCash(), 50 + c.cash);
    // Stars takes the level first and the chapter second, while LevelsUnlocked and its setter take
    // the chapter first.
    EXPECT_EQ(profile.Stars(0, c.chapter), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Chapters, StarTest,
                         ::testing::Values(StarCase{0, 250, 60, 3, {"800", "100", "100"}, "1000", 1000},
                                           StarCase{1, 150, 0, 1, {"1600", "X", "X"}, "1600", 1600},
                                           StarCase{0, 200, 0, 2, {"800", "100", "X"}, "900", 900},
                                           StarCase{1, 199.5f, 60, 2, {"1600", "X", "200"}, "1800", 1800}));

TEST_F(ResultsTest, RunsInItsOrderAndCreditsCashOnlyAfterTheCountUp) {
    Open(0, 2);
    // With three levels open, index 2 is the highest playable one, so finishing it must open a
    // fourth.
    profile.SetLevelsUnlocked(0, 3);
    profile.SetTotalCash(0);
    manager->LevelComplete();
    EXPECT_FALSE(game::GameManager::isAim(engine));
    EXPECT_EQ(Plays("ResultsMusic"), 1u);
    EXPECT_EQ(OneShots("MissionComplete"), 1u);

    // The steps straddle each deadline by 0.05 s: 0.45 and 0.55 s around the tag at 0.5 s, then
    // 3.45 and 3.55 s around the panel at 3.5 s.
    StepSeconds(0.45f);
    EXPECT_FALSE(completeTag->active());
    EXPECT_EQ(profile.LevelsUnlocked(0), 3);
    StepSeconds(0.1f);
    EXPECT_TRUE(completeTag->active());
    EXPECT_EQ(profile.LevelsUnlocked(0), 4) << "progress is stored 0.5 s in";
    EXPECT_EQ(profile.Stars(2, 0), 2);

    StepSeconds(2.9f);
    EXPECT_FALSE(completePanel->active());
    StepSeconds(0.1f);
    EXPECT_TRUE(completePanel->active());
    EXPECT_FALSE(completeTag->active());

    StepSeconds(0.5f);
    // About 0.55 s into a 1 s count to 800 the text should be near 440, which the bounds of 300
    // and 500 enclose.
    const int shown = std::stoi(rewardTexts[0]->text);
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 500);
    EXPECT_EQ(profile.TotalCash(), 0);

    StepSeconds(3.0f);
    // 900 is the base 800 plus one bonus of 100, in line with the two stars stored earlier.
    EXPECT_EQ(profile.TotalCash(), 900);
    EXPECT_EQ(profile.store().GetInt(game::keys::FirstTime, 0), 1);
    const services::AnalyticsEvent* event = FindEvent("level complete");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parameter->name, "level no. ") << "the parameter name keeps its trailing space";
    EXPECT_EQ(event->numberValue(), 2);
}

// The third-star limits are measured from this figure (scripts/star-times): the play time
// the star was graded on, which the completion reports.
TEST_F(ResultsTest, TheCompletionReportsThePlayTimeTheTimeStarWasGradedOn) {
    Open();
    StepSeconds(2.0f);
    // A play time cannot be negative, so the check below fails if no completion entry arrives.
    double reported = -1;
    // The subscription is kept in a variable so that it lasts through the steps below.
    const engine::Subscription listening = engine.System<engine::Journal>().Listen([&](const engine::JournalEntry& e) {
        if (e.kind == game::journal::kLevelComplete) reported = std::get<double>(*e.Find("play time"));
    });
    const float before = manager->playTime();
    manager->LevelComplete();
    StepSeconds(9.0f);
    EXPECT_NEAR(reported, before + 0.5, 0.1) << "graded 0.5 s into the completion";
}

// A run killed between the level's cash and its "completed" mark must neither keep the one
// without the other.
TEST(ResultsPaymentTest, TheCashAndTheCompletedMarkLandTogether) {
    // This store refuses to save the completed mark, which imitates a failure in the middle of the
    // payment. The scene takes ownership of it, so the test looks at the result through the
    // scene's profile.
    auto owned = std::make_unique<testing_support::FaultyStore>(testing_support::FaultyStore::RefusingKey("FirstTime"));
    level_test::LevelScene scene(std::move(owned));
    scene.Load();
    scene.StartPlaying();
    scene.profile.SetTotalCash(0);
    scene.manager->LevelComplete();
    scene.StepSeconds(10);
    EXPECT_TRUE(scene.engine.log().Contains("cannot save setting 'FirstTime'"));
    EXPECT_EQ(scene.profile.TotalCash(), 0) << "no cash without the mark";
}

TEST_F(ResultsTest, TheCountUpStopsWhileTimeIsFrozen) {
    Open();
    manager->LevelComplete();
    // Half a second into the first count-up, which starts at 3.5 s, so the text is caught between
    // zero and its final value.
    StepSeconds(4.0f);
    engine.time().SetScale(0);
    const std::string frozen = rewardTexts[0]->text;
    StepSeconds(3.0f);
    EXPECT_EQ(rewardTexts[0]->text, frozen);
    // Cash is credited only when the counting ends, so a frozen count must leave the balance
    // untouched.
    EXPECT_EQ(profile.TotalCash(), 0);
}

struct BestStarsCase {
    int stored;
    float health;
    int expected;
};

class BestStarsTest : public ResultsTest, public ::testing::WithParamInterface<BestStarsCase> {};

// The new grade is stored only if it beats the old one: a stored 3 survives a run worth 1 star,
// while a stored 1 rises to 2 with 300 health.
TEST_P(BestStarsTest, TheStarKeyIsNeverLowered) {
    Open();
    profile.SetStars(0, 0, GetParam().stored);
    // Without the time star the grade depends on health alone: one star below 200, two from there
    // on.
    manager->results().LevelTimeForStar3.assign(8, 0);  // no time star
    player().health->SetHealth(GetParam().health);
    Complete();
    EXPECT_EQ(profile.Stars(0, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Replays, BestStarsTest,
                         ::testing::Values(BestStarsCase{3, 100, 3}, BestStarsCase{2, 100, 2}, BestStarsCase{1, 300, 2},
                                           BestStarsCase{0, 100, 1}));

struct UnlockCase {
    int chapter, level;
    int unlocked;  // stored "LevelsUnlocked" + chapter; 0 leaves it absent
    int expectUnlocked;
    int expectChapterUnlocked;
};

class UnlockTest : public ResultsTest, public ::testing::WithParamInterface<UnlockCase> {};

// Level indices start at 0 but the stored value counts open levels. Index 2 with 3 open is the
// newest level and gives 4; index 1 with 3 open is a replay and leaves 3.
TEST_P(UnlockTest, OnlyTheHighestPlayableLevelOpensTheNext) {
    const UnlockCase& c = GetParam();
    Open(c.chapter, c.level);
    // Skipping the write for 0 tests a profile without the key, where finishing the first level
    // must still give 2.
    if (c.unlocked) profile.SetLevelsUnlocked(c.chapter, c.unlocked);
    Complete();
    EXPECT_EQ(profile.LevelsUnlocked(c.chapter), c.expectUnlocked);
    EXPECT_EQ(profile.ChapterUnlocked(), c.expectChapterUnlocked);
}

// Only the fifth level of chapter 0 moves the chapter value to 2; the fifth of chapter 1 leaves it
// at 1.
INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{0, 2, 3, 4, 1}, UnlockCase{0, 1, 3, 3, 1}, UnlockCase{0, 0, 0, 2, 1},
                                           UnlockCase{0, 4, 5, 6, 2},  // the fifth level stores the chapter value
                                           UnlockCase{0, 4, 8, 8, 2},  // on a replay too
                                           UnlockCase{1, 4, 5, 6, 1}, UnlockCase{1, 7, 8, 9, 1}));  // no upper bound

struct HintCase {
    int chapter, level;
    bool gun1, gun2, gun3;
    bool shown;
};

class FailureTest : public ResultsTest, public ::testing::WithParamInterface<HintCase> {};

// In these cases the hint stays off at level indices 0 and 1. From index 2 in chapter 0 it shows
// without a gun and is silenced by gun 1; at index 7 of chapter 1 owning either gun 2 or gun 3 is
// enough to silence it.
TEST_P(FailureTest, TheBetterGunHintFollowsTheLevelAndTheGunsOwned) {
    const HintCase& c = GetParam();
    Open(c.chapter, c.level);
    profile.SetGunUnlocked(1, c.gun1 ? 1 : 0);
    profile.SetGunUnlocked(2, c.gun2 ? 1 : 0);
    profile.SetGunUnlocked(3, c.gun3 ? 1 : 0);
    manager->LevelFail();
    // Read without a step in between, so the failure call itself must decide the hint, ahead of
    // the banner and panel.
    EXPECT_EQ(gunWarning->active(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Guns, FailureTest,
                         ::testing::Values(HintCase{0, 0, false, false, false, false}, HintCase{0, 1, false, false, false, false},
                                           HintCase{0, 2, false, false, false, true}, HintCase{0, 6, true, false, false, false},
                                           HintCase{1, 1, false, false, false, false}, HintCase{1, 3, false, false, false, true},
                                           HintCase{1, 5, true, true, false, false}, HintCase{1, 7, false, false, false, true},
                                           HintCase{1, 7, false, false, true, false}, HintCase{1, 7, false, true, false, false}));

TEST_F(ResultsTest, FailureShowsItsBannerThenThePanelAndReports) {
    Open(0, 3);
    manager->LevelFail();
    EXPECT_EQ(Plays("ResultsMusic"), 1u);
    StepSeconds(0.45f);
    EXPECT_FALSE(failTag->active());
    StepSeconds(0.1f);
    EXPECT_TRUE(failTag->active());
    // The failure banner stays for 2 s, against 3 s for a completion: the panel is still hidden at
    // 2.45 s and open at 2.55 s.
    StepSeconds(1.9f);
    EXPECT_FALSE(failPanel->active());
    StepSeconds(0.1f);
    EXPECT_TRUE(failPanel->active());
    EXPECT_FALSE(failTag->active());
    const services::AnalyticsEvent* event = FindEvent("level_failed");
    ASSERT_NE(event, nullptr);
    // The trailing space is part of the parameter name, and this event's name uses an underscore
    // where the completion's has a space; both are matched exactly.
    EXPECT_EQ(event->parameter->name, "level_no ");
    EXPECT_EQ(event->numberValue(), 3);
    EXPECT_TRUE(engine.log().Contains("no ads facade")) << "this scene runs without the ads facade";
}

}  // namespace
