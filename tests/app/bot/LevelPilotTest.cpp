#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/AimHand.h"
#include "app/bot/LevelPilot.h"
#include "app/bot/PilotSkill.h"
#include "app/bot/PlayerView.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/util/Random.h"
#include "game/enemies/MinesController.h"
#include "kit/camera/ThirdPersonCamera.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"
#include "kit/weapons/Gun.h"
#include "kit/weapons/Weapon.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player at the origin facing +Z with a gun, its camera behind it, and whatever boxes
// a case puts around it.
struct PilotWorld {
    PilotWorld() {
        {
            engine::Engine::ConstructionScope scope(engine);
            player = &engine.CreateObject("Player");
            player->SetTag("Player");
            player->Add<engine::CapsuleCollider>().center = glm::vec3(0, 1, 0);
            player->Add<engine::PhysicsBody>().kinematic = true;
            motor = &player->Add<kit::CharacterMotor>();
            input = &player->Add<kit::CharacterInput>();
            auto& weaponObject = engine.CreateObject("pistol", player);
            auto& weapon = weaponObject.Add<kit::Weapon>();
            auto& item = engine.CreateObject("pistol item", &weaponObject);
            gun = &item.Add<kit::Gun>();
            item.Activate(false);
            weapon.rightHandItem = &item;
            input->weapons.emplace_back(&weapon);
        }
        camera = &engine.CreateObject("PlayerCamera").Add<kit::ThirdPersonCamera>();
        camera->target = motor;
        Step();
        input->SelectWeapon(1);
    }

    engine::SceneObject& Box(const std::string& name, const std::string& tag, glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
        engine::Engine::ConstructionScope scope(engine);
        auto& box = engine.CreateObject(name);
        box.SetTag(tag);
        box.transform().SetPosition(at);
        box.Add<engine::BoxCollider>().size = size;
        return box;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }

    std::vector<std::string> SeenNames(float range = 40) {
        app::PlayerView view(engine);
        EXPECT_TRUE(view.Look(*motor));
        std::vector<std::string> names;
        for (const auto& seen : view.Enemies(range)) names.push_back(seen.object->name());
        return names;
    }

    // The first frame the pilot pulls the trigger, with its inputs driving the character.
    int FirstShot(const app::PilotSkill& skill, int frames) {
        struct Watch : kit::InputSource {
            std::shared_ptr<app::LevelPilot> pilot;
            int frame = 0;
            int fired = -1;
            kit::InputState Read(kit::CharacterMotor& m) override {
                kit::InputState state = pilot->Read(m);
                if (state.fire && fired < 0) fired = frame;
                ++frame;
                return state;
            }
        };
        auto watch = std::make_shared<Watch>();
        watch->pilot = std::make_shared<app::LevelPilot>(engine, 7, skill);
        input->SetSource(watch);
        for (int i = 0; i < frames && watch->fired < 0; ++i) Step();
        return watch->fired;
    }

    // Whether the pilot aims (at anything), frame by frame, for `seconds`.
    std::vector<bool> Aiming(const app::PilotSkill& skill, float seconds) {
        struct Watch : kit::InputSource {
            std::shared_ptr<app::LevelPilot> pilot;
            std::vector<bool> aiming;
            kit::InputState Read(kit::CharacterMotor& m) override {
                kit::InputState state = pilot->Read(m);
                aiming.push_back(state.aim);
                return state;
            }
        };
        auto watch = std::make_shared<Watch>();
        watch->pilot = std::make_shared<app::LevelPilot>(engine, 7, skill);
        input->SetSource(watch);
        Step(static_cast<int>(seconds / kFrame));
        return watch->aiming;
    }

    engine::Engine engine;
    engine::SceneObject* player = nullptr;
    kit::CharacterMotor* motor = nullptr;
    kit::CharacterInput* input = nullptr;
    kit::Gun* gun = nullptr;
    kit::ThirdPersonCamera* camera = nullptr;
};

// The pilot knows of an enemy only what the screen shows: in the camera's view, within
// its sight, and with nothing solid between.
class PilotScene : public ::testing::Test, protected PilotWorld {};

TEST_F(PilotScene, SeesOnlyEnemiesOnScreenWithNothingInBetween) {
    Box("ahead", "Enemy", {0, 1.5f, 15});
    Box("behind", "Enemy", {0, 1.5f, -15});
    Box("walled", "Enemy", {8, 1.5f, 20});
    Box("wall", "Untagged", {8, 1.5f, 17}, {4, 4, 0.5f});
    Box("far", "Enemy", {-10, 1.5f, 60});
    engine::SceneObject& mine = Box("mine", "Enemy", {2, 0.1f, 8}, {0.6f, 0.16f, 0.6f});
    mine.Add<game::MinesController>();
    Step();
    EXPECT_EQ(SeenNames(), std::vector<std::string>{"ahead"});
    EXPECT_EQ(SeenNames(80), (std::vector<std::string>{"ahead", "far"}));

    app::PlayerView view(engine);
    ASSERT_TRUE(view.Look(*motor));
    ASSERT_EQ(view.Mines(20).size(), 1u);
    EXPECT_EQ(view.Mines(20).front().object, &mine);

    // Turned around, the camera shows the one behind instead.
    motor->AddLook({180, 0});
    Step();
    EXPECT_EQ(SeenNames(), std::vector<std::string>{"behind"});
}

