#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/level/SelectedGunShow.h"
#include "game/profile/PlayerProfile.h"

namespace {

class SelectedGunShowTest : public ::testing::Test {
protected:
    void Build(int selected) {
        game::PlayerProfile(engine.settings()).SetSelectedGun(selected);
        engine::Engine::ConstructionScope scope(engine);
        holder = &engine.CreateGameObject("GunStand");
        holder->SetActive(false);
        auto& show = holder->AddComponent<game::SelectedGunShow>();
        for (int i = 0; i < 3; ++i) {
            guns.push_back(&engine.CreateGameObject("Gun" + std::to_string(i)));
            show.Guns.emplace_back(guns.back());
        }
    }
    engine::Engine engine;
    engine::GameObject* holder = nullptr;
    std::vector<engine::GameObject*> guns;
};

TEST_F(SelectedGunShowTest, ShowsOnlyTheSelectedGunWheneverItIsShown) {
    Build(1);
    holder->SetActive(true);
    EXPECT_FALSE(guns[0]->activeSelf());
    EXPECT_TRUE(guns[1]->activeSelf());
    EXPECT_FALSE(guns[2]->activeSelf());

    holder->SetActive(false);
    game::PlayerProfile(engine.settings()).SetSelectedGun(2);
    guns[0]->SetActive(true);
    holder->SetActive(true);
    EXPECT_FALSE(guns[0]->activeSelf());
    EXPECT_TRUE(guns[2]->activeSelf());
}

TEST_F(SelectedGunShowTest, AGunIndexWithoutAModelIsRefused) {
    Build(7);
    holder->SetActive(true);
    EXPECT_TRUE(engine.log().Contains("no gun model 7"));
    for (auto* gun : guns) EXPECT_FALSE(gun->activeSelf());
}

}  // namespace
