/*
 * Pins down what the profile reads from an empty store, the exact text of its keys, and how it
 * treats odd or extreme values. The tests run on an in-memory settings store without an engine, so
 * a value set through the profile is read straight back. The claim time tests need no store at
 * all: they turn a time point into text and back, and check which texts and dates are refused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/settings/MemorySettingsStore.h"
#include "game/profile/PlayerProfile.h"

namespace {

using game::PlayerProfile;

// One row of the defaults table: the getter to call, the value expected from it, and a label that
// is printed when they differ.
struct DefaultCase {
    const char* what;
    std::function<int(const PlayerProfile&)> read;
    int expected;
};

// The store is built anew for each row and nothing is written to it, so a getter can only return
// its fallback. The store must be declared before the profile that refers to it.
class FreshProfileTest : public ::testing::TestWithParam<DefaultCase> {
protected:
    engine::MemorySettingsStore store;
    PlayerProfile profile{store};
};

TEST_P(FreshProfileTest, ReadsItsDefault) { EXPECT_EQ(GetParam().read(profile), GetParam().expected) << GetParam().what; }

// Zero is not the fallback everywhere: one level in both chapters, one chapter, sound and music
// start at 1. Gun 0 reads as 0, so its ownership has to be written before it counts.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, FreshProfileTest,
    ::testing::Values(DefaultCase{"chapter", [](auto& p) { return p.Chapter(); }, 0},
                      DefaultCase{"level", [](auto& p) { return p.LevelNo(); }, 0},
                      DefaultCase{"levels playable, first chapter", [](auto& p) { return p.LevelsUnlocked(0); }, 1},
                      DefaultCase{"levels playable, second chapter", [](auto& p) { return p.LevelsUnlocked(1); }, 1},
                      DefaultCase{"chapters playable", [](auto& p) { return p.ChapterUnlocked(); }, 1},
                      DefaultCase{"stars", [](auto& p) { return p.Stars(0, 0); }, 0},
                      DefaultCase{"cash", [](auto& p) { return p.TotalCash(); }, 0},
                      DefaultCase{"coins", [](auto& p) { return p.Coins(); }, 0},
                      DefaultCase{"character", [](auto& p) { return p.SelectedPlayer(); }, 0},
                      DefaultCase{"gun", [](auto& p) { return p.SelectedGun(); }, 0},
                      DefaultCase{"sound", [](auto& p) { return p.Sound(); }, 1},
                      DefaultCase{"music", [](auto& p) { return p.Music(); }, 1},
                      DefaultCase{"auto-fire", [](auto& p) { return p.AutoShoot(); }, 0},
                      DefaultCase{"revive offered", [](auto& p) { return p.Revieve(); }, 0},
                      DefaultCase{"grenades", [](auto& p) { return p.Grenades(); }, 0},
                      DefaultCase{"claimed days", [](auto& p) { return p.ClaimedDays(); }, 0},
                      DefaultCase{"privacy", [](auto& p) { return p.PrivacyChecked(); }, 0},
                      DefaultCase{"gun 0 owned", [](auto& p) { return p.GunUnlocked(0); }, 0}));

// Saved values are found by this text alone, so a changed spelling would lose them. The star key
// takes the level first and then the chapter: Stars(3, 1) gives level 3 in chapter 1.
TEST(PlayerProfileTest, BuiltKeysHaveTheirExactText) {
    EXPECT_EQ(game::keys::LevelsUnlocked(0), "LevelsUnlocked0");
    EXPECT_EQ(game::keys::LevelsUnlocked(1), "LevelsUnlocked1");
    EXPECT_EQ(game::keys::Stars(0, 0), "LevelNo0Chapter0Stars");
    EXPECT_EQ(game::keys::Stars(3, 1), "LevelNo3Chapter1Stars");
    EXPECT_EQ(game::keys::Stars(12, 0), "LevelNo12Chapter0Stars");
    EXPECT_EQ(game::keys::GunUnlocked(7), "GunUnlocked7");
    EXPECT_EQ(game::keys::PlayerUnlocked(0), "PlayerUnlocked0");
}

// What a profile check refuses or repairs as a number key holding text.
TEST(PlayerProfileTest, NumberKeysAreEveryKeyButTheTextOnesBuiltOnesIncluded) {
    for (const char* key : {"TotalCash", "Revieve", "LevelNo", "LevelsUnlocked1", "LevelNo12Chapter0Stars", "GunUnlocked0",
                            "PlayerUnlocked3", "MouseSensitivity", "HintsSeen"})
        EXPECT_TRUE(game::keys::HoldsNumber(key)) << key;
    for (const char* key : {"sysString", "KeyReload"}) EXPECT_TRUE(game::keys::HoldsText(key)) << key;
    // "Nickname" is refused by both checks, so an unknown key is neither number nor text and one
    // answer cannot be had by negating the other. "Key" needs something after it to count as text.
    for (const char* key : {"TotalCash", "Key", "Nickname"}) EXPECT_FALSE(game::keys::HoldsText(key)) << key;
    // Near misses of the built keys: no index, a leading zero, no "Stars" ending, a letter where
    // the level number belongs, and the wrong case.
    for (const char* key :
         {"sysString", "Nickname", "LevelsUnlocked", "GunUnlocked01", "LevelNo1Chapter0", "LevelNoXChapter0Stars", "totalcash"})
        EXPECT_FALSE(game::keys::HoldsNumber(key)) << key;
}

TEST(PlayerProfileTest, LookAlikeKeysStayApart) {
    engine::MemorySettingsStore store;
    PlayerProfile profile(store);
    profile.SetFirstTime(1);
    EXPECT_EQ(profile.firsttime(), 0) << "FirstTime and firsttime are different keys";
    profile.SetLevelNo(4);
    EXPECT_EQ(profile.Stars(4, 0), 0) << "LevelNo and the star keys share only a prefix";
    profile.SetCoins(300);
    EXPECT_EQ(profile.TotalCash(), 0);
    profile.AddCash(50);
    profile.AddCash(-20);
    EXPECT_EQ(profile.TotalCash(), 30);
    EXPECT_EQ(profile.Coins(), 300);
}

TEST(PlayerProfileTest, StoredZeroSuppliesArePresentAndOwnershipIsExactlyOne) {
    engine::MemorySettingsStore store;
    PlayerProfile profile(store);
    EXPECT_FALSE(profile.HasGrenades());
    // Presence is told from the key being stored, not from its value, so a count of zero still
    // differs from never having had any.
    profile.SetGrenades(0);
    EXPECT_TRUE(profile.HasGrenades());
    profile.SetGunUnlocked(2, 2);
    EXPECT_FALSE(profile.IsGunOwned(2));
    profile.SetGunUnlocked(2, 1);
    EXPECT_TRUE(profile.IsGunOwned(2));
    profile.SetSound(2);
    EXPECT_FALSE(profile.SoundOn()) << "only exactly 1 turns effects on";
}

TEST(ClaimTimeTest, EncodesUtcTicksWithTheLocalKindMarker) {
    using namespace std::chrono;
    const auto newYear2020 = sys_days{year{2020} / January / 1};
    // Worked out: 2020 begins 637134336000000000 ticks of 100 ns after the start of year 1. The
    // local marker sets the top bit, which takes 2^63 off the signed value and makes it negative.
    EXPECT_EQ(game::claim_time::Encode(newYear2020), "-8586237700854775808");
    const auto later = newYear2020 + hours{23} + minutes{1} + seconds{7};
    const auto decoded = game::claim_time::Decode(game::claim_time::Encode(later));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, later);
}

TEST(PlayerProfileTest, CashStopsAtTheEndsOfItsRange) {
    engine::MemorySettingsStore store;
    PlayerProfile profile(store);
    // 2147483000 + 1000 would pass the top of a 32-bit int by 353, so the sum stops at 2147483647
    // instead of wrapping to a debt.
    profile.SetTotalCash(2147483000);
    profile.AddCash(1000);
    EXPECT_EQ(profile.TotalCash(), 2147483647);
    // From the top the three steps give 0, then -2147483647, then the floor of -2147483648. The
    // floor is written as a subtraction below because 2147483648 itself does not fit an int.
    profile.AddCash(-2147483647);
    profile.AddCash(-2147483647);
    profile.AddCash(-2147483647);
    EXPECT_EQ(profile.TotalCash(), -2147483647 - 1);
    EXPECT_EQ(profile.CashAfter(-1), -2147483647 - 1);
}

// The bad texts cover no digits, trailing letters, a number too long for 64 bits, and values that
// parse but lie far outside the clock's dates.
TEST(ClaimTimeTest, RefusesTextThatIsNotANumberOrADateTheClockHolds) {
    // The largest values fill all 62 tick bits: thousands of years past what the clock holds.
    for (const char* bad : {"", "yesterday", "123abc", "99999999999999999999999", "9223372036854775807", "-1"}) {
        EXPECT_FALSE(game::claim_time::Decode(bad)) << bad;
    }
    // Found by fuzzing: dates a time point holds but whose distance to now does not fit one
    // overflowed the daily reward's "23 hours since" test.
    using namespace std::chrono;
    for (const auto far : {sys_days{year{1700} / 1 / 1}, sys_days{year{1969} / 12 / 31}, sys_days{year{2200} / 1 / 1}}) {
        EXPECT_FALSE(game::claim_time::Decode(game::claim_time::Encode(far))) << game::claim_time::Encode(far);
    }
    // The lower limit is inclusive: the first day of 1970 decodes, while the day before it is
    // refused above.
    EXPECT_TRUE(game::claim_time::Decode(game::claim_time::Encode(sys_days{year{1970} / 1 / 1})));
}

}  // namespace
