/*
 * Checks that showing the gun stand switches on the model of the gun selected in the profile and
 * switches off the others. Build writes the selection and adds the component to a hidden holder,
 * so the choice is made when a test activates the holder.
 */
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
        holder = &engine.CreateObject("GunStand");
        holder->Activate(false);
        auto& show = holder->Add<game::SelectedGunShow>();
        for (int i = 0; i < 3; ++i) {
            guns.push_back(&engine.CreateObject("Gun" + std::to_string(i)));
            show.Guns.emplace_back(guns.back());
        }
    }
    engine::Engine engine;
    engine::SceneObject* holder = nullptr;
    std::vector<engine::SceneObject*> guns;
};

TEST_F(SelectedGunShowTest, ShowsOnlyTheSelectedGunWheneverItIsShown) {
    Build(1);
    holder->Activate(true);
    EXPECT_FALSE(guns[0]->active());
    EXPECT_TRUE(guns[1]->active());
    EXPECT_FALSE(guns[2]->active());

    holder->Activate(false);
    game::PlayerProfile(engine.settings()).SetSelectedGun(2);
    // Switches on a wrong gun by hand, so the next showing has to hide it as well as show gun 2.
    guns[0]->Activate(true);
    holder->Activate(true);
    EXPECT_FALSE(guns[0]->active());
    EXPECT_TRUE(guns[2]->active());
}

TEST_F(SelectedGunShowTest, AGunIndexWithoutAModelIsRefused) {
    // Models exist for 0 to 2, so 7 matches none: it is logged and no gun stays visible.
    Build(7);
    holder->Activate(true);
    EXPECT_TRUE(engine.log().Contains("no gun model 7"));
    for (auto* gun : guns) EXPECT_FALSE(gun->active());
}

}  // namespace
