#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

// Behaviours with no frame hooks (a label, a marker, an ads button): they should cost
// nothing per frame once their first frame is behind them.
class Idle : public engine::Behaviour {};

class Ticking : public engine::Behaviour {
public:
    long ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

// One engine step with N idle behaviours and one that ticks.
void BM_IdleBehaviours(benchmark::State& state) {
    engine::Engine engine;
    for (long i = 0; i < state.range(0); ++i) engine.CreateObject("idle").Add<Idle>();
    auto& ticking = engine.CreateObject("ticking").Add<Ticking>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(ticking.ticks);
}
BENCHMARK(BM_IdleBehaviours)->Arg(0)->Arg(10000)->Arg(100000);

}  // namespace
