// One whole forward run of the default model: the start-up defaults, then every increment to the
// total slip.

#include "model/ForwardRun.h"

#include <benchmark/benchmark.h>

using namespace ostrel;

static void BM_DefaultForwardRun(benchmark::State& state) {
    ModelState m;
    DefaultsState styles;
    Kinematics kin(m);
    ForwardRun run(m, kin);
    for (auto _ : state) {
        m.SetDefaultValues(styles, 600);
        run.Start();
        run.RunToEnd();
        benchmark::DoNotOptimize(m.beds(1, 1));
    }
    state.counters["increments"] = static_cast<double>(run.Counter());
}
BENCHMARK(BM_DefaultForwardRun)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
