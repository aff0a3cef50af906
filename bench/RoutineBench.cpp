#include <benchmark/benchmark.h>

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

Routine Sleeper() { co_await engine::WaitSeconds(1.0e6f); }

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

}  // namespace
