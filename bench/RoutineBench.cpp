#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Scheduler.h"
#include "engine/time/Time.h"
#include "engine/util/Log.h"

namespace {

using engine::Routine;

Routine EveryFrame(long& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame();
    }
}

// Longer than any run of the benchmark: 100 million frames are 1.7 million seconds.
Routine Sleeper() { co_await engine::WaitSeconds(1.0e30f); }

// One frame of the scheduler with a single routine to wake: the cost of a wake-up.
void BM_RoutineResume(benchmark::State& state) {
    engine::Time time;
    engine::Log log;
    engine::Scheduler scheduler(time, log);
    long counter = 0;
    scheduler.Start(EveryFrame(counter), nullptr);
    for (auto _ : state) {
        time.BeginFrame(1.0f / 60.0f);
        scheduler.BeginFrame();
        scheduler.ResumeDue();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoutineResume);

// One frame while N routines sleep until far later: should not depend on N.
void BM_SleepingRoutines(benchmark::State& state) {
    engine::Time time;
    engine::Log log;
    engine::Scheduler scheduler(time, log);
    for (long i = 0; i < state.range(0); ++i) scheduler.Start(Sleeper(), nullptr);
    for (auto _ : state) {
        time.BeginFrame(1.0f / 60.0f);
        scheduler.BeginFrame();
        scheduler.ResumeDue();
    }
    state.counters["sleeping"] = static_cast<double>(scheduler.runningCount());
}
BENCHMARK(BM_SleepingRoutines)->Arg(1000)->Arg(100000);

class Waiting : public engine::Behaviour {
protected:
    void OnCreate() override {
        CallAfter(1.0e6f, [] {});
        StartRoutine(Sleeper());
    }
};

// Tearing down an engine with N objects whose behaviours each wait on a call and a
// routine, as a level's end or a test's does: the cost per object should not grow with N.
void BM_DestroyWaitingObjects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        for (long i = 0; i < state.range(0); ++i) engine->CreateObject("waiting").Add<Waiting>();
        state.ResumeTiming();
        engine.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyWaitingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
