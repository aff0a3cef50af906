#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ScreenshotCheck.h"
#include "app/GameSetup.h"
#include "app/window/GameWindow.h"
#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/GlowLight.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/SceneLighting.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Canvas.h"

namespace {

namespace fs = std::filesystem;
using window_test::Picture;
using window_test::ScreenshotCheck;

const fs::path kContent = fs::path(SC_SOURCE_DIR) / "content";

// Where two pictures of the same view differ: what a figure covers, taken in front of the
// same scene without it.
struct Mask {
    int width = 0, height = 0;
    std::vector<char> set;

    static Mask Between(const Picture& a, const Picture& b) {
        Mask m{a.width, a.height, std::vector<char>(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height))};
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
                m.set[static_cast<std::size_t>(y * a.width + x)] = std::max({d.x, d.y, d.z}) > 0.06f;
            }
        }
        return m;
    }
    int Count(glm::vec2 min, glm::vec2 max) const {
        int n = 0;
        for (int y = std::max(static_cast<int>(min.y), 0); y < std::min(static_cast<int>(max.y), height); ++y)
            for (int x = std::max(static_cast<int>(min.x), 0); x < std::min(static_cast<int>(max.x), width); ++x)
                n += set[static_cast<std::size_t>(y * width + x)];
        return n;
    }
};

// Every enemy kind of the game in a row before a scene camera, frozen as it first stands,
// with the player out of sight behind the camera (the enemies look for it).
class FigureScreenshotTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<desktop::GameWindow> window;

    void SetUp() override {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        engine.scenes().Register("Figures", [](engine::Engine& e) { BuildRow(e); });
        desktop::WindowOptions options;
        options.contentDir = kContent;
        options.sound = false;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().Load("Figures");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->RunFrame());
        engine.time().SetScale(0);                 // as they stand: nothing walks, turns or fires
        window->renderSettings().shadows = false;  // a figure's shadow is not the figure
        // Nor are a drone's detection bubble and a core's health bar.
        for (engine::SceneObject* enemy : engine.FindAllByTag("Enemy")) {
            for (std::size_t i = 0; i < enemy->childCount(); ++i) {
                engine::SceneObject& part = enemy->child(i);
                const auto* sensor = part.Get<engine::Collider>();
                if ((sensor && sensor->trigger) || part.Get<engine::Canvas>()) part.Activate(false);
            }
        }
        // Glowing lights colour the ground round a figure as the figure: off for this picture.
        for (engine::GlowLight* light : engine.System<engine::Rendering>().glowLights()) light->intensity = 0;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->RunFrame());
    }

    static void BuildRow(engine::Engine& e) {
        engine::SceneObject& camera = e.CreateObject("Camera");
        camera.transform().SetPositionAndRotation({0, 2.4f, -11}, engine::EulerDegrees({8, 0, 0}));
        engine::SceneObject& ground = e.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 10});
        ground.transform().SetLocalScale({60, 1, 60});
        {
            engine::Engine::ConstructionScope scope(e);
            camera.Add<engine::Camera>().background = {0.55f, 0.62f, 0.7f, 1};
            camera.Add<engine::SceneLighting>();
            auto& floor = ground.Add<engine::ShapeRenderer>();
            floor.color = {0.5f, 0.52f, 0.55f, 1};
        }
        e.Spawn("PlayerCharacter", {0, 0, -16}, glm::quat(1, 0, 0, 0))->Activate(true);
        const glm::quat facing = engine::EulerDegrees({0, 180, 0});  // toward the camera
        e.Spawn("Drone", {-9.5f, 2.5f, 7}, facing);
        e.Spawn("BigRobot", {-4.8f, 0, 8}, facing);
        e.Spawn("GunTurret", {0, 0, 7}, facing);
        e.Spawn("TurretCore", {4.8f, 0, 8}, facing);
        e.Spawn("InvisibleEnemy", {9.5f, 0, 7}, facing);
        e.Spawn("CoverSoldier", {-8.5f, 0, -2}, facing);
        e.Spawn("SuicideBomber", {0.5f, 0, -3}, facing);
        e.Spawn("Mine", {4, 0, -5}, facing);
    }

    Picture Shot(const std::string& name) { return window_test::Shot(*window, name); }
};

struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 size() const { return max - min; }
};

// Where a collider's solid lands on the picture: a box's corners, a sphere's or a
// capsule's round ends, each as the rectangle round it.
ScreenBox Project(const engine::Collider& collider, const glm::mat4& viewProjection, const desktop::Letterbox& box) {
    const engine::ColliderShape shape = collider.WorldShape();
    ScreenBox out;
    const auto add = [&](glm::vec3 p, float radius) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 at(box.x + (ndc.x * 0.5f + 0.5f) * box.width, box.y + (0.5f - ndc.y * 0.5f) * box.height);
        // A sphere's outline is about its radius over its depth, in the projection's scale.
        const glm::vec2 r =
            glm::vec2(viewProjection[0][0], viewProjection[1][1]) * radius / clip.w * 0.5f * glm::vec2(box.width, box.height);
        out.min = glm::min(out.min, at - glm::abs(r));
        out.max = glm::max(out.max, at + glm::abs(r));
    };
    if (shape.kind == engine::ColliderShape::Kind::Box) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local((corner & 1 ? 1.0f : -1.0f) * shape.halfExtents.x,
                                  (corner & 2 ? 1.0f : -1.0f) * shape.halfExtents.y,
                                  (corner & 4 ? 1.0f : -1.0f) * shape.halfExtents.z);
            add(shape.position + shape.rotation * local, 0);
        }
        return out;
    }
    glm::vec3 along(0);
    along[shape.axis] = shape.kind == engine::ColliderShape::Kind::Capsule ? shape.halfSegment : 0.0f;
    add(shape.position + shape.rotation * along, shape.radius);
    add(shape.position - shape.rotation * along, shape.radius);
    return out;
}

// What a player sees of an enemy is what can be shot: its figure reaches every side of
// its hit box (a band just inside each edge shows its colours), and hardly any of it lies
// beyond its hit boxes.
TEST_F(FigureScreenshotTest, EveryEnemyFigureFillsItsHitBoxes) {
    const Picture withFigures = Shot("figures.png");
    const ScreenshotCheck check(withFigures);
    const desktop::ViewPose view = desktop::ViewFinder::Find(engine);
    const glm::mat4 viewProjection = view.Projection(16.0f / 9.0f) * view.ViewMatrix();
    struct Enemy {
        std::string name;
        std::vector<ScreenBox> boxes;  // the body's first
    };
    std::vector<Enemy> enemies;
    std::vector<engine::SceneObject*> shown;
    for (engine::SceneObject* enemy : engine.FindAllByTag("Enemy")) {
        if (!enemy->live() || (enemy->parent() && enemy->parent()->HasTag("Enemy"))) continue;
        shown.push_back(enemy);
        if (enemy->name() == "Mine") continue;  // too small to measure from here
        Enemy e{enemy->name(), {}};
        for (const engine::Collider* c : enemy->GetAllInChildren<engine::Collider>())
            if (c->live() && !c->trigger) e.boxes.push_back(Project(*c, viewProjection, check.letterbox()));
        ASSERT_FALSE(e.boxes.empty()) << enemy->name();
        enemies.push_back(std::move(e));
    }
    for (engine::SceneObject* enemy : shown) enemy->Activate(false);
    const Mask figures = Mask::Between(withFigures, Shot("figures-without.png"));
    EXPECT_EQ(enemies.size(), 7u) << "drone, robot, turret, core, bomber and both soldiers";
    for (const Enemy& enemy : enemies) {
        SCOPED_TRACE(enemy.name);
        const ScreenBox& body = enemy.boxes.front();
        const glm::vec2 s = body.size();
        const auto band = [&](glm::vec2 from, glm::vec2 to) { return figures.Count(body.min + s * from, body.min + s * to); };
        EXPECT_GT(band({0.2f, 0.0f}, {0.8f, 0.2f}), 4) << "the figure reaches the top of its hit box";
        EXPECT_GT(band({0.2f, 0.8f}, {0.8f, 1.0f}), 4) << "the bottom";
        EXPECT_GT(band({0.0f, 0.3f}, {0.2f, 0.7f}), 4) << "the left";
        EXPECT_GT(band({0.8f, 0.3f}, {1.0f, 0.7f}), 4) << "the right";
        // Beyond all its hit boxes, in a frame round them: little of the figure.
        ScreenBox all;
        for (const ScreenBox& b : enemy.boxes) {
            all.min = glm::min(all.min, b.min);
            all.max = glm::max(all.max, b.max);
        }
        const glm::vec2 margin = all.size() * 0.1f, reach = all.size() * 0.35f;
        const int inside = figures.Count(all.min - margin, all.max + margin);
        const int beyond = figures.Count(all.min - reach, all.max + reach) - inside;
        EXPECT_LT(beyond, std::max(inside / 12, 6))
            << fmt::format("{} of its pixels beyond its hit boxes, {} within", beyond, inside);
    }
}

