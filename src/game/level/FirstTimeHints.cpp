/*
 * Shows a new player one short hint at a time, when the game reaches a moment where it helps.
 * OnFrame drives it: FollowFight refreshes the clocks and enemy positions, then a hint on screen
 * is timed out, or the first unseen one that Wanted accepts goes to Show. Seen hints are bits of
 * one integer in the player profile, shared with a bit that ends the hints once a level has
 * reached its results. FollowFight must run before the choice, since Wanted and the waiting rules
 * read what it stores.
 */
#include "game/level/FirstTimeHints.h"

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/JournalKinds.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/KeyBindings.h"
#include "game/settings/PlayerSettings.h"
#include "kit/character/CharacterHealth.h"
#include "kit/weapons/Gun.h"

namespace game {

namespace {

// The value 3 gives 1 << 3 = 8. These bits share an integer with kFirstLevelDoneBit, so an added
// hint must not land on that one.
int BitOf(FirstTimeHints::Hint hint) { return 1 << static_cast<int>(hint); }

const char* NameOf(FirstTimeHints::Hint hint) {
    // Indexed by the enum's value: an added hint needs its name at the same position, or the read
    // runs past the end.
    constexpr const char* kNames[] = {"move and look", "first checkpoint", "aim and fire", "reload", "grenade", "health kit"};
    return kNames[static_cast<int>(hint)];
}

}  // namespace

void FirstTimeHints::OnBegin() {
    const PlayerProfile profile(settings());
    // A profile that has won a level before hints were shown is no new player's.
    active_ =
        PlayerSettings::Of(engine()).firstTimeHints && !profile.HasFirstTime() && (profile.HintsSeen() & kFirstLevelDoneBit) == 0;
    Hide();
}

void FirstTimeHints::OnFrame() {
    if (!active_) return;
    const GameManager* level = GameManager::instance.get();
    if (!level) return;
    const float now = engine().time().gameTime();
    if (level->resultsStarted()) {
        // The first level played is over: later ones teach nothing more.
        PlayerProfile profile(settings());
        profile.SetHintsSeen(profile.HintsSeen() | kFirstLevelDoneBit);
        Hide();
        active_ = false;
        return;
    }
    FollowFight(*level);
    if (showing_) {
        if (now - shownAt_ >= kShownFor) Hide();
        return;
    }
    if (!Playing(*level) || now - hiddenAt_ < kGapBetweenHints) return;
    // Never in a fight's first second: the player has other things to look at.
    if (fightSince_ >= 0 && now - fightSince_ < kCalmAfterFightStarts) return;
    // The enum's order is the priority when several hints are wanted, and the return keeps it to
    // one per frame.
    for (int i = 0; i < kHintCount; ++i) {
        const auto hint = static_cast<Hint>(i);
        if (!Seen(hint) && Wanted(hint, *level)) {
            Show(hint);
            return;
        }
    }
}

// A fight starts when a checkpoint sets a new kill quota or more enemies turn up.
void FirstTimeHints::FollowFight(const GameManager& level) {
    const float now = engine().time().gameTime();
    // A quota going from 0 to 5 restarts the fight clock; one falling to 0 is remembered without
    // restarting it.
    if (level.TotalEnemies != quota_) {
        quota_ = level.TotalEnemies;
        if (quota_ > 0) fightSince_ = now;
    }
    if (now - scannedAt_ >= kScanEvery) {
        const std::size_t before = enemies_.size();
        ScanEnemies();
        // Judged by the count alone: going from 3 to 4 enemies restarts the clock, 4 to 3 does
        // not.
        if (enemies_.size() > before) fightSince_ = now;
    }
    const bool playing = Playing(level);
    if (!playing) {
        // -1 marks play as interrupted, so the time Wanted measures is unbroken play. OnFrame asks
        // Wanted only after Playing holds in the same frame, by when a start time is set.
        playingSince_ = -1;
    } else if (playingSince_ < 0) {
        playingSince_ = now;
    }
}

// The game runs and nothing covers it: no objective, pause, offer or result.
bool FirstTimeHints::Playing(const GameManager& level) const {
    return engine().time().scale() > 0 && GameManager::isAim(engine()) && !level.resultsStarted() &&
           !(level.RewardInterstitial && level.RewardInterstitial->live());
}

bool FirstTimeHints::Wanted(Hint hint, const GameManager& level) const {
    const float now = engine().time().gameTime();
    switch (hint) {
        case Hint::MoveAndLook:
            return now - playingSince_ >= 1.0f;
        case Hint::FirstCheckpoint:
            return level.TotalEnemies == 0 && Seen(Hint::MoveAndLook);
        case Hint::AimAndFire:
            return level.TotalEnemies > 0 || EnemyInReach(level);
        case Hint::Reload: {
            const kit::Gun* gun = level.playerGun();
            return gun && !gun->isReloading() && gun->reserve > 0 &&
                   static_cast<float>(gun->clip) <= kLowClipShare * static_cast<float>(gun->clipSize);
        }
        case Hint::Grenade:
            return PlayerProfile(engine().settings()).Grenades() > 0 && GroupInReach(level);
        case Hint::HealthKit: {
            const kit::CharacterHealth* health = level.playerHealth();
            return health && health->health() > 0 && health->health() < kHurtHealth &&
                   PlayerProfile(engine().settings()).HealthKits() > 0;
        }
    }
    return false;
}

// A look at the whole scene: a few times a second, not every frame.
void FirstTimeHints::ScanEnemies() {
    scannedAt_ = engine().time().gameTime();
    enemies_.clear();
    engine().FindAllByTag("Enemy", tagged_);
    // Positions are copied instead of keeping the pointers, since an enemy may be destroyed before
    // the next scan; the reach checks can thus lag by about kScanEvery.
    for (const engine::SceneObject* enemy : tagged_) enemies_.push_back(enemy->transform().position());
}

bool FirstTimeHints::EnemyInReach(const GameManager& level) const {
    if (!level.currentPlayer) return false;
    const glm::vec3 player = level.currentPlayer->transform().position();
    for (const glm::vec3& at : enemies_) {
        if (glm::distance(at, player) <= kGroupReach) return true;
    }
    return false;
}

// Enough enemies close together, not far from the player, for one grenade to reach them.
bool FirstTimeHints::GroupInReach(const GameManager& level) const {
    if (!level.currentPlayer) return false;
    const glm::vec3 player = level.currentPlayer->transform().position();
    glm::vec3 sum(0);
    std::vector<glm::vec3> near;
    for (const glm::vec3& at : enemies_) {
        if (glm::distance(at, player) > kGroupReach) continue;
        near.push_back(at);
        sum += at;
    }
    // Also keeps an empty list from reaching the division below.
    if (static_cast<int>(near.size()) < kGroupSize) return false;
    const glm::vec3 middle = sum / static_cast<float>(near.size());
    int close = 0;
    // Enemies at x = 0, 1, 2 and 9 have their middle at 3 and lie 3, 2, 1 and 6 from it; those
    // beyond kGroupRadius are not counted, though they have already pulled the middle toward them.
    for (const glm::vec3& at : near) close += glm::distance(at, middle) <= kGroupRadius ? 1 : 0;
    return close >= kGroupSize;
}

std::string FirstTimeHints::TextOf(Hint hint) const {
    const PlayerSettings& s = PlayerSettings::Of(engine());
    const bool pad = s.device() == PlayerSettings::Device::Controller;
    // Takes the control's wording from the settings at the time of the call. Show stores the
    // finished text, so a hint already on screen keeps its words if the settings change.
    const auto key = [&](ControlAction action) { return s.HintFor(action); };
    switch (hint) {
        case Hint::MoveAndLook:
            if (pad) return "Move with the left stick, look around with the right stick";
            return "Move with " + key(ControlAction::MoveForward) + " " + key(ControlAction::MoveLeft) + " " +
                   key(ControlAction::MoveBack) + " " + key(ControlAction::MoveRight) + ", look around with the mouse";
        case Hint::FirstCheckpoint:
            return "Follow the blue marker: the checkpoint calls up the enemies";
        case Hint::AimAndFire:
            return "Hold " + key(ControlAction::Aim) + " to aim, " + key(ControlAction::Fire) +
                   " fires; AUTO FIRE shoots while the marker is red";
        case Hint::Reload:
            return "Clip running low: " + key(ControlAction::Reload) + " reloads";
        case Hint::Grenade:
            return "Enemies bunched up: " + key(ControlAction::Grenade) + " throws a grenade";
        case Hint::HealthKit:
            return "Hurt: " + key(ControlAction::HealthKit) + " uses a health kit";
    }
    return {};
}

bool FirstTimeHints::Seen(Hint hint) const { return (PlayerProfile(settings()).HintsSeen() & BitOf(hint)) != 0; }

void FirstTimeHints::Show(Hint hint) {
    PlayerProfile profile(settings());
    // Marked when shown, not when dismissed, so a hint closed early does not come back. The OR
    // keeps the earlier bits: 1 | 8 = 9.
    profile.SetHintsSeen(profile.HintsSeen() | BitOf(hint));
    showing_ = hint;
    shownAt_ = engine().time().gameTime();
    if (text) text->text = TextOf(hint);
    if (panel) panel->Activate(true);
    engine().System<engine::Journal>().Record(journal::kHint, [&](engine::JournalEntry& e) { e.Add("hint", NameOf(hint)); });
}

void FirstTimeHints::Hide() {
    // Stamped just when a hint was up, so a call with nothing showing does not restart the gap
    // between hints.
    if (showing_) hiddenAt_ = engine().time().gameTime();
    showing_.reset();
    if (panel) panel->Activate(false);
}

void FirstTimeHints::Dismiss() { Hide(); }

}  // namespace game

SC_REGISTER_COMPONENT(game::FirstTimeHints, "FirstTimeHints") {
    SC_FIELD(panel);
    SC_FIELD(text);
    SC_METHOD(Dismiss);
}