TEST(AimHandTest, TurnsNoFasterThanTheWristAndSettlesWhileItHolds) {
    for (const app::PilotSkill& skill : {app::PilotSkill::Novice(), app::PilotSkill::Average(), app::PilotSkill::Expert()}) {
        SCOPED_TRACE(skill.name);
        engine::Random random(3);
        app::AimHand hand(skill, random);
        // A target 90 degrees to the right, at eye height.
        glm::vec3 forward(0, 0, 1);
        const glm::vec3 target(10, 0, 0);
        const int target_id = 1;
        double now = 0;
        float turned = 0;
        while (now < 0.1) {
            const glm::vec2 look = hand.TurnToward(glm::vec3(0), forward, target, &target_id, now, kFrame);
            EXPECT_LE(glm::length(look), skill.turnSpeed * kFrame + 1e-3f);
            turned += look.x;
            const float yaw = glm::radians(app::AimHand::Angles(forward).x + look.x);
            forward = glm::vec3(std::sin(yaw), 0, std::cos(yaw));
            now += kFrame;
        }
        EXPECT_LE(turned, skill.turnSpeed * 0.1f + 1e-2f);
        EXPECT_NEAR(hand.error(0), skill.aimErrorStart + 0.04f * 90.0f, 0.5f);  // a long flick lands wide
        EXPECT_NEAR(hand.error(skill.aimSettleSeconds * 8), skill.aimErrorFloor, 0.05f);
        EXPECT_LT(hand.error(skill.aimSettleSeconds), hand.error(0));
    }
}

// Time from an enemy coming into view to the first pull of the trigger: never under the
// reaction time, and longer the less skilled the hands.
TEST(LevelPilotTest, ReactsToANewEnemyOnlyAfterItsReactionTime) {
    std::vector<float> seconds;
    for (const app::PilotSkill& skill : {app::PilotSkill::Novice(), app::PilotSkill::Average(), app::PilotSkill::Expert()}) {
        SCOPED_TRACE(skill.name);
        PilotWorld world;
        world.Box("ahead", "Enemy", {4, 1.6f, 15});
        const int frame = world.FirstShot(skill, 300);
        ASSERT_GE(frame, 0) << "never fired";
        seconds.push_back(static_cast<float>(frame) * kFrame);
        EXPECT_GE(seconds.back(), skill.reactionSeconds);
    }
    EXPECT_GT(seconds[0], seconds[1]);
    EXPECT_GT(seconds[1], seconds[2]);
}

// Two mines it cannot bring down: each is shot at for a few seconds and then left to be
// walked around, not taken up again whenever the pilot's eye moves from one to the other.
TEST_F(PilotScene, GivesUpOnMinesItCannotHitForGood) {
    for (float x : {-1.5f, 1.5f}) {
        engine::SceneObject& mine = Box("mine", "Enemy", {x, 0.08f, 6.0f + x}, {0.6f, 0.16f, 0.6f});
        mine.Add<game::MinesController>().Health = 1e9f;
    }
    Step();
    const app::PilotSkill skill = app::PilotSkill::Average();
    ASSERT_TRUE(skill.shootsMines);
    const std::vector<bool> aiming = Aiming(skill, 40);
    const auto framesAiming = [&](float from, float to) {
        return std::count(aiming.begin() + static_cast<long>(from / kFrame), aiming.begin() + static_cast<long>(to / kFrame),
                          true);
    };
    EXPECT_GT(framesAiming(0, 12), 0) << "never took the mines on";
    EXPECT_EQ(framesAiming(20, 40), 0);
}

// Three parts of an enemy far ahead, each showing for a moment in turn, never long
// enough to react to: the pilot goes after them rather than stand and wait for ever.
TEST_F(PilotScene, GoesAfterAnEnemyItOnlyEverGlimpses) {
    std::vector<engine::SceneObject*> parts;
    for (float x : {-1.0f, 0.0f, 1.0f}) parts.push_back(&Box("part", "Enemy", {x, 1.5f, 16}, {0.8f, 0.8f, 0.8f}));
    auto pilot = std::make_shared<app::LevelPilot>(engine, 7, app::PilotSkill::Average());
    struct Seat : kit::InputSource {
        std::shared_ptr<app::LevelPilot> pilot;
        kit::InputState Read(kit::CharacterMotor& m) override { return pilot->Read(m); }
    };
    auto seat = std::make_shared<Seat>();
    seat->pilot = pilot;
    input->SetSource(seat);
    const glm::vec3 start = motor->transform().position();
    constexpr int kShown = 15;  // frames: a quarter of a second, under the reaction time
    for (int frame = 0; frame < 20 * 60; ++frame) {
        const int slot = (frame / kShown) % 6;  // a part, a pause, the next part, ...
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->Activate(slot == static_cast<int>(i) * 2);
        Step();
    }
    EXPECT_GT(glm::distance(motor->transform().position(), start), 2.0f);
}

TEST(PilotSkillTest, NamesTheThreeSkillsAndNothingElse) {
    for (const std::string& name : app::PilotSkill::Names()) EXPECT_EQ(app::PilotSkill::Named(name)->name, name);
    EXPECT_FALSE(app::PilotSkill::Named("Expert"));
    EXPECT_FALSE(app::PilotSkill::Named(""));
}

}  // namespace
