#include "app/bot/Autoplay.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>

#include "app/InputRecording.h"
#include "app/bot/LevelPilot.h"
#include "app/bot/PlayerSeat.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "kit/character/CharacterInput.h"
#include "services/Services.h"
#include "services/core/AdScreen.h"

namespace app {

namespace {
constexpr double kTapSpacing = 0.35;     // real seconds between taps
constexpr double kSettledSeconds = 0.5;  // a figure that stays this long has finished counting
constexpr int kMaxEpisodes = 20;

// The first number a text shows ("1000 CASH OR WATCH A VIDEO"); none without one.
std::optional<std::int64_t> LeadingNumber(const std::string& text) {
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = digit; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1'000'000'000;
         ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}
}  // namespace

Autoplay::Autoplay(engine::Engine& engine, std::uint64_t seed, int firstChapter, int lastChapter)
    : engine_(engine),
      firstChapter_(firstChapter),
      lastChapter_(lastChapter),
      random_(seed),
      seed_(seed),
      pilot_(std::make_shared<LevelPilot>(engine, seed ^ 0x9E3779B97F4A7C15ull)),
      hands_(pilot_) {
    listener_ = engine_.System<engine::Journal>().Listen([this](const engine::JournalEntry& e) {
        if (e.kind == game::journal::kLevelStart) {
            levelOpen_ = true;
            if (holdFireSeconds_ > 0) pilot_->HoldFireUntil(engine_.time().gameTime() + holdFireSeconds_);
        }
        if (e.kind == game::journal::kCheckpoint) pilot_->CheckpointReached();
        if (e.kind == game::journal::kLevelComplete) ++levelsWon_;
        if (e.kind == game::journal::kLevelFail) ++levelsLost_;
        if (e.kind == game::journal::kLevelComplete || e.kind == game::journal::kLevelFail) levelOpen_ = false;
    });
}

void Autoplay::UseSkill(const PilotSkill& skill) {
    pilot_ = std::make_shared<LevelPilot>(engine_, seed_ ^ 0x9E3779B97F4A7C15ull, skill);
    hands_ = recording_ ? recording_->Recorded(pilot_) : pilot_;
}

void Autoplay::RecordInto(InputRecording& recording) {
    recording_ = &recording;
    hands_ = recording.Recorded(pilot_);
}

Autoplay::~Autoplay() = default;

bool Autoplay::Shown(const std::string& path) const {
    const engine::SceneObject* object = engine_.FindByPath(path);
    return object && object->live();
}

// A tap in the middle of the control's rectangle, queued as a click is and resolved in the
// frame's UI step: whatever lies on top there takes it, as it would a finger.
bool Autoplay::Tap(const std::string& path) {
    const engine::SceneObject* object = engine_.FindByPath(path);
    if (!object || !object->live()) return false;
    if (const auto* button = object->Get<engine::Button>(); button && !button->interactable) return false;
    const glm::vec2 point = engine::UiRect::WorldRectOf(*object).center();
    if (recording_) recording_->Tap(point);
    engine_.System<engine::UiInput>().QueueTap(point);
    Wait(kTapSpacing);
    return true;
}

bool Autoplay::TapIfShown(const std::string& path) { return Shown(path) && Tap(path); }

void Autoplay::Wait(double seconds) { busyUntil_ = engine_.time().realTime() + seconds; }

bool Autoplay::AdOnScreen() const {
    auto* services = engine_.FindSystem<services::Services>();
    return services && services->adScreen().IsFullScreenShowing();
}

void Autoplay::BeforeFrame() {
    // Hands on the character from its first frame, busy or not: a replay hands its inputs
    // over at once too, and must find the character where the pilot left it.
    if (kit::CharacterInput* seat = PlayerSeat(); seat && seat->source() != hands_.get()) seat->SetSource(hands_);
    if (engine_.time().realTime() < busyUntil_) return;
    if (AdOnScreen()) return;  // watched to its end
    if (TapIfShown("StartUpCanvas/PrivacyPanel/AcceptButton")) return;
    if (TapIfShown("LevelLoadingCanvas/LoadingImage/TapToContinue")) return;
    if (game::GameManager::instance) {
        LevelStep();
    } else {
        MenuStep();
    }
}

// ---- the menu ----

void Autoplay::MenuStep() {
    if (Shown("MenuCanvas/DailyRewardPanel")) {
        ClaimDailyReward();
    } else if (Shown("MenuCanvas/EpisodeSelectionPanel")) {
        PickEpisode();
    } else if (Shown("MenuCanvas/ChapterSelectionPanel")) {
        PickChapter();
    } else if (Shown("MenuCanvas/MainMenuPanel")) {
        Tap("MenuCanvas/MainMenuPanel/PlayButton");
    }
}

void Autoplay::ClaimDailyReward() {
    if (TapIfShown("MenuCanvas/DailyRewardPanel/CongratulationsPanel/OkButton")) return;
    for (int day = 1; day <= 7; ++day) {
        if (Tap(fmt::format("MenuCanvas/DailyRewardPanel/Day{}", day))) return;
    }
}

bool Autoplay::ChapterDone(int chapter) const {
    const int count = levelCounts_[static_cast<std::size_t>(chapter - 1)];
    if (count == 0) return false;
    const game::PlayerProfile profile(engine_.settings());
    for (int level = 0; level < count; ++level) {
        if (profile.Stars(level, chapter - 1) == 0) return false;
    }
    return true;
}

// The stars are stored as the results begin; the level is over once they have counted up.
bool Autoplay::finished() const {
    if (levelOpen_) return false;
    for (int chapter = firstChapter_; chapter <= lastChapter_; ++chapter) {
        if (!ChapterDone(chapter)) return false;
    }
    return true;
}

// The first chapter it plays that is not won yet, once the panel has opened it.
void Autoplay::PickChapter() {
    for (int chapter = firstChapter_; chapter <= lastChapter_; ++chapter) {
        if (ChapterDone(chapter)) continue;
        const std::string card = fmt::format("MenuCanvas/ChapterSelectionPanel/Chapter{}", chapter);
        if (!Shown(card + "/Lock")) Tap(card);
        return;
    }
}

int Autoplay::FirstOpenEpisode(int chapter) const {
    const game::PlayerProfile profile(engine_.settings());
    const int count = levelCounts_[static_cast<std::size_t>(chapter - 1)];
    const int last = std::min(profile.LevelsUnlocked(chapter - 1), count > 0 ? count : kMaxEpisodes);
    for (int episode = 1; episode <= last; ++episode) {
        if (profile.Stars(episode - 1, chapter - 1) == 0) return episode;
    }
    return 0;
}

void Autoplay::PickEpisode() {
    for (int chapter = 1; chapter <= 2; ++chapter) {
        const std::string list = fmt::format("MenuCanvas/EpisodeSelectionPanel/Chapter{}Episodes", chapter);
        if (!Shown(list)) continue;
        // The list tells how many episodes the chapter has, so a chapter won before this
        // run is known to be done without playing it again.
        LearnEpisodeCount(chapter, list);
        if (const int episode = FirstOpenEpisode(chapter); episode > 0) {
            Tap(fmt::format("{}/Episode{}", list, episode));
            return;
        }
    }
    Tap("MenuCanvas/EpisodeSelectionPanel/BackButton");  // this chapter is done: the other one
}

void Autoplay::LearnEpisodeCount(int chapter, const std::string& list) {
    const engine::SceneObject* episodes = engine_.FindByPath(list);
    if (!episodes) return;
    int count = 0;
    for (const auto& child : episodes->children()) {
        if (child->name().rfind("Episode", 0) == 0) ++count;
    }
    if (count > 0) levelCounts_[static_cast<std::size_t>(chapter - 1)] = count;
}

// ---- a level ----

// Out of rounds: a refill from the stock; with none left, the HUD's offer, where the cash
// of the levels won buys one (or, short of cash, a video is watched for it).
void Autoplay::RestockAmmo() {
    const std::string offer = "LevelCanvas/AmmoAddonPanel";
    if (Shown(offer)) {
        const engine::SceneObject* price = engine_.FindByPath(offer + "/Price");
        const engine::Text* priceText = price ? price->Get<engine::Text>() : nullptr;
        const std::optional<std::int64_t> cost = priceText ? LeadingNumber(priceText->text) : std::nullopt;
        if (!pilot_->wantsAmmo()) {
            Tap(offer + "/CloseButton");
        } else if (cost && game::PlayerProfile(engine_.settings()).TotalCash() >= *cost) {
            Tap(offer + "/BuyButton");
        } else {
            Tap(offer + "/WatchButton");
        }
        return;
    }
    if (TapIfShown("LevelCanvas/HUD/AmmoRefillBtn") || TapIfShown("LevelCanvas/HUD/AmmoRefillRewarded")) Wait(1.0);
}

// The failed panel counts nothing; the complete panel's total counts up after the rows,
// from 0 to what the level pays, and the cash is paid once it stands.
bool Autoplay::ResultsSettled() {
    const double now = engine_.time().realTime();
    const engine::SceneObject* total = engine_.FindByPath("LevelCanvas/MissionCompPanel/TotalReward");
    const engine::Text* text = total && total->live() ? total->Get<engine::Text>() : nullptr;
    const std::string shown = text ? text->text : std::string();
    if (shown != resultsShown_ || resultsSeenAt_ < 0) {
        resultsShown_ = shown;
        resultsSeenAt_ = now;
    }
    const bool counted = !text || LeadingNumber(shown).value_or(0) > 0;
    if (!counted || now - resultsSeenAt_ < kSettledSeconds) return false;
    resultsSeenAt_ = -1;
    resultsShown_.clear();
    return true;
}

void Autoplay::LevelStep() {
    game::GameManager& manager = *game::GameManager::instance;
    const int chapter = game::PlayerProfile(engine_.settings()).Chapter();
    if (manager.Levels && chapter >= 0 && chapter < 2)
        levelCounts_[static_cast<std::size_t>(chapter)] = static_cast<int>(manager.Levels->childCount());

    if (TapIfShown("LevelCanvas/ObjectivePanel/OkButton")) return;
    if (Shown("LevelCanvas/PausePanel") && Tap("LevelCanvas/PausePanel/ResumeButton")) return;
    if (Shown("LevelCanvas/MissionCompPanel") || Shown("LevelCanvas/MissionFailPanel")) {
        // The count-up pays the cash at its end: let it finish, as a player watches it.
        if (!ResultsSettled()) return;
        if (TapIfShown("LevelCanvas/MissionCompPanel/NextButton")) return;
        TapIfShown("LevelCanvas/MissionFailPanel/RestartButton");
        return;
    }
    if (Shown("LevelCanvas/RewardInterstitial")) {
        pilot_->StopHoldingFire();  // brought down: revived, it fights back
        const engine::SceneObject* offer = engine_.FindByPath("LevelCanvas/RewardInterstitial");
        if (offer != reviveDecidedFor_) {
            reviveDecidedFor_ = offer;
            watchRevive_ = random_.Chance(0.75);
        }
        if (watchRevive_ && Tap("LevelCanvas/RewardInterstitial/WatchButton")) {
            watchRevive_ = false;  // once: if no ad came, the offer's own countdown decides
            ++revivesWatched_;
            return;
        }
        if (TapIfShown("LevelCanvas/RewardInterstitial/NoThanksButton")) ++revivesDeclined_;
        return;
    }
    reviveDecidedFor_ = nullptr;
    if (Shown("LevelCanvas/AmmoAddonPanel")) {
        RestockAmmo();
        return;
    }
    if (pilot_->wantsHealthKit() && TapIfShown("LevelCanvas/HUD/HealthKitBtn")) {
        Wait(3.0);
    } else if (pilot_->wantsAmmo()) {
        RestockAmmo();
    }
}

}  // namespace app
