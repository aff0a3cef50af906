#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsStore.h"
#include "engine/util/Clock.h"

namespace game {

// The keys everything the player owns or has reached is stored under, with the default
// each read passes. Nothing is cached: every read goes to the store and every write goes
// to it at once, so what one behaviour writes the next one sees.
namespace keys {
inline constexpr std::string_view Chapter = "Chapter";
inline constexpr std::string_view LevelNo = "LevelNo";
inline constexpr std::string_view ChapterUnlocked = "ChapterUnlocked";
inline constexpr std::string_view FirstTime = "FirstTime";  // any level completed
inline constexpr std::string_view Revieve = "Revieve";
inline constexpr std::string_view TotalCash = "TotalCash";
inline constexpr std::string_view firsttime = "firsttime";  // welcome cash given; not FirstTime
inline constexpr std::string_view coins = "coins";          // not TotalCash
inline constexpr std::string_view unlock_level = "unlock_level";
inline constexpr std::string_view Grenades = "Grenades";
inline constexpr std::string_view AmmoRefill = "AmmoRefill";
inline constexpr std::string_view HealthKits = "HealthKits";
inline constexpr std::string_view SelectedPlayer = "SelectedPlayer";
inline constexpr std::string_view SelectedGun = "SelectedGun";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view AutoShoot = "AutoShoot";
inline constexpr std::string_view ClaimedDays = "ClaimedDays";
inline constexpr std::string_view sysString = "sysString";
inline constexpr std::string_view PrivacyChecked = "PrivacyChecked";
inline constexpr std::string_view SplashScreeen = "SplashScreeen";
inline constexpr std::string_view Rated = "Rated";
// The player's settings (game/settings/SettingsValues gives their ranges and defaults).
inline constexpr std::string_view MouseSensitivity = "MouseSensitivity";  // percent of the standard speed
inline constexpr std::string_view InvertLook = "InvertLook";              // 1: moving up looks down
inline constexpr std::string_view FieldOfView = "FieldOfView";            // degrees, vertical
inline constexpr std::string_view MusicVolume = "MusicVolume";            // percent
inline constexpr std::string_view EffectsVolume = "EffectsVolume";        // percent
inline constexpr std::string_view FullScreen = "FullScreen";
inline constexpr std::string_view Shadows = "Shadows";
inline constexpr std::string_view EffectsQuality = "EffectsQuality";  // 0 low, 1 medium, 2 high
inline constexpr std::string_view HintsSeen = "HintsSeen";            // one bit per first-time hint shown

// Built keys: literal parts and plain decimal indices, in this order.
std::string LevelsUnlocked(int chapter);          // "LevelsUnlocked" + chapter
std::string Stars(int level, int chapter);        // "LevelNo" + level + "Chapter" + chapter + "Stars"
std::string GunUnlocked(int gun);                 // "GunUnlocked" + gun
std::string PlayerUnlocked(int character);        // "PlayerUnlocked" + character
std::string KeyBinding(std::string_view action);  // "Key" + the action's name: "KeyReload"

// Whether the game keeps a number under `key` (every key above but "sysString" and the key
// bindings, built keys included) or text (those). Both false for keys that are not the game's.
bool HoldsNumber(std::string_view key);
bool HoldsText(std::string_view key);
}  // namespace keys

// Named reads and writes of the profile keys over the engine's settings store.
class PlayerProfile {
public:
    explicit PlayerProfile(engine::SettingsStore& store) : store_(store) {}

    // A profile whose writes land together: they are held (and read back) until Commit,
    // which stores all of them or none, so a kill between two writes that must agree
    // (cash and what it paid for) can never leave one without the other.
    static PlayerProfile Together(engine::SettingsStore& store);
    void Commit();

    engine::SettingsStore& store() const { return store_; }

    // Level progress.
    int Chapter() const { return Get(keys::Chapter, 0); }
    void SetChapter(int chapter) { Set(keys::Chapter, chapter); }
    int LevelNo() const { return Get(keys::LevelNo, 0); }
    void SetLevelNo(int level) { Set(keys::LevelNo, level); }
    int LevelsUnlocked(int chapter) const { return GetInt(keys::LevelsUnlocked(chapter), 1); }
    void SetLevelsUnlocked(int chapter, int count) { SetInt(keys::LevelsUnlocked(chapter), count); }
    int ChapterUnlocked() const { return Get(keys::ChapterUnlocked, 1); }
    void SetChapterUnlocked(int count) { Set(keys::ChapterUnlocked, count); }
    int Stars(int level, int chapter) const { return GetInt(keys::Stars(level, chapter), 0); }
    void SetStars(int level, int chapter, int stars) { SetInt(keys::Stars(level, chapter), stars); }
    bool HasFirstTime() const { return Has(keys::FirstTime); }
    void SetFirstTime(int value) { Set(keys::FirstTime, value); }
    int Revieve() const { return Get(keys::Revieve, 0); }
    void SetRevieve(int value) { Set(keys::Revieve, value); }

