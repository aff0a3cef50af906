/*
 * Checks how the currency labels on screen relate to the money stored in the profile. A fixture
 * test hangs a counter on a label, steps the engine one frame so that the counter starts, and then
 * compares the label text with the profile, often after changing the stored amount. Engine and
 * profile share one settings store, so a write through the profile is what the counters read
 * later. The welcome cash failure case builds its own engine, because it needs a store that
 * refuses a key.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/profile/MyScore.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/cashupdate.h"
#include "game/profile/totalcoins.h"
#include "support/FaultyStore.h"

namespace {

class CurrencyCountersTest : public ::testing::Test {
protected:
    void Step() { engine.Step(1.0f / 60.0f); }
    engine::Text& Label(const char* name) { return engine.CreateObject(name).Add<engine::Text>(); }
    template <typename Counter>
    Counter& Show(engine::Text& label) {
        // The start work of totalcoins runs in the next Step, not inside Add, so the label can
        // still be attached here. Each object gets the same name, so a second call leaves two
        // called "counter".
        auto& counter = engine.CreateObject("counter").Add<Counter>();
        if constexpr (std::is_same_v<Counter, game::MyScore>) {
            counter.coinText = label;
        } else {
            counter.TotalCurrencytext = label;
        }
        return counter;
    }

    // Must stay above the profile, which is built from this engine's settings.
    engine::Engine engine;
    game::PlayerProfile profile{engine.settings()};
};

TEST_F(CurrencyCountersTest, WelcomeCashIsGivenOncePerInstallation) {
    engine::Text& label = Label("cash");
    Show<game::totalcoins>(label);
    Step();
    EXPECT_EQ(label.text, "50");
    EXPECT_EQ(game::totalcoins::Static.get(), engine.FindByPath("counter")->Get<game::totalcoins>());

    engine::Text& again = Label("cash2");
    Show<game::totalcoins>(again);
    Step();
    EXPECT_EQ(again.text, "50") << "a second start gives no second grant";
    EXPECT_EQ(profile.TotalCash(), 50);
}

// A run killed between the welcome cash and its "given" mark must not pay it again.
TEST(WelcomeCashTest, TheCashAndItsMarkLandTogether) {
    auto owned = std::make_unique<testing_support::FaultyStore>(testing_support::FaultyStore::RefusingKey("firsttime"));
    // The engine takes ownership of the store, so this reference is kept to read what was left
    // behind after the throw. It is valid only while the engine lives.
    testing_support::FaultyStore& store = *owned;
    engine::EngineOptions options;
    options.settings = std::move(owned);
    engine::Engine engine(std::move(options));
    engine.CreateObject("counter").Add<game::totalcoins>();
    EXPECT_THROW(engine.Step(1.0f / 60.0f), engine::SettingsStoreError);
    EXPECT_EQ(game::PlayerProfile(store).TotalCash(), 0) << "no cash without its mark";
    EXPECT_EQ(game::PlayerProfile(store).firsttime(), 0);
}

TEST_F(CurrencyCountersTest, OnBeginRestoresNormalTime) {
    engine.time().SetScale(0);
    Show<game::totalcoins>(Label("cash"));
    Step();
    EXPECT_EQ(engine.time().scale(), 1.0f);
}

TEST_F(CurrencyCountersTest, CashLabelFollowsEveryFrameWhileTotalcoinsWaitsForARefresh) {
    // With the mark already set, no welcome 50 is added and both labels start from exactly 700.
    profile.Setfirsttime(1);
    profile.SetTotalCash(700);
    engine::Text& live = Label("live");
    engine::Text& once = Label("once");
    Show<game::cashupdate>(live);
    auto& coins = Show<game::totalcoins>(once);
    Step();
    profile.AddCash(-300);  // a gun bought elsewhere
    Step();
    EXPECT_EQ(live.text, "400");
    EXPECT_EQ(once.text, "700");
    coins.UpdateCurrency();
    EXPECT_EQ(once.text, "400");
    coins.AddCurrency(25);
    EXPECT_EQ(once.text, "425");
}

TEST_F(CurrencyCountersTest, CoinsAndCashAreUnrelated) {
    engine::Text& coinLabel = Label("coins");
    Show<game::MyScore>(coinLabel);
    Step();
    EXPECT_EQ(coinLabel.text, "0");
    EXPECT_TRUE(engine.log().Contains("coins: 0"));
    profile.AddCash(1000);
    Step();
    EXPECT_EQ(coinLabel.text, "0");
    profile.SetCoins(300);
    Step();
    EXPECT_EQ(coinLabel.text, "300");
    EXPECT_EQ(engine.log().Count("coins:"), 1u) << "only the first frame logs";
}

}  // namespace
