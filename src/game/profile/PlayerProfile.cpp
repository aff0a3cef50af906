/*
 * Builds the profile's storage keys, recognises which keys belong to the game, passes reads and
 * writes to the settings store, and converts the daily claim time to and from text. A plain
 * profile writes straight to the store. One made by Together collects its writes in pending_, and
 * reads look there first so that they see values not yet stored. Those writes reach the store only
 * through Commit, so a batched profile dropped before it loses them.
 */
#include "game/profile/PlayerProfile.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace game {

// Takes 64 bits so that CashAfter can add before the limit is applied: 2147483600 plus 500 becomes
// 2147483647, where a 32-bit sum would overflow.
std::int32_t PlayerProfile::SaturatedCash(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

namespace keys {
std::string LevelsUnlocked(int chapter) { return "LevelsUnlocked" + std::to_string(chapter); }
std::string Stars(int level, int chapter) {
    return "LevelNo" + std::to_string(level) + "Chapter" + std::to_string(chapter) + "Stars";
}
std::string GunUnlocked(int gun) { return "GunUnlocked" + std::to_string(gun); }
std::string PlayerUnlocked(int character) { return "PlayerUnlocked" + std::to_string(character); }
std::string KeyBinding(std::string_view action) { return "Key" + std::string(action); }

namespace {

// Plain decimal, as built keys write their indices: no sign, no leading zero.
std::size_t DecimalLength(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    // A lone 0 is a valid index, but a longer run starting with 0 counts as no digits: "0" gives
    // 1, "12" gives 2, "07" gives 0.
    return n > 1 && text[0] == '0' ? 0 : n;
}

// `text` is `prefix`, an index, then `rest` (which may be "" or another such shape).
bool Built(std::string_view text, std::string_view prefix, std::string_view rest) {
    // substr stops at the end of the text, so a key shorter than the prefix simply compares
    // unequal.
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    const std::size_t digits = DecimalLength(text);
    return digits > 0 && text.substr(digits) == rest;
}

// For "LevelNo3Chapter12Stars" this strips "LevelNo" and the 3, then Built checks "Chapter", 12
// and "Stars". Plain "LevelNo" has no digit and fails here; the list in HoldsNumber matches it.
bool BuiltStars(std::string_view key) {
    constexpr std::string_view kLevel = "LevelNo", kChapter = "Chapter", kStars = "Stars";
    if (key.substr(0, kLevel.size()) != kLevel) return false;
    key.remove_prefix(kLevel.size());
    const std::size_t digits = DecimalLength(key);
    return digits > 0 && Built(key.substr(digits), kChapter, kStars);
}

}  // namespace

bool HoldsNumber(std::string_view key) {
    static constexpr std::string_view kNumbers[] = {
        Chapter,      LevelNo,       ChapterUnlocked, FirstTime,     Revieve,        TotalCash,        firsttime,  coins,
        unlock_level, Grenades,      AmmoRefill,      HealthKits,    SelectedPlayer, SelectedGun,      Sound,      Music,
        AutoShoot,    ClaimedDays,   PrivacyChecked,  SplashScreeen, Rated,          MouseSensitivity, InvertLook, FieldOfView,
        MusicVolume,  EffectsVolume, FullScreen,      Shadows,       EffectsQuality, HintsSeen};
    if (std::find(std::begin(kNumbers), std::end(kNumbers), key) != std::end(kNumbers)) return true;
    return Built(key, "LevelsUnlocked", "") || Built(key, "GunUnlocked", "") || Built(key, "PlayerUnlocked", "") ||
           BuiltStars(key);
}

bool HoldsText(std::string_view key) {
    constexpr std::string_view kBinding = "Key";
    return key == sysString || (key.size() > kBinding.size() && key.substr(0, kBinding.size()) == kBinding);
}
}  // namespace keys

PlayerProfile PlayerProfile::Together(engine::SettingsStore& store) {
    PlayerProfile profile(store);
    profile.pending_.emplace();
    return profile;
}

void PlayerProfile::Commit() {
    if (!pending_ || pending_->empty()) return;
    store_.Commit(*pending_);
    // A fresh batch keeps the profile holding its writes and stops the next Commit from storing
    // these again.
    pending_.emplace();
}

std::int32_t PlayerProfile::GetInt(std::string_view key, std::int32_t fallback) const {
    if (pending_) {
        if (const auto* held = pending_->Find(key)) {
            const auto* number = std::get_if<std::int32_t>(held);
            // A held value of another type gives the fallback, not the older number in the store,
            // because the held write is the newer one.
            return number ? *number : fallback;
        }
    }
    return store_.GetInt(key, fallback);
}

void PlayerProfile::SetInt(std::string_view key, std::int32_t value) {
    if (pending_) {
        pending_->SetInt(key, value);
    } else {
        store_.SetInt(key, value);
    }
}

std::string PlayerProfile::GetText(std::string_view key, std::string_view fallback) const {
    if (pending_) {
        if (const auto* held = pending_->Find(key)) {
            const auto* text = std::get_if<std::string>(held);
            return text ? *text : std::string(fallback);
        }
    }
    return store_.GetString(key, fallback);
}

void PlayerProfile::SetText(std::string_view key, std::string_view value) {
    if (pending_) {
        pending_->SetString(key, value);
    } else {
        store_.SetString(key, value);
    }
}

bool PlayerProfile::Has(std::string_view key) const { return (pending_ && pending_->Find(key)) || store_.HasKey(key); }

namespace claim_time {

namespace {
// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Claims are read from 1970 (the clocks' epoch) up to this instant.
constexpr std::chrono::sys_days kLatestClaim{std::chrono::year{2200} / 1 / 1};
}  // namespace

std::string Encode(engine::Clock::TimePoint utc) {
    const std::int64_t ticks = std::chrono::duration_cast<Ticks>(utc.time_since_epoch()).count() + kTicksAtUnixEpoch;
    // Setting bit 63 makes the signed result negative: 1970-01-01 is 621355968000000000 ticks and
    // is written as -8602016068854775808.
    const std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTickMask) | kLocalKind;
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<engine::Clock::TimePoint> Decode(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects trailing
    // text such as "12x"; empty or overflowing text sets the error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Drops the two kind bits, so the same instant is read whatever marker they carry.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kTickMask);
    // 62 bits of ticks reach thousands of years past what a time point holds, and even within
    // its range (about 1678 to 2262 in nanoseconds) the distance from such a date to now may
    // not fit one. The game writes the years of its clocks; anything else is no claim of it.
    using Duration = engine::Clock::TimePoint::duration;
    const Ticks sinceEpoch(ticks - kTicksAtUnixEpoch);
    const auto latest = std::chrono::duration_cast<Ticks>(kLatestClaim.time_since_epoch());
    // Must precede the conversion below, which could overflow the finer duration for a far date.
    // The upper bound is exclusive: the first instant of 2200 is already refused.
    if (sinceEpoch < Ticks::zero() || sinceEpoch >= latest) return std::nullopt;
    return engine::Clock::TimePoint(std::chrono::duration_cast<Duration>(sinceEpoch));
}

// The offset is looked up for the given instant, not for now, so a daylight-saving change in
// between does not shift it. The result is a wall-clock reading and no longer UTC, so it must not
// go to Encode.
engine::Clock::TimePoint Local(engine::Clock::TimePoint utc, const engine::Clock& clock) { return utc + clock.LocalOffset(utc); }

}  // namespace claim_time

}  // namespace game