// The player standing in the open under the default sun, seen from behind and above.
class ShadowScreenshotTest : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<desktop::GameWindow> window;
    engine::SceneObject* player = nullptr;

    void SetUp() override {
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        engine.scenes().Register("Open", [this](engine::Engine& e) {
            engine::SceneObject& camera = e.CreateObject("Camera");
            camera.transform().SetPositionAndRotation({0, 4.5f, -6}, engine::EulerDegrees({30, 0, 0}));
            engine::SceneObject& ground = e.CreateObject("Ground");
            ground.transform().SetPosition({0, -0.5f, 0});
            ground.transform().SetLocalScale({40, 1, 40});
            engine::Engine::ConstructionScope scope(e);
            camera.Add<engine::Camera>();
            camera.Add<engine::SceneLighting>();
            ground.Add<engine::ShapeRenderer>().color = {0.55f, 0.57f, 0.5f, 1};
            player = e.Spawn("PlayerCharacter", {0, 0, 0}, glm::quat(1, 0, 0, 0));
            player->Activate(true);
        });
        desktop::WindowOptions options;
        options.contentDir = kContent;
        options.sound = false;
        window = std::make_unique<desktop::GameWindow>(engine, options);
        engine.scenes().Load("Open");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->RunFrame());
        window->clock().SetHeld(true);
    }
    Picture Shot(const std::string& name) { return window_test::Shot(*window, name); }
};

// The sun casts the character's shadow on the ground from its feet away from the sun;
// with shadows turned off there is none.
TEST_F(ShadowScreenshotTest, TheSunCastsTheCharactersShadowFromItsFeet) {
    const Picture lit = Shot("shadow.png");
    window->renderSettings().shadows = false;
    const Picture flat = Shot("shadow-off.png");
    const desktop::ViewPose view = desktop::ViewFinder::Find(engine);
    const glm::mat4 viewProjection = view.Projection(16.0f / 9.0f) * view.ViewMatrix();
    const auto onScreen = [&](glm::vec3 world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc.x * 0.5f + 0.5f) * 1280.0f, (0.5f - ndc.y * 0.5f) * 720.0f);
    };
    // The shadow runs from the feet away from the sun, about as long as the character is tall.
    const glm::vec3 towardSun = engine::SceneLighting().towardSun();
    const glm::vec3 away = glm::normalize(glm::vec3(-towardSun.x, 0, -towardSun.z));
    int darker = 0, elsewhere = 0;
    for (float along = 0.3f; along < 1.5f; along += 0.1f) {
        const glm::ivec2 p = onScreen(player->transform().position() + away * along);
        const glm::vec3 a = lit.At(p.x, p.y), b = flat.At(p.x, p.y);
        if ((b - a).x + (b - a).y + (b - a).z > 0.15f) ++darker;
    }
    for (float along = 0.3f; along < 1.5f; along += 0.1f) {  // the other way, toward the sun: lit
        const glm::ivec2 p = onScreen(player->transform().position() - away * (along + 0.5f));
        const glm::vec3 a = lit.At(p.x, p.y), b = flat.At(p.x, p.y);
        if ((b - a).x + (b - a).y + (b - a).z > 0.15f) ++elsewhere;
    }
    EXPECT_GE(darker, 8) << "the ground away from the sun is shaded by the character";
    EXPECT_EQ(elsewhere, 0) << "toward the sun it is not";
}

}  // namespace
