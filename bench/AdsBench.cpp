#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerBgManager.h"

namespace {

// Building one backdrop pixel by pixel: a 640 x 110 standard one, a 600 x 510 medium
// rectangle (320 dpi), and a full-width one on a 2960-pixel screen.
void BM_BackdropBuild(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto texture = game::BannerBgManager::BuildTexture(width, height, 3, engine::Color::Black(), engine::Color::White());
        benchmark::DoNotOptimize(texture);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_BackdropBuild)->Args({640, 110})->Args({600, 510})->Args({2960, 70});

// A frame with all three backdrops up once they are built: the cost the painter adds to
// every frame while banners show.
void BM_BackdropFrame(benchmark::State& state) {
    engine::Engine engine;
    engine.System<engine::Screen>().SetDpi(320);
    auto& ads = engine.CreateObject("Ads").Add<game::AdsManager>();
    auto& painter = engine.CreateObject("Backdrops").Add<game::BannerBgManager>();
    ads.bannerBGScript = painter;
    ads.showBannerBackground = true;
    painter.SetDefaultBannerSize();
    painter.SetDefaultAdaptiveBannerSize();
    painter.SetDefaultNativeSize();
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["drawn"] = static_cast<double>(engine.System<engine::ImmediateGui>().items().size());
}
BENCHMARK(BM_BackdropFrame);

}  // namespace
