#include "game/level/LevelResults.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/JournalKinds.h"
#include "game/level/LevelContext.h"
#include "game/profile/CashEvents.h"
#include "kit/character/CharacterHealth.h"

namespace game {

namespace {
// Held as strings: assigning literals inside the routines trips a GCC 12 false warning.
const std::string kNotEarned = "X";
const std::string kCountStart = "0";

// Gives null for an index outside the list as well as for an empty entry, so a scene with fewer
// than three rows wired skips the gaps instead of reading past the end.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}
}  // namespace

bool LevelResults::Begin(const char* what) {
    if (started_) {
        level_.engine().log().Warning(fmt::format("GameManager: {} ignored, the level already has its result", what));
        return false;
    }
    started_ = true;
    return true;
}

engine::Routine LevelResults::CompleteSequence() {
    level_.PlayMusic(MissionCompFailBGClip);
    level_.PlayEffect(MissionCompleteClip);
    co_await engine::WaitSeconds(kBannerDelay);

    level_.Show(MissionCompleteStartTag, "MissionCompleteStartTag", true);
    const Grade grade = GradeLevel();
    SaveProgress(grade.stars());
    co_await engine::WaitSeconds(kCompleteBannerSeconds);

    level_.Show(MissionCompleteStartTag, "MissionCompleteStartTag", false);
    level_.Show(MissionCompPanel, "MissionCompPanel", true);
    level_.AskForInterstitial();
    for (int row = 0; row < 3; ++row) co_await ShowStarRow(grade, row);
    const std::int32_t total = grade.total();
    co_await CountUp(TotalReward, total);
    PayReward(total);
    level_.engine().System<engine::Journal>().Record(journal::kLevelComplete, [&](engine::JournalEntry& e) {
        e.Add("chapter", level_.profile().Chapter())
            .Add("level", level_.levelNo())
            .Add("stars", grade.stars())
            .Add("cash", total)
            .Add("play time", std::round(double{grade.playTime} * 10) / 10);
    });
    level_.LogAnalytics("level complete", "level no. ", level_.levelNo());
}

int LevelResults::Grade::stars() const { return (earned[0] ? 1 : 0) + (earned[1] ? 1 : 0) + (earned[2] ? 1 : 0); }

// Each row pays in this chapter, so the rows add up to the total.
std::int32_t LevelResults::Grade::Paid(int row) const { return earned[row] ? kStarRewards[row] * multiplier : 0; }

std::int32_t LevelResults::Grade::total() const { return Paid(0) + Paid(1) + Paid(2); }

// The first star for completing, the second for health left, the third for time.
LevelResults::Grade LevelResults::GradeLevel() const {
    Grade grade;
    grade.playTime = level_.playTime();
    grade.multiplier = level_.profile().Chapter() + 1;
    const kit::CharacterHealth* health = level_.playerHealth();
    grade.earned[1] = health && health->health() >= kSecondStarHealth;
    const int levelNo = level_.levelNo();
    if (levelNo >= 0 && static_cast<std::size_t>(levelNo) < LevelTimeForStar3.size()) {
        grade.earned[2] = grade.playTime <= static_cast<float>(LevelTimeForStar3[static_cast<std::size_t>(levelNo)]);
    } else {
        level_.engine().log().Error(fmt::format("GameManager: no LevelTimeForStar3 for level {}; no time star", levelNo));
    }
    return grade;
}

// An earned star lights up and counts its cash up; one not earned shows a red X at once.
engine::Routine LevelResults::ShowStarRow(const Grade& grade, int row) {
    engine::Ref<engine::Text> text = At(RewardTexts, row);
    // A tick stands for a star earned, whatever the panel was built showing.
    if (engine::Toggle* tick = At(ObjectiveToggles, row)) tick->SetIsOn(grade.earned[row]);
    if (!grade.earned[row]) {
        if (text) {
            text->color = engine::Color::Red();
            text->SetText(kNotEarned);
        }
        co_return;
    }
    if (engine::SceneObject* star = At(Stars, row)) star->Activate(true);
    co_await CountUp(text, grade.Paid(row));
}

// The next episode's unlock and the best stars land together.
void LevelResults::SaveProgress(int starCount) {
    PlayerProfile p = PlayerProfile::Together(level_.engine().settings());
    const int chapter = p.Chapter();
    const int levelNo = level_.levelNo();
    // Only the highest playable level opens the next one.
    if (levelNo + 1 == p.LevelsUnlocked(chapter)) p.SetLevelsUnlocked(chapter, levelNo + 2);
    if (levelNo == 4 && chapter == 0) p.SetChapterUnlocked(2);
    if (starCount > p.Stars(levelNo, chapter)) p.SetStars(levelNo, chapter, starCount);
    p.Commit();
}

// The cash and the "a level was completed" mark land together, so a run killed between
// them can neither pay twice nor mark an unpaid level.
void LevelResults::PayReward(std::int32_t total) {
    PlayerProfile p = PlayerProfile::Together(level_.engine().settings());
    const std::int32_t before = p.TotalCash();
    p.AddCash(total);
    const std::int32_t after = p.TotalCash();
    p.SetFirstTime(1);
    p.Commit();
    // The credit is recorded as the actual change in the balance, not as total; widening before
    // the subtraction keeps it from overflowing 32 bits.
    RecordCredit(level_.engine(), std::int64_t{after} - before, "level");
}

// Shows 0, then the figure growing with game time for a second, then the figure.
engine::Routine LevelResults::CountUp(engine::Ref<engine::Text> text, std::int32_t amount) {
    if (text) {
        if (auto* animation = text->Get<engine::Animation>()) animation->SetEnabled(true);
        text->SetText(kCountStart);
    }
    float j = 0;
    while (true) {
        co_await engine::NextFrame();
        j += level_.engine().time().delta();
        // Leaving before the write keeps the shown figure from passing amount: 500 at j = 0.25
        // shows 125. The exact integer is written after the loop, free of float rounding. A null
        // text still takes the full second.
        if (j > 1.0f) break;
        if (text) text->text = std::to_string(static_cast<std::int32_t>(static_cast<float>(amount) * j));
    }
    if (text) text->text = std::to_string(amount);
}

engine::Routine LevelResults::FailSequence() {
    level_.PlayMusic(MissionCompFailBGClip);
    if (ShowsGunWarning()) level_.Show(GunWarningTextObj, "GunWarningTextObj", true);
    co_await engine::WaitSeconds(kBannerDelay);
    level_.Show(MissionFailStartTag, "MissionFailStartTag", true);
    co_await engine::WaitSeconds(kFailBannerSeconds);
    level_.Show(MissionFailStartTag, "MissionFailStartTag", false);
    level_.Show(MissionFailPanel, "MissionFailPanel", true);
    level_.AskForInterstitial();
    level_.engine().System<engine::Journal>().Record(journal::kLevelFail, [&](engine::JournalEntry& e) {
        e.Add("chapter", level_.profile().Chapter()).Add("level", level_.levelNo());
    });
    level_.LogAnalytics("level_failed", "level_no ", level_.levelNo());
}

// The hint to buy a better gun, from the third level on, while the guns that would
// help are not owned.
bool LevelResults::ShowsGunWarning() const {
    const PlayerProfile p = level_.profile();
    const int levelNo = level_.levelNo();
    switch (p.Chapter()) {
        case 0:
            return levelNo >= 2 && !p.IsGunOwned(1);
        case 1:
            if (p.IsGunOwned(2)) return false;
            return (levelNo >= 2 && levelNo <= 5) || (levelNo >= 6 && !p.IsGunOwned(3));
        default:
            return false;
    }
}

void LevelResults::RegisterFields(engine::PartFields<LevelResults>& r) {
    SC_FIELD(MissionCompPanel);
    SC_FIELD(MissionFailPanel);
    SC_FIELD(MissionCompleteStartTag);
    SC_FIELD(MissionFailStartTag);
    SC_FIELD(LevelTimeForStar3);
    SC_FIELD(Stars);
    SC_FIELD(ObjectiveToggles);
    SC_FIELD(RewardTexts);
    SC_FIELD(TotalReward);
    SC_FIELD(MissionCompleteClip);
    SC_FIELD(MissionCompFailBGClip);
    SC_FIELD(GunWarningTextObj);
}

}  // namespace game
