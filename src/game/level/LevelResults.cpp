#include "game/level/LevelResults.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"
#include "game/profile/CashEvents.h"
#include "kit/character/CharacterHealth.h"

namespace game {

namespace {
// Held as strings: assigning literals inside the routines trips a GCC 12 false warning.
const std::string kNotEarned = "X";
const std::string kCountStart = "0";

template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}
}  // namespace

bool LevelResults::Begin(const char* what) {
    if (started_) {
        level_.log().Warning(fmt::format("GameManager: {} ignored, the level already has its result", what));
        return false;
    }
    started_ = true;
    return true;
}

void LevelResults::PlayResultMusic() {
    engine::AudioSource* music = level_.Source(0);
    if (!music || !level_.profile().MusicOn()) return;
    music->clip = level_.MissionCompFailBGClip;
    music->Play();
}

engine::Routine LevelResults::CompleteSequence() {
    PlayResultMusic();
    level_.PlayEffect(level_.MissionCompleteClip);
    co_await engine::WaitSeconds(0.5f);

    level_.Show(level_.MissionCompleteStartTag, "MissionCompleteStartTag", true);
    bool second = false;
    bool third = false;
    const int starCount = EarnedStars(second, third);
    const float playTime = level_.playTime();  // what the third star was measured on
    const int multiplier = level_.profile().Chapter() + 1;
    SaveProgress(starCount);
    co_await engine::WaitSeconds(3.0f);

    level_.Show(level_.MissionCompleteStartTag, "MissionCompleteStartTag", false);
    level_.Show(level_.MissionCompPanel, "MissionCompPanel", true);
    AskForInterstitial();

    const bool earned[3] = {true, second, third};
    std::int32_t total = 0;
    for (int i = 0; i < 3; ++i) {
        engine::Ref<engine::Text> text = At(level_.RewardTexts, i);
        // A tick stands for a star earned, whatever the panel was built showing.
        if (engine::Toggle* tick = At(level_.ObjectiveToggles, i)) tick->SetIsOn(earned[i]);
        if (!earned[i]) {
            if (text) {
                text->color = engine::Color::Red();
                text->SetText(kNotEarned);
            }
            continue;
        }
        // Each row shows what it pays in this chapter, so the rows add up to the total.
        const std::int32_t paid = kStarRewards[i] * multiplier;
        total += paid;
        if (engine::SceneObject* star = At(level_.Stars, i)) star->Activate(true);
        co_await CountUp(text, paid);
    }
    co_await CountUp(level_.TotalReward, total);
    PayReward(total);
    level_.engine().System<engine::Journal>().Record("level complete",
                                                     {{"chapter", std::int64_t{level_.profile().Chapter()}},
                                                      {"level", std::int64_t{GameManager::levelNo(level_.engine())}},
                                                      {"stars", std::int64_t{starCount}},
                                                      {"cash", std::int64_t{total}},
                                                      {"play time", std::round(double{playTime} * 10) / 10}});
    level_.LogAnalytics("level complete", "level no. ", GameManager::levelNo(level_.engine()));
}

int LevelResults::EarnedStars(bool& second, bool& third) const {
    const kit::CharacterHealth* health = level_.playerHealth();
    second = health && health->health() >= kSecondStarHealth;
    const int levelNo = GameManager::levelNo(level_.engine());
    if (levelNo >= 0 && static_cast<std::size_t>(levelNo) < level_.LevelTimeForStar3.size()) {
        third = level_.playTime() <= static_cast<float>(level_.LevelTimeForStar3[static_cast<std::size_t>(levelNo)]);
    } else {
        level_.log().Error(fmt::format("GameManager: no LevelTimeForStar3 for level {}; no time star", levelNo));
        third = false;
    }
    return 1 + (second ? 1 : 0) + (third ? 1 : 0);
}

// The next episode's unlock and the best stars land together.
void LevelResults::SaveProgress(int starCount) {
    PlayerProfile p = PlayerProfile::Together(level_.engine().settings());
    const int chapter = p.Chapter();
    const int levelNo = GameManager::levelNo(level_.engine());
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
        if (j > 1.0f) break;
        if (text) text->text = std::to_string(static_cast<std::int32_t>(static_cast<float>(amount) * j));
    }
    if (text) text->text = std::to_string(amount);
}

engine::Routine LevelResults::FailSequence() {
    PlayResultMusic();
    if (ShowsGunWarning()) level_.Show(level_.GunWarningTextObj, "GunWarningTextObj", true);
    co_await engine::WaitSeconds(0.5f);
    level_.Show(level_.MissionFailStartTag, "MissionFailStartTag", true);
    co_await engine::WaitSeconds(2.0f);
    level_.Show(level_.MissionFailStartTag, "MissionFailStartTag", false);
    level_.Show(level_.MissionFailPanel, "MissionFailPanel", true);
    AskForInterstitial();
    level_.engine().System<engine::Journal>().Record(
        "level fail",
        {{"chapter", std::int64_t{level_.profile().Chapter()}}, {"level", std::int64_t{GameManager::levelNo(level_.engine())}}});
    level_.LogAnalytics("level_failed", "level_no ", GameManager::levelNo(level_.engine()));
}

// The hint to buy a better gun, from the third level on, while the guns that would
// help are not owned.
bool LevelResults::ShowsGunWarning() const {
    const PlayerProfile p = level_.profile();
    const int levelNo = GameManager::levelNo(level_.engine());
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

void LevelResults::AskForInterstitial() {
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->ShowInterstialAds();
    } else {
        level_.log().Warning("GameManager: no ads facade in this run; no interstitial");
    }
}

}  // namespace game