    // Cash and counters. AddCash is the read-modify-write every cash change is; balances
    // stop at the ends of the 32-bit range instead of wrapping round to a debt or a fortune.
    int TotalCash() const { return Get(keys::TotalCash, 0); }
    void SetTotalCash(int cash) { Set(keys::TotalCash, cash); }
    void AddCash(std::int64_t amount) { SetTotalCash(CashAfter(amount)); }
    // The balance a change would leave, for writes that go out in one batch.
    std::int32_t CashAfter(std::int64_t change) const { return SaturatedCash(std::int64_t{TotalCash()} + change); }
    static std::int32_t SaturatedCash(std::int64_t value);
    int firsttime() const { return Get(keys::firsttime, 0); }
    void Setfirsttime(int value) { Set(keys::firsttime, value); }
    int Coins() const { return Get(keys::coins, 0); }
    void SetCoins(int value) { Set(keys::coins, value); }
    int UnlockLevel() const { return Get(keys::unlock_level, 0); }
    void SetUnlockLevel(int value) { Set(keys::unlock_level, value); }

    // Supplies carried from level to level. A stored 0 counts as present.
    bool HasGrenades() const { return Has(keys::Grenades); }
    int Grenades() const { return Get(keys::Grenades, 0); }
    void SetGrenades(int count) { Set(keys::Grenades, count); }
    int AmmoRefill() const { return Get(keys::AmmoRefill, 0); }
    void SetAmmoRefill(int count) { Set(keys::AmmoRefill, count); }
    int HealthKits() const { return Get(keys::HealthKits, 0); }
    void SetHealthKits(int count) { Set(keys::HealthKits, count); }

    // Loadout. Owned means stored as exactly 1.
    int SelectedPlayer() const { return Get(keys::SelectedPlayer, 0); }
    void SetSelectedPlayer(int index) { Set(keys::SelectedPlayer, index); }
    int PlayerUnlocked(int index) const { return GetInt(keys::PlayerUnlocked(index), 0); }
    bool IsPlayerOwned(int index) const { return PlayerUnlocked(index) == 1; }
    void SetPlayerUnlocked(int index, int value) { SetInt(keys::PlayerUnlocked(index), value); }
    int SelectedGun() const { return Get(keys::SelectedGun, 0); }
    void SetSelectedGun(int index) { Set(keys::SelectedGun, index); }
    int GunUnlocked(int index) const { return GetInt(keys::GunUnlocked(index), 0); }
    bool IsGunOwned(int index) const { return GunUnlocked(index) == 1; }
    void SetGunUnlocked(int index, int value) { SetInt(keys::GunUnlocked(index), value); }

    // Settings. Effects and music play only when their value is exactly 1.
    int Sound() const { return Get(keys::Sound, 1); }
    void SetSound(int value) { Set(keys::Sound, value); }
    bool SoundOn() const { return Sound() == 1; }
    int Music() const { return Get(keys::Music, 1); }
    void SetMusic(int value) { Set(keys::Music, value); }
    bool MusicOn() const { return Music() == 1; }
    int AutoShoot() const { return Get(keys::AutoShoot, 0); }
    void SetAutoShoot(int value) { Set(keys::AutoShoot, value); }
    // The player's settings, each under its key above; the caller checks the range.
    std::int32_t Setting(std::string_view key, std::int32_t fallback) const { return GetInt(key, fallback); }
    void SetSetting(std::string_view key, std::int32_t value) { SetInt(key, value); }
    std::string KeyBinding(std::string_view action, std::string_view fallback) const {
        return GetText(keys::KeyBinding(action), fallback);
    }
    void SetKeyBinding(std::string_view action, std::string_view key) { SetText(keys::KeyBinding(action), key); }
    int HintsSeen() const { return Get(keys::HintsSeen, 0); }
    void SetHintsSeen(int bits) { Set(keys::HintsSeen, bits); }

    // Menu and start-up.
    int ClaimedDays() const { return Get(keys::ClaimedDays, 0); }
    void SetClaimedDays(int days) { Set(keys::ClaimedDays, days); }
    bool HassysString() const { return Has(keys::sysString); }
    std::string sysString(std::string_view fallback) const { return GetText(keys::sysString, fallback); }
    void SetsysString(std::string_view text) { SetText(keys::sysString, text); }
    bool HasPrivacyChecked() const { return Has(keys::PrivacyChecked); }
    int PrivacyChecked() const { return Get(keys::PrivacyChecked, 0); }
    void SetPrivacyChecked(int value) { Set(keys::PrivacyChecked, value); }
    void SetSplashScreeen(int value) { Set(keys::SplashScreeen, value); }
    void SetRated(int value) { Set(keys::Rated, value); }

private:
    int Get(std::string_view key, int fallback) const { return GetInt(key, fallback); }
    void Set(std::string_view key, int value) { SetInt(key, value); }
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    void SetInt(std::string_view key, std::int32_t value);
    std::string GetText(std::string_view key, std::string_view fallback) const;
    void SetText(std::string_view key, std::string_view value);
    bool Has(std::string_view key) const;

    engine::SettingsStore& store_;
    std::optional<engine::SettingsStore::Batch> pending_;  // set for a profile made Together
};

// The daily claim time as "sysString" holds it: a signed 64-bit date-time whose bits 0 to 61
// count 100 ns ticks of UTC since 0001-01-01 and whose top bits carry the local-time kind
// marker (bit 63 set), written in decimal.
namespace claim_time {
std::string Encode(engine::Clock::TimePoint utc);
// The UTC instant, or nothing when the text is not such a value or names a date before
// 1970 or from 2200 on, which the game cannot have written.
std::optional<engine::Clock::TimePoint> Decode(std::string_view text);
// The device's wall-clock reading at a UTC instant.
engine::Clock::TimePoint Local(engine::Clock::TimePoint utc, const engine::Clock& clock);
}  // namespace claim_time

}  // namespace game
