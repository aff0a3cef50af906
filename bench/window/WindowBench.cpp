#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/GameSetup.h"
#include "app/window/GameWindow.h"
#include "app/window/ParticleBatch.h"
#include "app/window/ShapeBatch.h"
#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/ParticleWorld.h"
#include "engine/rendering/Rendering.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/settings/PlayerSettings.h"

namespace {

// A firefight's worth of shapes over a 60 m yard: every kind, colours from a few shared
// materials with some tinted, a fifth of them glowing, a few see-through; under parents,
// as enemies' parts are.
void BuildYard(engine::Engine& e, int shapes) {
    auto glow = std::make_shared<engine::Material>();
    glow->SetColor(engine::Material::kEmissionColor, {0.6f, 0.2f, 0.1f, 1});
    auto plain = std::make_shared<engine::Material>();
    engine::SceneObject& camera = e.CreateObject("Camera");
    camera.transform().SetPositionAndRotation({0, 12, -40}, engine::EulerDegrees({18, 0, 0}));
    engine::Engine::ConstructionScope scope(e);
    camera.Add<engine::Camera>();
    for (int group = 0; group < shapes / 10; ++group) {
        engine::SceneObject& parent = e.CreateObject("Squad");
        parent.transform().SetPosition({e.random().Range(-30.0f, 30.0f), 0, e.random().Range(-30.0f, 30.0f)});
        for (int i = 0; i < 10; ++i) {
            engine::SceneObject& o = e.CreateObject("Part", &parent);
            o.transform().SetLocalPosition(
                {e.random().Range(-2.0f, 2.0f), e.random().Range(0.0f, 3.0f), e.random().Range(-2.0f, 2.0f)});
            o.transform().SetLocalScale(glm::vec3(e.random().Range(0.3f, 1.2f)));
            auto& r = o.Add<engine::ShapeRenderer>();
            r.shape = static_cast<engine::PrimitiveShape>(i % 4);
            r.color = {e.random().Range(0.2f, 1.0f), 0.2f, 0.2f, i == 9 ? 0.5f : 1.0f};
            r.SetSharedMaterial(i % 5 == 0 ? glow : plain);
        }
    }
}

// Particles in flight over the yard: smoke, sparks, glowing puffs and marks, as a few
// fights' worth of explosions and gunfire leave them.
void FillParticles(engine::Engine& e, int count) {
    engine::ParticleWorld& world = e.System<engine::ParticleWorld>();
    for (int i = 0; i < count; ++i) {
        engine::Particle p;
        p.position = {e.random().Range(-30.0f, 30.0f), e.random().Range(0.0f, 4.0f), e.random().Range(-30.0f, 30.0f)};
        p.velocity = {e.random().Range(-3.0f, 3.0f), e.random().Range(0.0f, 5.0f), e.random().Range(-3.0f, 3.0f)};
        p.life = 1e6f;  // none runs out while measured
        p.look = static_cast<engine::ParticleLook>(i % 4);
        p.gravity = i % 4 == 2 ? 9.8f : -1.0f;
        p.drag = 0.5f;
        p.swirl = i % 4 == 0 ? 0.3f : 0.0f;
        p.startColor = {1, 0.8f, 0.4f, 1};
        p.endColor = {0.3f, 0.3f, 0.3f, 0};
        world.Emit(p);
    }
}

// The CPU side of a frame's 3D drawing: collecting every shape's matrix, colour and glow,
// and moving the frame's particles and collecting them.
void BM_BuildDrawData(benchmark::State& state) {
    engine::Engine e;
    BuildYard(e, static_cast<int>(state.range(0)));
    FillParticles(e, static_cast<int>(state.range(1)));
    e.Step(1.0f / 60);
    desktop::ShapeBatch batch;
    desktop::ParticleBatch particles;
    engine::ParticleWorld& world = e.System<engine::ParticleWorld>();
    for (auto _ : state) {
        const desktop::ViewPose view = desktop::ViewFinder::Find(e);
        batch.Build(e.System<engine::Rendering>(), view, 0);
        world.Advance(1.0f / 60);
        particles.Build(world);
        benchmark::ClobberMemory();
    }
    state.counters["shapes"] = static_cast<double>(batch.size());
    state.counters["particles"] = static_cast<double>(particles.size());
}
BENCHMARK(BM_BuildDrawData)->Args({2000, 0})->Args({2000, 5000})->Unit(benchmark::kMicrosecond);

// A 1280 x 720 window, silent and unpaced; null (the benchmark skipped) without a display.
std::unique_ptr<desktop::GameWindow> OpenWindow(engine::Engine& e, const std::filesystem::path& content,
                                                benchmark::State& state) {
    desktop::WindowOptions options;
    options.sound = false;
    options.paceFrames = false;
    options.contentDir = content;
    try {
        return std::make_unique<desktop::GameWindow>(e, options);
    } catch (const std::runtime_error& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// Whole frames in a 1280 x 720 window: input, engine step, draw data, the GPU's work and
// the UI, without the sleep that paces frames to the display. Needs a display; under
// xvfb-run this measures Mesa's software renderer.
void BM_WindowFrame(benchmark::State& state) {
    engine::Engine e;
    e.scenes().Register("Yard", [&](engine::Engine& engine) { BuildYard(engine, static_cast<int>(state.range(0))); });
    std::unique_ptr<desktop::GameWindow> window = OpenWindow(e, {}, state);
    if (!window) return;
    e.scenes().Load("Yard");
    for (int i = 0; i < 5; ++i) window->RunFrame();
    for (auto _ : state) window->RunFrame();
    state.counters["shapes"] = static_cast<double>(window->shapes().size());
}
BENCHMARK(BM_WindowFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Whole frames of a shipped level (chapter C, level N) in a 1280 x 720 window, from just
// after its objective has been read: the level's every shape, its HUD and its enemies on
// their rounds, the player standing at the start. Under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1 this is Mesa's software renderer.
void BM_LevelFrame(benchmark::State& state) {
    engine::Engine e;
    app::GameSetupOptions setup;
    setup.contentDir = std::filesystem::path(SC_SOURCE_DIR) / "content";
    if (const std::string problem = app::SetUpGame(e, setup); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    game::PlayerProfile profile(e.settings());
    const int chapter = static_cast<int>(state.range(0));
    profile.SetChapter(chapter - 1);
    profile.SetLevelNo(static_cast<int>(state.range(1)) - 1);
    std::unique_ptr<desktop::GameWindow> window = OpenWindow(e, setup.contentDir, state);
    if (!window) return;
    e.scenes().SetSteadyLoads(true);
    e.scenes().Load(chapter == 1 ? "GameplayChapter01" : "GameplayChapter02");
    for (int i = 0; i < 600 && !(game::GameManager::instance && e.FindByPath("LevelCanvas/ObjectivePanel/OkButton")); ++i)
        window->RunFrame();
    if (engine::SceneObject* ok = e.FindByPath("LevelCanvas/ObjectivePanel/OkButton"); ok && ok->live())
        ok->Get<engine::Button>()->Press();
    // As the player's settings would have it: 0 neither shadows nor effects, 1 both (high
    // effects), 2 shadows alone, 3 effects alone.
    const std::int64_t picture = state.range(2);
    game::PlayerSettings& settings = game::PlayerSettings::Of(e);
    settings.SetShadows(picture == 1 || picture == 2);
    settings.SetEffectsQuality(picture == 1 || picture == 3 ? 2 : 0);
    for (int i = 0; i < 30; ++i) window->RunFrame();
    for (auto _ : state) window->RunFrame();
    state.counters["shapes"] = static_cast<double>(window->shapes().size());
    state.counters["particles"] = static_cast<double>(window->particles().size());
}
// Chapter, level, and what is drawn (0 neither shadows nor effects, 1 both; 2 and 3, one
// of them, for the heaviest levels).
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{1}, {1, 2, 3, 4, 5}, {0, 1}})
    ->ArgsProduct({{2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1}})
    ->ArgsProduct({{2}, {3, 9}, {2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
